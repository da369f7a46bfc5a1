/*
 * Builds the sandbox's demo screen in a small window and works it with taps and drags aimed at
 * objects found by name. The outcome is read from the status label, the objects' rectangles and
 * the number of click sounds the silent audio system recorded, which tells real presses from drags
 * and from taps on a disabled button.
 */
#include <gtest/gtest.h>

#include "content/art/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "sandbox/UiDemo.h"
#include "tests/engine/ui/UiFixture.h"

namespace orb::test {
namespace {

// The demo screen on a phone-sized window (540 x 960: half a pixel per canvas unit).
class UiDemoTest : public UiTest {
 protected:
  // The audio member is declared further down but is constructed before this body runs, so the
  // screen is built with the audio system already in place.
  UiDemoTest() {
    screen(540, 960);
    sandbox::buildUiDemoScreen(scene);
    frames(1);
  }
  // The centre of an object's rectangle on screen.
  Vector2 centreOf(const std::string& name) {
    GameObject* o = scene.find("UiDemo Canvas")->findChild(name);
    // EXPECT does not leave the function, so a missing object is reported and a point off the
    // screen returned instead of following a null pointer.
    EXPECT_NE(o, nullptr) << name;
    return o ? o->get<RectTransform>()->screenRect().center() : Vector2(-1);
  }
  // Counts from the start of the test, so expected values add up from one press to the next.
  int clicks() const {
    return audio.recorder()->count(AudioEvent::Kind::PlayOneShot,
                                   content::gameSounds().clickSound->name());
  }
  std::string status() {
    return scene.find("UiDemo Canvas")->findChild("Status")->child(0).get<Text>()->text;
  }

  AudioSystem& audio = engine.addSystem<AudioSystem>(AudioOutput::Silent);
};

TEST_F(UiDemoTest, PressesClickAndSayWhatWasPressed) {
  tap(centreOf("Play"));
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(status(), "Play pressed");

  tap(centreOf("Watch Ad"));  // disabled: no advertisement loaded
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(status(), "Play pressed");

  tap(centreOf("Sound Toggle"));
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(status(), "Sound effects off");
  EXPECT_FALSE(scene.find("UiDemo Canvas")->findChild("Checkmark")->activeSelf());

  tap(centreOf("Item 2"));
  EXPECT_EQ(clicks(), 3);
  EXPECT_EQ(status(), "Item 2 pressed");
}

TEST_F(UiDemoTest, TheListScrollsToItsLastItemAndNoFurther) {
  const Vector2 list = centreOf("List");
  // Each drag goes up 260 pixels, or 520 canvas units at this window size, so six ask for 3120
  // units before any coasting.
  for (int i = 0; i < 6; ++i)
    drag(list - Vector2(0, 100), list + Vector2(0, 160), 3);
  // Lets the coasting die down before the rectangles are read.
  frames(300);
  const UiRect view =
      scene.find("UiDemo Canvas")->findChild("List")->get<RectTransform>()->screenRect();
  const UiRect last =
      scene.find("UiDemo Canvas")->findChild("Item 20")->get<RectTransform>()->screenRect();
  // y grows upwards, so yMin is the lower edge: the last item's must end between 0 and 20 pixels
  // above the view's, which catches both stopping short and running past the end.
  EXPECT_GT(last.yMin, view.yMin) << "the last item is in view";
  EXPECT_LT(last.yMin - view.yMin, 20.0f) << "with the content's bottom at the view's";
  EXPECT_EQ(clicks(), 0) << "drags are no presses";
  EXPECT_TRUE(engine.input.isPointerOverUi(list));
  EXPECT_FALSE(engine.input.isPointerOverUi({5, 5}));
}

}  // namespace
}  // namespace orb::test
