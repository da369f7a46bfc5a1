// The game's synthesised clips. Set ORBITFALL_SOUND_DIR to a folder to have this suite write every
// clip there as a WAV file, for listening:
//   ORBITFALL_SOUND_DIR=/tmp/sounds engine_tests --gtest_filter='GameSounds.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "content/art/Sounds.h"
#include "engine/audio/WavFile.h"

namespace orb {
namespace {

using content::gameSounds;

ClipRef byName(const std::string& name) {
  for (const ClipRef& c : gameSounds().all()) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

bool isMusic(const AudioClip& c) {
  return c.name() == "menu" || c.name().starts_with("run");
}

TEST(GameSounds, EveryNamedClipIsMadeAndTheSameEachTime) {
  EXPECT_EQ(gameSounds().all().size(), content::soundNames().size());
  EXPECT_EQ(&gameSounds(), &gameSounds());
  EXPECT_EQ(content::makeSound("Score"), nullptr);
  for (const std::string& name : content::soundNames()) {
    const ClipRef kept = byName(name);
    ASSERT_NE(kept, nullptr) << name;
    const ClipRef fresh = content::makeSound(name);
    ASSERT_NE(fresh, nullptr) << name;
    EXPECT_EQ(fresh->samples(), kept->samples()) << name << " differs between two makings";
  }
}

// A clip asked for without waiting is made on the worker, then handed out as the kept one.
TEST(GameSounds, AClipAskedForWithoutWaitingArrivesFromTheWorker) {
  EXPECT_EQ(content::soundIfReady("nothing"), nullptr);
  ClipRef clip;
  for (int i = 0; i < 6000 && !clip; ++i) {
    clip = content::soundIfReady("coin");
    if (!clip) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip, content::sound("coin"));
  EXPECT_EQ(clip->samples(), content::makeSound("coin")->samples());
}

TEST(GameSounds, ClipsSoundWithinRangeAndEffectsEndInSilence) {
  for (const ClipRef& c : gameSounds().all()) {
    SCOPED_TRACE(c->name());
    EXPECT_GT(c->rms(), 0.02f) << "audible";
    EXPECT_GE(c->peak(), 0.3f);
    EXPECT_LE(c->peak(), 1.0f);
    EXPECT_TRUE(std::all_of(c->samples().begin(), c->samples().end(),
                            [](float s) { return s >= -1.0f && s <= 1.0f; }));
    EXPECT_EQ(c->sampleRate(), 44100);
    if (isMusic(*c)) {
      EXPECT_EQ(c->channels(), 2);
      EXPECT_GE(c->length(), 8.0f);
      EXPECT_LE(c->length(), 30.0f);
    } else if (c->name() != "fire") {
      EXPECT_EQ(c->channels(), 1);
      EXPECT_LE(c->length(), 1.5f) << "effects are short";
      EXPECT_EQ(c->samples().back(), 0.0f);
      EXPECT_LT(std::fabs(c->samples().front()), 0.01f) << "no click at the start";
    }
  }
}

// Largest jump between neighbouring samples of one channel, and the jump from the last frame back
// to the first: a seamless loop's wrap is no rougher than its inside.
TEST(GameSounds, LoopsWrapWithoutAJump) {
  for (const ClipRef& c :
       {gameSounds().fire, gameSounds().menuMusic, gameSounds().music[0], gameSounds().music[1]}) {
    SCOPED_TRACE(c->name());
    const auto& s = c->samples();
    const size_t ch = static_cast<size_t>(c->channels()), n = c->frames();
    for (size_t k = 0; k < ch; ++k) {
      std::vector<float> steps;
      for (size_t i = 1; i < n; ++i)
        steps.push_back(std::fabs(s[i * ch + k] - s[(i - 1) * ch + k]));
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      const float typical = steps[steps.size() * 99 / 100];
      EXPECT_LE(std::fabs(s[k] - s[(n - 1) * ch + k]), typical) << "channel " << k;
    }
  }
}

// A silent output times each voice by its clip's length: the stand-ins must match the clips.
TEST(GameSounds, SilentStandInsHaveTheClipsShapesAndNoSamples) {
  const auto made = gameSounds().all(), silent = content::silentGameSounds().all();
  ASSERT_EQ(silent.size(), made.size());
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(made[i]->name());
    EXPECT_EQ(silent[i]->name(), made[i]->name());
    EXPECT_EQ(silent[i]->sampleRate(), made[i]->sampleRate());
    EXPECT_EQ(silent[i]->channels(), made[i]->channels());
    EXPECT_EQ(silent[i]->frames(), made[i]->frames());
    EXPECT_EQ(silent[i]->length(), made[i]->length());
    EXPECT_TRUE(silent[i]->samples().empty());
  }
}

TEST(GameSounds, NoTwoClipsAlike) {
  const auto all = gameSounds().all();
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_FALSE(all[i]->frames() == all[j]->frames() && all[i]->samples() == all[j]->samples())
          << all[i]->name() << " and " << all[j]->name();
    }
  }
}

TEST(GameSounds, WrittenAsWavForListeningWhenAsked) {
  const char* dir = std::getenv("ORBITFALL_SOUND_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "set ORBITFALL_SOUND_DIR to write the clips";
  std::filesystem::create_directories(dir);
  for (const ClipRef& c : gameSounds().all()) {
    const auto path = std::filesystem::path(dir) / (c->name() + ".wav");
    const WriteResult r = writeWav(path, *c);
    EXPECT_TRUE(r) << r.error;
    EXPECT_EQ(std::filesystem::file_size(path), 44 + c->samples().size() * 2);
  }
}

}  // namespace
}  // namespace orb
