#include "content/drive/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/drive/GameProbe.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiPress.h"
#include "engine/ui/UiSystem.h"
#include "player/PlayerMove.h"

namespace orb::content {

namespace {

constexpr double kReaction = 0.4;   // seconds on a screen before pressing anything
constexpr int kPressCooldown = 15;  // frames

}  // namespace

float Autopilot::worth(const GameObject& o, float meteorSize) {
  const std::string_view tag = o.tag();  // a view compares lengths first
  if (tag == "CompletePlanet" || tag == "Satellite") {
    const std::optional<float> need = PlayerMove::smashThreshold(o);
    return need && meteorSize > *need ? 3.0f : kKills;
  }
  if (tag == "Asteroid" || tag == "Astronaut") return 2.0f;
  if (tag == "Coin") return 3.0f;
  if (tag == "SpeedBoost") return 1.0f;
  if (tag == "Teleporter") return 4.0f;
  if (tag == "Ice") return -8.0f;
  if (tag == "Bomb" || tag == "BlackHole" || tag == "MeteorEnemy") return kKills;
  return 0.0f;
}

namespace {

float worldRadius(const GameObject& o, const Collider& c) {
  const ColliderGeometry g = c.geometry();
  const Vector3 s = o.transform().lossyScale();
  const float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  if (g.kind == ColliderGeometry::Kind::Box) return 0.5f * std::max(g.size.x, g.size.z) * k;
  return g.radius * k;
}

// The length of the paths judged, and whether something at `rel` that reaches `reach` past the
// meteor's path could touch one of them: a sight further off than the path is long plus its reach
// misses every path (the bound is padded well past rounding, so no path that would have counted it
// loses it). A longer reach never turns a yes into a no.
float pathLength(float speed, const AutopilotSettings& s) {
  return std::max(speed, 1.0f) * s.lookAhead;
}

bool mayTouch(Vector2 rel, float reach, float length) {
  const float far = (length + reach) * 1.001f + 0.01f;
  return glm::dot(rel, rel) < far * far;
}

Vector2 forwardOf(float headingDegrees) {
  const float r = glm::radians(headingDegrees);
  return {std::sin(r), std::cos(r)};
}

}  // namespace

float Autopilot::chooseTurn(const std::vector<Sight>& seen, Vector2 position, float heading,
                            float speed, float ownRadius, const AutopilotSettings& s) {
  const float length = pathLength(speed, s);
  // Only what some path could touch counts. The rest keep their order, so the sums are as without
  // the cut.
  //
  // Most paths pass far from most of these: a path whose line keeps clear of a sight by more than
  // its reach plus a pad well past rounding (or that heads away from a sight out of reach) misses
  // it without the closest point being worked out.
  struct Near {
    Vector2 rel;
    float reach;
    float value;
    float clear;      // a distance from the path's line beyond which it surely misses
    bool behindMiss;  // a path heading away misses it (its closest point is the start)
  };
  static std::vector<Near> near;  // kept between calls: it runs every few frames
  near.clear();
  for (const Sight& sight : seen) {
    const Vector2 rel = sight.position - position;
    const float reach = sight.radius + ownRadius + (sight.value < 0.0f ? s.margin : 0.0f);
    if (!mayTouch(rel, reach, length)) continue;
    const float distance = glm::length(rel);
    near.push_back({rel, reach, sight.value, reach + 0.01f + 0.001f * distance, distance >= reach});
  }
  float bestTurn = 0.0f, bestScore = -1e30f;
  for (float turn = -90.0f; turn <= 90.0f; turn += 10.0f) {
    const Vector2 dir = forwardOf(heading + turn);
    float score = -0.02f * std::abs(turn);  // straight on is the calm choice
    for (const Near& n : near) {
      const Vector2 rel = n.rel;
      const float ahead = glm::dot(rel, dir);
      if (ahead > 0.0f ? std::abs(rel.x * dir.y - rel.y * dir.x) > n.clear : n.behindMiss) continue;
      const float along = std::clamp(ahead / length, 0.0f, 1.0f);
      const float miss = glm::length(rel - dir * (along * length));
      const float reach = n.reach;
      if (miss >= reach) continue;
      // Near things matter most; a deadly one close ahead outweighs everything.
      const float nearness = 1.3f - along;
      const bool bad = n.value < 0.0f;
      score += n.value * nearness * (bad ? 1.0f + (reach - miss) / reach : 1.0f);
    }
    if (score > bestScore) {
      bestScore = score;
      bestTurn = turn;
    }
  }
  return bestTurn;
}

void Autopilot::judge(const GameObject& o, const Eye& eye) {
  const std::string& tag = o.tag();
  const Collider* collider = asCollider_.first(o);
  if (!collider || !collider->enabled) return;
  const Vector3 p = o.transform().position();
  const Vector2 at{p.x, p.z};
  const Vector2 d = at - eye.position;
  if (glm::dot(d, d) > settings_.sightRadius * settings_.sightRadius) return;
  float radius = worldRadius(o, *collider);
  if (std::string_view(tag) == "BlackHole") radius *= 1.6f;    // its pull reaches past its core
  if (std::string_view(tag) == "MeteorEnemy") radius += 2.0f;  // it moves
  // Most of what is in sight is out of every path's reach, even with the margin kept from what
  // kills: its worth is not asked.
  const float reach = radius + eye.ownRadius + std::max(settings_.margin, 0.0f);
  if (!mayTouch(d, reach, eye.pathLength)) return;
  const float value = worth(o, eye.ownSize);
  if (value == 0.0f) return;
  seen_.push_back({at, radius, value});
}

const std::vector<Autopilot::Sight>& Autopilot::look(Engine& engine, const Eye& eye) {
  seen_.clear();  // kept between looks, as the walk's stack
  const std::uint64_t version = engine.scene.structureVersion();
  if (version != taggedAt_ && engine.scene.treeVersion() == taggedTree_) {
    std::erase_if(tagged_, [](const Ref<GameObject>& r) {
      const GameObject* o = r.get();
      return !o || !o->alive();
    });
    taggedAt_ = version;
  }
  if (version == taggedAt_) {
    for (const Ref<GameObject>& r : tagged_) {
      if (const GameObject* o = r.get()) judge(*o, eye);
    }
    return seen_;
  }
  tagged_.clear();
  taggedAt_ = version;
  taggedTree_ = engine.scene.treeVersion();
  // Depth first, an object before its children, roots and children last first; a dead or
  // inactive object hides its subtree. Each level of the stack holds the children still to see.
  std::vector<Pending>& stack = walk_;
  const std::vector<GameObject*>& roots = engine.scene.roots();
  stack.assign(1, {roots.data(), roots.data() + roots.size()});
  while (!stack.empty()) {
    Pending& level = stack.back();
    if (level.next == level.first) {
      stack.pop_back();
      continue;
    }
    const GameObject& o = **--level.next;
    if (!o.alive() || !o.activeSelf()) continue;
    // Most objects are parts of something; the test is a length and one eight-byte compare.
    const std::string& tag = o.tag();
    if (tag.size() != 8 || std::memcmp(tag.data(), "Untagged", 8) != 0) {
      tagged_.push_back(o.ref());
      judge(o, eye);
    }
    const std::vector<GameObject*>& children = o.children();
    if (!children.empty()) stack.push_back({children.data(), children.data() + children.size()});
  }
  return seen_;
}

void Autopilot::fly(Engine& engine, DrivenInput& hands) {
  PlayerMove* meteor = PlayerMove::flying();
  if (!settings_.steer || !meteor || !meteor->alive) {
    hands.setAxis("Horizontal", 0.0f);
    return;
  }
  if (frame_ % static_cast<std::uint64_t>(std::max(1, settings_.thinkEvery)) == 0) {
    const Transform& t = meteor->transform();
    const Vector3 p = t.position();
    const Vector2 at{p.x, p.z};
    const Collider* own = meteor->gameObject().get<Collider>();
    const float ownRadius = own ? worldRadius(meteor->gameObject(), *own) : 1.0f;
    const Eye eye{at, meteor->size(), ownRadius, pathLength(meteor->moveSpeed, settings_)};
    const float turn = chooseTurn(look(engine, eye), at, t.eulerAngles().y, meteor->moveSpeed,
                                  ownRadius, settings_);
    steer_ = std::clamp(turn / 25.0f, -1.0f, 1.0f);
  }
  hands.setAxis("Horizontal", steer_);
}

bool Autopilot::pressIfShown(Engine& engine, const char* name, DrivenInput& hands) {
  UiSystem* ui = engine.system<UiSystem>();
  if (!ui) return false;
  const PressPoint p = findPressPoint(*ui, name);
  if (!p.pixel) return false;
  hands.tap(*p.pixel);
  pressCooldown_ = kPressCooldown;
  return true;
}

void Autopilot::menus(Engine& engine, const std::string& screen, DrivenInput& hands) {
  const double shown = engine.time.unscaledTime - screenSince_;
  if (shown < kReaction || pressCooldown_ > 0) return;
  const auto any = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (pressIfShown(engine, n, hands)) return true;
    }
    return false;
  };
  if (screen == "menu") {
    if (!decided_ && rng_.value() < settings_.shopChance && any({"ShopButton"})) {
      decided_ = true;
      return;
    }
    any({"PlayButton"});
  } else if (screen == "tutorial") {
    any({"TutorialClose"});
  } else if (screen == "lost") {
    if (!decided_) {
      decided_ = true;
      watchAd_ = rng_.value() < settings_.adChance;
    }
    if (watchAd_ && any({"ExtraLifeAdButton", "DoubleCoinsAdButton"})) return;
    if (rng_.value() < 0.15f && any({"LostMenuButton"})) return;
    any({"LostRestartButton"});
  } else if (screen == "ad") {
    const SimulatedAdNetwork* net = SimulatedAdNetwork::current();
    if (!net || net->secondsLeft() <= 0.0f) any({"AdCloseButton"});
  } else if (screen == "claim") {
    any({"ClaimExtraLifeButton", "ClaimDoubleCoinsButton"});
  } else if (screen == "paused") {
    any({"ResumeButton", "RestartButton"});
  } else if (shown > 1.0) {
    // Options, credits, the shop: a look, then back the way a player leaves a panel.
    if (any({"ShopCloseButton", "OptionsClose", "CreditsClose"})) return;
    hands.key("Escape", true);
    hands.key("Escape", false);
    pressCooldown_ = kPressCooldown * 4;
  }
}

void Autopilot::act(Engine& engine, GameProbe& probe, DrivenInput& hands) {
  ++frame_;
  if (pressCooldown_ > 0) --pressCooldown_;
  if (hands.tapping()) return;
  const std::string screen = probe.screen();
  if (screen != lastScreen_) {
    lastScreen_ = screen;
    screenSince_ = engine.time.unscaledTime;
    decided_ = false;
  }
  if (screen == "run") {
    fly(engine, hands);
  } else {
    hands.setAxis("Horizontal", 0.0f);
    menus(engine, screen, hands);
  }
}

}  // namespace orb::content
