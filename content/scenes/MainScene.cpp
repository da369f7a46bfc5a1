#include "content/scenes/MainScene.h"

#include "content/art/Sounds.h"
#include "content/art/Starfield.h"
#include "content/assets/AssetFields.h"
#include "content/assets/CharacterAssets.h"
#include "content/assets/PlacementAssets.h"
#include "content/screens/AdOverlay.h"
#include "content/templates/PlayerTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "engine/frame/Interpolated.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "game/SoundControl.h"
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
  player.add<Interpolated>();  // it moves in fixed steps: drawn between them, and the camera too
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
}

// The sound control and its three sources (clicks on its own object, the run's music, the menu's
// music); the player's effect source sits on the meteor and carries the fire loop. Without an audio
// system (most tests) the clips are not made: the sources would play nothing anyway.
SoundControl& buildSound(Scene& s, GameObject& player) {
  const bool audible = Engine::current().system<AudioSystem>() != nullptr;
  auto& effects = player.add<AudioSource>();
  effects.loop = true;
  effects.playOnAwake = true;
  effects.volume = 0.8f;
  GameObject& root = s.create("SoundControl");
  root.setActive(false);
  auto& click = root.add<AudioSource>();
  click.volume = 0.7f;
  auto& inGame = s.create("InGameMusic", root).add<AudioSource>();
  inGame.loop = true;
  inGame.volume = 0.55f;
  auto& menu = s.create("MenuMusic", root).add<AudioSource>();
  menu.loop = true;
  menu.volume = 0.5f;
  auto& sound = root.add<SoundControl>();
  sound.playerAudioSource = effects;
  sound.inGameMusicSource = inGame;
  sound.menuMusicSource = menu;
  if (audible) {
    const GameSounds& clips = gameSounds();
    effects.clip = clips.fire;
    menu.clip = clips.menuMusic;
    sound.music = clips.music;
    sound.scoreSound = clips.scoreSound;
    sound.clickSound = clips.clickSound;
    sound.glass = clips.glass;
    sound.ice = clips.ice;
    sound.fire = clips.fire;
    sound.hit = clips.hit;
    sound.coin = clips.coin;
  }
  root.setActive(true);
  return sound;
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
  gCharacters = loadCharacters(assetPath("characters.json"), scene);
  gPlayer = loadPlayerSettings(assetPath("player.json"), scene);

  Scene::registerBuilder(kMainScene, [](Scene& s) {
    GameObject& light = s.create("Directional Light");
    light.transform().setEulerAngles({60.0f, -30.0f, 0.0f});
    light.add<Light>();
    GameObject& player = buildPlayer(s);
    buildCamera(s, player);
    SoundControl& sound = buildSound(s, player);
    // The streamer wakes before the meteor, hands it the run's working copy of the rules, and
    // the meteor's set-up then advances that copy.
    buildStreamer(s, player);
    player.setActive(true);
    sound.PlaySound("bgMusic");
    buildAdOverlay(s);
  });
}

}  // namespace orb::content
