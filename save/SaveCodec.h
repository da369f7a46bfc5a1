#pragma once
// The two save records as binary object streams. Writing produces exactly the game's layout
// (header, library, the class with member types, the Int32 array for the characters record,
// MessageEnd); reading accepts what any conformant writer produces for these classes, finds the
// record by class name and its members by name, ignores extra members, and builds nothing but the
// record asked for.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "save/CharactersData.h"
#include "save/PlayerData.h"
#include "save/SaveResult.h"

namespace orb {

class SaveCodec {
 public:
  // The module that defines the record classes, as the stream names it. Readers ignore it.
  static constexpr std::string_view kLibraryName =
      "Orbitfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  static std::vector<std::uint8_t> encode(const PlayerData& data);
  static std::vector<std::uint8_t> encode(const CharactersData& data);

  // Defined for PlayerData and CharactersData only.
  template <class T>
  static SaveResult<T> decode(std::span<const std::uint8_t> bytes);
};

template <>
SaveResult<PlayerData> SaveCodec::decode<PlayerData>(std::span<const std::uint8_t> bytes);
template <>
SaveResult<CharactersData> SaveCodec::decode<CharactersData>(std::span<const std::uint8_t> bytes);

}  // namespace orb
