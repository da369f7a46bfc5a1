// A broken invariant stops the program at once, saying where and why, in every build.
#include <gtest/gtest.h>

#include <functional>

#include "engine/frame/Engine.h"

namespace orb::test {
namespace {

struct BrokenInvariant {
  const char* name;
  std::function<void()> breakIt;
  const char* says;  // what stderr shows, as a regular expression
};

TEST(CheckDeathTest, BrokenInvariantsStopWithWhereAndWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BrokenInvariant cases[] = {
      {"the engine asked for while none exists", [] { (void)Engine::current(); },
       "Engine\\.cpp:[0-9]+: broken invariant: no Engine exists"},
      {"a copy put under a template",
       [] {
         Engine engine;
         GameObject& part = engine.scene.createTemplate("Part");
         engine.scene.instantiate(engine.scene.create("Shown"), part);
       },
       "Scene\\.cpp:[0-9]+: broken invariant: copies go into the scene"},
  };
  for (const BrokenInvariant& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(c.breakIt(), c.says);
  }
}

}  // namespace
}  // namespace orb::test
