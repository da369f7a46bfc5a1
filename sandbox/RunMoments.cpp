/*
 * Builds the main scene straight into a run and, once a meteor flies and the set real time has
 * passed, puts a copy of one template ahead of it. The director works in stages: 0 places the
 * copy, 1 waits for a planet to line up, 2 is finished. Smash is the moment that goes through
 * stage 1; the others end with the placing.
 */
#include "sandbox/RunMoments.h"

#include "bodies/SolarSystem.h"
#include "content/scenes/MainScene.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"
#include "game/GeneralGameControl.h"
#include "player/PlayerMove.h"

namespace orb::sandbox {

namespace {

constexpr float kAhead = 3.5f;

const char* templateOf(const std::string& moment) {
  if (moment == "Smash" || moment == "Danger") return "SolarSystem";
  if (moment == "Freeze") return "Ice";
  if (moment == "Boost") return "SpeedBoost";
  if (moment == "Lost") return "Bomb";
  if (moment == "Level") return "Teleporter";
  if (moment == "Swallow") return "BlackHole";
  if (moment == "Sun") return "SunYellow";
  return nullptr;
}

}  // namespace

void MomentDirector::Update() {
  waited_ += Engine::current().time.unscaledDeltaTime;
  const PlayerMove* meteor = PlayerMove::flying();
  if (!meteor || waited_ < at || stage_ >= 2) return;
  Scene& scene = gameObject().scene();
  const Transform& m = meteor->transform();
  const Vector3 spot = m.position() + m.forward() * kAhead;
  if (stage_ == 0) {
    const GameObject* original = scene.findTemplate(templateOf(moment));
    if (!original) return;
    GameObject& copy = scene.instantiate(*original, spot, Quaternion(1, 0, 0, 0));
    // Small enough to smash, or large enough to kill.
    if (moment == "Smash") copy.transform().setLocalScale(0.4f);
    if (moment == "Danger" || moment == "Sun") copy.transform().setLocalScale(3.0f);
    placed_ = copy.ref();
    stage_ = moment == "Smash" ? 1 : 2;
    return;
  }
  // A planet of the new system, once built, is moved onto the meteor's path.
  const SolarSystem* system = placed_ ? placed_->get<SolarSystem>() : nullptr;
  if (!system || system->livePlanets().empty()) return;
  const GameObject& planet = *system->livePlanets().front().planet;
  // Shifts the whole system by the planet's offset from the spot. With the system at x = 0, its
  // planet at x = 1.2 and the spot at x = 0, the system goes to x = -1.2.
  placed_->transform().setPosition(placed_->transform().position() + spot -
                                   planet.transform().position());
  stage_ = 2;
}

void registerRunMoments() {
  for (const char* moment :
       {"Smash", "Freeze", "Boost", "Lost", "Level", "Swallow", "Danger", "Sun", "Opening"}) {
    const std::string name = moment;
    Scene::registerBuilder("Moment:" + name, [name](Scene& s) {
      GeneralGameControl::haveLost = true;  // straight into a run
      if (!GeneralGameControl::playerData) GeneralGameControl::playerData = PlayerData(0, 0, true);
      content::buildMainScene(s);
      // Opening has no template, so it gets no director.
      if (templateOf(name)) s.create("MomentDirector").add<MomentDirector>().moment = name;
    });
  }
}

}  // namespace orb::sandbox
