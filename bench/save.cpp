// Save records: encoding and decoding in memory, and a save plus a load through the file system
// (atomic replace: temporary file, fsync, rename, folder fsync).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "save/SaveCodec.h"
#include "save/SaveSystem.h"

namespace {
using namespace orb;

const PlayerData kPlayer(123456, 7890, true);
const CharactersData kCharacters({1, 0, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2});

void BM_EncodePlayer(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(SaveCodec::encode(kPlayer));
}
BENCHMARK(BM_EncodePlayer);

void BM_DecodePlayer(benchmark::State& state) {
  const auto bytes = SaveCodec::encode(kPlayer);
  for (auto _ : state)
    benchmark::DoNotOptimize(SaveCodec::decode<PlayerData>(bytes));
}
BENCHMARK(BM_DecodePlayer);

void BM_RoundTripPlayer(benchmark::State& state) {
  for (auto _ : state) {
    auto back = SaveCodec::decode<PlayerData>(SaveCodec::encode(kPlayer));
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_RoundTripPlayer);

void BM_EncodeCharacters(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(SaveCodec::encode(kCharacters));
}
BENCHMARK(BM_EncodeCharacters);

void BM_DecodeCharacters(benchmark::State& state) {
  const auto bytes = SaveCodec::encode(kCharacters);
  for (auto _ : state)
    benchmark::DoNotOptimize(SaveCodec::decode<CharactersData>(bytes));
}
BENCHMARK(BM_DecodeCharacters);

void BM_RoundTripCharacters(benchmark::State& state) {
  for (auto _ : state) {
    auto back = SaveCodec::decode<CharactersData>(SaveCodec::encode(kCharacters));
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_RoundTripCharacters);

// Save then load "player.dta" in a scratch data folder, as the game does after every change.
void BM_SaveAndLoadPlayerFile(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orbitfall-bench-" + std::to_string(getpid()));
  Paths::setDataDirOverride(dir);
  Log::setEchoToStderr(false);
  for (auto _ : state) {
    if (!SaveSystem::SaveData(kPlayer, "player.dta")) state.SkipWithError("save failed");
    auto back = SaveSystem::LoadData<PlayerData>("player.dta");
    benchmark::DoNotOptimize(back);
  }
  Paths::setDataDirOverride({});
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveAndLoadPlayerFile)->Unit(benchmark::kMicrosecond);

// The file work alone, for comparison: the same bytes through the atomic write and a read.
void BM_FileWorkAlone(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orbitfall-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const auto bytes = SaveCodec::encode(kPlayer);
  for (auto _ : state) {
    if (!writeFileAtomic(dir / "player.dta", bytes)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(readFileBytes(dir / "player.dta"));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_FileWorkAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
