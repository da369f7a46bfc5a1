#pragma once
// Synthesised clips kept on disk between launches, one file per recipe in a folder of the user's
// cache ("<name>-<recipe hash>.clip"). A changed recipe (or synthesis) has another hash, so a stale
// clip is never read; storing a clip removes the files of the recipe's earlier hashes. A missing,
// short or damaged file is a miss: the clip is made again and stored over it.
#include <filesystem>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/FileIO.h"

namespace orb {

class ClipCache {
 public:
  // An empty folder turns the cache off: every get() synthesises.
  explicit ClipCache(std::filesystem::path folder);

  // The clip of `recipe`: read from the folder, or made and stored there. Safe to call from
  // several threads for different recipes (it never logs: `error`, when given, gets what failed).
  ClipRef get(const SoundRecipe& recipe, std::string* error = nullptr) const;
  // Null on a miss.
  ClipRef load(const SoundRecipe& recipe) const;
  // What failed when the file cannot be written; the game plays on without it.
  WriteResult store(const SoundRecipe& recipe, const AudioClip& clip) const;

  std::filesystem::path fileFor(const SoundRecipe& recipe) const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace orb
