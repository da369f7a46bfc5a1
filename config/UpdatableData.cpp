/*
 * Defines the base destructor out of line, in one translation unit.
 */
#include "config/UpdatableData.h"

namespace orb {
UpdatableData::~UpdatableData() = default;
}  // namespace orb
