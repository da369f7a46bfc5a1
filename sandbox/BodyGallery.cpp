#include "sandbox/BodyGallery.h"

#include <cmath>
#include <map>
#include <utility>

#include "bodies/Asteroids.h"
#include "bodies/BlackHole.h"
#include "bodies/SolarSystem.h"
#include "content/assets/PlacementAssets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "generation/ObjectGenerator.h"
#include "player/SizeCue.h"

namespace orb::sandbox {

namespace {

void addCameraAndLight(Scene& s, float height) {
  GameObject& eye = s.create("Camera");
  eye.transform().setPosition({0, height, 0});
  eye.transform().setRotation(euler(90, 0, 0));  // world +x right, +z up the screen
  eye.add<Camera>();
  GameObject& light = s.create("Directional Light");
  light.transform().setEulerAngles({60, 140, 0});
  light.add<Light>();
}

void showCues(GameObject& o) {
  if (SizeCue* cue = o.get<SizeCue>()) cue->shownAlways = true;
  for (GameObject* child : o.children())
    showCues(*child);
}

void buildGallery(Scene& s, const std::string& name) {
  GameObject* original = s.findTemplate(name);
  if (!original) return;
  const bool large =
      original->get<SolarSystem>() || original->get<Asteroids>() || original->get<BlackHole>();
  if (large) {
    addCameraAndLight(s, original->get<SolarSystem>() ? 30.0f
                         : original->get<Asteroids>() ? 17.0f
                                                      : 8.0f);
    s.instantiate(*original, Vector3(0.0f), kIdentity);
    return;
  }
  addCameraAndLight(s, 9.0f);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      const Vector3 at(-1.6f + 3.2f * float(column), 0, 3.2f - 3.2f * float(row));
      s.instantiate(*original, at, kIdentity);
    }
  }
}

// The chunks around the origin (enough to fill a phone's view from that height, whatever the
// chunk size) populated by the shipped placement rules at a score, with the star field under
// them. With a seam, the columns west of the origin's are filled at `score` and the rest at
// `seamScore`, column by column from the west as a flight eastwards would, each chunk softened
// toward the filled ones beside it by `blend` world units.
void buildField(Scene& s, int score, int seamScore, float blend, float height) {
  addCameraAndLight(s, height);
  const auto rules = content::placementRules();
  if (!rules) return;
  const float size = static_cast<float>(content::streamingSettings().chunkSize);
  const int reach = static_cast<int>(std::ceil(1.4f * height / size - 0.5f));
  std::map<std::pair<int, int>, FieldFill> filled;
  for (int cx = -reach; cx <= reach; ++cx) {
    for (int cy = -reach; cy <= reach; ++cy) {
      const int at = cx < 0 ? score : seamScore;
      std::vector<NeighbourFill> around;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          auto it = filled.find({cx + dx, cy + dy});
          if ((dx || dy) && it != filled.end()) around.push_back({dx, dy, it->second});
        }
      }
      GameObject& chunk = s.create("Chunk");
      chunk.setActive(false);  // populated before the bodies wake, as the streamer does
      ObjectGenerator::GenerateObjectsBlended(*rules, size, chunk, {float(cx), float(cy)}, at,
                                              around, blend);
      filled[{cx, cy}] = ObjectGenerator::fillOf(*rules, at);
      chunk.setActive(true);
    }
  }
  ObjectGenerator::GenerateStarsInGame(*rules, size, s.create("Background"), {0, 0});
}

// Every planet look and a satellite pair as the meteor sees them when they are too large to
// smash: with their size cues shown.
void buildTooLarge(Scene& s) {
  addCameraAndLight(s, 10.0f);
  const char* bodies[] = {"PlanetRocky", "PlanetGasGiant", "PlanetGasGiantViolet",
                          "PlanetIcy",   "PlanetOcean",    "SatellitePair"};
  for (int i = 0; i < 6; ++i) {
    GameObject* original = s.findTemplate(bodies[i]);
    if (!original) continue;
    const Vector3 at(-1.6f + 3.2f * float(i % 2), 0, 3.2f - 3.2f * float(i / 2));
    GameObject& copy = s.instantiate(*original, at, kIdentity);
    copy.transform().setLocalScale(i == 5 ? 0.8f : 1.2f);
    showCues(copy);
  }
}

}  // namespace

void registerBodyGallery(const std::vector<std::string>& templateNames) {
  for (const std::string& name : templateNames) {
    Scene::registerBuilder(kGalleryPrefix + name, [name](Scene& s) { buildGallery(s, name); });
  }
  for (int score : {0, 150, 300}) {
    const std::string name = std::string(kGalleryPrefix) + "Field" +
                             (score ? "@" + std::to_string(score) : std::string());
    Scene::registerBuilder(name, [score](Scene& s) { buildField(s, score, score, 0.0f, 40.0f); });
  }
  Scene::registerBuilder(std::string(kGalleryPrefix) + "TooLarge", buildTooLarge);
  // A border between chunks filled at 0 and at 150, softened as in a run, and left hard.
  Scene::registerBuilder(std::string(kGalleryPrefix) + "Seam", [](Scene& s) {
    buildField(s, 0, 150, content::streamingSettings().seamBlend, 70.0f);
  });
  Scene::registerBuilder(std::string(kGalleryPrefix) + "SeamHard",
                         [](Scene& s) { buildField(s, 0, 150, 0.0f, 70.0f); });
}

}  // namespace orb::sandbox
