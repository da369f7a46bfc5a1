#pragma once
// What a load asks the network for. The game sends the default request: no targeting keywords, no
// extras. Real networks take more; a network that plugs in reads what it knows of these.
#include <map>
#include <string>
#include <vector>

namespace orb {

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

}  // namespace orb
