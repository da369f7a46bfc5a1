/*
 * Serialises records by appending them to the caller's buffer, with no check on their order. The
 * record methods write a type byte and then their fields; the caller chooses the sequence and
 * writes the member values itself after a class description.
 */
#include "save/NrbfWriter.h"

namespace orb {
using nrbf::BinaryType;
using nrbf::RecordType;

void NrbfWriter::int32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // Shifts fix the byte order whatever the host's is: 258 becomes 02 01 00 00.
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16),
                             static_cast<std::uint8_t>(u >> 24)};
  out_.insert(out_.end(), b, b + 4);
}

void NrbfWriter::string(std::string_view s) {
  auto n = static_cast<std::uint32_t>(s.size());
  // Seven bits at a time, lowest first, with the high bit set while more follow: a length of 300
  // becomes AC 02. The test comes last so that an empty string still gets its one zero byte.
  do {
    const auto low = static_cast<std::uint8_t>(n & 0x7F);
    n >>= 7;
    byte(n ? (low | 0x80) : low);
  } while (n);
  out_.insert(out_.end(), s.begin(), s.end());
}

void NrbfWriter::header(std::int32_t rootId) {
  record(RecordType::SerializationHeader);
  int32(rootId);
  int32(-1);  // HeaderId
  int32(1);   // MajorVersion
  int32(0);   // MinorVersion
}

void NrbfWriter::library(std::int32_t libraryId, std::string_view name) {
  record(RecordType::BinaryLibrary);
  int32(libraryId);
  string(name);
}

void NrbfWriter::classWithMembersAndTypes(std::int32_t objectId, std::string_view className,
                                          std::initializer_list<Member> members,
                                          std::int32_t libraryId) {
  record(RecordType::ClassWithMembersAndTypes);
  int32(objectId);
  string(className);
  int32(static_cast<std::int32_t>(members.size()));
  // Names, type bytes and extra type bytes form three separate runs, so the loops cannot be merged
  // into one.
  for (const Member& m : members)
    string(m.name);
  for (const Member& m : members)
    byte(static_cast<std::uint8_t>(m.type));
  for (const Member& m : members) {
    // Other member types have no extra byte; their info is ignored.
    if (m.type == BinaryType::Primitive || m.type == BinaryType::PrimitiveArray) {
      byte(static_cast<std::uint8_t>(m.info));
    }
  }
  int32(libraryId);
}

void NrbfWriter::memberReference(std::int32_t idRef) {
  record(RecordType::MemberReference);
  int32(idRef);
}

void NrbfWriter::arraySinglePrimitive(std::int32_t objectId, std::span<const std::int32_t> values) {
  record(RecordType::ArraySinglePrimitive);
  int32(objectId);
  int32(static_cast<std::int32_t>(values.size()));
  byte(static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32));
  const size_t at = out_.size();
  out_.resize(at + values.size() * 4);
  // Taken after the resize, which may move the storage. Three values add 12 bytes.
  std::uint8_t* p = out_.data() + at;
  for (std::int32_t v : values) {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u >> 16);
    p[3] = static_cast<std::uint8_t>(u >> 24);
    p += 4;
  }
}

void NrbfWriter::messageEnd() {
  record(RecordType::MessageEnd);
}

}  // namespace orb
