#pragma once
// The placement rules asset. The order of the rules is the order population applies them to a
// chunk, and the star rule is the first one named "Star".
//
// The design-time asset is shared and never written during a run; the chunk streamer makes a
// working copy per run (a new list holding copies of the same records), and only that copy is
// changed by the score.
#include <vector>

#include "config/ObjectData.h"
#include "config/UpdatableData.h"

namespace orb {

struct ObjectPlacingList : UpdatableData {
  std::vector<ObjectData> objectsSettings;
};

}  // namespace orb
