/*
 * Turns the laid-out nodes into rectangles in an overlay draw list. build() first puts the glyphs
 * and discs that visible nodes need into the atlas, takes its texture, then walks the nodes in
 * order, passing tints down from parents and opening and closing scroll clips. Text layouts are
 * cached in each Text, so the drawing walk normally reuses what the first walk made. The drawing
 * helpers read atlasTexture_, which is set only during build().
 */
#include "engine/ui/UiDrawBuilder.h"

#include <cmath>

#include "engine/scene/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace orb {

namespace {

// Applied after the tint is multiplied in, so a highlight can still brighten: 0.5 times 1.08 gives
// 0.54, while 1 times 1.08 is cut to 1.
Color clamp01(Color c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}

// Rounds edges, not sizes, so two rectangles that share an edge still meet without a gap or
// overlap.
UiRect snap(const UiRect& r) {
  return {std::round(r.xMin), std::round(r.yMin), std::round(r.xMax), std::round(r.yMax)};
}

bool visible(const UiNode& n) {
  return n.clip.width() > 0 && n.clip.height() > 0 && n.rect.overlaps(n.clip);
}

}  // namespace

// Returns the cached layout while everything it depends on is unchanged. The key uses rounded
// pixel sizes, so moving a text or resizing it by a fraction of a pixel need not lay it out again.
const TextLayoutResult& UiDrawBuilder::layoutFor(Text& text, const UiRect& rect, Vector2 scale) {
  Text::Cache& c = text.cache_;
  const int pixelSize = static_cast<int>(std::lround(text.fontSize * scale.y));
  const int width = static_cast<int>(std::lround(rect.width()));
  const int height = static_cast<int>(std::lround(rect.height()));
  // The string is compared last, after the cheaper fields.
  if (c.pixelSize == pixelSize && c.width == width && c.height == height &&
      c.style == text.fontStyle && c.alignment == text.alignment && c.wrap == text.wrap &&
      c.lineSpacing == text.lineSpacing && c.atlasGeneration == atlas_.generation() &&
      c.text == text.text)
    return c.layout;
  c.pixelSize = pixelSize;
  c.width = width;
  c.height = height;
  c.style = text.fontStyle;
  c.alignment = text.alignment;
  c.wrap = text.wrap;
  c.lineSpacing = text.lineSpacing;
  c.text = text.text;
  ++textLayouts_;
  const FontFace* face = fonts_.face(text.fontStyle);
  if (!face || pixelSize <= 0 || pixelSize > 2000) {
    // The empty result is cached too, so a text without a usable face or size is not tried again
    // until its key changes.
    c.layout = {};
  } else {
    TextLayoutParams p;
    p.pixelSize = pixelSize;
    p.width = static_cast<float>(width);
    p.height = static_cast<float>(height);
    p.alignment = text.alignment;
    p.wrap = text.wrap;
    p.lineSpacing = text.lineSpacing;
    p.faceId = static_cast<int>(text.fontStyle);
    // Quads store texel places, so a restart during the layout voids those already written; the
    // second run takes them all from the new generation.
    const std::uint64_t generation = atlas_.generation();
    layoutText(text.text, p, *face, atlas_, c.layout);
    if (atlas_.generation() != generation)  // the atlas started afresh midway
      layoutText(text.text, p, *face, atlas_, c.layout);
  }
  // Read after the layout, as the glyphs may have changed the generation. A restart caused by a
  // later text then makes this cache stale.
  c.atlasGeneration = atlas_.generation();
  return c.layout;
}

void UiDrawBuilder::build(const UiLayout& layout, OverlayDrawList& list) {
  const auto& nodes = layout.nodes();
  // First everything that may add to the atlas, so the texture handed over holds all of it.
  for (int pass = 0; pass < 2; ++pass) {
    const std::uint64_t generation = atlas_.generation();
    for (const UiNode& n : nodes) {
      if (!visible(n)) continue;
      if (Text* t = uiResolve<Text>(n.text); t && t->enabled) layoutFor(*t, n.rect, n.scale);
      if (Image* im = uiResolve<Image>(n.image);
          im && im->enabled && !im->sprite && im->cornerRadius > 0) {
        const float r = std::min(im->cornerRadius * std::min(n.scale.x, n.scale.y),
                                 std::min(n.rect.width(), n.rect.height()) * 0.5f);
        // Cut to a whole number, as drawImage() does with floor, so that drawing asks for a disc
        // of a size already made.
        if (r >= 1.0f) atlas_.disc(static_cast<int>(r));
      }
    }
    // A restart drops entries made earlier in the pass, so the walk is repeated once to put them
    // back.
    if (atlas_.generation() == generation) break;
  }
  atlasTexture_ = atlas_.texture();

  tints_.resize(nodes.size());
  clipEnds_.clear();
  for (size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& n = nodes[i];
    // Several nested views can end at the same node, hence a loop. A view at index 3 with end 7
    // clips nodes 4 to 6 and is popped on reaching 7.
    while (!clipEnds_.empty() && clipEnds_.back() <= static_cast<int>(i)) {
      list.popClip();
      clipEnds_.pop_back();
    }
    // Needs parents to come before their children in the node list, so the parent's tint is
    // already worked out.
    Color tint = n.parent >= 0 ? tints_[static_cast<size_t>(n.parent)] : Color{};
    if (auto* s = uiResolve<Selectable>(n.selectable)) tint = tint * s->tint();
    tints_[i] = tint;
    if (visible(n)) {
      if (Image* im = uiResolve<Image>(n.image); im && im->enabled)
        drawImage(*im, n.rect, clamp01(im->color * tint), std::min(n.scale.x, n.scale.y), list);
      if (Text* t = uiResolve<Text>(n.text); t && t->enabled)
        drawText(*t, n.rect, n.scale, clamp01(t->color * tint), list);
    }
    // Pushed after the node's own picture and text are drawn, so the clip applies to its
    // descendants only; a view with none pushes nothing.
    if (n.scroll.valid() && n.end > static_cast<int>(i) + 1) {
      const UiRect c = snap(n.rect);  // the scissor works in whole pixels
      list.pushClip({c.xMin, c.yMin, c.xMax, c.yMax});
      clipEnds_.push_back(n.end);
    }
  }
  // Closes views that reach to the end of the list, keeping pushes and pops balanced.
  while (!clipEnds_.empty()) {
    list.popClip();
    clipEnds_.pop_back();
  }
  atlasTexture_.reset();
}

void UiDrawBuilder::drawImage(const Image& image, const UiRect& rect, const Color& color,
                              float scale, OverlayDrawList& list) {
  if (color.a <= 0.0f) return;
  UiRect r = snap(rect);
  if (image.sprite) {
    if (image.preserveAspect) {
      const float aspect = image.sprite.aspect();
      const Vector2 c = rect.center();
      float w = rect.width(), h = rect.height();
      // Shrinks the side that is too long: a 200 x 100 rectangle with aspect 1 becomes 100 x 100.
      // It starts from the unrounded rectangle, so rounding happens once.
      if (w > h * aspect) {
        w = h * aspect;
      } else {
        h = w / aspect;
      }
      r = snap({c.x - w * 0.5f, c.y - h * 0.5f, c.x + w * 0.5f, c.y + h * 0.5f});
    }
    const Sprite& s = image.sprite;
    list.addRect({r.xMin, r.yMin, r.xMax, r.yMax}, color, s.texture,
                 {s.uvMin.x, s.uvMin.y, s.uvMax.x, s.uvMax.y});
    return;
  }
  // A cornerRadius of 20 at scale 1.5 is 30 pixels, but a rectangle 40 high limits it to 20. Below
  // one pixel the corners are drawn square.
  const float radius = std::min(image.cornerRadius * scale, std::min(r.width(), r.height()) * 0.5f);
  if (radius >= 1.0f) {
    rounded(r, std::floor(radius), color, list);
  } else {
    solid(r, color, list);
  }
}

void UiDrawBuilder::solid(const UiRect& r, const Color& color, OverlayDrawList& list) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const Vector2 p = atlas_.solidPoint();
  const float u = p.x / static_cast<float>(atlas_.width());
  const float v = p.y / static_cast<float>(atlas_.height());
  // All corners share one texture point, so the whole rectangle samples full coverage and stays in
  // the atlas texture's batch.
  list.addRect({r.xMin, r.yMin, r.xMax, r.yMax}, color, atlasTexture_, {u, v, u, v});
}

// Cuts the rectangle into up to seven pieces. For 100 x 40 with radius 10 these are four 10 x 10
// corners, two 80 x 10 edges and a 100 x 20 middle; empty pieces are skipped.
void UiDrawBuilder::rounded(const UiRect& r, float radius, const Color& color,
                            OverlayDrawList& list) {
  const AtlasEntry& e = atlas_.disc(static_cast<int>(radius));
  const float R = static_cast<float>(e.w) * 0.5f;  // the disc's radius as placed
  // Read after disc(), which may grow the atlas and so change what a texel is as a fraction.
  const float iw = 1.0f / static_cast<float>(atlas_.width());
  const float ih = 1.0f / static_cast<float>(atlas_.height());
  const float u0 = e.x * iw, u1 = (e.x + R) * iw, u2 = (e.x + 2 * R) * iw;
  const float v0 = e.y * ih, v1 = (e.y + R) * ih, v2 = (e.y + 2 * R) * ih;
  const float x0 = r.xMin, x1 = r.xMax, y0 = r.yMin, y1 = r.yMax;
  auto quad = [&](ScreenRect s, ScreenRect uv) {
    if (s.x1 > s.x0 && s.y1 > s.y0) list.addRect(s, color, atlasTexture_, uv);
  };
  // Corners from the disc's quarters, the top and bottom edges from its centre column, the middle
  // band solid.
  quad({x0, y1 - R, x0 + R, y1}, {u0, v0, u1, v1});
  quad({x1 - R, y1 - R, x1, y1}, {u1, v0, u2, v1});
  quad({x0, y0, x0 + R, y0 + R}, {u0, v1, u1, v2});
  quad({x1 - R, y0, x1, y0 + R}, {u1, v1, u2, v2});
  // Zero width in u stretches the disc's centre column along the edge, so its anti-aliasing
  // matches the corners beside it.
  quad({x0 + R, y1 - R, x1 - R, y1}, {u1, v0, u1, v1});
  quad({x0 + R, y0, x1 - R, y0 + R}, {u1, v1, u1, v2});
  solid({x0, y0 + R, x1, y1 - R}, color, list);
}

void UiDrawBuilder::drawText(Text& text, const UiRect& rect, Vector2 scale, const Color& color,
                             OverlayDrawList& list) {
  if (color.a <= 0.0f || text.text.empty()) return;
  // Fetched before the atlas size is read, since a fresh layout may grow the atlas.
  const TextLayoutResult& layout = layoutFor(text, rect, scale);
  const float ox = std::round(rect.xMin), oy = std::round(rect.yMax);
  const float iw = 1.0f / static_cast<float>(atlas_.width());
  const float ih = 1.0f / static_cast<float>(atlas_.height());
  for (const GlyphQuad& q : layout.quads) {
    // Layout y grows down from the top edge, screen y grows up. With oy 500, q.y 10 and q.h 20,
    // the quad spans 470 to 490.
    const float x = ox + q.x, top = oy - q.y;
    list.addRect({x, top - q.h, x + q.w, top}, color, atlasTexture_,
                 {q.u * iw, q.v * ih, (q.u + q.w) * iw, (q.v + q.h) * ih});
  }
}

}  // namespace orb
