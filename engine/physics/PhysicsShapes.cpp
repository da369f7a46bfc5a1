// Bullet shapes for the colliders, sized at an object's world scale.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace orb::physics {

namespace {

// Below this a scaled size counts as zero: the collider touches nothing.
constexpr float kMinSize = 1e-5f;
// Bullet's default margin, kept thinner for small boxes so their corners stay boxes.
constexpr float kBoxMargin = 0.04f;

float largest(float a, float b) {
  return a > b ? a : b;
}

}  // namespace

// The scale keeps its sign here, unlike in makeShape, so a mirrored object mirrors its collider's
// centre too. The result is still unrotated: objectTransform turns it for a plain collider.
Vector3 scaledCenter(const ColliderGeometry& g, const Vector3& scale) {
  return g.center * scale;
}

// Null means no shape: rebuildPlain then leaves the collider out of the world, and rebuildBody
// skips the part.
std::unique_ptr<btCollisionShape> makeShape(const ColliderGeometry& g, const Vector3& scale) {
  const Vector3 s = glm::abs(scale);
  switch (g.kind) {
    case ColliderGeometry::Kind::Sphere: {
      const float r = std::abs(g.radius) * largest(s.x, largest(s.y, s.z));
      // Written as a negated test so that a NaN radius is refused as well.
      if (!(r > kMinSize)) return nullptr;
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderGeometry::Kind::Box: {
      const Vector3 half = glm::abs(g.size) * s * 0.5f;
      const float smallest = std::min({half.x, half.y, half.z});
      if (!(smallest > kMinSize)) return nullptr;
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // A half extent of 0.1 gives a margin of 0.01; from 0.4 up the full 0.04 applies.
      box->setMargin(std::min(kBoxMargin, smallest * 0.1f));
      return box;
    }
    case ColliderGeometry::Kind::Capsule: {
      const int axis = g.axis;
      const float along = s[axis];
      const float across = largest(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = std::abs(g.radius) * across;
      if (!(r > kMinSize)) return nullptr;
      // Height includes both caps, while Bullet wants the distance between their centres: height 2
      // and radius 0.5 give 1 at unit scale. A capsule shorter than its diameter becomes a sphere.
      const float cylinder = std::max(0.0f, std::abs(g.height) * along - 2.0f * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return nullptr;
}

// Both sides must accept each other's group. Colliders with one ownerKey, such as those under the
// same body, never pair.
bool OwnerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
  if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const auto* ea = static_cast<const Entry*>(a->getUserPointer());
  const auto* eb = static_cast<const Entry*>(b->getUserPointer());
  return !ea || !eb || ea->ownerKey != eb->ownerKey;
}

}  // namespace orb::physics
