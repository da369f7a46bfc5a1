#pragma once
// Generation-checked ids. A slot's generation changes when what it holds is freed, so an old id
// resolves to nothing instead of to whatever now lives in the slot. Generation 0 is "no object".
#include <cstdint>
#include <functional>

namespace orb {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t gen = 0;
  bool valid() const { return gen != 0; }
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

struct ComponentId {
  std::uint32_t index = 0;
  std::uint32_t gen = 0;
  bool valid() const { return gen != 0; }
  friend bool operator==(const ComponentId&, const ComponentId&) = default;
};

}  // namespace orb
