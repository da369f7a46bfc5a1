#pragma once
// A player made of code (the autopilot, the monkey): every frame it looks at the game and moves
// the hands of a DrivenInput, as a person at the screen would. It sees the game only through what
// a player sees: the screen shown, the buttons on it, and the bodies near the meteor.
#include "engine/app/DrivenInput.h"

namespace orb {
class Engine;
}

namespace orb::content {

class GameProbe;

class Agent {
 public:
  virtual ~Agent() = default;
  virtual void act(Engine& engine, GameProbe& probe, DrivenInput& hands) = 0;
  // Done with what it was asked to do (the monkey's presses); the autopilot never is.
  virtual bool done() const { return false; }
};

}  // namespace orb::content
