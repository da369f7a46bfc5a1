#pragma once
// The sandbox: scenes that show one part of the game on its own (the engine demo, the render and
// UI demos, the chunk streamer, the galleries of the space bodies). They are tools for looking at
// things, not the game, so they live in their own library that only the program and the tests use.
namespace orb {
class Scene;
}

namespace orb::sandbox {

// Registers every sandbox scene by name. Call after content::registerAll: the galleries and the
// streaming demo show the game's templates and placement rules.
void registerAll(Scene& scene, bool verbose);

}  // namespace orb::sandbox
