#pragma once
// One TrueType face, read whole into memory and rasterised with stb_truetype; and the UI's font
// set (the system sans face, regular and bold, found through fontconfig). Sizes are em sizes in
// pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

struct stbtt_fontinfo;

namespace orb {

struct GlyphBitmap {
  int width = 0, height = 0;
  int xOffset = 0, yOffset = 0;  // of the bitmap's top-left corner from the pen on the baseline,
                                 // pixels, y growing downwards
  std::vector<std::uint8_t> coverage;  // width * height, row 0 at the top
};

class FontFace {
 public:
  // Null, with a log line naming the file, when it cannot be read or is not a font.
  static std::shared_ptr<FontFace> load(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return path_; }
  // Font units to pixels for an em size in pixels.
  float scaleFor(float pixelSize) const;
  // Font units: ascent above the baseline (positive), descent below it (negative), line gap.
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int lineGap() const { return lineGap_; }

  int glyphIndex(char32_t codepoint) const;
  float advance(int glyph, float scale) const;
  float kerning(int left, int right, float scale) const;
  GlyphBitmap rasterize(int glyph, float scale) const;

 private:
  FontFace() = default;
  std::string path_;
  std::vector<std::uint8_t> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// The faces texts use, by style. A missing bold face falls back to the regular one; with no face
// at all texts draw nothing (and a log line said why).
class FontSet {
 public:
  // The system sans face ("DejaVu Sans") through fontconfig, found and read when a face is first
  // asked for (a run that draws no text never searches), once for the set and all its copies.
  static FontSet system();
  // The file fontconfig picks for a pattern such as "DejaVu Sans:style=Bold"; empty if none.
  static std::string findFontFile(const std::string& pattern);

  FontSet() = default;
  FontSet(std::shared_ptr<FontFace> regular, std::shared_ptr<FontFace> bold);

  const FontFace* face(FontStyle style) const;
  bool empty() const { return face(FontStyle::Normal) == nullptr; }

 private:
  struct Faces;
  const Faces* faces() const;
  std::shared_ptr<Faces> faces_;
};

}  // namespace orb
