#include "engine/scene/Transform.h"

#include <cstring>

#include "engine/scene/GameObject.h"

namespace orb {

namespace {

// A 4x4 matrix as four columns of four lanes. Every lane is worked out with the same float
// operations in the same order as GLM's scalar code (translate, scale and the matrix product), so
// the matrices are bit for bit GLM's, only four lanes at a time.
using Lanes = float __attribute__((vector_size(16)));
struct Columns {
  Lanes c[4];
};

Columns load(const Matrix4& m) {
  Columns out;
  std::memcpy(&out, &m, sizeof out);
  return out;
}

void store(const Columns& m, Matrix4& out) {
  std::memcpy(static_cast<void*>(&out), &m, sizeof m);
}

// GLM's operator*: column j is a0 * b[j][0] + a1 * b[j][1] + a2 * b[j][2] + a3 * b[j][3].
Columns multiply(const Columns& a, const Columns& b) {
  Columns out;
  for (int j = 0; j < 4; ++j)
    out.c[j] = a.c[0] * b.c[j][0] + a.c[1] * b.c[j][1] + a.c[2] * b.c[j][2] + a.c[3] * b.c[j][3];
  return out;
}

constexpr Lanes kE0{1, 0, 0, 0}, kE1{0, 1, 0, 0}, kE2{0, 0, 1, 0}, kE3{0, 0, 0, 1};

// translate(identity, p) * mat4_cast(q) * scale(identity, s), as GLM builds it.
Columns localMatrix(const Vector3& p, const Quaternion& q, const Vector3& s) {
  const Columns translation{{kE0, kE1, kE2, kE0 * p.x + kE1 * p.y + kE2 * p.z + kE3}};
  const Columns scale{{kE0 * s.x, kE1 * s.y, kE2 * s.z, kE3}};
  return multiply(multiply(translation, load(glm::mat4_cast(q))), scale);
}

}  // namespace

void Transform::changed() {
  if (dirty_) return;
  dirty_ = true;
  ++version_;
  for (GameObject* c : owner_->children_)
    c->transform_.changed();
}

void Transform::shapeChanged() {
  ++shapeVersion_;
  for (GameObject* c : owner_->children_)
    c->transform_.shapeChanged();
}

void Transform::rebuild() const {
  const Columns local = localMatrix(localPosition_, localRotation_, localScale_);
  if (const GameObject* p = owner_->parent_) {
    const Transform& pt = p->transform_;
    pt.refresh();
    store(multiply(load(pt.world_), local), world_);
    worldRotation_ = pt.worldRotation_ * localRotation_;
    worldScale_ = pt.worldScale_ * localScale_;
  } else {
    store(local, world_);
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  changed();
}

void Transform::setLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  changed();
}

void Transform::setLocalScale(const Vector3& s) {
  const bool same = std::memcmp(&localScale_, &s, sizeof s) == 0;
  localScale_ = s;
  changed();
  if (!same) shapeChanged();
}

Matrix4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::transformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

void Transform::setPosition(const Vector3& p) {
  if (const GameObject* parent = owner_->parent_) {
    setLocalPosition(parent->transform_.inverseTransformPoint(p));
  } else {
    setLocalPosition(p);
  }
}

void Transform::setRotation(const Quaternion& q) {
  if (const GameObject* parent = owner_->parent_) {
    setLocalRotation(glm::inverse(parent->transform_.rotation()) * q);
  } else {
    setLocalRotation(q);
  }
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setPosition(p);
  setRotation(q);
}

Vector3 Transform::forward() const {
  return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
  return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
  return rotation() * Vector3(0, 1, 0);
}

void Transform::translate(const Vector3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vector3& eulerDegrees, Space space) {
  rotate(eulerToQuaternion(eulerDegrees), space);
}

void Transform::rotate(const Vector3& axis, float degrees, Space space) {
  rotate(angleAxis(degrees, axis), space);
}

void Transform::rotate(const Quaternion& turn, Space space) {
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion turn = angleAxis(degrees, axis);
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

Transform* Transform::parent() const {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

size_t Transform::childCount() const {
  return owner_->children_.size();
}

Transform& Transform::getChild(size_t index) const {
  return owner_->child(index).transform_;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  owner_->setParent(parent ? parent->owner_ : nullptr, keepWorld);
}

}  // namespace orb
