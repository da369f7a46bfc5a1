#pragma once
// The chunk streamer: keeps the square chunks of side `chunkSize` that lie within `maxViewDst` of
// the viewer shown, populates each the first time it comes into view, hides those that fall out
// of view and destroys hidden ones one second (scaled time) later. At its creation it makes the
// run's working copy of the placement rules, hands it to the player meteor, builds the chunks
// around the origin and lays the star field under `background`.
//
// Expects its object at the world origin, unrotated and unscaled: chunk objects are placed in its
// local frame while bodies are created at world positions.
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "config/ObjectPlacingList.h"
#include "engine/scene/Behaviour.h"
#include "generation/Chunk.h"

namespace orb {

class PlayerMove;

// Chunk coordinates are whole numbers held as floats; -0 and 0 name the same chunk.
struct ChunkCoordHash {
  size_t operator()(const Vector2& c) const {
    const float x = c.x + 0.0f, y = c.y + 0.0f;  // + 0 turns -0 into 0
    std::uint32_t bx, by;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    return std::hash<std::uint64_t>()((std::uint64_t(bx) << 32 | by) * 0x9E3779B97F4A7C15ull);
  }
};

class TerrainGenerator : public Behaviour {
  ORB_COMPONENT(TerrainGenerator)
 public:
  static constexpr float viewerMoveThresholdForChunkUpdate = 10.0f;
  static constexpr float sqrViewerMoveThresholdForChunkUpdate = 100.0f;
  // Start runs before the player meteor's (default order 0), so the meteor's set-up advances the
  // working copy and never the design-time rules.
  static constexpr int kExecutionOrder = -100;

  TerrainGenerator() = default;
  // Copies the design-time fields only; chunks and the working copy belong to one streamer.
  TerrainGenerator(const TerrainGenerator& other);
  ~TerrainGenerator() override;

  // Design time.
  Ref<GameObject> viewer;
  int chunkSize = 0;
  float maxViewDst = 0.0f;
  std::shared_ptr<const ObjectPlacingList> objectPlacingListOriginal;
  Ref<PlayerMove> playerScript;
  Ref<GameObject> background;
  // World units over which a chunk's border to a neighbour filled at another score is softened
  // (0: the change shows along the border).
  float seamBlend = 0.0f;

  // Run time.
  Vector2 viewerPosition{0.0f};
  Vector2 viewerPositionOld{0.0f};
  int chunksVisibleInViewDst = 0;
  std::unordered_map<Vector2, std::unique_ptr<Chunk>, ChunkCoordHash> chunkDictionary;
  std::vector<Chunk*> visibleChunks;  // shown chunks, in the order they became visible
  std::shared_ptr<ObjectPlacingList> objectPlacingList;

  void Start() override;
  void Update() override;
  int executionOrder() const override { return kExecutionOrder; }

  void UpdateVisibleChunks();
  void onTerrainChunkVisibilityChanged(Chunk& chunk, bool isVisible, RoutineHandle handle);
  // Lazy: destroys the chunk after one second of scaled time, unless stopped first.
  Routine destroyRoutine(const Chunk& chunk);

  // Nearest whole number, an exact half to the even one (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
  static float roundHalfToEven(float v);
  // The chunk holding world (x, z) for chunk size S.
  static Vector2 chunkCoordOf(Vector2 worldXZ, int chunkSize);

  // Refreshes so far (the creation step's included), for the demo's log and tests.
  std::uint64_t refreshCount() const { return refreshCount_; }

 private:
  Routine destroyAfterOneSecond(Vector2 coord, std::uint64_t serial);
  void createChunk(Vector2 coord);
  std::vector<NeighbourFill> filledAround(const Chunk& chunk) const;

  std::vector<Vector2> alreadyUpdated_;  // reused by every refresh
  std::uint64_t refreshCount_ = 0;
};

}  // namespace orb
