// SDL and its mixer, loaded when the program first calls one of their functions: a run that opens
// no window and plays no sound (headless) never loads them, nor the many libraries they pull in
// (display servers, sound servers, codecs), whose loading and relocation is a good part of a short
// run's start-up. Each function the engine calls is defined here under its own name and forwards
// to the library's, so the callers are written as against SDL itself.
//
// The web build links SDL into the page and has none of this.
#if !defined(__EMSCRIPTEN__)

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kSdl = "libSDL2-2.0.so.0";
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";

// A library that cannot be loaded leaves nothing to fall back on: the program ends, naming it.
void* symbol(const char* library, const char* name) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);  // the loaded one after the first time
  void* fn = handle ? dlsym(handle, name) : nullptr;
  if (!fn) {
    std::fprintf(stderr, "orbitfall: cannot load %s from %s: %s\n", name, library, dlerror());
    std::abort();
  }
  return fn;
}

}  // namespace

#define ORB_FORWARD(library, result, name, params, args)                              \
  extern "C" result name params {                                                     \
    static const auto fn = reinterpret_cast<decltype(&name)>(symbol(library, #name)); \
    return fn args;                                                                   \
  }

// clang-format off
ORB_FORWARD(kMixer, int, Mix_AllocateChannels, (int numchans), (numchans))
ORB_FORWARD(kMixer, void, Mix_CloseAudio, (), ())
ORB_FORWARD(kMixer, int, Mix_FadeOutChannel, (int which, int ms), (which, ms))
ORB_FORWARD(kMixer, void, Mix_FreeChunk, (Mix_Chunk* chunk), (chunk))
ORB_FORWARD(kMixer, int, Mix_HaltChannel, (int channel), (channel))
ORB_FORWARD(kMixer, int, Mix_OpenAudioDevice, (int frequency, Uint16 format, int channels, int chunksize, const char* device, int allowed_changes), (frequency, format, channels, chunksize, device, allowed_changes))
ORB_FORWARD(kMixer, void, Mix_Pause, (int channel), (channel))
ORB_FORWARD(kMixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
ORB_FORWARD(kMixer, int, Mix_Playing, (int channel), (channel))
ORB_FORWARD(kMixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels))
ORB_FORWARD(kMixer, Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8* mem, Uint32 len), (mem, len))
ORB_FORWARD(kMixer, void, Mix_Resume, (int channel), (channel))
ORB_FORWARD(kMixer, int, Mix_Volume, (int channel, int volume), (channel, volume))
ORB_FORWARD(kSdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
ORB_FORWARD(kSdl, void, SDL_DestroyWindow, (SDL_Window* window), (window))
ORB_FORWARD(kSdl, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window* window), (window))
ORB_FORWARD(kSdl, void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
ORB_FORWARD(kSdl, void, SDL_GL_GetDrawableSize, (SDL_Window* window, int* w, int* h), (window, w, h))
ORB_FORWARD(kSdl, int, SDL_GL_MakeCurrent, (SDL_Window* window, SDL_GLContext context), (window, context))
ORB_FORWARD(kSdl, void, SDL_GL_ResetAttributes, (), ())
ORB_FORWARD(kSdl, int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
ORB_FORWARD(kSdl, int, SDL_GL_SetSwapInterval, (int interval), (interval))
ORB_FORWARD(kSdl, void, SDL_GL_SwapWindow, (SDL_Window* window), (window))
ORB_FORWARD(kSdl, void, SDL_GameControllerClose, (SDL_GameController* gamecontroller), (gamecontroller))
ORB_FORWARD(kSdl, Sint16, SDL_GameControllerGetAxis, (SDL_GameController* gamecontroller, SDL_GameControllerAxis axis), (gamecontroller, axis))
ORB_FORWARD(kSdl, Uint8, SDL_GameControllerGetButton, (SDL_GameController* gamecontroller, SDL_GameControllerButton button), (gamecontroller, button))
ORB_FORWARD(kSdl, SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController* gamecontroller), (gamecontroller))
ORB_FORWARD(kSdl, const char*, SDL_GameControllerName, (SDL_GameController* gamecontroller), (gamecontroller))
ORB_FORWARD(kSdl, SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
ORB_FORWARD(kSdl, const char*, SDL_GetCurrentAudioDriver, (), ())
ORB_FORWARD(kSdl, const char*, SDL_GetCurrentVideoDriver, (), ())
ORB_FORWARD(kSdl, const char*, SDL_GetError, (), ())
ORB_FORWARD(kSdl, SDL_Keycode, SDL_GetKeyFromName, (const char* name), (name))
ORB_FORWARD(kSdl, const Uint8*, SDL_GetKeyboardState, (int* numkeys), (numkeys))
ORB_FORWARD(kSdl, SDL_Scancode, SDL_GetScancodeFromName, (const char* name), (name))
ORB_FORWARD(kSdl, Uint32, SDL_GetWindowFlags, (SDL_Window* window), (window))
ORB_FORWARD(kSdl, void, SDL_GetWindowSize, (SDL_Window* window, int* w, int* h), (window, w, h))
ORB_FORWARD(kSdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
ORB_FORWARD(kSdl, SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
ORB_FORWARD(kSdl, SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick* joystick), (joystick))
ORB_FORWARD(kSdl, int, SDL_NumJoysticks, (), ())
ORB_FORWARD(kSdl, int, SDL_PollEvent, (SDL_Event* event), (event))
ORB_FORWARD(kSdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
ORB_FORWARD(kSdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
ORB_FORWARD(kSdl, int, SDL_SetWindowFullscreen, (SDL_Window* window, Uint32 flags), (window, flags))
ORB_FORWARD(kSdl, void, SDL_ShowWindow, (SDL_Window* window), (window))
ORB_FORWARD(kSdl, int, SDL_WaitEventTimeout, (SDL_Event* event, int timeout), (event, timeout))
// clang-format on

#undef ORB_FORWARD

#endif
