#pragma once
// The characters record ("characters.dta"): one info value per character of the catalogue, indexed
// like the catalogue. At most one entry is kSelected when used as the shop uses it.
#include <cstdint>
#include <vector>

namespace orb {

class CharactersData {
 public:
  static constexpr std::int32_t kSelected = 0;  // owned and flown in runs
  static constexpr std::int32_t kOwned = 1;
  static constexpr std::int32_t kNotOwned = 2;

  // Keeps its own copy: later changes to the caller's array do not reach the record.
  explicit CharactersData(const std::vector<std::int32_t>& characters);

  std::int32_t GetCharactersLength() const;

  // The record's own array, not a copy; setCharacters takes the given array over as it is.
  std::vector<std::int32_t>& getCharacters() { return characters; }
  const std::vector<std::int32_t>& getCharacters() const { return characters; }
  void setCharacters(std::vector<std::int32_t> value) { characters = std::move(value); }

  // An index outside the array is a caller's bug: it is logged, reads answer kNotOwned (nothing can
  // be flown or sold by mistake) and writes change nothing.
  std::int32_t GetIndexInfo(std::int32_t index) const;
  void SetIndexInfo(std::int32_t index, std::int32_t info);

  // Lowest index holding kSelected; 0 when there is none (also for an empty record).
  std::int32_t GetSelectedIndex() const;
  // Every kSelected entry becomes kOwned, then `index` becomes kSelected whatever it held.
  void SetSelectedIndex(std::int32_t index);
  // Resizes to `newLongitude` entries: old values kept, new entries kNotOwned, a tail beyond the
  // new length dropped. A negative length is treated as 0.
  void UpdateCharactersList(std::int32_t newLongitude);

  bool operator==(const CharactersData&) const = default;

 private:
  bool inRange(std::int32_t index, const char* operation) const;

  std::vector<std::int32_t> characters;
};

}  // namespace orb
