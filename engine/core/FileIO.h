#pragma once
// Whole-file reads and atomic whole-file writes. A write goes to a temporary file in the same
// folder, is flushed to the disk and then renamed over the target, so a crash or a full disk never
// leaves a truncated file behind: readers see either the old content or the new.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orb {

using Bytes = std::vector<std::uint8_t>;

struct WriteResult {
  bool ok = true;
  std::string error;  // what failed, with the path; empty when ok
  explicit operator bool() const { return ok; }
};

// Test seam: when set, called after the temporary file is complete and before the rename; returning
// false makes the write fail there (as a crash or power cut at that point would).
using BeforeRenameHook = bool (*)(const std::filesystem::path& temp);
void setBeforeRenameHook(BeforeRenameHook hook);

WriteResult writeFileAtomic(const std::filesystem::path& path, const void* data, size_t size);
WriteResult writeFileAtomic(const std::filesystem::path& path, const Bytes& bytes);
WriteResult writeFileAtomic(const std::filesystem::path& path, const std::string& text);

// Nothing when the file is missing or unreadable.
std::optional<Bytes> readFileBytes(const std::filesystem::path& path);
std::optional<std::string> readFileText(const std::filesystem::path& path);

}  // namespace orb
