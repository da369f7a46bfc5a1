// libFuzzer target for the save-file reader. Any input must give either a record or an error with a
// message, never a crash, a read past the end or a large allocation (the sanitizers and libFuzzer's
// memory limit watch for those). A record that reads must write back and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/Log.h"
#include "save/SaveCodec.h"

namespace {
template <class T>
void check(std::span<const std::uint8_t> bytes) {
  auto first = orb::SaveCodec::decode<T>(bytes);
  if (!first) {
    if (first.error().empty() || first.error().size() > 1024) std::abort();
    return;
  }
  const auto again = orb::SaveCodec::encode(first.value());
  auto second = orb::SaveCodec::decode<T>(again);
  if (!second || !(second.value() == first.value())) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const bool muted = [] {
    orb::Log::setEchoToStderr(false);
    return true;
  }();
  (void)muted;
  const std::span<const std::uint8_t> bytes(data, size);
  check<orb::PlayerData>(bytes);
  check<orb::CharactersData>(bytes);
  return 0;
}
