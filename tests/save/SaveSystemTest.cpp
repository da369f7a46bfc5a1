/*
 * Runs the save system against real files in a folder of its own: saves and loads records, spoils
 * or locks the files, and interrupts writes to see what is left on disk. The fixture's data member
 * points the data folder there, so bare file names resolve inside it, and results are judged by
 * the returned value, the folder's entries and the captured log. A rename hook can stop a write
 * just before the new file replaces the old one. Tests that need a crippled or killed process fork
 * a child and judge it from the parent.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "save/SaveSystem.h"
#include "tests/save/SaveTestSupport.h"

namespace orb {
namespace {
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The stream is a temporary, so it is flushed and closed by the end of the statement and the next
// read sees all the bytes.
void writeRaw(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

Bytes fileBytes(const fs::path& path) {
  return readFileBytes(path).value_or(Bytes{});
}

class SaveSystemTest : public ::testing::Test {
 protected:
  // The hook outlives a test. Clearing it here also covers a test that an ASSERT ended early,
  // which would otherwise pass its hook on to the next one.
  void TearDown() override { setBeforeRenameHook(nullptr); }
  test::TempDataDir data;
};

TEST_F(SaveSystemTest, MissingFileLogsTheFullPathOnceAndCreatesNothing) {
  auto r = SaveSystem::LoadData<PlayerData>("player.dta");
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r.value().has_value());
  // TempDataDir clears the log when it is built, so comparing the whole list proves that the
  // message was written once and nothing else was.
  EXPECT_EQ(Log::lines(),
            Strings{"save file not found in " + (data.path() / "player.dta").string()});
  EXPECT_TRUE(data.entries().empty());
}

TEST_F(SaveSystemTest, SaveOverALongerFileLeavesExactlyTheNewStream) {
  // Longer than the record, so a save that wrote over the start without cutting the rest would
  // leave a tail of x and fail the byte comparison.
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
  // The old bytes are intact and, by the next check, the finished temporary was removed when the
  // hook refused the rename.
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
  // One byte past the limit, the smallest size that must be refused: 1048576 + 1 = 1048577.
  writeRaw(data.path() / "huge.dta", std::string(SaveSystem::kMaxFileSize + 1, '\0'));
  fs::create_directory(data.path() / "folder.dta");
  struct Case {
    const char* file;
    const char* error;
  } cases[] = {
      {"player.dta", "player.dta: byte 0: expected the SerializationHeader"},
      {"huge.dta", "larger than 1048576 bytes"},
      {"folder.dta", "is a folder, not a regular file"},
  };
  for (const Case& c : cases) {
    auto r = SaveSystem::LoadData<PlayerData>(c.file);
    ASSERT_FALSE(r) << c.file;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    EXPECT_EQ(r.errorKind(), SaveError::Kind::BadContent) << c.file;
  }
  auto other = SaveSystem::LoadData<CharactersData>("other.dta");
  ASSERT_FALSE(other);
  EXPECT_NE(other.error().find("holds class 'PlayerData'"), std::string::npos) << other.error();
  // Plain LoadData reports a bad file but does not move it, unlike LoadDataOrSetAside in the next
  // test.
  EXPECT_EQ(data.entries(), (Strings{"folder.dta", "huge.dta", "other.dta", "player.dta"}));
}

TEST_F(SaveSystemTest, SetAsideMovesABadFileAndAnswersNoRecord) {
  const fs::path save = data.path() / "player.dta";
  writeRaw(save, "garbage one");
  auto first = SaveSystem::LoadDataOrSetAside<PlayerData>("player.dta");
  EXPECT_EQ(first.outcome, SaveRead<PlayerData>::Outcome::SetAside);
  EXPECT_FALSE(first.record.has_value());
  EXPECT_TRUE(first.mayWrite());
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_NE(Log::lines()[0].find(save.string()), std::string::npos) << Log::lines()[0];
  EXPECT_NE(Log::lines()[0].find(save.string() + ".corrupt"), std::string::npos);

  writeRaw(save, "garbage two");  // a second bad file does not overwrite the first one kept
  EXPECT_FALSE(SaveSystem::LoadDataOrSetAside<PlayerData>("player.dta").record.has_value());
  EXPECT_EQ(data.entries(), (Strings{"player.dta.corrupt", "player.dta.corrupt.1"}));
  EXPECT_EQ(fileBytes(save.string() + ".corrupt"), test::str("garbage one"));

  // The game then goes on as after a first launch.
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(0, 0, false), "player.dta"));
  auto fresh = SaveSystem::LoadDataOrSetAside<PlayerData>("player.dta");
  EXPECT_EQ(fresh.outcome, SaveRead<PlayerData>::Outcome::Record);
  EXPECT_EQ(fresh.record, PlayerData(0, 0, false));

  Log::clear();  // a missing file is no reason to move anything
  auto none = SaveSystem::LoadDataOrSetAside<CharactersData>("characters.dta");
  EXPECT_EQ(none.outcome, SaveRead<CharactersData>::Outcome::NoFile);
  EXPECT_TRUE(none.mayWrite());
  EXPECT_EQ(Log::count("save file not found in "), 1);
  EXPECT_EQ(data.entries().size(), 3u);
}

// A good save that the system will not let us read stays in place and is reported as unreadable,
// with the system's reason; the caller is told not to write over it. Each case runs in a child
// process, which may drop its rights or its file handles without harming the test program.
TEST_F(SaveSystemTest, SavesTheSystemCannotReadStayWhereTheyAre) {
  const fs::path save = data.path() / "player.dta";
  const Bytes good = SaveCodec::encode(PlayerData(77, 5, true));
  struct Case {
    const char* name;
    const char* reason;
    void (*deny)(const fs::path& save);
  } cases[] = {
      {"no read permission", "Permission denied",
       [](const fs::path& file) {
         // Permission bits do not hold root back, so a child running as root also changes to
         // another user id; if that fails it leaves with 90 rather than run a case that proves
         // nothing.
         fs::permissions(file, fs::perms::none);
         if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(90);  // root reads anything
       }},
      {"no free file handle", "Too many open files",
       [](const fs::path&) {
         // dup returns the lowest free descriptor, and closing it frees that number again.
         // Descriptors must stay below the soft limit, so with 0 to 6 open the limit becomes 7 and
         // the next open fails. Those already open, such as the pipe, keep working.
         const int lowestFree = ::dup(0);
         ::close(lowestFree);
         rlimit limit{};
         ::getrlimit(RLIMIT_NOFILE, &limit);
         limit.rlim_cur = static_cast<rlim_t>(lowestFree);
         if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(91);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFileAtomic(save, good));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips destructors; a normal return would run the
    // fixture's cleanup and delete the folder the parent is still using.
    if (child == 0) {
      ::close(pipeFds[0]);
      c.deny(save);
      auto read = SaveSystem::LoadDataOrSetAside<PlayerData>("player.dta");
      const std::string report = read.error + "|" + (read.mayWrite() ? "may write" : "keep");
      if (::write(pipeFds[1], report.data(), report.size()) < 0) ::_exit(92);
      ::_exit(read.outcome == SaveRead<PlayerData>::Outcome::Unreadable ? 0 : 1);
    }
    ::close(pipeFds[1]);
    // read returns 0 only when no write end is open any more, so the parent had to close its own
    // copy first or this loop would wait for ever.
    std::string report;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
      report.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 1 means a wrong outcome; 90, 91 and 92 mean that the child could not set up its case or send
    // its report.
    EXPECT_EQ(WEXITSTATUS(status), 0) << report;
    EXPECT_NE(report.find(save.string()), std::string::npos) << report;
    EXPECT_NE(report.find(c.reason), std::string::npos) << report;
    EXPECT_NE(report.find("|keep"), std::string::npos) << report;
    // The child changed the mode of the file itself. Access is given back so that the byte check
    // can read it and the next case starts from a readable save.
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(data.entries(), Strings{"player.dta"});  // not moved aside
    EXPECT_EQ(fileBytes(save), good);
  }
}

// A writer killed at random moments, again and again: the file always holds a whole record, never
// an older one than was there before the writer started, and no temporary outlives the next read.
TEST_F(SaveSystemTest, WritersKilledAtRandomLoseNothingAndLeaveNoTemporaries) {
  constexpr int kKills = 150;
  constexpr std::int32_t kEntries = 20000;  // 80 KB: kills land inside writes too
  // All entries carry the number of the write, so a mix of two writes shows up as unequal entries
  // and the first entry tells the record's age.
  auto recordOf = [](std::int32_t generation) {
    return CharactersData(std::vector<std::int32_t>(kEntries, generation));
  };
  // Kills land anywhere in the first few writes of each writer, however fast this machine writes.
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(SaveSystem::SaveData(recordOf(0), "characters.dta"));
  const auto oneWrite = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - before);
  std::mt19937 rng(12345);
  // Up to four writes' time, but at least 1000 microseconds: a write of 500 gives 0 to 2000, one
  // of 100 gives 0 to 1000.
  std::uniform_int_distribution<long> delayUs(0, std::max<long>(1000, 4 * oneWrite.count()));
  std::int32_t seen = 0;
  size_t mostTemporaries = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      // Numbers go on from the last record seen, so newer records have higher ones. The loop ends
      // by the kill; a failed save exits with 1, which the parent's WIFSIGNALED check catches.
      for (std::int32_t g = seen + 1;; ++g) {
        if (!SaveSystem::SaveData(recordOf(g), "characters.dta")) ::_exit(1);
      }
    }
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    // Counted before the load below, since that load clears leftovers away. The one subtracted is
    // characters.dta itself, there since the first save.
    mostTemporaries = std::max(mostTemporaries, data.entries().size() - 1);

    auto back = SaveSystem::LoadData<CharactersData>("characters.dta");
    ASSERT_TRUE(back) << back.error();
    ASSERT_TRUE(back.value().has_value());
    const std::vector<std::int32_t>& entries = back.value()->getCharacters();
    ASSERT_EQ(entries.size(), static_cast<size_t>(kEntries));
    ASSERT_EQ(std::count(entries.begin(), entries.end(), entries[0]), kEntries) << "a torn record";
    // Equal is allowed: a kill before the writer's first rename leaves the previous record.
    ASSERT_GE(entries[0], seen) << "an older record came back after kill " << kill;
    seen = entries[0];
    ASSERT_EQ(data.entries(), Strings{"characters.dta"}) << "after kill " << kill;
  }
  EXPECT_LE(mostTemporaries, 1u);
  EXPECT_GT(seen, 0);  // the writers did get writes through
}

TEST_F(SaveSystemTest, DeleteFileTakesAFullPath) {
  ASSERT_TRUE(SaveSystem::SaveData(PlayerData(1, 2, true), "player.dta"));
  EXPECT_TRUE(SaveSystem::DeleteFile(data.path() / "player.dta"));
  EXPECT_TRUE(data.entries().empty());
  EXPECT_TRUE(SaveSystem::DeleteFile(data.path() / "player.dta"));  // already gone
  // A folder is refused even when it is empty.
  fs::create_directory(data.path() / "folder");
  EXPECT_FALSE(SaveSystem::DeleteFile(data.path() / "folder"));
}

}  // namespace
}  // namespace orb
