#pragma once
// Where the game keeps its files: the private data folder (save files), the settings folder and the
// cache folder (files the game can always make again, such as synthesised clips). Each is, in order
// of precedence: the command-line option (--data-dir / --config-dir; none for the cache), the
// environment (ORBITFALL_DATA_DIR / ORBITFALL_CONFIG_DIR / ORBITFALL_CACHE_DIR), then the per-user
// default (the XDG folders; an empty or relative XDG_* value counts as unset).
//
// And where the game's own assets (assets/*.json) are read from: --assets-dir, else
// ORBITFALL_ASSETS_DIR, else beside the executable in an installed layout
// (<exe folder>/../share/orbitfall/assets), else the source tree the program was built from.
#include <filesystem>
#include <string>

namespace orb {

class Paths {
 public:
  // Set from the command line; an empty path clears the override.
  static void setDataDirOverride(const std::filesystem::path& dir);
  static void setConfigDirOverride(const std::filesystem::path& dir);

  // The folder, created if missing. Never empty: falls back to the working folder when no per-user
  // folder can be found.
  static std::filesystem::path dataDir();
  static std::filesystem::path configDir();
  static std::filesystem::path cacheDir();

  static void setAssetsDirOverride(const std::filesystem::path& dir);
  // The assets folder by the order above; empty (and `problem` says why) when the folder named by
  // the option or the variable is no folder, or when none of the places holds one.
  static std::filesystem::path assetsDir(std::string* problem = nullptr);
  // The installed layout's assets folder, relative to the executable's folder.
  static constexpr const char* kInstalledAssets = "../share/orbitfall/assets";
};

}  // namespace orb
