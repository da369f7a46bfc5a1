/*
 * Holds one program-wide settings object, built with its defaults on first use and replaced whole
 * by set.
 */
#include "ads/AdSettings.h"

#include <utility>

namespace orb {

namespace {
AdSettings& stored() {
  static AdSettings settings;
  return settings;
}
}  // namespace

const AdSettings& AdSettings::current() {
  return stored();
}

void AdSettings::set(AdSettings settings) {
  stored() = std::move(settings);
}

}  // namespace orb
