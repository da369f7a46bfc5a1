/*
 * Loads JSON assets and checks their fields, turning a problem into an AssetLoadError that says
 * where it lies. readJsonFile parses a file while a stack of ParseFrames follows the parser, so
 * errors inside the document can be located; AssetFields then wraps one object of the result. Its
 * typed readers go through field(), which records the key in read_ before looking it up, and
 * report through fail(). A caller reads the fields it knows and calls finish() last, which
 * compares the object's keys with read_.
 */
#include "content/assets/AssetFields.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/Paths.h"
#include "engine/scene/Scene.h"

namespace orb::content {

namespace {
// Where the parser is, for messages: one entry per open object or array.
struct ParseFrame {
  bool object = false;
  std::string key;   // objects: the key being read
  size_t index = 0;  // arrays: the element being read
  // Keys met so far in this object. The set goes when the frame is popped, so the same key in a
  // sibling object is not a repeat.
  std::set<std::string> keys;
};

// Object frames add their key and array frames their index: frames at key objectsSettings, index 3
// and key radius give "objectsSettings[3].radius".
std::string locationOf(const std::vector<ParseFrame>& frames) {
  std::string path;
  for (const ParseFrame& f : frames) {
    if (f.object) {
      path += (path.empty() ? "" : ".") + f.key;
    } else {
      path += "[" + std::to_string(f.index) + "]";
    }
  }
  return path.empty() ? "(root)" : path;
}

struct DuplicateKey {
  std::string path;
};

// nlohmann's messages start with "[json.exception.<kind>.<id>] "; the file and path say more.
std::string plain(const char* what) {
  std::string text = what;
  if (text.rfind("[json.exception.", 0) == 0) {
    if (size_t end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}
}  // namespace

std::string assetPath(const std::string& name) {
  std::string problem;
  const std::filesystem::path dir = Paths::assetsDir(&problem);
  if (dir.empty()) throw AssetLoadError(problem);
  return (dir / name).string();
}

nlohmann::json readJsonFile(const std::string& path) {
  const CheckedRead read = readFileChecked(path, kMaxAssetFileSize);
  if (!read) throw AssetLoadError(read.error);
  std::vector<ParseFrame> frames;
  using Event = nlohmann::json::parse_event_t;
  auto track = [&frames](int, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        frames.push_back(ParseFrame{event == Event::object_start, {}, 0, {}});
        break;
      case Event::key: {
        ParseFrame& f = frames.back();
        f.key = parsed.get<std::string>();
        // The parser itself would keep one of the two values without complaint, so the repeat is
        // caught here.
        if (!f.keys.insert(f.key).second) throw DuplicateKey{locationOf(frames)};
        break;
      }
      case Event::object_end:
      case Event::array_end:
        frames.pop_back();
        // The object or array just closed was itself an element of the enclosing array. Counting
        // after an element ends keeps index on the element being read when an error occurs.
        if (!frames.empty() && !frames.back().object) ++frames.back().index;
        break;
      case Event::value:
        if (!frames.empty() && !frames.back().object) ++frames.back().index;
        break;
    }
    return true;
  };
  try {
    return nlohmann::json::parse(read.content, track);
  } catch (const DuplicateKey& d) {
    throw AssetLoadError(path + ": " + d.path + ": appears twice in its object");
  } catch (const nlohmann::json::parse_error& e) {
    throw AssetLoadError(path + ": (root): not valid JSON: " + plain(e.what()));
  } catch (const nlohmann::json::exception& e) {  // a number beyond a double, bad UTF-8, ...
    // For a number out of range, frames still points at the value, because its value event has not
    // run yet.
    throw AssetLoadError(path + ": " + locationOf(frames) + ": " + plain(e.what()));
  }
}

std::string elementPath(const std::string& arrayPath, size_t index) {
  return arrayPath + "[" + std::to_string(index) + "]";
}

// Keeps a reference to the object, so the parsed document must outlive this reader.
AssetFields::AssetFields(const nlohmann::json& object, std::string file, std::string path)
    : object_(object), file_(std::move(file)), path_(std::move(path)) {
  if (!object_.is_object()) {
    throw AssetLoadError(file_ + ": " + (path_.empty() ? "(root)" : path_) + ": must be an object");
  }
}

std::string AssetFields::pathOf(const std::string& key) const {
  return path_.empty() ? key : path_ + "." + key;
}

GameObject& requireTemplate(const Scene& scene, const std::string& name, const std::string& file,
                            const std::string& path) {
  GameObject* t = scene.findTemplate(name);
  if (!t) throw AssetLoadError(file + ": " + path + ": no template named \"" + name + "\"");
  return *t;
}

GameObject& AssetFields::templateNamed(const std::string& key, const std::string& name,
                                       const Scene& scene) const {
  return requireTemplate(scene, name, file_, pathOf(key));
}

void AssetFields::fail(const std::string& key, const std::string& problem) const {
  throw AssetLoadError(file_ + ": " + pathOf(key) + ": " + problem);
}

const nlohmann::json& AssetFields::field(const char* key) {
  read_.insert(key);
  auto it = object_.find(key);
  if (it == object_.end()) fail(key, "missing");
  return *it;
}

bool AssetFields::boolean(const char* key) {
  const nlohmann::json& v = field(key);
  if (!v.is_boolean()) fail(key, "must be true or false");
  return v.get<bool>();
}

// The fallback serves an absent key alone: a null or a string goes on to boolean() and is an
// error.
bool AssetFields::optionalBoolean(const char* key, bool fallback) {
  if (!object_.contains(key)) {
    read_.insert(key);
    return fallback;
  }
  return boolean(key);
}

std::string AssetFields::string(const char* key) {
  const nlohmann::json& v = field(key);
  if (!v.is_string()) fail(key, "must be a string");
  return v.get<std::string>();
}

long long AssetFields::integer(const char* key, long long min, long long max) {
  const nlohmann::json& v = field(key);
  if (!v.is_number_integer()) fail(key, "must be a whole number");
  // Integers above the long long range are held as unsigned and would turn negative in the
  // conversion: 9223372036854775808 would be reported as below the minimum. With huge set, i takes
  // max and the upper-bound message is given instead.
  const bool huge = v.is_number_unsigned() &&
                    v.get<unsigned long long>() >
                        static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  const long long i = huge ? max : v.get<long long>();
  if (i < min) fail(key, "must be >= " + std::to_string(min));
  if (huge || i > max) fail(key, "must be <= " + std::to_string(max));
  return i;
}

float AssetFields::number(const char* key, float min, float max, bool strictMin) {
  const nlohmann::json& v = field(key);
  if (!v.is_number()) fail(key, "must be a number");
  const double d = v.get<double>();
  // Tested before the cast, since converting a double outside float's range is undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    fail(key, "must be a finite number");
  }
  // The bounds are compared as floats: 0.1 in the file equals a minimum of 0.1f after the cast,
  // while as a double it would lie just below it.
  const float f = static_cast<float>(d);
  // std::to_string writes six decimals; trimming turns 0.100000 into 0.1 and 1000.000000 into
  // 1000.
  auto text = [](float x) {
    std::string s = std::to_string(x);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  if (strictMin ? !(f > min) : !(f >= min))
    fail(key, "must be " + std::string(strictMin ? "> " : ">= ") + text(min));
  if (f > max) fail(key, "must be <= " + text(max));
  return f;
}

const nlohmann::json& AssetFields::array(const char* key) {
  const nlohmann::json& v = field(key);
  if (!v.is_array()) fail(key, "must be an array");
  return v;
}

const nlohmann::json& AssetFields::object(const char* key) {
  const nlohmann::json& v = field(key);
  if (!v.is_object()) fail(key, "must be an object");
  return v;
}

// Call after the last read, as a key not yet read counts as unknown. Throws at the first such key.
void AssetFields::finish() const {
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (!read_.count(it.key())) fail(it.key(), "unknown field");
  }
}

}  // namespace orb::content
