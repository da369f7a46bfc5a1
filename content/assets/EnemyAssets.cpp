/*
 * Reads the enemy spawners' settings and the enemy kinds they name, and hands them to the
 * behaviours. registerEnemies makes the templates first, then parses the spawner file into
 * gSettings, from which the applyTo overloads fill a spawner or the warning. While parsing, one
 * KindFiles loads each kind on its first mention and hands out the same object afterwards. Checks
 * that span several fields sit in parseEnemyConfiguration, and those on a template in
 * requireKiller and groupRoot.
 */
#include "content/assets/EnemyAssets.h"

#include <cmath>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "content/assets/AssetFields.h"
#include "content/assets/CharacterAssets.h"
#include "content/templates/EnemyTemplates.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyWarning.h"
#include "enemies/MenuEnemy.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace orb::content {

namespace {

constexpr const char* kKillTag = "MeteorEnemy";
// Beyond these a group only makes the frame slow, and a wave only makes the run dull.
constexpr int kMaxMembers = 64;
constexpr float kMaxDistance = 1000.0f;
constexpr float kMaxSeconds = 600.0f;
constexpr float kMaxSpeed = 200.0f;
constexpr int kMaxSpin = 3600;
// A drawn scale below a tenth is cut to 0: an enemy nobody sees that could still kill, and that
// its break-up would never remove.
constexpr float kSmallestScale = 0.1f;
constexpr float kLargestScale = 100.0f;

// Assigned as a whole by registerEnemies once parsing has succeeded, so a bad file that throws
// leaves the earlier settings in place.
EnemySettings gSettings;

// Tests the type before it converts, so that a number or null in place of a name is reported under
// `at` like other errors.
const GameObject& templateNamed(AssetFields& f, const std::string& at, const nlohmann::json& name,
                                const Scene& scene) {
  if (!name.is_string()) f.fail(at, "must be a template name");
  return f.templateNamed(at, name.get<std::string>(), scene);
}

// What the spawner and the player's contact rule need of a model that kills.
void requireKiller(AssetFields& f, const std::string& at, const GameObject& t) {
  const Rigidbody* body = t.get<Rigidbody>();
  // The null test on body must come before isKinematic is called on it.
  if (!t.compareTag(kKillTag) || !t.get<Collider>() || !body || !body->isKinematic()) {
    f.fail(at, "template \"" + t.name() +
                   "\" is not an enemy model (tag MeteorEnemy, a collider and a kinematic rigid "
                   "body)");
  }
  // Written as a negated "greater than" so that NaN is refused along with zero and negative
  // scales.
  if (!(t.transform().localScale().x > 0.0f)) {
    f.fail(at, "template \"" + t.name() + "\" has no size (its x scale must be > 0)");
  }
}

// Keeps the file's order, and a template named twice is in the list twice. An empty list passes
// here; parseEnemyConfiguration decides whether the kind can do without it.
std::vector<Ref<GameObject>> killerList(AssetFields& f, const char* key, const Scene& scene) {
  const nlohmann::json& names = f.array(key);
  std::vector<Ref<GameObject>> out;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string at = elementPath(key, i);
    const GameObject& t = templateNamed(f, at, names[i], scene);
    requireKiller(f, at, t);
    out.push_back(t.ref());
  }
  return out;
}

// Null is accepted only when the root is not required, and gives an empty ref. A name given for a
// single kind is still checked like a group's root.
Ref<GameObject> groupRoot(AssetFields& f, bool required, const Scene& scene) {
  const char* key = "multipleObjectsParent";
  const nlohmann::json& v = f.value(key);
  if (v.is_null()) {
    if (required) f.fail(key, "a group kind needs its root template");
    return {};
  }
  const GameObject& t = templateNamed(f, key, v, scene);
  if (!t.get<Rigidbody>()) {
    f.fail(key, "template \"" + t.name() +
                    "\" has no rigid body (the spawner moves nothing without one)");
  }
  if (t.childCount() > 0) {
    f.fail(key, "template \"" + t.name() +
                    "\" has children; every child of a group's root is a "
                    "member, and members come from objectsModels");
  }
  return t.ref();
}

// Reads the two ends of an interval and refuses one that runs backwards, naming the high key.
// Equal ends are fine and make a fixed value.
std::pair<float, float> range(AssetFields& f, const char* lowKey, const char* highKey, float min,
                              float max) {
  const float lo = f.number(lowKey, min, max);
  const float hi = f.number(highKey, min, max);
  if (hi < lo) f.fail(highKey, "must be >= " + std::string(lowKey));
  return {lo, hi};
}

// The largest count an integer draw in [min, max) can give.
int largestCount(int min, int max) {
  // From 2 to 5 the draw gives 2, 3 or 4, so the result is 4. With 3 and 3 there is no interval
  // left and the result is 3.
  return max > min ? max - 1 : min;
}

Vector3 point(AssetFields& f, const char* key) {
  const nlohmann::json& v = f.value(key);
  if (!v.is_array() || v.size() != 3) f.fail(key, "must be [x, y, z]");
  Vector3 p;
  for (int i = 0; i < 3; ++i) {
    if (!v[size_t(i)].is_number()) f.fail(key, "must be [x, y, z]");
    const double d = v[size_t(i)].get<double>();
    // The comparison is false for NaN, so the negation refuses it as well. It is made in double,
    // before the value is narrowed to float.
    if (!(std::fabs(d) <= kMaxDistance)) {
      f.fail(key, "coordinates must lie within +-" + std::to_string(int(kMaxDistance)));
    }
    p[i] = static_cast<float>(d);
  }
  return p;
}

// Reads each kind once, however many spawners name it.
class KindFiles {
 public:
  // The scene is kept by reference and must outlive this object; parseEnemySettings holds one only
  // for the length of its call.
  KindFiles(std::string dir, const Scene& scene) : dir_(std::move(dir)), scene_(scene) {}

  // Kinds keep the order of the file, and one named twice appears twice as the same shared object.
  EnemyKinds list(AssetFields& f, const char* key) {
    const nlohmann::json& names = f.array(key);
    if (names.empty()) f.fail(key, "must name at least one enemy kind");
    EnemyKinds out;
    for (size_t i = 0; i < names.size(); ++i)
      out.push_back(get(f, elementPath(key, i), names[i]));
    return out;
  }
  // True for a name that some list has already loaded, so it is worth asking only after all the
  // lists are read.
  bool used(const std::string& name) const { return loaded_.count(name) > 0; }

 private:
  // Returns the cached kind, or reads its file and caches the result. Mistakes in the name are
  // reported against the spawner file through `f`, mistakes inside the kind against the kind's own
  // file.
  std::shared_ptr<const EnemyConfiguration> get(AssetFields& f, const std::string& at,
                                                const nlohmann::json& v) {
    if (!v.is_string()) f.fail(at, "must be the name of an enemy kind");
    const std::string name = v.get<std::string>();
    // Without separators and dots the name stays a plain file in dir_ and equals that file's stem,
    // which is what parseEnemySettings later passes to used.
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
      f.fail(at, "must be an asset name (a file of " + dir_ + " without .json)");
    }
    auto it = loaded_.find(name);
    if (it != loaded_.end()) return it->second;
    const std::string path = dir_ + "/" + name + ".json";
    std::error_code ec;
    // With an error code the call returns false instead of throwing, so a path that cannot be
    // examined ends in the same message as an absent file.
    if (!std::filesystem::is_regular_file(path, ec)) {
      f.fail(at, "no enemy kind \"" + name + "\" (" + path + ")");
    }
    // Parsing comes before the insert, so a kind that throws is not cached.
    auto kind = parseEnemyConfiguration(readJsonFile(path), path, scene_);
    return loaded_.emplace(name, std::move(kind)).first->second;
  }

  std::string dir_;
  const Scene& scene_;
  // Keyed by the bare name, without folder or extension.
  std::map<std::string, std::shared_ptr<const EnemyConfiguration>> loaded_;
};

void parseRun(AssetFields& f, KindFiles& kinds, EnemySettings::Run& r) {
  r.objConfList = kinds.list(f, "objConfList");
  std::tie(r.minRange, r.maxRange) = range(f, "minRange", "maxRange", 0.0f, kMaxDistance);
  r.timeToInit = f.number("timeToInit", 0.0f, kMaxSeconds);
  f.finish();
}

void parseMenu(AssetFields& f, KindFiles& kinds, EnemySettings::Menu& m) {
  m.objConfList = kinds.list(f, "objConfList");
  m.destinyPosition = point(f, "destinyPosition");
  std::tie(m.minRange, m.maxRange) = range(f, "minRange", "maxRange", 0.0f, kMaxDistance);
  // A lifetime of nothing would make a new enemy every frame.
  m.timeBetweenEnemies = f.number("timeBetweenEnemies", 0.0f, kMaxSeconds, true);
  m.velocity = f.number("velocity", 0.0f, kMaxSpeed);
  f.finish();
}

void parseWarning(AssetFields& f, EnemySettings::Warning& w) {
  w.markerSize = f.number("markerSize", 0.0f, 0.5f, true);
  w.topClearance = f.number("topClearance", 0.0f, 0.4f);
  w.color = parseColor(f.value("color"), f.file(), f.pathOf("color"));
  w.insideColor = parseColor(f.value("insideColor"), f.file(), f.pathOf("insideColor"));
  w.markColor = parseColor(f.value("markColor"), f.file(), f.pathOf("markColor"));
  f.finish();
}

}  // namespace

// A kind is either a group, which needs a root and takes its members from objectsModels, or a
// single enemy copied from models. Both lists are read and checked in either case, but each may be
// empty when the other form is in use.
std::shared_ptr<EnemyConfiguration> parseEnemyConfiguration(const nlohmann::json& doc,
                                                            const std::string& file,
                                                            const Scene& scene) {
  AssetFields f(doc, file, "");
  auto c = std::make_shared<EnemyConfiguration>();
  c->autoUpdate = f.optionalBoolean("autoUpdate", false);
  c->multipleObjects = f.boolean("multipleObjects");
  // multipleObjects has to be read before this, as it decides whether a null root is accepted.
  c->multipleObjectsParent = groupRoot(f, c->multipleObjects, scene);
  c->objectsModels = killerList(f, "objectsModels", scene);
  c->minNumOfObjects = static_cast<int>(f.integer("minNumOfObjects", -kMaxMembers, kMaxMembers));
  // The upper limit is one higher than the lower key's because the draw excludes the maximum: 65
  // gives at most 64 members.
  c->maxNumOfObjects =
      static_cast<int>(f.integer("maxNumOfObjects", -kMaxMembers, kMaxMembers + 1));
  if (c->maxNumOfObjects < c->minNumOfObjects) {
    f.fail("maxNumOfObjects", "must be >= minNumOfObjects (the count excludes it)");
  }
  // With 0 and 1 the draw can only give 0, so an empty list passes; with 0 and 2 it can give 1 and
  // the list must hold something.
  if (c->multipleObjects && largestCount(c->minNumOfObjects, c->maxNumOfObjects) > 0 &&
      c->objectsModels.empty()) {
    f.fail("objectsModels", "must not be empty (the member count can be above 0)");
  }
  // Declared max first, as the asset lists them.
  c->maxDst = f.number("maxDst", 0.0f, kMaxDistance);
  c->minDst = f.number("minDst", 0.0f, kMaxDistance);
  if (c->maxDst < c->minDst) f.fail("maxDst", "must be >= minDst");
  c->models = killerList(f, "models", scene);
  if (!c->multipleObjects && c->models.empty()) {
    f.fail("models", "must not be empty (a single kind copies one of them)");
  }
  c->randomScale = f.boolean("randomScale");
  // The range is checked even when randomScale is false, so switching the flag on later cannot
  // bring in a bad one.
  std::tie(c->minScale, c->maxScale) =
      range(f, "minScale", "maxScale", kSmallestScale, kLargestScale);
  c->zRotation = f.number("zRotation", -360.0f, 360.0f);
  c->timeOfLife = f.number("timeOfLife", 0.0f, kMaxSeconds, true);
  c->timeBetwenChange = f.number("timeBetwenChange", 0.0f, 10.0f);
  c->movePower = f.number("movePower", 0.0f, kMaxSpeed);
  c->rotationVelocity = static_cast<int>(f.integer("rotationVelocity", -kMaxSpin, kMaxSpin));
  f.finish();
  return c;
}

EnemySettings parseEnemySettings(const nlohmann::json& doc, const std::string& file,
                                 const std::string& dir, const Scene& scene) {
  AssetFields root(doc, file, "");
  // One cache serves both spawners, so a kind named by the run and by the menu is read once and
  // shared.
  KindFiles kinds(dir, scene);
  EnemySettings s;
  AssetFields run(root.object("Enemy"), file, "Enemy");
  parseRun(run, kinds, s.run);
  AssetFields menu(root.object("MenuEnemy"), file, "MenuEnemy");
  parseMenu(menu, kinds, s.menu);
  AssetFields warning(root.object("EnemyWarning"), file, "EnemyWarning");
  parseWarning(warning, s.warning);
  root.finish();
  // A kind no spawner names is most likely a misspelt name.
  std::error_code ec;
  // If the folder cannot be opened, the error code makes the loop run zero times and loading goes
  // on without this check.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const auto& path = entry.path();
    if (path.extension() != ".json" || path.filename() == kEnemySpawnersFile) continue;
    if (!kinds.used(path.stem().string())) {
      // Only logged, since an unused kind does no harm to the run. Its file has not been parsed,
      // so mistakes in it are not reported.
      Log::line("enemies: " + path.string() + " is not named by " + file);
    }
  }
  return s;
}

// The type of the argument picks the overload, and each overload copies one section: run, menu or
// warning.
void EnemySettings::applyTo(Enemy& e) const {
  e.objConfList = run.objConfList;
  e.minRange = run.minRange;
  e.maxRange = run.maxRange;
  e.timeToInit = run.timeToInit;
}

void EnemySettings::applyTo(MenuEnemy& e) const {
  e.objConfList = menu.objConfList;
  e.destinyPosition = menu.destinyPosition;
  e.minRange = menu.minRange;
  e.maxRange = menu.maxRange;
  e.timeBetweenEnemies = menu.timeBetweenEnemies;
  e.velocity = menu.velocity;
}

void EnemySettings::applyTo(EnemyWarning& w) const {
  w.markerSize = warning.markerSize;
  w.topClearance = warning.topClearance;
  w.color = warning.color;
  w.insideColor = warning.insideColor;
  w.markColor = warning.markColor;
}

void registerEnemies(Scene& scene) {
  // Must come first: the parsers look template names up in the scene and refuse one that is not
  // there.
  registerEnemyTemplates(scene);
  const std::string dir = assetPath(kEnemiesDir);
  const std::string file = dir + "/" + kEnemySpawnersFile;
  gSettings = parseEnemySettings(readJsonFile(file), file, dir, scene);
}

// Refers to the shared object itself, so a reference kept by a caller shows the new values after
// another registerEnemies. Before the first one it holds the struct defaults, with empty kind
// lists.
const EnemySettings& enemySettings() {
  return gSettings;
}

}  // namespace orb::content
