/*
 * Runs the command line tool in-process through tools::runTool and checks what a user would see:
 * the exit status, the text on both streams and the PNG left on disk. The fixture gives each test
 * an empty scratch directory to write to, and readPng brings a picture back as one channel for
 * comparing. Between them the tests tell status 2, wrong arguments with the usage printed, from
 * status 1, a file that cannot be read or written.
 */
#include "tools/ToolCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <stb_image.h>

namespace orb::test {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status;
  std::string out, err;
};

// The call has finished before the streams are read, so the strings hold everything it printed.
ToolRun tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = tools::runTool(args, out, err);
  return {status, out.str(), err.str()};
}

class Tool : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the name, which works because TearDown removes the directory before the next SetUp.
  fs::path dir = fs::temp_directory_path() / ("orbitfall-tool-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string file(const char* name) const { return (dir / name).string(); }
};

// Width, height and the grey of each pixel of a PNG (its first channel).
struct Grey {
  int w = 0, h = 0;
  std::vector<int> v;
};
// Asks the decoder for three channels whatever the file holds, so the stride of 3 is right for any
// PNG. If the file cannot be decoded, v stays empty; check the size before using the result of
// min_element or max_element.
Grey readPng(const std::string& path) {
  Grey g;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &g.w, &g.h, &channels, 3);
  if (!data) return g;
  for (int i = 0; i < g.w * g.h; ++i)
    g.v.push_back(data[i * 3]);
  stbi_image_free(data);
  return g;
}

TEST_F(Tool, BadArgumentsPrintTheUsageAndExitWith2) {
  const std::string out = file("x.png");
  // Each list holds a single mistake, so the status can only come from that one. The last is
  // refused after the engine has been set up, and must still end as 2.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"draw", "--out", out},
      {"noise", "--width", "8", "--out", out},                    // no height
      {"noise", "--width", "0", "--height", "8", "--out", out},   // below 1
      {"noise", "--width", "8x", "--height", "8", "--out", out},  // not a number
      {"noise", "--width", "8", "--height", "8"},                 // no output
      {"noise", "--width", "8", "--height", "8", "--normalize", "both", "--out", out},
      {"noise", "--width", "8", "--height", "8", "--offset", "3", "--out", out},
      {"noise", "--width", "8", "--height", "8", "--scale", "nan", "--out", out},
      {"noise", "--width", "8", "--height", "8", "--width", "9", "--out", out},
      {"preview", "--out", out},  // no score
      {"preview", "--score", "10", "--colour", "red", "--out", out},
      {"preview", "--score", "10", "--chunk-size", "-4", "--out", out},
  };
  for (const auto& args : cases) {
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << ::testing::PrintToString(args);
  }
  // The cases that name an output share this path, so one check shows that none of them wrote a
  // picture.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Tool, AnUnwritableOutputIsAClearFailure) {
  // The directory "missing" is not created, so the arguments are valid and only the write can
  // fail: status 1, without the usage.
  const std::string out = (dir / "missing" / "noise.png").string();
  const ToolRun r = tool({"noise", "--width", "4", "--height", "4", "--out", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(out), std::string::npos) << "names the path: " << r.err;
  EXPECT_EQ(r.err.find("usage:"), std::string::npos);
}

TEST_F(Tool, NoisePicturesAreTheMapInGreyAfterValidation) {
  const std::string out = file("noise.png");
  // octaves 0 and lacunarity 0.5 are clamped to usable values rather than refused.
  const ToolRun r = tool({"noise", "--width", "40", "--height", "24", "--seed", "5", "--scale", "7",
                          "--octaves", "0", "--lacunarity", "0.5", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  const Grey g = readPng(out);
  // The sides differ so that swapped axes would show.
  ASSERT_EQ(g.w, 40);
  ASSERT_EQ(g.h, 24);
  // A Local map spans black to white.
  EXPECT_EQ(*std::min_element(g.v.begin(), g.v.end()), 0);
  EXPECT_EQ(*std::max_element(g.v.begin(), g.v.end()), 255);
}

TEST_F(Tool, PreviewPicturesShowTheChunkAtTheScore) {
  const std::string rules = file("placement.json");
  // The temporary stream is closed at the end of this statement, so the rules are on disk before
  // the tool opens them.
  std::ofstream(rules) << R"({"autoUpdate": true, "objectsSettings": [{
    "nombre": "Only", "minScoreToAppear": 0, "maxScoreToAppear": 10, "appearInfinitely": true,
    "generationMode": "PDS", "typeOfStelarObject": "SingleAstroObject", "objectParent": "Coin",
    "radius": 4, "minRadius": 1, "rejectionSamples": 30, "radiusIncremment": 0,
    "radiusDecremment": 0, "scalable": false, "initialScale": 1, "offsetScoreForScale": 0,
    "minScale": 1}]})";
  // Bodies at score 10, none at 11 (the preview's window ignores appearInfinitely): the field
  // of the second picture is the empty field colour throughout.
  for (const auto& [score, name] : {std::pair{"10", "in.png"}, {"11", "out.png"}}) {
    // Seed and chunk size are the same in both runs, which leaves the score as the only
    // difference.
    const ToolRun r = tool({"preview", "--score", score, "--placement", rules, "--seed", "4",
                            "--chunk-size", "30", "--out", file(name)});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  const Grey in = readPng(file("in.png")), out = readPng(file("out.png"));
  ASSERT_GT(in.w, 0);
  ASSERT_EQ(in.w, out.w);
  auto fieldPixels = [](const Grey& g) {
    std::vector<int> field;
    // The field covers x 50 to 950 and y 80 to 980 in the picture. Staying inside it keeps the
    // frame, the title and the legend out of the count.
    for (int y = 100; y < 960; ++y)
      for (int x = 60; x < 940; ++x)
        field.push_back(g.v[static_cast<size_t>(y * g.w + x)]);
    return field;
  };
  auto bright = [](const std::vector<int>& v) {
    return std::count_if(v.begin(), v.end(), [](int p) { return p > 100; });
  };
  EXPECT_GT(bright(fieldPixels(in)), 100) << "the bodies are drawn";
  EXPECT_EQ(bright(fieldPixels(out)), 0) << "an empty field with its faint grid";
}

TEST_F(Tool, ABadPlacementFileNamesTheProblem) {
  const std::string rules = file("placement.json");
  // The name is a number where text is expected. The message has to give the index of the entry,
  // not just refuse the file.
  std::ofstream(rules) << R"({"objectsSettings": [{"nombre": 3}]})";
  const ToolRun r = tool({"preview", "--score", "1", "--placement", rules, "--out", file("p.png")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("objectsSettings[0]"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace orb::test
