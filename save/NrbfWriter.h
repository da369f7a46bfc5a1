#pragma once
// Appends the records of a binary object stream to a byte buffer: little-endian integers and
// length-prefixed UTF-8 strings (7-bit variable-length byte count). Knows the records the save
// files need and nothing of the records themselves.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "save/NrbfFormat.h"

namespace orb {

class NrbfWriter {
 public:
  struct Member {
    std::string_view name;
    nrbf::BinaryType type;
    nrbf::PrimitiveType info;  // the primitive (or primitive array element) type
  };

  explicit NrbfWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void header(std::int32_t rootId);
  void library(std::int32_t libraryId, std::string_view name);
  // The record's class description; the member values follow it.
  void classWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                std::initializer_list<Member> members, std::int32_t libraryId);
  void memberReference(std::int32_t idRef);
  void arraySinglePrimitive(std::int32_t objectId, std::span<const std::int32_t> values);
  void messageEnd();

  void int32(std::int32_t v);
  void boolean(bool v) { byte(v ? 1 : 0); }
  void byte(std::uint8_t v) { out_.push_back(v); }
  void string(std::string_view s);

 private:
  void record(nrbf::RecordType t) { byte(static_cast<std::uint8_t>(t)); }

  std::vector<std::uint8_t>& out_;
};

}  // namespace orb
