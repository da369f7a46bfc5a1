/*
 * Packs glyphs and discs into one square coverage image and hands it out as a texture. A request
 * first looks for its key in entries_; on a miss the shape is rasterised and insert finds it room
 * on a shelf, a horizontal strip filled from left to right. When no room is left the image
 * doubles, and at its largest it is emptied and generation_ goes up. Changes to the pixels only
 * set dirty_, so many insertions cost one upload at the next texture() call.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace orb {

namespace {
constexpr int kPad = 1;    // empty texels around each entry, so filtering never reads a neighbour
constexpr int kSolid = 4;  // the solid block's side, at the atlas's origin

// Codepoint in bits 0 to 23, pixel size in 24 to 39, face in 40 to 47. The top two bits are 1 here
// and 2 in discKey, so a glyph and a disc never share a key.
std::uint64_t glyphKey(int faceId, int pixelSize, char32_t cp) {
  return (std::uint64_t{1} << 62) | (std::uint64_t(faceId & 0xff) << 40) |
         (std::uint64_t(pixelSize & 0xffff) << 24) | std::uint64_t(cp & 0xffffff);
}
std::uint64_t discKey(int radius) {
  return (std::uint64_t{2} << 62) | std::uint64_t(radius & 0xffff);
}
}  // namespace

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize) : maxSize_(std::max(maxSize, initialSize)) {
  reset(std::max(initialSize, 64));
}

void GlyphAtlas::reset(int size) {
  width_ = height_ = size;
  pixels_.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  for (int y = 0; y < kSolid; ++y)
    std::memset(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)], 255, kSolid);
  shelves_.clear();
  // Shelves start at row 5, below the solid block and its padding, so no entry overwrites it.
  shelfBottom_ = kSolid + kPad;
  entries_.clear();
  dirty_ = true;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
  const int pw = w + kPad, ph = h + kPad;
  // The first shelf that is tall enough without wasting much of its height.
  for (Shelf& s : shelves_) {
    // A shelf 21 high takes padded heights from 15 (60 >= 59) to 21; a lower box would waste too
    // much of it.
    if (ph <= s.height && ph * 4 >= s.height * 3 - 4 && s.x + pw <= width_) {
      x = s.x;
      y = s.y;
      s.x += pw;
      return true;
    }
  }
  if (shelfBottom_ + ph > height_ || pw > width_) return false;
  shelves_.push_back({shelfBottom_, ph, pw});
  x = 0;
  y = shelfBottom_;
  shelfBottom_ += ph;
  return true;
}

bool GlyphAtlas::grow() {
  if (width_ * 2 > maxSize_) return false;
  const int oldW = width_, oldH = height_;
  std::vector<std::uint8_t> old = std::move(pixels_);
  width_ *= 2;
  height_ *= 2;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  // Rows keep their x and y, so entries and shelves stay valid; shelves also gain the new width on
  // their right.
  for (int y = 0; y < oldH; ++y)
    std::memcpy(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)],
                &old[static_cast<size_t>(y) * static_cast<size_t>(oldW)],
                static_cast<size_t>(oldW));
  dirty_ = true;
  return true;
}

const AtlasEntry& GlyphAtlas::insert(std::uint64_t key, int w, int h, const std::uint8_t* coverage,
                                     AtlasEntry entry) {
  int x = 0, y = 0;
  // An empty shape takes no room but is still cached, so its advance is not worked out again.
  if (w > 0 && h > 0) {
    while (!place(w, h, x, y)) {
      if (grow()) continue;
      // Full at its largest: start afresh. Everything laid out before is re-rasterised on use.
      Log::line("ui: glyph atlas full; starting afresh");
      // This clears entries_, so references returned by earlier calls no longer hold. Growing
      // keeps them, which is why only this path raises generation_.
      reset(width_);
      ++generation_;
      if (!place(w, h, x, y)) {  // larger than the whole atlas: draw nothing
        w = h = 0;
        break;
      }
    }
    for (int row = 0; row < h; ++row)
      std::memcpy(&pixels_[static_cast<size_t>(y + row) * static_cast<size_t>(width_) +
                           static_cast<size_t>(x)],
                  coverage + static_cast<size_t>(row) * static_cast<size_t>(w),
                  static_cast<size_t>(w));
    dirty_ = true;
  }
  entry.x = static_cast<std::int16_t>(x);
  entry.y = static_cast<std::int16_t>(y);
  entry.w = static_cast<std::int16_t>(w);
  entry.h = static_cast<std::int16_t>(h);
  ++rasterized_;
  return entries_[key] = entry;
}

const AtlasEntry& GlyphAtlas::glyph(const FontFace& face, int faceId, int pixelSize,
                                    char32_t codepoint) {
  const std::uint64_t key = glyphKey(faceId, pixelSize, codepoint);
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  const float scale = face.scaleFor(static_cast<float>(pixelSize));
  AtlasEntry e;
  e.glyph = face.glyphIndex(codepoint);
  e.advance = face.advance(e.glyph, scale);
  const GlyphBitmap bm = face.rasterize(e.glyph, scale);
  e.xOffset = static_cast<std::int16_t>(bm.xOffset);
  e.yOffset = static_cast<std::int16_t>(bm.yOffset);
  return insert(key, bm.width, bm.height, bm.coverage.data(), e);
}

const AtlasEntry& GlyphAtlas::disc(int radius) {
  // Clamped before the key is made, so radius 0 and radius 1 share one entry.
  radius = std::clamp(radius, 1, 1024);
  const std::uint64_t key = discKey(radius);
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  const int d = radius * 2;
  std::vector<std::uint8_t> cov(static_cast<size_t>(d) * static_cast<size_t>(d));
  const float r = static_cast<float>(radius);
  // Coverage from the distance of each texel's centre to the edge: a one-texel soft edge.
  for (int y = 0; y < d; ++y) {
    for (int x = 0; x < d; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      // For radius 1, each texel centre is 0.707 from the middle: 1 - 0.707 + 0.5 = 0.793, stored
      // as 202.
      const float c = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      cov[static_cast<size_t>(y) * static_cast<size_t>(d) + static_cast<size_t>(x)] =
          static_cast<std::uint8_t>(std::lround(c * 255.0f));
    }
  }
  return insert(key, d, d, cov.data(), AtlasEntry{});
}

TextureRef GlyphAtlas::texture() {
  if (dirty_ || !texture_ || texture_->width() != width_ || texture_->height() != height_) {
    // A changed size needs a new Texture, and holders of the previous one keep the old image; at
    // the same size the pixels are replaced in place.
    if (!texture_ || texture_->width() != width_ || texture_->height() != height_) {
      texture_ = std::make_shared<Texture>(width_, height_, TextureFormat::Alpha8, pixels_);
    } else {
      texture_->setPixels(pixels_);
    }
    dirty_ = false;
  }
  return texture_;
}

}  // namespace orb
