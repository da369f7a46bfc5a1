/*
 * Converts between a rectangle's anchors, offsets and pivot, keeping its position in the
 * Transform's x and y.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace orb {

Vector2 RectTransform::anchoredPosition() const {
  const Vector3& p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vector2 p) {
  const float z = transform().localPosition().z;
  transform().setLocalPosition({p.x, p.y, z});
}

// The pivot is placed inside the new size, so offsetMin() and offsetMax() give these corners back.
void RectTransform::setOffsets(Vector2 lowerLeft, Vector2 upperRight) {
  sizeDelta = upperRight - lowerLeft;
  setAnchoredPosition(lowerLeft + sizeDelta * pivot);
}

void RectTransform::place(Vector2 anchor, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  setAnchoredPosition(position);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  setOffsets({left, bottom}, {-right, -top});
}

// Parent 0 to 200 wide, anchors 0 and 1, sizeDelta -20, pivot 0.5, position 0: size 180, pivot at
// 100, result 10 to 190.
UiRect RectTransform::rectIn(const UiRect& parent) const {
  const Vector2 psize = parent.size();
  const Vector2 aMin = parent.min() + anchorMin * psize;
  const Vector2 aMax = parent.min() + anchorMax * psize;
  const Vector2 size = (aMax - aMin) + sizeDelta;
  const Vector2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition();
  const Vector2 lo = pivotAt - size * pivot;
  return {lo.x, lo.y, lo.x + size.x, lo.y + size.y};
}

}  // namespace orb
