/*
 * Encodes a tiny clip and reads the bytes back at their fixed offsets, then checks which samples
 * and shapes a clip accepts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio/WavFile.h"

namespace orb {
namespace {

// Least significant byte first. The top byte is made unsigned before its shift, because a value of
// 128 or more shifted by 24 does not fit a signed int.
std::uint32_t read32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(WavFile, HeaderAndSamplesAreSixteenBitPcm) {
  const AudioClip clip("w", 22050, 2, {1.0f, -1.0f, 0.0f, 0.5f});
  const Bytes b = encodeWav(clip);
  ASSERT_EQ(b.size(), 44u + 8u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The RIFF size leaves out the 8 bytes up to and including itself.
  EXPECT_EQ(read32(b, 4), 44u + 8u - 8u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(b[22], 2);                   // channels
  EXPECT_EQ(read32(b, 24), 22050u);      // frames per second
  EXPECT_EQ(read32(b, 28), 22050u * 4);  // bytes per second
  EXPECT_EQ(b[34], 16);                  // bits per sample
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(read32(b, 40), 8u);
  auto sample = [&](size_t i) {
    return static_cast<std::int16_t>(b[44 + 2 * i] | b[45 + 2 * i] << 8);
  };
  EXPECT_EQ(sample(0), 32767);
  // Scaling by 32767 keeps both signs symmetric, so -32768 is not used for -1. Half gives 16383.5,
  // which rounds to 16384.
  EXPECT_EQ(sample(1), -32767);
  EXPECT_EQ(sample(2), 0);
  EXPECT_EQ(sample(3), 16384);
}

TEST(AudioClip, SamplesAreKeptInRangeAndBadShapesRefused) {
  const AudioClip c("c", 1000, 1, {2.0f, -3.0f, std::nanf(""), 0.25f});
  EXPECT_EQ(c.samples(), (std::vector<float>{1.0f, -1.0f, 0.0f, 0.25f}));
  EXPECT_FLOAT_EQ(c.length(), 0.004f);
  EXPECT_THROW(AudioClip("c", 0, 1, {}), std::invalid_argument);
  EXPECT_THROW(AudioClip("c", 1000, 3, {}), std::invalid_argument);
  // One sample cannot fill a frame of two channels.
  EXPECT_THROW(AudioClip("c", 1000, 2, {0.0f}), std::invalid_argument);
}

}  // namespace
}  // namespace orb
