/*
 * Feeds short point lists to LineStrip::build and checks the vertices and indices that come back.
 * The builder gives each point two neighbouring vertices, one on each edge of the band, and each
 * segment six indices, so the tests find the pair of point n at 2n and 2n + 1. It appends to the
 * vectors it is handed, so tests that compare bands use fresh ones. The eye stands above the
 * plane, which makes the bands lie flat and their widths easy to measure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/render/LineStrip.h"

namespace orb::test {
namespace {

const Vector3 kAbove{0, 50, 0};

// Gives steps + 1 points, as the loop runs up to and including steps: the last angle is 360
// degrees and lands on the first point again, up to rounding.
std::vector<Vector3> circle(float radius, int steps) {
  std::vector<Vector3> pts;
  for (int i = 0; i <= steps; ++i) {
    const float a = static_cast<float>(i) * 360.0f / static_cast<float>(steps) * 0.017453292f;
    pts.push_back({std::cos(a) * radius, 0, std::sin(a) * radius});
  }
  return pts;
}

// At a bent point this measures the mitre, which is longer than the band is wide, so it suits
// straight bands only.
float pairWidth(const std::vector<LineVertex>& v, size_t point) {
  return glm::length(v[2 * point].position - v[2 * point + 1].position);
}

TEST(LineStrip, StraightBandTapersFromStartToEndWidth) {
  std::vector<LineVertex> v;
  std::vector<std::uint32_t> idx;
  LineStyle style;
  style.startWidth = 1.0f;
  style.endWidth = 0.2f;
  style.startColor = {1, 0, 0, 1};
  style.endColor = {0, 0, 1, 1};
  // The middle point is half way along, so its width is 1.0 + 0.5 * (0.2 - 1.0) = 0.6. The points
  // are evenly spaced, so this holds by length and by point count alike.
  LineStrip::build({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, style, {5, 10, 0}, v, idx);
  ASSERT_EQ(v.size(), 6u);
  ASSERT_EQ(idx.size(), 12u);
  EXPECT_NEAR(pairWidth(v, 0), 1.0f, 1e-5f);
  EXPECT_NEAR(pairWidth(v, 1), 0.6f, 1e-5f);
  EXPECT_NEAR(pairWidth(v, 2), 0.2f, 1e-5f);
  // Seen from above, a line along x widens along z, staying on the plane.
  for (const LineVertex& lv : v) {
    EXPECT_NEAR(lv.position.y, 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(lv.position.z),
                0.0f + (lv.position.x == 0   ? 0.5f
                        : lv.position.x == 5 ? 0.3f
                                             : 0.1f),
                1e-5f);
  }
  EXPECT_FLOAT_EQ(v[2].color.r, 0.5f);
  EXPECT_FLOAT_EQ(v[2].color.b, 0.5f);
  for (std::uint32_t i : idx)
    EXPECT_LT(i, v.size());
}

TEST(LineStrip, OrbitCircleHasEvenWidthAndNoSeam) {
  std::vector<LineVertex> v;
  std::vector<std::uint32_t> idx;
  LineStyle style;
  style.startWidth = style.endWidth = 0.2f;
  const auto pts = circle(5.0f, 360);  // 361 points, the last on the first
  LineStrip::build(pts, style, kAbove, v, idx);
  ASSERT_EQ(v.size(), 2u * 361);
  EXPECT_EQ(idx.size(), 6u * 360);
  for (size_t i = 0; i < pts.size(); ++i) {
    // The circle is centred on the origin, so a vertex's length is its radius: 5 - 0.1 and 5 +
    // 0.1. Which of the pair lies outside is left open, hence min and max.
    const float r0 = glm::length(v[2 * i].position), r1 = glm::length(v[2 * i + 1].position);
    ASSERT_NEAR(std::min(r0, r1), 4.9f, 1e-3f) << i;
    ASSERT_NEAR(std::max(r0, r1), 5.1f, 1e-3f) << i;
  }
  // The repeated point is joined like any other: its band edges are those of the first point.
  EXPECT_LT(glm::length(v[0].position - v[2 * 360].position), 1e-4f);
  EXPECT_LT(glm::length(v[1].position - v[2 * 360 + 1].position), 1e-4f);
}

TEST(LineStrip, MitredCornersKeepTheWidthAcrossBothSegments) {
  std::vector<LineVertex> v;
  std::vector<std::uint32_t> idx;
  LineStyle style;
  style.startWidth = style.endWidth = 1.0f;
  LineStrip::build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, style, {10, 50, 0}, v, idx);
  // At the right angle the corner vertices sit sqrt(2) * half the width from the corner.
  EXPECT_NEAR(glm::length(v[2].position - Vector3(10, 0, 0)), 0.5f * std::sqrt(2.0f), 1e-3f);
}

TEST(LineStrip, LoopJoinsTheLastPointToTheFirst) {
  std::vector<LineVertex> open, closed;
  std::vector<std::uint32_t> openIdx, closedIdx;
  const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  LineStyle style;
  LineStrip::build(square, style, kAbove, open, openIdx);
  style.loop = true;
  LineStrip::build(square, style, kAbove, closed, closedIdx);
  // Four points make three segments when open and four when closed. The closed band has five
  // pairs, since the first point gets a second pair at the end.
  EXPECT_EQ(openIdx.size(), 3u * 6);
  EXPECT_EQ(closedIdx.size(), 4u * 6);
  EXPECT_EQ(closed.size(), 5u * 2);
}

TEST(LineStrip, TooFewPointsDrawNothingAndIndicesFollowEarlierVertices) {
  std::vector<LineVertex> v;
  std::vector<std::uint32_t> idx;
  LineStrip::build({{1, 2, 3}}, {}, kAbove, v, idx);
  LineStrip::build({}, {}, kAbove, v, idx);
  EXPECT_TRUE(v.empty());
  EXPECT_TRUE(idx.empty());
  LineStrip::build({{0, 0, 0}, {1, 0, 0}}, {}, kAbove, v, idx);
  LineStrip::build({{0, 0, 0}, {1, 0, 0}}, {}, kAbove, v, idx);
  // Each two-point band adds four vertices and six indices, so index 6 is the second band's first
  // and must skip vertices 0 to 3.
  EXPECT_EQ(idx[6], 4u) << "the second band's indices start after the first band's vertices";
}

}  // namespace
}  // namespace orb::test
