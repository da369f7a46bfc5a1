/*
 * Turns a command line into one PNG and an exit status. runTool picks the command from the first
 * argument; preview and noise each parse their options into a map of strings, convert them with
 * range checks, make a picture and hand it to writeOrFail. Wrong arguments travel as a thrown
 * BadArguments up to runTool, which prints the usage and returns 2, while a bad asset or a failed
 * write returns 1 with a message alone.
 */
#include "tools/ToolCommand.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <ostream>
#include <thread>

#include "content/Content.h"
#include "content/assets/PlacementAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/frame/Engine.h"
#include "generation/MapPreview.h"
#include "generation/Noise.h"
#include "generation/NoiseSettings.h"
#include "tools/ChunkPicture.h"

namespace orb::tools {

namespace {

// Bounds that keep one picture within memory and a few seconds.
constexpr int kMaxMapSide = 8192;
// 33,554,432 cells. The side limit alone would let through 8192 x 8192, twice as many; 8192 x 4096
// just fits.
constexpr long long kMaxMapCells = 1LL << 25;
constexpr int kMaxChunkSize = 2000;
// Maps from this many cells up are shared out over the machine's cores.
constexpr long long kThreadedCells = 1 << 20;

// Not derived from std::exception, so handlers for those do not catch it.
struct BadArguments {
  std::string what;
};

// --name value pairs; each name at most once, and only the names the command knows.
using Options = std::map<std::string, std::string>;

Options parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& known) {
  Options o;
  // Starts at 1 because args[0] is the command; the list must not be empty.
  for (size_t i = 1; i < args.size(); i += 2) {
    const std::string& name = args[i];
    // The prefix test comes first because substr(2) throws on a name shorter than two characters.
    if (name.rfind("--", 0) != 0 ||
        std::find(known.begin(), known.end(), name.substr(2)) == known.end())
      throw BadArguments{"unknown option \"" + name + "\""};
    // The value is taken as it stands, even if it starts with a dash, which is what lets "-4"
    // through as a number.
    if (i + 1 >= args.size()) throw BadArguments{name + " needs a value"};
    // emplace leaves an existing entry alone and reports it, so a repeated option is refused
    // rather than replaced.
    if (!o.emplace(name.substr(2), args[i + 1]).second)
      throw BadArguments{name + " is given twice"};
  }
  return o;
}

// Converts one option, or returns the fallback, which is not checked against the range, when it is
// absent. Both limits are inclusive.
template <class T>
T number(const Options& o, const std::string& name, T fallback, T lo, T hi) {
  const auto it = o.find(name);
  if (it == o.end()) return fallback;
  const std::string& s = it->second;
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so the end has to be compared: "8x"
  // parses as 8 with the x left over. A value too large for T also ends here.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty())
    throw BadArguments{"--" + name + ": \"" + s + "\" is not a number"};
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars accepts "nan" and "inf". NaN compares false with both limits, so the range check
    // below would let it pass.
    if (!std::isfinite(v)) throw BadArguments{"--" + name + ": must be finite"};
  }
  if (v < lo || v > hi) {
    throw BadArguments{"--" + name + ": " + s + " is outside " + std::to_string(lo) + " .. " +
                       std::to_string(hi)};
  }
  return v;
}

template <class T>
T required(const Options& o, const std::string& name, T lo, T hi) {
  if (!o.count(name)) throw BadArguments{"--" + name + " is required"};
  // The option is known to exist, so lo, passed as the fallback, is never returned.
  return number<T>(o, name, lo, lo, hi);
}

Vector2 pair(const Options& o, const std::string& name) {
  const auto it = o.find(name);
  if (it == o.end()) return {0, 0};
  const std::string& s = it->second;
  const size_t comma = s.find(',');
  if (comma == std::string::npos) throw BadArguments{"--" + name + ": expected X,Y"};
  constexpr float kFar = 1e9f;
  // Each half goes through number as an option of its own, the trailing space keeping the two keys
  // apart. The split is at the first comma, so "3,4,5" fails on "4,5" and "3," on the empty half.
  const Options parts{{name, s.substr(0, comma)}, {name + " ", s.substr(comma + 1)}};
  return {number<float>(parts, name, 0, -kFar, kFar),
          number<float>(parts, name + " ", 0, -kFar, kFar)};
}

std::string outPath(const Options& o) {
  const auto it = o.find("out");
  if (it == o.end() || it->second.empty()) throw BadArguments{"--out FILE.png is required"};
  return it->second;
}

int writeOrFail(const Picture& pic, const std::string& path, bool smooth, std::ostream& out,
                std::ostream& err) {
  const std::string error = pic.writePng(path, smooth);
  if (!error.empty()) {
    err << "orbitfall-tool: cannot write the picture: " << error << "\n";
    return 1;
  }
  out << "wrote " << path << " (" << pic.width() << " x " << pic.height() << ")\n";
  return 0;
}

int preview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options o = parseOptions(args, {"score", "chunk-size", "placement", "seed", "out"});
  const int score = required<int>(o, "score", INT_MIN, INT_MAX);
  const std::string path = outPath(o);
  // Kept apart from the value because 0 is a valid seed and cannot stand for "not given".
  const bool seeded = o.count("seed") > 0;
  const long long seed = number<long long>(o, "seed", 0, LLONG_MIN, LLONG_MAX);

  // No systems: nothing is drawn, simulated or heard, the bodies only build themselves.
  Engine engine;
  std::shared_ptr<const ObjectPlacingList> rules;
  int chunkSize = 0;
  try {
    content::registerSpaceField(engine.scene);
    // The configured chunk size is looked up even when the option is given, as it is an argument
    // of the call.
    chunkSize =
        number<int>(o, "chunk-size", content::streamingSettings().chunkSize, 1, kMaxChunkSize);
    rules = o.count("placement") ? content::loadObjectPlacingList(o.at("placement"), engine.scene)
                                 : content::placementRules();
  } catch (const BadArguments&) {
    // Passed on to runTool, so that a bad --chunk-size ends as 2 with the usage and not as an
    // asset error.
    throw;
  } catch (const std::exception& e) {  // a bad asset: the message names file, path and problem
    err << "orbitfall-tool: " << e.what() << "\n";
    return 1;
  }
  // The generator is shared state, so it is seeded before DrawMapInEditor places the bodies. A
  // negative seed wraps to unsigned: -1 becomes 2^64 - 1.
  if (seeded) {
    Random::seed(static_cast<std::uint64_t>(seed));
  } else {
    Random::seedFromSystem();
  }
  GameObject& holder = engine.scene.create("Map Preview");
  MapPreview& p = holder.add<MapPreview>();
  // The settings must be complete before DrawMapInEditor, which works from them.
  p.objectPlacingList = rules;
  p.chunkSize = chunkSize;
  p.actualScore = score;
  p.autoGenerate = true;
  p.drawMode = MapPreview::DrawMode::Map;
  p.DrawMapInEditor();
  // The picture measures the bodies' meshes, so this frame must run before drawChunkPicture; a
  // body without meshes would be drawn with the stand-by radius of 0.5.
  engine.runFrame(1.0f / 60.0f);  // every copy has built itself
  return writeOrFail(drawChunkPicture(p), path, false, out, err);
}

int noise(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options o =
      parseOptions(args, {"width", "height", "seed", "scale", "octaves", "persistance",
                          "lacunarity", "offset", "centre", "normalize", "out"});
  const int w = required<int>(o, "width", 1, kMaxMapSide);
  const int h = required<int>(o, "height", 1, kMaxMapSide);
  if (static_cast<long long>(w) * h > kMaxMapCells)
    throw BadArguments{"--width x --height: more than " + std::to_string(kMaxMapCells) + " cells"};
  // The struct's own defaults serve as fallbacks below, so an option left out keeps its field
  // unchanged.
  NoiseSettings s;
  s.seed = number<int>(o, "seed", s.seed, INT_MIN, INT_MAX);
  s.scale = number<float>(o, "scale", s.scale, -1e9f, 1e9f);
  // Zero and negative counts are let through on purpose of the range: ValidateValues makes them
  // usable.
  s.octaves = number<int>(o, "octaves", s.octaves, -1000, 32);
  s.persistance = number<float>(o, "persistance", s.persistance, -1e9f, 1e9f);
  s.lacunarity = number<float>(o, "lacunarity", s.lacunarity, -1e9f, 1e9f);
  s.offset = pair(o, "offset");
  const Vector2 centre = pair(o, "centre");
  if (o.count("normalize")) {
    const std::string& mode = o.at("normalize");
    if (mode == "local") {
      s.normalizeMode = Noise::NormalizeMode::Local;
    } else if (mode == "global") {
      s.normalizeMode = Noise::NormalizeMode::Global;
    } else {
      throw BadArguments{"--normalize: \"" + mode + "\" is neither local nor global"};
    }
  }
  const std::string path = outPath(o);
  // Has to follow the last option and precede the map, or unusable values would reach the
  // generator.
  s.ValidateValues();
  const bool large = static_cast<long long>(w) * h >= kThreadedCells;
  // hardware_concurrency may return 0 when the count is unknown, which the clamp makes 1; 16 cores
  // give 8. A map of 1024 x 1024 is exactly at the threshold and is already shared out.
  const int threads =
      large ? static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) : 1;
  const NoiseMap map = Noise::GenerateNoiseMap(w, h, s, centre, threads);
  // Column x, row y; a Global value above 1 shows as white.
  Picture pic(w, h, {});
  // Covers every pixel, so the background given to the picture never shows.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const float v = std::clamp(map.at(x, y), 0.0f, 1.0f);
      pic.set(x, y, {v, v, v, 1});
    }
  }
  return writeOrFail(pic, path, true, out, err);
}

}  // namespace

std::string toolUsage() {
  return "usage:\n"
         "  orbitfall-tool preview --score N [--chunk-size S] [--placement FILE] [--seed N]\n"
         "                 --out FILE.png\n"
         "      the map preview's chunk at a score, top down, with a legend\n"
         "  orbitfall-tool noise --width W --height H [--seed N] [--scale F] [--octaves N]\n"
         "                 [--persistance F] [--lacunarity F] [--offset X,Y] [--centre X,Y]\n"
         "                 [--normalize local|global] --out FILE.png\n"
         "      a noise map as a greyscale picture (x to the right, y down)\n";
}

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Keeps log output off the process's stderr, leaving the messages written to err. The setting is
  // not restored on return.
  Log::setEchoToStderr(false);
  try {
    // Help is recognised only as the sole argument; "noise --help" is refused by parseOptions as
    // an unknown option, which also prints the usage, but to err and with status 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "help")) {
      out << toolUsage();
      return 0;
    }
    if (args.empty()) throw BadArguments{"no command"};
    if (args[0] == "preview") return preview(args, out, err);
    if (args[0] == "noise") return noise(args, out, err);
    throw BadArguments{"unknown command \"" + args[0] + "\""};
  } catch (const BadArguments& bad) {
    err << "orbitfall-tool: " << bad.what << "\n" << toolUsage();
    return 2;
  }
}

}  // namespace orb::tools
