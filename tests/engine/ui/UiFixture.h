#pragma once
// An engine with a UiSystem on a portrait 1080 x 1920 screen (one pixel per canvas unit), and
// shorthands to build screens and drive a finger through frames.
#include <string>

#include "engine/render/OverlayDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/EngineFixture.h"

namespace orb::test {

class UiTest : public EngineTest {
 protected:
  UiTest() { screen(1080, 1920); }

  void screen(int w, int h) { engine.input.setScreenSize(w, h); }

  GameObject& canvas(int sortingOrder = 0) {
    GameObject& c = scene.create("Canvas");
    c.add<Canvas>().sortingOrder = sortingOrder;
    return c;
  }
  // A rectangle pinned at an anchor point (anchor = pivot), with an Image when `color` is given.
  GameObject& box(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                  Vector2 size) {
    GameObject& o = scene.create(name, parent);
    o.add<RectTransform>().place(anchor, position, size);
    o.add<Image>();
    return o;
  }
  // A centred image at `position` from the parent's centre.
  GameObject& box(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    return box(parent, name, {0.5f, 0.5f}, position, size);
  }
  Button& button(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    return box(parent, name, position, size).add<Button>();
  }

  // One frame with a single finger in the given phase (the finger is gone afterwards if it
  // ended).
  void finger(Vector2 p, TouchPhase phase, int id = 0) {
    engine.input.setTouches({Touch{id, p, phase}});
    frames(1);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) engine.input.setTouches({});
  }
  void tap(Vector2 p) {
    finger(p, TouchPhase::Began);
    finger(p, TouchPhase::Ended);
  }
  // A finger pressed at `from`, moved in `steps` frames to `to`, released there.
  void drag(Vector2 from, Vector2 to, int steps = 6) {
    finger(from, TouchPhase::Began);
    for (int i = 1; i <= steps; ++i)
      finger(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)),
             TouchPhase::Moved);
    finger(to, TouchPhase::Ended);
  }

  UiSystem& ui = engine.addSystem<UiSystem>();
};

}  // namespace orb::test
