/*
 * Shrinks an object step by step across waits, then destroys it if it still exists.
 */
#include "bodies/BreakUp.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace orb {

Routine BreakUp::ShrinkAway(Ref<GameObject> target, Vector3 step, float interval, End end) {
  // The raw pointer is fetched again after each wait, since the object may not outlive one.
  while (GameObject* o = target.get()) {
    Transform& t = o->transform();
    if (!(t.localScale().x > 0.0f)) break;
    t.setLocalScale(t.localScale() - step);
    if (end == End::AtOnce && t.localScale().x <= 0.0f) {
      t.setLocalScale(Vector3(0.0f));
      break;
    }
    co_await seconds(interval);
  }
  if (GameObject* o = target.get()) o->scene().destroy(*o);
}

}  // namespace orb
