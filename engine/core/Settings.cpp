#include "engine/core/Settings.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace orb {
namespace fs = std::filesystem;

namespace {
std::optional<std::map<std::string, int>> gValues;

void quarantine(const fs::path& file, const std::string& why) {
  fs::path bad = file;
  bad += ".bad";
  std::error_code ec;
  fs::rename(file, bad, ec);
  Log::line("settings file " + file.string() + " " + why + "; defaults used" +
            (ec ? "" : ", bad file kept as " + bad.string()));
}

std::map<std::string, int> readFile(const fs::path& file) {
  std::map<std::string, int> values;
  std::error_code ec;
  if (!fs::exists(file, ec)) return values;
  std::optional<std::string> text = readFileText(file);
  if (!text) {
    quarantine(file, "is unreadable");
    return values;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    quarantine(file, "is not a JSON object");
    return values;
  }
  for (auto& [key, v] : doc.items()) {
    if (!v.is_number_integer() || v.get<long long>() < INT32_MIN ||
        v.get<long long>() > INT32_MAX) {
      quarantine(file, "has a value that is not an integer at \"" + key + "\"");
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
  if (values().erase(key)) save();
}

void Settings::reload() {
  gValues.reset();
}

}  // namespace orb
