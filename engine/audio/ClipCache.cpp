/*
 * Keeps synthesised clips as files made of a fixed header followed by raw float samples. A request
 * tries the file first; if that does not pass the checks, the clip is synthesised, stored and
 * returned even when the storing failed. The recipe's hash is in both the file name and the
 * header, and loading checks the header's copy against the recipe again.
 */
#include "engine/audio/ClipCache.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace orb {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'O', 'R', 'B', 'C', 'L', 'I', 'P', '1'};

// Native byte order: the cache belongs to one machine.
struct Header {
  char magic[8];
  std::uint64_t hash;
  std::int32_t sampleRate;
  std::int32_t channels;
  std::uint64_t samples;
};

std::string safeName(const std::string& name) {
  std::string s;
  for (char c : name)
    s += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
  return s;
}

// Files of this recipe stored under another hash.
void removeStale(const fs::path& folder, const std::string& stem, const fs::path& keep) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (entry.path() != keep && file.starts_with(stem + "-") && file.ends_with(".clip")) {
      fs::remove(entry.path(), ec);
    }
  }
}

}  // namespace

ClipCache::ClipCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path ClipCache::fileFor(const SoundRecipe& recipe) const {
  // Sixteen hex digits and the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(recipeHash(recipe)));
  return folder_ / (safeName(recipe.name) + "-" + hex + ".clip");
}

ClipRef ClipCache::get(const SoundRecipe& recipe, std::string* error) const {
  if (ClipRef kept = load(recipe)) return kept;
  ClipRef made = synthesize(recipe);
  // The error is written only on failure, so a caller must clear its string beforehand. With the
  // cache off it gets that reason.
  if (WriteResult r = store(recipe, *made); !r && error) *error = r.error;
  return made;
}

ClipRef ClipCache::load(const SoundRecipe& recipe) const {
  if (folder_.empty()) return nullptr;
  const std::optional<Bytes> bytes = readFileBytes(fileFor(recipe));
  Header h;
  if (!bytes || bytes->size() < sizeof h) return nullptr;
  std::memcpy(&h, bytes->data(), sizeof h);
  const size_t body = bytes->size() - sizeof h;
  // The sample count must match what follows the header: 4000 bytes after it must be declared as
  // 1000 samples. This also bounds the allocation below by the file's real size, whatever a
  // damaged header says.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.hash != recipeHash(recipe) ||
      body % sizeof(float) != 0 || h.samples != body / sizeof(float)) {
    return nullptr;
  }
  std::vector<float> samples(h.samples);
  std::memcpy(samples.data(), bytes->data() + sizeof h, body);
  try {
    return std::make_shared<const AudioClip>(recipe.name, h.sampleRate, h.channels,
                                             std::move(samples));
  } catch (const std::invalid_argument&) {
    return nullptr;  // a damaged header: make it again
  }
}

WriteResult ClipCache::store(const SoundRecipe& recipe, const AudioClip& clip) const {
  if (folder_.empty()) return {false, "the cache is off"};
  std::error_code ec;
  // The outcome in ec is not read; what store() reports comes from the write below.
  fs::create_directories(folder_, ec);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.hash = recipeHash(recipe);
  h.sampleRate = clip.sampleRate();
  h.channels = clip.channels();
  h.samples = clip.samples().size();
  Bytes bytes(sizeof h + clip.samples().size() * sizeof(float));
  std::memcpy(bytes.data(), &h, sizeof h);
  std::memcpy(bytes.data() + sizeof h, clip.samples().data(),
              clip.samples().size() * sizeof(float));
  const fs::path file = fileFor(recipe);
  WriteResult r = writeFileAtomic(file, bytes);
  // Only after a successful write, so a failed one leaves the earlier files in place.
  if (r) removeStale(folder_, safeName(recipe.name), file);
  return r;
}

}  // namespace orb
