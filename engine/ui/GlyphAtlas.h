#pragma once
// The UI's one coverage texture (Alpha8): glyphs by face, pixel size and character, the discs the
// rounded corners are cut from, and a solid block for plain rectangles, so most of a screen draws
// as one batch. Entries are rasterised once, on first use, and packed in shelves; a full atlas
// doubles (entries keep their texel places), and past its largest size it starts afresh (the
// generation changes and texts lay themselves out again).
//
// The CPU copy is the truth; texture() hands the renderer a Texture refreshed only when an entry
// was added since the last call.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace orb {

class FontFace;

struct AtlasEntry {
  std::int16_t x = 0, y = 0, w = 0, h = 0;  // texels
  std::int16_t xOffset = 0, yOffset = 0;    // glyphs: bitmap corner from the pen (see GlyphBitmap)
  float advance = 0;                        // glyphs: pixels to the next pen position
  int glyph = 0;                            // glyphs: index in the face, for kerning
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int initialSize = 512, int maxSize = 4096);

  // faceId tells faces apart in the keys (the style's number).
  const AtlasEntry& glyph(const FontFace& face, int faceId, int pixelSize, char32_t codepoint);
  // A disc of the given radius in pixels (diameter 2r texels), anti-aliased.
  const AtlasEntry& disc(int radius);
  // The centre of the solid block, in texels (sample there for full coverage).
  Vector2 solidPoint() const { return {2.0f, 2.0f}; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Changes whenever the atlas starts afresh: texel places from before are void.
  std::uint64_t generation() const { return generation_; }
  // Entries rasterised so far (glyphs and discs), over every generation.
  std::uint64_t rasterizedCount() const { return rasterized_; }

  TextureRef texture();

 private:
  struct Shelf {
    int y, height, x;
  };
  const AtlasEntry& insert(std::uint64_t key, int w, int h, const std::uint8_t* coverage,
                           AtlasEntry entry);
  bool place(int w, int h, int& x, int& y);
  bool grow();
  void reset(int size);

  int width_ = 0, height_ = 0, maxSize_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int shelfBottom_ = 0;
  std::unordered_map<std::uint64_t, AtlasEntry> entries_;
  std::uint64_t generation_ = 1;
  std::uint64_t rasterized_ = 0;
  bool dirty_ = true;
  std::shared_ptr<Texture> texture_;
};

}  // namespace orb
