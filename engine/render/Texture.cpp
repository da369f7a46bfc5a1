/*
 * Holds an image's pixels, either given at once or made by a draw function on first read; both
 * ways end in store, which enforces the size.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace orb {

namespace {
std::uint64_t nextUid() {
  // Relaxed order is enough, since only uniqueness matters.
  static std::atomic<std::uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, std::vector<std::uint8_t> pixels)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), uid_(nextUid()) {
  setPixels(std::move(pixels));
}

Texture::Texture(int width, int height, TextureFormat format,
                 std::function<std::vector<std::uint8_t>()> draw)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      draw_(std::move(draw)),
      uid_(nextUid()) {}

void Texture::drawNow() const {
  const auto draw = std::move(draw_);
  // Cleared before drawing, so reading pixels() inside draw does not start it again.
  draw_ = nullptr;
  store(draw());
}

void Texture::setPixels(std::vector<std::uint8_t> pixels) {
  // A pending draw is dropped, or it would later overwrite these pixels.
  draw_ = nullptr;
  store(std::move(pixels));
  ++version_;
}

void Texture::store(std::vector<std::uint8_t> pixels) const {
  const size_t expected = static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                          static_cast<size_t>(bytesPerPixel(format_));
  // For example, 2 × 2 in Rgba8 expects 16 bytes.
  if (pixels.size() != expected) pixels.assign(expected, 0);
  pixels_ = std::move(pixels);
}

}  // namespace orb
