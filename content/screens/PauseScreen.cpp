/*
 * Builds the pause canvas as two siblings over a dimming layer: the panel with the three buttons,
 * and the countdown. The pause control is handed both so that it can swap them, and the general
 * control is handed the whole menu. The countdown and the menu itself are left inactive here.
 */
#include "content/screens/PauseScreen.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GeneralGameControl.h"
#include "game/PauseControl.h"

namespace orb::content {

using namespace palette;

GameObject& buildPauseMenu(Scene& s, GeneralGameControl& ctrl, PauseControl& pause,
                           const ScreenContext& ctx) {
  GameObject& menu = canvas(s, "PauseMenu", 30);
  dim(s, menu);
  GameObject& panelRoot = fill(s, menu, "PausePanel");
  GameObject& body = panel(s, panelRoot, "Panel", kCentre, {0, 0}, {800, 900});
  GameObject& title = rect(s, body, "Title", kTopCentre, {0, -70}, {700, 120});
  label(s, title, "Text", "PAUSED", 96, kInk);

  // The button actions outlive this call, so they capture Refs by value rather than the reference
  // parameters.
  const Ref<GeneralGameControl> c(ctrl);
  const Ref<PauseControl> p(pause);
  Button& resume = button(s, body, "ResumeButton", "RESUME", kTopCentre, {0, -250}, {600, 170},
                          ButtonStyle::Primary, 80);
  onPress(resume, ctx, [p] { p->Resume(); });
  Button& restart = button(s, body, "RestartButton", "RESTART", kTopCentre, {0, -460}, {600, 140},
                           ButtonStyle::Secondary, 64);
  onPress(restart, ctx, [c] { c->RestartGame(); });
  Button& toMenu = button(s, body, "MenuButton", "MENU", kTopCentre, {0, -640}, {600, 140},
                          ButtonStyle::Quiet, 64);
  onPress(toMenu, ctx, [c] { c->GoToMenu(); });

  // A child of the menu and not of the panel, so the digits can show while the panel is hidden.
  GameObject& countdown = rect(s, menu, "Countdown", kCentre, {0, 80}, {600, 400});
  shadowedLabel(s, countdown, "Text", "3", 320, kInk);
  pause.countdown = countdown;
  countdown.setActive(false);
  pause.pausePanel = panelRoot;

  menu.setActive(false);
  ctrl.onPauseMenu = menu;
  return menu;
}

}  // namespace orb::content
