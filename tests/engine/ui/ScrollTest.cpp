#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace orb::test {
namespace {

// A 600-unit-high view at the screen's centre (y 660..1260) over content 2000 high, so the content
// may move up by 0..1400.
class ScrollTest : public UiTest {
 protected:
  ScrollTest() {
    view.add<ScrollRect>();
    content.add<RectTransform>();
    contentRect().anchorMin = {0, 1};
    contentRect().anchorMax = {1, 1};
    contentRect().pivot = {0.5f, 1};
    contentRect().sizeDelta = {0, 2000};
    for (int i = 0; i < 20; ++i) {
      Button& b = button(content, "Item" + std::to_string(i), {0, -50.0f - 100.0f * i}, {560, 90});
      b.gameObject().get<RectTransform>()->anchorMin =
          b.gameObject().get<RectTransform>()->anchorMax = {0.5f, 1};
      b.onClick.addListener([this, i] { pressed.push_back(i); });
    }
  }
  RectTransform& contentRect() { return *content.get<RectTransform>(); }
  float offset() { return contentRect().anchoredPosition().y; }
  ScrollRect& scroll() { return *view.get<ScrollRect>(); }

  GameObject& root = canvas();
  GameObject& view = box(root, "View", {0, 0}, {600, 600});
  GameObject& content = scene.create("Content", view);
  std::vector<int> pressed;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndCancelsThePressItStartedOn) {
  finger({540, 1200}, TouchPhase::Began);  // on item 0
  for (int i = 1; i <= 6; ++i)
    finger({540, 1200.0f + 50.0f * i}, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(offset(), 300.0f) << "the content follows the finger from where it went down";
  EXPECT_TRUE(scroll().dragging());
  finger({540, 1500}, TouchPhase::Ended);
  EXPECT_TRUE(pressed.empty());
  EXPECT_GT(offset(), 300.0f) << "and coasts on after the release";
  frames(400);
  const float rest = offset();
  frames(10);
  EXPECT_EQ(offset(), rest) << "coasting comes to a stop";
  EXPECT_EQ(scroll().velocity(), 0.0f);

  // A tap still presses, the item now under the finger. Item i's centre is at
  // y = 1260 - 50 - 100 i + rest.
  const int i = static_cast<int>(std::lround((250.0f + rest) / 100.0f));
  tap({540, 1210.0f - 100.0f * static_cast<float>(i) + rest});
  EXPECT_EQ(pressed, std::vector<int>{i});
}

TEST_F(ScrollTest, ClampedAtBothEndsWhateverTheInput) {
  drag({540, 900}, {540, 400});  // down at the top: nothing to show above
  frames(60);
  EXPECT_EQ(offset(), 0.0f);

  for (int i = 0; i < 4; ++i)
    drag({540, 700}, {540, 1250}, 2);  // flings up, far past the end
  frames(120);
  EXPECT_FLOAT_EQ(offset(), 1400.0f);
  EXPECT_EQ(scroll().velocity(), 0.0f);

  engine.input.setMouse({540, 960}, 3.0f);  // wheel away from the user: back towards the top
  frames(1);
  engine.input.setMouse({540, 960}, 0.0f);
  EXPECT_FLOAT_EQ(offset(), 1400.0f - 3.0f * scroll().scrollSensitivity);
  engine.input.setMouse({540, 960}, 100.0f);
  frames(1);
  EXPECT_EQ(offset(), 0.0f);
  engine.input.setMouse({100, 100}, -5.0f);  // outside the view: not its wheel
  frames(1);
  EXPECT_EQ(offset(), 0.0f);
}

TEST_F(ScrollTest, FlingCoastsOnRealTimeEvenWhenTheGameIsPaused) {
  engine.time.timeScale = 0.0f;
  finger({540, 800}, TouchPhase::Began);
  for (int i = 1; i <= 4; ++i)
    finger({540, 800.0f + 40.0f * i}, TouchPhase::Moved);
  finger({540, 960}, TouchPhase::Ended);
  const float released = offset();
  EXPECT_GT(scroll().velocity(), 500.0f);
  frames(10);
  EXPECT_GT(offset(), released + 50.0f);
  const float v = scroll().velocity();
  EXPECT_GT(v, 0.0f);
  frames(10);
  EXPECT_LT(scroll().velocity(), v) << "slows down";

  finger({540, 960}, TouchPhase::Began);  // a finger on the list catches it
  EXPECT_EQ(scroll().velocity(), 0.0f);
  finger({540, 960}, TouchPhase::Canceled);
}

TEST_F(ScrollTest, ShortContentSitsAtTheTop) {
  contentRect().sizeDelta = {0, 400};
  contentRect().setAnchoredPosition({0, 250});
  frames(1);
  EXPECT_EQ(offset(), 0.0f);
  drag({540, 1000}, {540, 1200});
  frames(30);
  EXPECT_EQ(offset(), 0.0f);
}

}  // namespace
}  // namespace orb::test
