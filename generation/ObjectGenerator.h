#pragma once
// Turns placement rules into bodies, and advances the rules as the score grows. Stateless: the
// copies it makes belong to the parent they are attached to.
#include <vector>

#include "config/ObjectPlacingList.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace orb {

class GameObject;

// What a chunk was filled with: the score at that moment and each rule's radius then (the only
// value of a rule that changes during a run).
struct FieldFill {
  int score = 0;
  std::vector<float> radii;
  bool operator==(const FieldFill&) const = default;
};

// A filled chunk next to the one being filled: where it lies (-1, 0 or 1 chunks along x and z)
// and what it was filled with.
struct NeighbourFill {
  int dx = 0;
  int dy = 0;
  FieldFill fill;
};

class ObjectGenerator {
 public:
  // One change of the rule's spacing: + increment, - decrement, then raised to minRadius.
  static void modifyPlacementValues(ObjectPlacingList& objPlacingList, int index);
  // Changes every scalable rule that is in its score window at `score`.
  static void modifyAllPlacementValues(ObjectPlacingList& objectPlacingList, int score);

  // Fills one chunk: for each PDS rule in its window at `score`, a Poisson-disc set over the
  // chunk's square, one copy of the rule's template per point at y = 0, kept at that world
  // position under `parentObj`, scaled down with the score when the rule is scalable.
  static void GenerateObjectsInGame(const ObjectPlacingList& objectPlacingList, float chunkSize,
                                    GameObject& parentObj, Vector2 coord, int score);
  // The fill of a chunk populated now from these rules at `score`.
  static FieldFill fillOf(const ObjectPlacingList& objectPlacingList, int score);
  // GenerateObjectsInGame with the border to neighbours filled otherwise softened, so the field
  // does not change along a straight line where two chunks were filled at different scores.
  // Within `blendWidth` of such a neighbour a point's bodies come partly from the neighbour's
  // fill (its score and radii: its rules, spacing and scales), with a share that rises smoothly
  // from 0 at blendWidth to all at the border; the density of each rule therefore runs from the
  // neighbour's to this chunk's across the band. Points drawn for a rule are still kept its
  // radius apart within the chunk. Without such neighbours (or with blendWidth <= 0) it is
  // GenerateObjectsInGame, draw for draw.
  static void GenerateObjectsBlended(const ObjectPlacingList& objectPlacingList, float chunkSize,
                                     GameObject& parentObj, Vector2 coord, int score,
                                     const std::vector<NeighbourFill>& neighbours,
                                     float blendWidth);
  // The share of a point (in the chunk's own square [0, S) x [0, S)) that comes from each
  // neighbour, in the order given, and last this chunk's own: they sum to 1.
  static std::vector<float> blendShares(Vector2 point, float chunkSize,
                                        const std::vector<NeighbourFill>& neighbours,
                                        float blendWidth);

  // The star field: the first rule named "Star" sampled over the chunk's square at y = -7,
  // whatever its window, mode and scale values.
  static void GenerateStarsInGame(const ObjectPlacingList& objectPlacingList, float chunkSize,
                                  GameObject& parentObj, Vector2 coord);

  // The design-time preview's half: every PDS rule in its plain window (min <= score <= max,
  // appearInfinitely not consulted) sampled over a square of side chunkSize centred on the world
  // origin, one copy per point at its template's own scale, stored per rule in `objetos` (which
  // is replaced, unless the list has no rules).
  static void GenerateObjectsInPreview(std::vector<std::vector<Ref<GameObject>>>& objetos,
                                       const ObjectPlacingList& objectPlacingList, float chunkSize,
                                       GameObject& parent, int score);
  // Destroys the container at once, when it still exists, and clears the reference.
  static void DeleteObjectsInPreview(Ref<GameObject>& displayedObjectsParent);

  // f of a scalable rule's body created at `score`, whose scale is initialScale * f raised to
  // minScale: f = 1 - (score - min) / (max + offsetScoreForScale), in single precision.
  static float scaleFactor(const ObjectData& rule, int score);

  static constexpr float kBodyHeight = 0.0f;
  static constexpr float kStarHeight = -7.0f;
};

}  // namespace orb
