#pragma once
// The save layer reports failures as values: a bad file or a failed write must never take the game
// loop down, and the caller decides what the player sees.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orb {

struct SaveError {
  // Io: the system could not write or read the file (no permission, no free file handle, a full
  // disk); the file may be perfectly good. BadContent: the file was read and is no save record.
  enum class Kind { Io, BadContent };
  std::string message;  // what failed and where (path, or byte offset in a stream)
  Kind kind = Kind::BadContent;
};

template <class T>
class [[nodiscard]] SaveResult {
 public:
  SaveResult(T value) : v_(std::move(value)) {}
  SaveResult(SaveError error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only when !ok().
  const std::string& error() const { return std::get<1>(v_).message; }
  SaveError::Kind errorKind() const { return std::get<1>(v_).kind; }

 private:
  std::variant<T, SaveError> v_;
};

template <>
class [[nodiscard]] SaveResult<void> {
 public:
  SaveResult() = default;
  SaveResult(SaveError error) : error_(std::move(error)) {}

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_->message; }
  SaveError::Kind errorKind() const { return error_->kind; }

 private:
  std::optional<SaveError> error_;
};

}  // namespace orb
