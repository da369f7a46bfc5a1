#pragma once
// A solar system: a sun, planets that orbit it and spin, and an orbit circle per planet, built at
// the system's creation step (Start, so the scale chunk population gives the root is already
// there and the whole system, orbits included, inherits it).
//
// Every frame, unless the game is paused (time scale exactly 0): the sun spins by
// `sunVelocityRotation` degrees and each planet spins by its rotVelocity degrees (per frame, not
// scaled by the frame time), and orbits the sun by trasVelocity degrees per second of scaled time.
//
// Object tree: the sun, every planet root and every orbit copy are direct children of the root.
// A planet root has the complete model (tagged "CompletePlanet", with the collider) as child 0 and
// the inactive fractured model, whose children are the fragments, as child 1.
#include <memory>
#include <vector>

#include "bodies/Planet.h"
#include "config/SolarSystemConfiguration.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class SolarSystem : public Behaviour {
  ORB_COMPONENT(SolarSystem)
 public:
  std::shared_ptr<SolarSystemConfiguration> solarSystemConfiguration;
  float sunVelocityRotation = 0.0f;  // degrees per frame

  void Start() override;
  void Update() override;

  // The break-up of one planet, returned without being started (the caller runs it on an object
  // of its own): every 0.15 s of scaled time the fragments (child 1's children) shrink by 0.1,
  // until the first fragment's x scale is no longer above 0; then the planet leaves `planets` and
  // is destroyed. Ends without touching anything once the planet or this system is gone.
  Routine DestruirPlaneta(Ref<GameObject> GroupOfPlanets);
  // Removes the planet whose root is `planet` from the live planets, keeping the others' order.
  void BorrarPlaneta(const GameObject& planet);

  const Ref<GameObject>& sunObject() const { return sun; }
  const std::vector<Planet>& livePlanets() const { return planets; }

 private:
  void buildSun(const SolarSystemData& data);
  void buildPlanet(const SolarSystemData& data, size_t index);
  void turnPlanetsInLocalFrame(const Vector3& sunLocal, float dt);

  Ref<GameObject> sun;
  TurnMemo sunTurn_;
  bool axisKnown_ = false;  // axis_ is the world vertical seen from a root turned by axisRoot_
  Quaternion axisRoot_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 axis_{0.0f, 1.0f, 0.0f};
  std::vector<Planet> planets;
};

}  // namespace orb
