#pragma once
// The shop's picture of a character, drawn in code at start-up: the character's model rendered in
// software (depth-tested, lit from the upper left with a rim light, as the game lights it) over a
// soft glow in the character's first particle colour, into a square RGBA texture with a
// transparent background. Needs no GL, so pictures exist headless too.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace orb::content {

TextureRef drawCharacterPicture(const Mesh& model, const Material& material,
                                std::optional<Color> glow, int size = 160);

// The turn the still pictures are drawn with: a little off axis, so the facets show.
Quaternion characterPictureTurn();
// The same picture's RGBA pixels (size × size, top row first) with the model turned by `turn`:
// what a turning preview redraws.
std::vector<std::uint8_t> drawCharacterPixels(const Mesh& model, const Material& material,
                                              std::optional<Color> glow, int size,
                                              const Quaternion& turn);

// A model of several parts, each with its own material, its points already placed as seen (x
// right, y up, the viewer along +z): the picture of a whole template. Unlit parts keep their
// flat colour.
struct PicturePart {
  std::vector<Vector3> positions;
  std::vector<std::uint32_t> indices;
  const Material* material = nullptr;
};
std::vector<std::uint8_t> drawPictureParts(const std::vector<PicturePart>& parts,
                                           std::optional<Color> glow, int size);
// The same as a texture: drawn at once while the engine draws (RenderSystem::drawsNow), else
// when its pixels are first read, from copies of the parts' materials as they are now (a run
// that draws nothing never reads them).
TextureRef pictureTexture(std::vector<PicturePart> parts, std::optional<Color> glow, int size);

}  // namespace orb::content
