/*
 * Blends each tracked object between its poses before and after the last fixed step, so drawing
 * can fall between steps. beforeStep() settles the starting pose, afterStep() shifts it into the
 * previous pose and records the new one with its world version, and the drawing queries turn the
 * two into an offset at the current fraction. That version ties the passes together: once a
 * transform's version differs from the recorded one, the object is drawn where it is until a later
 * step records it again.
 */
#include "engine/frame/Interpolation.h"

#include <algorithm>
#include <cstdint>

#include "engine/frame/Interpolated.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace orb {

void Interpolation::add(Interpolated& object) {
  remove(object);
  tracked_.emplace_back(object);
}

void Interpolation::remove(Interpolated& object) {
  const Interpolated* target = &object;
  std::erase_if(tracked_, [target](const Ref<Interpolated>& r) {
    const Interpolated* i = r.get();
    return !i || i == target;
  });
}

// An object moved since its step pose was taken (or never taken) starts the step from where it is.
void Interpolation::beforeStep() {
  // Dropping dead handles here is what lets the loop below dereference without a check.
  std::erase_if(tracked_, [](const Ref<Interpolated>& r) { return !r; });
  for (const Ref<Interpolated>& r : tracked_) {
    Interpolated& i = *r.get();
    const Transform& t = i.transform();
    // With the version unchanged, position_ and rotation_ still hold the last step's result, which
    // afterStep() takes as the new previous pose.
    if (i.recorded_ && t.worldVersion() == i.version_) continue;
    i.position_ = t.position();
    i.rotation_ = t.rotation();
  }
}

void Interpolation::afterStep() {
  for (const Ref<Interpolated>& r : tracked_) {
    Interpolated* i = r.get();
    if (!i) continue;
    const Transform& t = i->transform();
    i->previousPosition_ = i->position_;
    i->previousRotation_ = i->rotation_;
    i->position_ = t.position();  // refreshes the world pose, so the version below is settled
    i->rotation_ = t.rotation();
    i->version_ = t.worldVersion();
    // A step longer than maxBlendDistance counts as a jump: blends() then fails, and the next
    // beforeStep() takes the pose afresh.
    i->recorded_ = glm::distance(i->previousPosition_, i->position_) <= i->maxBlendDistance;
  }
}

bool Interpolation::blends(const Interpolated& i) {
  return i.recorded_ && i.transform().worldVersion() == i.version_;
}

bool Interpolation::blendOffset(const Interpolated& i, float fraction, Matrix4& offset) {
  if (!blends(i)) return false;
  const Vector3 p = glm::mix(i.previousPosition_, i.position_, fraction);
  const Quaternion q = glm::slerp(i.previousRotation_, i.rotation_, fraction);
  // Read right to left: move the stepped position to the origin, turn by the rotation difference,
  // move out to the blended position. Without rotation, from x 0 to 10 at fraction 0.25, a child
  // at x 12 is drawn at 12 - 10 + 2.5 = 4.5.
  offset = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q * glm::inverse(i.rotation_)) *
           glm::translate(Matrix4(1.0f), -i.position_);
  return true;
}

DrawnPoses Interpolation::poses() const {
  DrawnPoses poses;
  for (const Ref<Interpolated>& r : tracked_) {
    Matrix4 offset;
    if (const Interpolated* i = r.get(); i && blendOffset(*i, fraction_, offset))
      poses.offsets.push_back({&i->transform(), offset});
  }
  return poses;
}

bool DrawnPoses::offsetFor(const Transform& t, Matrix4& offset) const {
  if (offsets.empty()) return false;
  for (const Transform* at = &t; at; at = at->parent()) {
    for (const Offset& o : offsets) {
      if (o.at != at) continue;
      offset = o.offset;
      return true;
    }
  }
  return false;
}

Matrix4 DrawnPoses::matrix(const Transform& t) const {
  Matrix4 offset;
  return offsetFor(t, offset) ? offset * t.localToWorldMatrix() : t.localToWorldMatrix();
}

Matrix4 Interpolation::drawnMatrix(const Transform& t) const {
  return poses().matrix(t);
}

Vector3 Interpolation::drawnPosition(const Transform& t) const {
  // As poses().offsetFor(t): the blending object nearest at or above `t` (of two on one
  // transform, the first tracked) carries it. Only that one's offset is worked out.
  const Interpolated* nearest = nullptr;
  size_t nearestDepth = SIZE_MAX;
  for (const Ref<Interpolated>& r : tracked_) {
    const Interpolated* i = r.get();
    if (!i || !blends(*i)) continue;
    size_t depth = 0;
    // The strict depth limit stops the climb once it can't beat the best match, so a tie keeps the
    // first tracked.
    for (const Transform* at = &t; at && depth < nearestDepth; at = at->parent(), ++depth) {
      if (at != &i->transform()) continue;
      nearest = i;
      nearestDepth = depth;
      break;
    }
  }
  if (!nearest) return t.position();
  Matrix4 offset;
  blendOffset(*nearest, fraction_, offset);
  return Vector3(offset * Vector4(t.position(), 1.0f));
}

}  // namespace orb
