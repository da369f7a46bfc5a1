/*
 * Draws into an RGB byte buffer in software. Shapes, rectangles and text all end in blend, which
 * drops pixels outside the clip rectangle and mixes the colour in by its alpha times the pixel's
 * coverage; set bypasses both. Coverage comes from a signed distance for shapes and from the glyph
 * bitmap for text. Nothing is queued, so later calls lie on top of earlier ones, and writePng
 * encodes the buffer as it stands.
 */
#include "tools/Picture.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "tools/PngFile.h"

namespace orb::tools {

namespace {
// Signed distance in pixels from the shape's edge, negative inside.
float distanceTo(Picture::Shape s, Vector2 d, float r) {
  switch (s) {
    case Picture::Shape::Circle:
      return std::hypot(d.x, d.y) - r;
    case Picture::Shape::Diamond:
      // The factor 1/sqrt(2) turns the sum into a perpendicular distance in pixels, which the
      // one-pixel smoothing in shape relies on.
      return (std::abs(d.x) + std::abs(d.y) - r) * 0.70710678f;
    case Picture::Shape::Square: {
      // Half the side of the square whose corners lie on the circle: radius 10 gives 7.07.
      const float h = r * 0.70710678f;
      return std::max(std::abs(d.x), std::abs(d.y)) - h;
    }
    case Picture::Shape::Triangle: {
      // Equilateral, its corners on the circle: the largest of the three edge distances.
      const float inner = r * 0.5f;  // distance from the centre to each edge
      // Each line projects d on an edge's outward normal. For r = 10 the top corner (0, -10) gives
      // e1 = e2 = 5 - 5 = 0, so it lies exactly on both upper edges.
      const float e0 = d.y - inner;  // bottom edge (y grows downwards)
      const float e1 = -0.5f * d.y + 0.8660254f * d.x - inner;
      const float e2 = -0.5f * d.y - 0.8660254f * d.x - inner;
      return std::max({e0, e1, e2});
    }
  }
  return 0.0f;
}

// UTF-8 to code points. The lead byte gives the number of bytes that follow and the mask strips
// its length bits: C3 A9 has one extra byte, 3 << 6 | 0x29 = 0xE9. Bytes are not validated; a
// sequence cut short by the end of the string yields the bits read so far.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    size_t j = i + 1;
    for (; extra > 0 && j < s.size(); --extra, ++j)
      cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    out.push_back(cp);
    i = j;
  }
  return out;
}

// Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Loaded on first use and then shared by all pictures, so the face pointers handed out stay valid
// between calls.
const FontSet& fonts() {
  static const FontSet set = FontSet::system();
  return set;
}
}  // namespace

// Sizes below 1 become 1. The buffer and the clip are sized from the corrected members, which are
// declared, and so initialised, before them. The background's alpha is ignored.
Picture::Picture(int width, int height, Color background)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      rgb_(static_cast<size_t>(width_) * height_ * 3),
      clipX1_(width_),
      clipY1_(height_) {
  const std::uint8_t px[3] = {toByte(background.r), toByte(background.g), toByte(background.b)};
  for (size_t i = 0; i < rgb_.size(); i += 3)
    std::copy(px, px + 3, rgb_.begin() + static_cast<std::ptrdiff_t>(i));
}

Color Picture::pixel(int x, int y) const {
  const size_t i = index(x, y);
  return {rgb_[i] / 255.0f, rgb_[i + 1] / 255.0f, rgb_[i + 2] / 255.0f, 1.0f};
}

// Overwrites the pixel whatever the clip or the colour's alpha. Coordinates are not checked, here
// or in pixel: they must lie inside the picture.
void Picture::set(int x, int y, Color c) {
  const size_t i = index(x, y);
  rgb_[i] = toByte(c.r);
  rgb_[i + 1] = toByte(c.g);
  rgb_[i + 2] = toByte(c.b);
}

// Rounds outwards, so partly covered pixels stay drawable: 10.5 to 20.2 keeps columns 10 to 20.
// The clamping keeps the clip within the picture, which is why blend needs no other bounds check.
void Picture::setClip(Vector2 min, Vector2 max) {
  clipX0_ = std::clamp(static_cast<int>(std::floor(min.x)), 0, width_);
  clipY0_ = std::clamp(static_cast<int>(std::floor(min.y)), 0, height_);
  clipX1_ = std::clamp(static_cast<int>(std::ceil(max.x)), 0, width_);
  clipY1_ = std::clamp(static_cast<int>(std::ceil(max.y)), 0, height_);
}

void Picture::blend(int x, int y, Color c, float coverage) {
  if (x < clipX0_ || y < clipY0_ || x >= clipX1_ || y >= clipY1_) return;
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  std::uint8_t* p = rgb_.data() + index(x, y);
  const float from[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k) {
    const float now = p[k] / 255.0f;
    p[k] = toByte(now + (from[k] - now) * a);
  }
}

void Picture::shape(Shape s, Vector2 centre, float radius, Color fill, Color edge,
                    float edgeWidth) {
  // One pixel more than needed, so that the smoothed rim is not cut off by the box.
  const float reach = radius + edgeWidth + 1.0f;
  const int x0 = static_cast<int>(std::floor(centre.x - reach));
  const int x1 = static_cast<int>(std::ceil(centre.x + reach));
  const int y0 = static_cast<int>(std::floor(centre.y - reach));
  const int y1 = static_cast<int>(std::ceil(centre.y + reach));
  for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
      // Measured from the pixel's centre, hence the 0.5.
      const Vector2 d(static_cast<float>(x) + 0.5f - centre.x,
                      static_cast<float>(y) + 0.5f - centre.y);
      const float sd = distanceTo(s, d, radius);
      // Full coverage from half a pixel inside the edge, 0.5 on it, none from half a pixel
      // outside.
      blend(x, y, fill, std::clamp(0.5f - sd, 0.0f, 1.0f));
      // The outline lies inside the shape, from -edgeWidth to 0. With width 2, a distance of -1
      // gives 1.5, clamped to 1, and a distance of 0 gives 0.5.
      if (edgeWidth > 0.0f) {
        blend(x, y, edge,
              std::clamp(edgeWidth * 0.5f + 0.5f - std::abs(sd + edgeWidth * 0.5f), 0.0f, 1.0f));
      }
    }
  }
}

// Corners are cut to whole pixels and max is exclusive, so 140.9 to 141.9 fills column 140 alone,
// without smoothing.
void Picture::rect(Vector2 min, Vector2 max, Color fill) {
  for (int y = std::max(0, static_cast<int>(min.y)); y < std::min(height_, int(max.y)); ++y) {
    for (int x = std::max(0, static_cast<int>(min.x)); x < std::min(width_, int(max.x)); ++x)
      blend(x, y, fill, 1.0f);
  }
}

void Picture::frame(Vector2 min, Vector2 max, Color colour, float width) {
  rect(min, {max.x, min.y + width}, colour);
  rect({min.x, max.y - width}, max, colour);
  // The side bars stop short of the top and bottom ones; overlapping corners would be blended
  // twice and show darker or brighter with a translucent colour.
  rect({min.x, min.y + width}, {min.x + width, max.y - width}, colour);
  rect({max.x - width, min.y + width}, {max.x, max.y - width}, colour);
}

const FontFace* Picture::font(bool bold) const {
  return fonts().face(bold ? FontStyle::Bold : FontStyle::Normal);
}

// Follows the same steps as text, without drawing. Keep the two in step, since callers right-align
// by this width. A previous glyph of 0 means no kerning.
float Picture::textWidth(const std::string& utf8, float pixelSize, bool bold) const {
  const FontFace* f = font(bold);
  if (!f) return 0.0f;
  const float scale = f->scaleFor(pixelSize);
  float w = 0.0f;
  int previous = 0;
  for (char32_t cp : decode(utf8)) {
    const int g = f->glyphIndex(cp);
    if (previous) w += f->kerning(previous, g, scale);
    w += f->advance(g, scale);
    previous = g;
  }
  return w;
}

float Picture::text(const std::string& utf8, Vector2 pen, float pixelSize, Color colour,
                    bool bold) {
  const FontFace* f = font(bold);
  if (!f) return pen.x;
  const float scale = f->scaleFor(pixelSize);
  int previous = 0;
  for (char32_t cp : decode(utf8)) {
    const int g = f->glyphIndex(cp);
    if (previous) pen.x += f->kerning(previous, g, scale);
    const GlyphBitmap b = f->rasterize(g, scale);
    // Only the bitmap's position is rounded, the pen keeps its fraction, so errors do not add up:
    // advances of 7.4 place glyphs at 7, 15 and 22.
    const int ox = static_cast<int>(std::lround(pen.x)) + b.xOffset;
    const int oy = static_cast<int>(std::lround(pen.y)) + b.yOffset;
    for (int y = 0; y < b.height; ++y) {
      for (int x = 0; x < b.width; ++x) {
        const float c = b.coverage[static_cast<size_t>(y * b.width + x)] / 255.0f;
        blend(ox + x, oy + y, colour, c);
      }
    }
    pen.x += f->advance(g, scale);
    previous = g;
  }
  return pen.x;
}

std::string Picture::writePng(const std::filesystem::path& path, bool smooth) const {
  return PngFile::write(path, width_, height_, rgb(), smooth);
}

}  // namespace orb::tools
