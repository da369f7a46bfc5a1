#include "enemies/Enemy.h"

#include "player/PlayerMove.h"

namespace orb {

void Enemy::Start() {
  startRoutine(GenerateEnemy());
}

Routine Enemy::GenerateEnemy() {
  co_await seconds(timeToInit);
  while (createEnemy()) {
    headFor(objConf->movePower);
    co_await seconds(objConf->timeOfLife);
    // The old enemy stops where it is and breaks up; the next one leaves in the same frame.
    breakUpCurrent();
  }
}

Vector3 Enemy::aimFor() const {
  const PlayerMove* player = playerScript.get();
  if (!player) return gameObject().transform().position();
  const Transform& t = player->transform();
  return t.position() + kAimAhead * t.forward();
}

float Enemy::spawnHeading() const {
  const PlayerMove* player = playerScript.get();
  return player ? player->transform().eulerAngles().y : 0.0f;
}

}  // namespace orb
