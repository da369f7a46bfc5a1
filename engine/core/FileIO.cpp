#include "engine/core/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace orb {
namespace fs = std::filesystem;

namespace {
BeforeRenameHook gBeforeRename = nullptr;

WriteResult failure(const std::string& what, const fs::path& path) {
  return {false, what + " " + path.string() + ": " + std::strerror(errno)};
}

bool writeAll(int fd, const std::uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Makes the rename itself durable: the folder's entry is flushed too.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

void setBeforeRenameHook(BeforeRenameHook hook) {
  gBeforeRename = hook;
}

WriteResult writeFileAtomic(const fs::path& path, const void* data, size_t size) {
  static std::atomic<unsigned> counter{0};
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failure("cannot create", temp);
  bool ok = writeAll(fd, static_cast<const std::uint8_t*>(data), size) && ::fsync(fd) == 0;
  WriteResult result = ok ? WriteResult{} : failure("cannot write", temp);
  if (::close(fd) != 0 && ok) result = failure("cannot close", temp);
  if (result.ok && gBeforeRename && !gBeforeRename(temp)) {
    result = {false, "write interrupted before replacing " + path.string()};
  }
  if (result.ok && ::rename(temp.c_str(), path.c_str()) != 0)
    result = failure("cannot replace", path);
  if (!result.ok) {
    std::error_code ec;
    fs::remove(temp, ec);
    return result;
  }
  syncFolder(path.parent_path());
  return result;
}

WriteResult writeFileAtomic(const fs::path& path, const Bytes& bytes) {
  return writeFileAtomic(path, bytes.data(), bytes.size());
}

WriteResult writeFileAtomic(const fs::path& path, const std::string& text) {
  return writeFileAtomic(path, text.data(), text.size());
}

std::optional<Bytes> readFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> readFileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace orb
