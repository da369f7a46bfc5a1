/*
 * Checks how anchors, pivots, sizes and scales turn into screen rectangles. Most tests build a
 * tree under a canvas, run ui.layout() and compare screenRect() with numbers worked out by hand;
 * where the window size matters, they set it before the layout. Rectangles are in window pixels
 * with y pointing up, while positions and sizes are in canvas units, so the canvas scale lies
 * between the two. The offsets test needs no canvas, as it asks a rectangle directly for its place
 * in a given parent.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace orb::test {
namespace {

// The tolerance of 0.01 pixel absorbs float rounding in the scaling; what names the failing case
// in the output.
void expectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
  EXPECT_NEAR(actual.xMin, expected.xMin, 0.01f) << what;
  EXPECT_NEAR(actual.yMin, expected.yMin, 0.01f) << what;
  EXPECT_NEAR(actual.xMax, expected.xMax, 0.01f) << what;
  EXPECT_NEAR(actual.yMax, expected.yMax, 0.01f) << what;
}

struct LayoutCase {
  const char* name;
  bool inPanel;  // under a 400 x 400 panel at the canvas's centre, else right under the canvas
  // sizeDelta is added to the span between the anchors, so it is the full size where the anchors
  // coincide and a negative margin where they stretch. position leads from the anchors to the
  // pivot.
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  UiRect tallPhone;   // 540 x 1200 window: scale 0.5, canvas 1080 x 2400 units
  UiRect wideWindow;  // 1920 x 960 window: scale 0.5, canvas 3840 x 1920 units
};

// Worked example for "stretched with margins" on the tall phone: the canvas is 1080 x 2400 units,
// so the size is 980 x 2100 and the centre is (540, 1150). That gives x 50..1030 and y 100..2200,
// and halving yields 25, 50, 515, 1100.
const LayoutCase kCases[] = {
    {"centred",
     false,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {220, 575, 320, 625},
     {910, 455, 1010, 505}},
    {"top-left corner",
     false,
     {0, 1},
     {0, 1},
     {0, 1},
     {40, -60},
     {300, 120},
     {20, 1110, 170, 1170},
     {20, 870, 170, 930}},
    {"stretched with margins",
     false,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, -50},
     {-100, -300},
     {25, 50, 515, 1100},
     {25, 50, 1895, 860}},
    {"bottom bar",
     false,
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 30},
     {-40, 150},
     {10, 15, 530, 90},
     {10, 15, 1910, 90}},
    {"right edge, pivot on its right",
     false,
     {1, 0.5f},
     {1, 0.5f},
     {1, 0.5f},
     {-20, 100},
     {160, 160},
     {450, 610, 530, 690},
     {1830, 490, 1910, 570}},
    {"lower-left quarter of a panel",
     true,
     {0, 0},
     {0.5f, 0.5f},
     {0, 0},
     {10, 10},
     {-20, -20},
     {175, 505, 265, 595},
     {865, 385, 955, 475}},
};

TEST_F(UiTest, AnchorsAndPivotsGiveScreenRectanglesOnTallAndWideWindows) {
  GameObject& root = canvas();
  GameObject& panel = box(root, "Panel", {0, 0}, {400, 400});
  std::vector<RectTransform*> rects;
  // The rectangles are collected in the order of kCases, so one index serves both in the loops
  // below.
  for (const LayoutCase& c : kCases) {
    GameObject& o = scene.create(c.name, c.inPanel ? panel : root);
    auto& rt = o.add<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.setAnchoredPosition(c.position);
    rects.push_back(&rt);
  }
  screen(540, 1200);
  ui.layout();
  for (size_t i = 0; i < rects.size(); ++i)
    expectRect(rects[i]->screenRect(), kCases[i].tallPhone, std::string("tall: ") + kCases[i].name);
  // The same objects are laid out again in the second window, so nothing may linger from the
  // first.
  screen(1920, 960);
  ui.layout();
  for (size_t i = 0; i < rects.size(); ++i)
    expectRect(rects[i]->screenRect(), kCases[i].wideWindow,
               std::string("wide: ") + kCases[i].name);
}

TEST_F(UiTest, CanvasKeepsTheReferenceScreenInsideAnyWindow) {
  // In these four cases the scale is the smaller of the width and height ratios. For 540 x 1200
  // the ratios are 0.5 and 0.625, so 0.5 is taken.
  EXPECT_FLOAT_EQ(Canvas::scaleFor({1080, 1920}, {1080, 1920}), 1.0f);
  EXPECT_FLOAT_EQ(Canvas::scaleFor({540, 1200}, {1080, 1920}), 0.5f);   // taller: match width
  EXPECT_FLOAT_EQ(Canvas::scaleFor({1920, 960}, {1080, 1920}), 0.5f);   // wider: match height
  EXPECT_FLOAT_EQ(Canvas::scaleFor({2160, 1920}, {1080, 1920}), 1.0f);  // square-ish desktop

  // A full-reference panel stays wholly on screen at every one of them.
  GameObject& root = canvas();
  auto& rt = *box(root, "Reference", {0, 0}, {1080, 1920}).get<RectTransform>();
  for (Vector2 s :
       {Vector2{1080, 1920}, Vector2{540, 1200}, Vector2{1920, 960}, Vector2{800, 600}}) {
    screen(static_cast<int>(s.x), static_cast<int>(s.y));
    ui.layout();
    const UiRect r = rt.screenRect();
    EXPECT_GE(r.xMin, -0.01f);
    EXPECT_GE(r.yMin, -0.01f);
    EXPECT_LE(r.xMax, s.x + 0.01f);
    EXPECT_LE(r.yMax, s.y + 0.01f);
    // Staying inside the window would also hold for a scale that is too small, so one side must
    // match it exactly. At 800 x 600 the scale is 0.3125 and the panel is 337.5 x 600, filling the
    // height.
    EXPECT_TRUE(std::abs(r.width() - s.x) < 0.01f || std::abs(r.height() - s.y) < 0.01f)
        << "fills one direction at " << s.x << "x" << s.y;
  }
}

TEST_F(UiTest, ScaleWorksAboutThePivotAndCarriesToChildren) {
  GameObject& root = canvas();
  GameObject& panel = box(root, "Panel", {0, 0}, {400, 400});
  panel.transform().setLocalScale({0.5f, 0.5f, 1.0f});
  // The corner box is pinned to the panel's top right, (640, 1060) after scaling. Its 100 units
  // shrink to 50 pixels with the parent's scale, hence 590..640 and 1010..1060.
  GameObject& corner = box(panel, "Corner", {1, 1}, {0, 0}, {100, 100});
  ui.layout();
  expectRect(panel.get<RectTransform>()->screenRect(), {440, 860, 640, 1060}, "panel");
  expectRect(corner.get<RectTransform>()->screenRect(), {590, 1010, 640, 1060}, "corner");
}

TEST_F(UiTest, ObjectsWithoutRectangleGroupOverTheirParentAndCopiesTakeTheirPositionAsAnchored) {
  GameObject& root = canvas();
  GameObject& panel = box(root, "Panel", {0, 0}, {400, 400});
  GameObject& group = scene.create("Group", panel);  // no RectTransform
  GameObject& item = scene.createTemplate("Item");
  item.add<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {50, 50});
  // KeepLocal makes the given position relative to the parent, and for a RectTransform that
  // becomes the anchored position.
  GameObject& copy = scene.instantiate(item, {-100, 80, 0}, kIdentity, group, Attach::KeepLocal);
  ui.layout();
  EXPECT_EQ(copy.get<RectTransform>()->anchoredPosition(), Vector2(-100, 80));
  // The group is the panel's rectangle, so the copy sits 100 left of and 80 above its centre.
  expectRect(copy.get<RectTransform>()->screenRect(), {415, 1015, 465, 1065}, "copy");
}

TEST_F(UiTest, OffsetsRoundTripThroughSizeAndAnchoredPosition) {
  GameObject& o = scene.create("O");
  auto& rt = o.add<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.25f, 0.75f};
  // The size follows from the offsets as max minus min: -30 - 10 = -40 and -40 - 20 = -60. The
  // off-centre pivot makes sure that the round trip does not depend on a pivot of one half.
  rt.setOffsets({10, 20}, {-30, -40});
  EXPECT_EQ(rt.sizeDelta, Vector2(-40, -60));
  EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
  // With the anchors at the parent's corners the offsets add straight to its edges: 0 + 10 and 0 +
  // 20, then 1000 - 30 and 2000 - 40.
  const UiRect r = rt.rectIn({0, 0, 1000, 2000});
  EXPECT_EQ(r, (UiRect{10, 20, 970, 1960}));
}

}  // namespace
}  // namespace orb::test
