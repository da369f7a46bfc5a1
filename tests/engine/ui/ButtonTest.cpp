/*
 * Drives buttons and a toggle with simulated touches and mouse moves and checks which listeners
 * run and which look is shown. A test usually adds listeners that write to a journal or a counter,
 * feeds touch phases in the order a finger would produce them, then compares the record. A press
 * takes shape over several steps, so the order of the finger calls is itself what is being tested.
 * Googletest builds a new fixture for each test, so neither listeners nor journal entries carry
 * over.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace orb::test {
namespace {

// The 400 x 150 button is centred on a 1080 x 1920 screen, so it spans x 340..740 and y 885..1035.
// kOn is its centre, and kOff lies well outside it.
constexpr Vector2 kOn{540, 960};
constexpr Vector2 kOff{100, 100};

class ButtonTest : public UiTest {
 protected:
  // Members are initialised in declaration order, and the button is created under root, so root
  // has to stay above play.
  GameObject& root = canvas();
  Button& play = button(root, "Play", {0, 0}, {400, 150});
  std::vector<std::string> journal;
};

TEST_F(ButtonTest, ListenersRunOnReleaseInTheOrderAddedAndCanBeCleared) {
  play.onClick.addListener([&] { journal.push_back("first"); });
  const int second = play.onClick.addListener([&] { journal.push_back("second"); });
  play.onClick.addListener([&] { journal.push_back("third"); });
  finger(kOn, TouchPhase::Began);
  finger(kOn, TouchPhase::Stationary);
  EXPECT_TRUE(journal.empty()) << "nothing before the release";
  EXPECT_EQ(play.state(), SelectionState::Pressed);
  finger(kOn, TouchPhase::Ended);
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(play.state(), SelectionState::Normal);

  // Three entries exist by now. Removing the second listener leaves two, so the next tap brings
  // the total to 5 and index 4 holds "third".
  play.onClick.removeListener(second);
  tap(kOn);
  EXPECT_EQ(journal.size(), 5u);
  EXPECT_EQ(journal[4], "third");

  play.onClick.removeAllListeners();
  EXPECT_EQ(play.onClick.listenerCount(), 0u);
  // This tap has no listener left to run. The final count shows it: 5 entries before, plus the
  // single "again" from the tap after it, gives 6.
  tap(kOn);
  play.onClick.addListener([&] { journal.push_back("again"); });
  tap(kOn);
  EXPECT_EQ(journal.back(), "again");
  EXPECT_EQ(journal.size(), 6u);
}

TEST_F(ButtonTest, ReleaseOutsideCancelsAndComingBackBeforeReleasePresses) {
  play.onClick.addListener([&] { journal.push_back("press"); });
  finger(kOn, TouchPhase::Began);
  finger(kOff, TouchPhase::Moved);
  EXPECT_EQ(play.state(), SelectionState::Normal) << "the pressed look follows the finger";
  finger(kOff, TouchPhase::Ended);
  EXPECT_TRUE(journal.empty());

  finger(kOn, TouchPhase::Began);
  // Leaving the button drops the pressed look but not the press itself, so sliding back before the
  // release still counts once.
  finger(kOff, TouchPhase::Moved);
  finger(kOn, TouchPhase::Moved);
  finger(kOn, TouchPhase::Ended);
  EXPECT_EQ(journal.size(), 1u);

  // Going down outside and releasing over the button is no press; nor is a cancelled touch.
  finger(kOff, TouchPhase::Began);
  finger(kOn, TouchPhase::Ended);
  finger(kOn, TouchPhase::Began);
  finger(kOn, TouchPhase::Canceled);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(ButtonTest, TapWithinOneFrameAndVanishedFingers) {
  int presses = 0;
  play.onClick.addListener([&] { ++presses; });
  // An Ended touch with no Began before it has to count as a whole press, or quick taps would be
  // lost at low frame rates.
  finger(kOn, TouchPhase::Ended);  // down and up between two frames
  EXPECT_EQ(presses, 1);

  finger(kOn, TouchPhase::Began);
  engine.input.setTouches({});  // the backend lost the finger without an end
  // The frame with an empty touch list lets the UI notice that the finger is gone. The Ended that
  // follows then belongs to a new touch, and no pointer may remain held after it.
  frames(1);
  finger(kOn, TouchPhase::Ended);  // a new finger 0 that ended at once: a tap of its own
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(ui.pointers().activePointers(), 0);
}

TEST_F(ButtonTest, MadeNonInteractableOrHiddenWhileHeldIsNoPress) {
  int presses = 0;
  play.onClick.addListener([&] { ++presses; });
  finger(kOn, TouchPhase::Began);
  // The press began while the button was interactable, so this checks that the state at release
  // matters too.
  play.interactable = false;
  finger(kOn, TouchPhase::Ended);
  EXPECT_EQ(presses, 0);

  play.interactable = true;
  finger(kOn, TouchPhase::Began);
  play.gameObject().setActive(false);
  // This step comes while the button is inactive, so the held press has to be dropped here.
  // Showing the button again before the release must not bring the press back.
  finger(kOn, TouchPhase::Stationary);
  play.gameObject().setActive(true);
  finger(kOn, TouchPhase::Ended);
  EXPECT_EQ(presses, 0) << "the press began on a button that went away";
}

TEST_F(ButtonTest, ListenerThatDestroysTheButtonLetsTheOthersRun) {
  play.onClick.addListener([&] {
    journal.push_back("close");
    // The canvas, and the button with it, goes away while onClick is still calling its listeners,
    // so the remaining calls must not depend on the button being alive. The checks after the tap
    // use the journal and the input, not play or root.
    scene.destroyImmediate(root);
  });
  play.onClick.addListener([&] { journal.push_back("after"); });
  tap(kOn);
  EXPECT_EQ(journal, (std::vector<std::string>{"close", "after"}));
  EXPECT_FALSE(engine.input.isPointerOverUi(kOn));
  tap(kOn);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ButtonTest, TemplateCopiesKeepTheirListenersAndTakeNewOnes) {
  GameObject& item = scene.createTemplate("Item");
  item.add<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
  item.add<Image>();
  item.add<Button>().onClick.addListener([&] { journal.push_back("template"); });
  GameObject& copy = scene.instantiate(item, {0, -400, 0}, kIdentity, root, Attach::KeepLocal);
  copy.get<Button>()->onClick.addListener([&] { journal.push_back("copy"); });
  // The copy sits 400 below the centre and spans y 510..610, clear of the fixture's button, whose
  // lower edge is at 885.
  tap(kOn + Vector2(0, -400));
  EXPECT_EQ(journal, (std::vector<std::string>{"template", "copy"}));
  // The copy starts with the template's listener but keeps its own list, so adding to the copy
  // leaves the template at one.
  EXPECT_EQ(item.get<Button>()->onClick.listenerCount(), 1u);
}

TEST_F(ButtonTest, HoverLooksFollowTheMouse) {
  engine.input.setMouse(kOn, 0);
  frames(1);
  EXPECT_EQ(play.state(), SelectionState::Highlighted);
  engine.input.setMouse(kOff, 0);
  frames(1);
  EXPECT_EQ(play.state(), SelectionState::Normal);
  play.interactable = false;
  frames(1);
  EXPECT_EQ(play.state(), SelectionState::Disabled);
}

TEST_F(ButtonTest, TogglesFlipOnPressAndShowTheirCheckMark) {
  GameObject& t = box(root, "Sound", {0, 400}, {120, 120});
  auto& toggle = t.add<Toggle>();
  GameObject& mark = box(t, "Checkmark", {0, 0}, {80, 80});
  std::vector<bool> values;
  toggle.onValueChanged.addListener([&](bool on) { values.push_back(on); });
  // The first frame is needed because the toggle starts off while its mark has not yet been hidden
  // to match.
  frames(1);
  EXPECT_FALSE(mark.activeSelf()) << "off at first: the mark is brought in line";

  tap(kOn + Vector2(0, 400));
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark.activeSelf());
  tap(kOn + Vector2(0, 400));
  EXPECT_EQ(values, (std::vector<bool>{true, false}));

  // A silent change still updates the mark, and at once, as no frame runs before the check. The
  // listener's record stays at two values.
  toggle.setIsOn(true, /*notify=*/false);
  EXPECT_TRUE(mark.activeSelf());
  EXPECT_EQ(values.size(), 2u);
  toggle.interactable = false;
  tap(kOn + Vector2(0, 400));
  EXPECT_TRUE(toggle.isOn());
}

}  // namespace
}  // namespace orb::test
