// A template's picture shows the whole body as a run shows it: its danger mark too (drawn flat and
// upright, whatever way the body is turned), and the cue of a body too large to smash only where
// the picture asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bodies/DangerPulse.h"
#include "content/screens/TemplatePicture.h"
#include "engine/frame/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Image.h"
#include "player/SizeCue.h"

namespace orb::test {
namespace {

// The picture's opaque pixels (close to) `c`: how many, and how much wider than tall they spread.
struct Found {
  int count = 0;
  float aspect = 0.0f;
};
Found pixelsOf(const Image& image, Color c) {
  const TextureRef& t = image.sprite.texture;
  if (!t) return {};
  Found f;
  int x0 = t->width(), x1 = -1, y0 = t->height(), y1 = -1;
  const auto& px = t->pixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    if (px[i + 3] < 200) continue;
    if (std::abs(px[i] / 255.0f - c.r) + std::abs(px[i + 1] / 255.0f - c.g) +
            std::abs(px[i + 2] / 255.0f - c.b) >=
        0.1f)
      continue;
    ++f.count;
    const int x = static_cast<int>(i / 4) % t->width(), y = static_cast<int>(i / 4) / t->width();
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (f.count) f.aspect = static_cast<float>(x1 - x0 + 1) / static_cast<float>(y1 - y0 + 1);
  return f;
}

TEST(TemplatePicture, ShowsTheDangerMarkAndTheSizeCueOnlyWhenAsked) {
  constexpr Color kMark{1, 0, 0, 1}, kCue{0, 1, 0, 1};
  struct Case {
    const char* name;
    bool topDown;
    bool sizeCue;
  } cases[] = {
      {"SeenFromAbove", true, false}, {"SeenFromTheSide", false, false}, {"TooLarge", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.scene;
    GameObject& body = s.createTemplate(c.name);
    body.add<MeshRenderer>(Meshes::icosphere(0.5f, 2), Material::lit({0.3f, 0.3f, 0.3f, 1}));
    // Both lie flat in the play plane round the body, as the game's marks do.
    GameObject& mark = s.createTemplate("Warning", body);
    mark.add<DangerPulse>();
    mark.add<MeshRenderer>(Meshes::torus(0.8f, 0.06f), Material::unlit(kMark));
    GameObject& cue = s.createTemplate("SizeCue", body);
    cue.add<SizeCue>();
    cue.add<MeshRenderer>(Meshes::torus(0.65f, 0.05f), Material::unlit(kCue));
    s.registerTemplate(c.name, body);

    GameObject& shown = s.create("Picture");
    Image& image = shown.add<Image>(Color{1, 1, 1, 0});
    shown.add<content::TemplatePicture>(c.name, std::nullopt, c.topDown, c.sizeCue);
    ASSERT_TRUE(image.sprite.texture);
    // The mark's ring in its flat colour, seen face on (round), not tilted with the body.
    const Found ring = pixelsOf(image, kMark);
    EXPECT_GT(ring.count, 400);
    EXPECT_NEAR(ring.aspect, 1.0f, 0.05f);
    if (c.sizeCue)
      EXPECT_GT(pixelsOf(image, kCue).count, 300);
    else
      EXPECT_EQ(pixelsOf(image, kCue).count, 0);
  }
}

}  // namespace
}  // namespace orb::test
