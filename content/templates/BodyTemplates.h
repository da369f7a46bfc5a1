#pragma once
// The parts the space bodies are made of, built from procedural meshes: suns, planets (each with
// its complete model, tagged "CompletePlanet" with a collider, as child 0 and its inactive
// fractured model as child 1), the orbit, satellite groups, astronauts, asteroid rocks, the
// pick-up models and effects, the black-hole and teleporter cores, the swirl emitter and the
// background star. The configuration assets and assets/bodies/templates.json name them.
#include <string>
#include <vector>

namespace orb {
class GameObject;
class Scene;
}  // namespace orb

namespace orb::content {

// Builds the named part as a template: under `parent` (a template) or, when parent is null, as a
// new template root. Null when no part has that name.
GameObject* buildBodyPart(Scene& scene, const std::string& name, GameObject* parent);
std::vector<std::string> bodyPartNames();
// Registers every part as a template of its own name (the models the configuration assets pick
// from). Names already taken are left alone.
void registerBodyParts(Scene& scene);

}  // namespace orb::content
