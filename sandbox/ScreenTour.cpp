/*
 * Turns a tour's name into a list of object names and presses them one by one in the main scene,
 * timed by real seconds so that a paused game does not hold it up.
 */
#include "sandbox/ScreenTour.h"

#include <sstream>

#include "content/scenes/MainScene.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace orb::sandbox {

void ButtonPresser::Update() {
  waited_ += Engine::current().time.unscaledDeltaTime;
  if (next_ >= names.size() || waited_ < interval) return;
  waited_ = 0.0f;
  // The index moves on before the target is checked, so a missing or hidden one uses up its turn
  // and is not retried.
  GameObject* target = gameObject().scene().find(names[next_++]);
  if (!target || !target->activeInHierarchy()) return;
  if (Button* b = target->get<Button>()) {
    b->press();
  } else if (Toggle* t = target->get<Toggle>()) {
    t->press();
  }
}

void registerScreenTours(const std::vector<std::string>& tours) {
  for (const std::string& tour : tours) {
    std::vector<std::string> names;
    // "Tour:A,B" gives A and B; without a colon the whole string is read as names.
    std::stringstream presses(tour.substr(tour.find(':') + 1));
    for (std::string name; std::getline(presses, name, ',');)
      names.push_back(name);
    Scene::registerBuilder(tour, [names](Scene& s) {
      content::buildMainScene(s);
      s.create("ScreenTour").add<ButtonPresser>().names = names;
    });
  }
}

}  // namespace orb::sandbox
