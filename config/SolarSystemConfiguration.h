#pragma once
// The configuration asset of one kind of solar system (assets/bodies/<name>.json).
#include "config/SolarSystemData.h"
#include "config/UpdatableData.h"

namespace orb {

struct SolarSystemConfiguration : UpdatableData {
  SolarSystemData solarSystemData;
};

}  // namespace orb
