/*
 * Sets up the meteor once, then splits its work by clock: FixedUpdate steers and moves the player
 * object in physics steps, while Update sets the fire's volume and spins the model once a frame.
 * Both read moveSpeed, so a change of speed is heard as well as seen.
 */
#include "player/PlayerMove.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "generation/ObjectGenerator.h"
#include "player/MeteorLook.h"

namespace orb {

int PlayerMove::score = 0;
int PlayerMove::characterIndex = 0;

namespace {
Ref<PlayerMove> gFlying;
}  // namespace

PlayerMove* PlayerMove::flying() {
  return gFlying.get();
}

void PlayerMove::Start() {
  Engine& engine = Engine::current();
  Scene& scene = engine.scene;
  gFlying = Ref<PlayerMove>(this);
  // The index comes from the saved characters record; a save from a larger catalogue must not
  // stop the game.
  const auto& catalogue = charactersList->charactersData;
  // With five characters, index 5 is already out of range and falls back to 0; the catalogue needs
  // at least one entry.
  if (characterIndex < 0 || static_cast<size_t>(characterIndex) >= catalogue.size()) {
    Log::line("character " + std::to_string(characterIndex) + " is not in the catalogue; flying " +
              "character 0");
    characterIndex = 0;
  }
  const CharacterData& character = catalogue[static_cast<size_t>(characterIndex)];

  // The score outlives scene loads, so the fresh working copy is brought up to the score already
  // reached.
  if (objPlacingList) ObjectGenerator::modifyAllPlacementValues(*objPlacingList, score);
  originalSpeed = moveSpeed;
  engine.time.vSyncCount = 0;
  engine.time.targetFrameRate = 60;
  rb = gameObject().get<Rigidbody>();
  rotationDirection = rotationDirections.at(
      static_cast<size_t>(Random::range(0, static_cast<int>(rotationDirections.size()))));

  const MeteorLook look =
      dressMeteor(scene, character, metheorElements.get(), meteorParticlesTemplates);
  meteoriteModel = look.model;
  meteoriteModelFract = character.meteoriteModelFract;
  meteorParticles = look.particles;
}

float PlayerMove::steeringInput() const {
  const Input& input = Engine::current().input;
  float s = input.getAxis("Horizontal");
  (void)input.getAxis("Vertical");  // read, and left without effect
  if (input.touchCount() == 0) return s;
  const Touch& touch = input.getTouch(0);
  // A touch refused here leaves the axis in charge, whereas one inside the dead zone below returns
  // 0 whatever the axis reads.
  if (input.isPointerOverUi(touch.position) || touch.position.y >= kTouchCeiling) return s;
  const float h = static_cast<float>(input.screenWidth() / 2);
  // Half the screen maps to one unit: on a width of 1080, x = 810 gives (810 - 540) / 540 = 0.5,
  // and the left edge gives -1.
  float a = (touch.position.x - h) / h;
  if (-noActionRange < a && a < noActionRange) a = 0.0f;
  return speedOfChange * a;
}

void PlayerMove::FixedUpdate() {
  if (!alive) return;
  const float s = steeringInput();
  Transform& t = transform();
  // The turn is per step, not scaled by time, so another step length changes the turning rate. It
  // comes before the move, which therefore follows the new heading.
  t.setEulerAngles(t.eulerAngles() + Vector3(0.0f, s * rotationSpeed, 0.0f));
  t.translate(t.forward() * moveSpeed * Engine::current().time.fixedDeltaTime, Space::World);
}

float PlayerMove::fireVolume() const {
  // At 8.5 of 17 the level is 0.5 and the volume 0.45 + 0.55 * 0.25 = 0.5875; a full speed of 0
  // avoids the division and plays at full volume.
  const float level =
      fireFullSpeed > 0.0f ? std::clamp(moveSpeed / fireFullSpeed, 0.0f, 1.0f) : 1.0f;
  return fireQuietVolume + (1.0f - fireQuietVolume) * level * level;
}

void PlayerMove::Update() {
  if (AudioSource* fire = gameObject().get<AudioSource>()) fire->clipVolume = fireVolume();
  // Freezing stops the spin only; the volume above is still updated.
  if (isFreezed || !meteoriteModel) return;
  const float dt = Engine::current().time.deltaTime;
  meteoriteModel->transform().rotate(
      rotationDirection * (dt * static_cast<float>(modelRotationSpeed)), Space::Self);
}

}  // namespace orb
