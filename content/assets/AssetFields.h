#pragma once
// Reading configuration assets from JSON with every field checked. A bad file stops start-up with
// one message that names the file, the JSON path and the problem, for example
//   assets/placement.json: objectsSettings[3].radius: must be > 0
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

namespace orb {
class GameObject;
class Scene;
}  // namespace orb

namespace orb::content {

struct AssetLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Asset files are a few kilobytes; a larger one is refused unread.
constexpr std::uintmax_t kMaxAssetFileSize = 1 << 20;

// The file `name` in the assets folder (Paths::assetsDir); an AssetLoadError when there is none.
std::string assetPath(const std::string& name);

// Parses a whole file. An AssetLoadError, starting with the file, when it is missing, not a regular
// file (a folder, FIFO or device is never read), over kMaxAssetFileSize, not valid JSON, holds a
// number beyond a double's range, or repeats a key within one object.
nlohmann::json readJsonFile(const std::string& path);

// One JSON object of an asset. Each read marks its key; finish() rejects the keys nobody read,
// so a misspelt field is an error instead of a silent default.
class AssetFields {
 public:
  // `path` is the object's JSON path ("" for the document root).
  AssetFields(const nlohmann::json& object, std::string file, std::string path);

  bool boolean(const char* key);
  bool optionalBoolean(const char* key, bool fallback);
  std::string string(const char* key);
  long long integer(const char* key, long long min, long long max);
  // A finite number that fits a float, within [min, max]; `strictMin` makes it > min.
  float number(const char* key, float min, float max, bool strictMin = false);
  const nlohmann::json& array(const char* key);
  const nlohmann::json& object(const char* key);
  // Any JSON value; the caller checks its form.
  const nlohmann::json& value(const char* key) { return field(key); }
  // Either the name of a value or its integer.
  template <class Enum, size_t N>
  Enum enumeration(const char* key, const char* const (&names)[N]);

  void finish() const;

  // The template `name` that field `key` names (see requireTemplate).
  GameObject& templateNamed(const std::string& key, const std::string& name,
                            const Scene& scene) const;

  [[noreturn]] void fail(const std::string& key, const std::string& problem) const;
  std::string pathOf(const std::string& key) const;
  const std::string& file() const { return file_; }

 private:
  const nlohmann::json& field(const char* key);

  const nlohmann::json& object_;
  std::string file_;
  std::string path_;
  std::set<std::string> read_;
};

// "<path>[index]"
std::string elementPath(const std::string& arrayPath, size_t index);

// The template registered as `name`. When there is none: an AssetLoadError
// "<file>: <path>: no template named "<name>"", `file` and `path` being what names it or should
// have made it. AssetFields::templateNamed is the same for a field.
GameObject& requireTemplate(const Scene& scene, const std::string& name, const std::string& file,
                            const std::string& path);

template <class Enum, size_t N>
Enum AssetFields::enumeration(const char* key, const char* const (&names)[N]) {
  const nlohmann::json& v = field(key);
  std::string allowed;
  for (size_t i = 0; i < N; ++i)
    allowed += (i ? ", " : "") + std::string(names[i]);
  if (v.is_string()) {
    for (size_t i = 0; i < N; ++i) {
      if (v.get<std::string>() == names[i]) return static_cast<Enum>(i);
    }
    fail(key, "unknown value \"" + v.get<std::string>() + "\" (one of " + allowed + ")");
  }
  if (v.is_number_integer()) {
    const long long i = v.get<long long>();
    if (i >= 0 && i < static_cast<long long>(N)) return static_cast<Enum>(i);
    fail(key, "value " + std::to_string(i) + " out of range 0.." + std::to_string(N - 1));
  }
  fail(key, "must be one of " + allowed + " or its number");
}

}  // namespace orb::content
