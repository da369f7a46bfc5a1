/*
 * Copies the model first, because two of the three effects are then parented to it, and returns
 * references to the copies for the caller to keep.
 */
#include "player/MeteorLook.h"

#include "engine/render/Renderer.h"

namespace orb {

MeteorLook dressMeteor(Scene& scene, const CharacterData& character, GameObject* elements,
                       const std::vector<Ref<GameObject>>& effects) {
  MeteorLook look;
  GameObject& model = scene.instantiate(*character.meteoriteTemplate, Vector3(0.0f), kIdentity);
  model.setParent(elements, false);
  look.model = model.ref();

  if (character.overwriteMaterial) {
    if (auto* r = model.get<Renderer>()) r->setMaterial(character.material);
    // This changes the fracture template's own pieces, not a copy, so the material stays on them
    // after the call.
    for (GameObject* piece : character.meteoriteModelFract->children()) {
      if (auto* r = piece->get<Renderer>()) r->setMaterial(character.material);
    }
  }

  for (size_t i = 0; i < look.particles.size(); ++i) {
    const GameObject& effect = *effects.at(i);
    GameObject& copy = scene.instantiate(effect, effect.transform().localPosition(),
                                         effect.transform().localRotation());
    copy.setParent(i < 2 ? &model : elements, false);
    look.particles[i] = copy.ref();
  }

  // With two colours, say, no effect is tinted and all three keep their templates' look; colours
  // beyond the third are ignored.
  if (character.meteorParticlesColor.size() < 3) return look;
  for (size_t i = 0; i < look.particles.size(); ++i) {
    if (auto* r = look.particles[i]->get<Renderer>()) {
      r->setColor("_BaseColor", character.meteorParticlesColor[i]);
    }
  }
  return look;
}

}  // namespace orb
