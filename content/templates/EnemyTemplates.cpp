#include "content/templates/EnemyTemplates.h"

#include "content/templates/DangerMark.h"
#include "engine/frame/Interpolated.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace orb::content {

namespace {

constexpr const char* kTag = "MeteorEnemy";

struct EnemyMaterials {
  MaterialRef basalt = [] {
    MaterialRef m = Material::lit({0.13f, 0.1f, 0.115f, 1}, "EnemyBasalt");
    m->setFloat("_Smoothness", 0.12f);
    m->setFloat("_Rim", 0.15f);
    return m;
  }();
  // Unlit: the cracks glow the same on the sunlit and the shaded side.
  MaterialRef magma = [] {
    MaterialRef m = Material::unlit({1.0f, 0.2f, 0.1f, 1}, "EnemyMagma");
    m->setColor("_EmissionColor", {0.9f, 0.12f, 0.04f, 1});
    return m;
  }();
  MaterialRef whiteHot = [] {
    MaterialRef m = Material::unlit({1.0f, 0.66f, 0.5f, 1}, "EnemyWhiteHot");
    m->setColor("_EmissionColor", {0.5f, 0.2f, 0.1f, 1});
    return m;
  }();
  MaterialRef rim = Material::additive({1.0f, 0.1f, 0.16f, 0.34f}, "EnemyRim");
  MaterialRef trail = Material::additive({1.0f, 0.16f, 0.22f, 0.9f}, "EnemyTrail");
  MaterialRef dartTrail = Material::additive({1.0f, 0.45f, 0.42f, 1.0f}, "EnemyDartTrail");
};

const EnemyMaterials& materials() {
  static const EnemyMaterials m;
  return m;
}

struct Look {
  const char* name;
  int seed;
  float amplitude;  // how deep the rock's valleys go: deeper ones show more of the glowing core
  float core;       // the core's radius against the rock's 0.5
  bool whiteHot;
  float trailLifetime;
  float trailSize;
};

MeshRef rockMesh(const Look& look) {
  RockShape shape;
  shape.subdivisions = 3;
  shape.amplitude = look.amplitude;
  shape.frequency = 2.6f;
  shape.octaves = 3;
  shape.seed = look.seed;
  return Meshes::rock(shape);
}

void child(Scene& s, GameObject& parent, const char* name, const MeshRef& mesh,
           const MaterialRef& material, float scale) {
  GameObject& o = s.createTemplate(name, parent);
  o.transform().setLocalScale(scale);
  o.add<MeshRenderer>(mesh, material);
}

void trail(Scene& s, GameObject& parent, const Look& look) {
  GameObject& o = s.createTemplate("Trail", parent);
  auto& p = o.add<ParticleSystem>();
  p.setMaterial(look.whiteHot ? materials().dartTrail : materials().trail);
  p.main.simulationSpace = SimulationSpace::World;  // left behind: a short streak
  p.main.startLifetime = MinMaxFloat(look.trailLifetime * 0.7f, look.trailLifetime);
  p.main.startSpeed = MinMaxFloat(0.0f, 0.2f);
  p.main.startSize = MinMaxFloat(look.trailSize * 0.75f, look.trailSize);
  p.main.maxParticles = 160;
  p.emission.rateOverTime = 6.0f;
  p.emission.rateOverDistance = 7.0f;
  p.shape.shapeType = ParticleShapeType::Sphere;
  p.shape.radius = 0.25f;
  p.sizeOverLifetime = {true, Curve::linear(1.0f, 0.1f)};
  p.colorOverLifetime = {
      true,
      Gradient{{{0.0f, {1, 1, 1, 0.9f}}, {0.4f, {1, 0.7f, 0.7f, 0.6f}}, {1.0f, {1, 1, 1, 0}}}}};
}

// Soft discs round the rock's middle: the rock hides their centres, so from above they show as a
// hot rim around it.
void rim(Scene& s, GameObject& parent, const Look& look) {
  GameObject& o = s.createTemplate("Rim", parent);
  auto& p = o.add<ParticleSystem>();
  p.setMaterial(materials().rim);
  p.main.simulationSpace = SimulationSpace::Local;
  p.main.startLifetime = MinMaxFloat(0.5f, 0.8f);
  p.main.startSpeed = 0.0f;
  p.main.startSize = MinMaxFloat(1.35f, 1.6f);
  p.main.maxParticles = 40;
  p.emission.rateOverTime = look.whiteHot ? 30.0f : 22.0f;
  p.shape.shapeType = ParticleShapeType::Sphere;
  p.shape.radius = 0.05f;
  p.colorOverLifetime = {
      true, Gradient{{{0.0f, {1, 1, 1, 0}}, {0.3f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}}};
}

GameObject& rock(Scene& s, const Look& look) {
  const MeshRef core = Meshes::icosphere(0.5f, 2);
  GameObject& root = s.createTemplate(look.name);
  root.setTag(kTag);
  Rigidbody::Settings body;
  body.kinematic = true;  // moved by the spawner; nothing pushes it
  root.add<Rigidbody>(body);
  root.add<SphereCollider>(0.45f);
  root.add<Interpolated>();  // moved in physics steps: drawn gliding between them
  root.add<MeshRenderer>(rockMesh(look), materials().basalt);
  // The core shows through wherever the rock's valleys dip below it: glowing cracks.
  child(s, root, "Core", core, look.whiteHot ? materials().whiteHot : materials().magma,
        2.0f * look.core);
  rim(s, root, look);
  trail(s, root, look);
  // The danger mark round it, without the glyph: a dark rock flying at you needs no more words.
  DangerMarkShape mark;
  mark.radius = 0.66f;
  mark.width = 0.07f;
  mark.spikes = 10;
  mark.spike = 0.18f;
  dangerMark(s, root, mark);
  return root;
}

GameObject& groupRoot(Scene& s) {
  GameObject& root = s.createTemplate("EnemyGroup");
  Rigidbody::Settings body;
  body.kinematic = true;
  root.add<Rigidbody>(body);
  return root;
}

const Look kLooks[] = {
    {"EnemyBoulder", 71, 0.44f, 0.455f, false, 0.35f, 0.75f},
    {"EnemyDart", 83, 0.5f, 0.45f, true, 0.5f, 0.7f},
    {"EnemyShardA", 91, 0.42f, 0.455f, false, 0.3f, 0.6f},
    {"EnemyShardB", 97, 0.46f, 0.45f, false, 0.3f, 0.6f},
    {"EnemyShardC", 103, 0.4f, 0.46f, false, 0.3f, 0.6f},
};

}  // namespace

void registerEnemyTemplates(Scene& scene) {
  for (const Look& look : kLooks) {
    if (!scene.findTemplate(look.name)) scene.registerTemplate(look.name, rock(scene, look));
  }
  if (!scene.findTemplate("EnemyGroup")) scene.registerTemplate("EnemyGroup", groupRoot(scene));
}

std::vector<std::string> enemyTemplateNames() {
  std::vector<std::string> names;
  for (const Look& look : kLooks)
    names.push_back(look.name);
  names.push_back("EnemyGroup");
  return names;
}

}  // namespace orb::content
