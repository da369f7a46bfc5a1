/* SDL's own configuration for emscripten, with what SDL's CMake build finds or sets for this
   platform added: the C library functions its checks find, and the subsystems it picks (dummy
   haptics, no dynamic loading, no atomics library, the virtual joystick, and the dummy and
   offscreen video drivers beside the browser's). So the library is the one that build makes,
   without the minutes its checks take. */
#ifndef SDL_config_h_
#define SDL_config_h_

#include "SDL_config_emscripten.h"
#include "SDL_platform.h"

#define HAVE_LIBC 1
#define HAVE_FLOAT_H 1
#define HAVE_STDDEF_H 1
#define HAVE_FOPEN64 1
#define HAVE_GETAUXVAL 1
#define HAVE_INDEX 1
#define HAVE_RINDEX 1
#define HAVE_STRCASESTR 1
#define HAVE__EXIT 1
#define HAVE_POLL 1
#define HAVE_O_CLOEXEC 1

#undef SDL_HAPTIC_DISABLED
#define SDL_HAPTIC_DUMMY 1
#undef SDL_HIDAPI_DISABLED
#undef SDL_LOADSO_DLOPEN
#define SDL_LOADSO_DISABLED 1
#define SDL_LOADSO_DUMMY 1
#define SDL_ATOMIC_DISABLED 1
#define SDL_JOYSTICK_VIRTUAL 1
#define SDL_VIDEO_DRIVER_DUMMY 1
#define SDL_VIDEO_DRIVER_OFFSCREEN 1

#endif /* SDL_config_h_ */
