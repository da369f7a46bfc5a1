/*
 * Builds a scene in which a viewer flies a weaving course and a terrain generator streams chunks
 * around it. DemoFlight moves the viewer, and DemoStreamingLog sits on the generator's object,
 * feeding it score and watching its refresh count. The score is the static one in PlayerMove, so
 * the builder sets it to zero first.
 */
#include "sandbox/StreamingDemo.h"

#include <cmath>
#include <cstdio>

#include "content/assets/PlacementAssets.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "generation/ObjectGenerator.h"
#include "generation/TerrainGenerator.h"
#include "player/CameraFollow.h"
#include "player/PlayerMove.h"

namespace orb::sandbox {

namespace {
bool gVerbose = false;
}

void setStreamingDemoVerbose(bool verbose) {
  gVerbose = verbose;
}

void DemoFlight::Update() {
  const float dt = Engine::current().time.deltaTime;
  elapsed_ += dt;
  // A sine over the elapsed time: with 40 degrees and a 20 second period the heading is 40 at 5 s,
  // 0 at 10 s and -40 at 15 s. The rotation is set before the move, so the step follows the new
  // heading.
  const float heading = turnDegrees * std::sin(2.0f * kPi * elapsed_ / turnPeriod);
  transform().setRotation(euler(0.0f, heading, 0.0f));
  transform().translate(transform().forward() * speed * dt, Space::World);
}

void DemoStreamingLog::Update() {
  auto* streamer = gameObject().get<TerrainGenerator>();
  if (!streamer) return;
  // Fractions of a point are carried between frames: at 3 points a second and 0.02 s frames each
  // adds 0.06, and the first point falls in about the 17th frame.
  scoreCarry_ += static_cast<float>(scorePerSecond) * Engine::current().time.deltaTime;
  // While the generator has no working rules the carry keeps growing, and the points are paid out
  // once the rules exist.
  while (scoreCarry_ >= 1.0f && streamer->objectPlacingList) {
    scoreCarry_ -= 1.0f;
    // As a smash does it: the rules advance with the score before the points are added.
    ObjectGenerator::modifyAllPlacementValues(*streamer->objectPlacingList, PlayerMove::score);
    ++PlayerMove::score;
  }
  if (streamer->refreshCount() != loggedRefreshes_) {
    // Remembered even when not verbose, so switching the log on later does not report an old
    // refresh. Several refreshes within one frame give one line.
    loggedRefreshes_ = streamer->refreshCount();
    if (gVerbose) logRefresh();
  }
}

void DemoStreamingLog::logRefresh() const {
  const auto* streamer = gameObject().get<TerrainGenerator>();
  size_t bodies = 0;
  for (const Chunk* chunk : streamer->visibleChunks) {
    // A visible chunk without a container still counts as shown but adds no bodies.
    if (const GameObject* container = chunk->displayedObjectsParent.get()) {
      bodies += container->childCount();
    }
  }
  const Vector2 at = streamer->viewerPosition;
  const Vector2 c = TerrainGenerator::chunkCoordOf(at, streamer->chunkSize);
  char text[200];
  std::snprintf(text, sizeof text,
                "streaming: refresh %llu at (%.1f, %.1f) chunk (%d, %d): %zu shown, %zu alive, "
                "%zu bodies shown, score %d",
                static_cast<unsigned long long>(streamer->refreshCount()), at.x, at.y,
                static_cast<int>(c.x), static_cast<int>(c.y), streamer->visibleChunks.size(),
                streamer->chunkDictionary.size(), bodies, PlayerMove::score);
  Log::line(text);
}

void registerStreamingDemo() {
  Scene::registerBuilder(kStreamingDemoScene, [](Scene& s) {
    const content::StreamingSettings& settings = content::streamingSettings();
    PlayerMove::score = 0;
    GameObject& background = s.create("Background");
    GameObject& viewer = s.create("Viewer");
    auto& flight = viewer.add<DemoFlight>();
    flight.speed = settings.demoSpeed;
    flight.turnDegrees = settings.demoTurnDegrees;
    flight.turnPeriod = settings.demoTurnPeriod;

    // Seen from above, as the game is: world +x to the right, +z up the screen.
    GameObject& eye = s.create("Camera");
    eye.add<Camera>();
    auto& follow = eye.add<CameraFollow>();
    follow.target = viewer.ref();
    follow.height = 90.0f;  // high enough to watch chunks come and go
    s.create("Light").add<Light>();

    GameObject& map = s.create("MapGenerator");
    // Both components are added and filled in while the object is inactive; activating it earlier
    // would start the generator without its viewer and rules.
    map.setActive(false);  // configured before its creation step
    auto& streamer = map.add<TerrainGenerator>();
    streamer.viewer = viewer.ref();
    streamer.chunkSize = settings.chunkSize;
    streamer.maxViewDst = settings.maxViewDst;
    streamer.seamBlend = settings.seamBlend;
    streamer.objectPlacingListOriginal = content::placementRules();
    streamer.background = background.ref();
    map.add<DemoStreamingLog>().scorePerSecond = settings.demoScorePerSecond;
    map.setActive(true);
  });
}

}  // namespace orb::sandbox
