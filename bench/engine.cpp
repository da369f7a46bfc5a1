// Engine core costs: copies, frames, routines, scene loads.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/frame/Engine.h"

namespace orb {
namespace {

// One addition per Update, so a frame over many of these costs mostly the engine's own walk and
// call. It also gives each template copy one behaviour to clone.
class Spin : public Behaviour {
  ORB_COMPONENT(Spin)
 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

class Tick : public Behaviour {
  ORB_COMPONENT(Tick)
 public:
  int ticks = 0;
  // Never returns: each resume adds one tick and suspends again, so the same routines stay
  // available for every timed pass.
  Routine Loop() {
    while (true) {
      ++ticks;
      co_await nextFrame();
    }
  }
};

// Builds Body with two branches, Model with its Collider and the inactive Fractured with its
// Piece, so a copy has to carry nested children and an inactive subtree.
GameObject& fiveObjectTemplate(Scene& scene) {
  GameObject& root = scene.createTemplate("Body");
  root.add<Spin>();
  GameObject& a = scene.createTemplate("Model", root);
  scene.createTemplate("Collider", a);
  GameObject& b = scene.createTemplate("Fractured", root);
  b.setActive(false);
  scene.createTemplate("Piece", b);
  return root;
}

// One copy of a 5-object template attached under a parent, then destroyed with the batch.
void BM_CopyAndDestroy(benchmark::State& state) {
  Engine engine;
  GameObject& tpl = fiveObjectTemplate(engine.scene);
  GameObject& parent = engine.scene.create("Chunk");
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      engine.scene.instantiate(tpl, {float(i), 0, 0}, kIdentity, parent, Attach::KeepWorld);
    }
    // Walks a copy of the child list, so the loop stays valid whatever destroy does to the
    // parent's own list.
    for (GameObject* c : std::vector<GameObject*>(parent.children()))
      engine.scene.destroy(*c);
    engine.scene.endOfFrame();
  }
  // An item is one whole copy: 10000 items per iteration stand for 50000 objects.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CopyAndDestroy)->Unit(benchmark::kMillisecond);

// The copies alone (the destruction of each batch is not timed).
void BM_Copy(benchmark::State& state) {
  Engine engine;
  GameObject& tpl = fiveObjectTemplate(engine.scene);
  // A pointer, because each batch ends by destroying this parent with its copies and the next
  // needs a new one.
  GameObject* parent = &engine.scene.create("Chunk");
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      engine.scene.instantiate(tpl, {float(i), 0, 0}, kIdentity, *parent, Attach::KeepWorld);
    }
    state.PauseTiming();
    engine.scene.destroy(*parent);
    engine.scene.endOfFrame();
    parent = &engine.scene.create("Chunk");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

void BM_FrameOf10000Updates(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i)
    engine.scene.create("o").add<Spin>();
  // An untimed frame first, to keep the new objects' first-frame work out of the measurement.
  engine.runFrame(1.0f / 60.0f);
  for (auto _ : state)
    engine.runFrame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf10000Updates)->Unit(benchmark::kMicrosecond);

void BM_Resume10000Routines(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) {
    Tick& t = engine.scene.create("o").add<Tick>();
    t.startRoutine(t.Loop());
  }
  for (auto _ : state) {
    // The frame number rises by one per pass while the time stays 0, giving routines waiting in
    // nextFrame a new frame to wake in.
    engine.scene.routines().setClock(0, engine.time.frameCount++);
    engine.scene.routines().resumeReady();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10000Routines)->Unit(benchmark::kMicrosecond);

void BM_LoadScene2000(benchmark::State& state) {
  Log::setEchoToStderr(false);
  Engine engine;
  GameObject& tpl = fiveObjectTemplate(engine.scene);
  // Must come before the first load, since the builder looks the template up by name and
  // dereferences the result unchecked.
  engine.scene.registerTemplate("Body", tpl);
  Scene::registerBuilder("Bench", [](Scene& s) {
    GameObject& root = s.create("Root");
    GameObject* t = s.findTemplate("Body");
    // 400 copies of 5 objects make 2000, plus the root.
    for (int i = 0; i < 400; ++i)
      s.instantiate(*t, {float(i), 0, 0}, kIdentity, root, Attach::KeepWorld);
  });
  // Loaded once untimed, so every timed load also replaces a scene that is already full.
  engine.scene.loadSceneNow("Bench");
  for (auto _ : state)
    engine.scene.loadSceneNow("Bench");
  state.counters["objects"] = double(engine.scene.objectCount());
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orb
