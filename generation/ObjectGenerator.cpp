#include "generation/ObjectGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Rng.h"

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

// A chunk body of a rule at a point, scaled for the score it is made at when the rule is
// scalable. Set before the copy's creation step runs (its chunk is still inactive), so the parts
// it builds under its root inherit the scale.
void placeBody(const ObjectData& rule, GameObject& parent, Vector2 corner, Vector2 p, int score) {
  GameObject* copy =
      placeCopy(rule, parent, {corner.x + p.x, ObjectGenerator::kBodyHeight, corner.y + p.y});
  if (!copy || !rule.scalable) return;
  Transform& t = copy->transform();
  t.setLocalScale(Vector3(1.0f) * rule.initialScale * ObjectGenerator::scaleFactor(rule, score));
  if (t.localScale().x < rule.minScale) t.setLocalScale(Vector3(1.0f) * rule.minScale);
}

bool populates(const ObjectData& rule, int score) {
  return rule.generationMode == ObjectData::GenerationMode::PDS && rule.inScoreWindow(score);
}

float smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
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
    if (!populates(rule, score)) continue;
    // Sampled for every rule in play, Planet included, so the draws do not depend on the kind.
    const std::vector<Vector2> points = PoissonDiscSampling::GeneratePoints(
        rule.radius, {chunkSize, chunkSize}, rule.rejectionSamples);
    if (!placesBodies(rule.typeOfStelarObject)) continue;
    for (const Vector2& p : points)
      placeBody(rule, parentObj, corner, p, score);
  }
}

FieldFill ObjectGenerator::fillOf(const ObjectPlacingList& objectPlacingList, int score) {
  FieldFill fill{score, {}};
  fill.radii.reserve(objectPlacingList.objectsSettings.size());
  for (const ObjectData& rule : objectPlacingList.objectsSettings)
    fill.radii.push_back(rule.radius);
  return fill;
}

std::vector<float> ObjectGenerator::blendShares(Vector2 point, float chunkSize,
                                                const std::vector<NeighbourFill>& neighbours,
                                                float blendWidth) {
  // Each neighbour's pull: 1 at its border, easing to 0 at blendWidth from it (the distance to
  // its square, so a corner neighbour pulls round its corner). What this chunk keeps is what no
  // neighbour pulls away; the rest goes to the neighbours in proportion to their pull.
  std::vector<float> shares(neighbours.size() + 1, 0.0f);
  float own = 1.0f, pulls = 0.0f;
  for (size_t i = 0; i < neighbours.size(); ++i) {
    const NeighbourFill& n = neighbours[i];
    const float gx = n.dx < 0 ? point.x : n.dx > 0 ? chunkSize - point.x : 0.0f;
    const float gy = n.dy < 0 ? point.y : n.dy > 0 ? chunkSize - point.y : 0.0f;
    const float pull =
        blendWidth > 0.0f ? 1.0f - smoothstep(std::sqrt(gx * gx + gy * gy) / blendWidth) : 0.0f;
    shares[i] = pull;
    pulls += pull;
    own *= 1.0f - pull;
  }
  for (size_t i = 0; i < neighbours.size(); ++i)
    shares[i] = pulls > 0.0f ? (1.0f - own) * shares[i] / pulls : 0.0f;
  shares.back() = own;
  return shares;
}

void ObjectGenerator::GenerateObjectsBlended(const ObjectPlacingList& objectPlacingList,
                                             float chunkSize, GameObject& parentObj, Vector2 coord,
                                             int score,
                                             const std::vector<NeighbourFill>& neighbours,
                                             float blendWidth) {
  const auto& rules = objectPlacingList.objectsSettings;
  // Only neighbours filled otherwise change anything; one filled alike is this chunk's own field.
  const FieldFill own = fillOf(objectPlacingList, score);
  std::vector<NeighbourFill> other;
  for (const NeighbourFill& n : neighbours) {
    if (n.fill != own && n.fill.radii.size() == rules.size()) other.push_back(n);
  }
  if (other.empty() || !(blendWidth > 0.0f)) {
    GenerateObjectsInGame(objectPlacingList, chunkSize, parentObj, coord, score);
    return;
  }

  const Vector2 corner = chunkCorner(chunkSize, coord);
  std::vector<Vector2> kept;
  for (size_t i = 0; i < rules.size(); ++i) {
    const ObjectData& rule = rules[i];
    kept.clear();
    // This chunk's own draw first (last in the shares), then each neighbour's.
    for (size_t source = other.size() + 1; source-- > 0;) {
      const bool mine = source == other.size();
      const int at = mine ? score : other[source].fill.score;
      const float radius = mine ? rule.radius : other[source].fill.radii[i];
      if (!populates(rule, at)) continue;
      const std::vector<Vector2> points = PoissonDiscSampling::GeneratePoints(
          radius, {chunkSize, chunkSize}, rule.rejectionSamples);
      if (!placesBodies(rule.typeOfStelarObject)) continue;
      for (const Vector2& p : points) {
        const float share = blendShares(p, chunkSize, other, blendWidth)[source];
        if (share <= 0.0f || (share < 1.0f && Random::value() >= share)) continue;
        const bool crowded = std::any_of(kept.begin(), kept.end(), [&](const Vector2& q) {
          const Vector2 d = p - q;
          return glm::dot(d, d) < radius * radius;
        });
        if (crowded) continue;
        kept.push_back(p);
        placeBody(rule, parentObj, corner, p, at);
      }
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
