/*
 * Fills the loss menu's labels and keeps its advertisement buttons current. The controller calls
 * Show once per loss; after that Update polls the controller each frame, which calls back into
 * showReasons.
 */
#include "game/LostMenu.h"

#include "engine/ui/Text.h"
#include "game/GeneralGameControl.h"

namespace orb {

namespace {

void say(const Ref<Text>& label, std::string text) {
  if (Text* t = label.get()) t->text = std::move(text);
}

}  // namespace

void LostMenu::Show(std::int32_t runScore, std::int32_t runCoins, std::int32_t bestScore,
                    const std::string& extraLifeWhy, const std::string& doubleCoinsWhy) {
  // Strictly greater: equalling a best of 200 shows no banner. bestScore must be the value from
  // before this run is saved, or no run could beat it.
  const bool beaten = runScore > bestScore;
  say(scoreLabel, std::to_string(runScore));
  say(coinsLabel, std::to_string(runCoins));
  // The best the player will see on the menu once this run is saved.
  say(bestLabel, "Best " + std::to_string(beaten ? runScore : bestScore));
  if (GameObject* banner = newBest.get()) banner->setActive(beaten);
  showReasons(extraLifeWhy, doubleCoinsWhy);
}

void LostMenu::showReasons(const std::string& extraLifeWhy, const std::string& doubleCoinsWhy) {
  say(extraLifeReason, extraLifeWhy);
  say(doubleCoinsReason, doubleCoinsWhy);
}

void LostMenu::showEnding(bool swallowed) {
  say(titleLabel, swallowed ? "SWALLOWED" : "DESTROYED");
}

void LostMenu::Update() {
  if (GeneralGameControl* control = gameControl.get()) control->refreshAdButtons();
}

}  // namespace orb
