#pragma once
// One meteor character of the catalogue: its look in a run and its place in the shop.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiTypes.h"

namespace orb {

class GameObject;

struct CharacterData {
  Ref<GameObject> meteoriteTemplate;        // the model, copied under the meteor at every run
  Ref<GameObject> meteoriteModelFract;      // the meteor in pieces, copied at its death
  std::vector<Color> meteorParticlesColor;  // used only with at least 3 entries
  bool overwriteMaterial = false;
  MaterialRef material;
  int price = 0;     // coins
  Sprite img;        // the shop's picture of the character
  std::string name;  // shown in the shop
};

}  // namespace orb
