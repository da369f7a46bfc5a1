#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Math.h"
#include "tests/engine/EngineFixture.h"

namespace orb::test {
namespace {

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

// z first, then x, then y: the (90, 0, 90) row tells that order from x-then-z.
TEST(Euler, RotatesVectorsInTheGameConvention) {
  const EulerCase cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // heading 90 faces +x
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},  // heading 270 faces -x
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  {{30, 45, 60}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    expectNear(eulerToQuaternion(c.euler) * c.input, c.expected);
  }
}

TEST(Euler, ReadsBackEachAngleInZeroTo360) {
  const std::pair<Vector3, Vector3> cases[] = {
      {{-30, 370, 45}, {330, 10, 45}},
      {{10, 20, 30}, {10, 20, 30}},
      {{0, -0.001f, 0}, {0, 359.999f, 0}},
      {{0, 720, 0}, {0, 0, 0}},
  };
  for (const auto& [in, out] : cases) {
    const Vector3 got = quaternionToEuler(eulerToQuaternion(in));
    SCOPED_TRACE(testing::Message() << got.x << "," << got.y << "," << got.z);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.0f);
      EXPECT_LT(got[i], 360.0f);
      const float d = std::fmod(std::abs(got[i] - out[i]), 360.0f);
      EXPECT_LT(std::min(d, 360.0f - d), 2e-3f);
    }
  }
  // Any rotation survives a round trip through its angles.
  for (float x = -85; x < 90; x += 17) {
    for (float y = 0; y < 360; y += 41) {
      const Quaternion q = euler(x, y, 123.0f);
      const Quaternion back = eulerToQuaternion(quaternionToEuler(q));
      EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
  }
}

bool sameBits(const Quaternion& a, const Quaternion& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A remembered turn is exactly what a fresh computation gives, whatever came before it: the same
// numbers, a zero of the other sign, the other kind of turn with the same four numbers.
TEST(TurnMemo, AnswersBitForBitAsComputedAfresh) {
  TurnMemo memo;
  const Vector3 eulers[] = {{0, 3, 0}, {0, 3, 0}, {0, -0.0f, 0}, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}};
  for (const Vector3& e : eulers)
    EXPECT_TRUE(sameBits(memo.euler(e), eulerToQuaternion(e))) << e.x << "," << e.y << "," << e.z;
  const Vector3 axis(0.0f, 1.0f, 0.0f);
  EXPECT_TRUE(sameBits(memo.angleAxis(1, {2, 3, 0}), angleAxis(1, {2, 3, 0})));
  EXPECT_TRUE(sameBits(memo.euler({1, 2, 3}), eulerToQuaternion({1, 2, 3})));
  EXPECT_TRUE(sameBits(memo.angleAxis(0.5f, axis), angleAxis(0.5f, axis)));
  EXPECT_TRUE(sameBits(memo.angleAxis(-0.0f, axis), angleAxis(-0.0f, axis)));
  EXPECT_TRUE(sameBits(memo.angleAxis(0.5f, -axis), angleAxis(0.5f, -axis)));
}

class TransformTest : public EngineTest {};

// The world matrix is GLM's translate * rotate * scale, times the parent's, to the last bit (signs
// of zero included): replays and the seeded flight depend on the exact numbers.
TEST_F(TransformTest, WorldMatrixIsTheGlmProductBitForBit) {
  struct Local {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
  };
  const Local chain[] = {
      {{-0.0f, 2.5f, -3.0f}, {0, 90, 0}, {1, 1, 1}},
      {{1e-3f, -0.0f, 7.25f}, {-30, 45, 180}, {2, -0.5f, 3}},
      {{-4, 0, 0.1f}, {12.5f, -0.0f, 0}, {-0.0f, 1, 1e-3f}},
      {{0, 0, 0}, {89.9f, 200, -15}, {1e4f, 1e-4f, -7}},
      {{0.1f, 1.0f / 3, -2.7f}, {33.3f, 71.1f, -12.9f}, {0.7f, 1.3f, 0.9f}},
      {{5.5f, -0.3f, 0.77f}, {-61, 13.7f, 101}, {1.1f, 0.3f, 2.9f}},
  };
  GameObject* parent = nullptr;
  Matrix4 expected(1.0f);
  for (const Local& l : chain) {
    GameObject& o = parent ? scene.create("part", *parent) : scene.create("part");
    o.transform().setLocalPosition(l.position);
    o.transform().setLocalEulerAngles(l.euler);
    o.transform().setLocalScale(l.scale);
    const Matrix4 local = glm::translate(Matrix4(1.0f), l.position) *
                          glm::mat4_cast(o.transform().localRotation()) *
                          glm::scale(Matrix4(1.0f), l.scale);
    expected = parent ? expected * local : local;
    const Matrix4& got = o.transform().localToWorldMatrix();
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
    parent = &o;
  }
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndRotation) {
  GameObject& o = scene.create("o");
  o.transform().setPosition({3, 0, 0});
  o.transform().rotateAround({2, 0, 0}, {0, 1, 0}, 90);
  expectNear(o.transform().position(), {2, 0, -1});
  expectNear(o.transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, TranslateAndRotateInOwnOrWorldAxes) {
  GameObject& parent = scene.create("parent");
  parent.transform().setEulerAngles({0, 90, 0});
  GameObject& o = scene.create("o", parent);
  o.transform().setLocalEulerAngles({0, 90, 0});  // faces -z in the world
  o.transform().translate({0, 0, 1}, Space::Self);
  expectNear(o.transform().position(), {0, 0, -1});
  o.transform().translate({0, 0, 1}, Space::World);
  expectNear(o.transform().position(), {0, 0, 0});

  o.transform().rotate({90, 0, 0}, Space::Self);  // own x axis now points to -x in the world
  expectNear(o.transform().forward(), {0, -1, 0});
  o.transform().setLocalEulerAngles({0, 0, 0});
  o.transform().rotate({90, 0, 0}, Space::World);  // world x: forward (+x) stays +x
  expectNear(o.transform().forward(), {1, 0, 0});
}

// Attaching under a parent at (10, 0, 0), turned 90 degrees, scaled 2.
TEST_F(TransformTest, AttachKeepsWorldOrLocalValues) {
  GameObject& parent = scene.create("parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale(2.0f);

  GameObject& keepWorld = scene.create("world");
  keepWorld.transform().setPosition({10, 0, 2});
  keepWorld.transform().setEulerAngles({0, 90, 0});
  keepWorld.setParent(&parent, true);
  expectNear(keepWorld.transform().position(), {10, 0, 2});
  expectNear(keepWorld.transform().localPosition(), {-1, 0, 0});
  expectNear(keepWorld.transform().localScale(), Vector3(0.5f));
  expectNear(keepWorld.transform().localEulerAngles(), {0, 0, 0});
  expectNear(keepWorld.transform().lossyScale(), Vector3(1.0f));

  GameObject& keepLocal = scene.create("local");
  keepLocal.transform().setPosition({0, 0, 2});
  keepLocal.setParent(&parent, false);
  expectNear(keepLocal.transform().localPosition(), {0, 0, 2});
  expectNear(keepLocal.transform().position(), {14, 0, 0});
  expectNear(keepLocal.transform().forward(), {1, 0, 0});

  // Moving the parent moves both; the world cache follows.
  parent.transform().setPosition({0, 0, 0});
  expectNear(keepLocal.transform().position(), {4, 0, 0});
  EXPECT_EQ(&parent.transform().getChild(1), &keepLocal.transform());
}

TEST_F(TransformTest, WorldVersionChangesWhenAnAncestorMoves) {
  GameObject& a = scene.create("a");
  GameObject& b = scene.create("b", a);
  GameObject& c = scene.create("c", b);
  (void)c.transform().position();
  const auto before = c.transform().worldVersion();
  (void)c.transform().position();
  EXPECT_EQ(c.transform().worldVersion(), before);
  a.transform().setLocalScale(3.0f);
  EXPECT_NE(c.transform().worldVersion(), before);
  expectNear(c.transform().lossyScale(), Vector3(3.0f));
}

}  // namespace
}  // namespace orb::test
