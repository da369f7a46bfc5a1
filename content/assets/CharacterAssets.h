#pragma once
// The character catalogue (assets/characters.json): each character's look is built here into two
// templates, its model "Meteor/<name>" and its fracture model "Meteor/<name>/Fract" (the same rock
// broken into wedges), and its catalogue record names them. Loading checks every field and throws
// AssetLoadError with the file, the JSON path and the problem; prices must rise from one character
// to the next, because saved character indices are positions in price order.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "shop/CharactersList.h"

namespace orb {
class Scene;
}

namespace orb::content {

std::shared_ptr<CharactersList> parseCharacters(const nlohmann::json& doc, const std::string& file,
                                                Scene& scene);
std::shared_ptr<CharactersList> loadCharacters(const std::string& path, Scene& scene);

// "#rrggbb" or "#rrggbbaa", or an array of 3 or 4 numbers in 0..1. Throws AssetLoadError naming
// `file` and `path` otherwise.
Color parseColor(const nlohmann::json& value, const std::string& file, const std::string& path);

}  // namespace orb::content
