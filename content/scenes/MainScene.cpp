#include "content/scenes/MainScene.h"

#include "ads/AdManager.h"
#include "content/art/Sounds.h"
#include "content/art/Starfield.h"
#include "content/assets/AssetFields.h"
#include "content/assets/BodyAssets.h"
#include "content/assets/CharacterAssets.h"
#include "content/assets/GameAssets.h"
#include "content/assets/PlacementAssets.h"
#include "content/scenes/EnemyObjects.h"
#include "content/screens/AdOverlay.h"
#include "content/screens/HudScreen.h"
#include "content/screens/LostMenuScreen.h"
#include "content/screens/MainMenuScreen.h"
#include "content/screens/PauseScreen.h"
#include "content/screens/ScorePopupLayer.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ShopScreen.h"
#include "content/screens/TutorialScreen.h"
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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GeneralGameControl.h"
#include "game/MenuNavigation.h"
#include "game/PauseControl.h"
#include "game/PlayerPreferences.h"
#include "game/SoundControl.h"
#include "game/Tutorial.h"
#include "generation/TerrainGenerator.h"
#include "player/CameraFollow.h"
#include "player/PlayerMove.h"
#include "player/SmashKick.h"
#include "player/SpeedDust.h"

namespace orb::content {

namespace {

std::shared_ptr<CharactersList> gCharacters;  // the shop sorts it in place
PlayerSettings gPlayer;
GameSettings gGame;

// The templates the scene copies from, found at start-up so that a missing one stops it there.
struct SceneTemplates {
  std::vector<Ref<GameObject>> meteorEffects;  // trail, sparks, glow
  Ref<GameObject> solarSystem;
  Ref<GameObject> blackHole;
};
SceneTemplates gTemplates;

SceneTemplates findSceneTemplates(const Scene& scene) {
  SceneTemplates t;
  for (const char* effect : {"Meteor/Trail", "Meteor/Sparks", "Meteor/Glow"})
    t.meteorEffects.push_back(requireTemplate(scene, effect, kMainScene, "meteor effects").ref());
  const std::string bodies = assetPath(std::string(kBodiesDir) + "/" + kBodyTemplatesFile);
  t.solarSystem = requireTemplate(scene, "SolarSystem", bodies, "(root)").ref();
  t.blackHole = requireTemplate(scene, "BlackHole", bodies, "(root)").ref();
  return t;
}

GameObject& buildPlayer(Scene& s, GameObject& elements) {
  GameObject& player = s.create("Player", elements);
  player.transform().setLocalScale(gPlayer.scale);
  Rigidbody::Settings body;
  body.kinematic = true;  // moved by its own code; it smashes what it touches, nothing pushes it
  player.add<Rigidbody>(body);
  player.add<SphereCollider>(gPlayer.colliderRadius);
  player.add<Interpolated>();  // it moves in fixed steps: drawn between them, and the camera too
  GameObject& meteorElements = s.create("metheorElements", player);

  auto& move = player.add<PlayerMove>(*gPlayer.meteor);  // as player.json set it up
  // The player's sensitivity scales the designed steering, keys and touch alike.
  const float sensitivity = PlayerPreferences::steeringSensitivity();
  move.rotationSpeed *= sensitivity;
  move.speedOfChange *= sensitivity;
  move.charactersList = gCharacters;
  move.metheorElements = meteorElements.ref();
  move.meteorParticlesTemplates = gTemplates.meteorEffects;
  return player;
}

Camera& buildCamera(Scene& s, GameObject& player) {
  GameObject& eye = s.create("Main Camera");
  auto& camera = eye.add<Camera>();
  camera.fieldOfView = gPlayer.fieldOfView;
  camera.backgroundColor = gPlayer.backgroundColor;
  camera.farClipPlane = 400.0f;
  auto& follow = eye.add<CameraFollow>();
  follow.target = player.ref();
  follow.height = gPlayer.cameraHeight;
  follow.lookAhead = gPlayer.cameraLookAhead;
  follow.turnTime = gPlayer.cameraTurnTime;
  follow.turnWithHeading = PlayerPreferences::cameraTurns();
  auto& kick = eye.add<SmashKick>();
  kick.kickDistance = gPlayer.kickDistance;
  kick.kickTime = gPlayer.kickTime;
  kick.kickMax = gPlayer.kickMax;
  SpeedDust::addTo(eye, player, gPlayer.dust);
  buildStarfield(s, eye);
  return camera;
}

GameObject& buildStreamer(Scene& s, GameObject& player) {
  GameObject& background = s.create("background");
  GameObject& map = s.create("MapGenerator");
  map.setActive(false);  // woken by the start of a run
  auto& streamer = map.add<TerrainGenerator>();
  const StreamingSettings& settings = streamingSettings();
  streamer.viewer = player.ref();
  streamer.chunkSize = settings.chunkSize;
  streamer.maxViewDst = settings.maxViewDst;
  streamer.seamBlend = settings.seamBlend;
  streamer.objectPlacingListOriginal = placementRules();
  streamer.playerScript = Ref<PlayerMove>(player.get<PlayerMove>());
  streamer.background = background.ref();
  return map;
}

// The sound control and its three sources (clicks on its own object, the run's music, the menu's
// music); the player's effect source sits on the meteor and carries the fire loop. Without an audio
// system (most tests) the clips are not made: the sources would play nothing anyway. Left inactive:
// it wakes once the screens have handed it its toggles.
SoundControl& buildSound(Scene& s, GameObject& player) {
  const AudioSystem* audio = Engine::current().system<AudioSystem>();
  const bool audible = audio != nullptr;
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
    // An output that plays nothing only times its voices: stand-ins of the same lengths do.
    const GameSounds& clips = audio->recorder() ? silentGameSounds() : gameSounds();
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
  return sound;
}

// The frame that shows the keyboard and gamepad focus: four bright edges on a canvas above every
// screen.
GameObject& buildFocusFrame(Scene& s) {
  GameObject& layer = canvas(s, "FocusLayer", 1000);
  GameObject& frame = s.create("FocusFrame", layer);
  frame.add<RectTransform>();
  constexpr float kEdge = 8.0f;
  const Color gold = palette::kGold;
  struct Edge {
    Vector2 anchorMin, anchorMax, size;
  } edges[] = {{{0, 1}, {1, 1}, {0, kEdge}},
               {{0, 0}, {1, 0}, {0, kEdge}},
               {{0, 0}, {0, 1}, {kEdge, 0}},
               {{1, 0}, {1, 1}, {kEdge, 0}}};
  for (const Edge& e : edges) {
    GameObject& bar = s.create("Edge", frame);
    auto& r = bar.add<RectTransform>();
    r.anchorMin = e.anchorMin;
    r.anchorMax = e.anchorMax;
    r.pivot = (e.anchorMin + e.anchorMax) * 0.5f;
    r.sizeDelta = e.size;
    bar.add<Image>(gold, kEdge * 0.5f).raycastTarget = false;
  }
  frame.setActive(false);
  return frame;
}

// The keyboard and gamepad screens, topmost first, and what closing each does.
void addNavigationLayers(MenuNavigation& nav, GeneralGameControl& ctrl, Tutorial& tutorial,
                         PauseControl& pause, GameObject& menu) {
  const Ref<GeneralGameControl> c(ctrl);
  if (GameObject* confirm = menu.scene().find("ResetConfirm")) {
    nav.addLayer(confirm->ref(), [r = confirm->ref()] { r->setActive(false); });
  }
  nav.addLayer(ctrl.options, [c] { c->ShowOptions(); });
  nav.addLayer(ctrl.credits, [r = ctrl.credits] { r->setActive(false); });
  nav.addLayer(tutorial.gameObject().ref(), [t = Ref<Tutorial>(tutorial)] { t->CloseTutorial(); });
  nav.addLayer(pause.pausePanel, [p = Ref<PauseControl>(pause)] { p->Resume(); });
  nav.addLayer(ctrl.receiveExtraLifeBtn);
  nav.addLayer(ctrl.receiveDoubleCoinsBtn);
  nav.addLayer(ctrl.onDeadMenu);
  nav.addLayer(menu.ref());
}

}  // namespace

void buildMainScene(Scene& s) {
  GameObject& light = s.create("Directional Light");
  light.transform().setEulerAngles({60.0f, -30.0f, 0.0f});
  light.add<Light>();

  GameObject& elements = s.create("PlayerElements");
  elements.setActive(false);  // the meteor and the HUD wake at the start of a run
  GameObject& player = buildPlayer(s, elements);
  Camera& camera = buildCamera(s, player);
  // The streamer wakes in the same frame as the meteor and starts first: it hands the meteor the
  // run's working copy of the rules, and the meteor's set-up then advances that copy.
  GameObject& map = buildStreamer(s, player);
  GameObject& enemies = buildMeteorEnemy(s, *player.get<PlayerMove>(), camera);
  SoundControl& sound = buildSound(s, player);

  GameObject& root = s.create("GameControl");
  root.setActive(false);
  auto& ctrl = root.add<GeneralGameControl>();
  auto& pause = root.add<PauseControl>();
  auto& nav = root.add<MenuNavigation>();
  const ScreenContext ctx{Ref<GeneralGameControl>(ctrl), Ref<SoundControl>(sound)};
  auto& move = *player.get<PlayerMove>();
  move.gameControl = ctrl;
  move.soundCtrl = sound;

  ctrl.playerElements = elements.ref();
  ctrl.playerMove = move;
  ctrl.mapGenerator = map.ref();
  ctrl.meteorEnemy = enemies.ref();
  ctrl.solarSystemParent = gTemplates.solarSystem;
  ctrl.blackHoleParent = gTemplates.blackHole;
  ctrl.timeAfterLose = gGame.timeAfterLose;
  ctrl.gameCamera = camera;
  ctrl.bgColors = gGame.bgColors;
  ctrl.maxCameraViewField = gPlayer.maxCameraViewField;
  ctrl.soundCtrl = sound;
  pause.gameCtrl = ctrl;
  auto& ads = s.create("AdManager").add<AdManager>();
  ads.generalGC = ctrl;
  ctrl.adManager = ads;

  GameObject& hud = buildHud(s, elements, ctrl, ctx);
  buildScorePopups(s, hud, camera, move);
  GameObject& menu = buildMainMenu(s, ctrl, ctx);
  ctrl.MenuElements = menu.ref();
  buildMenuEnemy(s, menu);
  // The menu's music belongs to the menu: it ends when the start of a run hides the menu.
  sound.menuMusicSource->gameObject().setParent(&menu, false);
  buildPauseMenu(s, ctrl, pause, ctx);
  buildLostMenu(s, ctrl, ctx);
  Tutorial& tutorial = buildTutorial(s, ctrl, ctx);
  nav.focusFrame = buildFocusFrame(s).ref();
  addNavigationLayers(nav, ctrl, tutorial, pause, menu);
  addShopNavigation(nav, buildShopScreen(s, ctx, gCharacters, &ctrl));

  // The advertisement covers every screen: the keys reach its close button only.
  GameObject& adOverlay = buildAdOverlay(s);
  nav.layers.insert(nav.layers.begin(), {adOverlay.get<AdOverlay>()->card, closeShownAd});

  sound.gameObject().setActive(true);
  root.setActive(true);
}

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
  gGame = loadGameSettings(assetPath("game.json"));
  gTemplates = findSceneTemplates(scene);
  registerShop(scene);
  Scene::registerBuilder(kMainScene, buildMainScene);
}

}  // namespace orb::content
