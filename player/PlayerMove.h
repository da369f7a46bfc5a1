#pragma once
// The player's meteor: the player object's behaviour. It builds the meteor's look from the chosen
// character at its creation, turns and moves the player object every physics step from the
// steering input, and spins the model every frame.
//
// Creation order: the set-up (Start, default execution order) advances whatever rules
// `objPlacingList` names at that moment; the chunk streamer's Start runs first (a lower execution
// order) and puts its working copy here. The design-time rules are read-only (the scene builder
// hands them to the streamer only), so they are never changed.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "config/ObjectPlacingList.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "player/ExplosionConfiguration.h"
#include "shop/CharactersList.h"

namespace orb {

class GeneralGameControl;
class ScorePopups;
class SoundControl;
class Rigidbody;

class PlayerMove : public Behaviour {
  ORB_COMPONENT(PlayerMove)
 public:
  // Touches at or above this height on the screen (pixels from the bottom) never steer.
  static constexpr float kTouchCeiling = 2700.0f;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // The steering input for this physics step: the "Horizontal" axis, or the first touch when one
  // is down, below kTouchCeiling and not over the UI.
  float steeringInput() const;

  // The contact rules: one per tag of the object touched (see PlayerMoveContacts.cpp). Several
  // contacts of one physics step arrive one after the other and each sees what the last left.
  void OnContact(GameObject& other) override;

  // Effects and endings. The routines run on the meteor's own object; several of one kind may
  // run at once and none stops another, so moveSpeed is shared arithmetic.
  Routine DarImpulso(float addedVelocity);
  Routine DarVelocidad();
  Routine MostrarExplosion();
  Routine Congelarse();
  void Die();
  void DieWithoutFracture();
  void Teleport();
  Routine DestroyMetheor(Ref<GameObject> metheor);
  Routine DestroyCompleteMetheor(Ref<GameObject> metheor);

  // The size the meteor must exceed to smash `contacted` (a "CompletePlanet" or a "Satellite" in
  // the structure its rule expects); none for bodies that are smashed at any size or not shaped
  // for their rule. The contact rules and the size cue share it, so the cue never lies. It reads
  // only tags, parents and local scales, so the cue keeps it until its Transform::shapeVersion
  // changes.
  static std::optional<float> smashThreshold(const GameObject& contacted);
  // The meteor's size for those tests: the x of the player object's local scale.
  float size() const;
  // Whether one of Die, DieWithoutFracture or Teleport has run on this meteor.
  bool ended() const { return ended_; }
  // Whether it ended swallowed by a black hole (DieWithoutFracture), not broken up.
  bool swallowed() const { return swallowed_; }
  // The meteor flying in the loaded scene, if any (set at its set-up).
  static PlayerMove* flying();

  // The run's working copy of the placement rules, put here by the streamer's Start.
  std::shared_ptr<ObjectPlacingList> objPlacingList;
  // Design time.
  std::shared_ptr<const CharactersList> charactersList;
  std::shared_ptr<const ExplosionConfiguration> expConf;
  Ref<GeneralGameControl> gameControl;
  Ref<SoundControl> soundCtrl;
  Ref<GameObject> metheorElements;
  std::vector<Ref<GameObject>> meteorParticlesTemplates;  // templates, at least 3
  Color congeledColor{0.6f, 0.85f, 1.0f, 1.0f};
  float noActionRange = 0.0f;  // touch dead zone, in half screen widths
  float moveSpeed = 0.0f;      // world units per second
  float rotationSpeed = 0.0f;  // yaw degrees per physics step at an input of 1
  float speedOfChange = 1.0f;  // touch steering gain
  int modelRotationSpeed = 0;  // model spin, degrees per second along rotationDirection
  std::vector<Vector3> rotationDirections;  // at least one
  float impulseVelocityAdded = 0.0f;
  float impulseTime = 0.0f;
  float velocityBoost = 0.0f;
  float transicionTime = 0.0f;
  float boostTime = 0.0f;
  // The fire loop (the clip of the effect source on the meteor's object) follows moveSpeed: at
  // fireQuietVolume when still, rising with the square of the speed to full at fireFullSpeed.
  float fireFullSpeed = 17.0f;
  float fireQuietVolume = 0.45f;
  float fireVolume() const;
  Ref<ScorePopups> scorePopups;  // shows the "+N" of each smash; may be unset

  // Run time, built by the set-up and the effects.
  Ref<GameObject> meteoriteModel;
  Ref<GameObject> meteoriteModelFract;  // the character's fracture template
  std::array<Ref<GameObject>, 3> meteorParticles;
  Vector3 rotationDirection{0.0f};
  Ref<Rigidbody> rb;
  float originalSpeed = 0.0f;
  bool receivingImpulse = false;
  bool withSpeedBoost = false;
  bool collidingSatellite = false;
  bool alive = true;
  bool isFreezed = false;

  // Kept across scene loads: the smash score of the current level and the character to fly.
  static int score;
  static int characterIndex;

 private:
  // Contact rules by tag; each checks the structure its tag promises before touching anything.
  void contactPlanet(GameObject& other);
  void contactAsteroid(GameObject& other);
  void contactSatellite(GameObject& other);
  void contactAstronaut(GameObject& other);
  void contactPickup(GameObject& other);
  void contactHole(GameObject& other);
  // Steps several rules share.
  void advanceRules();
  void scoreBody(int points, const GameObject& body);
  void explode();
  void impulse();
  void dieIfAlive(const GameObject& killer);
  void playSound(const std::string& name);
  void stopSound(const std::string& name);
  void startLoss();
  // A tagged object without its structure is a content fault: said once per object, then ignored.
  void malformed(const GameObject& other, const char* expected);

  bool ended_ = false;
  bool swallowed_ = false;
  std::unordered_set<std::uint64_t> reported_;
};

}  // namespace orb
