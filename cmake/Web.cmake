# The web build (emscripten, WebGL 2): the same targets and sources as the desktop, with the
# libraries that the desktop finds through pkg-config made up here from scripts/web-libs' install
# prefix, and the header-only ones copied from the host's Debian packages (a copy, so that no host
# system folder is on the web compiler's include path).
set(ORBITFALL_WEB_LIBS "" CACHE PATH "Install prefix of the web libraries (scripts/web-libs)")
if(NOT EXISTS "${ORBITFALL_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "ORBITFALL_WEB_LIBS (${ORBITFALL_WEB_LIBS}) holds no web libraries: run scripts/web")
endif()
set(web_libs "${ORBITFALL_WEB_LIBS}")
set(stage "${CMAKE_BINARY_DIR}/web-include")

file(COPY /usr/include/glm /usr/include/nlohmann DESTINATION "${stage}")
file(GLOB stb_headers /usr/include/stb/*.h)
file(COPY ${stb_headers} DESTINATION "${stage}/stb")
# emscripten's libc++ has only <experimental/coroutine>; the next libc++'s <coroutine> works on it
# but for one comparison that needs a library function this one lacks.
set(llvm14 /usr/lib/llvm-14/include/c++/v1)
file(COPY "${llvm14}/coroutine" DESTINATION "${stage}/coroutine-include")
file(GLOB coroutine_parts "${llvm14}/__coroutine/*.h")
file(COPY ${coroutine_parts} DESTINATION "${stage}/coroutine-include/__coroutine")
file(READ "${stage}/coroutine-include/__coroutine/coroutine_handle.h" handle)
string(REPLACE "compare_three_way()(__x.address(), __y.address())" "__x.address() <=> __y.address()"
       handle "${handle}")
file(WRITE "${stage}/coroutine-include/__coroutine/coroutine_handle.h" "${handle}")

function(web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

web_library(PkgConfig::SDL2 INCLUDES "${web_libs}/include/SDL2" LIBS "${web_libs}/lib/libSDL2.a")
web_library(PkgConfig::SDL2_MIXER INCLUDES "${web_libs}/include/SDL2"
            LIBS "${web_libs}/lib/libSDL2_mixer.a")
web_library(PkgConfig::BULLET INCLUDES "${web_libs}/include/bullet"
            LIBS "${web_libs}/lib/libBulletDynamics.a;${web_libs}/lib/libBulletCollision.a;${web_libs}/lib/libLinearMath.a")
web_library(PkgConfig::EPOXY)       # WebGL 2 needs no loader
web_library(PkgConfig::FONTCONFIG)  # the fonts ship in the data package
web_library(glm::glm INCLUDES "${stage}")
web_library(nlohmann_json::nlohmann_json INCLUDES "${stage}")
set(STB_INCLUDE_DIR "${stage}/stb")
# Debian's libstb carries the implementations on the desktop; here they are compiled in.
add_library(stb STATIC "${CMAKE_CURRENT_SOURCE_DIR}/web/StbImplementation.cpp")
target_include_directories(stb SYSTEM PRIVATE "${STB_INCLUDE_DIR}")

# Asset errors are exceptions; the routines' symmetric transfer needs wasm tail calls; web/include
# fills in what this standard library lacks.
add_compile_options(-fwasm-exceptions -mtail-call "SHELL:-isystem ${stage}/coroutine-include"
                    "SHELL:-isystem ${CMAKE_CURRENT_SOURCE_DIR}/web/include")
add_link_options(-fwasm-exceptions -mtail-call)
# -O2 and no debug info: the optimiser's and wasm-opt's -O3 cost minutes a fresh build and gain
# little here.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# The native builds hold the warnings to -Werror; this compiler's extra ones should not stop a
# web build of code that is clean there.
add_compile_options(-Wno-error)

# The page: html from web/shell.html, the game's js and wasm, and one data package with the assets
# and the two fonts of the interface.
function(orbitfall_web_page target)
  set(web "${CMAKE_CURRENT_SOURCE_DIR}/web")
  set(fonts /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  # Sound starts after the page's first touch or key (browsers ask for a gesture). The names start
  # with a dollar sign, which no generator passes through unharmed: a response file carries them.
  file(WRITE "${CMAKE_BINARY_DIR}/web-audio.rsp"
       "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sMINIFY_HTML=0 -lidbfs.js
    "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,ccall"
    "@${CMAKE_BINARY_DIR}/web-audio.rsp"
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  # The data package is made at link time: a changed asset or page must relink.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               "${web}/shell.html;${web}/pre.js;${assets}")
endfunction()

# The libraries' sources share one precompiled header of the standard, glm and json headers most
# of them include (a third less compile time; only the web build, so the desktop builds still catch
# a missing include).
function(orbitfall_web_precompiled first)
  target_precompile_headers(${first} PRIVATE <algorithm> <cmath> <cstdint> <cstdio> <filesystem>
                            <functional> <map> <memory> <optional> <string> <string_view>
                            <unordered_map> <vector> <glm/glm.hpp> <nlohmann/json.hpp>)
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} REUSE_FROM ${first})
  endforeach()
endfunction()
