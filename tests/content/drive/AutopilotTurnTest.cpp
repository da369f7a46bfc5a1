// The autopilot's choice of turn against the plain rule it stands for: every one of the 19 paths
// against every sight, each with its closest point worked out. The autopilot leaves out what
// cannot touch a path before doing that work; the answers must be the same to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "content/drive/Autopilot.h"

namespace orb {
namespace {

using content::Autopilot;
using content::AutopilotSettings;

float plainTurn(const std::vector<Autopilot::Sight>& seen, Vector2 position, float heading,
                float speed, float ownRadius, const AutopilotSettings& s) {
  const float length = std::max(speed, 1.0f) * s.lookAhead;
  float bestTurn = 0.0f, bestScore = -1e30f;
  for (float turn = -90.0f; turn <= 90.0f; turn += 10.0f) {
    const float r = glm::radians(heading + turn);
    const Vector2 dir{std::sin(r), std::cos(r)};
    float score = -0.02f * std::abs(turn);
    for (const Autopilot::Sight& sight : seen) {
      const Vector2 rel = sight.position - position;
      const float along = std::clamp(glm::dot(rel, dir) / length, 0.0f, 1.0f);
      const float miss = glm::length(rel - dir * (along * length));
      const bool bad = sight.value < 0.0f;
      const float reach = sight.radius + ownRadius + (bad ? s.margin : 0.0f);
      if (miss >= reach) continue;
      score += sight.value * (1.3f - along) * (bad ? 1.0f + (reach - miss) / reach : 1.0f);
    }
    if (score > bestScore) {
      bestScore = score;
      bestTurn = turn;
    }
  }
  return bestTurn;
}

// Scenes crowded where the cuts decide: sights grazing a path's line at about their reach, sights
// behind the meteor and on top of it, at headings far from zero, slow and fast, with and without a
// margin (a negative one too).
TEST(AutopilotTurn, TheCutsChooseAsThePlainRule) {
  std::mt19937 rng(11);
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  const float values[] = {Autopilot::kKills, -8.0f, 1.0f, 2.0f, 3.0f, 4.0f};
  int turned = 0;
  for (int scene = 0; scene < 4000; ++scene) {
    AutopilotSettings s;
    s.margin = scene % 5 == 0 ? -0.5f : (scene % 5 == 1 ? 0.0f : 1.2f);
    const Vector2 at{uniform(-500.0f, 500.0f), uniform(-500.0f, 500.0f)};
    const float heading = uniform(-400.0f, 400.0f);
    const float speed = uniform(0.0f, 30.0f), own = uniform(0.3f, 3.0f);
    const float length = std::max(speed, 1.0f) * s.lookAhead;
    std::vector<Autopilot::Sight> seen;
    const int count = 1 + scene % 40;
    for (int i = 0; i < count; ++i) {
      Autopilot::Sight sight;
      sight.radius = uniform(0.1f, 8.0f);
      sight.value = values[std::uniform_int_distribution<int>(0, 5)(rng)];
      const float reach = sight.radius + own + (sight.value < 0.0f ? s.margin : 0.0f);
      const float a = glm::radians(heading + 10.0f * std::floor(uniform(-9.0f, 10.0f)));
      const Vector2 dir{std::sin(a), std::cos(a)}, side{dir.y, -dir.x};
      const float along = uniform(-0.3f, 1.3f) * length;
      const float off = (i % 4 == 0 ? uniform(0.0f, 1.0f) : uniform(0.98f, 1.02f)) * reach;
      sight.position = at + dir * along + side * (i % 2 ? off : -off);
      seen.push_back(sight);
    }
    const float expected = plainTurn(seen, at, heading, speed, own, s);
    ASSERT_EQ(Autopilot::chooseTurn(seen, at, heading, speed, own, s), expected)
        << "scene " << scene;
    turned += expected != 0.0f;
  }
  EXPECT_GT(turned, 1000) << "the scenes must make it turn";
}

}  // namespace
}  // namespace orb
