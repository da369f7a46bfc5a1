/*
 * Draws meshes in software into square RGBA pixels. Every way in ends in drawPictureParts, which
 * fits the parts to the square, paints the glow, fills the triangles against a depth buffer at
 * twice the size and averages the result down to bytes. A single model first has its turn baked
 * into its points, since the drawing step takes positions as they will be seen. pictureTexture
 * only chooses when that step runs: at once, or inside a closure that owns all it needs.
 */
#include "content/art/CharacterPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/render/RenderSystem.h"

namespace orb::content {

namespace {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// "Over" compositing of a premultiplied-free colour with its alpha.
void blend(Rgba& dst, const Rgba& src) {
  // The combined coverage: alpha 0.5 over alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. The colours
  // below are weighted by their share of it.
  const float a = src.a + dst.a * (1.0f - src.a);
  // Two fully transparent colours have no colour to mix, and the divisions below would be by zero.
  if (a <= 0) return;
  dst.r = (src.r * src.a + dst.r * dst.a * (1.0f - src.a)) / a;
  dst.g = (src.g * src.a + dst.g * dst.a * (1.0f - src.a)) / a;
  dst.b = (src.b * src.a + dst.b * dst.a * (1.0f - src.a)) / a;
  dst.a = a;
}

}  // namespace

Quaternion characterPictureTurn() {
  return euler(-25.0f, 35.0f, 10.0f);
}

namespace {

PicturePart turned(const Mesh& model, const Material& material, const Quaternion& turn) {
  // The part only points at the material, so the caller's material must outlive it. The indices
  // stay right because the points keep their order.
  PicturePart part{{}, model.indices(), &material};
  for (const Vector3& p : model.positions())
    part.positions.push_back(turn * p);
  return part;
}

}  // namespace

TextureRef drawCharacterPicture(const Mesh& model, const Material& material,
                                std::optional<Color> glow, int size) {
  return pictureTexture({turned(model, material, characterPictureTurn())}, glow, std::max(size, 8));
}

std::vector<std::uint8_t> drawCharacterPixels(const Mesh& model, const Material& material,
                                              std::optional<Color> glow, int size,
                                              const Quaternion& turn) {
  return drawPictureParts({turned(model, material, turn)}, glow, size);
}

TextureRef pictureTexture(std::vector<PicturePart> parts, std::optional<Color> glow, int size) {
  const int out = std::max(size, 8);
  if (RenderSystem::drawsNow())
    return std::make_shared<Texture>(out, out, TextureFormat::Rgba8,
                                     drawPictureParts(parts, glow, out));
  // Later: the parts keep copies of their materials, which may change or go meanwhile.
  std::vector<std::shared_ptr<const Material>> kept;
  for (PicturePart& part : parts) {
    if (!part.material) continue;
    // Shared pointers give each copy a fixed address, so part.material stays valid while this
    // vector grows and when it moves into the closure.
    kept.push_back(std::make_shared<const Material>(*part.material));
    part.material = kept.back().get();
  }
  return std::make_shared<Texture>(out, out, TextureFormat::Rgba8,
                                   [parts = std::move(parts), kept = std::move(kept), glow, out] {
                                     return drawPictureParts(parts, glow, out);
                                   });
}

std::vector<std::uint8_t> drawPictureParts(const std::vector<PicturePart>& parts,
                                           std::optional<Color> glow, int size) {
  // Sizes under 8 are raised to 8, so for those the result is 8 × 8 × 4 bytes and not size × size
  // × 4.
  const int out = std::max(size, 8);
  const int n = out * 2;  // drawn at twice the size and averaged down: smooth edges
  std::vector<Rgba> image(static_cast<size_t>(n * n));
  std::vector<float> depth(image.size(), std::numeric_limits<float>::infinity());

  // Measured from the origin over all the parts together, so they share one scale and the origin
  // lands in the middle of the picture.
  float radius = 0.0f;
  for (const PicturePart& part : parts) {
    for (const Vector3& p : part.positions)
      radius = std::max(radius, glm::length(p));
  }
  // Parts without points, or all at the origin, would otherwise make the scale divide by zero.
  if (radius <= 0) radius = 1.0f;
  const float scale = 0.36f * static_cast<float>(n) / radius;  // model fills ~70% of the square
  const float c = 0.5f * static_cast<float>(n);

  if (glow) {  // a soft halo behind the rock
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / (0.5f * n);
        // Squared below, the glow falls from 0.55 at the centre through 0.1375 halfway out to
        // nothing at the edge's middle; the corners are clamped to zero.
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        image[static_cast<size_t>(y * n + x)] = {glow->r, glow->g, glow->b, 0.55f * a * a};
      }
    }
  }

  const Vector3 light = glm::normalize(Vector3(-0.5f, 0.7f, 0.6f));
  for (const PicturePart& part : parts) {
    if (!part.material) continue;
    const ShaderValues v = part.material->values();
    const bool unlit = part.material->shading == Shading::Unlit;
    const auto& pos = part.positions;
    const auto& idx = part.indices;
    // Stops before an incomplete last triple of indices.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      Vector3 w[3];
      for (int k = 0; k < 3; ++k)
        w[k] = pos[idx[t + k]];
      const Vector3 normal = glm::normalize(glm::cross(w[1] - w[0], w[2] - w[0]));
      // Written as a negated test so that a triangle without area, whose normal is NaN, is dropped
      // as well.
      if (!(normal.z > 0.0f)) continue;  // facing away from the viewer (who looks along -z)
      // Screen: x right, y down; depth: nearer is larger z.
      Vector2 s[3];
      for (int k = 0; k < 3; ++k)
        s[k] = {c + w[k].x * scale, c - w[k].y * scale};
      const float diffuse = std::max(0.0f, glm::dot(normal, light));
      // A rim of its own colour as the game draws it: an outline round the rock, seen from its
      // centre, that takes the surface over towards the edge (a little thinner, as the picture is
      // seen large). Else a white hint of roundness. Unlit parts keep their flat colour.
      const float shade = unlit ? 1.0f : 0.28f + 0.85f * diffuse;
      const bool ownRim = !unlit && v.rimColor.a > 0.0f;
      // A face with normal.z 0.5 gets (1 - 0.5)² * 2 = half of v.rim; one that looks straight at
      // the viewer gets none.
      const float rim = ownRim || unlit ? 0.0f : std::pow(1.0f - normal.z, 2.0f) * v.rim * 2.0f;
      const Vector3 fromCentre = glm::normalize(w[0] + w[1] + w[2]);
      // With the centroid's direction at z 0.5 the share is 0.125 * v.rim, at z 0 the full v.rim
      // capped at 1; rimColor's alpha then scales it.
      const float outline =
          ownRim ? std::min(1.0f, std::pow(1.0f - std::max(0.0f, fromCentre.z), 3.0f) * v.rim) *
                       v.rimColor.a
                 : 0.0f;
      const auto channel = [&](float base, float emission, float own) {
        // Capped before the mix, so a bright surface cannot outweigh the rim colour.
        const float c = std::min(1.0f, base * shade + emission + rim);
        return c + (own - c) * outline;
      };
      const Rgba colour{channel(v.baseColor.r, v.emissionColor.r, v.rimColor.r),
                        channel(v.baseColor.g, v.emissionColor.g, v.rimColor.g),
                        channel(v.baseColor.b, v.emissionColor.b, v.rimColor.b), 1.0f};
      // The bounding box is cut to the image, which keeps the writes inside the buffers.
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
      const int x1 =
          std::min(n - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
      const int y1 =
          std::min(n - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
      // Twice the signed area. Dividing by it makes all three weights positive inside the
      // triangle, whichever way it winds on the screen.
      const float area =
          (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
      // Seen almost edge on, a triangle covers nothing and would make the weights blow up.
      if (std::abs(area) < 1e-8f) continue;
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const Vector2 p{x + 0.5f, y + 0.5f};
          const float b0 =
              ((s[1].x - p.x) * (s[2].y - p.y) - (s[2].x - p.x) * (s[1].y - p.y)) / area;
          const float b1 =
              ((s[2].x - p.x) * (s[0].y - p.y) - (s[0].x - p.x) * (s[2].y - p.y)) / area;
          const float b2 = 1.0f - b0 - b1;
          if (b0 < 0 || b1 < 0 || b2 < 0) continue;
          // Negated so that nearer is smaller. Plain linear weights are exact because the
          // projection has no perspective.
          const float z = -(b0 * w[0].z + b1 * w[1].z + b2 * w[2].z);
          const size_t i = static_cast<size_t>(y * n + x);
          // On a tie the triangle drawn first stays, as along an edge two triangles share.
          if (z >= depth[i]) continue;
          depth[i] = z;
          Rgba px = image[i];
          px.a = 0;  // the rock hides the glow behind it
          blend(px, colour);
          image[i] = px;
        }
      }
    }
  }

  std::vector<std::uint8_t> pixels(static_cast<size_t>(out * out * 4));
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (int y = 0; y < out; ++y) {
    for (int x = 0; x < out; ++x) {
      Rgba sum;  // premultiplied, so transparent samples do not darken the edge
      for (int k = 0; k < 4; ++k) {
        // k walks the 2 × 2 block of samples: k / 2 is its row, k % 2 its column.
        const Rgba& p = image[static_cast<size_t>((2 * y + k / 2) * n + 2 * x + k % 2)];
        sum.r += p.r * p.a;
        sum.g += p.g * p.a;
        sum.b += p.b * p.a;
        sum.a += p.a;
      }
      const size_t i = static_cast<size_t>(y * out + x) * 4;
      // Two opaque samples out of four give alpha 0.5, stored as 128.
      const float a = sum.a / 4.0f;
      // Dividing by the summed alpha undoes the weighting, so an edge pixel keeps the full colour
      // of its covered samples.
      pixels[i + 0] = byte(sum.a > 0 ? sum.r / sum.a : 0);
      pixels[i + 1] = byte(sum.a > 0 ? sum.g / sum.a : 0);
      pixels[i + 2] = byte(sum.a > 0 ? sum.b / sum.a : 0);
      pixels[i + 3] = byte(a);
    }
  }
  return pixels;
}

}  // namespace orb::content
