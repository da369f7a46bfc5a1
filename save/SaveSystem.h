#pragma once
// Writes one save record to a named file in the data folder and reads it back. No state, no cache:
// callers read afresh for every value they show and write the whole record after every change.
//
//   SaveData   encodes the record and replaces the file atomically (temporary file in the same
//              folder, flushed, renamed over the old one): a crash or a full disk leaves the old
//              file as it was, and a failure comes back to the caller.
//   LoadData   no record when the file is missing (logged with the full path, nothing created);
//              an error when it exists but cannot be read or holds another class. The error's
//              kind tells a read the system refused (Io: no permission, no free file handle) from
//              a file that is no save record (BadContent: garbage, another class, a folder, too
//              large).
//   LoadDataOrSetAside
//              what the game's screens call: as LoadData, but a file whose content is bad is moved
//              aside as "<name>.corrupt" (numbered when taken) and the answer is SetAside, so the
//              game goes on as after a first launch with the bad file kept for recovery. A file
//              that cannot be read for an I/O reason stays where it is (Unreadable): it may hold
//              the player's progress, so the caller must not write a fresh record over it.
//
// Temporaries of writes cut short by a crash are removed by the next read or write of the name.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "save/SaveCodec.h"
#include "save/SaveResult.h"

namespace orb {

// What a read through the set-aside path found.
template <class T>
struct SaveRead {
  enum class Outcome {
    Record,      // `record` holds the file's record
    NoFile,      // no file yet (a first launch)
    SetAside,    // the content was bad; the file is now "<name>.corrupt..." (`error` says why)
    Unreadable,  // the system refused the read (`error` gives its reason); the file is untouched
  };
  Outcome outcome = Outcome::NoFile;
  std::optional<T> record;
  std::string error;

  // A fresh record may be written in the file's place: there is none, or it was set aside.
  bool mayWrite() const { return outcome != Outcome::Unreadable; }
};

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
    if (!bytes) return SaveError{bytes.error(), bytes.errorKind()};
    if (!bytes.value()) return std::optional<T>();
    auto record = SaveCodec::decode<T>(*bytes.value());
    if (!record)
      return SaveError{path.string() + ": " + record.error(), SaveError::Kind::BadContent};
    return std::optional<T>(std::move(record).value());
  }

  template <class T>
  static SaveRead<T> LoadDataOrSetAside(std::string_view fileName) {
    using Outcome = typename SaveRead<T>::Outcome;
    auto record = LoadData<T>(fileName);
    SaveRead<T> read;
    if (record) {
      read.record = std::move(record).value();
      read.outcome = read.record ? Outcome::Record : Outcome::NoFile;
      return read;
    }
    read.error = record.error();
    if (record.errorKind() == SaveError::Kind::Io) {
      logUnreadable(read.error);
      read.outcome = Outcome::Unreadable;
      return read;
    }
    setAside(fullPath(fileName), read.error);
    read.outcome = Outcome::SetAside;
    return read;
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
  static void logUnreadable(const std::string& why);
};

}  // namespace orb
