#pragma once
// Look-at scenes for the space bodies, one per body template, seen from above as in the game:
//   orbitfall --scene Gallery:SolarSystem --screenshot sun.png --at 2 --seconds 2
// Solar systems and asteroid fields show one copy; the smaller bodies a few, so their random
// looks show side by side.
#include <string>
#include <vector>

namespace orb::content {

inline constexpr const char* kGalleryPrefix = "Gallery:";

// Registers "Gallery:<name>" for each of the given body templates.
void registerBodyGallery(const std::vector<std::string>& templateNames);

}  // namespace orb::content
