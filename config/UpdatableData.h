#pragma once
// Base of every configuration asset. `autoUpdate` asks the design-time preview to redraw when the
// asset changes.
namespace orb {

struct UpdatableData {
  bool autoUpdate = false;
  virtual ~UpdatableData();
};

}  // namespace orb
