#pragma once
// Keyboard and gamepad use of the menus: the arrow keys, the d-pad or the stick move a visible
// focus frame between the buttons of the screen on top, Enter / gamepad A presses the focused one
// and Escape / gamepad B closes that screen (not on the frame it came on top: the press that
// opened it, like Escape pausing a run, does not close it too). The focus shows only once a move
// was made (touch and mouse players never see it) and goes when its button goes.
//
// Screens are layers, tried in order: the first whose root is active in the hierarchy is the one
// on top. Layers are added by the scene builder, each with what closing it does (none: nothing).
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class Selectable;

class MenuNavigation : public Behaviour {
  ORB_COMPONENT(MenuNavigation)
 public:
  struct Layer {
    Ref<GameObject> root;
    std::function<void()> onCancel;
  };

  void Update() override;
  // After the UI's layout of the frame: the frame follows its button.
  void LateUpdate() override;

  void addLayer(Ref<GameObject> root, std::function<void()> onCancel = {});
  // The focused control's object, if any.
  GameObject* focused() const { return focused_.get(); }

  std::vector<Layer> layers;   // topmost first
  Ref<GameObject> focusFrame;  // on a canvas of its own above every screen

 private:
  const Layer* topLayer() const;
  void move(const std::vector<Selectable*>& controls, Vector2 direction);

  Ref<GameObject> focused_;
  Ref<GameObject> focusedRoot_;
};

}  // namespace orb
