/*
 * Turns UTF-8 text into glyph quads in two stages. The first decodes characters, fetches their
 * atlas entries and cuts the glyph list into lines, with pen positions counted from each line's
 * start. The second needs the finished line count and widths to align the block and its lines,
 * then writes the quads.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

namespace orb {

// Needs pos < s.size(). The bytes E2 82 AC give 0x02, then 0x82, then 0x20AC.
char32_t decodeUtf8(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++pos;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    // A broken sequence uses up one byte only, so a valid character after it survives: E2 41 gives
    // U+FFFD, then 'A'.
    if (pos + static_cast<size_t>(i) >= s.size() || (byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  pos += static_cast<size_t>(extra) + 1;
  // Overlong forms, surrogates and values past the last plane are not characters.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // The whole sequence has been consumed here, so an overlong C0 80 gives one U+FFFD, not two.
  if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0xFFFD;
  return cp;
}

namespace {

struct Glyph {
  char32_t cp;
  AtlasEntry e;
  float x;  // pen position on the line, pixels
};

struct Line {
  size_t first, last;  // glyphs [first, last)
  float width;         // without trailing spaces
};

bool isSpace(char32_t c) {
  return c == ' ' || c == '\t';
}

}  // namespace

void layoutText(std::string_view utf8, const TextLayoutParams& p, const FontFace& face,
                GlyphAtlas& atlas, TextLayoutResult& out) {
  out.quads.clear();
  out.lines = 0;
  out.width = out.height = 0;
  if (p.pixelSize <= 0) return;
  const float scale = face.scaleFor(static_cast<float>(p.pixelSize));
  const float ascent = static_cast<float>(face.ascent()) * scale;
  const float lineHeight =
      static_cast<float>(face.ascent() - face.descent() + face.lineGap()) * scale * p.lineSpacing;
  // With an infinite width the fit test below never succeeds, so only '\n' ends a line.
  const float maxWidth = p.wrap ? p.width : INFINITY;

  // Shape into lines: pen positions per line, breaking at the last space that keeps the fit.
  std::vector<Glyph> glyphs;
  std::vector<Line> lines;
  size_t lineStart = 0, lastSpace = SIZE_MAX;
  float pen = 0;
  int prevGlyph = -1;
  // Closes the line [lineStart, end) and starts the next at glyph `next`; a glyph between them,
  // the space or '\n' broken at, belongs to neither. If the first carried glyph stood at 30, all
  // carried glyphs and the pen move back by 30; with none carried, the pen returns to 0.
  auto endLine = [&](size_t end, size_t next) {
    float w = 0;
    for (size_t i = end; i > lineStart; --i) {
      if (!isSpace(glyphs[i - 1].cp)) {
        w = glyphs[i - 1].x + glyphs[i - 1].e.advance;
        break;
      }
    }
    lines.push_back({lineStart, end, w});
    // Re-base the glyphs carried over to the new line.
    const float shift = next < glyphs.size() ? glyphs[next].x : pen;
    for (size_t i = next; i < glyphs.size(); ++i)
      glyphs[i].x -= shift;
    pen -= shift;
    lineStart = next;
    lastSpace = SIZE_MAX;
  };
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = decodeUtf8(utf8, pos);
    if (cp == '\r') continue;
    if (cp == '\n') {
      glyphs.push_back({cp, AtlasEntry{}, pen});
      endLine(glyphs.size() - 1, glyphs.size());
      prevGlyph = -1;
      continue;
    }
    // Copied, not referenced, because a later glyph() can start the atlas afresh. A tab is
    // measured as a space.
    const AtlasEntry e = atlas.glyph(face, p.faceId, p.pixelSize, cp == '\t' ? U' ' : cp);
    if (prevGlyph >= 0) pen += face.kerning(prevGlyph, e.glyph, scale);
    const float x = std::round(pen);
    // A space never forces a break and may hang past the edge. The last test keeps a glyph wider
    // than the rectangle from first ending an empty line.
    if (!isSpace(cp) && x + e.advance > maxWidth + 0.5f && glyphs.size() > lineStart) {
      if (lastSpace != SIZE_MAX) {
        endLine(lastSpace, lastSpace + 1);
      } else {
        endLine(glyphs.size(), glyphs.size());
      }
    }
    glyphs.push_back({cp, e, std::round(pen)});
    if (isSpace(cp)) lastSpace = glyphs.size() - 1;
    pen = glyphs.back().x + e.advance;
    prevGlyph = e.glyph;
  }
  // Runs even with no glyphs left, so empty text counts as one line and "a\n" as two.
  endLine(glyphs.size(), glyphs.size());

  out.lines = static_cast<int>(lines.size());
  out.height = lineHeight * static_cast<float>(lines.size());
  // Relies on the order of TextAnchor: MiddleRight is 5, giving h = 2 and v = 1.
  const int h = static_cast<int>(p.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int v = static_cast<int>(p.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  float top = 0;
  // Negative when the block is too tall: a height of 100 and a block of 140 give -20, so it runs
  // over equally at both ends.
  if (v == 1) top = std::round((p.height - out.height) * 0.5f);
  if (v == 2) top = std::round(p.height - out.height);
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    out.width = std::max(out.width, line.width);
    float left = 0;
    if (h == 1) left = std::round((p.width - line.width) * 0.5f);
    if (h == 2) left = std::round(p.width - line.width);
    const float baseline = std::round(top + ascent + lineHeight * static_cast<float>(li));
    for (size_t i = line.first; i < line.last; ++i) {
      const Glyph& g = glyphs[i];
      if (g.e.w == 0 || g.e.h == 0) continue;
      GlyphQuad q;
      q.x = static_cast<std::int16_t>(left + g.x + g.e.xOffset);
      q.y = static_cast<std::int16_t>(baseline + g.e.yOffset);
      q.w = g.e.w;
      q.h = g.e.h;
      q.u = g.e.x;
      q.v = g.e.y;
      out.quads.push_back(q);
    }
  }
}

}  // namespace orb
