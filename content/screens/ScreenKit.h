#pragma once
// What every screen of "MainScene" is built from: the palette, rectangles, labels, the arcade
// buttons and panels, and the wiring of a button to the click sound. Sizes are canvas units of
// the 1080 x 1920 portrait reference; screens pin their parts to the top or bottom centre, so a
// landscape window (a wider canvas) keeps them centred and whole.
// Built under a template object, every part is a template object too (screen items copied at run
// time).
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace orb {
class Button;
class GameObject;
class GeneralGameControl;
class Image;
class Scene;
class SoundControl;
}  // namespace orb

namespace orb::content {

namespace palette {
inline constexpr Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kMuted{0.70f, 0.77f, 0.96f, 1.0f};
inline constexpr Color kPanel{0.06f, 0.075f, 0.17f, 1.0f};  // opaque: no menu shows through
inline constexpr Color kPanelEdge{0.45f, 0.58f, 1.0f, 0.55f};
inline constexpr Color kWell{0.03f, 0.04f, 0.10f, 0.85f};
inline constexpr Color kDim{0.0f, 0.0f, 0.02f, 0.62f};
inline constexpr Color kAccent{1.0f, 0.50f, 0.14f, 1.0f};
inline constexpr Color kAccentDeep{0.72f, 0.26f, 0.04f, 1.0f};
inline constexpr Color kBlue{0.25f, 0.46f, 0.98f, 1.0f};
inline constexpr Color kBlueDeep{0.11f, 0.22f, 0.60f, 1.0f};
inline constexpr Color kSlate{0.19f, 0.23f, 0.40f, 1.0f};
inline constexpr Color kSlateDeep{0.09f, 0.11f, 0.22f, 1.0f};
inline constexpr Color kDanger{0.90f, 0.22f, 0.26f, 1.0f};
inline constexpr Color kDangerDeep{0.52f, 0.08f, 0.12f, 1.0f};
inline constexpr Color kGold{1.0f, 0.82f, 0.30f, 1.0f};
inline constexpr Color kGoldDeep{0.80f, 0.52f, 0.08f, 1.0f};
inline constexpr Color kGreen{0.36f, 0.88f, 0.52f, 1.0f};
}  // namespace palette

inline constexpr Vector2 kTopCentre{0.5f, 1.0f};
inline constexpr Vector2 kCentre{0.5f, 0.5f};
inline constexpr Vector2 kBottomCentre{0.5f, 0.0f};

// What the screens' buttons talk to.
struct ScreenContext {
  Ref<GeneralGameControl> ctrl;
  Ref<SoundControl> sound;
};

enum class ButtonStyle { Primary, Secondary, Quiet, Danger };

// A canvas on its own object (a screen layer); later sorting orders draw on top.
GameObject& canvas(Scene& s, const char* name, int sortingOrder);
// A rectangle under `parent`, its pivot at the anchor point.
GameObject& rect(Scene& s, GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                 Vector2 size);
// A rectangle stretched over its parent.
GameObject& fill(Scene& s, GameObject& parent, const char* name);
// A text filling `parent` (or a new rectangle when given one).
Text& label(Scene& s, GameObject& parent, const char* name, std::string text, float fontSize,
            Color color = palette::kInk, TextAnchor align = TextAnchor::MiddleCenter,
            FontStyle style = FontStyle::Bold);
// A text with a soft dark copy under it, for titles and numbers over the 3D scene.
Text& shadowedLabel(Scene& s, GameObject& parent, const char* name, std::string text,
                    float fontSize, Color color = palette::kInk,
                    TextAnchor align = TextAnchor::MiddleCenter);
// An arcade button: a raised face over a darker base, the caption on the face. `name` is its
// object's name (what automation presses).
Button& button(Scene& s, GameObject& parent, const char* name, const std::string& caption,
               Vector2 anchor, Vector2 position, Vector2 size,
               ButtonStyle style = ButtonStyle::Primary, float fontSize = 64.0f);
// A rounded panel with a light edge; its content goes under the returned object.
GameObject& panel(Scene& s, GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                  Vector2 size);
// A full-screen dimming layer that also catches touches meant for the game beneath.
Image& dim(Scene& s, GameObject& parent);

// A menu's own panel over the screen beneath: the layer (dimmed, stretched over `parent`), the
// centred panel whose content goes under `body`, its title at the top, and its close button in
// the top right corner, for the caller to wire with onPress.
struct MenuPanel {
  GameObject& layer;
  GameObject& body;
  Button& close;
};
// `name` and `closeName` are the layer's and the close button's object names.
MenuPanel menuPanel(Scene& s, GameObject& parent, const char* name, Vector2 size, const char* title,
                    const char* closeName);
// A gold coin mark.
GameObject& coinMark(Scene& s, GameObject& parent, const char* name, Vector2 anchor,
                     Vector2 position, float size);

// Clicks, then does `action`; every button of the game presses through this.
void onPress(Button& button, const ScreenContext& ctx, std::function<void()> action);

}  // namespace orb::content
