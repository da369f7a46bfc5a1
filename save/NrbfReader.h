#pragma once
// Parses a binary object stream without trusting it. Every record kind a writer may emit for plain
// serializable classes is walked (header, libraries, the class records with and without member
// types, class-with-id, strings, the array records, references and nulls); nothing is built from
// the stream but the parse tables of NrbfStream. Every length and count is checked against the
// bytes that remain before anything is allocated, so memory stays proportional to the input, and
// nesting is bounded. A malformed stream yields an error naming the byte offset and what was
// expected.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "save/NrbfStream.h"
#include "save/SaveResult.h"

namespace orb {

class NrbfReader {
 public:
  struct KnownMember {
    std::string_view name;
    NrbfMemberType type;
  };
  // Member types of a class the caller reads. Needed for records that omit member types (a writer
  // sending "types when needed"): their primitive values are untyped, so only a reader that knows
  // the class can walk them.
  struct KnownClass {
    std::string_view name;
    std::span<const KnownMember> members;
  };

  static constexpr int kMaxDepth = 64;

  static SaveResult<NrbfStream> parse(std::span<const std::uint8_t> bytes,
                                      std::span<const KnownClass> known);

  // Text from a stream made fit for a message: quoted, printable ASCII only, long names cut.
  static std::string quote(std::string_view text);

 private:
  NrbfReader(std::span<const std::uint8_t> bytes, std::span<const KnownClass> known);

  bool stream();
  bool objectRecord(std::uint8_t type, size_t at, std::int32_t& id);
  bool classRecord(nrbf::RecordType type, size_t at, std::int32_t& id);
  bool classWithId(size_t at, std::int32_t& id);
  bool findClass(std::int32_t id, std::uint32_t& classIndex);
  bool classInfo(std::int32_t& id, std::uint32_t& classIndex);
  bool memberTypeInfo(const NrbfClassInfo& info);
  bool knownMemberTypes(size_t at, const NrbfClassInfo& info);
  bool members(size_t at, std::int32_t id, std::uint32_t classIndex);
  bool valueRecord(bool inArray, NrbfValue& out, std::uint32_t& nullRun);
  bool elements(std::uint64_t count, const NrbfMemberType& type);
  bool binaryArray(size_t at, std::int32_t& id);
  bool arraySinglePrimitive(size_t at, std::int32_t& id);
  bool arraySingleRecords(size_t at, std::int32_t& id);
  bool library();
  bool additionalInfo(nrbf::BinaryType type, nrbf::PrimitiveType& info);
  bool primitive(nrbf::PrimitiveType type, NrbfValue& out);
  bool primitiveRun(nrbf::PrimitiveType type, std::uint64_t count);
  bool primitiveType(nrbf::PrimitiveType& out, const char* what);

  bool need(size_t n, const char* what);
  bool u8(std::uint8_t& v, const char* what);
  bool i32(std::int32_t& v, const char* what);
  bool count(std::int32_t& v, const char* what);
  bool string(std::string_view& v, const char* what);
  bool fail(size_t at, std::string what);
  size_t remaining() const { return bytes_.size() - pos_; }

  std::span<const std::uint8_t> bytes_;
  std::span<const KnownClass> known_;
  size_t pos_ = 0;
  int depth_ = 0;
  NrbfStream out_;
  std::unordered_map<std::int32_t, std::uint32_t> classById_;  // id -> classes, built lazily
  size_t indexed_ = 0;                                         // classes already in classById_
  std::string error_;
};

}  // namespace orb
