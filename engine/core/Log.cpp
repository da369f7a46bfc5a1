#include "engine/core/Log.h"

#include <cstdio>

namespace orb {
namespace {
struct Sink {
  std::vector<std::string> lines;
  bool echo = true;
};
Sink& sink() {
  static Sink s;
  return s;
}
}  // namespace

void Log::line(std::string_view text) {
  Sink& s = sink();
  if (s.echo) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.emplace_back(text);
}

const std::vector<std::string>& Log::lines() {
  return sink().lines;
}
void Log::clear() {
  sink().lines.clear();
}
void Log::setEchoToStderr(bool echo) {
  sink().echo = echo;
}

int Log::count(std::string_view fragment) {
  int n = 0;
  for (const auto& l : sink().lines)
    n += l.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace orb
