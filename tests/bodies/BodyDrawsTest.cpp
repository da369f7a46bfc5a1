/*
 * Checks how a random scale is cut down to tenths and how many numbers that takes from the shared
 * generator.
 */
#include <gtest/gtest.h>

#include "bodies/BodiesFixture.h"
#include "bodies/BodyDraws.h"

namespace orb::test {
namespace {

TEST(BodyDraws, ScaleRuleKeepsTheLargestTenthNotAboveTheDraw) {
  const struct {
    float draw;
    float scale;
  } cases[] = {
      {0.57f, 0.5f}, {0.09f, 0.0f}, {1.3f, 1.2f},  // 1.3f / 0.1f falls just short of 13
      {1.0f, 1.0f},  {1.29f, 1.2f}, {2.0f, 2.0f}, {0.4f, 0.4f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(BodyDraws::snapScale(c.draw), c.scale) << c.draw;
}

TEST_F(BodiesTest, ScaleRuleDrawsOnceBetweenBothEnds) {
  EXPECT_EQ(BodyDraws::scaleRule(1.3f, 1.3f), Vector3(BodyDraws::snapScale(1.3f)));
  Rng ref(kSeed);
  // This throwaway draw mirrors the call above: equal ends still use up one number, and without it
  // r would not match.
  ref.range(1.3f, 1.3f);
  const float r = ref.range(0.0f, 3.0f);
  EXPECT_EQ(BodyDraws::scaleRule(0.0f, 3.0f), Vector3(BodyDraws::snapScale(r)));
}

}  // namespace
}  // namespace orb::test
