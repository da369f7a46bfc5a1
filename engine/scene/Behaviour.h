#pragma once
// Base of the game's behaviours. Hooks, in the order the engine calls them:
//   Awake        once, the first time the object is active in the hierarchy, immediately;
//   Start        once, before the behaviour's first FixedUpdate or Update, after every Awake of
//                that moment (a copy's Start runs after its creator has set its scale);
//   FixedUpdate  every physics step;
//   OnContact    once per new contact of the object's colliders, after the physics step;
//   Update       every frame;
//   LateUpdate   every frame, after the timed routines (camera follow: sees the frame's final
//                positions).
// Start, FixedUpdate, Update, LateUpdate and OnContact run only while the object is active in the
// hierarchy and the behaviour is enabled. Behaviours with a lower executionOrder() run their Start,
// FixedUpdate and Update before those with a higher one; equal ones in the order they woke.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace orb {

class Behaviour : public Component {
 public:
  Behaviour() { behaviour_ = true; }
  Behaviour(const Behaviour& other) : Component(other) { behaviour_ = true; }

  // The per-frame defaults do nothing: the first call of one marks this behaviour as without it,
  // and the scene does not call it again (most behaviours use one of the three). An override
  // never calls the default.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() { idle_ |= kIdleUpdate; }
  virtual void FixedUpdate() { idle_ |= kIdleFixed; }
  virtual void LateUpdate() { idle_ |= kIdleLate; }
  virtual void OnContact(GameObject& /*other*/) {}
  virtual int executionOrder() const { return 0; }
  // True when LateUpdate changes only how things look (a beat, a cue's rings): the scene then
  // leaves it out while nothing draws (Scene::setDrawing). Asked once, when the behaviour wakes.
  virtual bool lateUpdateOnlyLooks() const { return false; }

  bool started() const { return started_; }
  bool isActiveAndEnabled() const;

  // Starts a routine on this behaviour's own object.
  RoutineHandle startRoutine(Routine routine) {
    return gameObject().startRoutine(std::move(routine));
  }
  void stopRoutine(RoutineHandle handle) { gameObject().stopRoutine(handle); }

 private:
  friend class Scene;
  friend class GameObject;
  static constexpr std::uint8_t kIdleFixed = 1, kIdleUpdate = 2, kIdleLate = 4;
  std::uint8_t idle_ = 0;  // the kIdle* hooks it leaves to the defaults
  bool awoken_ = false;
  bool started_ = false;
  std::uint64_t wakeSeq_ = 0;
  std::vector<RoutineHandle> memberRoutines_;  // routines that are member functions of this
};

inline Behaviour* asBehaviour(Component* c) {
  return c && c->behaviour_ ? static_cast<Behaviour*>(c) : nullptr;
}

}  // namespace orb
