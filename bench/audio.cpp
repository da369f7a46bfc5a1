// Audio: how long the game's clips take to synthesise (all are made at start-up) and what the
// audio system costs per frame with many sources playing.
#include <benchmark/benchmark.h>

#include "content/art/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"

namespace {

void BM_MakeGameSounds(benchmark::State& state) {
  for (auto _ : state) {
    auto sounds = orb::content::makeGameSounds();
    benchmark::DoNotOptimize(sounds);
  }
}
BENCHMARK(BM_MakeGameSounds)->Unit(benchmark::kMillisecond);

void BM_MakeSound(benchmark::State& state) {
  const std::string& name = orb::content::soundNames()[static_cast<size_t>(state.range(0))];
  state.SetLabel(name);
  for (auto _ : state) {
    auto clip = orb::content::makeSound(name);
    benchmark::DoNotOptimize(clip);
  }
}
BENCHMARK(BM_MakeSound)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// One frame of the audio system with `range(0)` sources each playing a loop and two one-shots on
// the null device, their volumes changing every frame.
void BM_AudioFrame(benchmark::State& state) {
  orb::Engine engine;
  engine.addSystem<orb::AudioSystem>();
  const auto clip = std::make_shared<const orb::AudioClip>("c", 1000, 1, std::vector<float>(1000));
  std::vector<orb::AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto& s = engine.scene.create("s").add<orb::AudioSource>();
    s.clip = clip;
    s.loop = true;
    s.play();
    s.playOneShot(clip);
    s.playOneShot(clip);
    sources.push_back(&s);
  }
  float v = 0.0f;
  for (auto _ : state) {
    v = v > 0.9f ? 0.0f : v + 0.01f;
    for (auto* s : sources)
      s->volume = v;
    engine.runFrame(0.0001f);  // short frames: the one-shots keep playing
  }
}
BENCHMARK(BM_AudioFrame)->Arg(8)->Arg(64);

}  // namespace
