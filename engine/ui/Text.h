#pragma once
// A text label: UTF-8 text in the system sans font, at a size in canvas units, with a colour, an
// alignment in its rectangle and optional word wrapping. Glyphs are rasterised at the exact pixel
// size they are shown at (so text is crisp at every window size) and kept in the UI's atlas, so
// changing the text (a score every frame) only lays it out again.
//
// Texts do not take pointer input unless raycastTarget is set: a label over the game (the score)
// must not swallow the touches that steer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/UiElement.h"

namespace orb {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FontStyle : std::uint8_t { Normal, Bold };

// One glyph placed by the text layout: pixels from the text's origin (the rectangle's top-left
// corner, y growing downwards) and its place in the glyph atlas in texels.
struct GlyphQuad {
  std::int16_t x = 0, y = 0, w = 0, h = 0;
  std::int16_t u = 0, v = 0;
};

// What the text layout made of a text for one pixel size and rectangle.
struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  int lines = 0;
  float width = 0;   // widest line, pixels
  float height = 0;  // lines times line height, pixels
};

class Text : public Graphic {
  ORB_COMPONENT(Text)
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string s, float size = 48.0f, Color c = {1, 1, 1, 1}) : Text() {
    text = std::move(s);
    fontSize = size;
    color = c;
  }
  Text(const Text&) = default;

  UiKind uiKind() const override { return UiKind::Text; }

  std::string text;
  float fontSize = 48.0f;  // the em size, canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;          // break lines at spaces to fit the width (else one line per '\n')
  float lineSpacing = 1.0f;  // times the font's line height

 private:
  friend class UiDrawBuilder;
  // The last layout and what it was made for; reused while they stay the same.
  struct Cache {
    std::string text;
    int pixelSize = -1;
    int width = -1, height = -1;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
    std::uint64_t atlasGeneration = 0;
    TextLayoutResult layout;
  };
  Cache cache_;
};

}  // namespace orb
