/*
 * Keeps the log in one process-wide sink, whose mutex every method holds while it touches the
 * lines or the echo flag.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace orb {
namespace {
// Lines may come from any thread (the advertising network's events arrive on its own).
struct Sink {
  std::mutex mutex;
  std::vector<std::string> lines;
  bool echo = true;
};
// Built on first use, so logging works even during static initialisation.
Sink& sink() {
  static Sink s;
  return s;
}
}  // namespace

void Log::line(std::string_view text) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  // Dropping half at once keeps the costly front erase rare: at 4096 lines the oldest 2048 go,
  // making room for this line and 2047 more.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.emplace_back(text);
}

std::vector<std::string> Log::lines() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return s.lines;
}
void Log::clear() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}
void Log::setEchoToStderr(bool echo) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

int Log::count(std::string_view fragment) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  int n = 0;
  for (const auto& l : s.lines)
    n += l.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace orb
