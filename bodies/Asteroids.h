#pragma once
// An asteroid field: at its creation step a random number of asteroids on a horizontal ring
// around the field's centre, in the field's local frame, all with one material drawn for the
// field. Each asteroid is a direct child of the field, tagged "Asteroid" with a collider.
//
// A field whose count draw is negative, whose configuration has no material, or that has a
// positive count but no model, stays empty.
#include <memory>
#include <vector>

#include "config/AsteroidsConfiguration.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class Asteroids : public Behaviour {
  ORB_COMPONENT(Asteroids)
 public:
  std::shared_ptr<AsteroidsConfiguration> asteroidsConfiguration;

  void Start() override;

  // The break-up of one asteroid, returned without being started: it shrinks by 0.1 at once and
  // every 0.1 s of scaled time while its x scale is above 0, then is destroyed. The field stays.
  // Ends without touching anything once the asteroid or this field is gone.
  Routine DestruirAsteroide(Ref<GameObject> asteroid);

  const std::vector<Ref<GameObject>>& asteroidList() const { return asteroids; }

 private:
  std::vector<Ref<GameObject>> asteroids;
};

}  // namespace orb
