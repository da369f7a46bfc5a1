#pragma once
// Registers what the game is made of: the scene builders (by name) and the templates, built once
// into the given scene's template set at start-up.
namespace orb {
class Scene;
}

namespace orb::content {

void registerAll(Scene& scene);
// The scene the game opens with.
const char* startScene();

}  // namespace orb::content
