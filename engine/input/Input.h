#pragma once
// The player's input as the game reads it: named axes in -1..1, touches in pixels (origin at the
// bottom left) with finger ids, and the screen size. A backend fills it at the start of each frame
// (the SDL window from its events, the headless backend from a script).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace orb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Presses that menus and pausing react to, whatever device made them: arrow keys, the d-pad or a
// flick of the left stick move; Enter / Space / gamepad A submit; Escape / Backspace / gamepad B
// cancel; Escape, P and gamepad Start pause. (Escape is both a cancel and a pause: menus take it as
// the one, a run as the other.)
enum class InputButton : std::uint8_t { Up, Down, Left, Right, Submit, Cancel, Pause, Count };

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

  // Presses of this frame: the backend sets them before the frame, the Engine clears them after it.
  bool getButtonDown(InputButton b) const { return buttons_[static_cast<size_t>(b)]; }
  void pressButton(InputButton b) { buttons_[static_cast<size_t>(b)] = true; }
  void clearButtons() { buttons_.fill(false); }

  // The window had the focus taken away (or was minimised) since the last frame; cleared with the
  // buttons. Headless runs never lose it unless a test says so.
  bool focusLost() const { return focusLost_; }
  void setFocusLost(bool lost) { focusLost_ = lost; }

  // Full screen, where the backend has a window: the state it reports, and a change the game asks
  // for, which the backend takes and applies before the next frame.
  bool fullScreen() const { return fullScreen_; }
  void setFullScreen(bool on) { fullScreen_ = on; }
  void requestFullScreen(bool on) { fullScreenRequest_ = on; }
  std::optional<bool> takeFullScreenRequest() { return std::exchange(fullScreenRequest_, {}); }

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
  std::array<bool, static_cast<size_t>(InputButton::Count)> buttons_{};
  bool focusLost_ = false;
  bool fullScreen_ = false;
  std::optional<bool> fullScreenRequest_;
};

}  // namespace orb
