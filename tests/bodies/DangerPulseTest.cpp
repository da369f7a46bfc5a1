// The danger mark's beat: however its body turns, the mark lies flat and upright, held straight
// above the body's centre, and swells between its own size and `amplitude` more.
#include <algorithm>
#include <cmath>

#include "bodies/DangerPulse.h"
#include "tests/bodies/BodiesFixture.h"

namespace orb::test {
namespace {

using DangerPulseTest = BodiesTest;

TEST_F(DangerPulseTest, MarkStaysUprightAboveItsTurningBodyAndBeats) {
  GameObject& body = scene.create("Planet");
  body.transform().setPosition({3, 0, -2});
  body.transform().setLocalScale(2.0f);
  GameObject& mark = scene.create("Warning", body);
  auto& pulse = mark.add<DangerPulse>();
  pulse.lift = 0.35f;
  float smallest = 10.0f, largest = 0.0f;
  for (int i = 0; i < 60; ++i) {  // a second: two beats and more
    body.transform().setRotation(euler(30.0f + 7.0f * float(i), 11.0f * float(i), 50.0f));
    frames(1);
    const Vector3 at = mark.transform().position();
    EXPECT_NEAR(glm::distance(at, Vector3(3, 0.7f, -2)), 0.0f, 1e-4f) << "frame " << i;
    EXPECT_NEAR(std::abs(glm::dot(mark.transform().rotation(), Quaternion(1, 0, 0, 0))), 1.0f,
                1e-5f)
        << "frame " << i;
    smallest = std::min(smallest, mark.transform().localScale().x);
    largest = std::max(largest, mark.transform().localScale().x);
  }
  EXPECT_NEAR(smallest, 1.0f, 0.01f);
  EXPECT_NEAR(largest, 1.0f + pulse.amplitude, 0.01f);
}

}  // namespace
}  // namespace orb::test
