/*
 * Reports a broken invariant on stderr, flushed first because abort need not flush streams, then
 * ends the process.
 */
#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>

namespace orb::detail {

void checkFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: broken invariant: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace orb::detail
