/*
 * Builds one shared vertex array and index array, cut into batches that cover consecutive index
 * ranges. Quads reach them through addQuad, which asks batchFor for a batch matching the texture
 * and the innermost clip. The clip is read as each quad is added, so pushClip must come first.
 */
#include "engine/render/OverlayDrawList.h"

#include <algorithm>

namespace orb {

OverlayDrawList::Batch& OverlayDrawList::batchFor(const TextureRef& texture) {
  const bool clipped = !clips_.empty();
  const ScreenRect clip = clipped ? clips_.back() : ScreenRect{};
  if (!batches_.empty()) {
    // Only the last batch may grow: textures A, B, A make three batches, which keeps the drawing
    // order.
    Batch& b = batches_.back();
    const bool sameClip =
        b.clipped == clipped && (!clipped || (b.clip.x0 == clip.x0 && b.clip.y0 == clip.y0 &&
                                              b.clip.x1 == clip.x1 && b.clip.y1 == clip.y1));
    if (b.texture == texture && sameClip) return b;
  }
  Batch b;
  b.texture = texture;
  b.clipped = clipped;
  b.clip = clip;
  b.firstIndex = static_cast<std::uint32_t>(indices_.size());
  batches_.push_back(std::move(b));
  return batches_.back();
}

void OverlayDrawList::addRect(const ScreenRect& r, const Color& color, const TextureRef& texture,
                              const ScreenRect& uv) {
  const Vector2 corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
  // Here uv.y1 is the bottom of the texture part, so it goes with the lower corners.
  const Vector2 uvs[4] = {{uv.x0, uv.y1}, {uv.x1, uv.y1}, {uv.x1, uv.y0}, {uv.x0, uv.y0}};
  addQuad(corners, uvs, color, texture);
}

void OverlayDrawList::addQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color,
                              const TextureRef& texture) {
  // Must run before the indices are appended, since a new batch takes its firstIndex from their
  // current count.
  Batch& b = batchFor(texture);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i], uvs[i], color});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  b.indexCount += 6;
}

void OverlayDrawList::pushClip(const ScreenRect& rect) {
  ScreenRect r = rect;
  if (!clips_.empty()) {
    const ScreenRect& o = clips_.back();
    r = {std::max(r.x0, o.x0), std::max(r.y0, o.y0), std::min(r.x1, o.x1), std::min(r.y1, o.y1)};
  }
  // Rectangles that don't overlap collapse to zero size instead of inverting: 0..10 inside 20..30
  // gives 20..10, then 20..20.
  r.x1 = std::max(r.x1, r.x0);
  r.y1 = std::max(r.y1, r.y0);
  clips_.push_back(r);
}

void OverlayDrawList::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void OverlayDrawList::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clips_.clear();
}

}  // namespace orb
