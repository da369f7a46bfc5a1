#pragma once
// A bot that plays as a decent player would. In a run it looks at what lies around the meteor
// (positions and sizes of the bodies near it, and whether each would kill it: the size cue a
// player sees) and steers along the heading whose path ahead holds the most it can smash or pick
// up and the least that would kill it: larger planets and satellites, bombs, black holes, enemy
// meteors; ice is avoided mildly. On the menus it presses buttons by name as a player would: Play,
// the tutorial's close, restart after a loss, and now and then an advertisement (waiting out its
// countdown) or a look at the shop.
//
// With steering off it flies straight and only works the menus: the baseline a good bot beats.
#include <cstdint>
#include <string>
#include <vector>

#include "content/drive/Agent.h"
#include "engine/core/Math.h"
#include "engine/core/Rng.h"
#include "engine/scene/CastTable.h"

namespace orb {
class Collider;
class GameObject;
class Scene;
}  // namespace orb

namespace orb::content {

struct AutopilotSettings {
  bool steer = true;
  float lookAhead = 2.2f;     // seconds of flight the path ahead is judged over
  float sightRadius = 90.0f;  // world units around the meteor it looks at
  float margin = 1.2f;        // extra clearance kept from what would kill, world units
  int thinkEvery = 3;         // frames between looks (a person does not react every frame)
  float adChance = 0.35f;     // of watching an offered advertisement after a loss
  float shopChance = 0.1f;    // of looking into the shop from the main menu
};

class Autopilot : public Agent {
 public:
  explicit Autopilot(std::uint64_t seed = 1, AutopilotSettings settings = {})
      : settings_(settings), rng_(seed ^ 0x70696c6f74ull) {}

  void act(Engine& engine, GameProbe& probe, DrivenInput& hands) override;

  // What it sees of one body near the meteor.
  struct Sight {
    Vector2 position;  // world x, z
    float radius;
    float value;  // > 0 worth flying through, < 0 to keep away from (-100: kills)
  };
  // The heading change (degrees, positive to the right) it would steer for, given what it sees.
  static float chooseTurn(const std::vector<Sight>& seen, Vector2 position, float heading,
                          float speed, float ownRadius, const AutopilotSettings& settings);
  // What a body is worth to fly into for a meteor of that size, by its tag: > 0 to smash or pick
  // up, < 0 to keep away from (kKills for what kills), 0 for what does not matter.
  static float worth(const GameObject& body, float meteorSize);
  static constexpr float kKills = -100.0f;

  // What it sees, in the order of a depth-first walk of the scene (last root and last child
  // first): chooseTurn sums in that order. Bodies no path of that length could touch (whatever
  // their worth) are left out; chooseTurn would leave them out too.
  struct Eye {
    Vector2 position;  // world x, z
    float ownSize, ownRadius, pathLength;
  };
  const std::vector<Sight>& look(Engine& engine, const Eye& eye);

 private:
  void menus(Engine& engine, const std::string& screen, DrivenInput& hands);
  bool pressIfShown(Engine& engine, const char* name, DrivenInput& hands);
  void fly(Engine& engine, DrivenInput& hands);
  // A tagged object the walk met, with what judging it found that stays until the object's
  // components, its collider's sizes or the shape of the chain above it change.
  struct Tagged {
    Ref<GameObject> object;
    std::uint32_t componentsSeen = 0, shapeSeen = 0, geometrySeen = 0;
    int colliderAt = -2;  // index in components() of its first live collider; -1 none, -2 unknown
    bool radiusKnown = false;
    float radius = 0.0f;  // its collider's reach at its world scale
  };
  void judge(Tagged& tagged, const GameObject& o, const Eye& eye);
  // The walk: depth first, an object before its children, roots and children last first; a dead
  // or inactive object hides its subtree. It remembers, for every object with children it met,
  // which of the tagged objects lie below it; a later walk takes those over for a subtree whose
  // version stands (GameObject::subtreeVersion) instead of walking it again.
  struct Node {
    ObjectId id;
    std::uint32_t version;
    std::uint32_t tagged, taggedEnd;  // its descendants' range in the walk's tagged list
    std::uint32_t end;                // one past the last node of its subtree
  };
  void walk(const std::vector<GameObject*>& children, std::uint32_t prevFirst,
            std::uint32_t prevEnd);
  void visit(const GameObject& o, const Node* prev);

  AutopilotSettings settings_;
  Rng rng_;
  std::uint64_t frame_ = 0;
  std::string lastScreen_;
  double screenSince_ = 0.0;
  int pressCooldown_ = 0;
  bool decided_ = false;  // for this loss menu / menu visit
  bool watchAd_ = false;
  float steer_ = 0.0f;
  std::vector<Sight> seen_;  // look()'s answer
  // The tagged objects the last walk met, in its order, its nodes, and the scene versions it was
  // made at: while the scene's shape stands, a look judges these instead of walking thousands
  // again (after destructions alone, less the destroyed ones).
  std::vector<Tagged> tagged_, prevTagged_;
  std::vector<Node> nodes_, prevNodes_;
  std::vector<std::uint32_t> remap_;
  std::uint64_t taggedAt_ = 0, taggedTree_ = 0;
  const Scene* walkedScene_ = nullptr;    // what the nodes are of; never followed
  CastTable<const Collider> asCollider_;  // for thousands of objects a look
};

}  // namespace orb::content
