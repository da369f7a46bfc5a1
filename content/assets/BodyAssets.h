#pragma once
// The space bodies' design-time data. assets/bodies/templates.json lists the body templates the
// placement rules copy (solar systems, single bodies, asteroid fields, collectibles, black holes
// and teleporters) with their behaviours' values; the solar systems, single bodies and fields
// name a configuration asset, assets/bodies/<name>.json, one file per asset. Template, part and
// material names are resolved against content/ (BodyTemplates, BodyMaterials). Loading checks
// every field and throws AssetLoadError naming the file, the JSON path and the problem.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "config/AsteroidsConfiguration.h"
#include "config/SingleAstroObjectConfiguration.h"
#include "config/SolarSystemConfiguration.h"

namespace orb {
class Scene;
}

namespace orb::content {

std::shared_ptr<SolarSystemConfiguration> parseSolarSystemConfiguration(const nlohmann::json& doc,
                                                                        const std::string& file,
                                                                        const Scene& scene);
std::shared_ptr<SingleAstroObjectConfiguration> parseSingleAstroObjectConfiguration(
    const nlohmann::json& doc, const std::string& file, const Scene& scene);
std::shared_ptr<AsteroidsConfiguration> parseAsteroidsConfiguration(const nlohmann::json& doc,
                                                                    const std::string& file,
                                                                    const Scene& scene);

// Builds and registers the body templates that `doc` (the contents of templates.json) lists,
// reading the configuration assets it names from `dir`. The parts must be registered already.
void registerBodyTemplates(const nlohmann::json& doc, const std::string& file,
                           const std::string& dir, Scene& scene);

// The parts, then assets/bodies/templates.json and the assets it names. Runs before the
// placement rules are loaded, which name these templates.
void registerBodies(Scene& scene);
// The body templates the last registerBodyTemplates registered, in the file's order.
const std::vector<std::string>& bodyTemplateNames();

inline constexpr const char* kBodiesDir = "bodies";
inline constexpr const char* kBodyTemplatesFile = "templates.json";

}  // namespace orb::content
