/*
 * Builds the shared pieces of the screens by stacking small helpers: part() creates the object,
 * rect() and fill() give it a rectangle, and labels, buttons, panels and coin marks add pictures
 * and texts on top. Children are created back to front, so a base or shadow comes before what lies
 * over it. The helpers keep no state; what they return belongs to the scene.
 */
#include "content/screens/ScreenKit.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/SoundControl.h"

namespace orb::content {

using namespace palette;

namespace {

struct Look {
  Color face, base, ink;
};

// Quiet leaves the switch and takes the slate return below, so a value outside the enum gets a
// look too.
Look lookOf(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary:
      return {kAccent, kAccentDeep, kInk};
    case ButtonStyle::Secondary:
      return {kBlue, kBlueDeep, kInk};
    case ButtonStyle::Danger:
      return {kDanger, kDangerDeep, kInk};
    case ButtonStyle::Quiet:
      break;
  }
  return {kSlate, kSlateDeep, kInk};
}

Color lighter(Color c, float by) {
  return {c.r + (1.0f - c.r) * by, c.g + (1.0f - c.g) * by, c.b + (1.0f - c.b) * by, c.a};
}

// Parts of a template (a screen item copied at run time) are template objects too.
GameObject& part(Scene& s, const char* name, GameObject& parent) {
  return parent.isTemplate() ? s.createTemplate(name, parent) : s.create(name, parent);
}

}  // namespace

GameObject& canvas(Scene& s, const char* name, int sortingOrder) {
  GameObject& o = s.create(name);
  o.add<Canvas>().sortingOrder = sortingOrder;
  return o;
}

GameObject& rect(Scene& s, GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                 Vector2 size) {
  GameObject& o = part(s, name, parent);
  o.add<RectTransform>().place(anchor, position, size);
  return o;
}

GameObject& fill(Scene& s, GameObject& parent, const char* name) {
  GameObject& o = part(s, name, parent);
  o.add<RectTransform>().stretch();
  return o;
}

Text& label(Scene& s, GameObject& parent, const char* name, std::string text, float fontSize,
            Color color, TextAnchor align, FontStyle style) {
  Text& t = fill(s, parent, name).add<Text>(std::move(text), fontSize, color);
  t.alignment = align;
  t.fontStyle = style;
  return t;
}

Text& shadowedLabel(Scene& s, GameObject& parent, const char* name, std::string text,
                    float fontSize, Color color, TextAnchor align) {
  // The shadow is the same full rectangle shifted 6 right and 8 down: opposite edges get opposite
  // insets, so its size stays equal to the front text's.
  GameObject& shadow = fill(s, parent, "Shadow");
  shadow.get<RectTransform>()->stretch(6.0f, -8.0f, -6.0f, 8.0f);
  // The shadow takes a copy of the string; only the label after it may move the string away. The
  // two texts are separate objects, so a change to the returned one does not reach the shadow by
  // itself.
  label(s, shadow, "Text", text, fontSize, Color{0.0f, 0.0f, 0.05f, 0.55f}, align);
  return label(s, parent, name, std::move(text), fontSize, color, align);
}

Button& button(Scene& s, GameObject& parent, const char* name, const std::string& caption,
               Vector2 anchor, Vector2 position, Vector2 size, ButtonStyle style, float fontSize) {
  const Look look = lookOf(style);
  // Both scale with the height within a limit. A height of 170 gives radius 48 (54.4 capped) and
  // depth 13.6; a height of 84 gives radius 26.88 and depth 8 (6.72 raised).
  const float radius = std::min(size.y * 0.32f, 48.0f);
  const float depth = std::max(8.0f, size.y * 0.08f);
  GameObject& o = rect(s, parent, name, anchor, position, size);
  o.add<Image>(look.base, radius);
  GameObject& face = fill(s, o, "Face");
  // Insets run left, bottom, right, top: lifting only the bottom edge leaves a strip of the base
  // showing under the face.
  face.get<RectTransform>()->stretch(0, depth, 0, 0);
  face.add<Image>(look.face, radius);
  // A lighter band over the upper half: the face catches the light.
  GameObject& shine = fill(s, face, "Shine");
  // The bottom inset is half the button less the depth, as the face already starts that much
  // higher. For a height of 170 the band starts 71.4 above the face's bottom, which is the
  // button's middle.
  shine.get<RectTransform>()->stretch(10.0f, size.y * 0.5f - depth, 10.0f, 8.0f);
  shine.add<Image>(lighter(look.face, 0.22f), radius * 0.8f).raycastTarget = false;
  if (!caption.empty()) label(s, face, "Label", caption, fontSize, look.ink);
  return o.add<Button>();
}

GameObject& panel(Scene& s, GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                  Vector2 size) {
  GameObject& edge = rect(s, parent, name, anchor, position, size);
  edge.add<Image>(kPanelEdge, 58.0f);
  GameObject& body = fill(s, edge, "Body");
  // The body is 5 smaller on each side, which leaves the edge visible as a rim. Hiding the
  // returned body alone would leave the edge picture on screen.
  body.get<RectTransform>()->stretch(5, 5, 5, 5);
  body.add<Image>(kPanel, 54.0f);
  return body;
}

Image& dim(Scene& s, GameObject& parent) {
  return fill(s, parent, "Dim").add<Image>(kDim);
}

MenuPanel menuPanel(Scene& s, GameObject& parent, const char* name, Vector2 size, const char* title,
                    const char* closeName) {
  GameObject& layer = fill(s, parent, name);
  dim(s, layer);
  GameObject& body = panel(s, layer, "Panel", kCentre, {0, 0}, size);
  label(s, rect(s, body, "Title", kTopCentre, {0, -50}, {600, 100}), "Text", title, 80, kInk);
  Button& close =
      button(s, body, closeName, "\u2715", {1, 1}, {-30, -30}, {110, 110}, ButtonStyle::Quiet, 56);
  return {layer, body, close};
}

GameObject& coinMark(Scene& s, GameObject& parent, const char* name, Vector2 anchor,
                     Vector2 position, float size) {
  GameObject& coin = rect(s, parent, name, anchor, position, {size, size});
  coin.add<Image>(kGoldDeep, size).raycastTarget = false;
  GameObject& face = fill(s, coin, "Face");
  // Insets are fractions of the full size, also for the mark inside the face. At size 70 the face
  // is 56 across and the mark is 14 wide and 30.8 high.
  face.get<RectTransform>()->stretch(size * 0.1f, size * 0.1f, size * 0.1f, size * 0.1f);
  face.add<Image>(kGold, size).raycastTarget = false;
  GameObject& mark = fill(s, face, "Mark");
  mark.get<RectTransform>()->stretch(size * 0.3f, size * 0.18f, size * 0.3f, size * 0.18f);
  mark.add<Image>(kGoldDeep, size * 0.1f).raycastTarget = false;
  return coin;
}

void onPress(Button& button, const ScreenContext& ctx, std::function<void()> action) {
  // Copies the sound Ref out of the context, so the context need not outlive the call. The Ref is
  // resolved at each press, and without a sound control the action still runs.
  button.onClick.addListener([sound = ctx.sound, action = std::move(action)] {
    if (SoundControl* sc = sound.get()) sc->PlayClickSound();
    if (action) action();
  });
}

}  // namespace orb::content
