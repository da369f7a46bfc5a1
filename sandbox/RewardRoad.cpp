/*
 * Plays a fixed list of steps against the main scene: objects are put in front of the meteor,
 * buttons found by name are pressed, and waits lie between. A scene builder makes the list and
 * rewinds it, then Update asks done() about the current step each frame and moves on once it
 * holds. The list and the position are static, so a driver made by a reload carries on where the
 * last one stopped, while its wait timer starts again from zero.
 */
#include "sandbox/RewardRoad.h"

#include "content/scenes/MainScene.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/GeneralGameControl.h"
#include "player/PlayerMove.h"

namespace orb::sandbox {

std::vector<RoadDriver::Step> RoadDriver::road;
size_t RoadDriver::next = 0;

namespace {

using Step = RoadDriver::Step;

// A copy of the template `ahead` units in front of the flying meteor; false when nothing flies.
bool inPath(Scene& scene, const char* templateName, float ahead) {
  const PlayerMove* meteor = PlayerMove::flying();
  const GameObject* original = scene.findTemplate(templateName);
  // Without a meteor nothing is placed, and the false keeps the step open until one flies.
  if (!meteor || !original) return false;
  const Transform& m = meteor->transform();
  scene.instantiate(*original, m.position() + m.forward() * ahead, Quaternion(1, 0, 0, 0));
  return true;
}

Step wait(float seconds) {
  return {Step::Wait, "", seconds};
}
Step on(Step::Kind kind, const char* name = "") {
  return {kind, name, 0.0f};
}

std::vector<Step> roadNamed(const std::string& name) {
  const std::vector<Step> toLoss = {wait(1.0f), on(Step::Bomb), on(Step::WaitShown, "LostMenu"),
                                    wait(1.0f)};
  std::vector<Step> r = {wait(0.5f), on(Step::Loot), wait(2.0f)};
  r.insert(r.end(), toLoss.begin(), toLoss.end());
  // Early shares the extra-life button and differs in closing the ad after 2 seconds and having no
  // claim steps.
  const char* ad = name == "DoubleCoins" ? "DoubleCoinsAdButton" : "ExtraLifeAdButton";
  r.insert(r.end(), {on(Step::WaitOffered, ad), on(Step::Press, ad),
                     wait(name == "Early" ? 2.0f : 6.0f), on(Step::Press, "AdCloseButton")});
  if (name == "ExtraLife") {
    r.insert(r.end(), {on(Step::WaitShown, "ExtraLifeClaim"), wait(1.0f),
                       on(Step::Press, "ClaimExtraLifeButton")});
    r.insert(r.end(), toLoss.begin(), toLoss.end());  // and no extra life is offered again
  } else if (name == "DoubleCoins") {
    r.insert(r.end(), {on(Step::WaitShown, "DoubleCoinsClaim"), wait(1.0f),
                       on(Step::Press, "ClaimDoubleCoinsButton")});
  }
  return r;
}

// Calls the content builder directly, because the registered name of the main scene is pointed at
// this function below.
void buildRoadScene(Scene& s) {
  content::buildMainScene(s);
  s.create("RoadDriver").add<RoadDriver>();
}

}  // namespace

void RoadDriver::Update() {
  waited_ += Engine::current().time.unscaledDeltaTime;
  // At most one step ends per frame; an unfinished one is asked again in the next.
  if (next >= road.size() || !done(road[next])) return;
  Log::line("road: step " + std::to_string(next) + " done at " +
            std::to_string(Engine::current().time.unscaledTime) + " s");
  ++next;
  waited_ = 0.0f;
}

bool RoadDriver::done(const Step& step) {
  Scene& scene = gameObject().scene();
  GameObject* target = step.name.empty() ? nullptr : scene.find(step.name);
  const bool onScreen = target && target->activeInHierarchy();
  Button* button = onScreen ? target->get<Button>() : nullptr;
  switch (step.kind) {
    case Step::Loot:
      return inPath(scene, "Coin", 2.5f) && inPath(scene, "Astronaut", 4.0f) &&
             inPath(scene, "Coin", 5.5f) && inPath(scene, "Astronaut", 7.0f);
    case Step::Bomb:
      return inPath(scene, "Bomb", 3.5f);
    case Step::Wait:
      return waited_ >= step.seconds;
    case Step::WaitShown:
      return onScreen;
    case Step::WaitOffered:
      return button && button->interactable;
    // The press does not look at interactable, which is why a WaitOffered comes before the ad
    // button's Press. A button that is not on screen yet keeps the step open.
    case Step::Press:
      if (button) button->press();
      return button != nullptr;
  }
  return true;
}

void registerRewardRoads() {
  for (const char* name : {"ExtraLife", "DoubleCoins", "Early"}) {
    const std::string road = name;
    Scene::registerBuilder(std::string("Road:") + name, [road](Scene& s) {
      GeneralGameControl::haveLost = true;  // straight into a run
      if (!GeneralGameControl::playerData) GeneralGameControl::playerData = PlayerData(0, 0, true);
      // Only this builder rewinds the road: reloads run buildRoadScene and so keep the position.
      RoadDriver::road = roadNamed(road);
      RoadDriver::next = 0;
      // The rewards reload "MainScene": the driver comes along.
      Scene::registerBuilder(content::kMainScene, buildRoadScene);
      buildRoadScene(s);
    });
  }
}

}  // namespace orb::sandbox
