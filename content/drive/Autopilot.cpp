#include "content/drive/Autopilot.h"

#include <algorithm>
#include <array>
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

// The largest component of a world scale, by magnitude: what a collider's reach scales with.
float largestScale(const Vector3& s) {
  return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

float radiusOf(const ColliderGeometry& g, float k) {
  if (g.kind == ColliderGeometry::Kind::Box) return 0.5f * std::max(g.size.x, g.size.z) * k;
  return g.radius * k;
}

float worldRadius(const GameObject& o, const Collider& c) {
  return radiusOf(c.geometry(), largestScale(o.transform().lossyScale()));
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

using Lanes = float __attribute__((vector_size(16)));
using Mask = std::int32_t __attribute__((vector_size(16)));

template <class To, class From>
To bitsAs(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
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
  // The same sights in columns, four at a time, for the quick misses of one path against all of
  // them at once: the same comparisons of the same products and sums, lane by lane. Lanes past the
  // last sight miss every path.
  static std::vector<Lanes> xs, ys, clears;
  static std::vector<Mask> headingAway;  // whether a path heading away may touch it
  near.clear();
  for (const Sight& sight : seen) {
    const Vector2 rel = sight.position - position;
    const float reach = sight.radius + ownRadius + (sight.value < 0.0f ? s.margin : 0.0f);
    if (!mayTouch(rel, reach, length)) continue;
    const float distance = glm::length(rel);
    near.push_back({rel, reach, sight.value, reach + 0.01f + 0.001f * distance, distance >= reach});
  }
  const size_t count = near.size(), blocks = (count + 3) / 4;
  xs.assign(blocks, Lanes{});
  ys.assign(blocks, Lanes{});
  clears.assign(blocks, Lanes{-1.0f, -1.0f, -1.0f, -1.0f});
  headingAway.assign(blocks, Mask{});
  for (size_t i = 0; i < count; ++i) {
    xs[i / 4][i % 4] = near[i].rel.x;
    ys[i / 4][i % 4] = near[i].rel.y;
    clears[i / 4][i % 4] = near[i].clear;
    headingAway[i / 4][i % 4] = near[i].behindMiss ? 0 : -1;
  }
  float bestTurn = 0.0f, bestScore = -1e30f;
  for (float turn = -90.0f; turn <= 90.0f; turn += 10.0f) {
    const Vector2 dir = forwardOf(heading + turn);
    float score = -0.02f * std::abs(turn);  // straight on is the calm choice
    for (size_t b = 0; b < blocks; ++b) {
      const Lanes along = xs[b] * dir.x + ys[b] * dir.y;  // glm::dot's products and sum
      const Lanes cross = xs[b] * dir.y - ys[b] * dir.x;
      const Mask across = bitsAs<Mask>(cross) & 0x7fffffff;  // std::abs
      const Mask ahead = along > 0.0f;
      const Mask off = bitsAs<Lanes>(across) > clears[b];
      const auto maybe =
          bitsAs<std::array<std::int32_t, 4>>((ahead & ~off) | (~ahead & headingAway[b]));
      if (!(maybe[0] | maybe[1] | maybe[2] | maybe[3])) continue;
      for (size_t lane = 0; lane < 4; ++lane) {
        if (!maybe[lane]) continue;
        const Near& n = near[4 * b + lane];
        const Vector2 rel = n.rel;
        const float along = std::clamp(glm::dot(rel, dir) / length, 0.0f, 1.0f);
        const float miss = glm::length(rel - dir * (along * length));
        const float reach = n.reach;
        if (miss >= reach) continue;
        // Near things matter most; a deadly one close ahead outweighs everything.
        const float nearness = 1.3f - along;
        const bool bad = n.value < 0.0f;
        score += n.value * nearness * (bad ? 1.0f + (reach - miss) / reach : 1.0f);
      }
    }
    if (score > bestScore) {
      bestScore = score;
      bestTurn = turn;
    }
  }
  return bestTurn;
}

void Autopilot::judge(Tagged& t, const GameObject& o, const Eye& eye) {
  const std::string& tag = o.tag();
  // The first live collider, as get<Collider>() finds it; where it sits stands while the object's
  // components do.
  const auto& components = o.components();
  if (t.colliderAt == -2 || t.componentsSeen != o.componentsVersion()) {
    t.colliderAt = -1;
    for (size_t i = 0; i < components.size(); ++i) {
      if (components[i]->alive() && asCollider_(components[i].get())) {
        t.colliderAt = static_cast<int>(i);
        break;
      }
    }
    t.componentsSeen = o.componentsVersion();
    t.radiusKnown = false;
  }
  if (t.colliderAt < 0) return;
  const auto& collider =
      static_cast<const Collider&>(*components[static_cast<size_t>(t.colliderAt)]);
  if (!collider.enabled) return;
  const Transform& transform = o.transform();
  const Vector3 p = transform.position();
  const Vector2 at{p.x, p.z};
  const Vector2 d = at - eye.position;
  if (glm::dot(d, d) > settings_.sightRadius * settings_.sightRadius) return;
  // The reach hangs on the collider's sizes and the local scales and parents above: kept until
  // they change.
  if (!t.radiusKnown || t.shapeSeen != transform.shapeVersion() ||
      t.geometrySeen != collider.geometryVersion()) {
    t.radius = radiusOf(collider.geometry(), largestScale(transform.lossyScale()));
    t.shapeSeen = transform.shapeVersion();
    t.geometrySeen = collider.geometryVersion();
    t.radiusKnown = true;
  }
  float radius = t.radius;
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

void Autopilot::visit(const GameObject& o, const Node* prev) {
  // Most objects are parts of something; the test is a length and one eight-byte compare.
  const std::string& tag = o.tag();
  if (tag.size() != 8 || std::memcmp(tag.data(), "Untagged", 8) != 0) tagged_.push_back({o.ref()});
  const std::vector<GameObject*>& children = o.children();
  if (children.empty()) return;
  const std::uint32_t version = o.subtreeVersion();
  const auto at = static_cast<std::uint32_t>(nodes_.size());
  const auto taggedAt = static_cast<std::uint32_t>(tagged_.size());
  if (prev && prev->version == version) {
    // The same subtree as last time: its nodes and tagged objects, moved to where they go now.
    const auto from = static_cast<std::uint32_t>(prev - prevNodes_.data());
    nodes_.insert(nodes_.end(), prevNodes_.begin() + from, prevNodes_.begin() + prev->end);
    for (size_t i = at; i < nodes_.size(); ++i) {
      Node& n = nodes_[i];
      n.tagged = n.tagged - prev->tagged + taggedAt;
      n.taggedEnd = n.taggedEnd - prev->tagged + taggedAt;
      n.end = n.end - from + at;
    }
    tagged_.insert(tagged_.end(), prevTagged_.begin() + prev->tagged,
                   prevTagged_.begin() + prev->taggedEnd);
    return;
  }
  nodes_.push_back({o.id(), version, taggedAt, 0, 0});
  const std::uint32_t first = prev ? static_cast<std::uint32_t>(prev - prevNodes_.data()) + 1 : 0;
  walk(children, first, prev ? prev->end : 0);
  nodes_[at].taggedEnd = static_cast<std::uint32_t>(tagged_.size());
  nodes_[at].end = static_cast<std::uint32_t>(nodes_.size());
}

void Autopilot::walk(const std::vector<GameObject*>& children, std::uint32_t prevFirst,
                     std::uint32_t prevEnd) {
  // The last walk's nodes of these children lie in [prevFirst, prevEnd) in the same order, less
  // the ones gone and without the ones new; a few steps of search find a node past those.
  constexpr int kSearch = 8;
  std::uint32_t cursor = prevFirst;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const GameObject& c = **it;
    if (!c.alive() || !c.activeSelf()) continue;
    const Node* prev = nullptr;
    if (!c.children().empty()) {
      std::uint32_t i = cursor;
      for (int step = 0; step < kSearch && i < prevEnd; ++step, i = prevNodes_[i].end) {
        if (prevNodes_[i].id == c.id()) {
          prev = &prevNodes_[i];
          cursor = prev->end;
          break;
        }
      }
    }
    visit(c, prev);
  }
}

const std::vector<Autopilot::Sight>& Autopilot::look(Engine& engine, const Eye& eye) {
  seen_.clear();
  const Scene& scene = engine.scene;
  if (&scene != walkedScene_) {
    // Another scene's objects may share ids and versions with this one's.
    nodes_.clear();
    tagged_.clear();
    taggedTree_ = 0;
    walkedScene_ = &scene;
  }
  // Objects destroyed since the list was made (or since a subtree's part of it was) are dropped
  // from it as the judging passes them.
  const std::uint64_t version = scene.structureVersion();
  const bool drop = version != taggedAt_;
  if (scene.treeVersion() != taggedTree_) {
    std::swap(tagged_, prevTagged_);
    std::swap(nodes_, prevNodes_);
    tagged_.clear();
    nodes_.clear();
    walk(scene.roots(), 0, static_cast<std::uint32_t>(prevNodes_.size()));
    taggedTree_ = scene.treeVersion();
  }
  taggedAt_ = version;
  if (!drop) {
    for (Tagged& t : tagged_) {
      if (const GameObject* o = t.object.get()) judge(t, *o, eye);
    }
    return seen_;
  }
  // remap_[i]: how many kept objects come before entry i.
  remap_.resize(tagged_.size() + 1);
  std::uint32_t kept = 0;
  for (size_t i = 0; i < tagged_.size(); ++i) {
    remap_[i] = kept;
    const GameObject* o = tagged_[i].object.get();
    if (!o) continue;
    if (kept != i) tagged_[kept] = tagged_[i];
    judge(tagged_[kept++], *o, eye);
  }
  remap_[tagged_.size()] = kept;
  if (kept != tagged_.size()) {
    tagged_.resize(kept);
    for (Node& n : nodes_) {
      n.tagged = remap_[n.tagged];
      n.taggedEnd = remap_[n.taggedEnd];
    }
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
