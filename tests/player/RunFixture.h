#pragma once
// A small run: a physics world, the player meteor on a kinematic body, a game controller with
// its labels, buttons, menus and camera, and builders for each kind of body in the structure its
// contact rule expects. Contacts happen for real: the meteor is put onto a body and one physics
// step runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bodies/Asteroids.h"
#include "bodies/BlackHole.h"
#include "bodies/CollectibleObject.h"
#include "bodies/SingleAstroObject.h"
#include "bodies/SolarSystem.h"
#include "engine/core/Rng.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GeneralGameControl.h"
#include "game/LostMenu.h"
#include "player/PlayerMove.h"
#include "tests/engine/EngineFixture.h"
#include "tests/save/SaveTestSupport.h"

namespace orb::test {

class RunTest : public EngineTest {
 protected:
  RunTest() {
    Random::seed(1234);
    resetStatics();
    buildTemplates();
    buildController();
  }
  ~RunTest() override { resetStatics(); }

  static void resetStatics() {
    PlayerMove::score = 0;
    PlayerMove::characterIndex = 0;
    GeneralGameControl::haveLost = false;
    GeneralGameControl::passLevel = false;
    GeneralGameControl::extraLife = false;
    GeneralGameControl::extraLifeGived = false;
    GeneralGameControl::doubleCoinsGived = false;
    GeneralGameControl::playerData = PlayerData(0, 0, true);
    GeneralGameControl::level = 0;
    GeneralGameControl::cameraSize = 0.0f;
  }

  // Frames of one physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i)
      engine.runFrame(engine.time.fixedDeltaTime);
  }
  // Frames of `dt` until `seconds` of real time have passed.
  void play(double seconds, float dt = 1.0f / 64.0f) {
    const double until = engine.time.unscaledTime + seconds - 1e-9;
    while (engine.time.unscaledTime < until)
      engine.runFrame(dt);
  }

  // The player meteor of size `size`, at the origin heading +z; standing still unless told.
  PlayerMove& meteor(float size = 1.0f, float speed = 0.0f) {
    GameObject& player = scene.create("Player");
    player.setActive(false);
    player.transform().setLocalScale(size);
    Rigidbody::Settings body;
    body.kinematic = true;
    player.add<Rigidbody>(body);
    player.add<SphereCollider>(0.5f);
    GameObject& elements = scene.create("metheorElements", player);
    PlayerMove& p = player.add<PlayerMove>();
    p.charactersList = catalogue;
    p.expConf = explosion;
    p.gameControl = Ref<GeneralGameControl>(control);
    control->playerMove = p;
    p.metheorElements = elements.ref();
    p.meteorParticlesTemplates = effects;
    p.rotationDirections = {{0, 1, 0}};
    p.moveSpeed = speed;
    p.impulseVelocityAdded = 5.0f;
    p.impulseTime = 1.0f;
    p.velocityBoost = 8.0f;
    p.transicionTime = 1.0f;
    p.boostTime = 3.0f;
    p.congeledColor = kFrozen;
    player.setActive(true);
    steps(1);  // its set-up
    return p;
  }

  // Puts the meteor onto the body and runs one physics step: one real contact.
  void touch(PlayerMove& p, const GameObject& body) {
    p.transform().setPosition(body.transform().position());
    steps(1);
  }
  // The meteor leaves everything it touches (far from every body).
  void leave(PlayerMove& p) {
    p.transform().setPosition({-500.0f, 0.0f, -500.0f});
    steps(1);
  }

  Vector3 nextPlace() {
    place_ += 40.0f;
    return {place_, 0.0f, 0.0f};
  }

  // A solar system S of scale `system` holding one planet group G of scale `group`; gives the
  // complete model (tagged "CompletePlanet").
  GameObject& planet(float system, float group, int points = 10) {
    GameObject& s = scene.create("System");
    s.transform().setPosition(nextPlace());
    s.transform().setLocalScale(system);
    auto config = std::make_shared<SolarSystemConfiguration>();
    config->solarSystemData.scoreGived = points;  // and no sun or planet of its own
    s.add<SolarSystem>().solarSystemConfiguration = config;
    GameObject& g = scene.create("Planet", s);
    g.transform().setLocalScale(group);
    GameObject& complete = scene.create("Complete", g);
    complete.setTag("CompletePlanet");
    complete.add<SphereCollider>(0.5f);
    GameObject& fractured = scene.create("Fractured", g);
    fractured.setActive(false);
    for (int i = 0; i < 2; ++i)
      scene.create("Fragment", fractured);
    return complete;
  }

  GameObject& asteroid(int points = 3) {
    GameObject& f = scene.create("Field");
    f.transform().setPosition(nextPlace());
    auto config = std::make_shared<AsteroidsConfiguration>();
    config->scoreGived = points;
    f.add<Asteroids>().asteroidsConfiguration = config;
    GameObject& rock = scene.create("Rock", f);
    rock.setTag("Asteroid");
    rock.add<SphereCollider>(0.5f);
    return rock;
  }

  // A body O with no models of its own (so its creation step rescales it: set its scale after).
  GameObject& singleBody(int points) {
    GameObject& o = scene.create("Body");
    o.transform().setPosition(nextPlace());
    auto config = std::make_shared<SingleAstroObjectConfiguration>();
    config->scoreGived = points;
    config->minScale = config->maxScale = 1.0f;
    o.add<SingleAstroObject>().singleAstroObjectConfiguration = config;
    return o;
  }

  // A satellite group G of scale `group` under an owner of scale `owner`; gives its first
  // satellite. Scales are set once the owner's creation step has run.
  GameObject& satellite(float owner, float group, int points = 7, int count = 3) {
    GameObject& o = singleBody(points);
    GameObject& g = scene.create("Group", o);
    for (int i = 0; i < count; ++i) {
      GameObject& sat = scene.create("Satellite" + std::to_string(i), g);
      sat.setTag("Satellite");
      sat.transform().setLocalPosition({0.0f, 0.0f, 3.0f * static_cast<float>(i)});
      Rigidbody::Settings kinematic;
      kinematic.kinematic = true;
      sat.add<Rigidbody>(kinematic);
      sat.add<SphereCollider>(0.3f);
    }
    steps(1);
    o.transform().setLocalScale(owner);
    g.transform().setLocalScale(group);
    return g.child(0);
  }

  GameObject& astronaut(float scale = 1.0f, int points = 4) {
    GameObject& o = singleBody(points);
    GameObject& a = scene.create("Astronaut", o);
    a.setTag("Astronaut");
    a.add<Rigidbody>();
    a.add<SphereCollider>(0.4f);
    steps(1);
    a.transform().setLocalScale(scale);
    return a;
  }

  // A pick-up: the collectible C with its tagged model (child 0) and an effect (child 1).
  GameObject& pickup(const char* tag) {
    GameObject& c = scene.create(std::string(tag) + "Pickup");
    c.transform().setPosition(nextPlace());
    c.add<CollectibleObject>();
    GameObject& model = scene.create("Model", c);
    model.setTag(tag);
    model.add<SphereCollider>(0.5f);
    scene.create("Effect", c);
    return model;
  }

  GameObject& hole(const char* tag) {
    GameObject& h = scene.create(tag);
    h.transform().setPosition(nextPlace());
    h.setTag(tag);
    h.add<SphereCollider>(0.8f);
    h.add<BlackHole>().gravityConstant = 2.0f;
    return h;
  }

  // An enemy meteor: a single model (tag, rigid body and collider on its root) or a member of a
  // group (the group's root carries a rigid body, each member its own with the tag).
  GameObject& enemy(bool member) {
    Rigidbody::Settings kinematic;
    kinematic.kinematic = true;
    GameObject& root = scene.create("Enemy");
    root.transform().setPosition(nextPlace());
    root.add<Rigidbody>(kinematic);
    GameObject* tagged = &root;
    if (member) {
      tagged = &scene.create("Member", root);
      tagged->add<Rigidbody>(kinematic);
    }
    tagged->setTag("MeteorEnemy");
    tagged->add<SphereCollider>(0.5f);
    return *tagged;
  }

  GameObject& tagged(const char* tag) {
    GameObject& o = scene.create("Thing");
    o.transform().setPosition(nextPlace());
    o.setTag(tag);
    o.add<SphereCollider>(0.5f);
    return o;
  }

  const Button& buttonOf(const Ref<GameObject>& o) const { return *o->get<Button>(); }

  static constexpr Color kFrozen{0.6f, 0.85f, 1.0f, 1.0f};
  static constexpr Color kModelColor{0.5f, 0.4f, 0.3f, 1.0f};

  PhysicsWorld& physics = engine.addSystem<PhysicsWorld>();
  TempDataDir data;
  GeneralGameControl* control = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<const CharactersList> catalogue;
  std::shared_ptr<ExplosionConfiguration> explosion;
  std::vector<Ref<GameObject>> effects;

 private:
  void buildTemplates() {
    auto mesh = Meshes::box();
    GameObject& model = scene.createTemplate("Model");
    model.add<MeshRenderer>(mesh, Material::lit(kModelColor));
    GameObject& fract = scene.createTemplate("Fract");
    for (float s : {0.5f, 1.0f}) {
      GameObject& piece = scene.createTemplate("Piece", fract);
      piece.transform().setLocalScale(s);
    }
    auto list = std::make_shared<CharactersList>();
    CharacterData c;
    c.meteoriteTemplate = model.ref();
    c.meteoriteModelFract = fract.ref();
    list->charactersData.push_back(c);
    catalogue = list;
    for (int i = 0; i < 3; ++i)
      effects.push_back(scene.createTemplate("Effect").ref());
    GameObject& burst = scene.createTemplate("Burst");
    burst.add<MeshRenderer>(mesh, Material::unlit({1, 1, 1, 1}));
    explosion = std::make_shared<ExplosionConfiguration>();
    explosion->explosionParticles = burst.ref();
    explosion->explosionOffset = 1.0f;
    explosion->colors = {{1, 0, 0, 1}};
  }

  void buildController() {
    GameObject& o = scene.create("GameControl");
    GeneralGameControl& c = o.add<GeneralGameControl>();
    c.enabled = false;  // its run frame is not under test here; its events are
    c.timeAfterLose = 1.0f;
    c.maxCameraViewField = 60;
    c.scoreText = Ref<Text>(scene.create("Score").add<Text>());
    c.coinText = Ref<Text>(scene.create("Coins").add<Text>());
    GameObject& eye = scene.create("Camera");
    camera = &eye.add<Camera>();
    camera->fieldOfView = 50.0f;
    c.gameCamera = Ref<Camera>(camera);
    c.pauseButton = scene.create("PauseButton").ref();
    GameObject& lost = scene.create("LostMenu");
    lost.setActive(false);
    LostMenu& menu = lost.add<LostMenu>();
    menu.titleLabel = Ref<Text>(scene.create("LostTitle", lost).add<Text>());
    menu.scoreLabel = Ref<Text>(scene.create("LostScore", lost).add<Text>());
    menu.extraLifeReason = Ref<Text>(scene.create("ExtraLifeReason", lost).add<Text>());
    menu.doubleCoinsReason = Ref<Text>(scene.create("DoubleCoinsReason", lost).add<Text>());
    c.onDeadMenu = lost.ref();
    auto withButton = [&](const char* name, GameObject& parent, bool active) {
      GameObject& b = scene.create(name, parent);
      b.add<Button>();
      b.setActive(active);
      return b.ref();
    };
    c.showExtraLifeAdBtn = withButton("ExtraLifeAdButton", lost, true);
    c.doubleCoinsAdBtn = withButton("DoubleCoinsAdButton", lost, true);
    GameObject& pause = scene.create("PauseMenu");
    pause.setActive(false);
    withButton(GeneralGameControl::kResumeButton, pause, true);
    withButton("PauseRestartButton", pause, true);
    c.onPauseMenu = pause.ref();
    c.receiveExtraLifeBtn = withButton("ClaimExtraLifeButton", o, false);
    c.receiveDoubleCoinsBtn = withButton("ClaimDoubleCoinsButton", o, false);
    control = &c;
  }

  float place_ = 0.0f;
};

}  // namespace orb::test
