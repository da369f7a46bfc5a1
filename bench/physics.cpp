// Physics world costs at the size of a busy run: a field of 2,000 static colliders of which 300
// orbit (moved by code every step, as planets are), 200 dynamic bodies drifting and bouncing
// through it, and one kinematic meteor crossing it.
//
//   BM_PhysicsStep    one physics step: sync of what moved, the Bullet step, write-back of the
//                     dynamic bodies, contact collection and dispatch. The code moves (orbits,
//                     meteor) happen between steps and are not timed. Target: <= 0.5 ms.
//   BM_ChunkAppear    500 colliders joining the world at once (a chunk shown), in that field.
//   BM_ChunkGo        the same 500 leaving at once (a chunk hidden before it is destroyed).
//   BM_ChunkBaseline  showing and hiding those 500 objects without colliders: the scene's share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace orb {
namespace {

constexpr float kField = 400.0f;  // side of the square field, world units
constexpr int kStatics = 2000;
constexpr int kSystems = 50;  // each a sun and 6 orbiting planets: 350 of the statics
constexpr int kPlanetsPerSystem = 6;
constexpr int kDynamics = 200;
constexpr float kStep = 0.02f;

class ContactCounter : public Behaviour {
  ORB_COMPONENT(ContactCounter)
 public:
  void OnContact(GameObject&) override { ++count; }
  long count = 0;
};

struct Field {
  Field() : rng(12345) {
    world = &engine.addSystem<PhysicsWorld>();
    Scene& scene = engine.scene;
    int statics = 0;
    for (int s = 0; s < kSystems; ++s) {
      GameObject& system = scene.create("System");
      system.transform().setPosition(point(0));
      system.add<SphereCollider>(3.0f);
      ++statics;
      for (int p = 0; p < kPlanetsPerSystem; ++p) {
        GameObject& planet = scene.create("Planet", system);
        const float d = 6.0f + 3.0f * static_cast<float>(p);
        planet.transform().setLocalPosition({d, 0, 0});
        planet.transform().setLocalScale(rng.range(0.5f, 1.5f));
        planet.add<SphereCollider>(0.8f);
        planets.push_back(&planet);
        speeds.push_back(rng.range(10.0f, 40.0f) * (rng.value() > 0.5f ? 1.0f : -1.0f));
        ++statics;
      }
    }
    for (; statics < kStatics; ++statics) {
      GameObject& rock = scene.create("Asteroid");
      rock.transform().setPosition(point(0));
      if (statics % 2) {
        rock.add<SphereCollider>(rng.range(0.3f, 1.5f));
      } else {
        rock.add<BoxCollider>(Vector3(rng.range(0.5f, 2.0f)));
      }
    }
    for (int i = 0; i < kDynamics; ++i) {
      GameObject& body = scene.create("Satellite");
      body.transform().setPosition(point(0));
      body.add<SphereCollider>(0.5f);
      Rigidbody& rb = body.add<Rigidbody>();
      rb.setVelocity({rng.range(-5.0f, 5.0f), 0, rng.range(-5.0f, 5.0f)});
    }
    meteor = &scene.create("Meteor");
    meteor->transform().setPosition({-kField / 2, 0, 0});
    Rigidbody::Settings k;
    k.kinematic = true;
    meteor->add<Rigidbody>(k);
    meteor->add<SphereCollider>(1.0f);
    counter = &meteor->add<ContactCounter>();
    for (int i = 0; i < 100; ++i)
      step();
  }

  Vector3 point(float y) {
    return {rng.range(-kField / 2, kField / 2), y, rng.range(-kField / 2, kField / 2)};
  }

  // What game code does between two steps: planets orbit, the meteor flies on (10 units/s).
  void moveByCode() {
    for (size_t i = 0; i < planets.size(); ++i) {
      GameObject* sun = planets[i]->parent();
      planets[i]->transform().rotateAround(sun->transform().position(), {0, 1, 0},
                                           speeds[i] * kStep);
    }
    Transform& t = meteor->transform();
    t.translate({10.0f * kStep, 0, 0.37f * kStep}, Space::World);
    if (t.position().x > kField / 2) t.setPosition({-kField / 2, 0, t.position().z});
  }

  void step() {
    moveByCode();
    world->physicsStep(kStep);
  }

  Engine engine;
  PhysicsWorld* world = nullptr;
  Rng rng;
  std::vector<GameObject*> planets;
  std::vector<float> speeds;
  GameObject* meteor = nullptr;
  ContactCounter* counter = nullptr;
};

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_PhysicsStep(benchmark::State& state) {
  Field field;
  const long contactsBefore = field.counter->count;
  size_t touching = 0;
  for (auto _ : state) {
    field.moveByCode();
    const auto start = std::chrono::steady_clock::now();
    field.world->physicsStep(kStep);
    state.SetIterationTime(seconds(start));
    touching += field.world->stats().touchingPairs;
  }
  const PhysicsWorld::Stats s = field.world->stats();
  state.counters["static"] = static_cast<double>(s.staticColliders);
  state.counters["moving"] = static_cast<double>(s.movingColliders);
  state.counters["bodies"] = static_cast<double>(s.bodies);
  state.counters["touching/step"] =
      static_cast<double>(touching) / static_cast<double>(state.iterations());
  state.counters["meteorContacts"] = static_cast<double>(field.counter->count - contactsBefore);
}
BENCHMARK(BM_PhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A chunk of 500 objects (asteroids, collectibles, planets), built once under an inactive root,
// with a collider each or, for the baseline, none.
GameObject& makeChunk(Field& field, bool colliders = true) {
  GameObject& chunk = field.engine.scene.create("Chunk");
  chunk.setActive(false);
  chunk.transform().setPosition(field.point(0));
  for (int i = 0; i < 500; ++i) {
    GameObject& o = field.engine.scene.create("Part", chunk);
    o.transform().setLocalPosition(
        {field.rng.range(-50.0f, 50.0f), 0, field.rng.range(-50.0f, 50.0f)});
    if (!colliders) continue;
    if (i % 2) {
      o.add<SphereCollider>(field.rng.range(0.3f, 1.5f));
    } else {
      o.add<BoxCollider>(Vector3(field.rng.range(0.5f, 2.0f)));
    }
  }
  return chunk;
}

// What showing and hiding the same 500 objects costs the scene alone, without physics.
void BM_ChunkBaseline(benchmark::State& state) {
  Field field;
  GameObject& chunk = makeChunk(field, false);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    chunk.setActive(true);
    chunk.setActive(false);
    state.SetIterationTime(seconds(start));
  }
}
BENCHMARK(BM_ChunkBaseline)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ChunkAppear(benchmark::State& state) {
  Field field;
  GameObject& chunk = makeChunk(field);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    chunk.setActive(true);
    state.SetIterationTime(seconds(start));
    chunk.setActive(false);
  }
}
BENCHMARK(BM_ChunkAppear)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ChunkGo(benchmark::State& state) {
  Field field;
  GameObject& chunk = makeChunk(field);
  for (auto _ : state) {
    chunk.setActive(true);
    field.world->physicsStep(kStep);  // settled in the world, as a shown chunk is
    const auto start = std::chrono::steady_clock::now();
    chunk.setActive(false);
    state.SetIterationTime(seconds(start));
  }
}
BENCHMARK(BM_ChunkGo)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orb
