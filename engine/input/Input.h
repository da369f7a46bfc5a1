#pragma once
// The player's input as the game reads it: named axes in -1..1, touches in pixels (origin at the
// bottom left) with finger ids, and the screen size. A backend fills it at the start of each frame
// (the SDL window from its events, the headless backend from a script).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace orb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  float getAxis(std::string_view name) const;
  void setAxis(std::string_view name, float value);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& getTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }

  // The mouse, where there is one (desktop windows): where it is whether or not a button is held
  // (for hover looks) and how far its wheel turned this frame (notches, positive away from the
  // user). Its left button also arrives as touch 0.
  bool hasMouse() const { return hasMouse_; }
  Vector2 mousePosition() const { return mousePosition_; }
  float mouseScrollDelta() const { return mouseScroll_; }
  void setMouse(Vector2 position, float scrollDelta) {
    hasMouse_ = true;
    mousePosition_ = position;
    mouseScroll_ = scrollDelta;
  }
  void clearMouse() {
    hasMouse_ = false;
    mouseScroll_ = 0.0f;
  }

  // Whether a screen point (pixels, origin bottom left) lies over a UI element that takes pointer
  // input. The UI installs the query; with none installed nothing is over UI.
  using PointerOverUi = std::function<bool(Vector2 screenPoint)>;
  void setPointerOverUiQuery(PointerOverUi query) { overUi_ = std::move(query); }
  bool isPointerOverUi(Vector2 screenPoint) const { return overUi_ && overUi_(screenPoint); }

 private:
  float horizontal_ = 0.0f;
  float vertical_ = 0.0f;
  std::vector<Touch> touches_;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  PointerOverUi overUi_;
  bool hasMouse_ = false;
  Vector2 mousePosition_{0.0f};
  float mouseScroll_ = 0.0f;
};

}  // namespace orb
