/*
 * Loads the rules that fill space with bodies and the settings that stream it in chunks.
 * registerGeneration makes the marker templates, then reads both files into two file-level globals
 * that the accessors at the end expose. The parse functions touch neither global, so they can be
 * called on other documents without changing the rules in play.
 */
#include "content/assets/PlacementAssets.h"

#include <climits>
#include <limits>

#include <nlohmann/json.hpp>

#include "content/assets/AssetFields.h"
#include "content/templates/MarkerTemplates.h"
#include "engine/scene/Scene.h"

namespace orb::content {

namespace {
// Used where a field has no limit of its own beyond what a float can hold.
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr const char* kGenerationModes[] = {"PDS"};
constexpr const char* kStelarObjects[] = {"Planet", "SolarSystem", "Asteroids",
                                          "SingleAstroObject"};
// Bounds that keep a chunk's sampling and streaming affordable.
constexpr int kMaxRejectionSamples = 1000;
constexpr int kMaxChunksVisibleInViewDst = 8;
// Sampling places about (chunk size / radius)^2 bodies per chunk: below this radius a chunk would
// take seconds to fill.
constexpr float kSmallestRadius = 1.0f;
// The scale a rule may give its bodies, as for the bodies' own scales.
constexpr float kLargestScale = 100.0f;

// Null until registerGeneration has loaded the rules.
std::shared_ptr<ObjectPlacingList> gRules;
StreamingSettings gStreaming;

// Reads one rule and checks each field on its own; the last check spans three of them. Scores may
// be negative, as the whole int range is accepted.
ObjectData parseRule(AssetFields& f, const Scene& scene) {
  ObjectData r;
  r.nombre = f.string("nombre");
  r.minScoreToAppear = static_cast<int>(f.integer("minScoreToAppear", INT_MIN, INT_MAX));
  r.maxScoreToAppear = static_cast<int>(f.integer("maxScoreToAppear", INT_MIN, INT_MAX));
  r.appearInfinitely = f.boolean("appearInfinitely");
  r.generationMode = f.enumeration<ObjectData::GenerationMode>("generationMode", kGenerationModes);
  r.typeOfStelarObject =
      f.enumeration<ObjectData::TypeOfStelarObject>("typeOfStelarObject", kStelarObjects);
  // The template has to be registered already, since the rule stores a ref to it and not its name.
  r.objectParent = f.templateNamed("objectParent", f.string("objectParent"), scene).ref();
  r.radius = f.number("radius", 0.0f, kFloatMax, true);
  // The call above only keeps the radius within its general range; this sets the real floor of
  // kSmallestRadius with a message of its own.
  if (r.radius < kSmallestRadius) f.fail("radius", "must be >= 1");
  r.minRadius = f.number("minRadius", 0.0f, kFloatMax, true);
  if (r.minRadius < kSmallestRadius) f.fail("minRadius", "must be >= 1");
  r.rejectionSamples = static_cast<int>(f.integer("rejectionSamples", 1, kMaxRejectionSamples));
  r.radiusIncremment = f.number("radiusIncremment", 0.0f, kFloatMax);
  r.radiusDecremment = f.number("radiusDecremment", 0.0f, kFloatMax);
  r.scalable = f.boolean("scalable");
  r.initialScale = f.number("initialScale", 0.0f, kLargestScale, true);
  r.offsetScoreForScale = f.number("offsetScoreForScale", -kFloatMax, kFloatMax);
  r.minScale = f.number("minScale", 0.0f, kLargestScale, true);
  // The scale formula divides by this; zero or below would make scales infinite or growing.
  if (r.scalable && !(static_cast<float>(r.maxScoreToAppear) + r.offsetScoreForScale > 0.0f)) {
    // With maxScoreToAppear 100, an offset of -100 gives 0 and is refused, while -99 gives 1 and
    // passes. Rules that are not scalable skip the test.
    f.fail("offsetScoreForScale",
           "maxScoreToAppear + offsetScoreForScale must be > 0 for a "
           "scalable rule");
  }
  f.finish();
  return r;
}
}  // namespace

std::shared_ptr<ObjectPlacingList> parseObjectPlacingList(const nlohmann::json& doc,
                                                          const std::string& file,
                                                          const Scene& scene) {
  AssetFields root(doc, file, "");
  auto list = std::make_shared<ObjectPlacingList>();
  list->autoUpdate = root.optionalBoolean("autoUpdate", false);
  const nlohmann::json& rules = root.array("objectsSettings");
  if (rules.empty())
    root.fail("objectsSettings", "must hold at least one rule (space stays empty)");
  // Rules stay in the file's order, and the index goes into the path so that an error points at
  // its rule.
  for (size_t i = 0; i < rules.size(); ++i) {
    AssetFields rule(rules[i], file, elementPath("objectsSettings", i));
    list->objectsSettings.push_back(parseRule(rule, scene));
  }
  root.finish();
  return list;
}

std::shared_ptr<ObjectPlacingList> loadObjectPlacingList(const std::string& path,
                                                         const Scene& scene) {
  return parseObjectPlacingList(readJsonFile(path), path, scene);
}

StreamingSettings parseStreamingSettings(const nlohmann::json& doc, const std::string& file) {
  AssetFields root(doc, file, "");
  StreamingSettings s;
  // Read first because the two limits below depend on it. Its minimum of 1 keeps the division by
  // it valid.
  s.chunkSize = static_cast<int>(root.integer("chunkSize", 1, 100000));
  s.maxViewDst = root.number("maxViewDst", 0.0f, kFloatMax);
  // The distance is measured in chunks: with a chunk size of 80 the limit is 8.5 * 80 = 680 world
  // units.
  if (s.maxViewDst / static_cast<float>(s.chunkSize) > kMaxChunksVisibleInViewDst + 0.5f) {
    root.fail("maxViewDst",
              "must be at most " + std::to_string(kMaxChunksVisibleInViewDst) + ".5 chunk sizes");
  }
  // A border can be softened over one chunk side at most.
  s.seamBlend = root.number("seamBlend", 0.0f, static_cast<float>(s.chunkSize));
  AssetFields demo(root.object("demo"), file, "demo");
  s.demoSpeed = demo.number("speed", 0.0f, 10000.0f);
  s.demoTurnDegrees = demo.number("turnDegrees", 0.0f, 180.0f);
  s.demoTurnPeriod = demo.number("turnPeriod", 0.0f, kFloatMax, true);
  s.demoScorePerSecond = static_cast<int>(demo.integer("scorePerSecond", 0, 100000));
  demo.finish();
  root.finish();
  return s;
}

StreamingSettings loadStreamingSettings(const std::string& path) {
  return parseStreamingSettings(readJsonFile(path), path);
}

void registerGeneration(Scene& scene) {
  // The markers must exist before the rules are loaded, because parseRule resolves objectParent in
  // the scene.
  registerMarkerTemplates(scene);
  gRules = loadObjectPlacingList(assetPath(kPlacementFile), scene);
  gStreaming = loadStreamingSettings(assetPath(kStreamingFile));
}

// A caller that keeps this pointer keeps its list alive and unchanged when a later
// registerGeneration puts a new one in gRules.
std::shared_ptr<const ObjectPlacingList> placementRules() {
  return gRules;
}

// Unlike the rules, this refers to the global itself, so a later load shows through a reference
// already held.
const StreamingSettings& streamingSettings() {
  return gStreaming;
}

}  // namespace orb::content
