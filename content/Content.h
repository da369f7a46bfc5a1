#pragma once
// Registers what the game is made of: the scene builders (by name) and the templates, built once
// into the given scene's template set at start-up.
namespace orb {
class Engine;
class Scene;
}  // namespace orb

namespace orb::content {

void registerAll(Scene& scene);
// The space field's part of it alone: the bodies' templates and the placement rules that place
// them (what the designers' tools need).
void registerSpaceField(Scene& scene);
// The systems the game runs on: rendering (which also runs the particles), the UI, physics and
// sound (through the speakers, or silent and recorded).
void installSystems(Engine& engine, bool speakers);
// The scene the game opens with.
const char* startScene();

}  // namespace orb::content
