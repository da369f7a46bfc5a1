/*
 * Checks how rectangles added to an overlay list turn into vertices and batches, and in what order
 * overlay callbacks fill such a list. Two tests fill a list directly and read it back. The last
 * goes through the render system, which passes each registered callback the list and the screen
 * size.
 */
#include <gtest/gtest.h>

#include "engine/render/OverlayDrawList.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace orb::test {
namespace {

TextureRef texture() {
  return std::make_shared<Texture>(2, 2, TextureFormat::Alpha8, std::vector<std::uint8_t>(4, 255));
}

TEST(OverlayDrawList, QuadsBatchByTextureAndClipInOrder) {
  OverlayDrawList list;
  const TextureRef glyphs = texture();
  list.addRect({0, 0, 10, 10}, {1, 0, 0, 1});
  list.addRect({10, 0, 20, 10}, {0, 1, 0, 1});  // same batch: plain colour, no clip
  list.addRect({0, 0, 5, 5}, {1, 1, 1, 1}, glyphs);
  list.pushClip({0, 0, 100, 50});
  list.addRect({0, 0, 5, 5}, {1, 1, 1, 1}, glyphs);  // same texture, now clipped: a new batch
  list.pushClip({50, 20, 200, 200});
  list.addRect({0, 0, 5, 5}, {1, 1, 1, 1}, glyphs);
  list.popClip();
  list.popClip();
  list.addRect({0, 0, 5, 5}, {1, 1, 1, 1});
  const auto& b = list.batches();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].indexCount, 12u);
  EXPECT_EQ(b[1].texture, glyphs);
  EXPECT_TRUE(b[2].clipped);
  // Nested clips intersect.
  EXPECT_EQ(b[3].clip.x0, 50);
  EXPECT_EQ(b[3].clip.y0, 20);
  EXPECT_EQ(b[3].clip.x1, 100);
  EXPECT_EQ(b[3].clip.y1, 50);
  EXPECT_FALSE(b[4].clipped);
  // Five rectangles come before this one, so its indices start at 5 * 6 = 30. It matches batch 0
  // in texture and clip but must not join it, or it would be drawn beneath the rectangles added in
  // between.
  EXPECT_EQ(b[4].firstIndex, 5u * 6);
  EXPECT_EQ(list.vertices().size(), 6u * 4);
}

TEST(OverlayDrawList, RectanglesMapTheTopOfTheTextureToTheTopOfTheRect) {
  OverlayDrawList list;
  // Positions grow upwards while v grows downwards, so the bottom vertices take the larger v, 0.5,
  // and the top ones 0.
  list.addRect({10, 20, 30, 60}, {1, 1, 1, 1}, texture(), {0.25f, 0.0f, 0.75f, 0.5f});
  const auto& v = list.vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].position, Vector2(10, 20));  // bottom left
  EXPECT_EQ(v[0].uv, Vector2(0.25f, 0.5f));   // the part's bottom row
  EXPECT_EQ(v[2].position, Vector2(30, 60));  // top right
  EXPECT_EQ(v[2].uv, Vector2(0.75f, 0.0f));   // the part's top row
}

using Overlays = RenderTest;

TEST_F(Overlays, DrawInOrderAndCanBeRemoved) {
  std::vector<int> calls;
  // Registered before the -5 overlay, so the expected order can only come from the number, not
  // from registration.
  const int late = render.addOverlay(10, [&](OverlayDrawList&, Vector2) { calls.push_back(10); });
  render.addOverlay(-5, [&](OverlayDrawList& list, Vector2 size) {
    calls.push_back(-5);
    list.addRect({0, 0, size.x, size.y}, {0, 0, 0, 0.5f});
  });
  OverlayDrawList list;
  render.buildOverlays(list, {540, 960});
  EXPECT_EQ(calls, (std::vector<int>{-5, 10}));
  EXPECT_EQ(list.vertices()[2].position, Vector2(540, 960));
  render.removeOverlay(late);
  calls.clear();
  render.buildOverlays(list, {540, 960});
  EXPECT_EQ(calls, (std::vector<int>{-5}));
}

}  // namespace
}  // namespace orb::test
