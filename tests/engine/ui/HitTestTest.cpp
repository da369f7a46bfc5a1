/*
 * Checks which UI element lies under a screen point and whether the input reports that point as
 * covered. The tests build overlapping boxes, then ask through ui.raycast() for the object or
 * through isPointerOverUi() for a yes or no. Several change the tree between queries without
 * running a frame, so the answers have to reflect the current state of the objects. The last two
 * also tap, to tie what is hit to what gets pressed.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace orb::test {
namespace {

// Screen points (1080 x 1920, one pixel per unit): the canvas's centre is (540, 960).
constexpr Vector2 kCentre{540, 960};

TEST_F(UiTest, TopmostElementWinsAcrossSiblingsChildrenAndCanvases) {
  GameObject& low = canvas(0);
  GameObject& back = box(low, "Back", {0, 0}, {600, 600});
  GameObject& front = box(low, "Front", {0, 0}, {300, 300});  // later sibling: drawn over Back
  GameObject& inner = box(back, "Inner", {200, 0}, {100, 100});
  EXPECT_EQ(ui.raycast(kCentre), &front);
  // Front spans x 390..690 and Inner 690..790, so the point at x 740 is past Front and falls on
  // Inner, which beats its parent Back.
  EXPECT_EQ(ui.raycast(kCentre + Vector2(200, 0)), &inner);
  // At y 1210 the point is above Front, which ends at 1110, but still inside Back, which ends at
  // 1260.
  EXPECT_EQ(ui.raycast(kCentre + Vector2(0, 250)), &back);
  EXPECT_EQ(ui.raycast({5, 5}), nullptr);

  // A canvas of a higher sorting order covers the first even though it came later... and earlier.
  GameObject& high = canvas(5);
  GameObject& cover = box(high, "Cover", {0, 0}, {50, 50});
  GameObject& mid = canvas(2);
  box(mid, "Mid", {0, 0}, {50, 50});
  EXPECT_EQ(ui.raycast(kCentre), &cover);
  // With the canvas of order 5 inactive, the one of order 2 is next and still lies above Front on
  // the canvas of order 0.
  high.setActive(false);
  EXPECT_EQ(ui.raycast(kCentre)->name(), "Mid");
}

TEST_F(UiTest, InactiveHiddenAndNonTargetElementsAreNotOverUi) {
  GameObject& root = canvas();
  GameObject& panel = box(root, "Panel", {0, 0}, {400, 400});
  GameObject& top = box(panel, "Top", {0, 0}, {100, 100});
  EXPECT_TRUE(engine.input.isPointerOverUi(kCentre));

  top.setActive(false);
  EXPECT_EQ(ui.raycast(kCentre), &panel);
  panel.get<Image>()->enabled = false;  // a hidden graphic
  EXPECT_FALSE(engine.input.isPointerOverUi(kCentre));
  // The graphic is shown again so that the next check depends on raycastTarget alone.
  panel.get<Image>()->enabled = true;
  panel.get<Image>()->raycastTarget = false;
  EXPECT_FALSE(engine.input.isPointerOverUi(kCentre));

  // Labels let touches through unless asked otherwise.
  GameObject& label = scene.create("Label", root);
  label.add<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {400, 100});
  label.add<Text>("Score");
  EXPECT_FALSE(engine.input.isPointerOverUi(kCentre));
  // The panel is still no raycast target, so the label alone makes the point count as covered.
  label.get<Text>()->raycastTarget = true;
  EXPECT_TRUE(engine.input.isPointerOverUi(kCentre));

  root.setActive(false);  // a whole inactive canvas
  EXPECT_FALSE(engine.input.isPointerOverUi(kCentre));
  root.setActive(true);
  scene.destroy(root);
  // No frame has run since destroy(), so an object waiting to be destroyed must already stop
  // covering the screen.
  EXPECT_FALSE(engine.input.isPointerOverUi(kCentre));
}

TEST_F(UiTest, DisabledButtonStillCoversTheGameButIgnoresPresses) {
  GameObject& root = canvas();
  Button& b = button(root, "Ad", {0, 0}, {300, 120});
  int presses = 0;
  b.onClick.addListener([&] { ++presses; });
  b.interactable = false;
  // Being covered and being pressable are separate: a disabled button keeps touches from reaching
  // the game behind it, yet its listeners do not run.
  EXPECT_TRUE(engine.input.isPointerOverUi(kCentre));
  tap(kCentre);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(b.state(), SelectionState::Disabled);
  b.interactable = true;
  tap(kCentre);
  EXPECT_EQ(presses, 1);
}

TEST_F(UiTest, ScrollContentOutsideTheViewIsNeitherHitNorPressed) {
  GameObject& root = canvas();
  GameObject& under = box(root, "Under", {0, 0}, {1000, 1400});
  GameObject& view = box(root, "View", {0, 0}, {600, 400});
  view.add<ScrollRect>();
  GameObject& content = scene.create("Content", view);
  content.add<RectTransform>().place({0.5f, 1}, {0, 0}, {600, 1000});
  GameObject& row = box(content, "Row", {0.5f, 1}, {0, -350}, {500, 100});  // straddles the bottom
  int presses = 0;
  row.add<Button>().onClick.addListener([&] { ++presses; });
  // The view spans y 760..1160; the row spans 710..810.
  EXPECT_EQ(ui.raycast({540, 780}), &row);
  // The point at y 740 is inside the row's rectangle but below the view's lower edge at 760, so
  // the hit falls through to the box behind.
  EXPECT_EQ(ui.raycast({540, 740}), &under);
  tap({540, 740});
  EXPECT_EQ(presses, 0);
  // With the box behind gone, nothing is left at that point, which shows that the clipped part of
  // the row does not count as UI either.
  under.setActive(false);
  EXPECT_FALSE(engine.input.isPointerOverUi({540, 740}));
  tap({540, 780});
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace orb::test
