/*
 * Gives the abstract device's virtual destructor its one out-of-line definition.
 */
#include "engine/audio/AudioDevice.h"

namespace orb {
AudioDevice::~AudioDevice() = default;
}  // namespace orb
