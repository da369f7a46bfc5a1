// Checks the save files against a second, independent implementation of the stream format: the
// Mono runtime's binary formatter, driven by tests/peer/Peer.cs (compiled here with mcs).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/FileIO.h"
#include "save/SaveCodec.h"
#include "tests/save/SaveTestSupport.h"

namespace orb {
namespace {
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The shell's `command -v` exits with 0 when it finds the name, so nothing is run to find out
// whether a tool is there.
bool haveCommand(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// The peer is compiled once for the whole suite, and each test then runs it on its own folder.
// What the suite setup learns is kept in static strings, which SetUp turns into a skip or a
// failure for each test.
class PeerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!haveCommand("mcs") || !haveCommand("mono")) {
      skipReason() = "mcs and mono are not installed (Debian packages mono-mcs, mono-runtime)";
      return;
    }
    // The peer's source lies in a folder next to the test data, so the path goes up one level
    // first.
    const fs::path source = fs::path(ORBITFALL_TEST_DATA).parent_path() / "peer" / "Peer.cs";
    // The program's file name is its library name in the streams it writes.
    const fs::path folder =
        fs::temp_directory_path() / ("orbitfall-peer-" + std::to_string(::getpid()));
    // The process id keeps two test runs from overwriting each other's program.
    fs::create_directories(folder);
    exe() = folder / "Peer.exe";
    // Both output streams of the compiler go to a log beside the program, so its messages can be
    // quoted if the build fails.
    const std::string cmd = "mcs -nologo -out:'" + exe().string() + "' '" + source.string() +
                            "' > '" + exe().string() + ".log' 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      std::ifstream log(exe().string() + ".log");
      std::stringstream text;
      text << log.rdbuf();
      compileError() = "mcs could not build " + source.string() + ":\n" + text.str();
    }
  }
  static void TearDownTestSuite() {
    // With an error code, a folder that can't be removed does not throw. The path is empty when
    // the tools were absent and nothing was built.
    std::error_code ec;
    if (!exe().empty()) fs::remove_all(exe().parent_path(), ec);
  }
  void SetUp() override {
    if (!skipReason().empty()) GTEST_SKIP() << skipReason();
    ASSERT_TRUE(compileError().empty()) << compileError();
  }

  // Runs the commands in the peer; one output line per command.
  Strings peer(const Strings& commands) {
    const fs::path script = dir.path() / "commands.txt";
    const fs::path output = dir.path() / "output.txt";
    {
      // The inner block closes the script before mono starts. Without it the commands could still
      // be in the stream's buffer.
      std::ofstream out(script);
      for (const std::string& c : commands)
        out << c << "\n";
    }
    // Error output joins the normal output, so a message from the peer appears among the returned
    // lines and shows up in the comparison.
    const std::string cmd =
        "mono '" + exe().string() + "' '" + script.string() + "' > '" + output.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Strings lines;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  std::string file(const char* name) const { return (dir.path() / name).string(); }
  // A file that can't be read gives no bytes, which the codec refuses as a stream without a
  // header.
  Bytes bytesOf(const char* name) const { return readFileBytes(file(name)).value_or(Bytes{}); }

  // Static functions holding static locals let the suite hooks, which have no fixture object,
  // share these values with the tests.
  static std::string& skipReason() {
    static std::string s;
    return s;
  }
  static std::string& compileError() {
    static std::string s;
    return s;
  }
  static fs::path& exe() {
    static fs::path p;
    return p;
  }

  test::TempDataDir dir;
};

// All files are written first and read in one run of the peer, since starting mono for each would
// be slow. Its output lines follow the order of the commands. A characters line gives the length
// before the values, so an empty record reads "CharactersData 0".
TEST_F(PeerTest, OurFilesReadInThePeer) {
  struct Case {
    const char* file;
    Bytes bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"p1.dta", SaveCodec::encode(PlayerData(123, 45, true)), "PlayerData 123 45 True"},
      {"p2.dta", SaveCodec::encode(PlayerData(INT_MIN, INT_MAX, false)),
       "PlayerData -2147483648 2147483647 False"},
      {"c1.dta", SaveCodec::encode(CharactersData({0, 1, 2, 2})), "CharactersData 4 0 1 2 2"},
      {"c2.dta", SaveCodec::encode(CharactersData({})), "CharactersData 0"},
      {"c3.dta", SaveCodec::encode(CharactersData({INT_MIN, -1, INT_MAX})),
       "CharactersData 3 -2147483648 -1 2147483647"},
  };
  Strings commands, expected;
  for (const Case& c : cases) {
    ASSERT_TRUE(writeFileAtomic(file(c.file), c.bytes));
    commands.push_back("read " + file(c.file));
    expected.push_back(c.expected);
  }
  EXPECT_EQ(peer(commands), expected);
}

// The peer writes records with member types, without them, and in an extended form. Each must
// decode to the same plain values, including an empty array and the ends of the Int32 range.
TEST_F(PeerTest, PeerFilesReadInOurs) {
  const Strings out = peer({
      "write-player " + file("p1.dta") + " types 123 45 true",
      "write-player " + file("p2.dta") + " notypes -5 7 false",
      "write-player-extended " + file("p3.dta") + " -2147483648 2147483647 true",
      "write-characters " + file("c1.dta") + " types 0 1 2 2",
      "write-characters " + file("c2.dta") + " notypes 2 0",
      "write-characters " + file("c3.dta") + " types",
      "write-characters-extended " + file("c4.dta") + " 1 0 2",
  });
  // Checked before any decoding, so a command that failed in the peer is reported as such and not
  // as a codec error.
  ASSERT_EQ(out, Strings(7, "ok"));

  struct PlayerCase {
    const char* file;
    PlayerData expected;
  };
  for (const PlayerCase& c : {PlayerCase{"p1.dta", PlayerData(123, 45, true)},
                              PlayerCase{"p2.dta", PlayerData(-5, 7, false)},
                              PlayerCase{"p3.dta", PlayerData(INT_MIN, INT_MAX, true)}}) {
    auto p = SaveCodec::decode<PlayerData>(bytesOf(c.file));
    ASSERT_TRUE(p) << c.file << ": " << p.error();
    EXPECT_EQ(p.value(), c.expected) << c.file;
  }
  struct CharactersCase {
    const char* file;
    std::vector<std::int32_t> expected;
  };
  for (const CharactersCase& c :
       {CharactersCase{"c1.dta", {0, 1, 2, 2}}, CharactersCase{"c2.dta", {2, 0}},
        CharactersCase{"c3.dta", {}}, CharactersCase{"c4.dta", {1, 0, 2}}}) {
    auto r = SaveCodec::decode<CharactersData>(bytesOf(c.file));
    ASSERT_TRUE(r) << c.file << ": " << r.error();
    EXPECT_EQ(r->getCharacters(), c.expected) << c.file;
  }
}

// With member types sent, the peer writes our layout record for record; only the library differs.
TEST_F(PeerTest, PeerWritesOurLayoutUnderItsOwnLibraryName) {
  ASSERT_EQ(peer({"write-player " + file("p.dta") + " types 123 45 true",
                  "write-characters " + file("c.dta") + " types 0 1 2 2"}),
            Strings(2, "ok"));
  const std::string peerLibrary = "Peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  auto withPeerLibrary = [&](Bytes ours) {
    const size_t at = test::find(ours, SaveCodec::kLibraryName) - 1;  // at its length byte
    // The name is 59 characters long. Lengths below 128 fit in one byte of the format's 7-bit
    // encoding, so a single length byte is enough.
    Bytes name =
        test::cat({{static_cast<std::uint8_t>(peerLibrary.size())}, test::str(peerLibrary)});
    // The old length byte goes together with the name, hence the 1 added to its size. The new pair
    // is then inserted at the same offset, and the bytes around it stay as they were.
    ours.erase(ours.begin() + static_cast<long>(at),
               ours.begin() + static_cast<long>(at + 1 + SaveCodec::kLibraryName.size()));
    ours.insert(ours.begin() + static_cast<long>(at), name.begin(), name.end());
    return ours;
  };
  EXPECT_EQ(bytesOf("p.dta"), withPeerLibrary(SaveCodec::encode(PlayerData(123, 45, true))));
  EXPECT_EQ(bytesOf("c.dta"), withPeerLibrary(SaveCodec::encode(CharactersData({0, 1, 2, 2}))));
}

// The peer's stream is well formed, so the refusal rests on the root's class name alone, and the
// error names both classes.
TEST_F(PeerTest, AnotherClassFromThePeerIsRefused) {
  ASSERT_EQ(peer({"write-other " + file("o.dta")}), Strings{"ok"});
  auto r = SaveCodec::decode<PlayerData>(bytesOf("o.dta"));
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("holds class 'PlayerStats', not PlayerData"), std::string::npos)
      << r.error();
}

}  // namespace
}  // namespace orb
