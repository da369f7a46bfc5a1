#include "sandbox/HeroGallery.h"

#include "content/scenes/MainScene.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "player/MeteorLook.h"
#include "player/PlayerMove.h"
#include "sandbox/BodyGallery.h"
#include "sandbox/RenderDemo.h"

namespace orb::sandbox {

namespace {

// Three columns, seven units apart, rows eight units apart from the top of a phone's view down.
Vector3 cell(int i) {
  return {-7.0f + 7.0f * static_cast<float>(i % 3), 0.0f, 13.0f - 8.0f * static_cast<float>(i / 3)};
}

// The line-up moves on at the meteor's speed, the camera with it, so the trails stream behind as
// in a run.
GameObject& lineUp(Scene& s, const content::PlayerSettings& player) {
  GameObject& root = s.create("LineUp");
  root.add<Cruise>().speed = player.meteor->moveSpeed;
  GameObject& eye = s.create("Camera", root);
  eye.transform().setLocalPosition({0, player.cameraHeight, 0});
  eye.transform().setLocalRotation(euler(90, 0, 0));  // world +x right, +z up the screen
  Camera& camera = eye.add<Camera>();
  camera.fieldOfView = player.fieldOfView;
  camera.backgroundColor = player.backgroundColor;
  camera.farClipPlane = 400.0f;
  GameObject& light = s.create("Directional Light");
  light.transform().setEulerAngles({60, 140, 0});
  light.add<Light>();
  return root;
}

void buildHeroGallery(Scene& s) {
  const content::PlayerSettings& player = content::playerSettings();
  const auto catalogue = content::characters();
  if (!player.meteor || !catalogue) return;
  GameObject& root = lineUp(s, player);
  std::vector<Ref<GameObject>> effects;
  for (const char* name : {"Meteor/Trail", "Meteor/Sparks", "Meteor/Glow"}) {
    if (const GameObject* t = s.findTemplate(name)) effects.push_back(t->ref());
  }
  if (effects.size() < 3) return;

  int i = 0;
  for (const CharacterData& character : catalogue->charactersData) {
    GameObject& hero = s.create("Hero " + character.name, root);
    hero.transform().setLocalPosition(cell(i++));
    hero.transform().setLocalScale(player.scale);
    GameObject& elements = s.create("metheorElements", hero);
    const MeteorLook look = dressMeteor(s, character, &elements, effects);
    look.model->add<DemoTumble>().degreesPerSecond =
        player.meteor->rotationDirections.front() *
        static_cast<float>(player.meteor->modelRotationSpeed);
  }
  // What shares the field with it, at the sizes a run opens with.
  const struct {
    const char* name;
    float scale;
  } others[] = {{"Coin", 1.0f},
                {"SunYellow", 2.0f},
                {"Astronaut", 1.0f},
                {"PlanetRocky", 1.2f},
                {"EnemyBoulder", 2.2f}};
  for (const auto& other : others) {
    const GameObject* t = s.findTemplate(other.name);
    if (!t) continue;
    GameObject& copy = s.instantiate(*t, cell(i++), kIdentity, root, Attach::KeepLocal);
    copy.transform().setLocalScale(other.scale);
  }
}

}  // namespace

void Cruise::Update() {
  transform().translate({0, 0, speed * Engine::current().time.deltaTime}, Space::World);
}

void registerHeroGallery() {
  Scene::registerBuilder(std::string(kGalleryPrefix) + "Characters", buildHeroGallery);
}

}  // namespace orb::sandbox
