#include "player/PlayerMove.h"

namespace orb {

int PlayerMove::score = 0;

}  // namespace orb
