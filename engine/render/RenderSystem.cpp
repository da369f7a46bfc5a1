/*
 * Keeps the lists of registered cameras, lights and renderers, steps the particle systems in
 * lateUpdate, and holds the callbacks that drawing runs. Components register through add and
 * remove, which share the List below; its swapping removal means list order need not be
 * registration order. The camera and light queries walk the lists on each call and skip disabled
 * components. Particle systems that end are gathered during the walk and get their stop actions
 * after it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace orb {

// Each component keeps its index in its list (slot_). Removing swaps the last entry into the gap
// and tells it its new index; an entry that no longer resolves (its object is being destroyed)
// cannot be told, so removal checks the index and searches when it is stale.
template <class T>
void RenderSystem::List<T>::add(T& t) {
  // The index counts only if the entry there carries this id; adding a registered component again
  // then changes nothing.
  if (t.slot_.index >= 0 && static_cast<size_t>(t.slot_.index) < items.size() &&
      items[static_cast<size_t>(t.slot_.index)].id() == t.id())
    return;
  t.slot_.index = static_cast<int>(items.size());
  items.emplace_back(t.id());
}

template <class T>
void RenderSystem::List<T>::remove(T& t) {
  size_t i = static_cast<size_t>(t.slot_.index);
  // The sign is tested first because -1 becomes a huge size_t. A stale index leads to a search by
  // id, and a component that is not listed just gets -1.
  if (t.slot_.index < 0 || i >= items.size() || items[i].id() != t.id()) {
    auto it =
        std::find_if(items.begin(), items.end(), [&](const Ref<T>& r) { return r.id() == t.id(); });
    if (it == items.end()) {
      t.slot_.index = -1;
      return;
    }
    i = static_cast<size_t>(it - items.begin());
  }
  // With entries A, B, C, removing A puts C at 0, sets C's index to 0 and drops the last place,
  // leaving C, B. Removing C itself needs no swap.
  if (i + 1 != items.size()) {
    items[i] = items.back();
    if (T* moved = items[i].get()) moved->slot_.index = static_cast<int>(i);
  }
  items.pop_back();
  t.slot_.index = -1;
}

RenderSystem::RenderSystem(std::uint64_t particleSeed) : particleSeeds_(particleSeed) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::current() {
  Engine* e = Engine::tryCurrent();
  return e ? e->system<RenderSystem>() : nullptr;
}

void RenderSystem::setDrawing(bool drawing) {
  drawing_ = drawing;
  // The scene is told only when this is the current Engine's render system, so a separate one
  // leaves that scene alone.
  if (Engine* e = Engine::tryCurrent(); e && e->system<RenderSystem>() == this)
    e->scene.setDrawing(drawing);
}

bool RenderSystem::drawsNow() {
  const RenderSystem* rs = current();
  return !rs || rs->drawing_;
}

void RenderSystem::lateUpdate() {
  const Time& t = Engine::current().time;
  simulateParticles(t.deltaTime, t.unscaledDeltaTime);
}

void RenderSystem::simulateParticles(float scaledSeconds, float unscaledSeconds) {
  ended_.clear();
  particles_.each([&](ParticleSystem& p) {
    if (!p.enabled) return;
    if (p.simulate(p.main.useUnscaledTime ? unscaledSeconds : scaledSeconds, drawing_)) {
      if (p.main.stopAction != StopAction::None) ended_.emplace_back(p);
    }
  });
  // After the walk: deactivating or destroying changes the list.
  for (const Ref<ParticleSystem>& r : ended_) {
    ParticleSystem* p = r.get();
    // An earlier stop action may already have destroyed this system, so the reference is resolved
    // again here.
    if (!p) continue;
    GameObject& o = p->gameObject();
    if (p->main.stopAction == StopAction::Destroy) {
      o.scene().destroy(o);
    } else {
      o.setActive(false);
    }
  }
  ended_.clear();
}

std::vector<Camera*> RenderSystem::cameras() const {
  std::vector<Camera*> out;
  cameras_.each([&](Camera& c) {
    if (c.enabled) out.push_back(&c);
  });
  // Stable, so cameras of equal depth keep list order and the first one is the one mainCamera
  // picks.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* RenderSystem::mainCamera() const {
  Camera* best = nullptr;
  cameras_.each([&](Camera& c) {
    if (c.enabled && (!best || c.depth < best->depth)) best = &c;
  });
  return best;
}

Light* RenderSystem::mainLight() const {
  Light* best = nullptr;
  lights_.each([&](Light& l) {
    // Only a strictly brighter light replaces the best: of intensities 1, 2, 2 the second is kept.
    if (l.enabled && (!best || l.intensity > best->intensity)) best = &l;
  });
  return best;
}

int RenderSystem::addOverlay(int order, Overlay overlay) {
  const int id = nextOverlay_++;
  overlays_.push_back({id, order, std::move(overlay)});
  // Sorted on insertion, so drawing just walks the list; overlays of equal order run in the order
  // they were added.
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
  return id;
}

void RenderSystem::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

void RenderSystem::buildOverlays(OverlayDrawList& list, Vector2 screenSize) const {
  // A copy: an overlay may add or remove overlays while it runs.
  const std::vector<OverlayEntry> entries = overlays_;
  // An overlay removed during this walk still runs in it, and one added waits for the next.
  for (const OverlayEntry& e : entries)
    e.fn(list, screenSize);
}

int RenderSystem::addBeforeDraw(BeforeDraw hook) {
  const int id = nextBeforeDraw_++;
  beforeDraw_.emplace_back(id, std::move(hook));
  return id;
}

void RenderSystem::removeBeforeDraw(int id) {
  std::erase_if(beforeDraw_, [id](const auto& e) { return e.first == id; });
}

// Walks the live list, unlike buildOverlays, so a hook must not add or remove hooks.
void RenderSystem::runBeforeDraw(Vector2 screenSize) const {
  for (const auto& [id, hook] : beforeDraw_)
    hook(screenSize);
}

void RenderSystem::add(Camera& c) {
  cameras_.add(c);
}
void RenderSystem::remove(Camera& c) {
  cameras_.remove(c);
}
void RenderSystem::add(Light& l) {
  lights_.add(l);
}
void RenderSystem::remove(Light& l) {
  lights_.remove(l);
}
void RenderSystem::add(MeshRenderer& r) {
  meshes_.add(r);
}
void RenderSystem::remove(MeshRenderer& r) {
  meshes_.remove(r);
}
void RenderSystem::add(LineRenderer& r) {
  lines_.add(r);
}
void RenderSystem::remove(LineRenderer& r) {
  lines_.remove(r);
}
void RenderSystem::add(ParticleSystem& p) {
  particles_.add(p);
}
void RenderSystem::remove(ParticleSystem& p) {
  particles_.remove(p);
}

}  // namespace orb
