/*
 * Checks the score window of a placement rule and the step that changes its radius, on plain data
 * with no engine or scene. The window is tested alone first, then the step for one indexed rule,
 * and last the pass over a whole list, which applies the step only where the window and the
 * scalable flag allow it.
 */
#include <gtest/gtest.h>

#include "config/ObjectPlacingList.h"
#include "generation/ObjectGenerator.h"

namespace orb {
namespace {

// Sets the window only; the caller fills in whatever else its test needs.
ObjectData windowRule(int min, int max, bool infinitely) {
  ObjectData r;
  r.minScoreToAppear = min;
  r.maxScoreToAppear = max;
  r.appearInfinitely = infinitely;
  return r;
}

TEST(ScoreWindow, BothEndsInclusiveAndAppearInfinitelyLiftsTheTop) {
  // The rows with 50..10 have their ends reversed. Without appearInfinitely no score satisfies
  // both ends, while with it only the lower end counts, so the rule is in play from 50 on.
  struct Case {
    int min, max;
    bool infinitely;
    int score;
    bool inPlay;
  } cases[] = {
      {20, 100, false, 19, false},  {20, 100, false, 20, true}, {20, 100, false, 100, true},
      {20, 100, false, 101, false}, {20, 100, true, 101, true}, {20, 100, true, 100000, true},
      {50, 10, true, 49, false},    {50, 10, true, 50, true},   {50, 10, true, 400, true},
      {50, 10, false, 50, false},   {50, 10, false, 10, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowRule(c.min, c.max, c.infinitely).inScoreWindow(c.score), c.inPlay)
        << c.min << ".." << c.max << (c.infinitely ? "+" : "") << " at " << c.score;
  }
}

TEST(ModifyPlacementValues, IncrementThenDecrementThenLowerBound) {
  // In the first row the radius goes 10, 9, 8, and then 7 is raised back to 8. The second row
  // shows that the bound applies even when nothing is subtracted: 5 becomes 8 at once.
  struct Case {
    float radius, inc, dec, min;
    std::vector<float> after;  // radius after each successive change
  } cases[] = {
      {10, 0, 1, 8, {9, 8, 8}},
      {5, 0, 0, 8, {8, 8}},
      {3, 2, 1, 1, {4, 5, 6, 7}},  // no upper bound
      // The bound is applied after the subtraction only: 8 + 0 - 3 = 5 -> raised to 7.
      {8, 0, 3, 7, {7, 7}},
  };
  for (const Case& c : cases) {
    ObjectPlacingList list;
    ObjectData r;
    r.radius = c.radius;
    r.radiusIncremment = c.inc;
    r.radiusDecremment = c.dec;
    r.minRadius = c.min;
    // The list holds a copy of r, so results must be read from the list. With the tested rule at
    // index 1, a call that always used index 0 would leave it unchanged and fail.
    list.objectsSettings = {ObjectData{}, r};
    // Changes accumulate: each call starts from the radius the previous one left.
    for (float expected : c.after) {
      ObjectGenerator::modifyPlacementValues(list, 1);
      EXPECT_FLOAT_EQ(list.objectsSettings[1].radius, expected) << "from " << c.radius;
    }
    EXPECT_EQ(list.objectsSettings[0].radius, 0.0f);  // only the indexed rule changes
  }
}

TEST(ModifyAllPlacementValues, ChangesScalableRulesInTheirWindowOnly) {
  ObjectPlacingList list;
  auto make = [](int min, int max, bool infinitely, bool scalable) {
    ObjectData r = windowRule(min, max, infinitely);
    r.scalable = scalable;
    r.radius = 10;
    r.radiusDecremment = 1;
    r.minRadius = 1;
    return r;
  };
  list.objectsSettings = {
      make(0, 100, false, true),    // in play at 100: changes
      make(0, 99, false, true),     // one below: out of play
      make(0, 99, true, true),      // out of the window but appearInfinitely: changes
      make(0, 100, false, false),   // not scalable: never changes
      make(101, 200, false, true),  // not yet in play
  };
  ObjectGenerator::modifyAllPlacementValues(list, 100);
  // In the order of the rules above: a changed rule goes from 10 to 10 - 1 = 9, the others stay at
  // 10.
  const float expected[] = {9, 10, 9, 10, 10};
  for (size_t i = 0; i < list.objectsSettings.size(); ++i) {
    EXPECT_EQ(list.objectsSettings[i].radius, expected[i]) << "rule " << i;
  }
}

}  // namespace
}  // namespace orb
