#pragma once
// One parsed binary object stream: its objects by id, their member values, and where each lies in
// the bytes. Strings and array contents are views into the parsed bytes, which must outlive it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "save/NrbfFormat.h"

namespace orb {

struct NrbfValue {
  enum class Kind : std::uint8_t { Primitive, Null, Reference };
  std::uint64_t bits = 0;    // Primitive: the little-endian value (0 for Char and Decimal);
                             // Reference: the referenced object id
  std::uint32_t offset = 0;  // where the value starts in the stream
  Kind kind = Kind::Null;
  nrbf::PrimitiveType type = nrbf::PrimitiveType::Null;  // Primitive only

  std::int32_t refId() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
};

struct NrbfMemberType {
  nrbf::BinaryType type = nrbf::BinaryType::Object;
  nrbf::PrimitiveType info = nrbf::PrimitiveType::Null;  // Primitive and PrimitiveArray only
};

// A class description, shared by every object of the class in the stream.
struct NrbfClassInfo {
  std::int32_t id = 0;  // the object id of the record that described it
  std::string_view name;
  std::uint32_t firstMember = 0;  // into NrbfStream::memberNames / memberTypes
  std::uint32_t memberCount = 0;
};

struct NrbfObject {
  enum class Kind : std::uint8_t { Class, PrimitiveArray, String, OtherArray };
  std::int32_t id = 0;
  std::uint32_t offset = 0;  // where the object's record starts
  Kind kind = Kind::Class;
  nrbf::PrimitiveType elementType = nrbf::PrimitiveType::Null;  // PrimitiveArray
  std::uint32_t classInfo = 0;   // Class: index into NrbfStream::classes
  std::uint32_t firstValue = 0;  // Class: index into NrbfStream::values, one per member
  std::uint32_t length = 0;      // PrimitiveArray: number of elements
  std::uint32_t dataOffset = 0;  // PrimitiveArray: where the elements start
};

struct NrbfStream {
  std::span<const std::uint8_t> bytes;
  std::int32_t rootId = 0;
  std::vector<NrbfObject> objects;  // sorted by id once parsed
  std::vector<NrbfClassInfo> classes;
  std::vector<std::string_view> memberNames;
  std::vector<NrbfMemberType> memberTypes;
  std::vector<NrbfValue> values;

  // Null when no object has that id.
  const NrbfObject* find(std::int32_t id) const;
  const NrbfClassInfo& classOf(const NrbfObject& object) const { return classes[object.classInfo]; }
  // The value of the member of that name (the first, should a writer repeat one); null when the
  // class has no such member.
  const NrbfValue* member(const NrbfObject& object, std::string_view name) const;
  const NrbfMemberType* memberType(const NrbfObject& object, std::string_view name) const;
};

}  // namespace orb
