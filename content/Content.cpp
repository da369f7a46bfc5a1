#include "content/Content.h"

namespace orb::content {
void registerAll() {}
}  // namespace orb::content
