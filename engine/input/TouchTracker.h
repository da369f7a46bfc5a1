#pragma once
// Keeps the fingers on the screen between frames and hands out the frame's touches: each finger
// gets the smallest id not in use when it goes down (the mouse's left button is a finger too, so
// with no touch down it is finger 0), keeps it until it lifts, and reports Began on its first
// frame, Moved or Stationary after, and Ended on the frame it lifted. A finger that goes down and
// up between two frames is still seen: Began, then Ended on the next frame. Touches are listed in
// the order their fingers went down.
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

namespace orb {

class TouchTracker {
 public:
  // source: the device's own id of the finger (any value, unique while it is down).
  void down(std::int64_t source, Vector2 pixel);
  void move(std::int64_t source, Vector2 pixel);
  void up(std::int64_t source, Vector2 pixel);
  // Every finger lifts as Canceled (the window lost focus).
  void cancelAll();
  bool isDown(std::int64_t source) const;

  // The touches of this frame; call once a frame, after the frame's events.
  std::vector<Touch> frame();

 private:
  struct Finger {
    std::int64_t source;
    int id;
    Vector2 position;
    bool began = true;
    bool moved = false;
    bool lifted = false;
    bool canceled = false;
  };
  Finger* find(std::int64_t source);
  int freeId() const;

  std::vector<Finger> fingers_;
};

}  // namespace orb
