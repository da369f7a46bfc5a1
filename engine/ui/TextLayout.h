#pragma once
// Lays a UTF-8 text out in pixels for one em size: lines broken at '\n' and, when wrapping, at
// spaces so each line fits the width (a word longer than the width is broken between letters),
// each line aligned horizontally, the block aligned vertically in the rectangle. Pen positions
// are rounded to whole pixels so glyphs land on the pixel grid. Text that does not fit the height
// runs over it. Invalid UTF-8 bytes show as U+FFFD.
#include <string>
#include <string_view>

#include "engine/ui/Text.h"

namespace orb {

class FontFace;
class GlyphAtlas;

struct TextLayoutParams {
  int pixelSize = 48;
  float width = 0;  // pixels; the rectangle
  float height = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  int faceId = 0;  // the face's key in the atlas
};

void layoutText(std::string_view utf8, const TextLayoutParams& params, const FontFace& face,
                GlyphAtlas& atlas, TextLayoutResult& out);

// The next code point of a UTF-8 text from `pos`, advancing it.
char32_t decodeUtf8(std::string_view s, size_t& pos);

}  // namespace orb
