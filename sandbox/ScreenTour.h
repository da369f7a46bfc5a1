#pragma once
// Screen tours: "MainScene" with its buttons pressed by name, one every half second of real time,
// to look at (and take screenshots of) a screen deep in the game's flow without a player:
//   --scene Tour:<Name>,<Name>,...   e.g. Tour:PlayButton,TutorialNext
// Names are object names of buttons or toggles (see the README); a name not found is skipped.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace orb::sandbox {

class ButtonPresser : public Behaviour {
  ORB_COMPONENT(ButtonPresser)
 public:
  void Update() override;

  std::vector<std::string> names;
  float interval = 0.5f;  // real seconds between presses

 private:
  size_t next_ = 0;
  float waited_ = 0.0f;
};

// Registers the tours named in `tours` (each "Tour:" followed by its comma-separated presses).
void registerScreenTours(const std::vector<std::string>& tours);

}  // namespace orb::sandbox
