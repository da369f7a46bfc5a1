/*
 * Builds the main menu from top to bottom: title, two figures, the save warning, then the buttons.
 * The texts, the warning and the two panels are stored in the controller, and most button presses
 * go back to it. SHOP is the exception, left without a listener here for the shop screen to find
 * by name. The options and credits panels are created last, as children of the menu.
 */
#include "content/screens/MainMenuScreen.h"

#include "content/screens/CreditsScreen.h"
#include "content/screens/OptionsScreen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GeneralGameControl.h"

namespace orb::content {

using namespace palette;

namespace {

void title(Scene& s, GameObject& menu) {
  GameObject& block = rect(s, menu, "Title", kTopCentre, {0, -170}, {1000, 300});
  GameObject& word = rect(s, block, "Word", kTopCentre, {0, 0}, {1000, 190});
  shadowedLabel(s, word, "Text", "ORBITFALL", 150, kInk);
  // The shadowed label consists of two texts, the word and the copy under "Shadow". Wrapping has
  // to go off for both, or the shadow could break into lines where the word does not.
  for (Text* t : {word.findChild("Text")->get<Text>(),
                  word.findChild("Shadow")->findChild("Text")->get<Text>()})
    t->wrap = false;
  GameObject& bar = rect(s, block, "Underline", kTopCentre, {0, -196}, {430, 12});
  bar.add<Image>(kAccent, 6.0f).raycastTarget = false;
  GameObject& tagline = rect(s, block, "Tagline", kTopCentre, {0, -226}, {1000, 70});
  label(s, tagline, "Text", "Smash what is smaller than you", 46, kMuted, TextAnchor::MiddleCenter,
        FontStyle::Normal);
}

// One of the two numbers under the title: a caption over a value, in a dark well.
Text& stat(Scene& s, GameObject& menu, const char* name, const char* caption, float x, bool coin) {
  // With x at -235 and 235 and a width of 440, the two wells run from -455 to -15 and from 15 to
  // 455, 30 units apart.
  GameObject& well = rect(s, menu, name, kTopCentre, {x, -540}, {440, 190});
  well.add<Image>(kWell, 40.0f).raycastTarget = false;
  GameObject& top = rect(s, well, "Caption", kTopCentre, {0, -22}, {400, 54});
  label(s, top, "Text", caption, 40, kMuted);
  // The balance sits beside a coin; the pair is centred for a short number.
  GameObject& value =
      rect(s, well, "Value", kTopCentre, {coin ? 140.0f : 0.0f, -78}, {coin ? 280.0f : 400.0f, 92});
  // The object's name, colour and alignment depend on `coin`. The balance is left-aligned so that
  // its first digit stays next to the coin however long the number grows; the best score has no
  // coin and is simply centred.
  Text& t = label(s, value, coin ? "TotalCoinsText" : "HighScoreText", "0", 84, coin ? kGold : kInk,
                  coin ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter);
  t.wrap = false;
  if (coin) coinMark(s, well, "Coin", kTopCentre, {-45, -86}, 76);
  return t;
}

}  // namespace

GameObject& buildMainMenu(Scene& s, GeneralGameControl& ctrl, const ScreenContext& ctx) {
  GameObject& menu = canvas(s, "MainMenu", 10);
  title(s, menu);
  ctrl.highScore = stat(s, menu, "BestScore", "BEST SCORE", -235, false);
  ctrl.totalCoins = stat(s, menu, "Balance", "COINS", 235, true);

  GameObject& warning = rect(s, menu, "SaveWarning", kTopCentre, {0, -760}, {900, 90});
  warning.add<Image>(Color{0.45f, 0.08f, 0.10f, 0.85f}, 30.0f).raycastTarget = false;
  label(s, warning, "Text", "Progress could not be saved", 40, kInk, TextAnchor::MiddleCenter,
        FontStyle::Normal);
  // Hidden until progress could not be saved; this builder only hands it over through
  // ctrl.saveWarning.
  warning.setActive(false);
  ctrl.saveWarning = warning;

  const Ref<GeneralGameControl> c(ctrl);
  // The buttons are placed from the bottom edge: the small pair at 210 ends at 334, SHOP runs from
  // 380 to 530 and PLAY from 560 to 750. A taller button needs those above it moved up.
  Button& play = button(s, menu, "PlayButton", "PLAY", kBottomCentre, {0, 560}, {640, 190},
                        ButtonStyle::Primary, 96);
  onPress(play, ctx, [c] { c->PlayGame(); });
  // The shop screen wires this one to itself.
  button(s, menu, "ShopButton", "SHOP", kBottomCentre, {0, 380}, {640, 150}, ButtonStyle::Secondary,
         72);
  Button& options = button(s, menu, "OptionsButton", "OPTIONS", kBottomCentre, {-165, 210},
                           {310, 124}, ButtonStyle::Quiet, 52);
  onPress(options, ctx, [c] { c->ShowOptions(); });
  Button& credits = button(s, menu, "CreditsButton", "CREDITS", kBottomCentre, {165, 210},
                           {310, 124}, ButtonStyle::Quiet, 52);
  onPress(credits, ctx, [c] { c->ShowCredits(); });

  // Built after the buttons so that the panels draw over them, and under `menu` so that they
  // disappear together with it.
  ctrl.options = buildOptionsPanel(s, menu, ctx);
  ctrl.credits = buildCreditsPanel(s, menu, ctx);
  return menu;
}

}  // namespace orb::content
