#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// The suppressions that let window runs end cleanly under the sanitizers must not hide a leak of
// our own: the probe leaks 4242 bytes from its own function and has to fail for it.
TEST(LeakCheck, OurOwnLeakStillFailsWithTheSuppressions) {
#ifndef ORBITFALL_LEAK_PROBE
  GTEST_SKIP() << "the leak check runs in the sanitizer build only";
#else
  std::string out;
  FILE* p = ::popen("ASAN_OPTIONS=detect_leaks=1 " ORBITFALL_LEAK_PROBE " 2>&1", "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 512> buf;
  while (std::fgets(buf.data(), buf.size(), p))
    out += buf.data();
  const int status = ::pclose(p);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("Direct leak of 4242 byte(s)"), std::string::npos) << out;
  EXPECT_NE(out.find("leakOnPurpose"), std::string::npos) << out;
#endif
}

}  // namespace
