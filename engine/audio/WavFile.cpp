/*
 * Builds the whole WAV image in memory, a 44-byte header and then the samples, low byte first, and
 * passes it to the atomic writer in one piece.
 */
#include "engine/audio/WavFile.h"

#include <cmath>

namespace orb {

namespace {
void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putTag(Bytes& b, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

Bytes encodeWav(const AudioClip& clip) {
  const auto channels = static_cast<std::uint32_t>(clip.channels());
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  Bytes b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // Counts what follows these first 8 bytes: the other 36 header bytes and the samples, so 100
  // samples give 236.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // integer PCM
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * channels * 2);
  put16(b, channels * 2);
  put16(b, 16);
  putTag(b, "data");
  put32(b, dataBytes);
  for (float s : clip.samples()) {
    // Scaling by 32767, not 32768, keeps a full-scale +1 inside int16: 1 gives 32767 and -1 gives
    // -32767.
    const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));  // clips hold [-1, 1]
    put16(b, static_cast<std::uint16_t>(v));
  }
  return b;
}

WriteResult writeWav(const std::filesystem::path& path, const AudioClip& clip) {
  return writeFileAtomic(path, encodeWav(clip));
}

}  // namespace orb
