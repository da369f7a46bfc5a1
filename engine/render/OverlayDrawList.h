#pragma once
// What overlays (the UI canvas, a full-screen ad) draw over the 3D scene: coloured, optionally
// textured quads in screen pixels (origin bottom left), in the order added, with optional clip
// rectangles. Built without GL; the GL renderer draws it after the 3D pass with blending on and
// depth off.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace orb {

struct ScreenRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels: left, bottom, right, top
};

struct OverlayVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

class OverlayDrawList {
 public:
  // A run of triangles with one texture (null: plain colour) and one clip.
  struct Batch {
    TextureRef texture;
    bool clipped = false;
    ScreenRect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };

  // uv: left, top, right, bottom of the texture part shown (see Texture).
  void addRect(const ScreenRect& rect, const Color& color, const TextureRef& texture = nullptr,
               const ScreenRect& uv = {0, 0, 1, 1});
  // Any quad: corners in order bottom-left, bottom-right, top-right, top-left.
  void addQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color,
               const TextureRef& texture = nullptr);
  // Clips what follows to the rectangle (within the enclosing clip) until popClip.
  void pushClip(const ScreenRect& rect);
  void popClip();
  void clear();

  bool empty() const { return indices_.empty(); }
  const std::vector<OverlayVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  Batch& batchFor(const TextureRef& texture);

  std::vector<OverlayVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Batch> batches_;
  std::vector<ScreenRect> clips_;
};

}  // namespace orb
