#pragma once
// Stored settings: string keys to integers, kept across launches in "settings.json" in the settings
// folder (Paths::configDir). The file is read on first use and written whole, atomically, after
// every change. A file whose content is bad (not JSON, a value that is no 32-bit integer, larger
// than kMaxFileSize, a folder or device in its place) is moved aside as "settings.json.bad" (with a
// log line) and the defaults are used. A file the system will not let us read is left alone and not
// written over for the rest of the session. Nothing here ever stops the game. Any stored integer
// reads back as it is; callers decide what an unexpected one means.
#include <cstdint>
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
  // A few keys take a few hundred bytes; anything near this is not ours.
  static constexpr std::uintmax_t kMaxFileSize = 64 * 1024;
};

}  // namespace orb
