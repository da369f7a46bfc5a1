/*
 * Keeps a map of chunks that owns them, and beside it a list of plain pointers to the shown ones.
 * Update measures how far the viewer has gone since the last refresh; past the threshold,
 * UpdateVisibleChunks updates the chunks in reach and creates the absent ones. Changes of
 * visibility come back through the handler createChunk installs, which edits the list and starts
 * or stops the timed destruction. Start must run first, since it sets the rules and the reach that
 * a refresh relies on.
 */
#include "generation/TerrainGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "generation/ObjectGenerator.h"
#include "player/PlayerMove.h"

namespace orb {

// Spelled out because the map of unique_ptr rules out a default copy; a new design-time field must
// be added here too, or copies lose it.
TerrainGenerator::TerrainGenerator(const TerrainGenerator& other)
    : Behaviour(other),
      viewer(other.viewer),
      chunkSize(other.chunkSize),
      maxViewDst(other.maxViewDst),
      objectPlacingListOriginal(other.objectPlacingListOriginal),
      playerScript(other.playerScript),
      background(other.background),
      seamBlend(other.seamBlend) {}

TerrainGenerator::~TerrainGenerator() = default;

float TerrainGenerator::roundHalfToEven(float v) {
  // nearbyint follows the rounding mode, which the game never changes from to-nearest-even.
  return std::nearbyint(v) + 0.0f;  // + 0 turns -0 into 0
}

// Rounding centres chunk k on k * chunkSize: with size 50, x = 74 gives 1.48 and so chunk 1, while
// x = 125 gives 2.5 and, half to even, chunk 2.
Vector2 TerrainGenerator::chunkCoordOf(Vector2 worldXZ, int chunkSize) {
  const float s = static_cast<float>(chunkSize);
  return {roundHalfToEven(worldXZ.x / s), roundHalfToEven(worldXZ.y / s)};
}

void TerrainGenerator::Start() {
  // The run's working copy: a fresh list of copied records; template references stay shared.
  objectPlacingList = std::make_shared<ObjectPlacingList>();
  if (objectPlacingListOriginal) {
    objectPlacingList->objectsSettings = objectPlacingListOriginal->objectsSettings;
  }
  if (PlayerMove* player = playerScript.get()) player->objPlacingList = objectPlacingList;

  // The negated comparison also refuses NaN, and an infinite distance could not be converted to
  // int below. The player has its rules by now, so only the chunks and the stars are skipped.
  if (chunkSize <= 0 || !(maxViewDst >= 0.0f) || !std::isfinite(maxViewDst)) {
    Log::line("TerrainGenerator: chunkSize must be > 0 and maxViewDst >= 0; streaming is off");
    enabled = false;
    return;
  }
  // For example, 120 / 50 = 2.4 gives 2, so a refresh covers 5 x 5 coordinates.
  chunksVisibleInViewDst =
      static_cast<int>(roundHalfToEven(maxViewDst / static_cast<float>(chunkSize)));
  // viewerPosition is still (0, 0): this first refresh builds the chunks around the origin.
  UpdateVisibleChunks();
  if (GameObject* stars = background.get()) {
    ObjectGenerator::GenerateStarsInGame(*objectPlacingList, static_cast<float>(chunkSize), *stars,
                                         {0.0f, 0.0f});
  }
}

void TerrainGenerator::Update() {
  const GameObject* followed = viewer.get();
  if (!followed) return;
  const Vector3 p = followed->transform().position();
  viewerPosition = {p.x, p.z};
  const Vector2 moved = viewerPositionOld - viewerPosition;
  // viewerPositionOld moves only with a refresh, so small steps add up; a move of (6, 8) gives
  // exactly 100 and does not refresh yet.
  if (moved.x * moved.x + moved.y * moved.y > sqrViewerMoveThresholdForChunkUpdate) {
    viewerPositionOld = viewerPosition;
    UpdateVisibleChunks();
  }
}

void TerrainGenerator::UpdateVisibleChunks() {
  ++refreshCount_;
  alreadyUpdated_.clear();
  // Backwards: a chunk that is hidden here leaves visibleChunks during the walk.
  for (size_t i = visibleChunks.size(); i-- > 0;) {
    if (i >= visibleChunks.size()) continue;
    Chunk* chunk = visibleChunks[i];
    alreadyUpdated_.push_back(chunk->coord);
    chunk->UpdateChunk();
  }

  const Vector2 centre = chunkCoordOf(viewerPosition, chunkSize);
  const int n = chunksVisibleInViewDst;
  for (int yOffset = -n; yOffset <= n; ++yOffset) {
    for (int xOffset = -n; xOffset <= n; ++xOffset) {
      const Vector2 c(centre.x + static_cast<float>(xOffset),
                      centre.y + static_cast<float>(yOffset));
      // Chunks from the first pass are skipped even if it has just hidden them, so none is updated
      // twice.
      if (std::find(alreadyUpdated_.begin(), alreadyUpdated_.end(), c) != alreadyUpdated_.end()) {
        continue;
      }
      auto it = chunkDictionary.find(c);
      if (it != chunkDictionary.end()) {
        it->second->UpdateChunk();
      } else {
        createChunk(c);
      }
    }
  }
}

void TerrainGenerator::createChunk(Vector2 coord) {
  auto owned = std::make_unique<Chunk>(coord, gameObject(), viewer, objectPlacingList, maxViewDst,
                                       chunkSize);
  Chunk& chunk = *owned;
  // The caller has checked that the coordinate is absent. Moving the unique_ptr leaves the chunk
  // where it is, so the reference stays valid.
  chunkDictionary.emplace(coord, std::move(owned));
  chunk.onVisibilityChanged.push_back(
      [self = Ref<TerrainGenerator>(this)](Chunk& c, bool isVisible, RoutineHandle handle) {
        if (TerrainGenerator* streamer = self.get()) {
          streamer->onTerrainChunkVisibilityChanged(c, isVisible, handle);
        }
      });
  chunk.seamBlend = seamBlend;
  chunk.neighbourFills = [self = Ref<TerrainGenerator>(this)](const Chunk& c) {
    const TerrainGenerator* streamer = self.get();
    return streamer ? streamer->filledAround(c) : std::vector<NeighbourFill>{};
  };
  // The countdown starts before the first update, so that the handler has a routine to stop if the
  // chunk is shown; one that stays out of view is removed a second later.
  chunk.destroyRoutineReference = startRoutine(destroyRoutine(chunk));
  chunk.UpdateChunk();
}

std::vector<NeighbourFill> TerrainGenerator::filledAround(const Chunk& chunk) const {
  std::vector<NeighbourFill> around;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      auto it = chunkDictionary.find(chunk.coord +
                                     Vector2(static_cast<float>(dx), static_cast<float>(dy)));
      // Hidden chunks still awaiting destruction count as neighbours too.
      if (it == chunkDictionary.end() || !it->second->objectsGenerated) continue;
      around.push_back({dx, dy, it->second->fill});
    }
  }
  return around;
}

void TerrainGenerator::onTerrainChunkVisibilityChanged(Chunk& chunk, bool isVisible,
                                                       RoutineHandle handle) {
  if (isVisible) {
    visibleChunks.push_back(&chunk);
    stopRoutine(handle);  // its pending destruction
  } else {
    auto it = std::find(visibleChunks.begin(), visibleChunks.end(), &chunk);
    if (it != visibleChunks.end()) visibleChunks.erase(it);
    chunk.destroyRoutineReference = startRoutine(destroyRoutine(chunk));
  }
}

Routine TerrainGenerator::destroyRoutine(const Chunk& chunk) {
  // The routine names the chunk by coordinate and serial, never by address, so it cannot outlive
  // what it points at.
  return destroyAfterOneSecond(chunk.coord, chunk.serial());
}

Routine TerrainGenerator::destroyAfterOneSecond(Vector2 coord, std::uint64_t serial) {
  co_await seconds(1.0f);
  auto it = chunkDictionary.find(coord);
  // The chunk may be gone, or a newer one may hold the same coordinate; the serial tells them
  // apart.
  if (it == chunkDictionary.end() || it->second->serial() != serial) co_return;
  Chunk* chunk = it->second.get();
  if (GameObject* object = chunk->chunkObject.get()) object->scene().destroy(*object);
  auto visible = std::find(visibleChunks.begin(), visibleChunks.end(), chunk);
  // The plain pointer must leave the list before the erase below frees the chunk.
  if (visible != visibleChunks.end()) visibleChunks.erase(visible);
  chunkDictionary.erase(it);
}

}  // namespace orb
