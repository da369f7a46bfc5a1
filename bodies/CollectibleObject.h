#pragma once
// A pick-up of the space field (coin, speed boost, ice, bomb). Its object has two children: the
// model (child 0), tagged for the contact rules and carrying the collider, and a particle effect
// (child 1). Every frame, unless the game is paused, the model turns in world space by
// `rotVelocityX` degrees about x, then `rotVelocityY` about y: per frame, not scaled by the frame
// time, so it turns at full rate under any time scale but 0.
#include "engine/scene/Behaviour.h"

namespace orb {

class CollectibleObject : public Behaviour {
  ORB_COMPONENT(CollectibleObject)
 public:
  float rotVelocityX = 0.0f;  // degrees per frame
  float rotVelocityY = 0.0f;

  void Start() override;
  void Update() override;

  // Returned without being started: shrinks `objeto` by 0.2 at once and every 0.05 s of scaled
  // time while its x scale is above 0, then destroys it. Ends at its next step once it is gone.
  Routine DestruirObjeto(Ref<GameObject> objeto);
  // Returned without being started: the break-up of the whole collectible. Shrinks the model and
  // the effect on this object, and after 0.5 s destroys this object with what is left of them.
  Routine DestruirObjetos();

  const Ref<GameObject>& model() const { return objectInstanced; }
  const Ref<GameObject>& effect() const { return particles; }

 private:
  TurnMemo turn_;  // the same turn every frame
  Ref<GameObject> objectInstanced;
  Ref<GameObject> particles;
};

}  // namespace orb
