#pragma once
// One frame's drawing, worked out without GL: for each camera, what is visible (frustum culling),
// in which order (opaque by state and mesh so equal meshes batch; transparent and additive after
// them, far to near), and the data the GPU needs (instance data of meshes, particle billboards,
// line bands). The GL renderer uploads the buffers and walks the commands; benchmarks and tests
// build plans without a GL context.
#include <cstdint>
#include <vector>

#include "engine/frame/Interpolation.h"
#include "engine/render/Camera.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace orb {

class RenderSystem;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;

// Per-instance data of a mesh draw (the vertex shader's instance attributes).
struct MeshInstance {
  Matrix4 model;
  // Columns of the normal matrix (the inverse transpose of the model's 3 × 3, so normals stay
  // right under non-uniform scale), worked out once per object instead of once per vertex; the
  // fourth components carry smoothness, rim and falloff.
  Vector4 normal[3];
  Color base;
  Color emission;
  Color rim;  // the rim's own colour; alpha 0 when it takes the surface's
};

// One particle: a camera-facing disc.
struct ParticleInstance {
  Vector3 center;
  float size;  // diameter
  Color color;
};

enum class DrawKind : std::uint8_t { Mesh, Particles, Lines };

struct DrawState {
  Shading shading = Shading::Lit;
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  friend bool operator==(const DrawState&, const DrawState&) = default;
};

struct DrawCommand {
  DrawKind kind;
  DrawState state;
  MeshRef mesh;         // Mesh draws
  std::uint32_t first;  // instances (Mesh), particles (Particles) or indices (Lines)
  std::uint32_t count;
};

struct Lighting {
  Vector3 direction{0.3f, -0.8f, 0.5f};  // unit, the way the light travels
  Color light{0, 0, 0, 1};               // colour × intensity; black without a light
  Color ambient{0.2f, 0.2f, 0.2f, 1};
};

struct CameraPass {
  CameraView view;
  CameraClear clear = CameraClear::SolidColor;
  Color background;
  std::uint32_t firstCommand = 0;
  std::uint32_t commandCount = 0;
};

struct FrameStats {
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int particleSystemsDrawn = 0;
  int particlesDrawn = 0;
  int linesDrawn = 0;
  int commands = 0;
};

class FramePlan {
 public:
  void build(const RenderSystem& rs, Vector2 screenSize);

  std::vector<CameraPass> passes;
  std::vector<DrawCommand> commands;
  std::vector<MeshInstance> meshInstances;
  std::vector<ParticleInstance> particles;
  std::vector<LineVertex> lineVertices;
  std::vector<std::uint32_t> lineIndices;
  Lighting lighting;
  FrameStats stats;

 private:
  struct Item {
    int queue;
    float depth;
    int sortingOrder;
    std::uint8_t stateKey;
    DrawKind kind;
    std::uint64_t meshUid;
    std::uint32_t seq;   // order of collection: ties break the same way every frame
    const void* source;  // the renderer, valid while this frame is built
  };
  void collect(const RenderSystem& rs, const CameraView& view);
  void sortItems();
  void emit(const Item& item, const CameraView& view);
  void emitMesh(const MeshRenderer& r, const DrawState& state);
  void emitParticles(const ParticleSystem& p, const DrawState& state, const CameraView& view);
  void emitLine(const LineRenderer& l, const DrawState& state, const CameraView& view);
  DrawCommand& commandFor(DrawKind kind, const DrawState& state, const MeshRef* mesh,
                          std::uint32_t first);

  std::vector<Item> items_;
  std::vector<Vector3> scratchPoints_;
  std::vector<Vector3> scratchPair_;
  DrawnPoses poses_;  // this build's offsets of Interpolated objects
  size_t passCommandStart_ = 0;
};

}  // namespace orb
