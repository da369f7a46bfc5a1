#pragma once
// An engine with a RenderSystem, as every mode of the game runs it.
#include "engine/render/RenderSystem.h"
#include "tests/engine/EngineFixture.h"

namespace orb::test {

class RenderTest : public EngineTest {
 protected:
  RenderSystem& render = engine.addSystem<RenderSystem>();
};

}  // namespace orb::test
