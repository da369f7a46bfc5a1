#pragma once
// The engine's record of Interpolated objects: their poses around each fixed step, and the pose
// each drawn transform is shown at. The Engine calls beforeStep() and afterStep() around every
// step; renderers and cameras ask drawnMatrix() and drawnPosition().
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace orb {

class Interpolated;
class Transform;

// The offsets of one frame's drawing, taken once so that each drawn transform costs a walk up its
// parents and no lookups. Valid until the scene changes.
struct DrawnPoses {
  struct Offset {
    const Transform* at;
    Matrix4 offset;  // blended pose · stepped pose⁻¹
  };
  std::vector<Offset> offsets;

  // False when nothing at or above `t` is drawn away from its transform.
  bool offsetFor(const Transform& t, Matrix4& offset) const;
  Matrix4 matrix(const Transform& t) const;
};

class Interpolation {
 public:
  void add(Interpolated& object);
  void remove(Interpolated& object);

  void beforeStep();
  void afterStep();
  // The share of a step the accumulated time holds past the last step, 0..1.
  void setFraction(float fraction) { fraction_ = fraction; }
  float fraction() const { return fraction_; }

  // The world matrix `t` is drawn with: its own, carried by the blend of the nearest Interpolated
  // ancestor (or itself) when there is one.
  Matrix4 drawnMatrix(const Transform& t) const;
  Vector3 drawnPosition(const Transform& t) const;
  DrawnPoses poses() const;

  size_t tracked() const { return tracked_.size(); }

 private:
  // Whether the object is drawn away from its stepped pose.
  static bool blends(const Interpolated& i);
  // The blend's change to the stepped world pose; false when the object is drawn as it is.
  static bool blendOffset(const Interpolated& i, float fraction, Matrix4& offset);

  std::vector<Ref<Interpolated>> tracked_;
  float fraction_ = 0.0f;
};

}  // namespace orb
