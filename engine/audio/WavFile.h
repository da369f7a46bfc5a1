#pragma once
// Clips as WAV files (16-bit PCM), so a person can listen to what the synthesiser made.
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/FileIO.h"

namespace orb {

Bytes encodeWav(const AudioClip& clip);
WriteResult writeWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace orb
