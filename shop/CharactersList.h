#pragma once
// The character catalogue. A character's index is its position in `charactersData`; the catalogue
// is authored in ascending price order, so the shop's sort by price leaves every index as it is
// (saved indices are positions in price order).
#include <vector>

#include "config/UpdatableData.h"
#include "shop/CharacterData.h"

namespace orb {

struct CharactersList : UpdatableData {
  std::vector<CharacterData> charactersData;
};

}  // namespace orb
