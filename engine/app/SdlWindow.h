#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is
// all there is), its events, and the player's input from them.
//
// Implemented: resizable, high-DPI aware window (sizes in framebuffer pixels throughout), F11
// toggles full screen (and the game may ask for it), minimising and focus loss are reported so the
// loop and the game can pause; keyboard (arrows, A/D/W/S, and the menu and pause keys of
// InputButton), the first game controller's left stick, d-pad, A, B and Start, touch screens, and
// the left mouse button as a touch. Touch and mouse positions are pixels of the framebuffer with
// the origin at the bottom left.
#include <array>
#include <cstdint>
#include <string>

#include "engine/input/AxisFilter.h"
#include "engine/input/Input.h"
#include "engine/input/TouchTracker.h"

struct SDL_Window;
union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace orb {

struct WindowOptions {
  int width = 540;  // window size in screen units (the framebuffer may have more pixels)
  int height = 960;
  std::string title = "Orbitfall";
  bool fullscreen = false;
  bool multisample = true;  // 4x antialiasing when the driver offers it
};

class SdlWindow {
 public:
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and makes its GL context current. False, with error(), when there is no
  // display (SDL's invisible "offscreen" and "dummy" drivers count as none unless SDL_VIDEODRIVER
  // asks for them), no usable GL, or ORBITFALL_GL holds an unknown value.
  bool open(const WindowOptions& options);

  // ORBITFALL_GL: unset, empty or "core" (OpenGL 3.3 core first) or "es" (OpenGL ES 3.0 first).
  // Empty when it is one of those, else the message for the player.
  static std::string glChoiceProblem();
  const std::string& error() const { return error_; }
  bool isGles() const { return gles_; }

  // Handles the pending events; false once the window was asked to close.
  bool pollEvents();
  // Sleeps until an event comes or the time is up (while minimised).
  void waitEvents(int timeoutMs);
  bool minimized() const { return minimized_; }

  // The input for the coming frame: axes, touches, screen size. realSeconds: the real frame time.
  void fillInput(Input& input, float realSeconds);
  int drawableWidth() const;
  int drawableHeight() const;

  void setVSync(bool on);
  void toggleFullscreen();
  void setFullscreen(bool on);
  void swap();

 private:
  void handle(const SDL_Event& e);
  void openController(int deviceIndex);
  // A window of the given context kind (0 OpenGL 3.3 core, 1 ES 3.0) and multisampling, with its
  // context current; false (nothing left open) when the driver offers none.
  bool createWindow(const WindowOptions& o, int kindIndex, int samples, std::uint32_t flags);
  void closeWindow();
  // The current context draws in software (Mesa's llvmpipe and the like).
  bool softwareRenderer() const;
  void press(InputButton b);
  void keyDown(int key, bool repeat);
  void controllerButtonDown(int button);
  void stickMoves(float x, float y);
  Vector2 mouseToPixels(int x, int y) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SDL_GameController* controller_ = nullptr;
  std::int32_t controllerId_ = -1;
  bool gles_ = false;
  bool minimized_ = false;
  bool quit_ = false;
  bool initialized_ = false;
  int vsync_ = -1;
  std::string error_;
  TouchTracker touches_;
  bool mouseSeen_ = false;  // the pointer is over the window
  Vector2 mouse_{0.0f};     // framebuffer pixels, origin bottom left
  float wheel_ = 0.0f;      // notches since the last frame, positive away from the user
  AxisFilter horizontal_, vertical_;
  std::array<bool, static_cast<size_t>(InputButton::Count)> pressed_{};  // since the last frame
  bool focusLost_ = false;                                               // since the last frame
  bool stickArmed_ = true;
};

}  // namespace orb
