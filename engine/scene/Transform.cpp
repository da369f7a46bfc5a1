#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace orb {

void Transform::changed() {
  if (dirty_) return;
  dirty_ = true;
  ++version_;
  for (GameObject* c : owner_->children_)
    c->transform_.changed();
}

void Transform::refresh() const {
  if (!dirty_) return;
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  if (const GameObject* p = owner_->parent_) {
    const Transform& pt = p->transform_;
    pt.refresh();
    world_ = pt.world_ * local;
    worldRotation_ = pt.worldRotation_ * localRotation_;
    worldScale_ = pt.worldScale_ * localScale_;
  } else {
    world_ = local;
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
  localScale_ = s;
  changed();
}

Vector3 Transform::position() const {
  refresh();
  return Vector3(world_[3]);
}

Quaternion Transform::rotation() const {
  refresh();
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  refresh();
  return worldScale_;
}

const Matrix4& Transform::localToWorldMatrix() const {
  refresh();
  return world_;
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
  const Quaternion turn = eulerToQuaternion(eulerDegrees);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotate(const Vector3& axis, float degrees, Space space) {
  const Quaternion turn = angleAxis(degrees, axis);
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
