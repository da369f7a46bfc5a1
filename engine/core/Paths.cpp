#include "engine/core/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace orb {
namespace fs = std::filesystem;

namespace {
fs::path gDataOverride;
fs::path gConfigOverride;

fs::path fromEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? fs::path(v) : fs::path();
}

fs::path ensure(fs::path dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::line("cannot create folder " + dir.string() + ": " + ec.message());
  return dir;
}

fs::path sdlPrefPath() {
  char* p = SDL_GetPrefPath("Orbitfall", "orbitfall");
  if (!p) return fs::current_path() / "orbitfall-data";
  fs::path dir(p);
  SDL_free(p);
  return dir;
}

fs::path xdgConfig() {
  fs::path base = fromEnv("XDG_CONFIG_HOME");
  if (base.empty()) {
    fs::path home = fromEnv("HOME");
    base = home.empty() ? fs::current_path() : home / ".config";
  }
  return base / "orbitfall";
}
}  // namespace

void Paths::setDataDirOverride(const fs::path& dir) {
  gDataOverride = dir;
}
void Paths::setConfigDirOverride(const fs::path& dir) {
  gConfigOverride = dir;
}

fs::path Paths::dataDir() {
  if (!gDataOverride.empty()) return ensure(gDataOverride);
  if (fs::path env = fromEnv("ORBITFALL_DATA_DIR"); !env.empty()) return ensure(env);
  return ensure(sdlPrefPath());
}

fs::path Paths::configDir() {
  if (!gConfigOverride.empty()) return ensure(gConfigOverride);
  if (fs::path env = fromEnv("ORBITFALL_CONFIG_DIR"); !env.empty()) return ensure(env);
  return ensure(xdgConfig());
}

}  // namespace orb
