#pragma once
// The recipes of the game's clips, one entry each, effects first, then music. A new clip is a new
// entry in SoundRecipes.cpp; the clip's name is what the game asks for.
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace orb::content {

const std::vector<SoundRecipe>& soundRecipes();

}  // namespace orb::content
