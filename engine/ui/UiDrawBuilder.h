#pragma once
// Turns a laid-out UI into overlay quads: images (plain, rounded or pictures), texts from the
// glyph atlas, control tints, and the clips of scroll views. Nodes wholly outside their clip are
// skipped. Rectangles are snapped to whole pixels so edges stay sharp.
#include <vector>

#include "engine/render/OverlayDrawList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace orb {

class FontSet;
class GlyphAtlas;
class Image;

class UiDrawBuilder {
 public:
  UiDrawBuilder(const FontSet& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {}

  void build(const UiLayout& layout, OverlayDrawList& list);

  // Lays out a text for the rectangle and scale it is shown at, reusing its last layout when
  // nothing it depends on changed. Public for tests and benchmarks.
  const TextLayoutResult& layoutFor(Text& text, const UiRect& rect, Vector2 scale);
  // Text layouts made since construction (cache misses).
  std::uint64_t textLayouts() const { return textLayouts_; }

 private:
  void drawImage(const Image& image, const UiRect& rect, const Color& color, float scale,
                 OverlayDrawList& list);
  void drawText(Text& text, const UiRect& rect, Vector2 scale, const Color& color,
                OverlayDrawList& list);
  void solid(const UiRect& r, const Color& color, OverlayDrawList& list);
  void rounded(const UiRect& r, float radius, const Color& color, OverlayDrawList& list);

  const FontSet& fonts_;
  GlyphAtlas& atlas_;
  TextureRef atlasTexture_;
  std::vector<Color> tints_;
  std::vector<int> clipEnds_;
  std::uint64_t textLayouts_ = 0;
};

}  // namespace orb
