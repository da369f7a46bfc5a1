#pragma once
// What a tool outside the game reads of it: which screen shows and the state line of a dump.
// Everything is read as the game holds it at the moment of the call; nothing is worked out anew.
//
// Screens, the first that shows wins: ad (an advertisement's card), shop, credits, options,
// tutorial, claim (a reward's claim button), lost (the loss menu), paused (the pause menu), run
// (the player's objects are up and the main menu is not), menu; "none" in a scene without them.
//
// A dump line is one JSON object:
//   {"t":UNSCALED_SECONDS,"frame":N,"screen":NAME,"event":NAME|null,["cause":TAG,]
//    "score":N,"runScore":N|null,"runCoins":N|null,"best":N|null,"balance":N|null,"level":N,
//    "alive":BOOL|null,"timeScale":F,"fov":F|null,"character":N,"x":F|null,"z":F|null,
//    "heading":F|null,"objects":N,"inView":N,"toChase":N}
// score is the meteor's score of the level, runScore and runCoins the working record's, best and
// balance the saved record's (or the record that waits to be saved), x, z and heading the
// meteor's (null while no meteor has been set up in the scene). "cause" comes with "die" only:
// the tag of what killed the meteor. inView counts the bodies on screen that matter to the meteor
// (what it can smash or pick up, and what would kill it), toChase those it can smash or pick up;
// both 0 while no meteor flies.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"

namespace orb {
class Camera;
class Engine;
class GameObject;
class GeneralGameControl;
}  // namespace orb

namespace orb::content {

class GameProbe {
 public:
  explicit GameProbe(Engine& engine) : engine_(engine) {}

  static const std::vector<std::string>& screenNames();
  std::string screen();
  std::string dumpLine(std::string_view event, std::string_view detail);

  struct InView {
    int bodies = 0;
    int toChase = 0;
  };
  InView inView();

  // The scene's controller and camera; null outside a game scene.
  GeneralGameControl* control();
  Camera* camera();

 private:
  void refresh();
  // The saved totals (best, balance), read again only when the file changed.
  void readTotals();

  Engine& engine_;
  std::uint64_t loadCount_ = ~std::uint64_t{0};
  Ref<GeneralGameControl> control_;
  Ref<Camera> camera_;
  Ref<GameObject> adCard_;
  Ref<GameObject> shop_;
  std::optional<std::int32_t> best_, balance_;
  std::string fileStamp_ = "-";
};

}  // namespace orb::content
