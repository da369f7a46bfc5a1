/*
 * Maps between texel regions and the 0-to-1 texture coordinates a Sprite stores.
 */
#include "engine/ui/UiTypes.h"

#include <cmath>

namespace orb {

Sprite Sprite::region(TextureRef texture, int x, int y, int width, int height) {
  Sprite s;
  if (texture) {
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    // x 64 with width 32 on a texture 256 wide gives u 0.25 to 0.375.
    s.uvMin = {static_cast<float>(x) / tw, static_cast<float>(y) / th};
    s.uvMax = {static_cast<float>(x + width) / tw, static_cast<float>(y + height) / th};
  }
  s.texture = std::move(texture);
  return s;
}

float Sprite::aspect() const {
  if (!texture) return 1.0f;
  const float w = (uvMax.x - uvMin.x) * static_cast<float>(texture->width());
  const float h = (uvMax.y - uvMin.y) * static_cast<float>(texture->height());
  // A region mirrored in u has a negative w; abs keeps the ratio positive.
  return h > 0.0f ? std::abs(w / h) : 1.0f;
}

}  // namespace orb
