/*
 * Keeps one info value per character index and finds the selected one by its value. Access by
 * index passes through inRange, which logs a bad index so that the caller can fall back. The
 * selection has no field of its own: it is wherever kSelected stands in the vector, so selecting
 * means rewriting entries.
 */
#include "save/CharactersData.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace orb {

CharactersData::CharactersData(const std::vector<std::int32_t>& characters)
    : characters(characters) {}

std::int32_t CharactersData::GetCharactersLength() const {
  return static_cast<std::int32_t>(characters.size());
}

bool CharactersData::inRange(std::int32_t index, const char* operation) const {
  if (index >= 0 && static_cast<size_t>(index) < characters.size()) return true;
  // The upper bound in the message is exclusive: with three entries it reads 0..3, and index 3 is
  // refused.
  Log::line(std::string("CharactersData::") + operation + ": index " + std::to_string(index) +
            " outside 0.." + std::to_string(characters.size()));
  return false;
}

std::int32_t CharactersData::GetIndexInfo(std::int32_t index) const {
  return inRange(index, "GetIndexInfo") ? characters[static_cast<size_t>(index)] : kNotOwned;
}

void CharactersData::SetIndexInfo(std::int32_t index, std::int32_t info) {
  if (inRange(index, "SetIndexInfo")) characters[static_cast<size_t>(index)] = info;
}

std::int32_t CharactersData::GetSelectedIndex() const {
  auto it = std::find(characters.begin(), characters.end(), kSelected);
  return it == characters.end() ? 0 : static_cast<std::int32_t>(it - characters.begin());
}

void CharactersData::SetSelectedIndex(std::int32_t index) {
  // Checked first so a bad index does not leave the record with nothing selected.
  if (!inRange(index, "SetSelectedIndex")) return;
  // With {0, 2, 1} and index 2 this gives {1, 2, 1}, and the next line makes it {1, 2, 0}.
  std::replace(characters.begin(), characters.end(), kSelected, kOwned);
  characters[static_cast<size_t>(index)] = kSelected;
}

void CharactersData::UpdateCharactersList(std::int32_t newLongitude) {
  if (newLongitude < 0) {
    Log::line("CharactersData::UpdateCharactersList: negative length " +
              std::to_string(newLongitude) + " taken as 0");
  }
  std::vector<std::int32_t> resized(static_cast<size_t>(std::max(newLongitude, 0)), kNotOwned);
  // The smaller of the two sizes bounds the copy, so neither growing nor shrinking runs past a
  // vector's end.
  std::copy_n(characters.begin(), std::min(characters.size(), resized.size()), resized.begin());
  characters = std::move(resized);
}

}  // namespace orb
