#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "save/SaveSystem.h"
#include "tests/save/SaveTestSupport.h"

namespace orb {
namespace {
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

void writeRaw(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

Bytes fileBytes(const fs::path& path) {
  return readFileBytes(path).value_or(Bytes{});
}

class SaveSystemTest : public ::testing::Test {
 protected:
  void TearDown() override { setBeforeRenameHook(nullptr); }
  test::TempDataDir data;
};

TEST_F(SaveSystemTest, MissingFileLogsTheFullPathOnceAndCreatesNothing) {
  auto r = SaveSystem::LoadData<PlayerData>("player.dta");
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r.value().has_value());
  EXPECT_EQ(Log::lines(),
            Strings{"save file not found in " + (data.path() / "player.dta").string()});
  EXPECT_TRUE(data.entries().empty());
}

TEST_F(SaveSystemTest, SaveOverALongerFileLeavesExactlyTheNewStream) {
  writeRaw(data.path() / "player.dta", std::string(4096, 'x'));
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(123, 45, true), "player.dta"));
  EXPECT_EQ(fileBytes(data.path() / "player.dta"), SaveCodec::encode(PlayerData(123, 45, true)));
  EXPECT_EQ(data.entries(), Strings{"player.dta"});  // no temporary file left over

  auto back = SaveSystem::LoadData<PlayerData>("player.dta");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value(), PlayerData(123, 45, true));
}

TEST_F(SaveSystemTest, BothRecordsRoundTripThroughTheirFiles) {
  ASSERT_TRUE(SaveSystem::SaveData(CharactersData({0, 2, 1}), "characters.dta"));
  auto back = SaveSystem::LoadData<CharactersData>("characters.dta");
  ASSERT_TRUE(back) << back.error();
  ASSERT_TRUE(back.value().has_value());
  EXPECT_EQ(back.value()->getCharacters(), (std::vector<std::int32_t>{0, 2, 1}));
}

TEST_F(SaveSystemTest, InterruptedWriteLeavesTheOldSave) {
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(1, 2, false), "player.dta"));
  static fs::path seenTemp;
  setBeforeRenameHook([](const fs::path& temp) {
    seenTemp = temp;
    return false;  // the game dies after the temporary file is complete
  });
  auto r = SaveSystem::SaveData(PlayerData(999, 999, true), "player.dta");
  setBeforeRenameHook(nullptr);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("player.dta"), std::string::npos) << r.error();
  EXPECT_EQ(seenTemp.parent_path(), data.path());  // written beside the save
  EXPECT_EQ(fileBytes(data.path() / "player.dta"), SaveCodec::encode(PlayerData(1, 2, false)));
  EXPECT_EQ(data.entries(), Strings{"player.dta"});
}

TEST_F(SaveSystemTest, FailedWriteIsReported) {
  auto r = SaveSystem::SaveData(PlayerData(1, 2, false), "no-such-folder/player.dta");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("no-such-folder"), std::string::npos) << r.error();
  EXPECT_TRUE(data.entries().empty());
}

TEST_F(SaveSystemTest, UnreadableFilesAreErrorsAndStayAsTheyAre) {
  writeRaw(data.path() / "player.dta", "not a save");
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(1, 2, true), "other.dta"));
  writeRaw(data.path() / "huge.dta", std::string(SaveSystem::kMaxFileSize + 1, '\0'));
  fs::create_directory(data.path() / "folder.dta");
  struct Case {
    const char* file;
    const char* error;
  } cases[] = {
      {"player.dta", "player.dta: byte 0: expected the SerializationHeader"},
      {"huge.dta", "more than any save file"},
      {"folder.dta", "is not a regular file"},
  };
  for (const Case& c : cases) {
    auto r = SaveSystem::LoadData<PlayerData>(c.file);
    ASSERT_FALSE(r) << c.file;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
  auto other = SaveSystem::LoadData<CharactersData>("other.dta");
  ASSERT_FALSE(other);
  EXPECT_NE(other.error().find("holds class 'PlayerData'"), std::string::npos) << other.error();
  EXPECT_EQ(data.entries(), (Strings{"folder.dta", "huge.dta", "other.dta", "player.dta"}));
}

TEST_F(SaveSystemTest, SetAsideMovesABadFileAndAnswersNoRecord) {
  const fs::path save = data.path() / "player.dta";
  writeRaw(save, "garbage one");
  EXPECT_FALSE(SaveSystem::LoadDataOrSetAside<PlayerData>("player.dta").has_value());
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_NE(Log::lines()[0].find(save.string()), std::string::npos) << Log::lines()[0];
  EXPECT_NE(Log::lines()[0].find(save.string() + ".corrupt"), std::string::npos);

  writeRaw(save, "garbage two");  // a second bad file does not overwrite the first one kept
  EXPECT_FALSE(SaveSystem::LoadDataOrSetAside<PlayerData>("player.dta").has_value());
  EXPECT_EQ(data.entries(), (Strings{"player.dta.corrupt", "player.dta.corrupt.1"}));
  EXPECT_EQ(fileBytes(save.string() + ".corrupt"), test::str("garbage one"));

  // The game then goes on as after a first launch.
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(0, 0, false), "player.dta"));
  EXPECT_EQ(SaveSystem::LoadDataOrSetAside<PlayerData>("player.dta"), PlayerData(0, 0, false));

  Log::clear();  // a missing file is no reason to move anything
  EXPECT_FALSE(SaveSystem::LoadDataOrSetAside<CharactersData>("characters.dta").has_value());
  EXPECT_EQ(Log::count("save file not found in "), 1);
  EXPECT_EQ(data.entries().size(), 3u);
}

TEST_F(SaveSystemTest, DeleteFileTakesAFullPath) {
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(1, 2, true), "player.dta"));
  EXPECT_TRUE(SaveSystem::DeleteFile(data.path() / "player.dta"));
  EXPECT_TRUE(data.entries().empty());
  EXPECT_TRUE(SaveSystem::DeleteFile(data.path() / "player.dta"));  // already gone
  fs::create_directory(data.path() / "folder");
  EXPECT_FALSE(SaveSystem::DeleteFile(data.path() / "folder"));
}

}  // namespace
}  // namespace orb
