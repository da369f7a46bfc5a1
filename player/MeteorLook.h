#pragma once
// A meteor dressed as a character: the character's model copied under the meteor's elements (the
// character's material on it and on the pieces of its fracture template when it overwrites
// theirs), and the three particle effects copied from their templates, the trail and the sparks
// on the model, the glow beside it, tinted with the character's colours when it has three. The
// run's meteor is dressed so at its start; look-at scenes dress theirs the same way.
#include <array>
#include <vector>

#include "engine/scene/Scene.h"
#include "shop/CharacterData.h"

namespace orb {

struct MeteorLook {
  Ref<GameObject> model;
  std::array<Ref<GameObject>, 3> particles;
};

// `effects` holds at least three templates; `elements` may be null (the model then is a root).
MeteorLook dressMeteor(Scene& scene, const CharacterData& character, GameObject* elements,
                       const std::vector<Ref<GameObject>>& effects);

}  // namespace orb
