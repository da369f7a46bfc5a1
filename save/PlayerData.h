#pragma once
// The player record. Stored in "player.dta" it holds the best score, the coin balance and whether
// the tutorial was shown; as the game controller's working record it counts the current run.
#include <cstdint>

namespace orb {

class PlayerData {
 public:
  PlayerData(std::int32_t score, std::int32_t coins, bool tutorialViewed)
      : score(score), coins(coins), tutorialViewed(tutorialViewed) {}

  std::int32_t getScore() const { return score; }
  std::int32_t getCoins() const { return coins; }
  bool getTutorialViewed() const { return tutorialViewed; }
  void setScore(std::int32_t value) { score = value; }
  void setCoins(std::int32_t value) { coins = value; }
  void setTutorialViewed(bool value) { tutorialViewed = value; }

  // Clears the run's counters; the tutorial flag is kept.
  void Reiniciar();

  bool operator==(const PlayerData&) const = default;

 private:
  // Declaration order is the member order in the save file.
  std::int32_t score;
  std::int32_t coins;
  bool tutorialViewed;
};

}  // namespace orb
