#pragma once
// The loss menu's labels: how the run ended, the run's score and coins, the stored best (with a
// "new best" banner when the run beats it) and, under each advertisement button, why it is greyed
// out. The game controller fills them when the loss routine opens the menu; the buttons are its
// own fields.
#include <cstdint>
#include <string>

#include "engine/scene/Behaviour.h"

namespace orb {

class GeneralGameControl;
class Text;

class LostMenu : public Behaviour {
  ORB_COMPONENT(LostMenu)
 public:
  void Show(std::int32_t runScore, std::int32_t runCoins, std::int32_t bestScore,
            const std::string& extraLifeReason, const std::string& doubleCoinsReason);
  void showReasons(const std::string& extraLifeReason, const std::string& doubleCoinsReason);
  // The title: "SWALLOWED" after a black hole, "DESTROYED" after anything that broke the meteor.
  void showEnding(bool swallowed);
  // While shown: the advertisement buttons follow what the ad manager holds.
  void Update() override;

  // Design time.
  Ref<Text> titleLabel;
  Ref<Text> scoreLabel;
  Ref<Text> coinsLabel;
  Ref<Text> bestLabel;
  Ref<GameObject> newBest;  // shown only when the run's score is above the stored best
  Ref<Text> extraLifeReason;
  Ref<Text> doubleCoinsReason;
  Ref<GeneralGameControl> gameControl;  // owns the advertisement buttons
};

}  // namespace orb
