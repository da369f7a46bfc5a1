#pragma once
// PNG files for the tools, encoded with zlib at its fastest setting (the pictures are mostly flat
// colour, which it packs as well as slower settings) and written atomically.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orb::tools {

class PngFile {
 public:
  // rgb: width x height x 3 bytes, top row first. `adaptiveFilters` picks the best row filter
  // row by row (smaller files for smooth pictures such as noise maps, four times the effort);
  // otherwise rows are stored unfiltered, best for flat colour. An error naming the path, empty
  // on success.
  static std::string write(const std::filesystem::path& path, int width, int height,
                           const std::vector<std::uint8_t>& rgb, bool adaptiveFilters);
};

}  // namespace orb::tools
