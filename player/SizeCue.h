#pragma once
// The cue on a body that would kill the meteor: the danger mark round a planet or a satellite
// (its renderers and those of its children), shown exactly while the meteor's size fails that
// body's smash test (the same test the contact rule makes), so the danger reads by shape, not by
// colour alone. It sits on a child of the tagged object and lies flat in the game plane whatever
// way the body is turned.
#include <cstdint>
#include <optional>

#include "engine/scene/Behaviour.h"

namespace orb {

class SizeCue : public Behaviour {
  ORB_COMPONENT(SizeCue)
 public:
  void Start() override;
  // Only the rings' look changes (nothing reads them but drawing): left out while nothing draws,
  // and right again on the first frame that draws.
  void LateUpdate() override;
  bool lateUpdateOnlyLooks() const override { return true; }

  // Shown whatever the meteor: a gallery of bodies as they look when too large to smash.
  bool shownAlways = false;

  // Whether the cue shows now.
  bool showing() const { return showing_; }

 private:
  void show(bool on);
  bool showing_ = true;
  // The body's smash threshold, kept while the shape of the chain above stays (a copy works it
  // out afresh: it hangs elsewhere).
  struct Threshold {
    Threshold() = default;
    Threshold(const Threshold&) {}
    Threshold& operator=(const Threshold&) = delete;
    bool known = false;
    std::uint32_t shapeVersion = 0;
    std::optional<float> value;
  } threshold_;
};

}  // namespace orb
