#include "engine/core/FileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace orb {
namespace fs = std::filesystem;

namespace {
BeforeRenameHook gBeforeRename = nullptr;
constexpr int kMaxLinkHops = 40;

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
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Follows symbolic links to the name that is really written; empty when they loop.
fs::path followLinks(fs::path path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path target = fs::read_symlink(path, ec);
    if (ec) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {};
}

// "<name>.tmp" + pid + "-" + counter: the pid tells a sweep whether the writer still runs.
const std::string kTempMark = ".tmp";

std::optional<pid_t> writerOf(const std::string& name, const std::string& base) {
  const std::string prefix = base + kTempMark;
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  const std::string rest = name.substr(prefix.size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return std::nullopt;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return std::nullopt;
  }
  if (dash > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

bool running(pid_t pid) {
  return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// Writes into a file with no name yet, so a crash while writing leaves nothing behind; the name
// appears only once the content is complete. -1 when the file system cannot do that.
int openUnnamed(const fs::path& folder) {
#ifdef O_TMPFILE
  return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
#else
  (void)folder;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

bool linkUnnamed(int fd, const fs::path& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}
}  // namespace

void setBeforeRenameHook(BeforeRenameHook hook) {
  gBeforeRename = hook;
}

std::string describeFileType(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return "a regular file";
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::symlink:
      return "a symbolic link";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

void sweepStaleTemporaries(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string base = path.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::optional<pid_t> writer = writerOf(name, base);
    if (!writer || running(*writer)) continue;
    std::error_code ignored;
    if (fs::is_regular_file(it->symlink_status(ignored))) fs::remove(it->path(), ignored);
  }
}

WriteResult writeFileAtomic(const fs::path& requested, const void* data, size_t size) {
  static std::atomic<unsigned> counter{0};
  const fs::path path = followLinks(requested);
  if (path.empty()) return {false, "cannot write " + requested.string() + ": its links loop"};
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(path, ec).type();
  if (type != fs::file_type::not_found && type != fs::file_type::regular) {
    std::string where = requested.string();
    if (path != requested) where += " (a link to " + path.string() + ")";
    return {false,
            "cannot write " + where + ": it is " + describeFileType(type) + ", not a regular file"};
  }
  sweepStaleTemporaries(path);

  fs::path temp = path;
  temp += kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  WriteResult result;
  bool linked = false;
  if (int fd = openUnnamed(path.parent_path()); fd >= 0) {
    if (!writeAll(fd, bytes, size) || ::fsync(fd) != 0) {
      result = failure("cannot write", path);
    } else {
      linked = linkUnnamed(fd, temp);
    }
    ::close(fd);
    if (!result.ok) return result;
  }
  if (!linked) {  // no unnamed files here (or no /proc): a named temporary from the start
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failure("cannot create", temp);
    bool ok = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    result = ok ? WriteResult{} : failure("cannot write", temp);
    if (::close(fd) != 0 && ok) result = failure("cannot close", temp);
  }
  if (result.ok && gBeforeRename && !gBeforeRename(temp)) {
    result = {false, "write interrupted before replacing " + path.string()};
  }
  if (result.ok && ::rename(temp.c_str(), path.c_str()) != 0)
    result = failure("cannot replace", path);
  if (!result.ok) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return result;
  }
  syncFolder(path.parent_path());
#ifdef __EMSCRIPTEN__
  // In a page the files live in memory; the page copies them to IndexedDB, or a reload loses them.
  EM_ASM({
    if (Module.orbitfallPersist) Module.orbitfallPersist();
  });
#endif
  return result;
}

WriteResult writeFileAtomic(const fs::path& path, const Bytes& bytes) {
  return writeFileAtomic(path, bytes.data(), bytes.size());
}

WriteResult writeFileAtomic(const fs::path& path, const std::string& text) {
  return writeFileAtomic(path, text.data(), text.size());
}

namespace {

// The whole stream, to its end, in large reads (a character at a time cost the sound cache a
// tenth of a second at every start).
template <class Out>
std::optional<Out> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Out out;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size < (std::uintmax_t{1} << 32)) out.reserve(static_cast<size_t>(size));
  std::vector<char> buf(std::size_t{1} << 16);  // not on the stack: a page's stack is small
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
    out.insert(out.end(), buf.data(), buf.data() + in.gcount());
  if (in.bad()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<Bytes> readFileBytes(const fs::path& path) {
  return readAll<Bytes>(path);
}

std::optional<std::string> readFileText(const fs::path& path) {
  return readAll<std::string>(path);
}

CheckedRead readFileChecked(const fs::path& path, std::uintmax_t maxSize) {
  using Status = CheckedRead::Status;
  CheckedRead r;
  auto fail = [&](Status status, const std::string& what) {
    r.status = status;
    r.content.clear();
    r.error = path.string() + ": " + what;
    return r;
  };
  auto notAFile = [&](fs::file_type type) {
    return fail(Status::NotAFile, "is " + describeFileType(type) + ", not a regular file");
  };
  auto tooLarge = [&] {
    return fail(Status::TooLarge, "larger than " + std::to_string(maxSize) + " bytes");
  };
  // Looked at before opening: opening a FIFO would wait for a writer, a device may do anything.
  std::error_code ec;
  const fs::file_status before = fs::status(path, ec);
  if (before.type() == fs::file_type::not_found) return fail(Status::NotFound, "no such file");
  if (ec) return fail(Status::Failed, "cannot look it up: " + ec.message());
  if (before.type() != fs::file_type::regular) return notAFile(before.type());

  // O_NONBLOCK: should it have been swapped for a FIFO since, the open still returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return fail(Status::NotFound, "no such file");
    return fail(Status::Failed, std::string("cannot open it: ") + std::strerror(errno));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return fail(Status::Failed, std::string("cannot look it up: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return notAFile(fs::status(path, ec).type());
  if (static_cast<std::uintmax_t>(st.st_size) > maxSize) return tooLarge();

  // Read to the end, which may come later than the size said (a file still growing).
  r.content.resize(static_cast<size_t>(st.st_size) + 1);
  size_t have = 0;
  for (;;) {
    if (have == r.content.size()) {
      if (have > maxSize) return tooLarge();
      r.content.resize(std::min<std::uintmax_t>(maxSize + 1, have * 2 + 4096));
    }
    const ssize_t n = ::read(fd, r.content.data() + have, r.content.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(Status::Failed, std::string("cannot read it: ") + std::strerror(errno));
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (have > maxSize) return tooLarge();
  r.content.resize(have);
  return r;
}

}  // namespace orb
