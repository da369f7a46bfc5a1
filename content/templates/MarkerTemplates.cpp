/*
 * Builds a simple model for each listed body name the scene has no template for yet.
 * registerMarkerTemplates walks kMarkerTemplateNames, asks lookOf for the shape, tint and size,
 * and registers a root whose child carries the mesh. It has to run after the real templates,
 * because the check for a taken name happens only at that moment.
 */
#include "content/templates/MarkerTemplates.h"

#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/scene/Scene.h"

namespace orb::content {

namespace {
// A plain shape per kind, so a chunk's contents can be told apart in the window.
struct Look {
  MeshRef mesh;
  Color color;
  // Uniform scale put on the model child; it multiplies the mesh's own dimensions, so 0.5 at size
  // 0.4 comes out as 0.2.
  float size;
};

// A name that matches no line gets the last look, so a new entry in kMarkerTemplateNames shows as
// a green torus until it has a line here.
Look lookOf(std::string_view name) {
  if (name == "Star") return {Meshes::icosphere(0.5f, 1), {1.0f, 1.0f, 0.9f, 1}, 0.4f};
  if (name == "SolarSystem") return {Meshes::uvSphere(), {1.0f, 0.8f, 0.2f, 1}, 3.0f};
  if (name == "Satellites") return {Meshes::box(), {0.7f, 0.7f, 0.75f, 1}, 1.2f};
  if (name == "Astronaut") return {Meshes::capsule(0.3f, 1.0f), {0.95f, 0.95f, 0.95f, 1}, 1.0f};
  if (name == "AsteroidField") return {Meshes::rock(), {0.55f, 0.42f, 0.3f, 1}, 2.0f};
  if (name == "Coin") return {Meshes::cylinder(0.5f, 0.15f), {1.0f, 0.85f, 0.1f, 1}, 1.0f};
  if (name == "SpeedBoost") return {Meshes::cone(), {0.2f, 0.9f, 1.0f, 1}, 1.0f};
  if (name == "Ice") return {Meshes::box(), {0.7f, 0.9f, 1.0f, 1}, 1.0f};
  if (name == "Bomb") return {Meshes::uvSphere(), {0.9f, 0.15f, 0.1f, 1}, 1.0f};
  if (name == "BlackHole") return {Meshes::torus(), {0.45f, 0.2f, 0.7f, 1}, 3.0f};
  return {Meshes::torus(), {0.3f, 1.0f, 0.5f, 1}, 3.0f};  // Teleporter
}
}  // namespace

void registerMarkerTemplates(Scene& scene) {
  for (const char* name : kMarkerTemplateNames) {
    if (scene.findTemplate(name)) continue;
    const Look look = lookOf(name);
    GameObject& root = scene.createTemplate(name);
    GameObject& model = scene.createTemplate("Model", root);
    // Scaling the child leaves the root's own scale free for whoever places a copy.
    model.transform().setLocalScale(look.size);
    model.add<MeshRenderer>(look.mesh, Material::lit(look.color, name));
    scene.registerTemplate(name, root);
  }
}

}  // namespace orb::content
