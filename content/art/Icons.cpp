#include "content/art/Icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace orb::content {

namespace {

constexpr int kSize = 128;

// A shape as a signed distance in pixels (negative inside); coordinates in 0..1, y down.
using Shape = std::function<float(float x, float y)>;

float box(float x, float y, float cx, float cy, float hw, float hh) {
  const float dx = std::abs(x - cx) - hw, dy = std::abs(y - cy) - hh;
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

float disc(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

// A stroke from (ax, ay) to (bx, by), `w` wide.
float segment(float x, float y, float ax, float ay, float bx, float by, float w) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t) - w * 0.5f;
}

// An arc of a ring about (cx, cy) of radius r, `w` wide, within `halfAngle` of the +x axis.
float arc(float x, float y, float cx, float cy, float r, float w, float halfAngle) {
  const float a = std::atan2(y - cy, x - cx);
  if (std::abs(a) > halfAngle) return 1.0f;
  return std::abs(std::hypot(x - cx, y - cy) - r) - w * 0.5f;
}

float speaker(float x, float y) {
  const float body = box(x, y, 0.24f, 0.5f, 0.08f, 0.12f);
  // The cone: a trapezoid widening to the right.
  const float t = std::clamp((x - 0.26f) / 0.22f, 0.0f, 1.0f);
  const float halfH = 0.12f + 0.18f * t;
  const float cone = std::max(std::max(0.26f - x, x - 0.48f), std::abs(y - 0.5f) - halfH);
  return std::min(body, cone);
}

std::vector<std::uint8_t> pixelsOf(const Shape& shape) {
  std::vector<std::uint8_t> px(kSize * kSize * 4, 255);
  for (int j = 0; j < kSize; ++j) {
    for (int i = 0; i < kSize; ++i) {
      const float x = (static_cast<float>(i) + 0.5f) / kSize,
                  y = (static_cast<float>(j) + 0.5f) / kSize;
      const float d = shape(x, y) * kSize;  // pixels
      const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
      px[static_cast<size_t>((j * kSize + i) * 4 + 3)] = static_cast<std::uint8_t>(alpha * 255.0f);
    }
  }
  return px;
}

// A run that draws nothing makes the pixels only if something reads them.
Sprite draw(Shape shape) {
  if (RenderSystem::drawsNow()) {
    return Sprite::whole(
        std::make_shared<Texture>(kSize, kSize, TextureFormat::Rgba8, pixelsOf(shape)));
  }
  return Sprite::whole(std::make_shared<Texture>(
      kSize, kSize, TextureFormat::Rgba8, [shape = std::move(shape)] { return pixelsOf(shape); }));
}

float cross(float x, float y, float cx, float cy, float r, float w) {
  return std::min(segment(x, y, cx - r, cy - r, cx + r, cy + r, w),
                  segment(x, y, cx - r, cy + r, cx + r, cy - r, w));
}

float notes(float x, float y) {
  float d = disc(x, y, 0.33f, 0.72f, 0.1f);
  d = std::min(d, disc(x, y, 0.69f, 0.64f, 0.1f));
  d = std::min(d, box(x, y, 0.415f, 0.47f, 0.025f, 0.25f));
  d = std::min(d, box(x, y, 0.775f, 0.39f, 0.025f, 0.25f));
  d = std::min(d, segment(x, y, 0.415f, 0.25f, 0.775f, 0.17f, 0.09f));
  return d;
}

}  // namespace

const Icons& icons() {
  static const Icons all = [] {
    Icons i;
    i.soundOn = draw([](float x, float y) {
      float d = speaker(x, y);
      d = std::min(d, arc(x, y, 0.5f, 0.5f, 0.12f, 0.06f, 0.9f));
      d = std::min(d, arc(x, y, 0.5f, 0.5f, 0.25f, 0.06f, 0.9f));
      return d;
    });
    i.soundOff = draw([](float x, float y) {
      return std::min(speaker(x, y), cross(x, y, 0.7f, 0.5f, 0.11f, 0.07f));
    });
    i.musicOn = draw(notes);
    i.musicOff = draw([](float x, float y) {
      // The notes cut where the strike passes, then the strike itself.
      const float strike = segment(x, y, 0.18f, 0.18f, 0.86f, 0.86f, 0.07f);
      return std::min(std::max(notes(x, y), -(strike - 0.035f)), strike);
    });
    return i;
  }();
  return all;
}

}  // namespace orb::content
