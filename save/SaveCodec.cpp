/*
 * Turns the save records into binary object streams and back. Encoding drives an NrbfWriter
 * through a fixed sequence of records. Decoding parses the whole stream first, then resolves the
 * root object, checks its class and fetches the members by name, so their order in the file does
 * not matter. The first failure ends a decode, and the messages built here name the byte offset
 * they concern.
 */
#include "save/SaveCodec.h"

#include <string>

#include "save/NrbfReader.h"
#include "save/NrbfWriter.h"

namespace orb {
using nrbf::BinaryType;
using nrbf::PrimitiveType;

namespace {
constexpr std::string_view kPlayerClass = "PlayerData";
constexpr std::string_view kCharactersClass = "CharactersData";

// Object numbers of the game's own layout: the record, its library, the characters array.
constexpr std::int32_t kRecordId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kArrayId = 3;

// These names and types must agree with the member lists that encode writes and with the names
// that decode asks for; a rename touches all three.
constexpr NrbfReader::KnownMember kPlayerMembers[] = {
    {"score", {BinaryType::Primitive, PrimitiveType::Int32}},
    {"coins", {BinaryType::Primitive, PrimitiveType::Int32}},
    {"tutorialViewed", {BinaryType::Primitive, PrimitiveType::Boolean}},
};
constexpr NrbfReader::KnownMember kCharactersMembers[] = {
    {"characters", {BinaryType::PrimitiveArray, PrimitiveType::Int32}},
};
constexpr NrbfReader::KnownClass kKnownClasses[] = {
    {kPlayerClass, kPlayerMembers},
    {kCharactersClass, kCharactersMembers},
};

std::string at(std::uint32_t offset) {
  return "byte " + std::to_string(offset) + ": ";
}

std::string describe(const NrbfValue& v) {
  switch (v.kind) {
    case NrbfValue::Kind::Null:
      return "null";
    case NrbfValue::Kind::Reference:
      return "a reference to object " + std::to_string(v.refId());
    case NrbfValue::Kind::Primitive:
      break;
  }
  return "a primitive of type " + std::to_string(static_cast<int>(v.type));
}

// The kind is checked before the name because classInfo has a meaning for Class objects only;
// looking up the class of a string or an array would give an unrelated entry or none.
SaveResult<const NrbfObject*> rootRecord(const NrbfStream& s, std::string_view className) {
  const NrbfObject* root = s.find(s.rootId);
  if (!root) {
    // A missing object has no offset of its own, so the message points at the root id in the
    // header, which sits at byte 1, after the one-byte record type.
    return SaveError{"byte 1: the stream's root object " + std::to_string(s.rootId) +
                     " is missing"};
  }
  const std::string want(className);
  if (root->kind != NrbfObject::Kind::Class) {
    return SaveError{at(root->offset) + "the stream holds " +
                     (root->kind == NrbfObject::Kind::String ? "a string" : "an array") +
                     ", not a " + want};
  }
  std::string_view name = s.classOf(*root).name;
  if (name != className) {
    return SaveError{at(root->offset) + "the stream holds class " + NrbfReader::quote(name) +
                     ", not " + want};
  }
  return root;
}

SaveResult<const NrbfValue*> member(const NrbfStream& s, const NrbfObject& record,
                                    std::string_view className, std::string_view name) {
  if (const NrbfValue* v = s.member(record, name)) return v;
  return SaveError{at(record.offset) + std::string(className) + " has no member '" +
                   std::string(name) + "'"};
}

// A missing member passes on the error from member(). typeName brings its own article because it
// goes straight into the message, as in "expected an Int32, found null".
SaveResult<const NrbfValue*> primitiveMember(const NrbfStream& s, const NrbfObject& record,
                                             std::string_view className, std::string_view name,
                                             PrimitiveType type, const char* typeName) {
  auto v = member(s, record, className, name);
  if (!v) return v;
  const NrbfValue& value = *v.value();
  if (value.kind != NrbfValue::Kind::Primitive || value.type != type) {
    return SaveError{at(value.offset) + "member '" + std::string(name) + "' of " +
                     std::string(className) + ": expected " + typeName + ", found " +
                     describe(value)};
  }
  return v;
}

// Shifts make the result independent of the host's byte order and of how p is aligned: FE FF FF FF
// gives -2. Four bytes must be readable at p.
std::int32_t int32At(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                   std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}
}  // namespace

std::vector<std::uint8_t> SaveCodec::encode(const PlayerData& data) {
  std::vector<std::uint8_t> out;
  out.reserve(192);
  NrbfWriter w(out);
  w.header(kRecordId);
  w.library(kLibraryId, kLibraryName);
  w.classWithMembersAndTypes(kRecordId, kPlayerClass,
                             {{"score", BinaryType::Primitive, PrimitiveType::Int32},
                              {"coins", BinaryType::Primitive, PrimitiveType::Int32},
                              {"tutorialViewed", BinaryType::Primitive, PrimitiveType::Boolean}},
                             kLibraryId);
  // The values carry no names or type tags, so they must follow the order of the member list
  // above: 4 + 4 + 1 = 9 bytes.
  w.int32(data.getScore());
  w.int32(data.getCoins());
  w.boolean(data.getTutorialViewed());
  w.messageEnd();
  return out;
}

std::vector<std::uint8_t> SaveCodec::encode(const CharactersData& data) {
  std::vector<std::uint8_t> out;
  // Four bytes per character on top of the fixed part. This spares reallocations and sets no
  // limit.
  out.reserve(192 + data.getCharacters().size() * 4);
  NrbfWriter w(out);
  w.header(kRecordId);
  w.library(kLibraryId, kLibraryName);
  w.classWithMembersAndTypes(kRecordId, kCharactersClass,
                             {{"characters", BinaryType::PrimitiveArray, PrimitiveType::Int32}},
                             kLibraryId);
  // The member's value is only a reference; the array record after it must bear the same id, or
  // decode cannot find the array.
  w.memberReference(kArrayId);
  w.arraySinglePrimitive(kArrayId, data.getCharacters());
  w.messageEnd();
  return out;
}

template <>
SaveResult<PlayerData> SaveCodec::decode<PlayerData>(std::span<const std::uint8_t> bytes) {
  auto stream = NrbfReader::parse(bytes, kKnownClasses);
  // Only the message is carried over, so the error takes the default kind, BadContent, as do the
  // ones below.
  if (!stream) return SaveError{stream.error()};
  const NrbfStream& s = stream.value();
  auto root = rootRecord(s, kPlayerClass);
  if (!root) return SaveError{root.error()};
  const NrbfObject& record = *root.value();
  auto score = primitiveMember(s, record, kPlayerClass, "score", PrimitiveType::Int32, "an Int32");
  if (!score) return SaveError{score.error()};
  auto coins = primitiveMember(s, record, kPlayerClass, "coins", PrimitiveType::Int32, "an Int32");
  if (!coins) return SaveError{coins.error()};
  auto viewed = primitiveMember(s, record, kPlayerClass, "tutorialViewed", PrimitiveType::Boolean,
                                "a Boolean");
  if (!viewed) return SaveError{viewed.error()};
  // The cast keeps the low 32 bits, which restores negative numbers: 0xFFFFFFFF becomes -1.
  return PlayerData(static_cast<std::int32_t>(score.value()->bits),
                    static_cast<std::int32_t>(coins.value()->bits), viewed.value()->bits != 0);
}

template <>
SaveResult<CharactersData> SaveCodec::decode<CharactersData>(std::span<const std::uint8_t> bytes) {
  auto stream = NrbfReader::parse(bytes, kKnownClasses);
  if (!stream) return SaveError{stream.error()};
  const NrbfStream& s = stream.value();
  auto root = rootRecord(s, kCharactersClass);
  if (!root) return SaveError{root.error()};
  auto v = member(s, *root.value(), kCharactersClass, "characters");
  if (!v) return SaveError{v.error()};
  const NrbfValue& value = *v.value();
  const std::string where = at(value.offset) + "member 'characters' of CharactersData: ";
  // A null member ends here too, reported as "found null".
  if (value.kind != NrbfValue::Kind::Reference) {
    return SaveError{where + "expected an Int32 array, found " + describe(value)};
  }
  // Looked up by id, so the array may stand anywhere in the stream.
  const NrbfObject* array = s.find(value.refId());
  if (!array) {
    return SaveError{where + "refers to object " + std::to_string(value.refId()) +
                     ", which the stream does not hold"};
  }
  // The element type matters as much as the kind, because the loop below steps four bytes per
  // element.
  if (array->kind != NrbfObject::Kind::PrimitiveArray ||
      array->elementType != PrimitiveType::Int32) {
    return SaveError{where + "expected an Int32 array, found another object at byte " +
                     std::to_string(array->offset)};
  }
  // length and dataOffset are taken from the parse as they are and must describe bytes within the
  // stream. Element k starts at dataOffset + 4 * k, so element 3 is 12 bytes in; a length of zero
  // gives an empty list.
  std::vector<std::int32_t> characters(array->length);
  const std::uint8_t* p = s.bytes.data() + array->dataOffset;
  for (std::int32_t& c : characters) {
    c = int32At(p);
    p += 4;
  }
  CharactersData data(std::vector<std::int32_t>{});
  data.setCharacters(std::move(characters));
  return data;
}

}  // namespace orb
