/*
 * Pins the save format byte by byte and checks how the decoder treats streams it did not write
 * itself. Two hand-built golden streams are compared with the encoder's output and then decoded.
 * Builder functions use the low-level writer to make valid streams with other layouts, which must
 * give the same kind of record. The last part cuts, patches and renames those streams, and each
 * result must give an error with a telling text. Offsets into the golden streams are worked out
 * from their layout, so a change there moves the patches too.
 */
#include <gtest/gtest.h>

#include <climits>

#include "save/NrbfWriter.h"
#include "save/SaveCodec.h"
#include "tests/save/SaveTestSupport.h"

namespace orb {
namespace {
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using test::Bytes;
using test::cat;
using test::str;

// These are 17 bytes: the record type, then four little-endian Int32 values at offsets 1, 5, 9 and
// 13. The patches for a missing root and for another version rely on these offsets.
const Bytes kHeader = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
// The 64 is the length of the name that follows and must change with it. The record takes 6 + 64 =
// 70 bytes.
const Bytes kLibrary =
    cat({{0x0C, 2, 0, 0, 0, 64},
         str("Orbitfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")});

// "player.dta" for (123, 45, true), record by record.
const Bytes kPlayerGolden = cat({
    kHeader,   // RootId 1, HeaderId -1, version 1.0
    kLibrary,  // LibraryId 2
    {0x05, 1, 0, 0, 0, 10},
    str("PlayerData"),
    {3, 0, 0, 0},  // ClassWithMembersAndTypes, id 1
    {5},
    str("score"),
    {5},
    str("coins"),
    {14},
    str("tutorialViewed"),
    {0, 0, 0},       // Primitive x3
    {8, 8, 1},       // Int32, Int32, Boolean
    {2, 0, 0, 0},    // LibraryId 2
    {123, 0, 0, 0},  // score
    {45, 0, 0, 0},   // coins
    {1},             // tutorialViewed
    {0x0B},          // MessageEnd
});

// "characters.dta" for [0, 1, 2, 2].
const Bytes kCharactersGolden = cat({
    kHeader,
    kLibrary,
    {0x05, 1, 0, 0, 0, 14},
    str("CharactersData"),
    {1, 0, 0, 0},  // ClassWithMembersAndTypes
    {10},
    str("characters"),
    {7},                                // PrimitiveArray
    {8},                                // of Int32
    {2, 0, 0, 0},                       // LibraryId 2
    {0x09, 3, 0, 0, 0},                 // MemberReference to 3
    {0x0F, 3, 0, 0, 0, 4, 0, 0, 0, 8},  // ArraySinglePrimitive id 3, length 4, Int32
    {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0},
    {0x0B},
});

// Comparing whole byte vectors fixes the order of records, the object ids and the library name,
// which a round trip alone would not notice.
TEST(SaveCodec, WritesTheGoldenLayouts) {
  EXPECT_EQ(SaveCodec::encode(PlayerData(123, 45, true)), kPlayerGolden);
  EXPECT_EQ(SaveCodec::encode(CharactersData({0, 1, 2, 2})), kCharactersGolden);
}

TEST(SaveCodec, ReadsTheGoldenLayouts) {
  auto player = SaveCodec::decode<PlayerData>(kPlayerGolden);
  ASSERT_TRUE(player) << player.error();
  EXPECT_EQ(player.value(), PlayerData(123, 45, true));
  auto characters = SaveCodec::decode<CharactersData>(kCharactersGolden);
  ASSERT_TRUE(characters) << characters.error();
  EXPECT_EQ(characters->getCharacters(), (std::vector<std::int32_t>{0, 1, 2, 2}));
}

TEST(SaveCodec, RoundTripsExtremeValues) {
  for (const PlayerData& p : {PlayerData(0, 0, false), PlayerData(INT_MIN, INT_MAX, true),
                              PlayerData(-1, -123456789, false)}) {
    auto back = SaveCodec::decode<PlayerData>(SaveCodec::encode(p));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value(), p);
  }
  std::vector<std::int32_t> many(5000);
  // The product is cut to its low 32 bits, which spreads the values over both signs: i = 1 gives
  // 2654435761 - 4294967296 = -1640531535.
  for (size_t i = 0; i < many.size(); ++i)
    many[i] = static_cast<std::int32_t>(i * 2654435761u);
  for (const std::vector<std::int32_t>& c :
       {std::vector<std::int32_t>{}, std::vector<std::int32_t>{INT_MIN, -1, 0, 1, INT_MAX}, many}) {
    auto back = SaveCodec::decode<CharactersData>(SaveCodec::encode(CharactersData(c)));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->getCharacters(), c);
  }
}

// --- Streams other conformant writers may produce -------------------------------------------

void playerClass(NrbfWriter& w, std::int32_t id, std::int32_t library = 2) {
  // Only the description is written here. The caller must follow it with the values in this order:
  // score, coins, tutorialViewed.
  w.classWithMembersAndTypes(id, "PlayerData",
                             {{"score", BinaryType::Primitive, PrimitiveType::Int32},
                              {"coins", BinaryType::Primitive, PrimitiveType::Int32},
                              {"tutorialViewed", BinaryType::Primitive, PrimitiveType::Boolean}},
                             library);
}

// The class refers to library 2, so callers write that library first, and the member's value
// directly after this call.
void charactersClass(NrbfWriter& w, std::int32_t id) {
  w.classWithMembersAndTypes(id, "CharactersData",
                             {{"characters", BinaryType::PrimitiveArray, PrimitiveType::Int32}}, 2);
}

// Member types left out, as a writer sending types only when needed does: primitives go untyped.
Bytes untypedPlayer() {
  // With no types in the stream, the decoder can only tell how many bytes each value takes from
  // the class and member names it knows.
  Bytes b;
  NrbfWriter w(b);
  w.header(1);
  w.library(2, "x");
  w.byte(3);  // ClassWithMembers
  w.int32(1);
  w.string("PlayerData");
  w.int32(3);
  w.string("score");
  w.string("coins");
  w.string("tutorialViewed");
  // This is the library id, which closes the class description. The three values follow it with
  // nothing to mark their types.
  w.int32(2);
  w.int32(-5);
  w.int32(7);
  w.boolean(true);
  w.messageEnd();
  return b;
}

// A later version of the record: members reordered, unknown ones of every kind, other numbering,
// libraries just before the objects that use them, an inline nested object, a long string.
Bytes extendedPlayer() {
  Bytes b;
  NrbfWriter w(b);
  // The root id 7 must equal the object id written after the class record's type byte below.
  w.header(7);
  w.library(40, "Orbitfall.Next, Version=2.0.0.0");
  w.byte(5);
  w.int32(7);
  w.string("PlayerData");
  w.int32(10);
  for (const char* name : {"nickname", "tutorialViewed", "big", "stats", "coins", "list", "boxed",
                           "score", "letter", "amount"}) {
    w.string(name);
  }
  // The ten kinds come in one run, in the order of the names. Further details follow only for the
  // primitive and class members, so nickname, list and boxed add nothing to the block below.
  for (BinaryType t :
       {BinaryType::String, BinaryType::Primitive, BinaryType::Primitive, BinaryType::Class,
        BinaryType::Primitive, BinaryType::ObjectArray, BinaryType::Object, BinaryType::Primitive,
        BinaryType::Primitive, BinaryType::Primitive}) {
    w.byte(static_cast<std::uint8_t>(t));
  }
  w.byte(1);  // tutorialViewed: Boolean
  w.byte(9);  // big: Int64
  w.string("Stats");
  w.int32(41);  // stats: class Stats of library 41
  w.byte(8);    // coins: Int32
  w.byte(8);    // score: Int32
  w.byte(3);    // letter: Char
  w.byte(5);    // amount: Decimal
  w.int32(40);
  w.byte(6);  // nickname: BinaryObjectString id 8, longer than one length byte holds
  w.int32(8);
  // A length of 200 takes two bytes, 0xC8 0x01: the low seven bits are 72 with the continue bit
  // set, then 1 for the 128.
  w.string(std::string(200, 'n'));
  w.boolean(false);
  for (int i = 0; i < 8; ++i)
    w.byte(0xFF);  // big = -1
  // This library record stands between two member values. It is not a value itself, so the decoder
  // must take it in and still read stats next.
  w.library(41, "Stats, Version=1.0.0.0");
  w.byte(5);  // stats: nested inline, Stats { a: Int32 }
  w.int32(9);
  w.string("Stats");
  w.int32(1);
  w.string("a");
  w.byte(0);
  w.byte(8);
  w.int32(41);
  w.int32(99);
  w.int32(INT_MAX);  // coins
  // The reference points forward: object 10 is the array written after the root's last value, so
  // it can only be resolved once more of the stream is read.
  w.memberReference(10);
  w.byte(8);  // boxed: MemberPrimitiveTyped Double
  w.byte(6);
  for (int i = 0; i < 8; ++i)
    w.byte(0);
  w.int32(INT_MIN);  // score
  // A Char takes as many bytes as its UTF-8 form, two here. Reading a fixed single byte would put
  // amount out of step.
  w.byte(0xC3);      // letter: U+00E9 in UTF-8
  w.byte(0xA9);
  // A Decimal travels as text with a length in front, not as a fixed number of bytes.
  w.string("1.5");  // amount
  w.byte(16);       // ArraySingleObject id 10 of 5: three nulls, a Stats by ClassWithId, a null
  w.int32(10);
  w.int32(5);
  // One run record stands for three elements, so with the Stats object and the last null the count
  // is 3 + 1 + 1 = 5, the length given above.
  w.byte(13);
  w.byte(3);
  w.byte(1);
  w.int32(11);
  w.int32(9);
  w.int32(5);
  w.byte(10);
  w.messageEnd();
  return b;
}

// The characters as a general one-dimensional BinaryArray, under other object numbers.
Bytes binaryArrayCharacters() {
  Bytes b;
  NrbfWriter w(b);
  w.header(4);
  w.library(2, "x");
  w.classWithMembersAndTypes(4, "CharactersData",
                             {{"characters", BinaryType::PrimitiveArray, PrimitiveType::Int32}}, 2);
  w.memberReference(9);
  // Unlike the array record in the golden stream, this one gives its shape, its rank and a length
  // for each dimension before the element type.
  w.byte(7);
  w.int32(9);
  w.byte(0);   // Single
  w.int32(1);  // rank 1
  w.int32(3);
  w.byte(0);  // Primitive Int32 elements
  w.byte(8);
  w.int32(2);
  w.int32(0);
  w.int32(-7);
  w.messageEnd();
  return b;
}

// The root found by RootId although another PlayerData comes first and describes the class.
Bytes rootByClassWithId() {
  Bytes b;
  NrbfWriter w(b);
  // The root is object 4, the second one written. A decoder that took the first PlayerData it met
  // would give 1, 2, false instead of 9, 8, true.
  w.header(4);
  w.library(2, "x");
  playerClass(w, 1);
  w.int32(1);
  w.int32(2);
  w.boolean(false);
  w.byte(1);  // ClassWithId 4 with the metadata of 1
  w.int32(4);
  w.int32(1);
  w.int32(9);
  w.int32(8);
  w.boolean(true);
  w.messageEnd();
  return b;
}

// Many classes described before the ones reused by ClassWithId: the reader's lookup by id must hold
// beyond a handful of classes.
Bytes manyClasses(int n, std::int32_t firstMetadata = 0) {
  // For n = 40 the classes have ids 200 to 239 and the objects reusing them 300 to 339, in one
  // array of 80 elements. A `firstMetadata` other than 0 replaces the class id in the first
  // reusing record, so that it can name a class that was never described.
  Bytes b;
  NrbfWriter w(b);
  w.header(1);
  w.library(2, "x");
  w.classWithMembersAndTypes(1, "PlayerData",
                             {{"extra", BinaryType::ObjectArray, PrimitiveType::Null},
                              {"score", BinaryType::Primitive, PrimitiveType::Int32},
                              {"coins", BinaryType::Primitive, PrimitiveType::Int32},
                              {"tutorialViewed", BinaryType::Primitive, PrimitiveType::Boolean}},
                             2);
  w.memberReference(100);
  w.int32(31);
  w.int32(32);
  w.boolean(true);
  w.byte(16);  // ArraySingleObject: n classes, then each again by ClassWithId, newest first
  w.int32(100);
  w.int32(2 * n);
  for (int i = 0; i < n; ++i) {
    const std::string name = "C" + std::to_string(i);
    w.classWithMembersAndTypes(200 + i, name, {{"v", BinaryType::Primitive, PrimitiveType::Int32}},
                               2);
    w.int32(i);
  }
  for (int i = n - 1; i >= 0; --i) {
    w.byte(1);
    w.int32(300 + i);
    // The loop counts down, so i == n - 1 is the first record it writes.
    w.int32(i == n - 1 && firstMetadata ? firstMetadata : 200 + i);
    w.int32(-i);
  }
  w.messageEnd();
  return b;
}

// The expected values differ from case to case, so each stream must be read for its own content.
// The characters stream has another result type and is checked apart from the table.
TEST(SaveCodec, ReadsWhatOtherWritersProduce) {
  struct Case {
    const char* name;
    Bytes bytes;
    PlayerData expected;
  };
  const Case cases[] = {
      {"untyped members", untypedPlayer(), PlayerData(-5, 7, true)},
      {"extended record", extendedPlayer(), PlayerData(INT_MIN, INT_MAX, false)},
      {"root by id", rootByClassWithId(), PlayerData(9, 8, true)},
      {"many classes", manyClasses(40), PlayerData(31, 32, true)},
  };
  for (const Case& c : cases) {
    auto p = SaveCodec::decode<PlayerData>(c.bytes);
    ASSERT_TRUE(p) << c.name << ": " << p.error();
    EXPECT_EQ(p.value(), c.expected) << c.name;
  }
  auto characters = SaveCodec::decode<CharactersData>(binaryArrayCharacters());
  ASSERT_TRUE(characters) << characters.error();
  EXPECT_EQ(characters->getCharacters(), (std::vector<std::int32_t>{2, 0, -7}));
}

// --- Malformed streams ------------------------------------------------------------------------

TEST(SaveCodec, EveryTruncationIsAnError) {
  // The longest cut lacks only the final MessageEnd byte, so even a stream whose values are all
  // present is refused without its end. Both decoders get each cut.
  for (const Bytes& full : {kPlayerGolden, kCharactersGolden, extendedPlayer()}) {
    for (size_t n = 0; n < full.size(); ++n) {
      Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
      auto p = SaveCodec::decode<PlayerData>(cut);
      auto c = SaveCodec::decode<CharactersData>(cut);
      ASSERT_FALSE(p) << n;
      ASSERT_FALSE(c) << n;
      // An rfind limited to position 0 tests how the text starts: the message must open with the
      // byte offset where reading failed.
      EXPECT_EQ(p.error().rfind("byte ", 0), 0u) << p.error();
    }
  }
}

// A stream that decodes gives a text that matches none of the expected errors, so its case fails
// with a readable message.
template <class T>
std::string errorOf(const SaveResult<T>& r) {
  return r ? "(decoded without error)" : r.error();
}

// The bytes are overwritten in place and the length stays the same, so offsets taken from the
// unpatched stream still hold. The stream is passed by value, which leaves the golden copy
// unchanged.
Bytes patched(Bytes b, size_t at, std::initializer_list<std::uint8_t> with) {
  std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(at));
  return b;
}

// The new name must be as long as the old one, because the length byte before it is not touched.
// Only the first place where the old name is found changes.
Bytes renamed(Bytes b, std::string_view from, std::string_view to) {
  const size_t at = test::find(b, from);
  std::copy(to.begin(), to.end(), b.begin() + static_cast<long>(at));
  return b;
}

// A characters record whose member value is `value` (raw bytes), followed by `after`.
Bytes charactersWith(const Bytes& value, const Bytes& after = {}) {
  Bytes b;
  NrbfWriter w(b);
  w.header(1);
  w.library(2, "x");
  charactersClass(w, 1);
  // The writer appends to this same vector, so bytes added at its end fall between the records it
  // writes. This allows values that the writer's own methods would not put together.
  b.insert(b.end(), value.begin(), value.end());
  b.insert(b.end(), after.begin(), after.end());
  w.messageEnd();
  return b;
}

Bytes nestedArrays(int depth) {
  Bytes b;
  NrbfWriter w(b);
  w.header(1);
  // Each array has one element, which is the next array, and a null fills the innermost. A depth
  // of 100 is well past the limit of 64 that the error text states.
  for (int i = 0; i < depth; ++i) {
    w.byte(16);
    w.int32(i + 1);
    w.int32(1);
  }
  w.byte(10);
  w.messageEnd();
  return b;
}

TEST(SaveCodec, MalformedStreamsGiveErrors) {
  // This is the type byte of the class record, at 17 + 70 = 87. From here the name's length byte
  // is at +5, and the member count at +16, after the ten letters of the name.
  const size_t playerClassAt = kHeader.size() + kLibrary.size();
  // Counted from the end: one MessageEnd byte, four values of 4 bytes and the 10 bytes that open
  // the array record.
  const size_t arrayAt = kCharactersGolden.size() - 1 - 16 - 10;
  // The type byte and the 4-byte id come before the length. The element type follows it, at
  // arrayAt + 9.
  const size_t lengthAt = arrayAt + 5;
  struct Case {
    const char* name;
    Bytes bytes;
    // Picks the record type to decode as, which need not be the one in the stream: "the other
    // record" gives a valid player stream to the characters decoder.
    bool asPlayer;
    const char* error;
  };
  // Some of the numbers come from the layout. The length bytes 0xF0 0x01 mean 112 + 128 = 240. The
  // huge array leaves 17 bytes, its 16 value bytes and the MessageEnd. The type of coins lies 18
  // bytes after the start of "tutorialViewed": 14 letters, three kind bytes and the type of score.
  const Case cases[] = {
      {"empty", {}, true, "byte 0: expected the SerializationHeader"},
      {"no header", patched(kPlayerGolden, 0, {0x0C}), true, "found record type 12"},
      {"other version", patched(kPlayerGolden, 13, {1}), true, "format version 1.0, found 1.1"},
      {"unknown record type", patched(kPlayerGolden, playerClassAt, {99}), true,
       "found record type 99 (unknown)"},
      {"remoting record", patched(kPlayerGolden, playerClassAt, {21}), true, "(MethodCall)"},
      {"huge array length", patched(kCharactersGolden, lengthAt, {0xFF, 0xFF, 0xFF, 0x7F}), false,
       "2147483647 array elements of 4 bytes need more than the 17 bytes that remain"},
      {"negative array length", patched(kCharactersGolden, lengthAt, {0xFF, 0xFF, 0xFF, 0xFF}),
       false, "expected the array Length >= 0, found -1"},
      {"huge member count", patched(kPlayerGolden, playerClassAt + 16, {0xFF, 0xFF, 0xFF, 0x7F}),
       true, "MemberCount 2147483647 exceeds"},
      {"overlong string length",
       patched(kPlayerGolden, playerClassAt + 5, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), true,
       "7-bit encoded length of at most 5 bytes"},
      {"string past the end", patched(kPlayerGolden, playerClassAt + 5, {0xF0, 0x01}), true,
       "expected a class name (240 bytes)"},
      {"another class", renamed(kPlayerGolden, "PlayerData", "PlayerDatb"), true,
       "holds class 'PlayerDatb', not PlayerData"},
      {"the other record", kPlayerGolden, false, "holds class 'PlayerData', not CharactersData"},
      {"missing member", renamed(kPlayerGolden, "coins", "coinz"), true,
       "PlayerData has no member 'coins'"},
      {"member of another type",
       patched(kPlayerGolden, test::find(kPlayerGolden, "tutorialViewed") + 18,
               {15}),  // coins: UInt32
       true, "member 'coins' of PlayerData: expected an Int32, found a primitive of type 15"},
      {"array of another type", patched(kCharactersGolden, arrayAt + 9, {15}), false,
       "expected an Int32 array"},
      {"null characters", charactersWith({10}), false, "expected an Int32 array, found null"},
      {"reference to nothing", charactersWith({9, 5, 0, 0, 0}), false,
       "refers to object 5, which the stream does not hold"},
      {"same id twice", charactersWith({9, 1, 0, 0, 0}, {15, 1, 0, 0, 0, 0, 0, 0, 0, 8}), false,
       "object id 1 is defined twice"},
      {"null run among members", charactersWith({13, 1}), false, "only among array elements"},
      {"null run past the array",
       charactersWith({9, 3, 0, 0, 0}, {16, 3, 0, 0, 0, 2, 0, 0, 0, 13, 3}), false,
       "a run of 3 nulls overruns the 2 array elements left"},
      {"class metadata never described", charactersWith({1, 3, 0, 0, 0, 8, 0, 0, 0}), false,
       "ClassWithId refers to class metadata 8"},
      {"metadata unknown among many classes", manyClasses(40, 9999), true,
       "ClassWithId refers to class metadata 9999"},
      {"rank 0", charactersWith({7, 3, 0, 0, 0, 0, 0, 0, 0, 0}), false, "Rank of 1 to 32, found 0"},
      {"nested too deep", nestedArrays(100), true, "nested more than 64 deep"},
      {"root missing", patched(kPlayerGolden, 1, {5}), true, "root object 5 is missing"},
      {"untyped class of another name", renamed(untypedPlayer(), "PlayerData", "OtherThing"), true,
       "class 'OtherThing' carries no member types"},
      {"untyped unknown member", renamed(untypedPlayer(), "coins", "gems!"), true,
       "member 'gems!' of class 'PlayerData' carries no type"},
  };
  for (const Case& c : cases) {
    std::string error = c.asPlayer ? errorOf(SaveCodec::decode<PlayerData>(c.bytes))
                                   : errorOf(SaveCodec::decode<CharactersData>(c.bytes));
    // Only a part of the message is compared, so the byte offset in front of it may change without
    // breaking a case.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace orb
