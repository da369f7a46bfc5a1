#include "engine/scene/CastTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/engine/EngineFixture.h"

namespace orb::test {
namespace {

// An abstract base of several classes (as Collider is), a second base that does not sit at the
// start of the object, and many unrelated classes, so the table's slots are shared.
class Shape : public Component {
 public:
  virtual int sides() const = 0;
};
class Square : public Shape {
  ORB_COMPONENT(Square)
 public:
  int sides() const override { return 4; }
};
class Triangle : public Shape {
  ORB_COMPONENT(Triangle)
 public:
  int sides() const override { return 3; }
};
struct Named {
  virtual ~Named() = default;
  int label = 7;
};
class Labelled : public Component, public Named {
  ORB_COMPONENT(Labelled)
};
class LabelledSquare : public Square, public Named {
  ORB_COMPONENT(LabelledSquare)
};
template <int N>
class Plain : public Component {
  ORB_COMPONENT(Plain)
};

template <int... N>
void addPlains(std::vector<std::unique_ptr<Component>>& out, std::integer_sequence<int, N...>) {
  (out.push_back(std::make_unique<Plain<N>>()), ...);
}

TEST(CastTable, AnswersAsDynamicCastForEveryClassAskedAgainAndAgain) {
  std::vector<std::unique_ptr<Component>> all;
  all.push_back(std::make_unique<Square>());
  all.push_back(std::make_unique<Labelled>());
  all.push_back(std::make_unique<Triangle>());
  all.push_back(std::make_unique<LabelledSquare>());
  addPlains(all, std::make_integer_sequence<int, 150>{});  // more classes than slots
  all.push_back(std::make_unique<Square>());               // a second of a class already met

  CastTable<Shape> shape;
  CastTable<const Named> named;
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    // Forwards, then backwards: classes whose slots collide take them from each other.
    for (size_t k = 0; k < all.size(); ++k) {
      const Component* c = all[pass == 1 ? all.size() - 1 - k : k].get();
      EXPECT_EQ(shape(c), dynamic_cast<const Shape*>(c));
      EXPECT_EQ(named(c), dynamic_cast<const Named*>(c));
    }
  }
  EXPECT_EQ(shape(all[2].get())->sides(), 3);
  EXPECT_EQ(named(all[3].get())->label, 7);
  EXPECT_EQ(shape(nullptr), nullptr);
}

class CastTableOnObjects : public EngineTest {};

TEST_F(CastTableOnObjects, GetPassesOverComponentsBeingDestroyed) {
  GameObject& o = scene.create("O");
  o.add<Labelled>();
  Square& gone = o.add<Square>();
  Triangle& kept = o.add<Triangle>();
  EXPECT_EQ(o.get<Shape>(), &gone);
  scene.destroy(gone);  // freed at the end of the frame; until then skipped
  EXPECT_EQ(o.get<Shape>(), &kept);
  scene.destroy(o);  // an object being destroyed still answers for its own components
  EXPECT_EQ(o.get<Shape>(), &kept);
  EXPECT_EQ(o.get<Plain<0>>(), nullptr);
}

template <int... N>
void addPlains(GameObject& o, std::integer_sequence<int, N...>) {
  (o.add<Plain<N>>(), ...);
}

// get and getAll answer from tables of their own: asked twice, past more classes than a table
// holds, with a second base away from the object's start.
TEST_F(CastTableOnObjects, GetAndGetAllAnswerAsDynamicCast) {
  GameObject& o = scene.create("O");
  Labelled& labelled = o.add<Labelled>();
  addPlains(o, std::make_integer_sequence<int, 80>{});
  LabelledSquare& square = o.add<LabelledSquare>();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(o.get<Named>(), dynamic_cast<Named*>(&labelled));
    EXPECT_EQ(o.get<Named>()->label, 7);
    EXPECT_EQ(o.get<Shape>(), &square);
    EXPECT_EQ(o.get<Triangle>(), nullptr);
    const std::vector<Named*> named = o.getAll<Named>();
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[1], dynamic_cast<Named*>(&square));
    EXPECT_EQ(o.getAll<Plain<79>>().size(), 1u);
  }
}

}  // namespace
}  // namespace orb::test
