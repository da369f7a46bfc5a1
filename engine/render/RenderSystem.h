#pragma once
// The engine's rendering state, without GL: the lists of active cameras, lights and renderers,
// the ambient light, the particle simulation and the overlay hooks. Add one to the Engine in every
// mode (engine.addSystem<RenderSystem>()); headless runs need it too, since it is what advances
// particle systems and runs their stop actions. The window backend's GlRenderer draws from it.
//
// Per frame (lateUpdate, after the routines): every active particle system advances by the frame
// time (scaled, or unscaled where a system asks for it); systems that ended then get their stop
// action, in the order they ended.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Ref.h"

namespace orb {

class Camera;
class Light;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;
class OverlayDrawList;

struct RenderSettings {
  Color ambientLight{0.22f, 0.24f, 0.32f, 1.0f};  // light from everywhere, on lit materials
};

class RenderSystem : public EngineSystem {
 public:
  // particleSeed: where the particle draws of systems without a seed of their own start.
  explicit RenderSystem(std::uint64_t particleSeed = 0x0DDBA11ull);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The render system of the current Engine; null when there is none.
  static RenderSystem* current();

  RenderSettings settings;

  void lateUpdate() override;
  // The particle step of lateUpdate, for a given frame time (tests, benchmarks).
  void simulateParticles(float scaledSeconds, float unscaledSeconds);
  // Off when nothing draws (headless): particle systems then keep only what decides when they
  // end (see ParticleSystem::simulate), which is all the game sees of them, and the current
  // Engine's scene leaves out the LateUpdates that only change looks (Scene::setDrawing).
  void setDrawing(bool drawing);
  bool drawing() const { return drawing_; }
  // For looks that only drawing shows (a drifting sky, a cue kept flat): false while the current
  // Engine's RenderSystem does not draw; true otherwise (no Engine or no RenderSystem: tests).
  static bool drawsNow();

  // The first active, enabled camera of the lowest depth.
  Camera* mainCamera() const;
  // Active, enabled cameras in drawing order (increasing depth).
  std::vector<Camera*> cameras() const;
  // The brightest active, enabled light; null when there is none.
  Light* mainLight() const;

  // Calls fn(T&) for every active one, enabled or not, in no particular order. fn must not
  // activate or deactivate renderers.
  template <class Fn>
  void forEachMeshRenderer(Fn&& fn) const;
  template <class Fn>
  void forEachLineRenderer(Fn&& fn) const;
  template <class Fn>
  void forEachParticleSystem(Fn&& fn) const;
  size_t meshRendererCount() const { return meshes_.size(); }
  size_t particleSystemCount() const { return particles_.size(); }

  // Overlays draw after the 3D scene, in increasing order, each into the same list (the UI's
  // canvas, a full-screen ad). screenSize is in pixels. Returns an id for removeOverlay.
  using Overlay = std::function<void(OverlayDrawList& list, Vector2 screenSize)>;
  int addOverlay(int order, Overlay overlay);
  void removeOverlay(int id);
  void buildOverlays(OverlayDrawList& list, Vector2 screenSize) const;

  // Hooks run at the start of every frame's drawing (FramePlan::build), never in a run that does
  // not draw: what exists only to be seen (the speed dust) brings its renderers up to date there,
  // so headless runs pay nothing for it. screenSize is in pixels. A hook may change renderers'
  // points and values, not activate or deactivate anything. Returns an id for removeBeforeDraw.
  using BeforeDraw = std::function<void(Vector2 screenSize)>;
  int addBeforeDraw(BeforeDraw hook);
  void removeBeforeDraw(int id);
  void runBeforeDraw(Vector2 screenSize) const;

  // A fresh seed for a particle system's own generator.
  std::uint64_t nextParticleSeed() {
    return particleSeeds_.nextU32() | (std::uint64_t(particleSeeds_.nextU32()) << 32);
  }

  // Registration, from the components' engine hooks.
  void add(Camera& c);
  void remove(Camera& c);
  void add(Light& l);
  void remove(Light& l);
  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);
  void add(LineRenderer& r);
  void remove(LineRenderer& r);
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);

 private:
  template <class T>
  struct List {
    std::vector<Ref<T>> items;
    void add(T& t);
    void remove(T& t);
    template <class Fn>
    void each(Fn&& fn) const {
      for (const Ref<T>& r : items) {
        if (T* t = r.get()) fn(*t);
      }
    }
    size_t size() const { return items.size(); }
  };
  struct OverlayEntry {
    int id;
    int order;
    Overlay fn;
  };

  List<Camera> cameras_;
  List<Light> lights_;
  List<MeshRenderer> meshes_;
  List<LineRenderer> lines_;
  List<ParticleSystem> particles_;
  std::vector<OverlayEntry> overlays_;
  int nextOverlay_ = 1;
  std::vector<std::pair<int, BeforeDraw>> beforeDraw_;
  int nextBeforeDraw_ = 1;
  Rng particleSeeds_;
  bool drawing_ = true;
  std::vector<Ref<ParticleSystem>> ended_;  // scratch
};

template <class Fn>
void RenderSystem::forEachMeshRenderer(Fn&& fn) const {
  meshes_.each(fn);
}
template <class Fn>
void RenderSystem::forEachLineRenderer(Fn&& fn) const {
  lines_.each(fn);
}
template <class Fn>
void RenderSystem::forEachParticleSystem(Fn&& fn) const {
  particles_.each(fn);
}

}  // namespace orb
