/*
 * Keeps the live labels in a list, oldest first: Show appends one, Update ages, moves and finally
 * destroys them. Each label remembers its world point, and its place on the HUD is worked out
 * again every frame from that point and its age.
 */
#include "game/ScorePopups.h"

#include <algorithm>
#include <optional>

#include "engine/frame/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace orb {

void ScorePopups::Show(int points, const Vector3& world) {
  // The empty test guards front() when maxPopups is 0; one label then still shows.
  if (popups_.size() >= maxPopups && !popups_.empty()) {
    if (GameObject* oldest = popups_.front().label.get()) oldest->scene().destroy(*oldest);
    popups_.erase(popups_.begin());
  }
  GameObject& label = gameObject().scene().create("ScorePopup", gameObject());
  label.add<RectTransform>().place({0.0f, 0.0f}, {0.0f, 0.0f}, {360.0f, 90.0f});
  Text& text = label.add<Text>("+" + std::to_string(points), fontSize, color);
  text.fontStyle = FontStyle::Bold;
  text.wrap = false;
  popups_.push_back({label.ref(), world, 0.0f});
  // Placed at once, so the label does not wait for the next Update to reach its body.
  place(popups_.back());
}

void ScorePopups::Update() {
  const float dt = Engine::current().time.deltaTime;
  std::optional<Placing> placing;  // the same for every label this frame
  for (Popup& p : popups_) {
    p.age += dt;
    if (p.age >= lifetime) {
      if (GameObject* o = p.label.get()) o->scene().destroy(*o);
      // The cleared reference marks the entry for removal after the loop, since erasing here would
      // upset the iteration.
      p.label.reset();
      continue;
    }
    place(p, placing);
  }
  std::erase_if(popups_, [](const Popup& p) { return !p.label; });
}

void ScorePopups::place(Popup& p) const {
  std::optional<Placing> placing;
  place(p, placing);
}

// Follows the body's place on screen (the camera moves with the meteor) and rises from it.
void ScorePopups::place(Popup& p, std::optional<Placing>& placing) const {
  GameObject* label = p.label.get();
  if (!label) return;
  // Worked out by the first label that needs it, then reused; without a camera the labels stay
  // where they are.
  if (!placing) {
    const Camera* eye = camera ? camera.get() : Camera::main();
    if (!eye) return;
    const Input& input = Engine::current().input;
    const Vector2 screen(static_cast<float>(input.screenWidth()),
                         static_cast<float>(input.screenHeight()));
    placing = Placing{eye->view(screen), Canvas::scaleFor(screen, {1080.0f, 1920.0f})};
  }
  const Vector3 at = placing->view.worldToScreenPoint(p.world);
  const float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
  // Halfway through, at t = 0.5, a label has risen 75 of 150 units and keeps 75% of its alpha, so
  // most of the fading comes late.
  label->get<RectTransform>()->setAnchoredPosition(Vector2(at.x, at.y) / placing->scale +
                                                   Vector2(0.0f, rise * t));
  if (Text* text = label->get<Text>()) text->color.a = color.a * (1.0f - t * t);
}

}  // namespace orb
