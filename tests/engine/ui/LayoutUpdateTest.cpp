// Frame to frame the UI system keeps its layout and places again only what moved. After every
// kind of change its layout must be what a fresh build of the same canvases gives, to the bit,
// rectangles handed to the RectTransforms included.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Bits.h"
#include "tests/engine/ui/UiFixture.h"

namespace orb::test {
namespace {

// Floats are compared by their bits, because == would let 0 pass for -0. The parent and end fields
// must agree as well, so the order and nesting of the nodes are checked along with their places.
bool sameNode(const UiNode& a, const UiNode& b) {
  return a.object == b.object && sameBits(a.rect, b.rect) && sameBits(a.clip, b.clip) &&
         sameBits(a.scale, b.scale) && a.parent == b.parent && a.end == b.end &&
         a.image == b.image && a.text == b.text && a.selectable == b.selectable &&
         a.scroll == b.scroll;
}

class LayoutUpdateTest : public UiTest {
 protected:
  // The result is dereferenced unchecked, so the object must have a RectTransform. The fixture's
  // group has none until the test adds it.
  RectTransform& rect(GameObject& o) { return *o.get<RectTransform>(); }

  // The system's layout against a fresh build of the canvases in drawing order.
  void expectFreshLayout(const char* step) {
    const UiLayout& kept = ui.layout();
    // The rectangles must be copied before the fresh build below, because that build writes into
    // the same RectTransforms and would overwrite the values under test. An object without a
    // RectTransform gets an empty entry, which keeps the indices in step with the nodes.
    std::vector<UiRect> handed;
    for (const UiNode& n : kept.nodes()) {
      const RectTransform* rt = Ref<GameObject>(n.object).get()->get<RectTransform>();
      handed.push_back(rt ? rt->screenRect() : UiRect{});
    }
    std::vector<Canvas*> canvases;
    for (GameObject* c : {&back, &front, &other}) {
      // Inactive canvases are left out here, but one whose component is merely disabled is still
      // passed on to build().
      if (c->activeInHierarchy()) canvases.push_back(c->get<Canvas>());
    }
    // A stable sort keeps canvases of equal sorting order in the order listed above.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
      return a->sortingOrder < b->sortingOrder;
    });
    UiLayout fresh;
    fresh.build(canvases, kept.screenSize());
    // An ASSERT leaves this function at once, so the loop below never indexes past the end of the
    // shorter list.
    ASSERT_EQ(kept.nodes().size(), fresh.nodes().size()) << step;
    for (size_t i = 0; i < fresh.nodes().size(); ++i) {
      EXPECT_TRUE(sameNode(kept.nodes()[i], fresh.nodes()[i])) << step << ", node " << i;
      const RectTransform* rt =
          Ref<GameObject>(fresh.nodes()[i].object).get()->get<RectTransform>();
      if (rt) {
        EXPECT_TRUE(sameBits(handed[i], rt->screenRect())) << step << ", node " << i;
      }
    }
  }

  // Declaration order matters here: each object is created under one declared above it.
  GameObject& back = canvas(0);
  GameObject& front = canvas(1);
  GameObject& other = canvas(2);
  GameObject& panel = box(back, "Panel", {0, 100}, {600, 800});
  GameObject& label = box(panel, "Label", {0.5f, 1}, {0, -40}, {500, 60});
  Button& ok = button(panel, "Ok", {0, -200}, {300, 90});
  GameObject& view = box(front, "View", {0, 0}, {400, 400});
  GameObject& content = box(view, "Content", {0.5f, 1}, {0, 0}, {400, 900});
  GameObject& item = box(content, "Item", {0.5f, 1}, {0, -500}, {300, 80});
  GameObject& popup = box(other, "Popup", {0, 0}, {200, 50});
  GameObject& group = scene.create("Group", panel);  // a rectangle and nothing drawn
};

TEST_F(LayoutUpdateTest, AKeptLayoutIsAFreshOneThroughEveryChange) {
  view.add<ScrollRect>();
  group.add<RectTransform>().stretch(10, 10, 10, 10);
  // One frame gives the system a layout to keep, so the changes below are updates to it and not a
  // first build.
  frames(1);
  expectFreshLayout("first frame");
  // The changes pile up on the same objects, so each step starts from the state the earlier ones
  // left. Pairs such as off and on depend on that order, and a new step has to fit the tree as it
  // stands at its place in the list.
  const struct {
    const char* step;
    std::function<void()> apply;
  } changes[] = {
      {"a popup rises",
       [&] {
         rect(popup).setAnchoredPosition({0, 30});
       }},
      {"a panel moves",
       [&] {
         rect(panel).setAnchoredPosition({-50, 120});
       }},
      {"a panel grows",
       [&] {
         rect(panel).sizeDelta = {640, 820};
       }},
      {"an anchor",
       [&] {
         // Moving one anchor stretches the label: the panel is 640 wide by now, so anchors at 0.25
         // and 0.5 span 160 units and the width becomes 160 + 500 = 660. The next step widens the
         // span to 320 and the label to 820.
         rect(label).anchorMin = {0.25f, 1};
       }},
      {"the other anchor",
       [&] {
         rect(label).anchorMax = {0.75f, 1};
       }},
      {"a pivot",
       [&] {
         rect(ok.gameObject()).pivot = {0, 0};
       }},
      {"a scale",
       [&] {
         panel.transform().setLocalScale({1.5f, 0.5f, 1});
       }},
      {"a mirroring scale",
       [&] {
         label.transform().setLocalScale({-1, 1, 1});
       }},
      {"a negative zero",
       [&] {
         // -0.0f compares equal to 0.0f, so a difference that comes from the sign of zero shows up
         // only in the bits.
         rect(ok.gameObject()).sizeDelta = {-0.0f, 90};
       }},
      {"content scrolled",
       [&] {
         // The item starts 500 below the content's top, outside the 400 high view. Scrolling by
         // 300 brings it to 200, inside the clip.
         rect(content).setAnchoredPosition({0, 300});
       }},
      {"a scroll view off", [&] { view.get<ScrollRect>()->enabled = false; }},
      {"a scroll view on", [&] { view.get<ScrollRect>()->enabled = true; }},
      {"a button off", [&] { ok.enabled = false; }},
      {"a button on", [&] { ok.enabled = true; }},
      {"a child hidden", [&] { label.setActive(false); }},
      {"a child shown", [&] { label.setActive(true); }},
      {"a group hidden", [&] { group.setActive(false); }},
      {"a group shown", [&] { group.setActive(true); }},
      {"a group moved", [&] { group.setParent(&content, false); }},
      {"a new child",
       [&] {
         box(content, "Late", {0, -700}, {100, 100});
       }},
      {"a child destroyed", [&] { scene.destroy(item); }},
      {"an image added", [&] { content.add<Image>(); }},
      {"a component destroyed", [&] { scene.destroy(*panel.get<Image>()); }},
      {"a canvas off", [&] { front.get<Canvas>()->enabled = false; }},
      {"a canvas on", [&] { front.get<Canvas>()->enabled = true; }},
      {"canvases reordered", [&] { back.get<Canvas>()->sortingOrder = 5; }},
      {"a reference screen",
       [&] {
         // On the 1080 x 1920 screen this raises the canvas scale from 1 to 1.5, so the popup
         // changes size although its own fields do not.
         other.get<Canvas>()->referenceResolution = {720, 1280};
       }},
      {"a new screen", [&] { screen(540, 1200); }},
      {"a canvas hidden", [&] { other.setActive(false); }},
      {"a canvas shown", [&] { other.setActive(true); }},
      {"a canvas inside another", [&] { other.setParent(&panel, false); }},
      {"nothing", [] {}},
  };
  // One frame per change lets the system update its kept layout step by step. The last entry
  // changes nothing, so an idle frame is checked as well.
  for (const auto& c : changes) {
    c.apply();
    frames(1);
    expectFreshLayout(c.step);
  }
}

}  // namespace
}  // namespace orb::test
