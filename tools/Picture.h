#pragma once
// An RGB picture drawn in software, for tools that run without a window or GL: filled and
// outlined shapes with smooth (coverage-weighted) edges, text in the system font, and a PNG
// written atomically. Pixel (0, 0) is the top-left corner; coordinates are in pixels.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace orb {
class FontFace;
}

namespace orb::tools {

class Picture {
 public:
  enum class Shape { Circle, Diamond, Square, Triangle };

  Picture(int width, int height, Color background);

  int width() const { return width_; }
  int height() const { return height_; }
  Color pixel(int x, int y) const;
  void set(int x, int y, Color c);

  // A shape of `radius` pixels about `centre`: the disc, the square rotated 45 degrees, the
  // axis-aligned square or the upward triangle that fits in that circle. `fill` and `edge` are
  // laid over what is there with their own alpha; an edge of width 0 is not drawn.
  void shape(Shape s, Vector2 centre, float radius, Color fill, Color edge, float edgeWidth);
  void rect(Vector2 min, Vector2 max, Color fill);
  // A one-pixel-wide frame inside the rectangle.
  void frame(Vector2 min, Vector2 max, Color colour, float width = 1.0f);
  // Text on a baseline starting at `pen`; returns the pen's x after the last glyph. Nothing is
  // drawn when the system has no font.
  float text(const std::string& utf8, Vector2 pen, float pixelSize, Color colour,
             bool bold = false);
  float textWidth(const std::string& utf8, float pixelSize, bool bold = false) const;

  // Drawing outside the rectangle is dropped from now on; clearClip restores the whole picture.
  void setClip(Vector2 min, Vector2 max);
  void clearClip() { setClip({0, 0}, {float(width_), float(height_)}); }

  const std::vector<std::uint8_t>& rgb() const { return rgb_; }
  // An error message naming the path, empty on success. `smooth` pictures (gradients rather
  // than flat colour) are filtered for a smaller file.
  std::string writePng(const std::filesystem::path& path, bool smooth = false) const;

 private:
  size_t index(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 3; }
  void blend(int x, int y, Color c, float coverage);
  const FontFace* font(bool bold) const;

  int width_, height_;
  std::vector<std::uint8_t> rgb_;  // 3 bytes a pixel, row by row from the top
  int clipX0_ = 0, clipY0_ = 0, clipX1_, clipY1_;
};

}  // namespace orb::tools
