#pragma once
// A single body of the space field (a satellite group, an astronaut, a star), built at its
// creation step from its configuration: one model copy under the body's own object, tilted,
// turned, scaled by the scale rule, perhaps recoloured and pushed. Without models the body's own
// object is the body: it is rescaled (replacing the scale population gave it) and pushed whenever
// it has a rigid body.
//
// Object tree the contact rules rely on: an astronaut ("Astronaut") is the model copy itself, a
// direct child of the body; a satellite ("Satellite") is a child of the model copy (a group), so
// the body is its grandparent.
#include <memory>

#include "config/SingleAstroObjectConfiguration.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class Rigidbody;

class SingleAstroObject : public Behaviour {
  ORB_COMPONENT(SingleAstroObject)
 public:
  std::shared_ptr<SingleAstroObjectConfiguration> singleAstroObjectConfiguration;

  void Start() override;

  // The break-up of one part, returned without being started: after one frame it swells by 0.1
  // three times, 0.05 s of scaled time apart, then shrinks by 0.4 every `timeBetwenChange`
  // seconds; the step that takes its x scale to 0 or below sets it to zero and destroys it. Only
  // that part goes. Ends without touching anything once the part or this body is gone.
  Routine DestruirObjeto(Ref<GameObject> objeto, float timeBetwenChange);

  const Ref<GameObject>& instancedObject() const { return objectInstanced; }

 private:
  void push(Rigidbody& body) const;

  Ref<GameObject> objectInstanced;
};

}  // namespace orb
