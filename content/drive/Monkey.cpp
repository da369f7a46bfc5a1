/*
 * Feeds random taps, keys and touches into the driven input, starting at most one action a call.
 * The choices come from one seeded generator, so a seed repeats them as long as the game offers
 * the same things to press. Only taps really made count towards the target, so a screen with
 * nothing to press brings the end no nearer.
 */
#include "content/drive/Monkey.h"

#include <string>

#include "engine/frame/Engine.h"
#include "engine/ui/UiPress.h"
#include "engine/ui/UiSystem.h"

namespace orb::content {

namespace {
const char* const kKeys[] = {"Left", "Right",     "Up", "Down", "Return", "Escape", "Space",
                             "P",    "Backspace", "A",  "D",    "W",      "S"};
}  // namespace

void Monkey::act(Engine& engine, GameProbe& /*probe*/, DrivenInput& hands) {
  if (done() || hands.tapping()) return;
  // The count goes down only in calls that get past the line above: a key given 3 is released on
  // the third such call.
  if (heldKey_ && --keyFrames_ <= 0) {
    hands.key(heldKey_, false);
    heldKey_ = nullptr;
  }
  const int roll = rng_.range(0, 100);
  // Of the 100 values, 60 press, 10 use a key, 15 touch and the last 15 do nothing.
  if (roll < 60) {
    press(engine, hands);
  } else if (roll < 70) {
    key(hands);
  } else if (roll < 85) {
    touch(engine, hands);
  }
}

void Monkey::press(Engine& engine, DrivenInput& hands) {
  UiSystem* ui = engine.system<UiSystem>();
  if (!ui) return;
  const std::vector<std::string> names = pressableNames(*ui);
  if (names.empty()) return;
  const std::string& name =
      names[static_cast<size_t>(rng_.range(0, static_cast<int>(names.size())))];
  const PressPoint p = findPressPoint(*ui, name);
  if (!p.pixel) return;
  hands.tap(*p.pixel);
  ++presses_;
}

void Monkey::key(DrivenInput& hands) {
  if (heldKey_) return;
  heldKey_ = kKeys[rng_.range(0, static_cast<int>(std::size(kKeys)))];
  keyFrames_ = rng_.range(1, 40);
  hands.key(heldKey_, true);
}

void Monkey::touch(Engine& engine, DrivenInput& hands) {
  const Vector2 screen{static_cast<float>(engine.input.screenWidth()),
                       static_cast<float>(engine.input.screenHeight())};
  const Vector2 at{rng_.value() * screen.x, rng_.value() * screen.y};
  if (!fingerDown_) {
    hands.touch(at, TouchPhase::Began);
    fingerDown_ = true;
  } else if (rng_.range(0, 3) == 0) {
    // One call in three lifts the finger; the others move it to the new point.
    hands.touch(at, TouchPhase::Ended);
    fingerDown_ = false;
  } else {
    hands.touch(at, TouchPhase::Moved);
  }
}

}  // namespace orb::content
