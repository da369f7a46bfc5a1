#pragma once
// Whether two values hold the very same bits: what a memo that must give exactly what the work
// would give compares its inputs with (-0 is not 0, and a NaN is itself only bit for bit). For
// plain numbers, vectors and matrices without padding (GLM's, Bullet's).
#include <cstring>

namespace orb {

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace orb
