/*
 * Looks up objects of a parsed stream by binary search on their id, and members by a linear scan
 * of their class's names.
 */
#include "save/NrbfStream.h"

#include <algorithm>

namespace orb {

const NrbfObject* NrbfStream::find(std::int32_t id) const {
  // Relies on objects being sorted by id. lower_bound stops at the first id not below the wanted
  // one, so a gap must still be told from a hit.
  auto it = std::lower_bound(objects.begin(), objects.end(), id,
                             [](const NrbfObject& o, std::int32_t v) { return o.id < v; });
  return it != objects.end() && it->id == id ? &*it : nullptr;
}

namespace {
// Index of the member within its class, or -1.
long memberIndex(const NrbfStream& s, const NrbfObject& object, std::string_view name) {
  if (object.kind != NrbfObject::Kind::Class) return -1;
  const NrbfClassInfo& c = s.classOf(object);
  for (std::uint32_t i = 0; i < c.memberCount; ++i) {
    if (s.memberNames[c.firstMember + i] == name) return static_cast<long>(i);
  }
  return -1;
}
}  // namespace

const NrbfValue* NrbfStream::member(const NrbfObject& object, std::string_view name) const {
  long i = memberIndex(*this, object, name);
  // The position is relative to the class: with firstValue 10, member 2 has its value at index 12.
  return i < 0 ? nullptr : &values[object.firstValue + static_cast<std::uint32_t>(i)];
}

const NrbfMemberType* NrbfStream::memberType(const NrbfObject& object,
                                             std::string_view name) const {
  long i = memberIndex(*this, object, name);
  return i < 0 ? nullptr
               : &memberTypes[classOf(object).firstMember + static_cast<std::uint32_t>(i)];
}

}  // namespace orb
