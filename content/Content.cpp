#include "content/Content.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/assets/AssetFields.h"
#include "content/assets/BodyAssets.h"
#include "content/assets/EnemyAssets.h"
#include "content/assets/PlacementAssets.h"
#include "content/scenes/MainScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace orb::content {

namespace {
// The stand-ins that fill names no body asset made are for looking at the streamer alone; in the
// game a rule placing one means a body list went missing from the bodies' templates.
void requirePlacedBodies() {
  const std::vector<std::string>& bodies = bodyTemplateNames();
  const auto& rules = placementRules()->objectsSettings;
  for (size_t i = 0; i < rules.size(); ++i) {
    const std::string name = rules[i].objectParent ? rules[i].objectParent->name() : "";
    if (std::find(bodies.begin(), bodies.end(), name) != bodies.end()) continue;
    throw AssetLoadError(assetPath(std::string(kBodiesDir) + "/" + kBodyTemplatesFile) +
                         ": (root): makes no body template \"" + name + "\", which " +
                         kPlacementFile + " objectsSettings[" + std::to_string(i) + "] places");
  }
}
}  // namespace

void registerSpaceField(Scene& scene) {
  registerBodies(scene);
  registerGeneration(scene);  // after the bodies' templates: stand-ins fill only free names
  requirePlacedBodies();
}

void registerAll(Scene& scene) {
  registerSpaceField(scene);
  registerEnemies(scene);
  registerMainScene(scene);  // after the placement rules it streams
}

void installSystems(Engine& engine, bool speakers) {
  if (!engine.system<RenderSystem>()) engine.addSystem<RenderSystem>();
  // Before the sound: a press handled in the UI's frame step clicks in the same frame.
  if (!engine.system<UiSystem>()) engine.addSystem<UiSystem>();
  if (!engine.system<PhysicsWorld>()) engine.addSystem<PhysicsWorld>();
  if (!engine.system<AudioSystem>()) {
    engine.addSystem<AudioSystem>(speakers ? AudioOutput::Speakers : AudioOutput::Silent);
  }
}

const char* startScene() {
  return "MainScene";
}

}  // namespace orb::content
