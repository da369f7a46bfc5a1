#pragma once
// An image for the overlay (UI pictures, font atlases), kept on the CPU; the GL side uploads it
// once and again whenever version() changes. Row 0 is the top row; texture coordinate (0, 0) is
// the top-left corner.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orb {

enum class TextureFormat {
  Rgba8,   // four bytes per pixel
  Alpha8,  // one byte per pixel: coverage, drawn in the quad's colour (glyphs)
};

class Texture {
 public:
  // pixels: width × height × bytes per pixel; a wrong size is replaced by transparent pixels.
  Texture(int width, int height, TextureFormat format, std::vector<std::uint8_t> pixels);
  // Pixels made by `draw` when they are first read (pixels()): for pictures that a run which
  // draws nothing never shows. What draw returns is taken as by the constructor above.
  Texture(int width, int height, TextureFormat format,
          std::function<std::vector<std::uint8_t>()> draw);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  const std::vector<std::uint8_t>& pixels() const {
    if (draw_) drawNow();
    return pixels_;
  }
  void setPixels(std::vector<std::uint8_t> pixels);
  static int bytesPerPixel(TextureFormat f) { return f == TextureFormat::Rgba8 ? 4 : 1; }

  std::uint64_t uid() const { return uid_; }
  std::uint32_t version() const { return version_; }

  bool smooth = true;  // linear filtering; false: nearest (pixel art)

 private:
  void drawNow() const;
  void store(std::vector<std::uint8_t> pixels) const;  // a wrong size: transparent

  int width_;
  int height_;
  TextureFormat format_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::function<std::vector<std::uint8_t>()> draw_;  // set until the pixels are made
  std::uint64_t uid_;
  std::uint32_t version_ = 1;
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace orb
