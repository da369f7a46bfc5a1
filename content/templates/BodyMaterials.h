#pragma once
// The named materials of the space bodies. The configuration assets (assets/bodies/*.json) and
// the body templates refer to them by name; the set is built once and shared by every scene.
#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace orb::content {

// Null when no body material has that name.
MaterialRef findBodyMaterial(const std::string& name);
// Like findBodyMaterial, but a missing name is a programming error of content/ itself.
MaterialRef bodyMaterial(const std::string& name);
std::vector<std::string> bodyMaterialNames();

}  // namespace orb::content
