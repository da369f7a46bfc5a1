/*
 * Creates a chunk's scene objects hidden, then on each UpdateChunk compares the viewer's distance
 * with the view distance and switches the chunk on or off. The bodies are generated on the first
 * showing, before the object becomes active, and handlers hear of a change after it is made.
 */
#include "generation/Chunk.h"

#include "engine/scene/Scene.h"
#include "generation/ObjectGenerator.h"
#include "player/PlayerMove.h"

namespace orb {

namespace {
std::uint64_t gNextSerial = 1;
}

Chunk::Chunk(Vector2 coord_, GameObject& parent, Ref<GameObject> viewer_,
             std::shared_ptr<ObjectPlacingList> objectPlacingList_, float maxViewDst_,
             int chunkSize_)
    : objectPlacingList(std::move(objectPlacingList_)),
      coord(coord_),
      chunkSize(chunkSize_),
      viewer(viewer_),
      serial_(gNextSerial++) {
  const float s = static_cast<float>(chunkSize);
  // The coordinate's y runs along world z: with size 100, (2, -1) lies at (200, 0, -100).
  const Vector3 position(coord.x * s, 0.0f, coord.y * s);
  bounds = ChunkBounds{position, Vector3(s)};

  // Placed in the streamer's local frame: the streamer sits at the origin, unrotated, unscaled.
  Scene& scene = parent.scene();
  GameObject& object = scene.create("Chunk", parent);
  object.transform().setLocalPosition(position);
  object.setActive(false);
  chunkObject = object.ref();

  maxViewDst = maxViewDst_;
  // The container reference stays empty here, and UpdateChunk then skips the filling.
  if (coord.x == 0.0f && coord.y == 0.0f) return;
  displayedObjectsParent = scene.create("displayedObjectsParent", object).ref();
}

void Chunk::UpdateChunk() {
  GameObject* object = chunkObject.get();
  const GameObject* followed = viewer.get();
  if (!object || !followed) return;  // destroyed under us, or nothing to follow
  const float sqrDst = bounds.sqrDistance(followed->transform().position());
  const bool wasVisible = object->activeSelf();
  // Squares are compared, which spares a square root.
  const bool visible = sqrDst <= maxViewDst * maxViewDst;

  GameObject* container = displayedObjectsParent.get();
  if (visible && container) {
    container->setActive(true);
    // Filled once only: the score at this moment settles the contents, and later showings reuse
    // the same bodies.
    if (!objectsGenerated && objectPlacingList) {
      // The chunk object is still inactive here, so the bodies wake when it is shown below,
      // after their scale is set.
      const std::vector<NeighbourFill> around =
          neighbourFills ? neighbourFills(*this) : std::vector<NeighbourFill>{};
      ObjectGenerator::GenerateObjectsBlended(*objectPlacingList, static_cast<float>(chunkSize),
                                              *container, coord, PlayerMove::score, around,
                                              seamBlend);
      // Recorded with the same score as the bodies, so it describes what was really placed.
      fill = ObjectGenerator::fillOf(*objectPlacingList, PlayerMove::score);
      objectsGenerated = true;
    }
  }
  if (visible != wasVisible) {
    object->setActive(visible);
    // The size is read again each turn, so a handler appended by another is called in this round
    // too.
    for (size_t i = 0; i < onVisibilityChanged.size(); ++i)
      onVisibilityChanged[i](*this, visible, destroyRoutineReference);
  }
}

}  // namespace orb
