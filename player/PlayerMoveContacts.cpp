// The contact rules of the player meteor, by the tag of the object touched. Every routine a rule
// starts, the bodies' break-ups included, runs on the meteor's own object.
//
// Each rule first checks the structure its tag promises (parents, components, children); a
// tagged object without it is a content fault, logged once by name and otherwise ignored, so a
// bad template never brings the run down.
#include <unordered_map>

#include "bodies/Asteroids.h"
#include "bodies/BlackHole.h"
#include "bodies/CollectibleObject.h"
#include "bodies/SingleAstroObject.h"
#include "bodies/SolarSystem.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameEvents.h"
#include "game/GeneralGameControl.h"
#include "game/ScorePopups.h"
#include "game/SoundControl.h"
#include "generation/ObjectGenerator.h"
#include "player/PlayerMove.h"

namespace orb {

namespace {

// Planets are smashed only by a meteor larger than the group times its system plus this margin.
constexpr float kPlanetMargin = 0.15f;
// The push a smashed astronaut gets along the meteor's heading, in impulse mode.
constexpr float kAstronautKick = 6.0f;
// The break-up step of a satellite or an astronaut, seconds.
constexpr float kPartBreakUpStep = 0.05f;
// Time scales while a black hole or a teleporter draws the meteor in.
constexpr float kBlackHoleTimeScale = 0.5f;
constexpr float kTeleporterTimeScale = 0.8f;

std::uint64_t key(ObjectId id) {
  return (static_cast<std::uint64_t>(id.index) << 32) | id.gen;
}

const SingleAstroObjectConfiguration* singleBodyConfig(const GameObject* owner) {
  const SingleAstroObject* body = owner ? owner->get<SingleAstroObject>() : nullptr;
  return body ? body->singleAstroObjectConfiguration.get() : nullptr;
}

}  // namespace

std::optional<float> PlayerMove::smashThreshold(const GameObject& contacted) {
  const GameObject* group = contacted.parent();
  const GameObject* owner = group ? group->parent() : nullptr;
  if (!owner) return std::nullopt;
  const float product = group->transform().localScale().x * owner->transform().localScale().x;
  if (contacted.compareTag("CompletePlanet")) return kPlanetMargin + product;
  if (contacted.compareTag("Satellite")) return product;
  return std::nullopt;
}

float PlayerMove::size() const {
  return transform().localScale().x;
}

void PlayerMove::OnContact(GameObject& other) {
  const std::string& tag = other.tag();
  if (tag == "CompletePlanet") {
    contactPlanet(other);
  } else if (tag == "Asteroid") {
    contactAsteroid(other);
  } else if (tag == "Satellite") {
    contactSatellite(other);
  } else if (tag == "Astronaut") {
    contactAstronaut(other);
  } else if (tag == "MeteorEnemy") {
    dieIfAlive(other);
  } else if (tag == "SpeedBoost" || tag == "Coin" || tag == "Bomb" || tag == "Ice") {
    contactPickup(other);
  } else if (tag == "BlackHole" || tag == "Teleporter") {
    contactHole(other);
  }
  // Any other tag leaves the meteor alone.
}

void PlayerMove::contactPlanet(GameObject& other) {
  GameObject* group = other.parent();
  GameObject* owner = group ? group->parent() : nullptr;
  SolarSystem* system = owner ? owner->get<SolarSystem>() : nullptr;
  if (!system || !system->solarSystemConfiguration || group->childCount() < 2) {
    return malformed(other, "a planet group with its fractured model (child 1) in a SolarSystem");
  }
  if (size() <= *smashThreshold(other)) return dieIfAlive(other);
  advanceRules();
  scoreBody(system->solarSystemConfiguration->solarSystemData.scoreGived, other);
  explode();
  impulse();
  other.setActive(false);
  group->child(1).setActive(true);
  startRoutine(system->DestruirPlaneta(group->ref()));
}

void PlayerMove::contactAsteroid(GameObject& other) {
  GameObject* field = other.parent();
  Asteroids* asteroids = field ? field->get<Asteroids>() : nullptr;
  if (!asteroids || !asteroids->asteroidsConfiguration) {
    return malformed(other, "an asteroid of an Asteroids field");
  }
  advanceRules();
  scoreBody(asteroids->asteroidsConfiguration->scoreGived, other);
  explode();
  impulse();
  startRoutine(asteroids->DestruirAsteroide(other.ref()));
}

void PlayerMove::contactSatellite(GameObject& other) {
  GameObject* group = other.parent();
  GameObject* owner = group ? group->parent() : nullptr;
  const SingleAstroObjectConfiguration* config = singleBodyConfig(owner);
  bool bodies = group != nullptr;
  if (group) {
    for (const GameObject* piece : group->children())
      bodies = bodies && piece->get<Rigidbody>();
  }
  if (!config || !bodies) {
    return malformed(other, "a satellite of a group of rigid bodies in a SingleAstroObject");
  }
  if (size() <= *smashThreshold(other)) return dieIfAlive(other);
  advanceRules();
  // The whole group falls apart under physics.
  for (GameObject* piece : group->children())
    piece->get<Rigidbody>()->setKinematic(false);
  scoreBody(config->scoreGived, other);
  // Satellites struck within half a second of an explosion add none of their own.
  if (!collidingSatellite) explode();
  impulse();
  startRoutine(owner->get<SingleAstroObject>()->DestruirObjeto(other.ref(), kPartBreakUpStep));
}

void PlayerMove::contactAstronaut(GameObject& other) {
  GameObject* owner = other.parent();
  const SingleAstroObjectConfiguration* config = singleBodyConfig(owner);
  Rigidbody* body = other.get<Rigidbody>();
  if (!config || !body) return malformed(other, "a rigid body in a SingleAstroObject");
  advanceRules();
  body->addForce(transform().forward() * kAstronautKick, ForceMode::Impulse);
  scoreBody(config->scoreGived, other);
  explode();
  impulse();
  startRoutine(owner->get<SingleAstroObject>()->DestruirObjeto(other.ref(), kPartBreakUpStep));
}

void PlayerMove::contactPickup(GameObject& other) {
  GameObject* pickup = other.parent();
  CollectibleObject* collectible = pickup ? pickup->get<CollectibleObject>() : nullptr;
  if (!collectible) return malformed(other, "the model of a CollectibleObject");
  const Ref<GameObject> whole = pickup->ref();
  if (other.compareTag("SpeedBoost")) {
    explode();
    startRoutine(DarVelocidad());  // a boost already running gets a second one alongside
    startRoutine(collectible->DestruirObjeto(whole));
    GameEvents::raise("boost");
  } else if (other.compareTag("Coin")) {
    playSound("coin");
    if (GeneralGameControl* control = gameControl.get()) control->GiveCoin();
    explode();
    startRoutine(collectible->DestruirObjeto(whole));
  } else if (other.compareTag("Bomb")) {
    stopSound("fire");
    explode();
    explode();
    startRoutine(collectible->DestruirObjeto(whole));
    dieIfAlive(other);
  } else {  // Ice
    explode();
    stopSound("fire");
    playSound("freeze");
    if (!isFreezed) startRoutine(Congelarse());
    startRoutine(collectible->DestruirObjeto(whole));
  }
}

void PlayerMove::contactHole(GameObject& other) {
  BlackHole* hole = other.get<BlackHole>();
  if (!hole) return malformed(other, "a BlackHole behaviour on the touched object");
  const bool teleporter = other.compareTag("Teleporter");
  stopSound("fire");
  // Nothing here sets the time scale back: the game controller does when it next changes it.
  Engine::current().time.timeScale = teleporter ? kTeleporterTimeScale : kBlackHoleTimeScale;
  hole->AtraerObjeto(transform());
  const bool wasFlying = !ended_;
  if (teleporter) {
    Teleport();
  } else {
    DieWithoutFracture();
  }
  if (wasFlying) GameEvents::raise(teleporter ? "teleport" : "swallowed");
}

// ---- shared steps -------------------------------------------------------------------------------

void PlayerMove::advanceRules() {
  // Before the smash's points are added: the rules see the score as it was before this contact.
  if (objPlacingList) ObjectGenerator::modifyAllPlacementValues(*objPlacingList, score);
}

void PlayerMove::scoreBody(int points, const GameObject& body) {
  score += points;
  if (GeneralGameControl* control = gameControl.get()) control->UpdateScore(points);
  if (ScorePopups* popups = scorePopups.get()) popups->Show(points, body.transform().position());
}

void PlayerMove::explode() {
  startRoutine(MostrarExplosion());
}

void PlayerMove::impulse() {
  if (!receivingImpulse && !withSpeedBoost) startRoutine(DarImpulso(impulseVelocityAdded));
}

void PlayerMove::dieIfAlive(const GameObject& killer) {
  if (!alive || ended_) return;
  Die();
  GameEvents::raise("die", killer.tag());
}

void PlayerMove::playSound(const std::string& name) {
  if (SoundControl* sound = soundCtrl.get()) sound->PlaySound(name);
}

void PlayerMove::stopSound(const std::string& name) {
  if (SoundControl* sound = soundCtrl.get()) sound->StopSound(name);
}

void PlayerMove::malformed(const GameObject& other, const char* expected) {
  if (!reported_.insert(key(other.id())).second) return;
  Log::line("contact with \"" + other.name() + "\" (tag " + other.tag() + ") ignored: not " +
            expected);
}

}  // namespace orb
