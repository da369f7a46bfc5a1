/*
 * Puts the engine in an SDL window: it opens one with a GL context, turns events and device state
 * into the frame's Input, and swaps the buffers. open() has to succeed before events are read or
 * frames are shown. Events pass through handle(), which gathers presses, touches, wheel and focus
 * loss in members; fillInput() then hands these to the Input together with the keys and stick as
 * they stand at that moment, and clears what counts for one frame only. Mouse and touch positions
 * become drawable pixels with y growing upwards.
 */
#include "engine/app/SdlWindow.h"

#include <SDL.h>  // window, events, GL context, game controllers
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/app/KeyBindings.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"

namespace orb {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
// The mouse's finger key; SDL's own finger ids are never this.
constexpr std::int64_t kMouseFinger = std::numeric_limits<std::int64_t>::min();

// OpenGL 3.3 core first; ES 3.0 (the web build's GL) as the fallback.
struct ContextKind {
  int profile, major, minor;
  bool gles;
};
// open() relies on exactly two entries in this order: its 1 - k swaps them when ES is to come
// first.
constexpr ContextKind kKinds[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                  {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};

// The leak checker names a leak's library from the libraries loaded at exit. The GL driver and
// the libraries it pulls in are unloaded when the context goes, which would leave their own
// allocations nameless and so beyond a suppression by library (tests/lsan.supp). Under the
// sanitizers they stay loaded to the end.
void keepLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // The main program is listed with an empty name and is skipped.
        if (info->dlpi_name && *info->dlpi_name) {
          // RTLD_NOLOAD only finds a library that is already loaded and RTLD_NODELETE marks it to
          // stay; the dlclose then gives back just the handle taken here.
          if (void* h = ::dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            ::dlclose(h);
        }
        return 0;
      },
      nullptr);
#endif
}
}  // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
  // The context goes before its window and the subsystems go last. Each step has its own test, so
  // a window whose open() stopped half way is cleaned up too.
  if (controller_) SDL_GameControllerClose(controller_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (initialized_) SDL_QuitSubSystem(kSubsystems);
}

std::string SdlWindow::glChoiceProblem() {
  const char* want = std::getenv("ORBITFALL_GL");
  // Unset and empty both mean no preference. The match is exact, so "ES" is refused.
  if (!want || !*want || std::string(want) == "core" || std::string(want) == "es") return {};
  return "ORBITFALL_GL must be \"core\" or \"es\" (or unset), not \"" + std::string(want) + "\"";
}

bool SdlWindow::open(const WindowOptions& o) {
  if (std::string problem = glChoiceProblem(); !problem.empty()) {
    error_ = problem;
    return false;
  }
  // Touches reach the game as touches only; the mouse as the mouse only (we make it finger 0).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Set at once, so the destructor also shuts SDL down when a later step of open() fails.
  initialized_ = true;
  // With no display SDL falls back to drivers that draw nowhere; a window nobody sees is no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // An invisible driver is accepted only when it was asked for by name: SDL_VIDEODRIVER=dummy
  // passes, while SDL choosing dummy by itself is an error.
  if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
      !(asked && std::string(asked) == driver)) {
    error_ = std::string(
                 "no display (DISPLAY and WAYLAND_DISPLAY unset or not answering; SDL "
                 "offered only its invisible \"") +
             driver + "\" driver)";
    return false;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // ORBITFALL_GL=es asks for ES first: the web build's GL, checked on the desktop.
  const char* want = std::getenv("ORBITFALL_GL");
#ifdef __EMSCRIPTEN__
  const bool esFirst = true;  // WebGL 2 is ES 3.0; asked for as 3.3 core it would pass for that
  (void)want;
#else
  const bool esFirst = want && std::string(want) == "es";
#endif
  // A software rasteriser (Mesa's llvmpipe under Xvfb) pays for multisampling in hundreds of
  // milliseconds at start-up and in every frame: the window is made plain and hidden first, and
  // only a hardware renderer is given its antialiased one in its place. (A web page has one canvas
  // whose first context keeps its attributes: there the antialiased one is asked for at once.)
#ifdef __EMSCRIPTEN__
  const bool probe = false;
#else
  const bool probe = o.multisample;
#endif
  for (int k = 0; k < 2 && !context_; ++k) {
    // With esFirst, k = 0 tries entry 1 (ES) and k = 1 entry 0 (core); otherwise the order is the
    // table's. The loop ends with the first context made.
    const int kind = esFirst ? 1 - k : k;
    if (!probe) {
      // Four samples are tried first and none second. This works because a failed createWindow
      // leaves no window or context behind.
      if (!(o.multisample && createWindow(o, kind, 4, flags))) createWindow(o, kind, 0, flags);
    } else if (createWindow(o, kind, 0, flags | SDL_WINDOW_HIDDEN)) {
      if (softwareRenderer()) {
        SDL_ShowWindow(window_);
      } else {
        // The sample count is fixed when the window and context are made, so the probe has to be
        // replaced, not changed. It must be closed first, as createWindow overwrites both
        // pointers.
        closeWindow();
        if (!createWindow(o, kind, 4, flags)) createWindow(o, kind, 0, flags);
      }
    }
  }
  if (!context_) {
    error_ = std::string("no OpenGL 3.3 or ES 3.0 window: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  keepLibrariesLoaded();
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  setVSync(false);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) openController(i);
  }
  return true;
}

// Makes the window and its context as a pair: on false both members are null, which the fallbacks
// in open() depend on. On true gles_ tells which kind was made.
bool SdlWindow::createWindow(const WindowOptions& o, int kindIndex, int samples,
                             std::uint32_t flags) {
  const ContextKind& kind = kKinds[kindIndex];
  // The attributes are global to SDL and would carry over from the attempt before. They have to be
  // set before SDL_CreateWindow, which picks the pixel format by them.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(o.width, 1), std::max(o.height, 1), flags);
  if (!window_) return false;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    closeWindow();
    return false;
  }
  gles_ = kind.gles;
  return true;
}

void SdlWindow::closeWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // The loop in open() tests context_, and the destructor tests both pointers, so neither may be
  // left dangling.
  context_ = nullptr;
  window_ = nullptr;
}

bool SdlWindow::softwareRenderer() const {
  const std::string renderer = GlRenderer::describe();
  // Found anywhere in the description, since drivers add versions and other details to the name. A
  // renderer that matches none of these counts as hardware and gets the antialiased window.
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
    if (renderer.find(software) != std::string::npos) return true;
  }
  return false;
}

void SdlWindow::openController(int deviceIndex) {
  // One controller at a time: the first opened stays in use and others are ignored until it is
  // removed.
  if (controller_) return;
  controller_ = SDL_GameControllerOpen(deviceIndex);
  if (controller_) {
    // A device index is good only for opening. Button and removal events carry the instance id, so
    // that is what handle() compares with.
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    Log::line(std::string("input: game controller ") + SDL_GameControllerName(controller_));
  }
}

Vector2 SdlWindow::mouseToPixels(int x, int y) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(std::max(w, 1));
  const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(std::max(h, 1));
  // Events give window units with y downwards. In an 800x600 window with a 1600x1200 drawable both
  // scales are 2, so 100, 50 becomes 200, 1100.
  return {static_cast<float>(x) * sx, static_cast<float>(h - y) * sy};
}

void SdlWindow::handle(const SDL_Event& e) {
  const float dw = static_cast<float>(drawableWidth()), dh = static_cast<float>(drawableHeight());
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        minimized_ = true;
        focusLost_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
        minimized_ = false;
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        // fillInput() then reports no mouse, unless the left button is still held in a drag out of
        // the window.
        mouseSeen_ = false;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        touches_.cancelAll();  // a button held while the focus went never reports its release
        focusLost_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
      }
      break;
    case SDL_KEYDOWN:
      // Repeats are ignored, or holding F11 would flip the window back and forth.
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
      keyDown(e.key.keysym.sym, e.key.repeat != 0);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (controller_ && e.cbutton.which == controllerId_) controllerButtonDown(e.cbutton.button);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events that SDL makes from touches are skipped, as the finger events below report
      // the same touch.
      if (e.button.which != SDL_TOUCH_MOUSEID) {
        mouse_ = mouseToPixels(e.button.x, e.button.y);
        mouseSeen_ = true;
        if (e.button.button == SDL_BUTTON_LEFT) {
          if (e.type == SDL_MOUSEBUTTONDOWN) {
            touches_.down(kMouseFinger, mouse_);
          } else {
            touches_.up(kMouseFinger, mouse_);
          }
        }
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        mouse_ = mouseToPixels(e.motion.x, e.motion.y);
        mouseSeen_ = true;
        touches_.move(kMouseFinger, mouse_);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        const float notches = static_cast<float>(e.wheel.y);
        // Added up because a frame may see several wheel events. A flipped direction means that
        // the sign was reversed, so it is turned back.
        wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
      }
      break;
    case SDL_FINGERDOWN:
      // SDL gives finger positions as fractions with y downwards: a y of 0.25 on a drawable 1920
      // high becomes 1440 from the bottom.
      touches_.down(e.tfinger.fingerId, {e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh});
      break;
    case SDL_FINGERMOTION:
      touches_.move(e.tfinger.fingerId, {e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh});
      break;
    case SDL_FINGERUP:
      touches_.up(e.tfinger.fingerId, {e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh});
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index, unlike the instance id of the removal event
      // below.
      openController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ && e.cdevice.which == controllerId_) {
        SDL_GameControllerClose(controller_);
        // Cleared before the loop, because openController does nothing while a controller is set.
        // The loop then takes over another one that is still plugged in.
        controller_ = nullptr;
        controllerId_ = -1;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
          if (SDL_IsGameController(i)) openController(i);
        }
      }
      break;
    default:
      break;
  }
}

// Empties the event queue and returns false once a quit or close was seen.
bool SdlWindow::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    handle(e);
  return !quit_;
}

void SdlWindow::waitEvents(int timeoutMs) {
  SDL_Event e;
  // Sleeps until an event comes or the time is up and handles at most that one; the rest stay
  // queued for pollEvents().
  if (SDL_WaitEventTimeout(&e, timeoutMs)) handle(e);
}

void SdlWindow::press(InputButton b) {
  // A flag, not a count: two presses of a button between two fillInput() calls reach the game as
  // one.
  pressed_[static_cast<size_t>(b)] = true;
}

void SdlWindow::keyDown(int key, bool repeat) {
  for (InputButton b : buttonsForKey(key, repeat))
    press(b);
}

void SdlWindow::controllerButtonDown(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      press(InputButton::Up);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      press(InputButton::Down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      press(InputButton::Left);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      press(InputButton::Right);
      break;
    case SDL_CONTROLLER_BUTTON_A:
      press(InputButton::Submit);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      press(InputButton::Cancel);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      press(InputButton::Pause);
      break;
    default:
      break;
  }
}

// A push of the stick past half way is one move; it must come back near the middle to move again.
void SdlWindow::stickMoves(float x, float y) {
  // The gap between the limits stops a trembling stick from repeating. Going 0.7, 0.5, 0.65
  // presses once; only after a value under 0.3, on both axes, can it press again. A diagonal push
  // past 0.6 on both axes presses two buttons.
  constexpr float kPush = 0.6f, kRest = 0.3f;
  if (stickArmed_) {
    if (y > kPush) press(InputButton::Up);
    if (y < -kPush) press(InputButton::Down);
    if (x > kPush) press(InputButton::Right);
    if (x < -kPush) press(InputButton::Left);
    if (std::max(std::abs(x), std::abs(y)) > kPush) stickArmed_ = false;
  } else if (std::max(std::abs(x), std::abs(y)) < kRest) {
    stickArmed_ = true;
  }
}

// Called once a frame, after the events are handled. It uses up the presses, the wheel and the
// focus loss, so a second call for the same frame would miss them.
void SdlWindow::fillInput(Input& input, float realSeconds) {
  if (const std::optional<bool> full = input.takeFullScreenRequest()) setFullscreen(*full);
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  const auto held = [k](int scancode) { return k[scancode] != 0; };
  int keysX = steeringKeys(true, held);
  int keysY = steeringKeys(false, held);
  float stickX = 0, stickY = 0;
  if (controller_) {
    const auto axis = [&](SDL_GameControllerAxis a) {
      // The axis runs from -32768 to 32767, so the lowest value would come out just under -1
      // without the clamp.
      return std::max(-1.0f,
                      static_cast<float>(SDL_GameControllerGetAxis(controller_, a)) / 32767.0f);
    };
    const auto button = [&](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(controller_, b) ? 1 : 0;
    };
    stickX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    stickY = -axis(SDL_CONTROLLER_AXIS_LEFTY);  // SDL's stick y grows downwards
    // The D-pad adds to the keys: a right key with the D-pad's right makes 2, cut to 1 below, and
    // opposite directions cancel to 0.
    keysX += button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    keysY += button(SDL_CONTROLLER_BUTTON_DPAD_UP) - button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  }
  // Must come before pressed_ is handed over, so that a stick push counts in this frame and not
  // the next.
  stickMoves(stickX, stickY);
  for (size_t i = 0; i < pressed_.size(); ++i) {
    if (pressed_[i]) input.pressButton(static_cast<InputButton>(i));
  }
  pressed_.fill(false);
  if (focusLost_) input.setFocusLost(true);
  focusLost_ = false;
  input.setFullScreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
  input.setAxis("Horizontal", horizontal_.update(std::clamp(keysX, -1, 1), stickX, realSeconds));
  input.setAxis("Vertical", vertical_.update(std::clamp(keysY, -1, 1), stickY, realSeconds));
  input.setTouches(touches_.frame());
  input.setScreenSize(drawableWidth(), drawableHeight());
  if (mouseSeen_ || touches_.isDown(kMouseFinger)) {
    input.setMouse(mouse_, wheel_);
  } else {
    input.clearMouse();
  }
  // Reset even when no mouse was reported, so old notches do not turn up in a later frame.
  wheel_ = 0.0f;
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least 1, also without a window, which keeps the value usable as a divisor or a viewport
  // size.
  return std::max(w, 1);
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::max(h, 1);
}

void SdlWindow::setVSync(bool on) {
  const int want = on ? 1 : 0;
  if (want == vsync_) return;
  // Remembered before the driver answers, so a refusal is logged once and not on each repeated
  // request.
  vsync_ = want;
  if (SDL_GL_SetSwapInterval(want) != 0 && on) Log::line("window: vertical sync is not available");
}

void SdlWindow::toggleFullscreen() {
  // Asks the window for its state instead of keeping a copy. SDL's desktop mask includes the plain
  // fullscreen bit, so both kinds of fullscreen count as on.
  setFullscreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
}

void SdlWindow::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace orb
