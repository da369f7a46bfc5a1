#pragma once
// An on/off control: a press (as a button's) flips isOn and runs the value listeners with the new
// value. The descendant named `graphicName` (the check mark) is shown exactly while the toggle is
// on; the UI system keeps it so every frame, so a toggle copied from a template looks right too.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"

namespace orb {

class Toggle : public Selectable {
  ORB_COMPONENT(Toggle)
 public:
  Toggle() = default;
  Toggle(const Toggle&) = default;

  UiKind uiKind() const override { return UiKind::Toggle; }

  std::string graphicName = "Checkmark";
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Runs the listeners when the value changes and `notify` is set.
  void setIsOn(bool on, bool notify = true);
  void press();
  // Shows or hides the check mark to match isOn.
  void syncGraphic();

 private:
  bool isOn_ = false;
};

}  // namespace orb
