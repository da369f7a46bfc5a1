#include "enemies/MenuEnemy.h"

namespace orb {

void MenuEnemy::Start() {
  startRoutine(GenerateEnemy());
}

Routine MenuEnemy::GenerateEnemy() {
  while (createEnemy()) {
    headFor(velocity);
    moveDirection.y = 0.0f;  // the backdrop stays in its plane
    co_await seconds(timeBetweenEnemies);
    breakUpCurrent();
  }
}

}  // namespace orb
