#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace orb {

Vector4 MeshRenderer::worldSphere() const {
  const Transform& t = transform();
  const std::uint64_t meshKey = mesh ? (mesh->uid() << 20) ^ mesh->version() : 0;
  if (sphereVersion_ == t.worldVersion() && sphereMesh_ == meshKey) return sphere_;
  const Matrix4& m = t.localToWorldMatrix();
  const Vector3 c = mesh ? mesh->bounds().center : Vector3(0.0f);
  const float r = mesh ? mesh->boundingRadius() : 0.0f;
  // The longest axis of the matrix: exact for rotation and scale (a sheared hierarchy is rare).
  const float s = std::sqrt(
      std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                glm::dot(Vector3(m[2]), Vector3(m[2]))}));
  sphere_ = Vector4(Vector3(m * Vector4(c, 1.0f)), r * s);
  sphereVersion_ = t.worldVersion();
  sphereMesh_ = meshKey;
  return sphere_;
}

const glm::mat3& MeshRenderer::normalMatrix() const {
  const Transform& t = transform();
  if (normalVersion_ != t.worldVersion()) {
    const glm::mat3 m(t.localToWorldMatrix());
    // A zero scale has no inverse; its normals do not matter, since it draws nothing.
    const float det = glm::determinant(m);
    normalMatrix_ = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(m)) : glm::mat3(1.0f);
    normalVersion_ = t.worldVersion();
  }
  return normalMatrix_;
}

void MeshRenderer::onActivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->add(*this);
}

void MeshRenderer::onDeactivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->remove(*this);
}

}  // namespace orb
