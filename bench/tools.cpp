// Designer's tools: a 1024 x 1024 noise map of 6 octaves, ours against the same loop over
// stb_perlin (its 3D noise at z = 0 brought into [0, 1]), single-threaded and over all cores;
// and orbitfall-tool's chunk picture end to end (start-up, preview, drawing, PNG file).
#include <benchmark/benchmark.h>
#include <stb_perlin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Rng.h"
#include "generation/Noise.h"
#include "generation/NoiseSettings.h"
#include "tools/ToolCommand.h"

namespace {
using namespace orb;

constexpr int kSide = 1024;

NoiseSettings mapSettings() {
  NoiseSettings s;  // the defaults: scale 500, 6 octaves, persistance 0.38, lacunarity 3
  s.seed = 7;
  s.offset = {13.5f, -4.25f};
  return s;
}

void BM_NoiseMap(benchmark::State& state) {
  const NoiseSettings s = mapSettings();
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    NoiseMap map = Noise::GenerateNoiseMap(kSide, kSide, s, {2, 3}, threads);
    benchmark::DoNotOptimize(map.values.data());
  }
  state.counters["cells/s"] = benchmark::Counter(
      static_cast<double>(kSide) * kSide * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NoiseMap)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The map's loop written plainly (x outer, y inner, octaves innermost, then the local
// normalisation) with stb_perlin as the 2D noise: the yardstick for ours.
void BM_NoiseMapStbPerlin(benchmark::State& state) {
  const NoiseSettings s = mapSettings();
  const Vector2 centre{2, 3};
  std::vector<float> map(static_cast<size_t>(kSide) * kSide);
  for (auto _ : state) {
    Rng prng(static_cast<std::uint64_t>(static_cast<std::int64_t>(s.seed)));
    std::vector<float> ox, oy;
    for (int i = 0; i < s.octaves; ++i) {
      ox.push_back(static_cast<float>(prng.range(-Noise::kOffsetRange, Noise::kOffsetRange)) +
                   s.offset.x + centre.x);
      oy.push_back(static_cast<float>(prng.range(-Noise::kOffsetRange, Noise::kOffsetRange)) +
                   s.offset.y + centre.y);
    }
    const float half = kSide * 0.5f;
    float maxLocal = std::numeric_limits<float>::lowest();
    float minLocal = std::numeric_limits<float>::max();
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) {
        float amplitude = 1, frequency = 1, height = 0;
        for (int i = 0; i < s.octaves; ++i) {
          const float sx = frequency * ((static_cast<float>(x) - half + ox[i]) / s.scale);
          const float sy = frequency * ((static_cast<float>(y) - half + oy[i]) / s.scale);
          const float perlin = 0.5f * stb_perlin_noise3(sx, sy, 0.0f, 0, 0, 0) + 0.5f;
          height += (2.0f * perlin - 1.0f) * amplitude;
          amplitude *= s.persistance;
          frequency *= s.lacunarity;
        }
        maxLocal = std::max(maxLocal, height);
        minLocal = std::min(minLocal, height);
        map[static_cast<size_t>(x) * kSide + static_cast<size_t>(y)] = height;
      }
    }
    const float range = maxLocal - minLocal;
    for (float& v : map)
      v = range == 0.0f ? 0.0f : std::clamp((v - minLocal) / range, 0.0f, 1.0f);
    benchmark::DoNotOptimize(map.data());
  }
  state.counters["cells/s"] = benchmark::Counter(
      static_cast<double>(kSide) * kSide * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NoiseMapStbPerlin)->Unit(benchmark::kMillisecond)->UseRealTime();

// `orbitfall-tool preview --score 300 --chunk-size 40` as a designer runs it, minus the process
// start: the game's templates and rules, the preview, the picture and its file.
void BM_ChunkPictureTool(benchmark::State& state) {
  const std::string out =
      (std::filesystem::temp_directory_path() / "orbitfall-bench-chunk.png").string();
  const std::vector<std::string> args = {
      "preview", "--score", "300", "--chunk-size", "40", "--seed", "5", "--out", out};
  for (auto _ : state) {
    std::ostringstream said, errors;
    if (tools::runTool(args, said, errors) != 0) {
      state.SkipWithError(errors.str().c_str());
      break;
    }
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_ChunkPictureTool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
