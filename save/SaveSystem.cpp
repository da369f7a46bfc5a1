/*
 * Does the file work beneath the templated load and save functions, and keeps nothing between
 * calls. Its main rule is how failures are sorted: LoadDataOrSetAside leaves the file in place
 * after an Io error but has it renamed after BadContent, so a wrong kind here would move a good
 * file.
 */
#include "save/SaveSystem.h"

#include <string>
#include <system_error>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace orb {
namespace fs = std::filesystem;

namespace {
constexpr int kMaxAsideNumber = 1000;

// "<name>.corrupt", else "<name>.corrupt.1", ".2", ...; empty when all are taken.
fs::path freeAsideName(const fs::path& path) {
  for (int n = 0; n <= kMaxAsideNumber; ++n) {
    fs::path candidate = path;
    candidate += n == 0 ? ".corrupt" : ".corrupt." + std::to_string(n);
    std::error_code ec;
    // Links are not followed, so a dangling link counts as taken. So does a name whose status
    // cannot be read, which keeps the rename from replacing something there.
    if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) return candidate;
  }
  return {};
}
}  // namespace

fs::path SaveSystem::fullPath(std::string_view fileName) {
  return Paths::dataDir() / fileName;
}

SaveResult<void> SaveSystem::writeStream(const fs::path& path,
                                         const std::vector<std::uint8_t>& bytes) {
  WriteResult written = writeFileAtomic(path, bytes);
  if (!written) return SaveError{written.error, SaveError::Kind::Io};
  return {};
}

SaveResult<std::optional<std::vector<std::uint8_t>>> SaveSystem::readStream(const fs::path& path) {
  sweepStaleTemporaries(path);
  CheckedRead read = readFileChecked(path, kMaxFileSize);
  switch (read.status) {
    case CheckedRead::Status::Read:
      return std::optional<std::vector<std::uint8_t>>(
          std::vector<std::uint8_t>(read.content.begin(), read.content.end()));
    case CheckedRead::Status::NotFound:
      Log::line("save file not found in " + path.string());
      return std::optional<std::vector<std::uint8_t>>();
    case CheckedRead::Status::Failed:
      return SaveError{read.error, SaveError::Kind::Io};
    // A folder or an oversized file counts as bad content, so the set-aside path will try to move
    // it.
    case CheckedRead::Status::NotAFile:
    case CheckedRead::Status::TooLarge:
      break;
  }
  return SaveError{read.error, SaveError::Kind::BadContent};
}

void SaveSystem::setAside(const fs::path& path, const std::string& why) {
  const fs::path aside = freeAsideName(path);
  std::error_code ec;
  // Running out of names becomes an error code so that both failures share one log message.
  if (aside.empty()) {
    ec = std::make_error_code(std::errc::file_exists);
  } else {
    fs::rename(path, aside, ec);
  }
  if (ec) {
    Log::line("save file " + path.string() + " cannot be read (" + why +
              ") and could not be moved aside: " + ec.message());
    return;
  }
  Log::line("save file " + path.string() + " cannot be read (" + why + "); moved it to " +
            aside.string());
}

void SaveSystem::logUnreadable(const std::string& why) {
  Log::line("save file cannot be read, left where it is: " + why);
}

SaveResult<void> SaveSystem::DeleteFile(const fs::path& path) {
  std::error_code ec;
  // fs::remove would delete an empty folder, so folders are refused first. A link to a folder is
  // not a folder here, and only the link is removed.
  if (fs::is_directory(fs::symlink_status(path, ec))) {
    return SaveError{"cannot delete " + path.string() + ": it is a folder", SaveError::Kind::Io};
  }
  // For a missing file remove returns false and leaves ec clear, which counts as success.
  fs::remove(path, ec);
  if (ec) {
    return SaveError{"cannot delete " + path.string() + ": " + ec.message(), SaveError::Kind::Io};
  }
  return {};
}

}  // namespace orb
