#pragma once
// The debug log: plain text lines. Every line goes to stderr (unless muted, as tests do) and to an
// in-memory sink that tests read back. Any thread may write.
#include <string>
#include <string_view>
#include <vector>

namespace orb {

class Log {
 public:
  static void line(std::string_view text);

  // A copy of the in-memory sink, oldest first. It keeps the most recent lines only (kMaxLines).
  static std::vector<std::string> lines();
  static void clear();
  static void setEchoToStderr(bool echo);
  // Number of lines in the sink that contain `fragment`.
  static int count(std::string_view fragment);

  static constexpr size_t kMaxLines = 4096;
};

}  // namespace orb
