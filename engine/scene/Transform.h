#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with the world values derived
// through the parent chain and cached until something above or at this object changes.
//
// World scale is the product of the local scales (a "lossy" scale: a rotated parent with a
// non-uniform scale shears its children's geometry, which a single scale cannot express).
#include <cstdint>

#include "engine/core/Math.h"

namespace orb {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return quaternionToEuler(localRotation_); }
  void setLocalPosition(const Vector3& p);
  void setLocalRotation(const Quaternion& q);
  void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(eulerToQuaternion(degrees)); }
  void setLocalScale(const Vector3& s);
  void setLocalScale(float s) { setLocalScale(Vector3(s)); }

  Vector3 position() const {
    refresh(kPosition);
    return Vector3(world_[3]);
  }
  Quaternion rotation() const {
    refresh(kRotation);
    return worldRotation_;
  }
  Vector3 eulerAngles() const { return quaternionToEuler(rotation()); }
  Vector3 lossyScale() const {
    refresh(kScale);
    return worldScale_;
  }
  void setPosition(const Vector3& p);
  void setRotation(const Quaternion& q);
  void setEulerAngles(const Vector3& degrees) { setRotation(eulerToQuaternion(degrees)); }
  void setPositionAndRotation(const Vector3& p, const Quaternion& q);

  // The rotation applied to (0, 0, 1), (1, 0, 0) and (0, 1, 0).
  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  const Matrix4& localToWorldMatrix() const {
    refresh(kMatrix);
    return world_;
  }
  Matrix4 worldToLocalMatrix() const;
  Vector3 transformPoint(const Vector3& local) const;
  Vector3 inverseTransformPoint(const Vector3& world) const;
  Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }

  // Space::Self moves along the object's own axes (rotation only, not scaled).
  void translate(const Vector3& delta, Space space = Space::Self);
  // Euler angles in degrees, about the object's own axes (Self) or the world axes (World).
  void rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void rotate(const Quaternion& turn, Space space = Space::Self);
  // Turns the object about a world axis through a world point: position and rotation both turn.
  void rotateAround(const Vector3& point, const Vector3& axis, float degrees);

  // Hierarchy, as on the GameObject.
  Transform* parent() const;
  size_t childCount() const;
  Transform& getChild(size_t index) const;
  // keepWorld: the object stays where it is in the world (local values recomputed); otherwise the
  // local values stay and the object moves with its new parent.
  void setParent(Transform* parent, bool keepWorld = true);

  // Changes whenever the world placement of this object changes (its own or an ancestor's move).
  std::uint64_t worldVersion() const { return version_; }
  // Changes whenever the local scale, the tag or the parent of this object or of an ancestor
  // changes (not on moves and turns): what hangs on the shape of the chain above, such as the world
  // scale, can be kept until then.
  std::uint32_t shapeVersion() const { return shapeVersion_; }

 private:
  friend class GameObject;
  friend class Scene;
  void changed();
  void shapeChanged();
  // The world values are worked out part by part, as they are read: a reader of the position alone
  // (physics, the autopilot) does not pay for the other three columns of the matrix.
  enum Part : std::uint8_t {
    kRotation = 1,
    kScale = 2,
    kPosition = 4,  // the matrix's last column
    kAxes = 8,      // its first three
    kMatrix = kPosition | kAxes,
    kAllParts = 15,
    // Not a part: set from a change until the next read of any part (the next change moves
    // worldVersion only after a read).
    kDirty = 16,
  };
  // A change of this object's own local values: `parts` are the world parts that hang on them
  // (the descendants get every part stale).
  void moved(std::uint8_t parts) {
    const bool wasDirty = stale_ & kDirty;
    stale_ |= parts | kDirty;
    if (!wasDirty) firstMove();
  }
  // The first change since a read: a new worldVersion, and the descendants' parts go stale.
  [[gnu::noinline]] void firstMove();
  // Any read makes the transform clean, whichever parts it works out.
  void refresh(std::uint8_t parts) const {
    if (stale_ & (parts | kDirty)) rebuild(stale_ & parts);
  }
  void rebuild(std::uint8_t parts) const;

  GameObject* owner_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};

  mutable Matrix4 world_{1.0f};
  mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vector3 worldScale_{1.0f};
  // Invariant: a dirty transform's descendants are all dirty with every part stale, so marking
  // stops at a dirty node (after adding its own stale parts). A dirty transform whose parent is
  // dirty has every part stale too, so a read that finds its parts fresh has no dirty ancestor.
  mutable std::uint8_t stale_ = kAllParts | kDirty;
  // The cached position came from the plain last column (a finite local position and a local
  // rotation whose matrix is finite), which a turn to another finite rotation leaves as it is.
  mutable bool plainPosition_ = false;
  std::uint64_t version_ = 1;
  std::uint32_t shapeVersion_ = 0;
};

}  // namespace orb
