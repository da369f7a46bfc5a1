/*
 * Opens the shop in the main scene after 0.3 real seconds, then works its list from 0.6 to 1.2
 * seconds, by mouse wheel or by the Down button.
 */
#include "sandbox/ShopDemo.h"

#include "content/scenes/MainScene.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace orb::sandbox {

namespace {

class ShopPlayer : public Behaviour {
  ORB_COMPONENT(ShopPlayer)
 public:
  // Ahead of the menus' keyboard navigation, which reads the keys in the same frame.
  int executionOrder() const override { return -10; }
  void Update() override {
    Engine& engine = Engine::current();
    const float before = elapsed_;
    elapsed_ += engine.time.unscaledDeltaTime;
    Scene& scene = gameObject().scene();
    // True only in the frame that crosses 0.3, say from 0.29 to 0.31, so the shop is opened once
    // however long the frame is.
    if (before < 0.3f && elapsed_ >= 0.3f) {
      if (GameObject* open = scene.find("ShopButton")) open->get<Button>()->press();
    }
    if (elapsed_ < 0.6f || elapsed_ > 1.2f) return;
    if (wheel) {
      const GameObject* view = scene.find("ShopScroll");
      const RectTransform* r = view ? view->get<RectTransform>() : nullptr;
      if (r) engine.input.setMouse(r->screenRect().center(), -1.0f);
    } else if (++frame_ % 8 == 0) {
      engine.input.pressButton(InputButton::Down);
    }
  }

  bool wheel = true;

 private:
  float elapsed_ = 0.0f;
  int frame_ = 0;
};

}  // namespace

void registerShopDemo() {
  for (const bool wheel : {true, false}) {
    Scene::registerBuilder(wheel ? "Shop:Wheel" : "Shop:Focus", [wheel](Scene& s) {
      content::buildMainScene(s);
      s.create("ShopPlayer").add<ShopPlayer>().wheel = wheel;
    });
  }
}

}  // namespace orb::sandbox
