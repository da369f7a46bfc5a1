#pragma once
// An Image that shows a picture of one of the game's templates (a coin, a bomb, a planet ...):
// the main mesh of the template's root drawn in software with its material, seen from above as
// in play. Drawn when the image first wakes (the tutorial's pictures cost nothing until the
// tutorial is opened) and kept for the rest of the program.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace orb::content {

class TemplatePicture : public Behaviour {
  ORB_COMPONENT(TemplatePicture)
 public:
  TemplatePicture() = default;
  TemplatePicture(std::string name, std::optional<Color> halo, bool fromAbove = true)
      : templateName(std::move(name)), glow(halo), topDown(fromAbove) {}

  void Awake() override;

  std::string templateName;
  std::optional<Color> glow;
  bool topDown = true;  // turned so the template's up faces the viewer
};

}  // namespace orb::content
