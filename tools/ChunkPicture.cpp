#include "tools/ChunkPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "generation/MapPreview.h"

namespace orb::tools {

namespace {
using Kind = ObjectData::TypeOfStelarObject;

constexpr Color kBackground{0.035f, 0.04f, 0.08f, 1.0f};
constexpr Color kField{0.06f, 0.07f, 0.13f, 1.0f};
constexpr Color kGrid{0.45f, 0.55f, 0.9f, 0.12f};
constexpr Color kEdge{0.55f, 0.65f, 1.0f, 0.7f};
constexpr Color kInk{0.95f, 0.96f, 1.0f, 1.0f};
constexpr Color kMuted{0.62f, 0.68f, 0.86f, 1.0f};
// One colour per rule, in list order, cycled: apart in hue and bright on the dark field.
constexpr Color kPalette[] = {
    {1.00f, 0.72f, 0.25f, 1}, {0.36f, 0.78f, 1.00f, 1}, {1.00f, 0.42f, 0.42f, 1},
    {0.52f, 0.95f, 0.55f, 1}, {0.86f, 0.55f, 1.00f, 1}, {1.00f, 0.90f, 0.40f, 1},
    {0.35f, 1.00f, 0.90f, 1}, {1.00f, 0.55f, 0.85f, 1}, {0.70f, 0.80f, 0.45f, 1},
    {0.60f, 0.65f, 1.00f, 1},
};

constexpr int kWidth = 1000;
constexpr float kMargin = 50.0f;
constexpr float kTop = 80.0f;
constexpr float kSide = 900.0f;  // the chunk's square, pixels
constexpr float kRow = 34.0f;

Color withAlpha(Color c, float a) {
  c.a = a;
  return c;
}

Picture::Shape shapeOf(Kind kind) {
  switch (kind) {
    case Kind::SolarSystem:
      return Picture::Shape::Circle;
    case Kind::Asteroids:
      return Picture::Shape::Diamond;
    case Kind::SingleAstroObject:
      return Picture::Shape::Square;
    case Kind::Planet:
      break;
  }
  return Picture::Shape::Triangle;
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Planet:
      return "Planet";
    case Kind::SolarSystem:
      return "SolarSystem";
    case Kind::Asteroids:
      return "Asteroids";
    case Kind::SingleAstroObject:
      return "SingleAstroObject";
  }
  return "?";
}

// The radius on the plane, about the body's centre, of every mesh it shows.
void reach(const GameObject& o, Vector3 centre, float& radius) {
  if (!o.activeInHierarchy()) return;
  if (const auto* mr = o.get<MeshRenderer>(); mr && mr->mesh) {
    const Vector4 s = mr->worldSphere();
    radius = std::max(radius, std::hypot(s.x - centre.x, s.z - centre.z) + s.w);
  }
  for (const GameObject* c : o.children())
    reach(*c, centre, radius);
}

float footprint(const GameObject& body) {
  float radius = 0.0f;
  reach(body, body.transform().position(), radius);
  return radius > 0.0f ? radius : 0.5f;  // a body without meshes: a small mark
}

std::string format(const char* pattern, double a, double b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

struct Shown {
  size_t rule;
  int placed = 0;
  float largest = 0.0f;
};
}  // namespace

namespace {
constexpr float kRestLine = 26.0f;  // line height of the rules outside the window
constexpr float kRestSize = 17.0f;

// "Outside the window: A B C ..." broken into lines no wider than the field.
std::vector<std::string> wrapped(const std::vector<std::string>& names, const Picture& measure) {
  if (names.empty()) return {"Every rule is in play."};
  std::vector<std::string> lines{"Outside the window:"};
  for (const std::string& name : names) {
    const std::string longer = lines.back() + " " + name;
    if (measure.textWidth(longer, kRestSize) <= kSide) {
      lines.back() = longer;
    } else {
      lines.push_back(name);
    }
  }
  return lines;
}
}  // namespace

Picture drawChunkPicture(const MapPreview& preview) {
  const std::vector<ObjectData> none;
  const auto& rules = preview.objectPlacingList ? preview.objectPlacingList->objectsSettings : none;
  std::vector<Shown> shown;
  std::vector<std::string> outside;
  for (size_t i = 0; i < rules.size(); ++i) {
    const ObjectData& r = rules[i];
    // The preview's own test: a PDS rule in its plain window (it may still sample no point).
    const bool inPlay = r.generationMode == ObjectData::GenerationMode::PDS &&
                        r.minScoreToAppear <= preview.actualScore &&
                        preview.actualScore <= r.maxScoreToAppear;
    if (inPlay && i < preview.objetos.size()) {
      shown.push_back({i});
    } else {
      outside.push_back(rules[i].nombre);
    }
  }
  // The rules outside the window, as many lines as their names need.
  const std::vector<std::string> restLines = wrapped(outside, Picture(1, 1, {}));
  const float legendTop = kTop + kSide + 60.0f;
  const int height = static_cast<int>(legendTop + kRow * (shown.size() + 1) +
                                      kRestLine * static_cast<float>(restLines.size()) + 40.0f);
  Picture pic(kWidth, height, kBackground);

  const float S = static_cast<float>(std::max(preview.chunkSize, 1));
  const float k = kSide / S;  // pixels per world unit
  auto toPixel = [&](Vector3 p) {
    return Vector2(kMargin + (p.x + S / 2.0f) * k, kTop + (S / 2.0f - p.z) * k);
  };

  pic.text("Chunk preview", {kMargin, 46}, 30, kInk, true);
  const std::string caption = "score " + std::to_string(preview.actualScore) + "   " +
                              std::to_string(preview.chunkSize) + " x " +
                              std::to_string(preview.chunkSize) + " units";
  pic.text(caption, {kWidth - kMargin - pic.textWidth(caption, 24), 46}, 24, kMuted);

  // The field, a grid of about ten lines a side in round units, and the square's edge.
  pic.rect({kMargin, kTop}, {kMargin + kSide, kTop + kSide}, kField);
  const float step = S <= 20 ? 2 : S <= 50 ? 5 : S <= 100 ? 10 : S <= 500 ? 50 : 100;
  for (float u = step; u < S; u += step) {
    const float at = u * k;
    pic.rect({kMargin + at, kTop}, {kMargin + at + 1, kTop + kSide}, kGrid);
    pic.rect({kMargin, kTop + at}, {kMargin + kSide, kTop + at + 1}, kGrid);
  }
  pic.frame({kMargin - 1, kTop - 1}, {kMargin + kSide + 1, kTop + kSide + 1}, kEdge, 2);
  pic.text(format("%g", -S / 2), {kMargin, kTop + kSide + 22}, 16, kMuted);
  const std::string right = format("x %g", S / 2);
  pic.text(right, {kMargin + kSide - pic.textWidth(right, 16), kTop + kSide + 22}, 16, kMuted);

  // Larger footprints first, so small bodies stay visible on top of big systems.
  struct Mark {
    Vector2 at;
    float radius;
    Color colour;
    Picture::Shape shape;
  };
  std::vector<Mark> marks;
  for (Shown& s : shown) {
    const ObjectData& rule = rules[s.rule];
    const Color colour = kPalette[s.rule % std::size(kPalette)];
    for (const Ref<GameObject>& slot : preview.objetos[s.rule]) {
      const GameObject* body = slot.get();
      if (!body) continue;
      const float r = footprint(*body);
      ++s.placed;
      s.largest = std::max(s.largest, r);
      marks.push_back({toPixel(body->transform().position()), std::max(r * k, 2.5f), colour,
                       shapeOf(rule.typeOfStelarObject)});
    }
  }
  std::stable_sort(marks.begin(), marks.end(),
                   [](const Mark& a, const Mark& b) { return a.radius > b.radius; });
  // Bodies near the edge reach into the neighbouring chunks; the picture shows this one.
  pic.setClip({kMargin, kTop}, {kMargin + kSide, kTop + kSide});
  for (const Mark& m : marks) {
    pic.shape(m.shape, m.at, m.radius, withAlpha(m.colour, 0.22f), withAlpha(m.colour, 0.95f),
              2.0f);
    pic.shape(Picture::Shape::Circle, m.at, 2.0f, m.colour, {}, 0.0f);
  }

  pic.clearClip();

  // The legend: one row per rule shown, then the rules outside the window.
  float y = legendTop;
  pic.text("rule", {kMargin + 40, y}, 17, kMuted);
  pic.text("kind", {kMargin + 330, y}, 17, kMuted);
  pic.text("placed", {kMargin + 540, y}, 17, kMuted);
  pic.text("radius", {kMargin + 640, y}, 17, kMuted);
  pic.text("footprint", {kMargin + 760, y}, 17, kMuted);
  for (const Shown& s : shown) {
    y += kRow;
    const ObjectData& rule = rules[s.rule];
    const Color colour = kPalette[s.rule % std::size(kPalette)];
    pic.shape(shapeOf(rule.typeOfStelarObject), {kMargin + 14, y - 7}, 11, withAlpha(colour, 0.3f),
              colour, 2.0f);
    pic.text(rule.nombre, {kMargin + 40, y}, 21, kInk);
    pic.text(kindName(rule.typeOfStelarObject), {kMargin + 330, y}, 19, kMuted);
    const bool planet = rule.typeOfStelarObject == Kind::Planet;
    pic.text(planet ? "none (" + std::to_string(preview.objetos[s.rule].size()) + " points)"
                    : std::to_string(s.placed),
             {kMargin + 540, y}, 21, kInk);
    pic.text(format("%.1f", rule.radius), {kMargin + 640, y}, 21, kInk);
    pic.text(s.placed ? format("%.1f units", s.largest) : std::string("-"), {kMargin + 760, y}, 21,
             kInk);
  }
  if (shown.empty()) pic.text("No rule is in play at this score.", {kMargin, y + kRow}, 21, kInk);
  for (size_t i = 0; i < restLines.size(); ++i)
    pic.text(restLines[i], {kMargin, y + kRow + 16 + kRestLine * static_cast<float>(i)}, kRestSize,
             kMuted);
  return pic;
}

}  // namespace orb::tools
