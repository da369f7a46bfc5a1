#pragma once
// Small value types shared by the UI: rectangles, pictures, colour maths and the listener lists of
// buttons and toggles.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace orb {

// An axis-aligned rectangle; in screen pixels (origin bottom left, y up) unless said otherwise.
struct UiRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  Vector2 min() const { return {xMin, yMin}; }
  Vector2 max() const { return {xMax, yMax}; }
  Vector2 size() const { return {width(), height()}; }
  Vector2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
  // Edges on the left and bottom are inside, those on the right and top outside, so neighbouring
  // rectangles never both hold a point.
  bool contains(Vector2 p) const { return p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax; }
  bool overlaps(const UiRect& o) const {
    return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax;
  }
  UiRect intersect(const UiRect& o) const {
    UiRect r{std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax),
             std::min(yMax, o.yMax)};
    r.xMax = std::max(r.xMax, r.xMin);
    r.yMax = std::max(r.yMax, r.yMin);
    return r;
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

inline Color operator*(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// What an Image shows: a texture, or a part of one. Texture coordinates have (0, 0) at the
// texture's top-left corner, as Texture does. Pictures made in code (a character rendered into a
// texture) are shared like any texture.
struct Sprite {
  TextureRef texture;
  Vector2 uvMin{0.0f, 0.0f};
  Vector2 uvMax{1.0f, 1.0f};

  static Sprite whole(TextureRef texture) { return {std::move(texture), {0, 0}, {1, 1}}; }
  // A region in texels, from its top-left corner.
  static Sprite region(TextureRef texture, int x, int y, int width, int height);
  explicit operator bool() const { return texture != nullptr; }
  // Width over height of the region, in texels; 1 without a texture.
  float aspect() const;
};

// An ordered list of listeners. invoke() calls every listener present when it starts, in the
// order they were added, even if one of them clears the list or destroys the owner of the event.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for removeListener.
  int addListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) {
      if (e.fn) e.fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace orb
