// Leaks on purpose, built with the sanitizer build's leak suppressions: the leak check must still
// report it (tests/lint/LeakCheckTest.cpp), so the suppressions hide other libraries' leaks only.
#include <cstdio>
#include <cstdlib>

namespace {
[[gnu::noinline]] void* leakOnPurpose() {
  void* p = std::malloc(4242);
  std::printf("leaked %p\n", p);
  return p;
}
}  // namespace

int main() {
  leakOnPurpose();
  return 0;
}
