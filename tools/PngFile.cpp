#include "tools/PngFile.h"

#include <zlib.h>  // deflate, much faster than the encoder's own

#include <cstdlib>

#include "engine/core/FileIO.h"

namespace {
// The encoder's compression hook: a malloc'ed zlib stream, or null when deflate fails.
unsigned char* deflateFast(unsigned char* data, int length, int* outLength, int /*quality*/) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

void append(void* context, void* data, int size) {
  auto* out = static_cast<orb::Bytes*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

// A private copy of the encoder built with the zlib hook; its functions stay in this file.
#define STBIW_ZLIB_COMPRESS deflateFast
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace orb::tools {

std::string PngFile::write(const std::filesystem::path& path, int width, int height,
                           const std::vector<std::uint8_t>& rgb, bool adaptiveFilters) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    return "no picture to write to " + path.string();
  }
  stbi_write_force_png_filter = adaptiveFilters ? -1 : 0;
  Bytes png;
  if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3))
    return "PNG encoding failed for " + path.string();
  const WriteResult r = writeFileAtomic(path, png);
  return r ? std::string() : r.error;
}

}  // namespace orb::tools
