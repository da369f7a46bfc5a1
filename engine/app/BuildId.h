#pragma once
// What tells one build of the program and one set of assets from another, for recordings: a
// recording made by another build, or with other assets, would not play back the same run.
#include <filesystem>
#include <string>

namespace orb {

// The program's build id (the linker's GNU build-id note, in hex); without one, a hash of the
// program file. Worked out once.
const std::string& buildId();

// A hash (hex) of every regular file under a folder: their paths relative to it and their bytes.
std::string folderHash(const std::filesystem::path& dir);

}  // namespace orb
