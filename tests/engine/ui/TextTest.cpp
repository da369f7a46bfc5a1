/*
 * Follows text from UTF-8 decoding through line layout and the glyph atlas to the vertices of a
 * drawn label. TextTest calls the layout directly and measures strings first, so most expected
 * widths come from the font in use and not from constants. LabelTest goes through a Text component
 * and buildDrawList, comparing running counters before and after to tell which work was repeated.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

namespace orb::test {
namespace {

class TextTest : public UiTest {
 protected:
  // The box is always 400 high, the height the lower-aligned case in AlignsLinesInTheirRectangle
  // counts on.
  TextLayoutResult lay(std::string_view s, float width, TextAnchor align = TextAnchor::UpperLeft,
                       bool wrap = true, int px = 40) {
    TextLayoutParams p;
    p.pixelSize = px;
    p.width = width;
    p.height = 400;
    p.alignment = align;
    p.wrap = wrap;
    TextLayoutResult r;
    layoutText(s, p, *ui.fonts().face(FontStyle::Normal), ui.atlas(), r);
    return r;
  }
  // The box is far wider than the strings measured here, so nothing wraps and the result is their
  // natural width.
  float widthOf(std::string_view s) { return lay(s, 1e6f).width; }
};

TEST_F(TextTest, TheSystemSansFaceIsFound) {
  // Stops the test here when no font was found, because the next line dereferences the face.
  ASSERT_FALSE(ui.fonts().empty());
  EXPECT_NE(ui.fonts().face(FontStyle::Normal)->path().find("DejaVuSans"), std::string::npos);
  EXPECT_NE(ui.fonts().face(FontStyle::Bold), ui.fonts().face(FontStyle::Normal));
}

TEST_F(TextTest, WrapsAtSpacesBreaksLongWordsAndHonoursNewlines) {
  const float oneTwo = widthOf("one two");
  // The two extra units absorb rounding so that "one two" still fits, while "three" has to go to a
  // second line.
  const TextLayoutResult wrapped = lay("one two three", oneTwo + 2);
  EXPECT_EQ(wrapped.lines, 2);
  // The width is that of the widest line; the space at the break adds nothing to it.
  EXPECT_FLOAT_EQ(wrapped.width, oneTwo);
  EXPECT_EQ(lay("one two three", 1e6f).lines, 1);
  EXPECT_EQ(lay("one two three", oneTwo + 2, TextAnchor::UpperLeft, /*wrap=*/false).lines, 1);

  const float w = widthOf("WWW");
  // Nine letters without a space, with room for three on a line, must be split inside the word: 9
  // / 3 = 3 lines.
  const TextLayoutResult broken = lay("WWWWWWWWW", w + 1);
  EXPECT_EQ(broken.lines, 3);
  // The lines are "a", "b", an empty one and "c": two newlines in a row still make a line.
  EXPECT_EQ(lay("a\nb\n\nc", 1e6f).lines, 4);
  EXPECT_EQ(lay("", 100).quads.size(), 0u);
}

TEST_F(TextTest, AlignsLinesInTheirRectangle) {
  const float w = widthOf("Play");
  // The leftmost glyph edge; the start value only has to lie beyond the 400-wide box.
  auto left = [](const TextLayoutResult& r) {
    int x = 10000;
    for (const GlyphQuad& q : r.quads)
      x = std::min<int>(x, q.x);
    return x;
  };
  const int l = left(lay("Play", 400, TextAnchor::UpperLeft));
  // Comparing with the left-aligned copy cancels any blank space in front of the first glyph,
  // leaving only the shift: all the spare width here, half of it when centred.
  EXPECT_NEAR(left(lay("Play", 400, TextAnchor::UpperRight)) - l, 400 - w, 1.0f);
  EXPECT_NEAR(left(lay("Play", 400, TextAnchor::MiddleCenter)) - l, (400 - w) / 2, 1.0f);
  // Vertically: the lower-aligned block sits height - block height further down.
  const auto upper = lay("Play", 400, TextAnchor::UpperLeft);
  const auto lower = lay("Play", 400, TextAnchor::LowerLeft);
  EXPECT_NEAR(lower.quads[0].y - upper.quads[0].y, 400 - upper.height, 1.0f);
}

TEST_F(TextTest, BadUtf8ShowsReplacementCharacters) {
  const std::string s = "a\xC3\xA9\xFF\xE2\x82";  // a, é, a stray byte, a cut-off sequence
  size_t pos = 0;
  std::vector<char32_t> cps;
  // Ends only because decodeUtf8 moves pos forward even over bytes it cannot decode.
  while (pos < s.size())
    cps.push_back(decodeUtf8(s, pos));
  // The cut-off sequence yields two replacements, one for each of its bytes, after the one for the
  // stray 0xFF.
  EXPECT_EQ(cps, (std::vector<char32_t>{U'a', U'é', 0xFFFD, 0xFFFD, 0xFFFD}));
  pos = 0;
  // C0 80 spells U+0000 in two bytes where one is enough, which UTF-8 forbids.
  EXPECT_EQ(decodeUtf8("\xC0\x80", pos), char32_t{0xFFFD}) << "overlong";
}

TEST_F(TextTest, AtlasGrowsKeepingItsEntriesThenStartsAfreshWhenFullAtItsLargest) {
  const FontFace& face = *ui.fonts().face(FontStyle::Normal);
  // Starts 64 texels wide and may grow to 128, so a few capitals at 40 pixels are enough to force
  // each step.
  GlyphAtlas atlas(64, 128);
  const AtlasEntry a = atlas.glyph(face, 0, 40, U'A');
  // Reads the width on each call, since growing changes the row stride and the same x, y then has
  // another index.
  auto texel = [&](int x, int y) {
    return atlas.pixels()[static_cast<size_t>(y) * static_cast<size_t>(atlas.width()) +
                          static_cast<size_t>(x)];
  };
  std::vector<std::uint8_t> before;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      before.push_back(texel(a.x + x, a.y + y));
  const std::uint64_t generation = atlas.generation();
  for (char32_t c = U'B'; c <= U'F'; ++c)
    atlas.glyph(face, 0, 40, c);
  ASSERT_EQ(atlas.width(), 128);
  ASSERT_EQ(atlas.generation(), generation) << "grown, not restarted";
  std::vector<std::uint8_t> after;
  // Uses the position from before the growth: entries must stay where they were, as callers may
  // still hold them.
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      after.push_back(texel(a.x + x, a.y + y));
  EXPECT_EQ(after, before);
  EXPECT_EQ(atlas.texture()->width(), 128);

  // Twenty more glyphs do not fit in 128 x 128, so the atlas starts again and its generation
  // rises.
  for (char32_t c = U'G'; c <= U'Z'; ++c)
    atlas.glyph(face, 0, 40, c);
  EXPECT_GT(atlas.generation(), generation);
  EXPECT_EQ(atlas.width(), 128);
  const std::uint64_t count = atlas.rasterizedCount();
  atlas.glyph(face, 0, 40, U'A');  // gone with the restart: made again
  EXPECT_EQ(atlas.rasterizedCount(), count + 1);
}

// A label in the middle of a canvas.
class LabelTest : public UiTest {
 protected:
  Text& label() { return *labelObject.get<Text>(); }
  void draw(Vector2 size = {1080, 1920}) {
    // Emptied first so that the vertex checks see this draw alone.
    list.clear();
    ui.buildDrawList(list, size);
  }
  GameObject& root = canvas();
  // Runs as a member initialiser, so it has to stay declared after root, which it uses as the
  // parent.
  GameObject& labelObject = [this]() -> GameObject& {
    GameObject& o = scene.create("Score", root);
    o.add<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {600, 120});
    o.add<Text>("0", 64.0f);
    return o;
  }();
  OverlayDrawList list;
};

TEST_F(LabelTest, ChangingScoreEveryFrameRasterisesNoGlyphAgain) {
  // Puts all ten digits into the atlas before counting; the scores 0, 7, ... 497 need no other
  // glyph.
  label().text = "0123456789";
  draw();
  const std::uint64_t rasterised = ui.atlas().rasterizedCount();
  const std::uint64_t layouts = ui.drawBuilder().textLayouts();
  for (int score = 0; score < 500; score += 7) {
    label().text = std::to_string(score);
    frames(1);
    draw();
  }
  EXPECT_EQ(ui.atlas().rasterizedCount(), rasterised);
  // Shows that the label really was laid out again, so the steady glyph count is not down to
  // skipped work.
  EXPECT_GT(ui.drawBuilder().textLayouts(), layouts);
  // An unchanged label is not even laid out again.
  const std::uint64_t now = ui.drawBuilder().textLayouts();
  draw();
  draw();
  EXPECT_EQ(ui.drawBuilder().textLayouts(), now);
}

TEST_F(LabelTest, GlyphsAreRasterisedAtTheSizeTheyAreShown) {
  label().text = "H";
  draw();
  ASSERT_FALSE(list.empty());
  const auto& v = list.vertices();
  // Measured before the next draw, because v refers to the list that draw refills.
  const float smallHeight = v[2].position.y - v[0].position.y;
  screen(2160, 3840);  // twice the reference: twice the pixels, not a stretched bitmap
  draw({2160, 3840});
  const float bigHeight = list.vertices()[2].position.y - list.vertices()[0].position.y;
  EXPECT_NEAR(bigHeight, 2 * smallHeight, 2.0f);
  // Every glyph corner lies on the pixel grid.
  for (const OverlayVertex& vx : list.vertices()) {
    EXPECT_EQ(vx.position.x, std::round(vx.position.x));
    EXPECT_EQ(vx.position.y, std::round(vx.position.y));
  }
}

}  // namespace
}  // namespace orb::test
