/*
 * Builds the draw lists of a frame from the scene's renderers. For each camera, build() collects
 * the visible renderers as small sortable items, sorts them, then emits each one: its data is
 * appended to a shared buffer and commandFor() either extends the last command or starts a new
 * one. Emission must follow the sorted order, because only neighbouring draws can merge. Items
 * hold plain pointers to their renderers, so the scene must not change between collecting and
 * emitting.
 */
#include "engine/render/FramePlan.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace orb {

namespace {

// Queues above this draw back to front, as transparent things must; those up to it by state.
constexpr int kLastOpaqueQueue = 2500;

DrawState stateOf(const Material& m) {
  return {m.shading, m.blend, m.doubleSided};
}

// Packs the state into one byte: shading in bit 0, blend in bits 1 and 2, doubleSided in bit 3.
// Shading 1, blend 2 and double-sided give 1 | 4 | 8 = 13. A third shading or a fifth blend mode
// would spill into the neighbouring bits, so widen this together with stateFromKey().
std::uint8_t keyOf(const DrawState& s) {
  return static_cast<std::uint8_t>(static_cast<int>(s.shading) | (static_cast<int>(s.blend) << 1) |
                                   (s.doubleSided ? 8 : 0));
}

// Undoes keyOf(): 13 gives shading 13 & 1 = 1, blend (13 >> 1) & 3 = 2, and bit 3 set for
// doubleSided.
DrawState stateFromKey(std::uint8_t k) {
  return {static_cast<Shading>(k & 1), static_cast<BlendMode>((k >> 1) & 3), (k & 8) != 0};
}

// The sphere is packed as centre in xyz and radius in w, in world space.
bool visible(const CameraView& view, const Vector4& sphere) {
  return view.frustum.intersectsSphere(Vector3(sphere), sphere.w);
}

}  // namespace

void FramePlan::build(const RenderSystem& rs, Vector2 screenSize) {
  passes.clear();
  commands.clear();
  meshInstances.clear();
  particles.clear();
  lineVertices.clear();
  lineIndices.clear();
  stats = {};
  // Runs before poses, light and renderers are read, so that changes made by these callbacks can
  // still reach this frame.
  rs.runBeforeDraw(screenSize);

  const Engine* engine = Engine::tryCurrent();
  poses_ = engine ? engine->interpolation.poses() : DrawnPoses{};

  // Starting from the defaults keeps last frame's light from lingering once there is no main
  // light.
  lighting = {};
  lighting.ambient = rs.settings.ambientLight;
  if (const Light* l = rs.mainLight()) {
    lighting.direction = glm::normalize(l->transform().forward());
    lighting.light = {l->color.r * l->intensity, l->color.g * l->intensity,
                      l->color.b * l->intensity, 1.0f};
  }

  for (const Camera* camera : rs.cameras()) {
    CameraPass pass;
    pass.view = camera->drawnView(screenSize);
    pass.clear = camera->clearFlags;
    pass.background = camera->backgroundColor;
    pass.firstCommand = static_cast<std::uint32_t>(commands.size());
    // Stops commandFor() from extending a command of the previous camera, which would put this
    // camera's draws in that pass's range.
    passCommandStart_ = commands.size();
    collect(rs, pass.view);
    sortItems();
    for (const Item& item : items_)
      emit(item, pass.view);
    pass.commandCount = static_cast<std::uint32_t>(commands.size()) - pass.firstCommand;
    passes.push_back(pass);
  }
  stats.commands = static_cast<int>(commands.size());
}

// Runs once per camera, so a mesh seen by two cameras is emitted twice and counted twice in the
// stats. The cheap tests for disabled or empty renderers come before the sphere is asked for.
void FramePlan::collect(const RenderSystem& rs, const CameraView& view) {
  items_.clear();
  // The item count before the push serves as the sequence number, so numbers run 0, 1, 2 across
  // all three kinds of renderer.
  const auto nextSeq = [this] { return static_cast<std::uint32_t>(items_.size()); };
  rs.forEachMeshRenderer([&](const MeshRenderer& r) {
    if (!r.enabled || !r.mesh || r.mesh->indices().empty()) return;
    const Vector4 sphere = r.worldSphere();
    if (!visible(view, sphere)) {
      ++stats.meshesCulled;
      return;
    }
    const Material& m = *r.sharedMaterial();
    items_.push_back({m.queue(), view.depthOf(Vector3(sphere)), r.sortingOrder, keyOf(stateOf(m)),
                      DrawKind::Mesh, r.mesh->uid(), nextSeq(), &r});
  });
  rs.forEachParticleSystem([&](const ParticleSystem& p) {
    if (!p.enabled || p.particleCount() == 0) return;
    const Vector4 sphere = p.worldSphere();
    if (!visible(view, sphere)) return;
    const Material& m = *p.sharedMaterial();
    items_.push_back({m.queue(), view.depthOf(Vector3(sphere)), p.sortingOrder, keyOf(stateOf(m)),
                      DrawKind::Particles, 0, nextSeq(), &p});
  });
  rs.forEachLineRenderer([&](const LineRenderer& l) {
    if (!l.enabled || l.positionCount() < 2) return;
    const Vector4 sphere = l.worldSphere();
    if (!visible(view, sphere)) return;
    const Material& m = *l.sharedMaterial();
    items_.push_back({m.queue(), view.depthOf(Vector3(sphere)), l.sortingOrder, keyOf(stateOf(m)),
                      DrawKind::Lines, 0, nextSeq(), &l});
  });
}

// Queues are compared first, so past that test both items share one queue and checking a's is
// enough. Queue 2500 still sorts by state, ignoring depth and sortingOrder; 2501 sorts by depth,
// with sortingOrder deciding only between equal depths. std::sort is not stable, so the unique seq
// settles what remains.
void FramePlan::sortItems() {
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue <= kLastOpaqueQueue) {
      // Opaque: group by kind, state and mesh, so equal draws merge into one instanced draw.
      if (a.kind != b.kind) return a.kind < b.kind;
      if (a.stateKey != b.stateKey) return a.stateKey < b.stateKey;
      if (a.meshUid != b.meshUid) return a.meshUid < b.meshUid;
      return a.seq < b.seq;
    }
    if (a.depth != b.depth) return a.depth > b.depth;  // far first
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.seq < b.seq;
  });
}

// Returns the command that data starting at `first` belongs to; the caller must then add its own
// count. Merging needs the same kind, state and mesh, and data that starts where the last command
// ends: a command with first 4 and count 2 takes data starting at 6, not at 7. The reference holds
// only until the next command is pushed.
DrawCommand& FramePlan::commandFor(DrawKind kind, const DrawState& state, const MeshRef* mesh,
                                   std::uint32_t first) {
  if (commands.size() > passCommandStart_) {
    DrawCommand& last = commands.back();
    if (last.kind == kind && last.state == state && (!mesh || last.mesh == *mesh) &&
        last.first + last.count == first)
      return last;
  }
  commands.push_back({kind, state, mesh ? *mesh : nullptr, first, 0});
  return commands.back();
}

// The kind recorded by collect() is the only clue to what type `source` points at, so each cast
// must match the push there.
void FramePlan::emit(const Item& item, const CameraView& view) {
  const DrawState state = stateFromKey(item.stateKey);
  switch (item.kind) {
    case DrawKind::Mesh:
      emitMesh(*static_cast<const MeshRenderer*>(item.source), state);
      break;
    case DrawKind::Particles:
      emitParticles(*static_cast<const ParticleSystem*>(item.source), state, view);
      break;
    case DrawKind::Lines:
      emitLine(*static_cast<const LineRenderer*>(item.source), state, view);
      break;
  }
}

void FramePlan::emitMesh(const MeshRenderer& r, const DrawState& state) {
  const ShaderValues v = r.shaderValues();
  // Taken before the push, this is the index the new instance will get.
  const auto first = static_cast<std::uint32_t>(meshInstances.size());
  const glm::mat3& n = r.normalMatrix();
  meshInstances.push_back(
      {poses_.matrix(r.transform()),
       {Vector4(n[0], v.smoothness), Vector4(n[1], v.rim), Vector4(n[2], v.falloff)},
       v.baseColor,
       v.emissionColor,
       v.rimColor});
  commandFor(DrawKind::Mesh, state, &r.mesh, first).count += 1;
  ++stats.meshesDrawn;
}

void FramePlan::emitParticles(const ParticleSystem& p, const DrawState& state,
                              const CameraView& view) {
  (void)view;
  const ParticleSystem::State& s = p.state_;
  const size_t n = s.age.size();
  const auto first = static_cast<std::uint32_t>(particles.size());
  particles.resize(particles.size() + n);
  // Must follow the resize, which may move the buffer.
  ParticleInstance* out = particles.data() + first;

  const ShaderValues v = p.shaderValues();
  const Color tintColor = v.baseColor;
  const bool local = p.main.simulationSpace == SimulationSpace::Local;
  // Locally simulated particles follow the object's drawn pose and scale; the others are already
  // in world space and are used as they are.
  const Matrix4 m = local ? poses_.matrix(p.transform()) : Matrix4(1.0f);
  const float sizeScale = local ? p.scaleFactor() : 1.0f;
  const bool sizeCurve = p.sizeOverLifetime.enabled;
  const bool colorCurve = p.colorOverLifetime.enabled;
  for (size_t i = 0; i < n; ++i) {
    // Fraction of the lifetime spent, where the curves are read: age 1 of lifetime 4 gives 0.25.
    const float t = s.age[i] / s.lifetime[i];
    float size = s.size[i] * sizeScale;
    if (sizeCurve) size *= p.sizeOverLifetime.size.evaluate(t);
    Color c = s.color[i];
    if (colorCurve) c = tint(c, p.colorOverLifetime.color.evaluate(t));
    c = tint(c, tintColor);
    // Emission is added after the tints, so neither the particle's colour nor the base colour dims
    // it. Alpha is left alone.
    c.r += v.emissionColor.r;
    c.g += v.emissionColor.g;
    c.b += v.emissionColor.b;
    const Vector3 pos = local ? Vector3(m * Vector4(s.position[i], 1.0f)) : s.position[i];
    out[i] = {pos, size, c};
  }
  commandFor(DrawKind::Particles, state, nullptr, first).count += static_cast<std::uint32_t>(n);
  ++stats.particleSystemsDrawn;
  stats.particlesDrawn += static_cast<int>(n);
}

void FramePlan::emitLine(const LineRenderer& l, const DrawState& state, const CameraView& view) {
  l.worldPositions(scratchPoints_);
  // The points are already in world space, so this only shifts them to the object's drawn pose.
  // Lines with world-space points do not follow the object and skip it.
  if (Matrix4 offset; !l.useWorldSpace && poses_.offsetFor(l.transform(), offset)) {
    for (Vector3& p : scratchPoints_)
      p = Vector3(offset * Vector4(p, 1.0f));
  }
  LineStyle style = l.style();
  // Segments are separate two-point lines, with no loop to close.
  style.loop = style.loop && !l.segments;
  const ShaderValues v = l.shaderValues();
  const auto shade = [&](Color c) {
    c = tint(c, v.baseColor);
    return Color{c.r + v.emissionColor.r, c.g + v.emissionColor.g, c.b + v.emissionColor.b, c.a};
  };
  style.startColor = shade(style.startColor);
  style.endColor = shade(style.endColor);
  // Line commands count indices, while the tinting below needs the first vertex, so both starts
  // are kept.
  const auto first = static_cast<std::uint32_t>(lineIndices.size());
  const size_t firstVertex = lineVertices.size();
  if (!l.segments) {
    LineStrip::build(scratchPoints_, style, view.position, lineVertices, lineIndices);
  } else {
    scratchPair_.resize(2);
    // Takes points in pairs and leaves out an odd last one: five points give 0-1 and 2-3.
    for (size_t i = 0; i + 1 < scratchPoints_.size(); i += 2) {
      scratchPair_[0] = scratchPoints_[i];
      scratchPair_[1] = scratchPoints_[i + 1];
      LineStrip::build(scratchPair_, style, view.position, lineVertices, lineIndices);
    }
  }
  // Two vertices a point, in the points' order (a loop's closing pair is its first point's).
  const std::vector<Color>& tints = l.pointTints();
  const size_t points = scratchPoints_.size();
  if (tints.size() >= points && points > 0) {
    // Vertex offsets 0 and 1 take tint 0, and 2 and 3 take tint 1. In a loop of four points,
    // offset 8 gives 8 / 2 % 4 = 0, the first point's tint again.
    for (size_t v = firstVertex; v < lineVertices.size(); ++v)
      lineVertices[v].color = tint(lineVertices[v].color, tints[((v - firstVertex) / 2) % points]);
  }
  const auto added = static_cast<std::uint32_t>(lineIndices.size()) - first;
  // Leaves before commandFor(), which would otherwise push a command with a count of zero.
  if (added == 0) return;
  commandFor(DrawKind::Lines, state, nullptr, first).count += added;
  ++stats.linesDrawn;
}

}  // namespace orb
