#pragma once
// Where the game keeps its files: the private data folder (save files) and the settings folder.
// Each is, in order of precedence: the command-line option (--data-dir / --config-dir), the
// environment (ORBITFALL_DATA_DIR / ORBITFALL_CONFIG_DIR), then the per-user default.
#include <filesystem>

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
};

}  // namespace orb
