// Clips kept on disk: read back sample for sample, never stale, never trusted when damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/ClipCache.h"
#include "engine/core/FileIO.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

// Frequency is the only thing that varies, so two blips share a name but are different recipes,
// which is what the replacement test needs.
SoundRecipe blip(float frequency) {
  return {"blip", 0.5f,
          EffectScore{.seconds = 0.05f,
                      .tones = {{{.frequency = frequency, .duration = 0.03f, .volume = 0.4f}}}}};
}

// Each test gets an empty folder of its own, cleared before as well as after in case an earlier
// run was cut short. dir must stay declared ahead of cache, which is built from it.
class ClipCacheTest : public ::testing::Test {
 protected:
  ClipCacheTest() {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~ClipCacheTest() override { fs::remove_all(dir); }

  size_t filesIn() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
      ++n;
    return n;
  }

  const fs::path dir =
      fs::temp_directory_path() /
      ("orbitfall-clipcache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ClipCache cache{dir};
};

// load() only looks on disk and returns null on a miss, while get() makes the clip and stores it.
// The stored samples must match a fresh synthesis exactly.
TEST_F(ClipCacheTest, AStoredClipIsReadBackSampleForSample) {
  const SoundRecipe r = blip(880.0f);
  EXPECT_EQ(cache.load(r), nullptr);
  const ClipRef made = cache.get(r);
  ASSERT_TRUE(fs::exists(cache.fileFor(r)));
  const ClipRef read = cache.load(r);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name(), "blip");
  EXPECT_EQ(read->channels(), made->channels());
  EXPECT_EQ(read->sampleRate(), made->sampleRate());
  EXPECT_EQ(read->samples(), made->samples());
  EXPECT_EQ(read->samples(), synthesize(r)->samples());
}

TEST_F(ClipCacheTest, AChangedRecipeIsMadeAfreshAndReplacesTheOldFile) {
  const SoundRecipe before = blip(880.0f), after = blip(660.0f);
  EXPECT_NE(recipeHash(before), recipeHash(after));
  cache.get(before);
  EXPECT_EQ(cache.load(after), nullptr) << "never the old recipe's clip";
  EXPECT_EQ(cache.get(after)->samples(), synthesize(after)->samples());
  EXPECT_FALSE(fs::exists(cache.fileFor(before)));
  // Both recipes are named "blip", so the new file takes the old one's place and the folder does
  // not grow with each change.
  EXPECT_EQ(filesIn(), 1u);
}

TEST_F(ClipCacheTest, ADamagedFileIsAMissAndIsWrittenAgain) {
  const SoundRecipe r = blip(880.0f);
  const ClipRef made = cache.get(r);
  const Bytes whole = *readFileBytes(cache.fileFor(r));
  // Each entry breaks a good file in one way: cut inside the header, cut by 4 bytes at the end, a
  // wrong first byte, or an impossible channel count.
  const std::vector<Bytes> damaged = {
      Bytes(whole.begin(), whole.begin() + 10),  // shorter than the header
      Bytes(whole.begin(), whole.end() - 4),     // a sample missing
      [&] {
        Bytes b = whole;
        b[0] = 'X';
        return b;
      }(),  // not a clip file
      [&] {
        Bytes b = whole;
        b[20] = 7;
        return b;
      }(),  // seven channels
  };
  for (const Bytes& bytes : damaged) {
    ASSERT_TRUE(writeFileAtomic(cache.fileFor(r), bytes));
    EXPECT_EQ(cache.load(r), nullptr);
    // get() has to make the clip again and also repair the file, which the load() after it
    // confirms.
    EXPECT_EQ(cache.get(r)->samples(), made->samples());
    ASSERT_NE(cache.load(r), nullptr) << "written again";
  }
}

TEST_F(ClipCacheTest, AnUnwritableFolderStillGivesTheClip) {
  const ClipCache blocked(dir / "file" / "sub");
  // A plain file now stands where the cache's parent folder would be, so neither the folder nor
  // anything in it can be created.
  std::ofstream(dir / "file") << "in the way";
  std::string error;
  const ClipRef clip = blocked.get(blip(440.0f), &error);
  ASSERT_NE(clip, nullptr);
  // The error is filled in although a clip came back, so callers must not take a message to mean
  // that there is no clip.
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ClipCache({}).get(blip(440.0f))->samples(), clip->samples()) << "cache off";
}

}  // namespace
}  // namespace orb
