#pragma once
// An Image that shows a picture of one of the game's templates (a coin, a bomb, a planet ...):
// every opaque mesh of the template drawn in software with its material, the body seen from
// above as in play and its danger mark, as in play, flat and upright in front of it (a size cue
// only where asked: the body is shown as too large to smash). Drawn when the image first wakes (the
// tutorial's pictures cost nothing until the tutorial is opened) and kept for the rest of the
// program.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace orb::content {

class TemplatePicture : public Behaviour {
  ORB_COMPONENT(TemplatePicture)
 public:
  TemplatePicture() = default;
  TemplatePicture(std::string name, std::optional<Color> halo, bool fromAbove = true,
                  bool tooLarge = false)
      : templateName(std::move(name)), glow(halo), topDown(fromAbove), sizeCue(tooLarge) {}

  void Awake() override;

  std::string templateName;
  std::optional<Color> glow;
  bool topDown = true;   // turned so the template's up faces the viewer
  bool sizeCue = false;  // with the cue of a body too large to smash
};

}  // namespace orb::content
