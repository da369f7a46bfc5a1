#pragma once
// Look-at scenes for the space bodies, one per body template, seen from above as in the game:
//   orbitfall --scene Gallery:SolarSystem --screenshot sun.png --at 2 --seconds 2
// Solar systems, asteroid fields and black holes show one copy; the smaller bodies a few, so their
// random looks show side by side. "Gallery:Field", "Gallery:Field@150" and "Gallery:Field@300"
// show the chunks around the origin as the placement rules fill them at those scores;
// "Gallery:Seam" a border between chunks filled at scores 0 (west) and 150 (east), softened as
// in a run, and "Gallery:SeamHard" the same border left hard;
// "Gallery:TooLarge" the planets and satellites with the cue they show when too large to smash.
#include <string>
#include <vector>

namespace orb::sandbox {

inline constexpr const char* kGalleryPrefix = "Gallery:";

// Registers "Gallery:<name>" for each of the given body templates.
void registerBodyGallery(const std::vector<std::string>& templateNames);

}  // namespace orb::sandbox
