#pragma once
// The space field's design-time data: the placement rules (assets/placement.json), whose
// `objectParent` fields name templates registered in the scene, and the streamer's settings
// (assets/streaming.json). Loading checks every field and throws AssetLoadError with the file,
// the JSON path and the problem.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "config/ObjectPlacingList.h"

namespace orb {
class Scene;
}

namespace orb::content {

std::shared_ptr<ObjectPlacingList> parseObjectPlacingList(const nlohmann::json& doc,
                                                          const std::string& file,
                                                          const Scene& scene);
std::shared_ptr<ObjectPlacingList> loadObjectPlacingList(const std::string& path,
                                                         const Scene& scene);

// The chunk streamer's design-time values, and the streaming demo's viewer.
struct StreamingSettings {
  int chunkSize = 80;          // world units per chunk side
  float maxViewDst = 120;      // world units
  float seamBlend = 0;         // world units a border between chunks filled apart is softened over
  float demoSpeed = 12;        // the demo viewer's speed, world units per second
  float demoTurnDegrees = 40;  // largest heading swing of the demo viewer's curve, degrees
  float demoTurnPeriod = 20;   // seconds of one swing of the curve
  int demoScorePerSecond = 4;  // the demo raises the score so the rules in play change
};
StreamingSettings parseStreamingSettings(const nlohmann::json& doc, const std::string& file);
StreamingSettings loadStreamingSettings(const std::string& path);

// Registers the stand-in templates the rules name, loads both assets (throwing on a bad file)
// and registers the streaming demo scene. Runs after the bodies' templates are registered, so
// the real templates win over the stand-ins.
void registerGeneration(Scene& scene);

// The rules and settings loaded by the last registerGeneration.
std::shared_ptr<const ObjectPlacingList> placementRules();
const StreamingSettings& streamingSettings();

inline constexpr const char* kPlacementFile = "placement.json";
inline constexpr const char* kStreamingFile = "streaming.json";

}  // namespace orb::content
