/*
 * Reads the player's settings: the meteor, the camera, the dust and the explosion, one JSON object
 * each. The meteor's tunables are written straight into a PlayerMove that serves as a holder of
 * values, and the rest goes into PlayerSettings. parsePlayerSettings creates that PlayerMove, lets
 * parsePlayer and parseExplosion fill it, and moves it into the result last. The explosion's
 * template must be registered in the scene beforehand.
 */
#include "content/assets/PlayerAssets.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/assets/AssetFields.h"
#include "content/assets/CharacterAssets.h"
#include "engine/scene/Scene.h"
#include "player/PlayerMove.h"

namespace orb::content {

namespace {

// A spin axis: three finite components within +-kMaxDirectionComponent (only its direction counts),
// not all zero.
constexpr double kMaxDirectionComponent = 1000.0;

// Returns the vector as written, not normalised: [0, 0, 2] stays at length 2.
Vector3 direction(const nlohmann::json& v, const std::string& file, const std::string& path) {
  // The size is tested before the elements are indexed, so a short array gives the message and not
  // a bad access.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
      !v[2].is_number()) {
    throw AssetLoadError(file + ": " + path + ": must be [x, y, z]");
  }
  Vector3 d;
  for (int i = 0; i < 3; ++i) {
    const double c = v[static_cast<size_t>(i)].get<double>();
    if (!(std::fabs(c) <= kMaxDirectionComponent)) {  // also NaN
      throw AssetLoadError(file + ": " + path + "[" + std::to_string(i) +
                           "]: must be within -1000..1000");
    }
    d[i] = static_cast<float>(c);
  }
  // Measured after narrowing to float, so components too small for a float, such as 1e-60, count
  // as zero here.
  if (!(glm::length(d) > 0.0f)) throw AssetLoadError(file + ": " + path + ": must not be zero");
  return d;
}

// The player object's size, and the meteor's tunables straight onto its behaviour `p`.
void parsePlayer(AssetFields& f, PlayerSettings& s, PlayerMove& p) {
  s.scale = f.number("scale", 0.0f, 10.0f, true);
  s.colliderRadius = f.number("colliderRadius", 0.0f, 10.0f, true);
  p.moveSpeed = f.number("moveSpeed", 0.0f, 200.0f);
  p.rotationSpeed = f.number("rotationSpeed", 0.0f, 45.0f);
  p.speedOfChange = f.number("speedOfChange", 0.0f, 20.0f);
  p.noActionRange = f.number("noActionRange", 0.0f, 1.0f);
  // The sign is allowed, so the model can turn either way.
  p.modelRotationSpeed = static_cast<int>(f.integer("modelRotationSpeed", -3600, 3600));
  const nlohmann::json& dirs = f.array("rotationDirections");
  if (dirs.empty()) f.fail("rotationDirections", "must hold at least one direction");
  for (size_t i = 0; i < dirs.size(); ++i) {
    // Directions are appended to those `p` already holds, which is why the caller passes a newly
    // made PlayerMove.
    p.rotationDirections.push_back(
        direction(dirs[i], f.file(), elementPath(f.pathOf("rotationDirections"), i)));
  }
  p.congeledColor = parseColor(f.value("congeledColor"), f.file(), f.pathOf("congeledColor"));
  p.impulseVelocityAdded = f.number("impulseVelocityAdded", 0.0f, 200.0f);
  p.impulseTime = f.number("impulseTime", 0.0f, 60.0f, true);
  p.velocityBoost = f.number("velocityBoost", 0.0f, 200.0f);
  p.transicionTime = f.number("transicionTime", 0.0f, 60.0f, true);
  p.boostTime = f.number("boostTime", 0.0f, 60.0f);
  p.fireFullSpeed = f.number("fireFullSpeed", 0.0f, 200.0f, true);
  p.fireQuietVolume = f.number("fireQuietVolume", 0.0f, 1.0f);
  f.finish();
}

void parseCamera(AssetFields& f, PlayerSettings& s) {
  s.cameraHeight = f.number("height", 1.0f, 1000.0f);
  s.cameraLookAhead = f.number("lookAhead", 0.0f, 0.45f);
  s.cameraTurnTime = f.number("turnTime", 0.0f, 5.0f);
  s.fieldOfView = f.number("fieldOfView", 1.0f, 170.0f);
  s.maxCameraViewField = static_cast<int>(f.integer("maxCameraViewField", 1, 170));
  // Equal values pass: with a field of view of 60, a maximum of 60 is accepted and 59 is refused.
  if (static_cast<float>(s.maxCameraViewField) < s.fieldOfView) {
    f.fail("maxCameraViewField", "must not be below fieldOfView");
  }
  s.backgroundColor = parseColor(f.value("backgroundColor"), f.file(), f.pathOf("backgroundColor"));
  s.kickDistance = f.number("kickDistance", 0.0f, 5.0f);
  s.kickTime = f.number("kickTime", 0.0f, 1.0f, true);
  s.kickMax = f.number("kickMax", 0.0f, 5.0f);
  // The cap must leave room for one full kick; a cap of 0 is valid only with a kick distance of 0.
  if (s.kickMax < s.kickDistance) f.fail("kickMax", "must not be below kickDistance");
  f.finish();
}

void parseDust(AssetFields& f, DustLook& d) {
  d.count = static_cast<int>(f.integer("count", 0, 2000));
  d.tileSize = f.number("tileSize", 4.0f, 1000.0f);
  d.lowest = f.number("lowest", -100.0f, 10.0f);
  d.highest = f.number("highest", -100.0f, 10.0f);
  // Equal heights are allowed and put the dust in a single layer.
  if (d.highest < d.lowest) f.fail("highest", "must not be below lowest");
  d.width = f.number("width", 0.0f, 2.0f, true);
  d.streakSeconds = f.number("streakSeconds", 0.0f, 1.0f);
  d.stillLength = f.number("stillLength", 0.0f, 5.0f, true);
  d.fullSpeed = f.number("fullSpeed", 0.0f, 200.0f, true);
  d.stillBrightness = f.number("stillBrightness", 0.0f, 1.0f);
  d.color = parseColor(f.value("color"), f.file(), f.pathOf("color"));
  f.finish();
}

std::shared_ptr<ExplosionConfiguration> parseExplosion(AssetFields& f, const Scene& scene) {
  auto e = std::make_shared<ExplosionConfiguration>();
  // The template's name is fixed here and not read from the file; "explosion" only tells an error
  // message which block was being read.
  e->explosionParticles = requireTemplate(scene, "Effect/Explosion", f.file(), "explosion").ref();
  e->explosionOffset = f.number("explosionOffset", -100.0f, 100.0f);
  const nlohmann::json& colours = f.array("colors");
  if (colours.empty()) f.fail("colors", "must hold at least one colour");
  for (size_t i = 0; i < colours.size(); ++i) {
    // The list keeps the file's order, and a colour given twice stays in it twice.
    e->colors.push_back(parseColor(colours[i], f.file(), elementPath(f.pathOf("colors"), i)));
  }
  f.finish();
  return e;
}

}  // namespace

PlayerSettings parsePlayerSettings(const nlohmann::json& doc, const std::string& file,
                                   const Scene& scene) {
  PlayerSettings s;
  // Made on its own and not added to a game object here.
  auto meteor = std::make_shared<PlayerMove>();
  AssetFields root(doc, file, "");
  AssetFields player(root.object("player"), file, "player");
  parsePlayer(player, s, *meteor);
  AssetFields camera(root.object("camera"), file, "camera");
  parseCamera(camera, s);
  AssetFields dust(root.object("dust"), file, "dust");
  parseDust(dust, s.dust);
  AssetFields explosion(root.object("explosion"), file, "explosion");
  // Has to happen before the move below, which leaves `meteor` null.
  meteor->expConf = parseExplosion(explosion, scene);
  root.finish();
  s.meteor = std::move(meteor);
  return s;
}

// The path also serves as the file name in error messages.
PlayerSettings loadPlayerSettings(const std::string& path, const Scene& scene) {
  return parsePlayerSettings(readJsonFile(path), path, scene);
}

}  // namespace orb::content
