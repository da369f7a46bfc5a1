// Stored settings and written files meet whatever the player's folders hold: each case below is a
// file or folder in the way, and what the game now does about it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/core/TempConfigDir.h"

namespace orb {
namespace {
namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the variable is set, since setenv may invalidate the text getenv returned. An
    // empty optional records that the variable was unset, which differs from set but empty.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

std::string screenshotInto(const fs::path& path) {
  // Two by two pixels of three bytes make the 12 bytes. The result is the error text, empty on
  // success.
  return Screenshot::writePng(path, 2, 2, std::vector<std::uint8_t>(12, 200));
}

// Checks the letters PNG in bytes 1 to 3 of the signature; byte 0 is a non-text marker.
bool isPng(const fs::path& path) {
  const auto bytes = readFileBytes(path);
  return bytes && bytes->size() > 8 && (*bytes)[1] == 'P' && (*bytes)[2] == 'N' &&
         (*bytes)[3] == 'G';
}

// The members are public because the cases are lambdas that reach the fixture through an
// OutsideFiles reference, where protected access would not compile.
class OutsideFiles : public ::testing::Test {
 public:
  void writeSettings(const std::string& text) { std::ofstream(dir / "settings.json") << text; }
  // A fresh settings folder (each case of the table starts over with TearDown and SetUp).
  void SetUp() override { dir = config.emplace().path(); }
  void TearDown() override { config.reset(); }
  std::optional<test::TempConfigDir> config;
  fs::path dir;
};

TEST_F(OutsideFiles, EachCaseEndsSoundly) {
  struct Case {
    const char* name;
    std::function<void(OutsideFiles&)> run;
  };
  const Case cases[] = {
      {"settings file is a folder: defaults, the folder kept aside, saving works again",
       [](OutsideFiles& t) {
         // The inner folder shows that the whole folder is moved aside with its contents, not
         // emptied or replaced.
         fs::create_directories(t.dir / "settings.json" / "inside");
         EXPECT_EQ(Settings::getInt("MusicOn", 1), 1);
         EXPECT_EQ(Log::count("is a folder, not a regular file; defaults used"), 1)
             << testing::PrintToString(Log::lines());
         EXPECT_TRUE(fs::is_directory(t.dir / "settings.json.bad" / "inside"));
         Settings::setInt("MusicOn", 0);
         // Drops the values held in memory, so the next read proves that 0 reached the disk.
         Settings::reload();
         EXPECT_EQ(Settings::getInt("MusicOn", 1), 0);
       }},
      {"value 2^64 - 1: not read as -1; defaults and the file kept aside",
       [](OutsideFiles& t) {
         // Cut to 32 bits this number is all ones, which reads as -1. One bad value discards the
         // whole file, so the valid SoundEffectsOn of 0 is not used either and its default 1 comes
         // back.
         t.writeSettings("{\"MusicOn\": 18446744073709551615, \"SoundEffectsOn\": 0}");
         EXPECT_EQ(Settings::getInt("MusicOn", 1), 1);
         EXPECT_EQ(Settings::getInt("SoundEffectsOn", 1), 1);
         EXPECT_EQ(Log::count("not a 32-bit integer at \"MusicOn\""), 1);
         EXPECT_TRUE(fs::exists(t.dir / "settings.json.bad"));
       }},
      {"values other than 0 and 1 within 32 bits read back as stored",
       [](OutsideFiles& t) {
         // The lowest 32-bit integer must still pass, and without a word in the log.
         t.writeSettings("{\"MusicOn\": -2147483648, \"SoundEffectsOn\": 7}");
         EXPECT_EQ(Settings::getInt("MusicOn", 1), -2147483648);
         EXPECT_EQ(Settings::getInt("SoundEffectsOn", 1), 7);
         EXPECT_EQ(Log::lines().size(), 0u);
       }},
      {"a settings file far too large is set aside unparsed",
       [](OutsideFiles& t) {
         // The padding alone is as long as the limit, so the file exceeds it. It is otherwise
         // valid JSON with MusicOn at 0, so getting the default 1 shows that its content was not
         // used.
         t.writeSettings("{\"MusicOn\": 0, \"pad\": \"" + std::string(Settings::kMaxFileSize, 'x') +
                         "\"}");
         EXPECT_EQ(Settings::getInt("MusicOn", 1), 1);
         EXPECT_EQ(Log::count("larger than 65536 bytes"), 1);
       }},
      {"screenshot onto a symbolic link: written through, the link stays",
       [](OutsideFiles& t) {
         fs::create_directories(t.dir / "real");
         // A relative target is resolved from the link's own folder. The target does not exist
         // yet, so the write has to create it through a dangling link.
         fs::create_symlink("real/shot.png", t.dir / "link.png");
         EXPECT_EQ(screenshotInto(t.dir / "link.png"), "");
         EXPECT_TRUE(fs::is_symlink(t.dir / "link.png"));
         EXPECT_TRUE(isPng(t.dir / "real" / "shot.png"));
       }},
      {"screenshot onto a device node: refused, the node untouched",
       [](OutsideFiles& t) {
         const fs::path node = t.dir / "full";
         // The same device as /dev/null; only root may make one, others get a FIFO in its place.
         const bool device = ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         if (!device) {
           // An ordinary open of a FIFO for writing waits until someone reads, so the refusal has
           // to come from the file's type, or the test would hang.
           ASSERT_EQ(::mkfifo(node.c_str(), 0666), 0);
         }
         const std::string error = screenshotInto(node);
         EXPECT_NE(error.find(node.string()), std::string::npos) << error;
         EXPECT_NE(error.find(device ? "a character device, not a regular file" : "a FIFO"),
                   std::string::npos)
             << error;
         // symlink_status looks at the path itself without following links, so a regular file put
         // in the node's place would show up here.
         EXPECT_EQ(fs::symlink_status(node).type(),
                   device ? fs::file_type::character : fs::file_type::fifo);
       }},
      {"screenshot onto a link to a folder: refused",
       [](OutsideFiles& t) {
         fs::create_symlink(t.dir, t.dir / "to-folder.png");
         const std::string error = screenshotInto(t.dir / "to-folder.png");
         EXPECT_NE(error.find("a link to"), std::string::npos) << error;
         EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
       }},
      {"empty XDG_DATA_HOME counts as unset: the data folder goes under $HOME",
       [](OutsideFiles& t) {
         ScopedEnv home("HOME", t.dir.c_str());
         ScopedEnv empty("XDG_DATA_HOME", "");
         // Keeps an override in the environment of whoever runs the tests from deciding the
         // result.
         ScopedEnv noOverride("ORBITFALL_DATA_DIR", "");
         EXPECT_EQ(Paths::dataDir(), t.dir / ".local/share/Orbitfall/orbitfall");
         // A relative path is passed over just like an empty one, so the folder under HOME is
         // still chosen.
         ScopedEnv relative("XDG_DATA_HOME", "relative/path");
         EXPECT_EQ(Paths::dataDir(), t.dir / ".local/share/Orbitfall/orbitfall");
         // These objects are destroyed in reverse order, each putting back the value it found:
         // first the relative path, then the empty one, then the original.
         ScopedEnv absolute("XDG_DATA_HOME", (t.dir / "xdg").c_str());
         EXPECT_EQ(Paths::dataDir(), t.dir / "xdg/Orbitfall/orbitfall");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once before this body, so the first round discards that
    // folder. The last round's folder is left for the framework's own TearDown.
    TearDown();
    SetUp();
    c.run(*this);
  }
}

}  // namespace
}  // namespace orb
