/*
 * Builds a sample screen of score, panel, buttons, toggle and scrolling list over the render demo.
 * Small helpers create the objects, most of them placed by an anchor that is also their pivot, so
 * a y below zero counts down from the parent's top. Pressing a control runs a feedback listener
 * that plays a click and writes to the status line. The sound source and status text must
 * therefore exist before the controls are wired.
 */
#include "sandbox/UiDemo.h"

#include <string>

#include "content/art/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sandbox/RenderDemo.h"

namespace orb::sandbox {

namespace {

// The palette: deep space blues, one warm accent.
constexpr Color kPanel{0.055f, 0.07f, 0.15f, 0.80f};
constexpr Color kPanelEdge{0.42f, 0.55f, 1.0f, 0.45f};
constexpr Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kMuted{0.66f, 0.73f, 0.93f, 1.0f};
constexpr Color kAccent{0.97f, 0.46f, 0.12f, 1.0f};
constexpr Color kBlue{0.23f, 0.44f, 0.96f, 1.0f};
constexpr Color kWell{0.02f, 0.03f, 0.08f, 0.88f};
constexpr Color kRow{0.13f, 0.16f, 0.29f, 1.0f};
constexpr Color kRowAlt{0.10f, 0.125f, 0.24f, 1.0f};
constexpr Color kGold{1.0f, 0.80f, 0.32f, 1.0f};
constexpr Color kCheck{0.42f, 0.92f, 0.55f, 1.0f};

const Vector2 kTop{0.5f, 1.0f};

// A rectangle under `parent`, its pivot at the anchor point.
GameObject& rect(Scene& s, GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                 Vector2 size) {
  GameObject& o = s.create(name, parent);
  o.add<RectTransform>().place(anchor, position, size);
  return o;
}

// A text stretched over its parent (or a given rectangle when `size` is set).
Text& label(Scene& s, GameObject& parent, const char* name, std::string text, float fontSize,
            Color color, TextAnchor align = TextAnchor::MiddleCenter,
            FontStyle style = FontStyle::Normal) {
  // The text always fills its parent, so a caller who wants a certain place or size makes a rect
  // first and passes that as the parent.
  GameObject& o = s.create(name, parent);
  o.add<RectTransform>().stretch();
  Text& t = o.add<Text>(std::move(text), fontSize, color);
  t.alignment = align;
  t.fontStyle = style;
  return t;
}

// Plays the click on the screen's audio source and writes `what` in the status line.
auto feedback(Ref<AudioSource> sound, Ref<Text> status, std::string what) {
  // The listener holds Refs and looks both up at each press; if one is gone, the other half still
  // works.
  return [sound, status, what = std::move(what)] {
    if (AudioSource* a = sound.get()) a->playOneShot(content::gameSounds().clickSound);
    if (Text* t = status.get()) t->text = what;
  };
}

Button& button(Scene& s, GameObject& parent, const char* name, const char* caption, float y,
               Color color) {
  GameObject& o = rect(s, parent, name, kTop, {0, y}, {720, 132});
  o.add<Image>(color, 40.0f);
  label(s, o, "Label", caption, 54, kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
  return o.add<Button>();
}

Toggle& toggle(Scene& s, GameObject& parent, float y) {
  GameObject& row = rect(s, parent, "Sound Toggle", kTop, {0, y}, {720, 110});
  row.add<Image>(Color{0.10f, 0.13f, 0.25f, 1.0f}, 30.0f);
  GameObject& text = rect(s, row, "Label", {0, 0.5f}, {36, 0}, {500, 110});
  label(s, text, "Text", "Sound effects", 48, kInk, TextAnchor::MiddleLeft);
  // The box is 78 high in a row of 110, which leaves 16 above and below it.
  GameObject& box = rect(s, row, "Box", {1, 0.5f}, {-24, 0}, {78, 78});
  box.add<Image>(Color{0.20f, 0.25f, 0.42f, 1.0f}, 20.0f);
  GameObject& mark = rect(s, box, "Checkmark", {0.5f, 0.5f}, {0, 0}, {78, 78});
  label(s, mark, "Glyph", "\u2713", 64, kCheck, TextAnchor::MiddleCenter, FontStyle::Bold);
  Toggle& t = row.add<Toggle>();
  // The caller adds its listener after this, so the starting state writes nothing to the status
  // line.
  t.setIsOn(true, false);
  return t;
}

void list(Scene& s, GameObject& parent, float y, const Ref<AudioSource>& sound,
          const Ref<Text>& status) {
  constexpr int kItems = 20;
  constexpr float kRowHeight = 96, kGap = 12, kPad = 14;
  GameObject& view = rect(s, parent, "List", kTop, {0, y}, {760, 540});
  view.add<Image>(kWell, 30.0f);
  view.add<ScrollRect>();
  GameObject& content = s.create("Content", view);
  RectTransform& c = content.add<RectTransform>();
  // Anchored to both top corners with no extra width, the content is as wide as the view and hangs
  // from its top edge.
  c.anchorMin = {0, 1};
  c.anchorMax = {1, 1};
  c.pivot = kTop;
  // Two pads, 20 rows and the 19 gaps between them: 28 + 1920 + 228 = 2176, against a view 540
  // high, so there is plenty to scroll. A change to the row layout below must be matched here.
  c.sizeDelta = {0, kPad * 2 + kItems * kRowHeight + (kItems - 1) * kGap};
  for (int i = 0; i < kItems; ++i) {
    const std::string n = std::to_string(i + 1);
    // Each row starts 108 below the last. The 20th begins at -14 - 19 * 108 = -2066 and ends at
    // -2162, which leaves the bottom pad of 14.
    GameObject& row =
        rect(s, content, ("Item " + n).c_str(), kTop,
             {0, -kPad - static_cast<float>(i) * (kRowHeight + kGap)}, {730, kRowHeight});
    row.add<Image>(i % 2 ? kRowAlt : kRow, 22.0f);
    GameObject& name = rect(s, row, "Name", {0, 0.5f}, {30, 0}, {420, kRowHeight});
    label(s, name, "Text", "Item " + n, 44, kInk, TextAnchor::MiddleLeft);
    GameObject& price = rect(s, row, "Price", {1, 0.5f}, {-30, 0}, {260, kRowHeight});
    label(s, price, "Text", std::to_string((i + 1) * 50) + " coins", 40, kGold,
          TextAnchor::MiddleRight);
    row.add<Button>().onClick.addListener(feedback(sound, status, "Item " + n + " pressed"));
  }
}

}  // namespace

void UiDemoScore::Update() {
  // The sum keeps its fraction and only the shown number is cut: 12.9 reads 12. Frame time is
  // scaled here, so the score stands still when the game's time does.
  score_ += pointsPerSecond * Engine::current().time.deltaTime;
  if (Text* t = gameObject().get<Text>()) t->text = std::to_string(static_cast<int>(score_));
}

GameObject& buildUiDemoScreen(Scene& s) {
  GameObject& canvas = s.create("UiDemo Canvas");
  canvas.add<Canvas>();
  Ref<AudioSource> sound(canvas.add<AudioSource>());

  GameObject& hud = rect(s, canvas, "Score", {0, 1}, {48, -36}, {600, 100});
  label(s, hud, "Caption", "SCORE", 34, kMuted, TextAnchor::UpperLeft, FontStyle::Bold);
  GameObject& value = rect(s, hud, "Value", {0, 0}, {0, 0}, {600, 64});
  // The counter goes on the label's own object because it looks for its Text there.
  label(s, value, "Text", "0", 60, kInk, TextAnchor::LowerLeft, FontStyle::Bold)
      .gameObject()
      .add<UiDemoScore>();

  // The edge is 12 larger than the panel each way and both are centred, so a rim of 6 shows all
  // round. The panel is its child, and moving the edge moves the whole screen part.
  GameObject& edge = rect(s, canvas, "Panel Edge", {0.5f, 0.5f}, {0, -60}, {932, 1572});
  edge.add<Image>(kPanelEdge, 62.0f);
  GameObject& panel = rect(s, edge, "Panel", {0.5f, 0.5f}, {0, 0}, {920, 1560});
  panel.add<Image>(kPanel, 56.0f);

  GameObject& title = rect(s, panel, "Title", kTop, {0, -60}, {860, 120});
  label(s, title, "Text", "Orbitfall", 96, kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
  GameObject& subtitle = rect(s, panel, "Subtitle", kTop, {0, -182}, {860, 60});
  label(s, subtitle, "Text", "Smash what is smaller than you", 40, kMuted);

  GameObject& statusLine = rect(s, panel, "Status", {0.5f, 0}, {0, 40}, {860, 60});
  Ref<Text> status(label(s, statusLine, "Text", "Tap a button", 40, kMuted));

  // The offsets stack by hand: this button ends at -280 - 132 = -412 and the next starts at -432,
  // a gap of 20. A new height or an added control means shifting those below.
  button(s, panel, "Play", "Play", -280, kAccent)
      .onClick.addListener(feedback(sound, status, "Play pressed"));
  button(s, panel, "Shop", "Shop", -432, kBlue)
      .onClick.addListener(feedback(sound, status, "Shop pressed"));
  Button& ad = button(s, panel, "Watch Ad", "Watch ad: extra life", -584, kBlue);
  ad.onClick.addListener(feedback(sound, status, "Watch ad pressed"));
  ad.interactable = false;  // no advertisement loaded

  // The text depends on the new state, so the feedback is made and run at each change instead of
  // once at set-up.
  toggle(s, panel, -752).onValueChanged.addListener([sound, status](bool on) {
    feedback(sound, status, on ? "Sound effects on" : "Sound effects off")();
  });
  // The list ends at -890 - 540 = -1430, and the status line's top is at -1460 in the panel of
  // 1560, so 30 remain between them.
  list(s, panel, -890, sound, status);
  return canvas;
}

void registerUiDemo() {
  Scene::registerBuilder(kUiDemoScene, [](Scene& s) {
    // The 3D demo gives the screen a moving backdrop, which the partly transparent panel lets
    // through.
    buildRenderDemo(s);
    buildUiDemoScreen(s);
  });
}

}  // namespace orb::sandbox
