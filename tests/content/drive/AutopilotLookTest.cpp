// The autopilot's look keeps what its last walk of the scene met (the tagged objects, where each
// one's collider sits, its world scale) and takes over what still stands. After every kind of
// change it must see what a fresh autopilot sees: the same bodies in the same order, to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "content/drive/Autopilot.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/EngineFixture.h"

namespace orb::test {
namespace {

using content::Autopilot;

class AutopilotLook : public EngineTest {
 protected:
  // A null parent makes a root object. The position is local, so under a parent it is relative to
  // that parent and moves and scales with it.
  GameObject& body(const char* name, const char* tag, GameObject* parent, Vector3 at) {
    GameObject& o = parent ? scene.create(name, *parent) : scene.create(name);
    o.setTag(tag);
    o.transform().setLocalPosition(at);
    o.add<SphereCollider>(0.5f);
    return o;
  }
};

// Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different, and a NaN
// matches only the same NaN. Going member by member keeps any padding in the struct out of the
// comparison.
bool sameBits(const Autopilot::Sight& a, const Autopilot::Sight& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0 &&
         std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

TEST_F(AutopilotLook, AKeptLookSeesWhatAFreshOneSeesThroughEveryChange) {
  GameObject& world = scene.create("World");
  GameObject& chunkA = scene.create("ChunkA", world);
  GameObject& chunkB = scene.create("ChunkB", world);
  GameObject& coin = body("Coin", "Coin", &chunkA, {1, 0, 2});
  GameObject& rock = body("Rock", "Asteroid", &chunkA, {-2, 0, 1});
  // Sits under the rock rather than a chunk, so a change to the rock or to the chunk above it must
  // reach this body two levels down.
  GameObject& moon = body("Moon", "Coin", &rock, {0.5f, 0, 0.5f});
  rock.add<BoxCollider>(Vector3(2.0f, 1.0f, 3.0f));  // behind its sphere: not the one judged
  GameObject& ice = body("Ice", "Ice", &chunkB, {3, 0, -1});
  GameObject& loner = body("Loner", "Coin", nullptr, {0, 0, -3});
  GameObject& hidden = body("Hidden", "Coin", &chunkB, {-1, 0, -2});
  hidden.setActive(false);

  // Lives through all the steps, so whatever it keeps from one look is carried into the next; the
  // one built inside check starts with nothing each time.
  Autopilot kept;
  const Autopilot::Eye eye{{0.0f, 0.0f}, 1.0f, 1.0f, 40.0f};
  int seen = 0;
  const auto check = [&](const char* step) {
    const std::vector<Autopilot::Sight> mine = kept.look(engine, eye);
    Autopilot fresh;
    const std::vector<Autopilot::Sight>& theirs = fresh.look(engine, eye);
    // A failed assert leaves only this lambda: the loop below still applies the remaining changes
    // and checks them.
    ASSERT_EQ(mine.size(), theirs.size()) << step;
    for (size_t i = 0; i < mine.size(); ++i)
      EXPECT_TRUE(sameBits(mine[i], theirs[i])) << step << ", sight " << i;
    seen += static_cast<int>(mine.size());
  };
  check("first look");
  // The changes add up, so their order matters. The rock moves to ChunkB first, so switching that
  // chunk off takes the rock and moon along with the ice. Coin is still under ChunkA when that is
  // destroyed near the end, so a new step using coin belongs before it.
  const struct {
    const char* step;
    std::function<void()> apply;
  } changes[] = {
      {"a move",
       [&] {
         coin.transform().setLocalPosition({2, 0, 2});
       }},
      {"a chunk scaled", [&] { chunkA.transform().setLocalScale(2.0f); }},
      {"a body scaled",
       [&] {
         // Uneven on purpose: with ChunkA already at 2, the moon's world scale becomes 2, 6, 1, so
         // the axes can't stand in for one another.
         moon.transform().setLocalScale({1.0f, 3.0f, 0.5f});
       }},
      {"reparented", [&] { rock.setParent(&chunkB); }},
      {"a chunk off", [&] { chunkB.setActive(false); }},
      {"a chunk on", [&] { chunkB.setActive(true); }},
      {"shown", [&] { hidden.setActive(true); }},
      {"retagged", [&] { ice.setTag("Coin"); }},
      {"untagged", [&] { coin.setTag("Untagged"); }},
      {"a new body",
       [&] {
         body("New", "Asteroid", &chunkA, {0, 0, 4});
       }},
      {"a new chunk",
       [&] {
         body("Far", "Coin", &scene.create("ChunkC", world), {4, 0, 4});
       }},
      {"a copy", [&] { scene.instantiate(chunkB, world); }},
      {"destroyed", [&] { scene.destroy(ice); }},
      {"freed", [&] { frames(1); }},
      {"its first collider destroyed", [&] { scene.destroy(*rock.get<SphereCollider>()); }},
      {"the collider freed", [&] { frames(1); }},
      {"a collider off", [&] { moon.get<SphereCollider>()->enabled = false; }},
      {"a collider on", [&] { moon.get<SphereCollider>()->enabled = true; }},
      {"a collider resized", [&] { loner.get<SphereCollider>()->setRadius(1.5f); }},
      {"a collider removed at once", [&] { scene.destroyImmediate(*loner.get<SphereCollider>()); }},
      {"a collider added", [&] { loner.add<SphereCollider>(0.25f); }},
      {"destroyed at once", [&] { scene.destroyImmediate(chunkA); }},
      {"a root moved under another", [&] { loner.setParent(&world); }},
  };
  for (const auto& c : changes) {
    c.apply();
    check(c.step);
  }
  // Two empty looks would agree at every step. With 23 changes the 24 looks must meet more than
  // 115 sights in total, nearly five each on average.
  EXPECT_GT(seen, 5 * static_cast<int>(std::size(changes)));  // the looks saw something
}

}  // namespace
}  // namespace orb::test
