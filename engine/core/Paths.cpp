#include "engine/core/Paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace orb {
namespace fs = std::filesystem;

namespace {
fs::path gDataOverride;
fs::path gConfigOverride;
fs::path gAssetsOverride;

fs::path fromEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? fs::path(v) : fs::path();
}

// An XDG base folder: the variable when it holds an absolute path (empty or relative values are
// to be ignored, as if unset), else $HOME joined with the default; empty when neither is usable.
fs::path xdgBase(const char* variable, const char* underHome) {
  if (fs::path base = fromEnv(variable); base.is_absolute()) return base;
  if (fs::path home = fromEnv("HOME"); home.is_absolute()) return home / underHome;
  return {};
}

fs::path ensure(fs::path dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::line("cannot create folder " + dir.string() + ": " + ec.message());
  return dir;
}

// The folder the game has always used ("Orbitfall/orbitfall" under the XDG data folder), so saves
// written by earlier versions are found. In a page the folders lie in the IndexedDB store that the
// page mounts at /persist before the game starts (web/pre.js).
fs::path xdgData() {
#ifdef __EMSCRIPTEN__
  return "/persist/data";
#else
  fs::path base = xdgBase("XDG_DATA_HOME", ".local/share");
  if (base.empty()) return fs::current_path() / "orbitfall-data";
  return base / "Orbitfall" / "orbitfall";
#endif
}

fs::path xdgConfig() {
#ifdef __EMSCRIPTEN__
  return "/persist/config";
#else
  fs::path base = xdgBase("XDG_CONFIG_HOME", ".config");
  return (base.empty() ? fs::current_path() : base) / "orbitfall";
#endif
}

fs::path xdgCache() {
  fs::path base = xdgBase("XDG_CACHE_HOME", ".cache");
  return (base.empty() ? fs::current_path() : base) / "orbitfall";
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
  return ensure(xdgData());
}

void Paths::setAssetsDirOverride(const fs::path& dir) {
  gAssetsOverride = dir;
}

fs::path Paths::assetsDir(std::string* problem) {
  auto named = [&](const fs::path& dir, const std::string& by) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return dir;
    if (problem) *problem = by + " names " + dir.string() + ", which is not a folder";
    return fs::path();
  };
  if (!gAssetsOverride.empty()) return named(gAssetsOverride, "--assets-dir");
  if (fs::path env = fromEnv("ORBITFALL_ASSETS_DIR"); !env.empty()) {
    return named(env, "ORBITFALL_ASSETS_DIR");
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const fs::path installed = (exe.parent_path() / kInstalledAssets).lexically_normal();
  if (!ec && fs::is_directory(installed, ec)) return installed;
  const fs::path source = ORBITFALL_SOURCE_ASSETS_DIR;
  if (fs::is_directory(source, ec)) return source;
  if (problem) {
    *problem = "no assets folder: none at " + installed.string() + " beside the program nor at " +
               source.string() + " (give --assets-dir DIR or ORBITFALL_ASSETS_DIR)";
  }
  return {};
}

fs::path Paths::configDir() {
  if (!gConfigOverride.empty()) return ensure(gConfigOverride);
  if (fs::path env = fromEnv("ORBITFALL_CONFIG_DIR"); !env.empty()) return ensure(env);
  return ensure(xdgConfig());
}

fs::path Paths::cacheDir() {
  if (fs::path env = fromEnv("ORBITFALL_CACHE_DIR"); !env.empty()) return ensure(env);
  return ensure(xdgCache());
}

}  // namespace orb
