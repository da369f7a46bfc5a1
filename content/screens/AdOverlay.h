#pragma once
// The local ad network's advertisement on the screen: a full-screen card of ours over the game
// ("Advertisement — reward in N s"), never a fake product, with a close button for scripts and
// players ("AdCloseButton"). While it shows the game stands at time scale 0 and every sound
// holds; closing it gives both back as they were.
//
// One overlay sits on a top canvas of every scene load that may show advertisements. It follows
// the network's presentation, so an advertisement still on the screen after a reload is shown by
// the next overlay.
#include "engine/scene/Behaviour.h"

namespace orb {
class Scene;
class Text;
}  // namespace orb

namespace orb::content {

inline constexpr const char* kAdOverlay = "AdOverlay";
inline constexpr const char* kAdCard = "AdCard";
inline constexpr const char* kAdCloseButton = "AdCloseButton";
inline constexpr const char* kAdCountdown = "AdCountdown";

class AdOverlay : public Behaviour {
  ORB_COMPONENT(AdOverlay)
 public:
  void Update() override;

  Ref<GameObject> card;  // the full-screen card, inactive while nothing shows
  Ref<Text> countdown;   // "Advertisement — reward in N s"

 private:
  void open();
  void close();

  bool open_ = false;
  float timeScaleBefore_ = 1.0f;
};

// Builds the overlay's canvas with its card (hidden) and returns the canvas object.
GameObject& buildAdOverlay(Scene& s);

// What the close button does: takes the advertisement on the screen off it, if there is one.
void closeShownAd();

}  // namespace orb::content
