#pragma once
// The engine's UI: the canvases, their layout, pointer input and drawing. Add one to the Engine
// (engine.addSystem<UiSystem>()), in headless runs too: layout, presses and the pointer-over-UI
// query work without a window. It installs that query into the Engine's Input, and, when the
// Engine has a RenderSystem, draws through its overlay hook after the 3D scene.
//
// Per frame (lateUpdate, after the routines and behaviours, so it sees the frame's UI changes):
//   1. layout of every active canvas for the screen the Input reports (toggles' check marks
//      brought in line first);
//   2. pointer input against that layout (PointerRouter): looks, drags, wheel, then presses, whose
//      listeners run here;
//   3. scroll views move (drag, wheel, coasting on real time) and are clamped.
// Between these steps the layout is rebuilt on use when it may be stale: on a new frame, a new
// screen size, an activation change of a UI object (destructions and scene loads included), a
// press or a scroll. Rectangles changed by code in between are laid out at the next of these;
// texts, colours, pictures and control states are read when drawing and never need a layout. A
// rebuild only places again what moved when nothing else it reads has changed (UiLayout::update).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/frame/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiDrawBuilder.h"
#include "engine/ui/UiLayout.h"

namespace orb {

class Canvas;
class GameObject;
class OverlayDrawList;

struct UiSettings {
  // How far (canvas units) a finger moves inside a scroll view before it drags instead of
  // pressing.
  float dragThreshold = 24.0f;
  // The overlay order the UI draws at; higher overlays (a full-screen ad) cover it.
  int overlayOrder = 100;
};

class UiSystem : public EngineSystem {
 public:
  // fonts: the system sans face unless given (tests may pass an empty set).
  UiSystem();
  explicit UiSystem(FontSet fonts);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The UI system of the current Engine; null when there is none.
  static UiSystem* current();
  // The system sans faces, loaded once for the whole program.
  static const FontSet& systemFonts();

  UiSettings settings;

  void lateUpdate() override;

  // The layout for the screen the Input reports, rebuilt first if stale.
  const UiLayout& layout();
  // Whether a screen point (pixels, origin bottom left) lies over an active UI element that takes
  // pointer input, on any canvas. Hidden or inactive elements never count; a scroll view's
  // content counts only inside the view.
  bool isPointerOverUi(Vector2 screenPoint);
  // The topmost object there that takes pointer input; null when none.
  GameObject* raycast(Vector2 screenPoint);

  // Adds the UI's quads for a screen of the given size (the overlay hook calls it).
  void buildDrawList(OverlayDrawList& list, Vector2 screenSize);

  const FontSet& fonts() const { return fonts_; }
  GlyphAtlas& atlas() { return atlas_; }
  UiDrawBuilder& drawBuilder() { return draw_; }
  const PointerRouter& pointers() const { return router_; }

  // Something shown changed: rebuild the layout before its next use.
  void markDirty() { dirty_ = true; }

  // Registration, from Canvas's engine hooks.
  void add(Canvas& canvas);
  void remove(Canvas& canvas);

 private:
  void ensureLayout(Vector2 screen);
  void rebuild(Vector2 screen);
  bool syncToggles();
  // Returns whether a content moved.
  bool stepScrollViews(float dt);
  void hookOverlay();
  Vector2 inputScreen() const;

  Engine* engine_;
  std::vector<Ref<Canvas>> canvases_;  // in activation order
  std::vector<Canvas*> scratch_;
  UiLayout layout_;
  std::uint64_t layoutFrame_ = ~std::uint64_t{0};
  bool dirty_ = true;
  PointerRouter router_;
  FontSet fonts_;
  GlyphAtlas atlas_;
  UiDrawBuilder draw_;
  std::shared_ptr<UiSystem*> token_;  // the overlay hook holds it weakly: it outlives nothing
  bool hooked_ = false;
};

}  // namespace orb
