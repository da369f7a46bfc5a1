/*
 * Builds the tutorial as five step panels stacked in one panel, with shared paging buttons, under
 * a canvas that starts inactive. Each step's function has step() make the heading, text and page
 * number, then lays pictures, halos and captions in the well it returns. Offsets there run from
 * the well's top centre, y negative downwards, and a picture's position is the middle of its top
 * edge. buildTutorial then finds the panels by name, hands them to the Tutorial behaviour in order
 * and connects it to the buttons and the controller.
 */
#include "content/screens/TutorialScreen.h"

#include <cmath>
#include <string>

#include "content/screens/TemplatePicture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GeneralGameControl.h"
#include "game/Tutorial.h"

namespace orb::content {

using namespace palette;

namespace {

// Must match the numbers passed to step(): the page labels count up to it, and buildTutorial looks
// up a panel for every number from 1 to it, so each has to exist by then.
constexpr int kSteps = 5;
constexpr Color kEnemyGlow{1.0f, 0.25f, 0.2f, 1.0f};
constexpr Color kWarmGlow{1.0f, 0.6f, 0.25f, 1.0f};

// The first character's meteor: what the player flies at first.
constexpr const char* kMeteor = "Meteor/Ember";

// TemplatePicture keeps its texture by template name and size cue alone, so the first picture to
// wake settles glow and turn for later ones of the same template. The meteors here all pass the
// same two values.
GameObject& picture(Scene& s, GameObject& parent, const char* name, const char* templateName,
                    Vector2 position, float size, std::optional<Color> glow = {},
                    bool topDown = true, bool tooLarge = false) {
  GameObject& o = rect(s, parent, name, kTopCentre, position, {size, size});
  // Fully transparent until TemplatePicture sets a sprite and opaque white; if no texture comes,
  // nothing shows instead of a blank square.
  Image& image = o.add<Image>(Color{1, 1, 1, 0});
  image.preserveAspect = true;
  image.raycastTarget = false;
  o.add<TemplatePicture>(templateName, glow, topDown, tooLarge);
  return o;
}

// A glowing ring with a swirl of dots round it, behind a body's picture: how black holes and
// teleporters look in play. `centre` is the body's centre; the dots circle at 0.62..0.86 of
// `swirl` from it, which may reach beyond the ring (a black hole's swirl lies outside its mark).
void halo(Scene& s, GameObject& parent, Vector2 centre, float size, float swirl, Color ring,
          Color dots) {
  // The position is the top edge, hence half the size above the centre: a ring of 138 round y =
  // -235 starts at -166.
  GameObject& o =
      rect(s, parent, "Halo", kTopCentre, {centre.x, centre.y + size * 0.5f}, {size, size});
  o.add<Image>(ring, size * 0.5f).raycastTarget = false;
  const float inset = size * 0.13f;
  // The ring is a full disc with a smaller one in the well's colour over it: at size 138 the inset
  // is about 18, leaving a hole of about 102.
  GameObject& hole = fill(s, o, "Inside");
  hole.get<RectTransform>()->stretch(inset, inset, inset, inset);
  hole.add<Image>(kWell, (size - 2 * inset) * 0.5f).raycastTarget = false;
  constexpr int kDots = 14;
  for (int i = 0; i < kDots; ++i) {
    // Dots stand a fourteenth of a turn apart (about 0.45 radians), each pushed on by 0, 0.35 or
    // 0.7 to break the even spacing. The cycles of 3, 4 and 2 in angle, reach, size and opacity
    // line up again only after 12 dots.
    const float angle =
        6.2831855f * static_cast<float>(i) / kDots + 0.35f * static_cast<float>(i % 3);
    const float reach = swirl * (0.62f + 0.08f * static_cast<float>(i % 4));
    const float dot = swirl * (0.045f + 0.02f * static_cast<float>(i % 3));
    GameObject& d =
        rect(s, o, "Dot", kCentre, {std::cos(angle) * reach, std::sin(angle) * reach}, {dot, dot});
    d.add<Image>(Color{dots.r, dots.g, dots.b, i % 2 ? 0.9f : 0.55f}, dot * 0.5f).raycastTarget =
        false;
  }
}

void caption(Scene& s, GameObject& parent, const char* text, Vector2 position, float width,
             Color color = kMuted) {
  GameObject& o = rect(s, parent, "Caption", kTopCentre, position, {width, 60});
  label(s, o, "Text", text, 38, color, TextAnchor::MiddleCenter, FontStyle::Bold);
}

// Returns the picture well, not the panel; buildTutorial finds the panel again by the name made
// here.
GameObject& step(Scene& s, GameObject& body, int number, const char* title, const char* text) {
  const std::string name = "TutorialStep" + std::to_string(number);
  GameObject& root = fill(s, body, name.c_str());
  GameObject& heading = rect(s, root, "Title", kTopCentre, {0, -60}, {820, 100});
  label(s, heading, "Text", title, 68, kInk);
  GameObject& art = rect(s, root, "Picture", kTopCentre, {0, -190}, {860, 560});
  art.add<Image>(kWell, 40.0f).raycastTarget = false;
  GameObject& body_ = rect(s, root, "Text", kTopCentre, {0, -790}, {820, 330});
  label(s, body_, "Text", text, 44, kInk, TextAnchor::UpperCenter, FontStyle::Normal).lineSpacing =
      1.15f;
  // Sits 200 up to clear the buttons, which reach 40 + 130 = 170 above the panel's bottom edge.
  GameObject& page = rect(s, root, "Page", kBottomCentre, {0, 200}, {300, 50});
  label(s, page, "Text", std::to_string(number) + " / " + std::to_string(kSteps), 36, kMuted,
        TextAnchor::MiddleCenter, FontStyle::Normal);
  return art;
}

// A touch half of the screen: a translucent pad with an arrow.
void touchPad(Scene& s, GameObject& art, float x, const char* arrow) {
  GameObject& pad = rect(s, art, "TouchPad", kTopCentre, {x, -40}, {390, 480});
  pad.add<Image>(Color{0.25f, 0.46f, 0.98f, 0.22f}, 30.0f).raycastTarget = false;
  GameObject& glyph = rect(s, pad, "Arrow", kBottomCentre, {0, 30}, {390, 120});
  label(s, glyph, "Text", arrow, 96, kInk);
}

void steering(Scene& s, GameObject& body) {
  GameObject& art = step(s, body, 1, "Steer",
                         "Touch the left or right half of the screen to turn that way.\n\n"
                         "Keys: \u2190 \u2192 or A D\nGamepad: left stick");
  // Pads 390 wide centred at -205 and 205 leave a gap of 20 in the middle and 30 at each side of
  // the 860 well.
  touchPad(s, art, -205, "\u25C0");
  touchPad(s, art, 205, "\u25B6");
  picture(s, art, "Meteor", kMeteor, {0, -90}, 240, kWarmGlow, false);
  caption(s, art, "TOUCH", {-205, -60}, 300, kInk);
  caption(s, art, "TOUCH", {205, -60}, 300, kInk);
}

void smash(Scene& s, GameObject& body) {
  GameObject& art =
      step(s, body, 2, "Smaller? Smash it!",
           "Planets and satellites smaller than you break apart and score. Larger ones destroy "
           "you. Asteroids and astronauts break at any size. Each smash widens your view.");
  picture(s, art, "Meteor", kMeteor, {-250, -40}, 200, kWarmGlow, false);
  picture(s, art, "Small", "PlanetRocky", {-40, -85}, 110);
  caption(s, art, "\u2714 SMASH", {-150, -225}, 400, kGreen);
  picture(s, art, "MeteorSmall", kMeteor, {90, -320}, 110, kWarmGlow, false);
  // Drawn larger: its cue reaches well outside the planet.
  picture(s, art, "Large", "PlanetGasGiant", {260, -215}, 320, {}, true, true);
  caption(s, art, "\u2716 TOO BIG", {180, -490}, 400, kDanger);
}

void pickups(Scene& s, GameObject& body) {
  GameObject& art = step(s, body, 3, "Pick-ups",
                         "Coins buy new meteors in the shop. A boost gives a burst of speed. "
                         "Ice freezes you for a moment. Never touch a bomb.");
  struct Item {
    const char* name;
    const char* model;
    const char* caption;
    Color color;
  } items[] = {{"Coin", "CoinModel", "COIN", kGold},
               {"Boost", "SpeedBoostModel", "BOOST", kGreen},
               {"Ice", "IceModel", "ICE", Color{0.6f, 0.85f, 1.0f, 1.0f}},
               {"Bomb", "BombModel", "BOMB", kDanger}};
  // Two by two: items 0 and 1 go left and right in the top row, 2 and 3 below. A caption starts 5
  // under its 190 picture and ends at -285, just above the second row's top at -290.
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 ? 1.0f : -1.0f) * 210.0f, y = i < 2 ? -30.0f : -290.0f;
    picture(s, art, items[i].name, items[i].model, {x, y}, 190, items[i].color);
    caption(s, art, items[i].caption, {x, y - 195}, 300, items[i].color);
  }
}

void dangers(Scene& s, GameObject& body) {
  GameObject& art = step(s, body, 4, "Dangers",
                         "Black holes pull you in and swallow you. Enemy meteors are sent after "
                         "you: keep moving and dodge them.");
  // As in play: the black core, its glowing disc, the mark round the disc, the swirl outside.
  halo(s, art, {-200, -235}, 138, 210, Color{1.0f, 0.72f, 0.36f, 1.0f},
       Color{0.9f, 0.35f, 0.95f, 1.0f});
  // Its centre, -25 - 420 / 2 = -235, is the halo's centre above; move or resize one and the other
  // has to follow.
  picture(s, art, "BlackHole", "BlackHoleCore", {-200, -25}, 420, Color{0.6f, 0.3f, 1.0f, 1.0f},
          false);
  caption(s, art, "BLACK HOLE", {-200, -420}, 400, kInk);
  // The enemy as it flies at you, with its mark.
  picture(s, art, "Enemy", "EnemyBoulder", {210, -110}, 240, kEnemyGlow, false);
  caption(s, art, "ENEMY METEOR", {210, -420}, 400, kDanger);
}

void teleporter(Scene& s, GameObject& body) {
  GameObject& art = step(s, body, 5, "Next level",
                         "Fly into a teleporter to pass to the next level. Your score goes on "
                         "adding up. Good luck!");
  // Centred on the picture below (-135 - 210 / 2 = -240). The outermost dots reach about 224 plus
  // a radius of at most 11, so they stay within the 240 up to the well's top.
  halo(s, art, {0, -240}, 260, 260, Color{0.30f, 0.80f, 0.50f, 1.0f},
       Color{0.35f, 0.85f, 1.0f, 1.0f});
  picture(s, art, "Teleporter", "TeleporterCore", {0, -135}, 210, Color{0.3f, 0.9f, 1.0f, 1.0f},
          false);
  caption(s, art, "TELEPORTER", {0, -440}, 400, kInk);
}

}  // namespace

Tutorial& buildTutorial(Scene& s, GeneralGameControl& ctrl, const ScreenContext& ctx) {
  GameObject& root = canvas(s, "Tutorial", 40);
  // Switched off before anything is added, so that no picture is drawn and the behaviour does not
  // wake before its fields are filled.
  root.setActive(false);
  dim(s, root);
  GameObject& body = panel(s, root, "Panel", kCentre, {0, 0}, {960, 1560});
  steering(s, body);
  smash(s, body);
  pickups(s, body);
  dangers(s, body);
  teleporter(s, body);

  Tutorial& tutorial = root.add<Tutorial>();
  tutorial.gameCtrl = ctrl;
  // Needs the five panels built above. The list is in page order, step 1 at index 0, and only that
  // one starts active.
  for (int i = 1; i <= kSteps; ++i) {
    GameObject& stepObject = *body.findChild("TutorialStep" + std::to_string(i));
    stepObject.setActive(i == 1);
    tutorial.stepObjects.push_back(stepObject.ref());
  }
  // The press handlers outlive this call, so each keeps its own copy of this Ref.
  const Ref<Tutorial> t(tutorial);
  Button& previous = button(s, body, "TutorialPrevious", "\u25C0", {0, 0}, {40, 40}, {190, 130},
                            ButtonStyle::Quiet, 56);
  onPress(previous, ctx, [t] { t->PreviousStep(); });
  Button& close = button(s, body, "TutorialClose", "GOT IT", kBottomCentre, {0, 40}, {420, 130},
                         ButtonStyle::Primary, 60);
  onPress(close, ctx, [t] { t->CloseTutorial(); });
  Button& next = button(s, body, "TutorialNext", "\u25B6", {1, 0}, {-40, 40}, {190, 130},
                        ButtonStyle::Secondary, 56);
  onPress(next, ctx, [t] { t->NextStep(); });
  // The first step has nothing before it, matching the panel left active above.
  previous.gameObject().setActive(false);
  tutorial.nextButton = next.gameObject();
  tutorial.PreviousButton = previous.gameObject();
  ctrl.tutorial = tutorial;
  return tutorial;
}

}  // namespace orb::content
