/*
 * Builds the in-run display and hands its changing parts to the controller: the score text, the
 * coin text and the pause button. Nothing here updates them; this code sets the starting "0"
 * values and wires the pause press.
 */
#include "content/screens/HudScreen.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GeneralGameControl.h"

namespace orb::content {

using namespace palette;

GameObject& buildHud(Scene& s, GameObject& playerElements, GeneralGameControl& ctrl,
                     const ScreenContext& ctx) {
  GameObject& hud = s.create("Hud", playerElements);
  // Order 0 keeps the HUD beneath the main menu at 10, the loss menu at 25 and the claims at 26.
  hud.add<Canvas>().sortingOrder = 0;

  GameObject& score = rect(s, hud, "Score", kTopCentre, {0, -50}, {520, 200});
  GameObject& caption = rect(s, score, "Caption", kTopCentre, {0, 0}, {520, 50});
  shadowedLabel(s, caption, "Text", "SCORE", 38, kMuted);
  GameObject& value = rect(s, score, "Value", kTopCentre, {0, -48}, {520, 140});
  ctrl.scoreText = shadowedLabel(s, value, "ScoreText", "0", 120, kInk);

  GameObject& coins = rect(s, hud, "Coins", {0, 1}, {40, -60}, {330, 110});
  coins.add<Image>(Color{0.02f, 0.03f, 0.09f, 0.55f}, 55.0f).raycastTarget = false;
  coinMark(s, coins, "Coin", {0, 0.5f}, {16, 0}, 80);
  GameObject& count = rect(s, coins, "Count", {0, 0.5f}, {112, 0}, {200, 110});
  ctrl.coinText = label(s, count, "CoinText", "0", 64, kGold, TextAnchor::MiddleLeft);

  // The caption is empty because the pause sign is drawn below as two bars on the button's "Face"
  // child.
  Button& pause =
      button(s, hud, "PauseButton", "", {1, 1}, {-40, -55}, {130, 130}, ButtonStyle::Quiet);
  GameObject& face = *pause.gameObject().findChild("Face");
  // Bars 22 wide centred at -20 and 20 leave a gap of 18 between them.
  for (float x : {-20.0f, 20.0f}) {
    rect(s, face, "Bar", kCentre, {x, 0}, {22, 56}).add<Image>(kInk, 6.0f).raycastTarget = false;
  }
  onPress(pause, ctx, [c = ctx.ctrl] { c->PauseGame(); });
  ctrl.pauseButton = pause.gameObject();
  return hud;
}

}  // namespace orb::content
