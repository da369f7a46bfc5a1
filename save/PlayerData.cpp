/*
 * Zeroes two counters in place and saves nothing.
 */
#include "save/PlayerData.h"

namespace orb {

void PlayerData::Reiniciar() {
  score = 0;
  coins = 0;
}

}  // namespace orb
