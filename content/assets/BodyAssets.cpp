/*
 * Turns the body lists of a JSON document into scene templates that carry configured behaviours.
 * registerBodies registers the parts, then registerBodyTemplates walks the five lists in a fixed
 * order. Solar systems, single bodies and asteroid fields fetch their configuration through
 * ConfigurationFiles, which runs the matching parse function on first use and shares the result;
 * collectibles and black holes hold their values in the entry itself. Finished templates pass
 * through registered(), which also adds their names to gBodyTemplates. The first bad field throws
 * and ends the whole load, leaving in gBodyTemplates the names added until then.
 */
#include "content/assets/BodyAssets.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "bodies/Asteroids.h"
#include "bodies/BlackHole.h"
#include "bodies/CollectibleObject.h"
#include "bodies/SingleAstroObject.h"
#include "bodies/SolarSystem.h"
#include "content/assets/AssetFields.h"
#include "content/templates/BodyMaterials.h"
#include "content/templates/BodyTemplates.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace orb::content {

namespace {

// Counts above these would only make a frame slow; no design wants them.
constexpr int kMaxPlanets = 16;
constexpr int kMaxAsteroids = 64;
constexpr int kMaxEmittersPerRing = 360;
// A drawn scale below a tenth is cut to 0: an invisible body that could still be touched.
constexpr float kSmallestScale = 0.1f;
// A body a hundred times its model's size already fills the view; larger ones only make the
// physics and the break-ups crawl.
constexpr float kLargestScale = 100.0f;
// Orbital speed, spin and distance bounds that keep a system on screen and legible.
constexpr float kMaxDistance = 1000.0f;
// Used as a bound on both sides of zero, so negative velocities are accepted.
constexpr float kMaxSpeed = 3600.0f;

// The INT_MAX bound is what makes the narrowing cast lossless.
int scoreOf(AssetFields& f) {
  return static_cast<int>(f.integer("scoreGived", 0, INT_MAX));
}

// The key is separate from the name because for a list it is an element path: entry 2 of suns is
// reported as "solarSystemData.suns[2]".
Ref<GameObject> templateRef(AssetFields& f, const std::string& key, const std::string& name,
                            const Scene& scene) {
  return f.templateNamed(key, name, scene).ref();
}

Ref<GameObject> templateField(AssetFields& f, const char* key, const Scene& scene) {
  return templateRef(f, key, f.string(key), scene);
}

// Keeps the file's order and any repeated names. An empty array gives an empty list; callers that
// need an entry add requireNonEmpty.
std::vector<Ref<GameObject>> templateList(AssetFields& f, const char* key, const Scene& scene) {
  const nlohmann::json& names = f.array(key);
  std::vector<Ref<GameObject>> out;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string at = elementPath(key, i);
    if (!names[i].is_string()) f.fail(at, "must be a template name");
    out.push_back(templateRef(f, at, names[i].get<std::string>(), scene));
  }
  return out;
}

// Like templateList, but the names are looked up among the body materials, not in the scene. An
// empty array passes here too.
std::vector<MaterialRef> materialList(AssetFields& f, const char* key) {
  const nlohmann::json& names = f.array(key);
  std::vector<MaterialRef> out;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string at = elementPath(key, i);
    if (!names[i].is_string()) f.fail(at, "must be a material name");
    MaterialRef m = findBodyMaterial(names[i].get<std::string>());
    if (!m) f.fail(at, "no material named \"" + names[i].get<std::string>() + "\"");
    out.push_back(std::move(m));
  }
  return out;
}

// A pair of range ends: both finite within the bounds, the upper not below the lower.
std::pair<float, float> range(AssetFields& f, const char* lowKey, const char* highKey, float min,
                              float max) {
  const float lo = f.number(lowKey, min, max);
  const float hi = f.number(highKey, min, max);
  // Equal ends pass and give a fixed value. The fault is reported on the upper key.
  if (hi < lo) f.fail(highKey, "must be >= " + std::string(lowKey));
  return {lo, hi};
}

void requireNonEmpty(AssetFields& f, const char* key, size_t size, const std::string& why) {
  if (size == 0) f.fail(key, "must not be empty (" + why + ")");
}

// The largest count an integer draw in [min, max) can give.
int largestCount(int min, int max) {
  // The upper end is excluded, so 0 and 5 give at most 4. With equal ends, such as 3 and 3, the
  // count is that number itself.
  return max > min ? max - 1 : min;
}

// What the meteor's contact rules need of a single body's model: an astronaut is the model
// itself, with a rigid body and a collider; satellites are children of the model (a group) whose
// children all have rigid bodies, since a smash releases the whole group. Null when it fits.
const char* singleBodyModelFault(const GameObject& model) {
  // The returned text completes a sentence that the caller starts with the template's name, so new
  // messages should begin with a verb.
  if (model.compareTag("Satellite")) return "is tagged Satellite; satellites are its children";
  if (model.compareTag("Astronaut") && !(model.get<Rigidbody>() && model.get<Collider>())) {
    return "is tagged Astronaut without a rigid body and a collider";
  }
  bool satellites = false;
  bool bodies = true;
  for (const GameObject* child : model.children()) {
    if (child->compareTag("Satellite")) {
      satellites = true;
      if (!child->get<Collider>()) return "has a satellite without a collider";
    }
    // Gathers the answer over all direct children and is judged after the loop, because a child
    // without a rigid body may come before the first satellite.
    bodies = bodies && child->get<Rigidbody>();
  }
  if (satellites && !bodies) return "holds satellites but not every child has a rigid body";
  return nullptr;
}

}  // namespace

// The data sits in a nested object, so two readers are at work: root for the outer keys and f for
// those in solarSystemData. Both need their own finish(), or a misspelt key at that level would
// pass unnoticed.
std::shared_ptr<SolarSystemConfiguration> parseSolarSystemConfiguration(const nlohmann::json& doc,
                                                                        const std::string& file,
                                                                        const Scene& scene) {
  AssetFields root(doc, file, "");
  auto config = std::make_shared<SolarSystemConfiguration>();
  config->autoUpdate = root.optionalBoolean("autoUpdate", false);
  AssetFields f(root.object("solarSystemData"), file, "solarSystemData");
  SolarSystemData& d = config->solarSystemData;
  d.suns = templateList(f, "suns", scene);
  requireNonEmpty(f, "suns", d.suns.size(), "every system has a sun");
  d.planets = templateList(f, "planets", scene);
  requireNonEmpty(f, "planets", d.planets.size(), "each planet is picked from them");
  for (size_t i = 0; i < d.planets.size(); ++i) {
    const GameObject& p = *d.planets[i];
    // The count is tested first so that child(0) and child(1) exist when the later conditions look
    // at them.
    const bool shaped = p.childCount() >= 2 && p.child(0).compareTag("CompletePlanet") &&
                        p.child(0).get<Collider>() && !p.child(1).activeSelf() &&
                        p.child(1).childCount() > 0;
    if (!shaped) {
      f.fail(elementPath("planets", i),
             "template \"" + p.name() +
                 "\" is not a planet (child 0 tagged CompletePlanet with a collider, child 1 "
                 "inactive with its fragments)");
    }
  }
  d.orbit = templateField(f, "orbit", scene);
  if (!d.orbit->get<LineRenderer>()) f.fail("orbit", "template has no LineRenderer");
  d.orbitMaterials = materialList(f, "orbitMaterials");
  d.scoreGived = scoreOf(f);
  d.minNumOfPlanets = static_cast<int>(f.integer("minNumOfPlanets", 0, kMaxPlanets));
  // The drawn count stays below this value, hence the + 1: a maximum of 17 allows up to 16
  // planets. A minimum of 0 with a maximum of 1 means a system without planets.
  d.maxNumOfPlanets = static_cast<int>(f.integer("maxNumOfPlanets", 1, kMaxPlanets + 1));
  if (d.maxNumOfPlanets <= d.minNumOfPlanets) {
    f.fail("maxNumOfPlanets", "must be > minNumOfPlanets (the count excludes it)");
  }
  // At most maxNumOfPlanets - 1 orbits exist, and their materials repeat after three. A maximum of
  // 3 needs 2 materials, 17 needs 3, and 1 needs none, so the list may then be empty.
  const size_t needed = static_cast<size_t>(std::min(3, d.maxNumOfPlanets - 1));
  if (d.orbitMaterials.size() < needed) {
    f.fail("orbitMaterials",
           "needs " + std::to_string(needed) + " materials (orbit i uses entry i mod 3)");
  }
  std::tie(d.minDst, d.maxDst) = range(f, "minDst", "maxDst", 0.0f, kMaxDistance);
  std::tie(d.PlanetsMinScale, d.PlanetsMaxScale) =
      range(f, "PlanetsMinScale", "PlanetsMaxScale", kSmallestScale, kLargestScale);
  std::tie(d.SunMinScale, d.SunMaxScale) =
      range(f, "SunMinScale", "SunMaxScale", kSmallestScale, kLargestScale);
  std::tie(d.PlanetsMinTVelocity, d.PlanetsMaxTVelocity) =
      range(f, "PlanetsMinTVelocity", "PlanetsMaxTVelocity", -kMaxSpeed, kMaxSpeed);
  std::tie(d.PlanetsMinRVelocity, d.PlanetsMaxRVelocity) =
      range(f, "PlanetsMinRVelocity", "PlanetsMaxRVelocity", -kMaxSpeed, kMaxSpeed);
  // The inner object is finished first, so an unknown field there is reported before one at the
  // root.
  f.finish();
  root.finish();
  return config;
}

// Unlike the other two parsers, this one accepts empty models and materials lists. Models that are
// listed must pass singleBodyModelFault.
std::shared_ptr<SingleAstroObjectConfiguration> parseSingleAstroObjectConfiguration(
    const nlohmann::json& doc, const std::string& file, const Scene& scene) {
  AssetFields f(doc, file, "");
  auto c = std::make_shared<SingleAstroObjectConfiguration>();
  c->autoUpdate = f.optionalBoolean("autoUpdate", false);
  c->generateCollider = f.boolean("generateCollider");
  c->models = templateList(f, "models", scene);
  for (size_t i = 0; i < c->models.size(); ++i) {
    if (const char* fault = singleBodyModelFault(*c->models[i])) {
      f.fail(elementPath("models", i), "template \"" + c->models[i]->name() + "\" " + fault);
    }
  }
  c->materials = materialList(f, "materials");
  c->randomScale = f.boolean("randomScale");
  // Required whatever randomScale says, as impulsePower is whatever hasImpulse says: a switch that
  // is off does not make its values optional.
  std::tie(c->minScale, c->maxScale) =
      range(f, "minScale", "maxScale", kSmallestScale, kLargestScale);
  c->zRotation = f.number("zRotation", -360.0f, 360.0f);
  c->scoreGived = scoreOf(f);
  c->hasImpulse = f.boolean("hasImpulse");
  c->impulsePower = f.number("impulsePower", 0.0f, 1000.0f);
  f.finish();
  return c;
}

std::shared_ptr<AsteroidsConfiguration> parseAsteroidsConfiguration(const nlohmann::json& doc,
                                                                    const std::string& file,
                                                                    const Scene& scene) {
  AssetFields f(doc, file, "");
  auto c = std::make_shared<AsteroidsConfiguration>();
  c->autoUpdate = f.optionalBoolean("autoUpdate", false);
  c->asteroidsModels = templateList(f, "asteroidsModels", scene);
  for (size_t i = 0; i < c->asteroidsModels.size(); ++i) {
    const GameObject& m = *c->asteroidsModels[i];
    if (!m.compareTag("Asteroid") || !m.get<Collider>()) {
      f.fail(elementPath("asteroidsModels", i),
             "template \"" + m.name() + "\" is not an asteroid (tag Asteroid and a collider)");
    }
  }
  c->materials = materialList(f, "materials");
  // Needed even when the count can only be 0, unlike the models below.
  requireNonEmpty(f, "materials", c->materials.size(), "one is drawn for every field");
  c->scoreGived = scoreOf(f);
  c->incremmentOfScale = f.number("incremmentOfScale", -kLargestScale, kLargestScale);
  c->minNumOfAsteroids = static_cast<int>(f.integer("minNumOfAsteroids", 0, kMaxAsteroids));
  c->maxNumOfAsteroids = static_cast<int>(f.integer("maxNumOfAsteroids", 0, kMaxAsteroids + 1));
  // Equal ends are allowed here, unlike in a solar system: 5 and 5 stand for exactly 5 asteroids.
  if (c->maxNumOfAsteroids < c->minNumOfAsteroids) {
    f.fail("maxNumOfAsteroids", "must be >= minNumOfAsteroids");
  }
  // Models are needed once an asteroid can appear. 0 and 1 give a largest count of 0, so the list
  // may be empty; 0 and 2 give 1, so it may not.
  if (largestCount(c->minNumOfAsteroids, c->maxNumOfAsteroids) > 0) {
    requireNonEmpty(f, "asteroidsModels", c->asteroidsModels.size(), "the count can be above 0");
  }
  std::tie(c->AsteroidsMinScale, c->AsteroidsMaxScale) =
      range(f, "AsteroidsMinScale", "AsteroidsMaxScale", kSmallestScale, kLargestScale);
  // Declared max first, as the asset lists them.
  c->maxDst = f.number("maxDst", 0.0f, kMaxDistance);
  c->minDst = f.number("minDst", 0.0f, kMaxDistance);
  if (c->maxDst < c->minDst) f.fail("maxDst", "must be >= minDst");
  f.finish();
  return c;
}

namespace {

// Reads each configuration asset once, however many templates name it.
class ConfigurationFiles {
 public:
  ConfigurationFiles(std::string dir, const Scene& scene) : dir_(std::move(dir)), scene_(scene) {}

  // Resolves the asset that field `key` names, parsing it on the first request and returning the
  // same object afterwards, so templates that name one asset share its configuration. A problem
  // with the name is reported on the field that holds it, while one inside the asset is reported
  // with the asset's own path.
  template <class Config, class Parse>
  std::shared_ptr<Config> get(AssetFields& f, const char* key, Parse parse) {
    const std::string name = f.string(key);
    // Without slashes and dots the name is a bare file stem inside dir_. That is also the form in
    // which used() is asked about it.
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
      f.fail(key, "must be an asset name (a file of " + dir_ + " without .json)");
    }
    const std::string path = dir_ + "/" + name + ".json";
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so an unreadable path also ends
    // in the message that names the field.
    if (!std::filesystem::is_regular_file(path, ec)) {
      f.fail(key, "no configuration asset \"" + name + "\" (" + path + ")");
    }
    auto it = loaded_.find(name);
    if (it == loaded_.end()) {
      // If parsing throws, nothing has been stored yet, so loaded_ holds complete configurations
      // only.
      std::shared_ptr<void> parsed = parse(readJsonFile(path), path, scene_);
      it = loaded_.emplace(name, Entry{parsed, std::type_index(typeid(Config))}).first;
    } else if (it->second.type != std::type_index(typeid(Config))) {
      f.fail(key, "asset \"" + name + "\" is already used as another kind of configuration");
    }
    // The cast back from void is valid because the entry was either just stored with this Config's
    // type or has passed the type check above. Leaving out that check would make a mismatch
    // undefined behaviour.
    return std::static_pointer_cast<Config>(it->second.asset);
  }
  bool used(const std::string& name) const { return loaded_.count(name) > 0; }

 private:
  // An asset with its static type forgotten, and the type_index that records what it was. The
  // shared_ptr still destroys it as its real type.
  struct Entry {
    std::shared_ptr<void> asset;
    std::type_index type;
  };
  std::string dir_;
  const Scene& scene_;
  std::map<std::string, Entry> loaded_;
};

std::vector<std::string> gBodyTemplates;

// Called as the last step for a template, after its fields have been read and its behaviours
// filled in. Unknown keys in the entry are found later, by eachEntry.
void registered(Scene& scene, GameObject& t) {
  scene.registerTemplate(t.name(), t);
  gBodyTemplates.push_back(t.name());
}

GameObject& newTemplate(AssetFields& f, Scene& scene) {
  const std::string name = f.string("template");
  if (name.empty()) f.fail("template", "must not be empty");
  // Parts share this namespace, so a body can take neither a part's name nor that of a body
  // registered earlier.
  if (scene.findTemplate(name)) f.fail("template", "a template named \"" + name + "\" exists");
  return scene.createTemplate(name);
}

// Builds the named part as a child of the parent. The order of calls therefore decides the child
// indices that later code may rely on.
void part(AssetFields& f, const char* key, Scene& scene, GameObject& parent) {
  const std::string name = f.string(key);
  if (!buildBodyPart(scene, name, &parent)) f.fail(key, "no body part named \"" + name + "\"");
}

// Gives fn a reader for one list element at a time and finishes it afterwards, so fn must read all
// the fields it accepts. The list itself is required, but may be empty. Errors carry the element's
// place, for example "solarSystems[1].configuration".
template <class Fn>
void eachEntry(AssetFields& root, const char* key, const std::string& file, Fn&& fn) {
  const nlohmann::json& list = root.array(key);
  for (size_t i = 0; i < list.size(); ++i) {
    AssetFields entry(list[i], file, elementPath(key, i));
    fn(entry);
    entry.finish();
  }
}

void solarSystems(AssetFields& root, const std::string& file, ConfigurationFiles& files,
                  Scene& scene) {
  eachEntry(root, "solarSystems", file, [&](AssetFields& f) {
    // The configuration and the spin are read before newTemplate, so a fault in them is raised
    // before a template has been created.
    auto config =
        files.get<SolarSystemConfiguration>(f, "configuration", parseSolarSystemConfiguration);
    const float spin = f.number("sunVelocityRotation", -kMaxSpeed, kMaxSpeed);
    GameObject& t = newTemplate(f, scene);
    auto& system = t.add<SolarSystem>();
    system.solarSystemConfiguration = config;
    system.sunVelocityRotation = spin;
    registered(scene, t);
  });
}

void singleBodies(AssetFields& root, const std::string& file, ConfigurationFiles& files,
                  Scene& scene) {
  eachEntry(root, "singleBodies", file, [&](AssetFields& f) {
    auto config = files.get<SingleAstroObjectConfiguration>(f, "configuration",
                                                            parseSingleAstroObjectConfiguration);
    GameObject& t = newTemplate(f, scene);
    t.add<SingleAstroObject>().singleAstroObjectConfiguration = config;
    registered(scene, t);
  });
}

void asteroidFields(AssetFields& root, const std::string& file, ConfigurationFiles& files,
                    Scene& scene) {
  eachEntry(root, "asteroidFields", file, [&](AssetFields& f) {
    auto config =
        files.get<AsteroidsConfiguration>(f, "configuration", parseAsteroidsConfiguration);
    GameObject& t = newTemplate(f, scene);
    t.add<Asteroids>().asteroidsConfiguration = config;
    registered(scene, t);
  });
}

// The tags are matched exactly, including case. A new kind of pick-up must be added here and in
// the message in collectibles().
bool isPickupTag(const std::string& tag) {
  return tag == "Coin" || tag == "SpeedBoost" || tag == "Ice" || tag == "Bomb";
}

void collectibles(AssetFields& root, const std::string& file, Scene& scene) {
  eachEntry(root, "collectibles", file, [&](AssetFields& f) {
    GameObject& t = newTemplate(f, scene);
    // The model has to be built before the effect, because the check below takes child 0 to be the
    // model.
    part(f, "model", scene, t);
    part(f, "effect", scene, t);
    const GameObject& model = t.child(0);
    if (!isPickupTag(model.tag()) || !model.get<Collider>()) {
      f.fail("model", "part \"" + model.name() +
                          "\" is not a pick-up model (tag Coin, SpeedBoost, Ice or Bomb, and a "
                          "collider)");
    }
    auto& c = t.add<CollectibleObject>();
    c.rotVelocityX = f.number("rotVelocityX", -360.0f, 360.0f);
    c.rotVelocityY = f.number("rotVelocityY", -360.0f, 360.0f);
    registered(scene, t);
  });
}

// Builds both black holes and teleporters, which have the same fields and differ here in their tag
// alone.
void blackHoles(AssetFields& root, const std::string& file, Scene& scene) {
  eachEntry(root, "blackHoles", file, [&](AssetFields& f) {
    GameObject& t = newTemplate(f, scene);
    const std::string tag = f.string("tag");
    if (tag != "BlackHole" && tag != "Teleporter") f.fail("tag", "must be BlackHole or Teleporter");
    t.setTag(tag);
    // The strict minimum refuses a radius of 0.
    t.add<SphereCollider>(f.number("colliderRadius", 0.0f, 100.0f, true));
    part(f, "core", scene, t);
    auto& h = t.add<BlackHole>();
    h.colors = materialList(f, "colors");
    h.particlesOfSameColor =
        static_cast<int>(f.integer("particlesOfSameColor", 1, kMaxEmittersPerRing));
    // Resolved at once, so the particle template must already be registered, as a part or as a
    // body from earlier in the file.
    h.particleObject = templateField(f, "particleObject", scene);
    if (!h.particleObject->get<ParticleSystem>()) {
      f.fail("particleObject", "template has no ParticleSystem");
    }
    h.minRadius = f.number("minRadius", 0.0f, 1000.0f);
    // The increments may be negative, as may minSpeed, while minRadius and minSize start from 0.
    h.radiusIncrement = f.number("radiusIncrement", -1000.0f, 1000.0f);
    h.minSpeed = f.number("minSpeed", -1000.0f, 1000.0f);
    h.speedIncrement = f.number("speedIncrement", -1000.0f, 1000.0f);
    h.minSize = f.number("minSize", 0.0f, 100.0f);
    h.sizeIncrement = f.number("sizeIncrement", -100.0f, 100.0f);
    // Above 100 a step of 0.02 s would throw the meteor past the centre and away.
    h.gravityConstant = f.number("gravityConstant", 0.0f, 100.0f);
    registered(scene, t);
  });
}

}  // namespace

void registerBodyTemplates(const nlohmann::json& doc, const std::string& file,
                           const std::string& dir, Scene& scene) {
  AssetFields root(doc, file, "");
  ConfigurationFiles files(dir, scene);
  // Starts the name list afresh, so a second call does not append to the first one's names. The
  // scene's own templates are not touched.
  gBodyTemplates.clear();
  solarSystems(root, file, files, scene);
  singleBodies(root, file, files, scene);
  asteroidFields(root, file, files, scene);
  collectibles(root, file, scene);
  blackHoles(root, file, scene);
  // Rejects an unknown list name at the root, which would otherwise drop a whole group of bodies
  // silently.
  root.finish();
  // A configuration asset no template names is most likely a misspelt name.
  std::error_code ec;
  // An unused asset is logged and not treated as an error, and its contents are not parsed. If the
  // folder cannot be opened, ec takes the error and the loop does not run.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const auto& path = entry.path();
    if (path.extension() != ".json" || path.filename() == kBodyTemplatesFile) continue;
    if (!files.used(path.stem().string())) {
      Log::line("bodies: " + path.string() + " is not named by " + file);
    }
  }
}

void registerBodies(Scene& scene) {
  // Must come first: the entries and configurations refer to parts by name, and those names are
  // resolved while the file is being read.
  registerBodyParts(scene);
  const std::string dir = assetPath(kBodiesDir);
  const std::string file = dir + "/" + kBodyTemplatesFile;
  registerBodyTemplates(readJsonFile(file), file, dir, scene);
}

// Returns a reference to the live list, which the next registerBodyTemplates clears and refills;
// copy it to keep the names beyond that.
const std::vector<std::string>& bodyTemplateNames() {
  return gBodyTemplates;
}

}  // namespace orb::content
