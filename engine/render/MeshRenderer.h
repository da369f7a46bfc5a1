#pragma once
// Draws a mesh with the object's world transform and the renderer's material values. The mesh is
// a shared asset; copies of a template renderer share it.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace orb {

class MeshRenderer : public Renderer {
  ORB_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshRef m, MaterialRef material = nullptr) : mesh(std::move(m)) {
    setMaterial(std::move(material));
  }
  MeshRenderer(const MeshRenderer&) = default;

  MeshRef mesh;

  // World-space bounding sphere of the mesh as placed now (centre, radius).
  Vector4 worldSphere() const;
  // The inverse transpose of the world matrix's 3 × 3 (what turns normals), as placed now.
  const glm::mat3& normalMatrix() const;

 protected:
  void onActivate() override;
  void onDeactivate() override;

 private:
  friend class RenderSystem;
  friend class FramePlan;
  RenderSlot slot_;
  // Cached world sphere, valid while the transform's worldVersion and the mesh are unchanged.
  mutable Vector4 sphere_{0.0f};
  mutable std::uint64_t sphereVersion_ = 0;
  mutable std::uint64_t sphereMesh_ = 0;
  mutable glm::mat3 normalMatrix_{1.0f};
  mutable std::uint64_t normalVersion_ = 0;
};

}  // namespace orb
