/*
 * Keeps a full-screen card in step with the simulated ad network. Each Update compares what the
 * network reports with open_ and runs open or close when the two differ; while an advertisement
 * shows, it also freezes the game, moves the network's clock on and rewrites the countdown. The
 * close button does not touch the card: it tells the network to close, and the next Update sees
 * the change and restores time scale and sound. buildAdOverlay makes the canvas, hides the card
 * and gives the component its two references.
 */
#include "content/screens/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace orb::content {

namespace {

// Above every screen of the game.
constexpr int kOverlaySortingOrder = 1000;

constexpr Color kShade{0.01f, 0.012f, 0.03f, 0.97f};
constexpr Color kCardEdge{1.0f, 0.80f, 0.32f, 0.55f};
constexpr Color kCardFill{0.07f, 0.08f, 0.16f, 1.0f};
constexpr Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kMuted{0.66f, 0.73f, 0.93f, 1.0f};
constexpr Color kGold{1.0f, 0.80f, 0.32f, 1.0f};
constexpr Color kCloseFill{0.16f, 0.19f, 0.34f, 1.0f};

GameObject& rect(Scene& s, GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                 Vector2 size) {
  GameObject& o = s.create(name, parent);
  o.add<RectTransform>().place(anchor, position, size);
  return o;
}

Text& label(Scene& s, GameObject& parent, const char* name, std::string text, float size,
            Color color, FontStyle style = FontStyle::Normal) {
  GameObject& o = s.create(name, parent);
  o.add<RectTransform>().stretch();
  Text& t = o.add<Text>(std::move(text), size, color);
  t.alignment = TextAnchor::MiddleCenter;
  t.fontStyle = style;
  t.wrap = true;
  return t;
}

// Rounds up, so 4.2 seconds read as 5 and 0.3 as 1. The line therefore never promises a reward in
// 0 s; at zero or below it switches to the earned text.
std::string countdownLine(float secondsLeft) {
  if (secondsLeft <= 0.0f) return "Advertisement \u2014 reward earned";
  const int n = static_cast<int>(std::ceil(secondsLeft));
  return "Advertisement \u2014 reward in " + std::to_string(n) + " s";
}

}  // namespace

void AdOverlay::Update() {
  SimulatedAdNetwork* network = SimulatedAdNetwork::current();
  const bool showing = network && network->showing();
  if (showing && !open_) open();
  if (!showing && open_) close();
  if (!showing) return;

  Engine& engine = Engine::current();
  // Set again on each frame of the advertisement, after open has saved the old scale, so a change
  // made elsewhere meanwhile does not start the game moving.
  engine.time.timeScale = 0.0f;
  // Unscaled time is needed here: at time scale 0 the scaled delta is 0 and the countdown would
  // stand still.
  network->advance(engine.time.unscaledDeltaTime);
  if (Text* t = countdown.get()) t->text = countdownLine(network->secondsLeft());
}

void AdOverlay::open() {
  open_ = true;
  // Must be read before Update writes 0, or close would give back a frozen game. A game already
  // paused at 0 is returned to 0.
  timeScaleBefore_ = Engine::current().time.timeScale;
  // A hold of its own: the window's pause and unpause (minimising) must not let sound through.
  if (AudioSystem* audio = AudioSystem::current()) audio->setHeld(true);
  if (GameObject* c = card.get()) c->setActive(true);
}

void AdOverlay::close() {
  open_ = false;
  Engine::current().time.timeScale = timeScaleBefore_;
  if (AudioSystem* audio = AudioSystem::current()) audio->setHeld(false);
  if (GameObject* c = card.get()) c->setActive(false);
}

GameObject& buildAdOverlay(Scene& s) {
  GameObject& canvas = s.create(kAdOverlay);
  canvas.add<Canvas>().sortingOrder = kOverlaySortingOrder;
  // The component sits on the canvas, which stays active, and switches the card beneath it, so
  // hiding the card does not switch off the object that has to show it again.
  auto& overlay = canvas.add<AdOverlay>();

  // The shade takes every touch: nothing under the advertisement can be pressed.
  GameObject& card = s.create(kAdCard, canvas);
  card.add<RectTransform>().stretch();
  card.add<Image>(kShade);
  overlay.card = card.ref();

  // The edge is 12 units larger than the panel both ways, which leaves a 6 unit rim; the corner
  // radii, 64 and 58, differ by the same 6 so that the rim keeps its width round the corners.
  GameObject& edge = rect(s, card, "Edge", {0.5f, 0.5f}, {0, 40}, {872, 1112});
  edge.add<Image>(kCardEdge, 64.0f);
  GameObject& panel = rect(s, edge, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 1100});
  panel.add<Image>(kCardFill, 58.0f);

  GameObject& tag = rect(s, panel, "Tag", {0.5f, 1.0f}, {0, -70}, {780, 70});
  label(s, tag, "Text", "ADVERTISEMENT", 40, kGold, FontStyle::Bold);
  GameObject& title = rect(s, panel, "Title", {0.5f, 1.0f}, {0, -240}, {780, 200});
  label(s, title, "Text", "Your ad here", 104, kInk, FontStyle::Bold);
  GameObject& note = rect(s, panel, "Note", {0.5f, 0.5f}, {0, -10}, {740, 260});
  label(s, note, "Text",
        "A placeholder of Orbitfall's local test network. No product, no tracking. Watch to the "
        "end for your reward.",
        46, kMuted);
  GameObject& count = rect(s, panel, kAdCountdown, {0.5f, 0.0f}, {0, 120}, {820, 150});
  // The five seconds are just a starting text; Update replaces it with the network's own time.
  overlay.countdown =
      Ref<Text>(label(s, count, "Text", countdownLine(5.0f), 42, kGold, FontStyle::Bold));
  overlay.countdown->wrap = false;  // one line, the number never alone on the next

  GameObject& close = rect(s, card, kAdCloseButton, {1.0f, 1.0f}, {-40, -40}, {150, 150});
  close.add<Image>(kCloseFill, 75.0f);
  label(s, close, "Text", "\u2715", 72, kInk, FontStyle::Bold);
  close.add<Button>().onClick.addListener(closeShownAd);

  card.setActive(false);
  return canvas;
}

// Looks the network up at the moment of the press, so the listener holds no pointer that could go
// stale, and without a network the press does nothing.
void closeShownAd() {
  if (SimulatedAdNetwork* network = SimulatedAdNetwork::current()) network->closeAd();
}

}  // namespace orb::content
