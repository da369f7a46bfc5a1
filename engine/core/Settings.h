#pragma once
// Stored settings: string keys to integers, kept across launches in "settings.json" in the settings
// folder (Paths::configDir). The file is read on first use and written whole, atomically, after
// every change. A file that cannot be read or parsed is moved aside as "settings.json.bad" (with a
// log line) and the defaults are used; nothing here ever stops the game.
#include <filesystem>
#include <map>
#include <string>

namespace orb {

class Settings {
 public:
  static int getInt(const std::string& key, int defaultValue = 0);
  static void setInt(const std::string& key, int value);
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);

  static std::filesystem::path filePath();
  // Forgets what was read, so the next call reads the file again (a new folder, a new launch).
  static void reload();

  static constexpr const char* kFileName = "settings.json";
};

}  // namespace orb
