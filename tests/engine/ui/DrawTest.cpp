/*
 * Builds the UI's draw list for a 1080 x 1920 screen and checks its quads, batches, colours and
 * clip rectangles without drawing anything. Each test sets up a small tree, calls draw() and reads
 * the list it fills. Vertices are looked up by index, so the checks rely on parents being emitted
 * before their children.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace orb::test {
namespace {

class DrawTest : public UiTest {
 protected:
  // The list is cleared first so that a second call does not add to the earlier result. The
  // returned reference is to the fixture's own list, so the next call overwrites what it shows.
  const OverlayDrawList& draw() {
    list.clear();
    ui.buildDrawList(list, {1080, 1920});
    return list;
  }
  // A quad is two triangles, hence six indices.
  size_t quads() const { return list.indices().size() / 6; }
  GameObject& root = canvas();
  OverlayDrawList list;
};

TEST_F(DrawTest, PanelsLabelsAndRoundedCornersShareOneAtlasBatch) {
  GameObject& panel = box(root, "Panel", {0, 0}, {600, 400});
  panel.get<Image>()->cornerRadius = 40;
  GameObject& title = scene.create("Title", panel);
  title.add<RectTransform>().stretch();
  title.add<Text>("Hi");
  box(root, "Square", {0, 500}, {100, 100});
  draw();
  EXPECT_EQ(quads(), 7u + 2u + 1u);  // rounded: corners, two edges, the middle; two glyphs; one
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].texture->format(), TextureFormat::Alpha8);
  // The rounded panel's outline is the rectangle's, snapped to pixels.
  float x0 = 1e9f, x1 = -1e9f;
  // The rounded panel comes first with 7 quads of 4 vertices, which makes 28. It is 600 wide
  // around x 540, so its outline reaches from 240 to 840.
  for (size_t i = 0; i < 28; ++i) {
    x0 = std::min(x0, list.vertices()[i].position.x);
    x1 = std::max(x1, list.vertices()[i].position.x);
  }
  EXPECT_EQ(x0, 240.0f);
  EXPECT_EQ(x1, 840.0f);
}

TEST_F(DrawTest, ControlTintsTheirWholeSubtreeAndPicturesUseTheirOwnTexture) {
  Button& b = button(root, "Buy", {0, 0}, {300, 100});
  b.gameObject().get<Image>()->color = {0.2f, 0.6f, 1.0f, 1.0f};
  GameObject& icon = box(b.gameObject(), "Icon", {0, 0}, {50, 50});
  auto tex =
      std::make_shared<Texture>(4, 2, TextureFormat::Rgba8, std::vector<std::uint8_t>(32, 255));
  // The region starts at texel 2 of a texture 4 wide, so its left edge has u = 2 / 4 = 0.5.
  icon.get<Image>()->sprite = Sprite::region(tex, 2, 0, 2, 2);
  b.interactable = false;
  draw();
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.batches()[1].texture, tex);
  const Color d = b.colors.disabled;
  const Color button = list.vertices()[0].color;
  // Vertices 0 to 3 are the button's own quad, so index 4 is the first vertex of the icon.
  const Color iconColor = list.vertices()[4].color;
  EXPECT_FLOAT_EQ(button.b, 1.0f * d.b);
  EXPECT_FLOAT_EQ(button.a, d.a);
  EXPECT_FLOAT_EQ(iconColor.a, d.a) << "the icon inside the button dims with it";
  EXPECT_FLOAT_EQ(list.vertices()[4].uv.x, 0.5f);  // the region's left edge
}

TEST_F(DrawTest, ScrollViewClipsItsContentAndSkipsWhatIsOutOfSight) {
  GameObject& view = box(root, "View", {0, 0}, {600, 400});
  view.add<ScrollRect>();
  GameObject& content = scene.create("Content", view);
  content.add<RectTransform>().place({0.5f, 1}, {0, 0}, {600, 2000});
  // Rows hang from the top of the content, which meets the view's top at y 1160. Row i therefore
  // has its top at 1160 - 100 * i; row 3, for example, spans 770..860.
  for (int i = 0; i < 20; ++i)
    box(content, "Row", {0.5f, 1}, {0, -100.0f * i}, {560, 90});
  draw();
  // The view itself, then the rows that reach into y 760..1160: rows 0 to 3 (row 4 starts 40
  // below).
  EXPECT_EQ(quads(), 1u + 4u);
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_FALSE(list.batches()[0].clipped);
  EXPECT_TRUE(list.batches()[1].clipped);
  // The clip is the view's own rectangle, 600 x 400 around (540, 960). The view is drawn
  // unclipped, which is why its rows need a second batch.
  const ScreenRect c = list.batches()[1].clip;
  EXPECT_EQ(c.x0, 240.0f);
  EXPECT_EQ(c.y0, 760.0f);
  EXPECT_EQ(c.x1, 840.0f);
  EXPECT_EQ(c.y1, 1160.0f);
}

}  // namespace
}  // namespace orb::test
