#include "content/scenes/MainScene.h"

#include "content/art/Sounds.h"
#include "content/art/Starfield.h"
#include "content/assets/CharacterAssets.h"
#include "content/assets/PlacementAssets.h"
#include "content/templates/PlayerTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "generation/TerrainGenerator.h"
#include "player/CameraFollow.h"
#include "player/PlayerMove.h"

namespace orb::content {

namespace {

std::shared_ptr<const CharactersList> gCharacters;
PlayerSettings gPlayer;

GameObject& buildPlayer(Scene& s) {
  GameObject& player = s.create("Player");
  player.setActive(false);  // set up before its creation step runs
  player.transform().setLocalScale(gPlayer.scale);
  Rigidbody::Settings body;
  body.kinematic = true;  // moved by its own code; it smashes what it touches, nothing pushes it
  player.add<Rigidbody>(body);
  player.add<SphereCollider>(gPlayer.colliderRadius);
  GameObject& elements = s.create("metheorElements", player);

  auto& move = player.add<PlayerMove>();
  gPlayer.applyTo(move);
  move.charactersList = gCharacters;
  move.objPlacingList = placementRules();
  move.metheorElements = elements.ref();
  for (const char* effect : {"Meteor/Trail", "Meteor/Sparks", "Meteor/Glow"}) {
    move.meteorParticlesTemplates.push_back(s.findTemplate(effect)->ref());
  }
  return player;
}

void buildCamera(Scene& s, GameObject& player) {
  GameObject& eye = s.create("Main Camera");
  auto& camera = eye.add<Camera>();
  camera.fieldOfView = gPlayer.fieldOfView;
  camera.backgroundColor = gPlayer.backgroundColor;
  camera.farClipPlane = 400.0f;
  auto& follow = eye.add<CameraFollow>();
  follow.target = player.ref();
  follow.height = gPlayer.cameraHeight;
  buildStarfield(s, eye);
  // The run's music, wherever there is an audio system (the headless app's is silent and records
  // what plays; engines without one, as in most tests, skip making the tracks).
  if (Engine::current().system<AudioSystem>()) {
    auto& music = eye.add<AudioSource>();
    music.clip = gameSounds().music.front();
    music.loop = true;
    music.volume = 0.55f;
    music.play();
  }
}

void buildStreamer(Scene& s, GameObject& player) {
  GameObject& background = s.create("background");
  GameObject& map = s.create("MapGenerator");
  map.setActive(false);
  auto& streamer = map.add<TerrainGenerator>();
  const StreamingSettings& settings = streamingSettings();
  streamer.viewer = player.ref();
  streamer.chunkSize = settings.chunkSize;
  streamer.maxViewDst = settings.maxViewDst;
  streamer.objectPlacingListOriginal = placementRules();
  streamer.playerScript = Ref<PlayerMove>(player.get<PlayerMove>());
  streamer.background = background.ref();
  map.setActive(true);
}

}  // namespace

std::shared_ptr<const CharactersList> characters() {
  return gCharacters;
}
const PlayerSettings& playerSettings() {
  return gPlayer;
}

void registerMainScene(Scene& scene) {
  registerPlayerTemplates(scene);
  gCharacters = loadCharacters(ORBITFALL_ASSET_DIR "/characters.json", scene);
  gPlayer = loadPlayerSettings(ORBITFALL_ASSET_DIR "/player.json", scene);

  Scene::registerBuilder(kMainScene, [](Scene& s) {
    GameObject& light = s.create("Directional Light");
    light.transform().setEulerAngles({60.0f, -30.0f, 0.0f});
    light.add<Light>();
    GameObject& player = buildPlayer(s);
    buildCamera(s, player);
    // The streamer wakes before the meteor, hands it the run's working copy of the rules, and
    // the meteor's set-up then advances that copy.
    buildStreamer(s, player);
    player.setActive(true);
  });
}

}  // namespace orb::content
