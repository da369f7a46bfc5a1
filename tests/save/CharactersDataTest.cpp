/*
 * Runs single operations on small character records and compares the whole array, its length, the
 * selected index and the number of log lines afterwards. In the array 0 marks the selected
 * character, 1 an owned one and 2 one not owned, and the selection is not stored apart but found
 * by looking for a 0. Further tests cover reads outside the array, who owns the array, and the
 * reset of the player record.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "save/CharactersData.h"
#include "save/PlayerData.h"

namespace orb {
namespace {
using Ints = std::vector<std::int32_t>;

// Selecting turns each 0 into 1 before the chosen entry becomes 0, so {0, 0, 2} with index 2 gives
// {1, 1, 0}. A selected index of 0 is also the answer when no entry is 0, even for an empty
// record.
TEST(CharactersData, Operations) {
  struct Case {
    const char* name;
    Ints before;
    std::function<void(CharactersData&)> op;
    Ints after;
    std::int32_t selected;
    int logLines;  // an index outside the record is logged
  };
  auto none = [](CharactersData&) {};
  const Case cases[] = {
      {"selected is the lowest 0", {1, 0, 0}, none, {1, 0, 0}, 1, 0},
      {"no 0 gives 0", {1, 2, 1}, none, {1, 2, 1}, 0, 0},
      {"empty gives 0", {}, none, {}, 0, 0},
      {"select the selected one",
       {0, 1, 2},
       [](auto& c) { c.SetSelectedIndex(0); },
       {0, 1, 2},
       0,
       0},
      {"select one not owned", {0, 1, 2}, [](auto& c) { c.SetSelectedIndex(2); }, {1, 1, 0}, 2, 0},
      {"select clears every 0", {0, 0, 2}, [](auto& c) { c.SetSelectedIndex(2); }, {1, 1, 0}, 2, 0},
      {"grow appends not owned",
       {0, 1},
       [](auto& c) { c.UpdateCharactersList(4); },
       {0, 1, 2, 2},
       0,
       0},
      {"same length keeps values",
       {1, 0},
       [](auto& c) { c.UpdateCharactersList(2); },
       {1, 0},
       1,
       0},
      {"shrink drops the selected",
       {1, 1, 0},
       [](auto& c) { c.UpdateCharactersList(2); },
       {1, 1},
       0,
       0},
      {"shrink to nothing", {0}, [](auto& c) { c.UpdateCharactersList(0); }, {}, 0, 0},
      {"set info", {0, 2, 2}, [](auto& c) { c.SetIndexInfo(2, 1); }, {0, 2, 1}, 0, 0},
      {"set info outside", {0, 2}, [](auto& c) { c.SetIndexInfo(-1, 0); }, {0, 2}, 0, 1},
      {"select outside keeps the selection",
       {1, 0},
       [](auto& c) { c.SetSelectedIndex(2); },
       {1, 0},
       1,
       1},
      {"negative length", {0, 1}, [](auto& c) { c.UpdateCharactersList(-3); }, {}, 0, 1},
  };
  Log::setEchoToStderr(false);
  for (const Case& c : cases) {
    // The log is shared, so it is emptied for each case to make the count that case's own.
    Log::clear();
    CharactersData data(c.before);
    c.op(data);
    EXPECT_EQ(data.getCharacters(), c.after) << c.name;
    EXPECT_EQ(data.GetCharactersLength(), static_cast<std::int32_t>(c.after.size())) << c.name;
    EXPECT_EQ(data.GetSelectedIndex(), c.selected) << c.name;
    EXPECT_EQ(static_cast<int>(Log::lines().size()), c.logLines) << c.name;
  }
}

// With three entries the valid indexes are 0 to 2, so 3 is the first one outside. Such a read
// answers not owned and logs its index.
TEST(CharactersData, ReadsEntriesAndAnswersNotOwnedOutside) {
  Log::setEchoToStderr(false);
  Log::clear();
  CharactersData data({0, 1, 2});
  EXPECT_EQ(data.GetIndexInfo(1), 1);
  EXPECT_EQ(data.GetIndexInfo(3), CharactersData::kNotOwned);
  EXPECT_EQ(data.GetIndexInfo(-1), CharactersData::kNotOwned);
  EXPECT_EQ(Log::count("GetIndexInfo: index 3 outside 0..3"), 1);
}

// A later change to the source vector must not reach the record, while a write through the
// accessor must.
TEST(CharactersData, ConstructorCopiesAndAccessorsShare) {
  Ints source{0, 2};
  CharactersData data(source);
  source[1] = 1;
  EXPECT_EQ(data.GetIndexInfo(1), 2);

  data.getCharacters()[1] = 1;  // the record's own array
  EXPECT_EQ(data.GetIndexInfo(1), 1);
  data.setCharacters({2, 2, 0});
  EXPECT_EQ(data.GetSelectedIndex(), 2);
}

TEST(PlayerData, ReiniciarKeepsTheTutorialFlag) {
  PlayerData p(10, 20, true);
  p.Reiniciar();
  EXPECT_EQ(p, PlayerData(0, 0, true));
}

}  // namespace
}  // namespace orb
