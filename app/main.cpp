#include "content/Content.h"

int main() {
  orb::content::registerAll();
  return 0;
}
