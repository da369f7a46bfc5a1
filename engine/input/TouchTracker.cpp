/*
 * Collects device events into per-finger flags, which frame() turns into one phase per finger and
 * then resets. A lift only marks the finger; frame() removes it after its end has been reported,
 * so events must come in before that call.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace orb {

TouchTracker::Finger* TouchTracker::find(std::int64_t source) {
  for (Finger& f : fingers_) {
    // A lifted finger no longer matches, so the same source can go down again as a new finger
    // while the old one awaits its end.
    if (f.source == source && !f.lifted) return &f;
  }
  return nullptr;
}

bool TouchTracker::isDown(std::int64_t source) const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& f) { return f.source == source && !f.lifted; });
}

int TouchTracker::freeId() const {
  // Lifted fingers still in the list keep their ids taken, so two touches in one frame never share
  // one.
  for (int id = 0;; ++id) {
    const bool used =
        std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    if (!used) return id;
  }
}

void TouchTracker::down(std::int64_t source, Vector2 pixel) {
  if (Finger* f = find(source)) {  // a missed lift: treat as a move
    move(source, pixel);
    (void)f;
    return;
  }
  fingers_.push_back({source, freeId(), pixel});
}

void TouchTracker::move(std::int64_t source, Vector2 pixel) {
  if (Finger* f = find(source)) {
    if (f->position != pixel) f->moved = true;
    f->position = pixel;
  }
}

void TouchTracker::up(std::int64_t source, Vector2 pixel) {
  if (Finger* f = find(source)) {
    f->position = pixel;
    f->lifted = true;
  }
}

void TouchTracker::cancelAll() {
  for (Finger& f : fingers_) {
    if (!f.lifted) f.canceled = f.lifted = true;
  }
}

std::vector<Touch> TouchTracker::frame() {
  std::vector<Touch> out;
  out.reserve(fingers_.size());
  for (Finger& f : fingers_) {
    TouchPhase phase = TouchPhase::Stationary;
    // Began outranks a lift in the same frame; the erase below spares such a finger, and with
    // began cleared it ends next frame.
    if (f.began) {
      phase = TouchPhase::Began;
    } else if (f.lifted) {
      phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    } else if (f.moved) {
      phase = TouchPhase::Moved;
    }
    out.push_back({f.id, f.position, phase});
  }
  // Lifted fingers go once their end was reported; ones that began this frame end next frame.
  std::erase_if(fingers_, [](const Finger& f) { return f.lifted && !f.began; });
  for (Finger& f : fingers_) {
    f.began = false;
    f.moved = false;
  }
  return out;
}

}  // namespace orb
