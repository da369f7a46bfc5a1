#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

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

bool sameBits(const Matrix4& a, const Matrix4& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The world matrix is GLM's translate * rotate * scale, times the parent's, to the last bit (signs
// of zero included), and so is its inverse: replays and the seeded flight depend on the exact
// numbers. The matrix is worked out part by part as it is read, so a second chain reads each
// object's position first, then its rotation, then the whole matrix.
TEST_F(TransformTest, WorldMatrixIsTheGlmProductBitForBit) {
  struct Local {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
  };
  const Local chain[] = {
      {{-0.0f, 2.5f, -3.0f}, {0, 90, 0}, {1, 1, 1}},
      {{1e-3f, -0.0f, 7.25f}, {-30, 45, 180}, {2, -0.5f, 3}},
      {{-4, 0, 0.1f}, {12.5f, -0.0f, 0}, {-0.0f, 1, 1e-3f}},  // a flat parent: no inverse
      {{0, 0, 0}, {89.9f, 200, -15}, {1e4f, 1e-4f, -7}},
      {{-0.0f, -0.0f, -0.0f}, {0, 0, 0}, {1, 1, 1}},
      {{0.1f, 1.0f / 3, -2.7f}, {33.3f, 71.1f, -12.9f}, {0.7f, 1.3f, 0.9f}},
      {{5.5f, -0.3f, 0.77f}, {-61, 13.7f, 101}, {1.1f, 0.3f, 2.9f}},
  };
  GameObject* matrixFirst = nullptr;
  GameObject* positionFirst = nullptr;
  Matrix4 expected(1.0f);
  int depth = 0;
  for (const Local& l : chain) {
    SCOPED_TRACE(depth++);
    auto place = [&](GameObject*& parent) -> Transform& {
      GameObject& o = parent ? scene.create("part", *parent) : scene.create("part");
      o.transform().setLocalPosition(l.position);
      o.transform().setLocalEulerAngles(l.euler);
      o.transform().setLocalScale(l.scale);
      parent = &o;
      return o.transform();
    };
    const bool root = matrixFirst == nullptr;
    Transform& a = place(matrixFirst);
    Transform& b = place(positionFirst);
    const Matrix4 local = glm::translate(Matrix4(1.0f), l.position) *
                          glm::mat4_cast(a.localRotation()) * glm::scale(Matrix4(1.0f), l.scale);
    expected = root ? local : expected * local;
    EXPECT_TRUE(sameBits(a.localToWorldMatrix(), expected));
    const Vector3 p = b.position();
    EXPECT_EQ(std::memcmp(&p, &expected[3], sizeof p), 0);
    EXPECT_TRUE(sameBits(b.rotation(), a.rotation()));
    EXPECT_TRUE(sameBits(b.localToWorldMatrix(), expected));

    const Matrix4 inverse = glm::inverse(expected);
    EXPECT_TRUE(sameBits(a.worldToLocalMatrix(), inverse));
    const Vector3 point(-2.5f, 0.0f, 1e3f);
    const Vector3 back = a.inverseTransformPoint(point);
    const Vector3 glmBack(inverse * Vector4(point, 1.0f));
    EXPECT_EQ(std::memcmp(&back, &glmBack, sizeof back), 0);
  }
}

// Past the finite numbers, too: a position read alone takes a short cut only where it is exact.
TEST_F(TransformTest, NonFiniteValuesGiveGlmsBits) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    Vector3 position;
    Quaternion rotation;
  } cases[] = {
      {{inf, 0, -0.0f}, {1, 0, 0, 0}},
      {{1, -inf, 2}, {0.5f, 0.5f, 0.5f, 0.5f}},
      {{1, 2, nan}, {1, 0, 0, 0}},
      {{-0.0f, 1, 2}, {nan, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    GameObject& o = scene.create("loose");
    o.transform().setLocalPosition(c.position);
    o.transform().setLocalRotation(c.rotation);
    const Matrix4 expected = glm::translate(Matrix4(1.0f), c.position) *
                             glm::mat4_cast(o.transform().localRotation()) *
                             glm::scale(Matrix4(1.0f), Vector3(1.0f));
    const Vector3 p = o.transform().position();
    for (int i = 0; i < 3; ++i) {
      // A NaN's sign and payload are left to the order the compiler gives a product's operands.
      if (std::isnan(p[i]) && std::isnan(expected[3][i])) continue;
      EXPECT_EQ(std::memcmp(&p[i], &expected[3][i], sizeof p[i]), 0) << i << ": " << p[i];
    }
  }
}

// Parts read since the last move are worked out again after the next one, whichever part was read.
TEST_F(TransformTest, EveryPartFollowsAMoveAfterAPartialRead) {
  GameObject& a = scene.create("a");
  GameObject& b = scene.create("b", a);
  b.transform().setLocalPosition({1, 2, 3});
  b.transform().setLocalScale(2.0f);
  GameObject& c = scene.create("c", b);
  c.transform().setLocalPosition({0, 0, 1});
  c.transform().setLocalEulerAngles({0, 30, 0});
  for (int read = 0; read < 3; ++read) {
    SCOPED_TRACE(read);
    if (read == 0) (void)c.transform().position();
    if (read == 1) (void)c.transform().rotation();
    if (read == 2) (void)c.transform().lossyScale();
    const auto version = c.transform().worldVersion();
    a.transform().setLocalEulerAngles({0, 40.0f * static_cast<float>(read + 1), 10});
    a.transform().setLocalScale(static_cast<float>(read + 2));
    EXPECT_NE(c.transform().worldVersion(), version);

    const Matrix4 local = glm::translate(Matrix4(1.0f), c.transform().localPosition()) *
                          glm::mat4_cast(c.transform().localRotation()) *
                          glm::scale(Matrix4(1.0f), c.transform().localScale());
    const Matrix4 expected = b.transform().localToWorldMatrix() * local;
    EXPECT_TRUE(sameBits(c.transform().localToWorldMatrix(), expected));
    EXPECT_TRUE(sameBits(
        c.transform().rotation(),
        a.transform().rotation() * b.transform().localRotation() * c.transform().localRotation()));
    expectNear(c.transform().lossyScale(), Vector3(2.0f * static_cast<float>(read + 2)));
  }
}

// A turn keeps the position read before it when the position cannot change; whatever was kept,
// the values follow the next move of the object or its parent, and a read of the kept position
// alone counts as a read (the next change moves worldVersion).
TEST_F(TransformTest, APositionKeptThroughATurnFollowsWhatComesNext) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GameObject& parent = scene.create("parent");
  parent.transform().setLocalPosition({1, 2, 3});
  parent.transform().setLocalEulerAngles({0, 30, 0});
  GameObject& child = scene.create("child", parent);
  Transform& t = child.transform();
  auto expectPlaced = [&] {
    const Matrix4 expected =
        parent.transform().localToWorldMatrix() * glm::translate(Matrix4(1.0f), t.localPosition()) *
        glm::mat4_cast(t.localRotation()) * glm::scale(Matrix4(1.0f), t.localScale());
    const Vector3 p = t.position();
    for (int i = 0; i < 3; ++i) {
      if (std::isnan(p[i]) && std::isnan(expected[3][i])) continue;
      EXPECT_EQ(std::memcmp(&p[i], &expected[3][i], sizeof p[i]), 0) << i << ": " << p[i];
    }
    EXPECT_TRUE(sameBits(t.rotation(), parent.transform().rotation() * t.localRotation()));
  };
  const struct {
    Vector3 position;
    Quaternion turn;
  } steps[] = {
      {{-0.0f, 4, 0.5f}, euler(0, 45, 0)},
      {{-0.0f, 4, 0.5f}, {nan, 0, 0, 1}},   // into a rotation whose matrix is NaN
      {{-0.0f, 4, 0.5f}, euler(10, 0, 0)},  // and out of it
      {{2, -0.0f, 1}, {0, 0, 0, 0}},
      {{inf, 1, 0}, euler(0, 0, 60)},
      {{inf, 1, 0}, euler(0, 90, 0)},
      {{3, 1, 0}, {1, inf, 0, 0}},
  };
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(step++);
    t.setLocalPosition(s.position);
    (void)t.position();
    t.setLocalRotation(s.turn);
    expectPlaced();

    auto version = t.worldVersion();
    t.setLocalRotation(euler(5, 5, 5) * t.localRotation());
    EXPECT_NE(t.worldVersion(), version);
    (void)t.position();  // may be the kept one
    version = t.worldVersion();
    t.setLocalRotation(euler(0, 20, 0) * t.localRotation());
    EXPECT_NE(t.worldVersion(), version);

    // Turned and not read since: the parent's move reaches it all the same.
    parent.transform().setLocalPosition(parent.transform().localPosition() + Vector3(0, 1, 0));
    parent.transform().setLocalRotation(euler(0, 15, 0) * parent.transform().localRotation());
    expectPlaced();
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
