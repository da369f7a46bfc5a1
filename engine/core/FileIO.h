#pragma once
// Whole-file reads and atomic whole-file writes.
//
// A write goes to an unnamed temporary file in the target's folder, is flushed to the disk, linked
// in under a temporary name and renamed over the target, so a crash or a full disk never leaves a
// truncated file behind: readers see either the old content or the new. A crash can at most leave
// the short-lived temporary name ("<name>.tmp<pid>-<n>"); the next write or checked read of the
// same name removes those whose process is gone. Writes go only to regular files or new names: a
// symbolic link is written through (its target is replaced, the link stays), anything else (a
// folder, a device, a FIFO) is refused.
//
// A checked read opens nothing but a regular file (a FIFO or a device is refused without blocking
// or reading), refuses files over a size cap, and says which of these failed.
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

// Removes temporaries of writes to `path` left by processes that no longer run.
void sweepStaleTemporaries(const std::filesystem::path& path);

// Nothing when the file is missing or unreadable.
std::optional<Bytes> readFileBytes(const std::filesystem::path& path);
std::optional<std::string> readFileText(const std::filesystem::path& path);

struct CheckedRead {
  enum class Status {
    Read,      // `content` holds the whole file
    NotFound,  // no such file (or a link to nothing)
    NotAFile,  // a folder, FIFO, device or socket: never opened for reading
    TooLarge,  // over the cap
    Failed,    // the system could not open or read it (permissions, no free file handle, ...)
  };
  Status status = Status::Read;
  std::string content;
  std::string error;  // "<path>: <what>", with the system's reason for Failed; empty when Read
  explicit operator bool() const { return status == Status::Read; }
};

CheckedRead readFileChecked(const std::filesystem::path& path, std::uintmax_t maxSize);

// "a folder", "a FIFO", "a character device", ... for messages.
std::string describeFileType(std::filesystem::file_type type);

}  // namespace orb
