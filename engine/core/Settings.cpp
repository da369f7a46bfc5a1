/*
 * Keeps the settings in one in-memory map that values() fills from the file on first use; lookups
 * and changes go through it. A set, or a delete that removed something, has save() write the whole
 * map back to the file. Trouble with reading or writing is logged, and the map goes on serving the
 * session.
 */
#include "engine/core/Settings.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace orb {
namespace fs = std::filesystem;

namespace {
// Empty means not read yet, which differs from a read that found no settings.
std::optional<std::map<std::string, int>> gValues;
// The file could not be read for a reason of the system's (not its content): it may hold good
// choices, so this session keeps its changes in memory rather than write over it.
bool gKeepFile = false;

void quarantine(const fs::path& file, const std::string& why) {
  fs::path bad = file;
  bad += ".bad";
  std::error_code ec;
  fs::remove(bad, ec);  // the newest bad file is the one worth looking at
  // rename sets ec afresh, so a failed remove has no effect on the message below.
  fs::rename(file, bad, ec);
  Log::line("settings file " + file.string() + " " + why + "; defaults used" +
            (ec ? "" : ", bad file kept as " + bad.string()));
}

std::map<std::string, int> readFile(const fs::path& file) {
  std::map<std::string, int> values;
  sweepStaleTemporaries(file);
  const CheckedRead read = readFileChecked(file, Settings::kMaxFileSize);
  switch (read.status) {
    case CheckedRead::Status::Read:
      break;
    case CheckedRead::Status::NotFound:
      return values;
    case CheckedRead::Status::Failed:
      gKeepFile = true;
      Log::line("settings file cannot be read (" + read.error +
                "); defaults used, the file is left as it is and not written this session");
      return values;
    case CheckedRead::Status::NotAFile:
    case CheckedRead::Status::TooLarge:
      // The error text must open with the path and two more characters; they are cut because
      // quarantine() names the file itself.
      quarantine(file, read.error.substr(file.string().size() + 2));
      return values;
  }
  nlohmann::json doc = nlohmann::json::parse(read.content, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    quarantine(file, "is not a JSON object");
    return values;
  }
  for (auto& [key, v] : doc.items()) {
    // Unsigned first: 2^64 - 1 would otherwise come back as -1.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                          : v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                                v.get<std::int64_t>() <= INT32_MAX;
    // One bad value discards the whole file, including the keys already gathered: 2147483647
    // passes, 2147483648 does not.
    if (!fits) {
      quarantine(file, "has a value that is not a 32-bit integer at \"" + key + "\"");
      return {};
    }
    values[key] = v.get<int>();
  }
  return values;
}

std::map<std::string, int>& values() {
  if (!gValues) gValues = readFile(Settings::filePath());
  return *gValues;
}

void save() {
  // gKeepFile becomes true only during a read, so callers must have gone through values() before
  // this test.
  if (gKeepFile) {
    Log::line("settings not saved: " + Settings::filePath().string() + " could not be read");
    return;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : values())
    doc[k] = v;
  if (WriteResult r = writeFileAtomic(Settings::filePath(), doc.dump(2) + "\n"); !r) {
    Log::line("settings not saved: " + r.error);
  }
}
}  // namespace

fs::path Settings::filePath() {
  return Paths::configDir() / kFileName;
}

int Settings::getInt(const std::string& key, int defaultValue) {
  auto it = values().find(key);
  return it == values().end() ? defaultValue : it->second;
}

void Settings::setInt(const std::string& key, int value) {
  values()[key] = value;
  save();
}

bool Settings::hasKey(const std::string& key) {
  return values().count(key) != 0;
}

void Settings::deleteKey(const std::string& key) {
  // erase returns 0 for an absent key, and then nothing is written.
  if (values().erase(key)) save();
}

void Settings::reload() {
  gValues.reset();
  // Cleared with the map, or one failed read would go on blocking saves after the reload.
  gKeepFile = false;
}

}  // namespace orb
