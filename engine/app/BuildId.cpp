/*
 * Derives two identity strings. buildId() walks the running program's ELF headers for the linker's
 * note, and falls back to hashing the executable when that yields nothing, as it must under
 * Emscripten, where the walk is compiled out. folderHash() feeds sorted paths and file contents
 * through the same running hash, so its result depends on the order of the bytes added.
 */
#include "engine/app/BuildId.h"

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace orb {

namespace {

// 64-bit FNV-1a. The state carries over between calls, so adding "ab" then "c" equals adding
// "abc", and read block sizes don't affect the result.
struct Fnv {
  std::uint64_t h = 14695981039346656037ull;
  void add(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
      h = (h ^ p[i]) * 1099511628211ull;
  }
  std::string hex() const {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
  }
};

// The main program's NT_GNU_BUILD_ID note; empty without one.
std::string noteBuildId() {
  std::string id;
#ifndef __EMSCRIPTEN__
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The main program is reported with an empty name; returning 0 moves on to the next
        // object.
        if (info->dlpi_name && info->dlpi_name[0]) return 0;  // a shared library
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
          const unsigned char* end = p + ph.p_memsz;
          while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) n;
            std::memcpy(&n, p, sizeof n);
            const unsigned char* name = p + sizeof n;
            // Name and descriptor are padded to 4 bytes: a size of 5 advances 8, a size of 4 stays
            // 4.
            const unsigned char* desc = name + ((n.n_namesz + 3) & ~3u);
            if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0 && desc + n.n_descsz <= end) {
              std::string& s = *static_cast<std::string*>(out);
              for (unsigned k = 0; k < n.n_descsz; ++k) {
                char b[3];
                std::snprintf(b, sizeof b, "%02x", desc[k]);
                s += b;
              }
              return 1;
            }
            p = desc + ((n.n_descsz + 3) & ~3u);
          }
        }
        return 1;
      },
      &id);
#endif
  return id;
}

std::string programFileHash() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  Fnv f;
  std::vector<char> buf(1 << 16);
  // The last, short block makes read() fail but leaves gcount() above zero, so the tail is still
  // hashed.
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
    f.add(buf.data(), static_cast<size_t>(in.gcount()));
  return "exe-" + f.hex();
}

}  // namespace

const std::string& buildId() {
  static const std::string id = [] {
    std::string note = noteBuildId();
    return note.empty() ? programFileHash() : note;
  }();
  return id;
}

std::string folderHash(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  // Directory iteration order is unspecified; sorting keeps the hash repeatable.
  std::sort(files.begin(), files.end());
  Fnv f;
  std::vector<char> buf(1 << 16);
  for (const fs::path& p : files) {
    const std::string rel = p.lexically_relative(dir).generic_string();
    // The extra byte is the terminating zero, which keeps path "a" with content "bc" distinct from
    // "ab" with "c".
    f.add(rel.data(), rel.size() + 1);
    std::ifstream in(p, std::ios::binary);
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
      f.add(buf.data(), static_cast<size_t>(in.gcount()));
  }
  return f.hex();
}

}  // namespace orb
