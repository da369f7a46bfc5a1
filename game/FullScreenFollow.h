#pragma once
// Keeps the stored "FullScreen" setting and the options panel's full-screen toggle with what the
// window reports: a change made outside the toggle (F11, the window manager) is stored for the
// next launch and shown on the toggle. It sits on an object that stays active in the menus and in
// a run; without a window (headless) the state never changes and nothing is written.
#include "engine/scene/Behaviour.h"

namespace orb {

class Toggle;

class FullScreenFollow : public Behaviour {
  ORB_COMPONENT(FullScreenFollow)
 public:
  void Start() override;
  void Update() override;

  // Design time: the options panel's toggle (may be inactive).
  Ref<Toggle> toggle;

 private:
  bool seen_ = false;  // the window's state at the last look
};

}  // namespace orb
