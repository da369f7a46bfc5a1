/*
 * Encodes an RGB picture as PNG in memory, then hands the finished bytes to writeFileAtomic, so an
 * encoding failure never touches the file.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>  // PNG encoding

#include "engine/core/FileIO.h"

namespace orb {

namespace {
// stb calls this with successive pieces of the PNG; context is the Bytes to extend.
void append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::string Screenshot::writePng(const std::filesystem::path& path, int width, int height,
                                 const std::vector<std::uint8_t>& rgb) {
  // A 2 × 2 picture needs exactly 12 bytes; widening before multiplying avoids int overflow.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
    return "screenshot: no picture to write to " + path.string();
  Bytes png;
  if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3))
    return "screenshot: PNG encoding failed for " + path.string();
  const WriteResult r = writeFileAtomic(path, png);
  return r ? std::string() : "screenshot: " + r.error;
}

}  // namespace orb
