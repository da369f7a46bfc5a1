#pragma once
// Checks of invariants that stay on in every build, release included. A broken one is a bug in
// the calling code that would otherwise go on to corrupt the scene or touch freed memory, so the
// program says where and why on stderr and aborts at once.
//
//   ORB_CHECK(indices.size() % 3 == 0, "meshes are triangle lists");
//
// Not for anything outside input can cause (files, the command line): those get errors.

namespace orb::detail {
[[noreturn]] void checkFailed(const char* condition, const char* message, const char* file,
                              int line);
}  // namespace orb::detail

#define ORB_CHECK(condition, message)                                        \
  do {                                                                       \
    if (!(condition)) [[unlikely]] {                                         \
      ::orb::detail::checkFailed(#condition, (message), __FILE__, __LINE__); \
    }                                                                        \
  } while (false)
