#pragma once
// One square of the space field, owned by the chunk streamer (a plain object, not a behaviour).
// Its scene object "Chunk" sits under the streamer's object and its active flag is the chunk's
// visibility; the container "displayedObjectsParent" under it holds the bodies, filled once, the
// first time the chunk comes within view distance. The chunk at (0, 0) has no container: the star
// field lies there instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "config/ObjectPlacingList.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "generation/ChunkBounds.h"
#include "generation/ObjectGenerator.h"

namespace orb {

class Chunk {
 public:
  using VisibilityHandler = std::function<void(Chunk& chunk, bool visible, RoutineHandle handle)>;
  using NeighbourLookup = std::function<std::vector<NeighbourFill>(const Chunk& chunk)>;

  // Creates the chunk object (inactive) under `parent` at local (cx * S, 0, cy * S), and its
  // container unless the coordinate is (0, 0).
  Chunk(Vector2 coord, GameObject& parent, Ref<GameObject> viewer,
        std::shared_ptr<ObjectPlacingList> objectPlacingList, float maxViewDst, int chunkSize);
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;

  // Visibility test against the viewer, first population, and the visibility event on a change.
  void UpdateChunk();

  Ref<GameObject> displayedObjectsParent;
  Ref<GameObject> chunkObject;
  std::shared_ptr<ObjectPlacingList> objectPlacingList;  // the streamer's working copy, shared
  RoutineHandle destroyRoutineReference;
  // Raised with (this chunk, visible, destroyRoutineReference) when the chunk is shown or hidden.
  std::vector<VisibilityHandler> onVisibilityChanged;
  ChunkBounds bounds;
  Vector2 coord{0.0f};
  int chunkSize = 0;
  float maxViewDst = 0.0f;
  bool objectsGenerated = false;
  // What the chunk was filled with, once objectsGenerated is set.
  FieldFill fill;
  // The filled chunks around this one, asked for when it is filled; with seamBlend > 0 its
  // border to those filled otherwise is softened over that many world units (see
  // ObjectGenerator::GenerateObjectsBlended). Unset: filled as if it had no neighbours.
  NeighbourLookup neighbourFills;
  float seamBlend = 0.0f;
  Ref<GameObject> viewer;

  // Tells this chunk apart from a later one at the same coordinate.
  std::uint64_t serial() const { return serial_; }

 private:
  std::uint64_t serial_;
};

}  // namespace orb
