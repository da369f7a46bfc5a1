// Rendering costs on the CPU: the particle simulation, building a frame's draw plan (culling,
// sorting, batching, instance data) and, when a display is there, the GL submission of that plan.
//   build/release/bench/bench_render                 plan and simulation only
//   xvfb-run -a build/release/bench/bench_render     with the GL submission (Mesa's llvmpipe)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/app/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace orb {
namespace {

constexpr float kDt = 1.0f / 60.0f;

ParticleSystem& emitter(Scene& scene, float rate, float lifetime, bool swirl) {
  GameObject& o = scene.create("Emitter");
  ParticleSystem& p = o.add<ParticleSystem>();
  p.randomSeed = 3;
  p.main.maxParticles = 100000;
  p.main.startLifetime = MinMaxFloat(lifetime * 0.8f, lifetime * 1.2f);
  p.main.startSpeed = MinMaxFloat(0.5f, 2.0f);
  p.main.startSize = MinMaxFloat(0.2f, 0.5f);
  p.main.simulationSpace = SimulationSpace::World;
  p.emission.rateOverTime = rate;
  p.shape.shapeType = ParticleShapeType::Sphere;
  p.sizeOverLifetime = {true, Curve::linear(1.0f, 0.0f)};
  p.colorOverLifetime = {true, Gradient::fade({1, 1, 1, 1}, {1, 0.3f, 0.1f, 0})};
  if (swirl) {
    p.velocityOverLifetime.enabled = true;
    p.velocityOverLifetime.orbital = {0, 90, 0};
    p.velocityOverLifetime.radial = -0.5f;
    p.velocityOverLifetime.drag = 0.5f;
  }
  return p;
}

// 10,000 live particles in one system (5,000 a second living 2 s), one frame of simulation.
void BM_Particles10k(benchmark::State& state) {
  Log::setEchoToStderr(false);
  Engine engine;
  RenderSystem& rs = engine.addSystem<RenderSystem>();
  ParticleSystem& p = emitter(engine.scene, 5000.0f, 2.0f, state.range(0) != 0);
  for (int i = 0; i < 180; ++i)
    rs.simulateParticles(kDt, kDt);
  for (auto _ : state)
    rs.simulateParticles(kDt, kDt);
  state.counters["particles"] = p.particleCount();
  state.SetLabel(state.range(0) ? "with orbital, radial and drag" : "plain");
}
BENCHMARK(BM_Particles10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A busy field: 2,000 mesh renderers (8 meshes, 12 materials, a tenth of them moving every
// frame, a fifth out of view), 50 particle systems of about 200 particles, 20 orbit circles.
struct Field {
  Engine engine;
  RenderSystem& rs = engine.addSystem<RenderSystem>();
  std::vector<Ref<GameObject>> movers;
  float t = 0;

  // tiny: every mesh is a single triangle, which leaves the same objects, draws and uploads but
  // almost none of the software rasteriser's per-vertex work.
  explicit Field(bool tiny = false) {
    Log::setEchoToStderr(false);
    Scene& s = engine.scene;
    GameObject& cam = s.create("Camera");
    cam.transform().setPosition({0, 40, 0});
    cam.transform().setEulerAngles({90, 0, 0});
    cam.add<Camera>().fieldOfView = 60.0f;
    s.create("Light").add<Light>();
    std::vector<MeshRef> meshes = {Meshes::uvSphere(0.5f, 24, 12),
                                   Meshes::icosphere(0.5f, 2),
                                   Meshes::box(),
                                   Meshes::cylinder(),
                                   Meshes::cone(),
                                   Meshes::torus(),
                                   Meshes::capsule()};
    for (int seed = 0; seed < 1; ++seed)
      meshes.push_back(Meshes::rock({0.5f, 2, 0.3f, 1.7f, 3, seed, true}));
    if (tiny) {
      for (MeshRef& m : meshes) {
        m = std::make_shared<Mesh>(
            std::vector<Vector3>{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}},
            std::vector<Vector3>{}, std::vector<std::uint32_t>{0, 2, 1});
      }
    }
    std::vector<MaterialRef> materials;
    for (int i = 0; i < 12; ++i) {
      const float h = static_cast<float>(i) / 12.0f;
      materials.push_back(i % 4 == 3 ? Material::additive({h, 1 - h, 0.5f, 0.6f})
                                     : Material::lit({h, 1 - h, 0.5f, 1}));
    }
    for (int i = 0; i < 2000; ++i) {
      GameObject& o = s.create("Body");
      // A 60 × 60 field; the camera sees about 46 × 26 of it.
      o.transform().setPosition(
          {std::fmod(i * 7.31f, 60.0f) - 30.0f, 0, std::fmod(i * 3.17f, 60.0f) - 30.0f});
      o.transform().setLocalScale(0.5f + static_cast<float>(i % 5) * 0.3f);
      MeshRenderer& r =
          o.add<MeshRenderer>(meshes[i % meshes.size()], materials[i % materials.size()]);
      if (i % 7 == 0) r.setColor({1, 0.5f, 0.2f, 1});
      if (i % 10 == 0) movers.emplace_back(o);
    }
    for (int i = 0; i < 50; ++i) {
      ParticleSystem& p = emitter(s, 200.0f, 1.0f, false);
      p.setMaterial(Material::additive({1, 0.6f, 0.3f, 1}));
      p.transform().setPosition(
          {std::fmod(i * 9.1f, 40.0f) - 20.0f, 0, std::fmod(i * 5.3f, 40.0f) - 20.0f});
    }
    for (int i = 0; i < 20; ++i) {
      LineRenderer& l = s.create("Orbit").add<LineRenderer>();
      std::vector<Vector3> pts;
      for (int k = 0; k <= 360; ++k) {
        const float a = static_cast<float>(k) * 0.017453292f;
        pts.push_back({std::cos(a) * (2.0f + i), 0, std::sin(a) * (2.0f + i)});
      }
      l.setPositions(std::move(pts));
      l.setWidth(0.2f);
      l.setMaterial(Material::transparent({0.5f, 0.6f, 1, 0.5f}));
    }
    for (int i = 0; i < 60; ++i)
      step();
  }
  void step() {
    t += kDt;
    for (const Ref<GameObject>& m : movers) {
      if (GameObject* o = m.get()) o->transform().rotateAround({0, 0, 0}, {0, 1, 0}, 0.5f);
    }
    rs.simulateParticles(kDt, kDt);
  }
};

void BM_FramePlan2000Meshes50Systems(benchmark::State& state) {
  Field field;
  FramePlan plan;
  for (auto _ : state) {
    state.PauseTiming();
    field.step();
    state.ResumeTiming();
    plan.build(field.rs, {540, 960});
    benchmark::DoNotOptimize(plan.commands.data());
  }
  state.counters["drawn"] = plan.stats.meshesDrawn;
  state.counters["culled"] = plan.stats.meshesCulled;
  state.counters["particles"] = plan.stats.particlesDrawn;
  state.counters["commands"] = plan.stats.commands;
}
BENCHMARK(BM_FramePlan2000Meshes50Systems)->Unit(benchmark::kMillisecond);

// The whole render call on a real GL context: plan, uploads and draw calls, after the previous
// frame has finished. Under Mesa's llvmpipe the driver runs the vertex work on this thread inside
// the draw calls, so the real-mesh figure is mostly the software GPU; the one-triangle variant
// shows what the submission itself costs. Needs a display; skipped without one.
void BM_GlRender2000Meshes50Systems(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  Field field(state.range(0) != 0);
  SdlWindow window;
  if (!window.open({540, 960, "bench", false, false})) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  GlRenderer gl;
  if (!gl.init(window.isGles())) {
    state.SkipWithError("shaders");
    return;
  }
  double plan = 0, submit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    field.step();
    state.ResumeTiming();
    gl.render(field.rs, window.drawableWidth(), window.drawableHeight());
    plan += gl.stats().planMs;
    submit += gl.stats().submitMs;
    state.PauseTiming();
    window.swap();  // the GPU's work, outside the measured CPU cost
    gl.finish();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plan_ms"] = plan / n;
  state.counters["submit_ms"] = submit / n;
  state.counters["draw_calls"] = gl.stats().drawCalls;
  state.SetLabel(state.range(0) ? "one-triangle meshes" : "real meshes");
}
BENCHMARK(BM_GlRender2000Meshes50Systems)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orb
