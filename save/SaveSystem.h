#pragma once
// Writes one save record to a named file in the data folder and reads it back. No state, no cache:
// callers read afresh for every value they show and write the whole record after every change.
//
//   SaveData   encodes the record and replaces the file atomically (temporary file in the same
//              folder, flushed, renamed over the old one): a crash or a full disk leaves the old
//              file as it was, and a failure comes back to the caller.
//   LoadData   no record when the file is missing (logged with the full path, nothing created);
//              an error when it exists but cannot be read or holds another class.
//   LoadDataOrSetAside
//              what the game's screens call: as LoadData, but an unreadable file is moved aside as
//              "<name>.corrupt" (numbered when taken) and the answer is no record, so the game goes
//              on as after a first launch and the bad file is kept for recovery.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "save/SaveCodec.h"
#include "save/SaveResult.h"

namespace orb {

class SaveSystem {
 public:
  // Larger files are refused unread: a save file is about a hundred bytes plus four per character.
  static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t(1) << 20;

  template <class T>
  static SaveResult<void> SaveData(const T& data, std::string_view fileName) {
    return writeStream(fullPath(fileName), SaveCodec::encode(data));
  }

  template <class T>
  static SaveResult<std::optional<T>> LoadData(std::string_view fileName) {
    const std::filesystem::path path = fullPath(fileName);
    auto bytes = readStream(path);
    if (!bytes) return SaveError{bytes.error()};
    if (!bytes.value()) return std::optional<T>();
    auto record = SaveCodec::decode<T>(*bytes.value());
    if (!record) return SaveError{path.string() + ": " + record.error()};
    return std::optional<T>(std::move(record).value());
  }

  template <class T>
  static std::optional<T> LoadDataOrSetAside(std::string_view fileName) {
    auto record = LoadData<T>(fileName);
    if (record) return std::move(record).value();
    setAside(fullPath(fileName), record.error());
    return std::nullopt;
  }

  // `path` is taken as it is, not joined to the data folder. A missing file is no error.
  static SaveResult<void> DeleteFile(const std::filesystem::path& path);

  // The data folder joined with the file name.
  static std::filesystem::path fullPath(std::string_view fileName);

 private:
  static SaveResult<void> writeStream(const std::filesystem::path& path,
                                      const std::vector<std::uint8_t>& bytes);
  // No bytes (and the log line) when the file does not exist.
  static SaveResult<std::optional<std::vector<std::uint8_t>>> readStream(
      const std::filesystem::path& path);
  static void setAside(const std::filesystem::path& path, const std::string& why);
};

}  // namespace orb
