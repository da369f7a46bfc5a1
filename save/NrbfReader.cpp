/*
 * Walks a byte span once from front to back and fills tables of classes, member names, member
 * types, objects and values. parse() runs stream(), which reads the header and then top-level
 * records until MessageEnd; objectRecord() picks the handler for a record, and handlers reach
 * nested objects through valueRecord(), which calls objectRecord() again. They share the cursor
 * pos_ and the tables in out_, which refer to each other by index. A method that returns false has
 * left a message in error_, and its callers return at once. Names are views into the input, so the
 * input must outlive the result.
 */
#include "save/NrbfReader.h"

#include <algorithm>
#include <limits>

namespace orb {
using nrbf::BinaryArrayType;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

namespace {
constexpr std::uint64_t kMaxElements = std::uint64_t(1) << 40;
// Bounds the loops in binaryArray() that read one length, and for some array types one lower
// bound, per dimension.
constexpr std::int32_t kMaxRank = 32;

// Takes the raw byte because it may match no enumerator; such a byte falls out of the switch and
// is named "unknown", so an error message can be built for it too.
const char* recordName(std::uint8_t t) {
  switch (static_cast<RecordType>(t)) {
    case RecordType::SerializationHeader:
      return "SerializationHeader";
    case RecordType::ClassWithId:
      return "ClassWithId";
    case RecordType::SystemClassWithMembers:
      return "SystemClassWithMembers";
    case RecordType::ClassWithMembers:
      return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes:
      return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes:
      return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString:
      return "BinaryObjectString";
    case RecordType::BinaryArray:
      return "BinaryArray";
    case RecordType::MemberPrimitiveTyped:
      return "MemberPrimitiveTyped";
    case RecordType::MemberReference:
      return "MemberReference";
    case RecordType::ObjectNull:
      return "ObjectNull";
    case RecordType::MessageEnd:
      return "MessageEnd";
    case RecordType::BinaryLibrary:
      return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256:
      return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple:
      return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive:
      return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject:
      return "ArraySingleObject";
    case RecordType::ArraySingleString:
      return "ArraySingleString";
    case RecordType::MethodCall:
      return "MethodCall";
    case RecordType::MethodReturn:
      return "MethodReturn";
  }
  return "unknown";
}

std::string found(std::uint8_t t) {
  return "found record type " + std::to_string(t) + " (" + recordName(t) + ")";
}

// Must accept the same records as the switch in objectRecord(): stream() and valueRecord() ask
// here first and then hand the record over. A kind added in one place has to be added in the
// other.
bool isObjectRecord(std::uint8_t t) {
  switch (static_cast<RecordType>(t)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Looks at no more than the first 48 bytes, each of which gives one character or a four-character
// escape. A newline after an a comes out as 'a\x0a'. Quote and backslash are escaped as well, so
// the text cannot be mistaken for the closing quote or for an escape.
std::string NrbfReader::quote(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "'";
  for (size_t i = 0; i < s.size() && i < 48; ++i) {
    // Unsigned, since a plain char may be negative from 0x80 up, and the shift below would then
    // index outside hex.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (s.size() > 48) out += "...";
  return out + "'";
}

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`; 0 when `lead` cannot start one.
size_t utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could start only overlong forms, so
  // they all end at 0. 0xF4 is the last lead byte that can stay within U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Ties one nesting level to a scope, so the counter goes down again on each return path, failures
// included.
struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
};
}  // namespace

NrbfReader::NrbfReader(std::span<const std::uint8_t> bytes, std::span<const KnownClass> known)
    : bytes_(bytes), known_(known) {
  // Offsets in the tables count from the start of this span, so it travels with the result.
  out_.bytes = bytes;
}

SaveResult<NrbfStream> NrbfReader::parse(std::span<const std::uint8_t> bytes,
                                         std::span<const KnownClass> known) {
  // Offsets are stored as 32-bit values. With longer input refused here, the casts of pos_ and at
  // further down lose nothing.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
    return SaveError{"stream of " + std::to_string(bytes.size()) + " bytes is too large"};
  }
  NrbfReader reader(bytes, known);
  if (!reader.stream()) return SaveError{std::move(reader.error_)};
  return std::move(reader.out_);
}

// Returns false so that a caller can write "return fail(...)". The position is passed in because
// the cursor has often moved past the offending bytes already.
bool NrbfReader::fail(size_t at, std::string what) {
  error_ = "byte " + std::to_string(at) + ": " + std::move(what);
  return false;
}

// Checks without moving the cursor. Comparing n with what remains, rather than adding it to pos_,
// keeps a huge n from wrapping. With two bytes left, an i32 for HeaderId reports "expected
// HeaderId (4 bytes), but the stream ends after 2".
bool NrbfReader::need(size_t n, const char* what) {
  if (remaining() >= n) return true;
  return fail(pos_,
              std::string("expected ") + what + " (" + std::to_string(n) +
                  " bytes), but the stream ends " +
                  (remaining() ? "after " + std::to_string(remaining()) : std::string("here")));
}

bool NrbfReader::u8(std::uint8_t& v, const char* what) {
  if (!need(1, what)) return false;
  v = bytes_[pos_++];
  return true;
}

bool NrbfReader::i32(std::int32_t& v, const char* what) {
  if (!need(4, what)) return false;
  const std::uint8_t* p = bytes_.data() + pos_;
  // Built byte by byte, lowest first, so the host's byte order does not matter: 2C 01 00 00 gives
  // 300. The unsigned casts keep the shift by 24 out of the sign bit.
  v = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
  pos_ += 4;
  return true;
}

bool NrbfReader::count(std::int32_t& v, const char* what) {
  // Kept because i32() moves the cursor, while the message should name the first byte of the
  // number.
  const size_t at = pos_;
  if (!i32(v, what)) return false;
  if (v < 0) return fail(at, std::string("expected ") + what + " >= 0, found " + std::to_string(v));
  return true;
}

// Reads a length in groups of seven bits, lowest first, where a set top bit means another byte
// follows; AC 02 gives 44 + (2 << 7) = 300. The result is a view into the input, not a copy, and
// its bytes are not checked as UTF-8.
bool NrbfReader::string(std::string_view& v, const char* what) {
  const size_t at = pos_;
  std::uint32_t length = 0;
  // The loop needs no bound of its own: the test on the fifth byte also refuses a set continuation
  // bit, so i does not get past 4 and the shift stays at 28 or less.
  for (int i = 0;; ++i) {
    std::uint8_t b = 0;
    if (!need(1, "a string length")) return false;
    b = bytes_[pos_++];
    // At most five bytes, and the fifth holds only the top bits of a 31-bit length.
    if (i == 4 && (b & 0xF8) != 0) {
      return fail(at, std::string("expected the length of ") + what +
                          " as a 7-bit encoded length of at most 5 bytes");
    }
    length |= std::uint32_t(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) break;
  }
  if (!need(length, what)) return false;
  v = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  pos_ += length;
  return true;
}

bool NrbfReader::stream() {
  std::uint8_t type = 0;
  if (!u8(type, "the SerializationHeader record")) return false;
  if (type != static_cast<std::uint8_t>(RecordType::SerializationHeader)) {
    return fail(0, "expected the SerializationHeader record (0), " + found(type));
  }
  std::int32_t headerId = 0, major = 0, minor = 0;
  if (!i32(out_.rootId, "RootId") || !i32(headerId, "HeaderId") || !i32(major, "MajorVersion") ||
      !i32(minor, "MinorVersion")) {
    return false;
  }
  if (major != 1 || minor != 0) {
    // Byte 9 is where MajorVersion starts: one byte of record type, then four each for RootId and
    // HeaderId.
    return fail(9, "expected format version 1.0, found " + std::to_string(major) + "." +
                       std::to_string(minor));
  }
  for (;;) {
    const size_t at = pos_;
    std::uint8_t record = 0;
    if (!u8(record, "a record or MessageEnd")) return false;
    if (record == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
    if (record == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
      if (!library()) return false;
      continue;
    }
    if (!isObjectRecord(record)) {
      return fail(at, "expected an object, a library or MessageEnd, " + found(record));
    }
    // objectRecord() reports the id for the sake of valueRecord(), which turns it into a
    // reference; at the top level it is not used.
    std::int32_t id = 0;
    if (!objectRecord(record, at, id)) return false;
  }
  auto& objects = out_.objects;
  // Ordering by id puts duplicates side by side, and the offset breaks ties so that the earlier
  // definition comes first. Id 3 at byte 40 and again at byte 90 is reported at 90, with 40 as the
  // first place.
  auto byIdThenPlace = [](const NrbfObject& a, const NrbfObject& b) {
    return a.id != b.id ? a.id < b.id : a.offset < b.offset;
  };
  // Streams whose ids already rise in reading order skip the sort.
  if (!std::is_sorted(objects.begin(), objects.end(), byIdThenPlace)) {
    std::sort(objects.begin(), objects.end(), byIdThenPlace);
  }
  for (size_t i = 1; i < objects.size(); ++i) {
    if (objects[i].id == objects[i - 1].id) {
      return fail(objects[i].offset, "object id " + std::to_string(objects[i].id) +
                                         " is defined twice (first at byte " +
                                         std::to_string(objects[i - 1].offset) + ")");
    }
  }
  return true;
}

// Expects the type byte to be consumed, with at as its position and the cursor just behind it.
// Nesting recurses from here through members() or elements() and valueRecord() back to here, so
// the depth limit also bounds the call stack: level 64 is accepted, level 65 fails.
bool NrbfReader::objectRecord(std::uint8_t type, size_t at, std::int32_t& id) {
  DepthGuard guard(depth_);
  if (depth_ > kMaxDepth) {
    return fail(at, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
  }
  switch (static_cast<RecordType>(type)) {
    case RecordType::ClassWithId:
      return classWithId(at, id);
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
      return classRecord(static_cast<RecordType>(type), at, id);
    case RecordType::BinaryObjectString: {
      std::string_view value;
      if (!i32(id, "ObjectId") || !string(value, "a string value")) return false;
      // The text is walked to move the cursor and then dropped. The object keeps the offset of its
      // record byte, from where the string can be read again.
      NrbfObject o;
      o.id = id;
      o.offset = static_cast<std::uint32_t>(at);
      o.kind = NrbfObject::Kind::String;
      out_.objects.push_back(o);
      return true;
    }
    case RecordType::BinaryArray:
      return binaryArray(at, id);
    case RecordType::ArraySinglePrimitive:
      return arraySinglePrimitive(at, id);
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return arraySingleRecords(at, id);
    default:
      return fail(at, "expected an object record, " + found(type));
  }
}

// The calls follow the order of the fields in the stream: names, then types if present, then the
// library id if there is one. Types must be complete before members() runs, because it needs them
// to know how each value is laid out, and because nested classes append to the same tables.
bool NrbfReader::classRecord(RecordType type, size_t at, std::int32_t& id) {
  const bool typed = type == RecordType::ClassWithMembersAndTypes ||
                     type == RecordType::SystemClassWithMembersAndTypes;
  const bool system = type == RecordType::SystemClassWithMembers ||
                      type == RecordType::SystemClassWithMembersAndTypes;
  std::uint32_t classIndex = 0;
  if (!classInfo(id, classIndex)) return false;
  if (typed && !memberTypeInfo(out_.classes[classIndex])) return false;
  std::int32_t libraryId = 0;
  if (!system && !i32(libraryId, "LibraryId")) return false;
  if (!typed && !knownMemberTypes(at, out_.classes[classIndex])) return false;
  return members(at, id, classIndex);
}

// Reuses the layout of an earlier class record, named by that record's object id, and adds an
// object with its own id and values. No new class entry is made.
bool NrbfReader::classWithId(size_t at, std::int32_t& id) {
  std::int32_t metadataId = 0;
  if (!i32(id, "ObjectId") || !i32(metadataId, "MetadataId")) return false;
  std::uint32_t classIndex = 0;
  if (!findClass(metadataId, classIndex)) {
    return fail(at, "ClassWithId refers to class metadata " + std::to_string(metadataId) +
                        ", which no earlier record describes");
  }
  return members(at, id, classIndex);
}

// A short list is searched; past that an index by id keeps many ClassWithId records linear.
bool NrbfReader::findClass(std::int32_t id, std::uint32_t& classIndex) {
  constexpr size_t kScanLimit = 16;
  const auto& classes = out_.classes;
  if (classById_.empty() && classes.size() <= kScanLimit) {
    // Searched from the back so that the latest class wins if an id occurs twice; the map below
    // agrees, as later entries overwrite earlier ones.
    for (size_t i = classes.size(); i-- > 0;) {
      if (classes[i].id == id) {
        classIndex = static_cast<std::uint32_t>(i);
        return true;
      }
    }
    return false;
  }
  // Adds just the classes that arrived since the last call. If 17 were indexed then and there are
  // 20 now, entries 17 to 19 are added, so a class is put into the map once.
  for (size_t i = indexed_; i < classes.size(); ++i) {
    classById_[classes[i].id] = static_cast<std::uint32_t>(i);
  }
  indexed_ = classes.size();
  auto it = classById_.find(id);
  if (it == classById_.end()) return false;
  classIndex = it->second;
  return true;
}

bool NrbfReader::classInfo(std::int32_t& id, std::uint32_t& classIndex) {
  NrbfClassInfo info;
  std::int32_t memberCount = 0;
  if (!i32(id, "ObjectId") || !string(info.name, "a class name") ||
      !count(memberCount, "MemberCount")) {
    return false;
  }
  // Each member name takes at least its length byte.
  if (static_cast<size_t>(memberCount) > remaining()) {
    // The count has just been read, so its first byte lies four bytes back.
    return fail(pos_ - 4, "MemberCount " + std::to_string(memberCount) + " exceeds the " +
                              std::to_string(remaining()) + " bytes that remain");
  }
  info.id = id;
  // One start index serves both memberNames and memberTypes, so each class must add as many types
  // as names. After a class of two members, the next starts at 2 in both tables.
  info.firstMember = static_cast<std::uint32_t>(out_.memberNames.size());
  info.memberCount = static_cast<std::uint32_t>(memberCount);
  for (std::int32_t i = 0; i < memberCount; ++i) {
    std::string_view name;
    if (!string(name, "a member name")) return false;
    out_.memberNames.push_back(name);
  }
  // Callers get an index rather than a pointer, since the vector may move its storage when nested
  // classes are added.
  classIndex = static_cast<std::uint32_t>(out_.classes.size());
  out_.classes.push_back(info);
  return true;
}

bool NrbfReader::memberTypeInfo(const NrbfClassInfo& info) {
  if (!need(info.memberCount, "the members' BinaryTypeEnums")) return false;
  const size_t first = out_.memberTypes.size();
  for (std::uint32_t i = 0; i < info.memberCount; ++i) {
    const std::uint8_t b = bytes_[pos_];
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      return fail(pos_, "expected a BinaryTypeEnum (0-7), found " + std::to_string(b));
    }
    // Moved on after the check, so that a failure names the offending byte itself.
    ++pos_;
    NrbfMemberType t;
    t.type = static_cast<BinaryType>(b);
    out_.memberTypes.push_back(t);
  }
  // A second pass is needed because the stream holds the type bytes of all members first, and only
  // then the extra data of those members that have any, in the same order.
  for (std::uint32_t i = 0; i < info.memberCount; ++i) {
    NrbfMemberType& t = out_.memberTypes[first + i];
    if (!additionalInfo(t.type, t.info)) return false;
  }
  return true;
}

// Stands in for memberTypeInfo() when the record has no types, and consumes no bytes. Types are
// added in the order of the stream's names, not of the known list, so a writer may order members
// differently or leave some out; an unknown name fails, as its value could not be walked.
bool NrbfReader::knownMemberTypes(size_t at, const NrbfClassInfo& info) {
  auto cls = std::find_if(known_.begin(), known_.end(),
                          [&](const KnownClass& k) { return k.name == info.name; });
  if (cls == known_.end()) {
    return fail(at, "class " + quote(info.name) +
                        " carries no member types and is not a class this game reads");
  }
  for (std::uint32_t i = 0; i < info.memberCount; ++i) {
    std::string_view name = out_.memberNames[info.firstMember + i];
    auto m = std::find_if(cls->members.begin(), cls->members.end(),
                          [&](const KnownMember& k) { return k.name == name; });
    if (m == cls->members.end()) {
      return fail(at, "member " + quote(name) + " of class " + quote(info.name) +
                          " carries no type and is not a member this game reads");
    }
    out_.memberTypes.push_back(m->type);
  }
  return true;
}

bool NrbfReader::members(size_t at, std::int32_t id, std::uint32_t classIndex) {
  // A copy, because nested class records append to out_.classes and would leave a reference
  // dangling.
  const NrbfClassInfo info = out_.classes[classIndex];
  // Every value takes at least one byte: this bounds what a ClassWithId can make us allocate.
  if (info.memberCount > remaining()) {
    return fail(pos_, "the " + std::to_string(info.memberCount) + " member values of class " +
                          quote(info.name) + " need more than the " + std::to_string(remaining()) +
                          " bytes that remain");
  }
  NrbfObject o;
  o.id = id;
  o.offset = static_cast<std::uint32_t>(at);
  o.kind = NrbfObject::Kind::Class;
  o.classInfo = classIndex;
  o.firstValue = static_cast<std::uint32_t>(out_.values.size());
  // Added before its values are read, so an outer object precedes the ones nested in it.
  out_.objects.push_back(o);
  // Reserved up front: nested objects append their own values while these are read.
  out_.values.resize(out_.values.size() + info.memberCount);
  for (std::uint32_t i = 0; i < info.memberCount; ++i) {
    const NrbfMemberType type = out_.memberTypes[info.firstMember + i];
    NrbfValue v;
    std::uint32_t nullRun = 0;
    // A primitive member stands bare in the stream, without a record byte; a value of another
    // declared type starts with one.
    const bool ok = type.type == BinaryType::Primitive ? primitive(type.info, v)
                                                       : valueRecord(false, v, nullRun);
    if (!ok) return false;
    // Stored by index after the read, since nested objects may have moved the vector. An outer
    // object with three values from slot 0 holds 0 to 2; an object nested in its second member
    // takes slots from 3 on, and the outer's third value still lands in slot 2.
    out_.values[o.firstValue + i] = v;
  }
  return true;
}

// Reads one value, or in an array possibly a run of nulls. nullRun is written just for a run, so
// the caller must pass it in as 0 to tell the cases apart.
bool NrbfReader::valueRecord(bool inArray, NrbfValue& out, std::uint32_t& nullRun) {
  for (;;) {
    const size_t at = pos_;
    std::uint8_t record = 0;
    if (!u8(record, "a value record")) return false;
    out.offset = static_cast<std::uint32_t>(at);
    switch (static_cast<RecordType>(record)) {
      case RecordType::BinaryLibrary:
        if (!library()) return false;
        continue;  // a library may precede the object that uses it
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType type{};
        if (!primitiveType(type, "the PrimitiveTypeEnum of a value") || !primitive(type, out)) {
          return false;
        }
        // primitive() has set the offset to the value's own first byte; this puts it back to the
        // record byte, as for the other records here.
        out.offset = static_cast<std::uint32_t>(at);
        return true;
      }
      case RecordType::MemberReference: {
        std::int32_t ref = 0;
        if (!i32(ref, "IdRef")) return false;
        out.kind = NrbfValue::Kind::Reference;
        // Left unresolved, as the target may come later in the stream; nothing in this class
        // checks that an object has this id. The 32 bits are not sign-extended, so id -1 is held
        // as 0xFFFFFFFF.
        out.bits = static_cast<std::uint32_t>(ref);
        return true;
      }
      case RecordType::ObjectNull:
        out.kind = NrbfValue::Kind::Null;
        return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        // A member has a single slot, and members() does not look at the run's length.
        if (!inArray) return fail(at, "a run of nulls may stand only among array elements");
        std::int32_t n = 0;
        if (record == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
          std::uint8_t small = 0;
          if (!u8(small, "NullCount")) return false;
          n = small;
        } else if (!count(n, "NullCount")) {
          return false;
        }
        // elements() takes a nullRun of 0 to mean one ordinary value, so an empty run would be
        // counted as an element.
        if (n == 0) return fail(at, "a run of nulls must hold at least one");
        out.kind = NrbfValue::Kind::Null;
        nullRun = static_cast<std::uint32_t>(n);
        return true;
      }
      default:
        break;
    }
    if (!isObjectRecord(record)) return fail(at, "expected a value, " + found(record));
    std::int32_t id = 0;
    if (!objectRecord(record, at, id)) return false;
    // An object written in place becomes a reference to its id, so users of the tables see it in
    // the same form as a MemberReference.
    out.kind = NrbfValue::Kind::Reference;
    out.bits = static_cast<std::uint32_t>(id);
    return true;
  }
}

// Checks and skips n elements. Their values are not kept, though objects nested among them are
// added to the tables.
bool NrbfReader::elements(std::uint64_t n, const NrbfMemberType& type) {
  if (type.type == BinaryType::Primitive) return primitiveRun(type.info, n);
  // Walked one record at a time: each takes at least one byte, and a run of nulls stands for many.
  std::uint64_t left = n;
  while (left > 0) {
    NrbfValue v;
    std::uint32_t nullRun = 0;
    if (!valueRecord(true, v, nullRun)) return false;
    // Five elements given as a reference, a run of three nulls and a string leave 4, then 1, then
    // 0. A run of four in place of the three would already... overrun nothing, but then no element
    // is left for the string.
    const std::uint64_t used = nullRun ? nullRun : 1;
    if (used > left) {
      return fail(v.offset, "a run of " + std::to_string(used) + " nulls overruns the " +
                                std::to_string(left) + " array elements left");
    }
    left -= used;
  }
  return true;
}

bool NrbfReader::binaryArray(size_t at, std::int32_t& id) {
  std::uint8_t arrayType = 0;
  std::int32_t rank = 0;
  if (!i32(id, "ObjectId")) return false;
  const size_t typeAt = pos_;
  if (!u8(arrayType, "BinaryArrayTypeEnum")) return false;
  if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
    return fail(typeAt, "expected a BinaryArrayTypeEnum (0-5), found " + std::to_string(arrayType));
  }
  const size_t rankAt = pos_;
  if (!count(rank, "Rank")) return false;
  if (rank < 1 || rank > kMaxRank) {
    return fail(rankAt, "expected a Rank of 1 to " + std::to_string(kMaxRank) + ", found " +
                            std::to_string(rank));
  }
  std::uint64_t total = 1;
  bool tooMany = false;
  std::int32_t firstLength = 0;
  for (std::int32_t r = 0; r < rank; ++r) {
    std::int32_t length = 0;
    if (!count(length, "an array length")) return false;
    if (r == 0) firstLength = length;
    // One empty dimension makes the whole array empty: lengths 5, 0, 7 give 5, then 0, and the 7
    // is read but no longer multiplied.
    if (length == 0) {
      total = 0;
      tooMany = false;
    } else if (total != 0) {
      total *= static_cast<std::uint64_t>(length);
      if (total > kMaxElements) {
        tooMany = true;
        total = kMaxElements + 1;
      }
    }
  }
  // Relies on the enum's order, in which the array types that carry lower bounds come last. The
  // bounds are read to move the cursor and then dropped; they may be negative, hence i32() and not
  // count().
  const bool offsets = arrayType >= static_cast<std::uint8_t>(BinaryArrayType::SingleOffset);
  for (std::int32_t r = 0; offsets && r < rank; ++r) {
    std::int32_t lowerBound = 0;
    if (!i32(lowerBound, "a lower bound")) return false;
  }
  const size_t elementAt = pos_;
  std::uint8_t element = 0;
  if (!u8(element, "the elements' BinaryTypeEnum")) return false;
  if (element > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
    return fail(elementAt, "expected a BinaryTypeEnum (0-7), found " + std::to_string(element));
  }
  NrbfMemberType type;
  type.type = static_cast<BinaryType>(element);
  if (!additionalInfo(type.type, type.info)) return false;
  if (tooMany) return fail(at, "array of more than 2^40 elements");

  NrbfObject o;
  o.id = id;
  o.offset = static_cast<std::uint32_t>(at);
  o.kind = NrbfObject::Kind::OtherArray;
  // A plain zero-based one-dimensional array of primitives reads like ArraySinglePrimitive.
  if (arrayType == static_cast<std::uint8_t>(BinaryArrayType::Single) && rank == 1 &&
      type.type == BinaryType::Primitive && nrbf::fixedSize(type.info) != 0) {
    // With a rank of 1 the first length is the element count, and the cursor stands on the first
    // element, so both must be noted before elements() moves on. Other arrays leave these fields
    // at their defaults.
    o.kind = NrbfObject::Kind::PrimitiveArray;
    o.elementType = type.info;
    o.length = static_cast<std::uint32_t>(firstLength);
    o.dataOffset = static_cast<std::uint32_t>(pos_);
  }
  out_.objects.push_back(o);
  return elements(total, type);
}

bool NrbfReader::arraySinglePrimitive(size_t at, std::int32_t& id) {
  std::int32_t length = 0;
  PrimitiveType type{};
  if (!i32(id, "ObjectId") || !count(length, "the array Length") ||
      !primitiveType(type, "the array's PrimitiveTypeEnum")) {
    return false;
  }
  NrbfObject o;
  o.id = id;
  o.offset = static_cast<std::uint32_t>(at);
  o.kind = NrbfObject::Kind::PrimitiveArray;
  o.elementType = type;
  o.length = static_cast<std::uint32_t>(length);
  // Taken before primitiveRun() moves the cursor. For a record at byte 100 the id fills 101 to
  // 104, the length 105 to 108 and the type 109, so the data starts at 110.
  o.dataOffset = static_cast<std::uint32_t>(pos_);
  if (!primitiveRun(type, static_cast<std::uint64_t>(length))) return false;
  out_.objects.push_back(o);
  return true;
}

bool NrbfReader::arraySingleRecords(size_t at, std::int32_t& id) {
  std::int32_t length = 0;
  if (!i32(id, "ObjectId") || !count(length, "the array Length")) return false;
  NrbfObject o;
  o.id = id;
  o.offset = static_cast<std::uint32_t>(at);
  o.kind = NrbfObject::Kind::OtherArray;
  out_.objects.push_back(o);
  // The elements are records, so this depends on a default NrbfMemberType not being Primitive;
  // otherwise elements() would skip them as raw values.
  return elements(static_cast<std::uint64_t>(length), NrbfMemberType{});
}

// Walked just to move the cursor; neither the id nor the name is kept.
bool NrbfReader::library() {
  std::int32_t id = 0;
  std::string_view name;
  return i32(id, "LibraryId") && string(name, "a library name");
}

// Reads what follows a type byte, which depends on the type. Names and library ids are dropped but
// must be consumed, or the next field would be read from the wrong place; info is set for the two
// primitive cases alone.
bool NrbfReader::additionalInfo(BinaryType type, PrimitiveType& info) {
  std::string_view name;
  std::int32_t libraryId = 0;
  switch (type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      return primitiveType(info, "a PrimitiveTypeEnum");
    case BinaryType::SystemClass:
      return string(name, "a system class name");
    case BinaryType::Class:
      return string(name, "a class name") && i32(libraryId, "LibraryId");
    default:
      return true;
  }
}

bool NrbfReader::primitiveType(PrimitiveType& out, const char* what) {
  const size_t at = pos_;
  std::uint8_t b = 0;
  if (!u8(b, what)) return false;
  if (!nrbf::isValueType(b)) {
    return fail(at, std::string("expected ") + what + ", found " + std::to_string(b));
  }
  out = static_cast<PrimitiveType>(b);
  return true;
}

// Leaves the raw bytes in bits for types of fixed size, without sign extension: an Int16 of -2 is
// stored as FE FF and gives 65534. For Char and Decimal bits stays 0, and the text can be found
// again through the offset.
bool NrbfReader::primitive(PrimitiveType type, NrbfValue& out) {
  out.kind = NrbfValue::Kind::Primitive;
  out.type = type;
  out.offset = static_cast<std::uint32_t>(pos_);
  out.bits = 0;
  if (const size_t n = nrbf::fixedSize(type)) {
    if (!need(n, "a primitive value")) return false;
    for (size_t i = 0; i < n; ++i)
      out.bits |= std::uint64_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += n;
    return true;
  }
  if (type == PrimitiveType::Char) {
    // Two checks are needed: one byte must be there before the lead byte can be looked at, and
    // that byte then tells how many the Char takes, such as two for C3 A9.
    if (!need(1, "a Char")) return false;
    const size_t n = utf8Length(bytes_[pos_]);
    if (n == 0) return fail(pos_, "expected a Char as UTF-8, found a stray byte");
    if (!need(n, "a Char")) return false;
    pos_ += n;
    return true;
  }
  std::string_view text;  // Decimal: its decimal text
  // Whatever has no fixed size and is not Char is read as a Decimal. This counts on
  // primitiveType() having refused other types beforehand.
  return string(text, "a Decimal");
}

bool NrbfReader::primitiveRun(PrimitiveType type, std::uint64_t n) {
  if (const size_t size = nrbf::fixedSize(type)) {
    // n is at most 2^40 and size at most 8, so the product cannot wrap.
    if (n * size > remaining()) {
      return fail(pos_, std::to_string(n) + " array elements of " + std::to_string(size) +
                            " bytes need more than the " + std::to_string(remaining()) +
                            " bytes that remain");
    }
    // Skipped in one step, since elements of fixed size need no look at their content: three of
    // four bytes move the cursor by 12.
    pos_ += static_cast<size_t>(n * size);
    return true;
  }
  // Sizes vary here, so the elements are walked one by one. Each takes at least one byte, so a
  // count far beyond the input fails as soon as the bytes run out.
  for (std::uint64_t i = 0; i < n; ++i) {
    NrbfValue ignored;
    if (!primitive(type, ignored)) return false;
  }
  return true;
}

}  // namespace orb
