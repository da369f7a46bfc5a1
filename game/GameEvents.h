#pragma once
// The moments of the game that tools outside it follow (state dumps, bots, balance reports): a
// run starts, a smash scores, a coin, a boost, freezing and thawing, a death and what caused it,
// a black hole, a teleporter, a level, the loss menu, the rewards, pause and resume, the shop,
// a save that failed. The game raises them where they happen, after the state they change; one
// listener (at most) hears each at once, on the logic thread. Without a listener raising costs a
// test of an empty function.
//
// Names: start-run, score, coin, boost, freeze, unfreeze, die (detail: the tag of what killed),
// swallowed, teleport, level, lost, extra-life, double-coins, pause, resume, buy, select (detail:
// the character's index), save-failed.
#include <functional>
#include <string_view>

namespace orb {

class GameEvents {
 public:
  using Listener = std::function<void(std::string_view name, std::string_view detail)>;

  static void raise(std::string_view name, std::string_view detail = {});
  // Replaces the listener; an empty one stops listening.
  static void listen(Listener listener);

 private:
  static Listener& listener();
};

}  // namespace orb
