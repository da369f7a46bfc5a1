#pragma once
// The map preview's chunk as a top-down picture: world +x to the right, +z up, the square of
// side chunkSize centred on the origin. Every copy is drawn to scale as its footprint (the
// circle on the plane that holds its meshes as they built themselves), in its rule's colour and
// in its kind's shape (solar systems as discs, asteroid fields as diamonds, single bodies as
// squares); a legend names the rules shown and those outside the score window.
#include "tools/Picture.h"

namespace orb {
class MapPreview;
}

namespace orb::tools {

// Draws what the preview's last redraw placed (its `objetos`), at its score and chunk size.
Picture drawChunkPicture(const MapPreview& preview);

}  // namespace orb::tools
