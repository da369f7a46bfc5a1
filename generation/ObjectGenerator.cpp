#include "generation/ObjectGenerator.h"

#include <cstdint>
#include <vector>

#include "engine/scene/Scene.h"
#include "generation/PoissonDiscSampling.h"

namespace orb {

namespace {
using Kind = ObjectData::TypeOfStelarObject;

bool placesBodies(Kind kind) {
  return kind == Kind::SolarSystem || kind == Kind::Asteroids || kind == Kind::SingleAstroObject;
}

// The chunk's square starts at its corner; sampled points are offsets from there.
Vector2 chunkCorner(float chunkSize, Vector2 coord) {
  return {coord.x * chunkSize - chunkSize / 2.0f, coord.y * chunkSize - chunkSize / 2.0f};
}

// Copies the template at a world position, no rotation, kept there under the parent. Null when
// the template is gone (the loader only accepts registered ones, so this is a design error).
GameObject* placeCopy(const ObjectData& rule, GameObject& parent, const Vector3& position) {
  GameObject* original = rule.objectParent.get();
  if (!original) return nullptr;
  return &parent.scene().instantiate(*original, position, kIdentity, parent, Attach::KeepWorld);
}
}  // namespace

void ObjectGenerator::modifyPlacementValues(ObjectPlacingList& objPlacingList, int index) {
  ObjectData& rule = objPlacingList.objectsSettings.at(static_cast<size_t>(index));
  rule.radius = rule.radius + rule.radiusIncremment;
  rule.radius = rule.radius - rule.radiusDecremment;
  if (rule.radius < rule.minRadius) rule.radius = rule.minRadius;
}

void ObjectGenerator::modifyAllPlacementValues(ObjectPlacingList& objectPlacingList, int score) {
  const auto& rules = objectPlacingList.objectsSettings;
  for (size_t i = 0; i < rules.size(); ++i) {
    if (rules[i].scalable && rules[i].inScoreWindow(score)) {
      modifyPlacementValues(objectPlacingList, static_cast<int>(i));
    }
  }
}

void ObjectGenerator::GenerateObjectsInPreview(std::vector<std::vector<Ref<GameObject>>>& objetos,
                                               const ObjectPlacingList& objectPlacingList,
                                               float chunkSize, GameObject& parent, int score) {
  const auto& rules = objectPlacingList.objectsSettings;
  if (rules.empty()) return;
  objetos.assign(rules.size(), {});
  for (size_t i = 0; i < rules.size(); ++i) {
    const ObjectData& rule = rules[i];
    if (rule.generationMode != ObjectData::GenerationMode::PDS ||
        !(rule.minScoreToAppear <= score && score <= rule.maxScoreToAppear)) {
      continue;
    }
    const std::vector<Vector2> points = PoissonDiscSampling::GeneratePoints(
        rule.radius, {chunkSize, chunkSize}, rule.rejectionSamples);
    objetos[i].assign(points.size(), {});
    if (!placesBodies(rule.typeOfStelarObject)) continue;
    for (size_t k = 0; k < points.size(); ++k) {
      const Vector3 at(points[k].x - chunkSize / 2.0f, kBodyHeight, points[k].y - chunkSize / 2.0f);
      objetos[i][k] = placeCopy(rule, parent, at);
    }
  }
}

void ObjectGenerator::DeleteObjectsInPreview(Ref<GameObject>& displayedObjectsParent) {
  if (GameObject* container = displayedObjectsParent.get()) {
    container->scene().destroyImmediate(*container);
  }
  displayedObjectsParent.reset();
}

float ObjectGenerator::scaleFactor(const ObjectData& rule, int score) {
  // The difference is taken in 64 bits so extreme scores cannot overflow; for every score that
  // fits, the float it converts to is the same.
  const auto delta = static_cast<std::int64_t>(score) - rule.minScoreToAppear;
  return 1.0f - static_cast<float>(delta) /
                    (static_cast<float>(rule.maxScoreToAppear) + rule.offsetScoreForScale);
}

void ObjectGenerator::GenerateObjectsInGame(const ObjectPlacingList& objectPlacingList,
                                            float chunkSize, GameObject& parentObj, Vector2 coord,
                                            int score) {
  const Vector2 corner = chunkCorner(chunkSize, coord);
  for (const ObjectData& rule : objectPlacingList.objectsSettings) {
    if (rule.generationMode != ObjectData::GenerationMode::PDS || !rule.inScoreWindow(score)) {
      continue;
    }
    // Sampled for every rule in play, Planet included, so the draws do not depend on the kind.
    const std::vector<Vector2> points = PoissonDiscSampling::GeneratePoints(
        rule.radius, {chunkSize, chunkSize}, rule.rejectionSamples);
    if (!placesBodies(rule.typeOfStelarObject)) continue;
    for (const Vector2& p : points) {
      GameObject* copy = placeCopy(rule, parentObj, {corner.x + p.x, kBodyHeight, corner.y + p.y});
      if (!copy || !rule.scalable) continue;
      // Set before the copy's creation step runs (its chunk is still inactive), so the parts it
      // builds under its root inherit the scale.
      Transform& t = copy->transform();
      t.setLocalScale(Vector3(1.0f) * rule.initialScale * scaleFactor(rule, score));
      if (t.localScale().x < rule.minScale) t.setLocalScale(Vector3(1.0f) * rule.minScale);
    }
  }
}

void ObjectGenerator::GenerateStarsInGame(const ObjectPlacingList& objectPlacingList,
                                          float chunkSize, GameObject& parentObj, Vector2 coord) {
  const ObjectData* star = nullptr;
  for (const ObjectData& rule : objectPlacingList.objectsSettings) {
    if (rule.nombre == "Star") {
      star = &rule;
      break;
    }
  }
  if (!star) return;
  const std::vector<Vector2> points = PoissonDiscSampling::GeneratePoints(
      star->radius, {chunkSize, chunkSize}, star->rejectionSamples);
  if (star->typeOfStelarObject != Kind::SingleAstroObject) return;
  const Vector2 corner = chunkCorner(chunkSize, coord);
  for (const Vector2& p : points)
    placeCopy(*star, parentObj, {corner.x + p.x, kStarHeight, corner.y + p.y});
}

}  // namespace orb
