#pragma once
// The laid-out UI of one frame, without GL: every object under the active canvases that is active
// in the hierarchy, in drawing order (canvases by sorting order, then depth first, a parent before
// its children, children in order), each with its rectangle in screen pixels and the clip that
// scroll views above it put on it. Hit testing walks it backwards, so what is drawn on top wins.
//
// Nodes name their objects and components by id: a layout kept from an earlier frame resolves
// destroyed ones as null, never as freed memory.
#include <cstdint>
#include <vector>

#include "engine/core/Ids.h"
#include "engine/scene/CastTable.h"
#include "engine/ui/UiTypes.h"

namespace orb {

class Canvas;
class GameObject;
class RectTransform;
class UiElement;

struct UiNode {
  ObjectId object;
  UiRect rect;      // screen pixels, scale applied
  UiRect clip;      // where it may show and be hit: the screen, cut by the scroll views above it
  Vector2 scale;    // screen pixels per unit of the object's own rectangle
  int parent = -1;  // node index; -1 for a canvas
  int end = 0;      // one past the last node of its subtree
  ComponentId image, text, selectable, scroll;  // the first of each kind on the object, if any
};

class UiLayout {
 public:
  // Lays out the given canvases (in the order given) for a screen of the given pixel size.
  // Canvases inside another canvas's tree are skipped; they are laid out as part of it.
  void build(const std::vector<Canvas*>& canvases, Vector2 screenPixels);

  // Brings the last build up to date for these canvases and this screen, as a new build would lay
  // them out, to the bit, when nothing but placings changed: the canvases, the shape of their trees
  // and each laid-out object's components and controls' switches stand. Objects whose local
  // position, scale or rectangle moved are placed again, with what lies below them. Returns false,
  // leaving a build to do, when anything else changed.
  bool update(const std::vector<Canvas*>& canvases, Vector2 screenPixels);

  const std::vector<UiNode>& nodes() const { return nodes_; }
  Vector2 screenSize() const { return screen_; }
  void clear() {
    nodes_.clear();
    built_ = false;
  }

  // The topmost node under a screen point that takes pointer input and is not clipped away
  // there; -1 when there is none. Whether a graphic is enabled and a raycast target is read at
  // the time of the call; rectangles are those of the build.
  int hitTest(Vector2 screenPoint) const;
  // The nearest node from `index` up (itself included) whose `member` id is set; -1 if none.
  int findUp(int index, ComponentId UiNode::*member) const;
  // The node of an object in this layout; -1 when it was not laid out (inactive, not under a
  // canvas).
  int indexOf(ObjectId object) const;

 private:
  static bool takesPointer(const UiNode& node);
  void visit(GameObject& object, int parent, const UiRect& parentRect, Vector2 origin, Vector2 k,
             const UiRect& clip);
  // What a node hands its children: its rectangle in its own units and its origin in pixels.
  struct Placed {
    UiRect local;
    Vector2 origin{0.0f};
  };
  static void place(UiNode& node, Placed& placed, const GameObject& object, RectTransform* rt,
                    const UiRect& parentRect, Vector2 origin, Vector2 k, const UiRect& clip);
  static UiRect childClip(const UiNode& node);

  std::vector<UiNode> nodes_;
  std::vector<Placed> placed_;  // beside nodes_
  Vector2 screen_{0.0f};
  // What the last build read, for update(): of each canvas given, and of each node's object.
  struct CanvasRead {
    ComponentId canvas;
    Vector2 reference;
    std::uint32_t subtree;
    bool enabled, active, inside;
  };
  struct ObjectRead {
    std::uint32_t components;
    int rect;  // index of its RectTransform in its components; -1 none
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, position, scale;
    std::uint32_t controls, controlsEnd;  // its buttons, toggles and scroll views in controls_
  };
  struct ControlRead {
    std::uint32_t at;  // index in the object's components
    bool enabled;
  };
  static CanvasRead readOf(const Canvas& canvas);
  static void readPlacing(const GameObject& object, const RectTransform* rt, ObjectRead& read);
  std::vector<CanvasRead> canvasReads_;
  std::vector<ObjectRead> reads_;
  std::vector<ControlRead> controls_;
  std::vector<std::uint8_t> moved_;  // update's scratch: placed again
  bool built_ = false;
  // Every component of every laid-out object is asked both, at every build.
  CastTable<RectTransform> asRect_;
  CastTable<UiElement> asElement_;
};

}  // namespace orb
