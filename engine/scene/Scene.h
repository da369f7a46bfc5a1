#pragma once
// The Scene owns every GameObject: the objects of the loaded scene and the templates (inactive
// object trees outside the scene that content/ builds once and the game copies). It hands out the
// generation-checked ids behind Ref, runs the behaviours' hooks and owns the routine scheduler.
//
// Lifecycle order (tested in tests/engine/scene):
//   activation     parent first, then children in order: engine hooks (onActivate) of the object's
//                  components, then Awake of its behaviours that have not woken yet;
//   deactivation   routines running on the subtree stop, then onDeactivate, parent first;
//   destroy()      marks the subtree at once (no more calls, Refs read empty, its routines and the
//                  routines that are members of its behaviours stop); the objects are freed at the
//                  end of the frame, children first;
//   loadScene()    at the end of the frame, after the destructions: every scene object is freed
//                  without further calls to game code, every routine stops, then the builder runs.
// Static fields of game classes are untouched by all of this.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace orb {

// How a copy is attached to its parent: keeping the world placement it was created at, or taking
// the given position and rotation as its local values.
enum class Attach { KeepWorld, KeepLocal };

class Scene {
 public:
  using Builder = std::function<void(Scene&)>;

  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // The scene Refs resolve against: the most recently constructed one still alive.
  static Scene* current();

  // An empty object, active, at the world origin (or at local identity under `parent`).
  GameObject& create(std::string name);
  GameObject& create(std::string name, GameObject& parent);
  // A template root: never active in the hierarchy, never called, kept across scene loads.
  GameObject& createTemplate(std::string name);
  GameObject& createTemplate(std::string name, GameObject& parent);
  void registerTemplate(const std::string& key, GameObject& root);
  // Null when no template of that name was registered.
  GameObject* findTemplate(const std::string& key) const;

  // Deep copies of `original` (a template or a scene object) with every component and its fields.
  // The copy's own active flag is the original's; its hooks run once it is active in the
  // hierarchy, after it has been attached.
  GameObject& instantiate(const GameObject& original, const Vector3& position,
                          const Quaternion& rotation);
  GameObject& instantiate(const GameObject& original, const Vector3& position,
                          const Quaternion& rotation, GameObject& parent, Attach attach);
  // Keeps the original root's local position, rotation and scale, under `parent`.
  GameObject& instantiate(const GameObject& original, GameObject& parent);

  void destroy(GameObject& object);
  void destroy(Component& component);
  void destroyImmediate(GameObject& object);
  void destroyImmediate(Component& component);

  // Scene builders by name; loadScene takes effect at the end of the frame.
  static void registerBuilder(const std::string& name, Builder builder);
  static bool hasBuilder(const std::string& name);
  // The names of every registered scene, in order.
  static std::vector<std::string> builderNames();
  void loadScene(const std::string& name);
  // Loads at once (start-up and tests): clears the scene and runs the builder.
  void loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  std::uint64_t loadCount() const { return loadCount_; }

  const std::vector<GameObject*>& roots() const { return roots_; }
  // Changes whenever the tree's shape may have: an object made, linked, unlinked, destroyed or
  // freed, switched on or off, or retagged, and at every clear. While it stands, a walk of the
  // tree meets the same live objects with the same tags in the same order.
  std::uint64_t structureVersion() const { return structureVersion_; }
  // The same, but it stands through destructions: while it does, a walk meets what it met when it
  // was read, less what has been destroyed since (a destroy marks the whole subtree at once).
  std::uint64_t treeVersion() const { return treeVersion_; }
  GameObject* find(std::string_view name) const;
  // Objects of the scene (templates not counted).
  size_t objectCount() const { return sceneObjects_; }
  size_t templateObjectCount() const { return templateObjects_; }

  // Frame phases, called by the Engine in its documented order.
  void flushStarts();
  void fixedUpdate();
  void update();
  void lateUpdate();
  // Delivers a contact to the behaviours of `receiver`.
  void dispatchContact(GameObject& receiver, GameObject& other);
  void endOfFrame();

  // Off while nothing draws (headless): LateUpdates that only change looks are not called.
  void setDrawing(bool drawing) { drawing_ = drawing; }
  bool drawing() const { return drawing_; }

  RoutineScheduler& routines() { return scheduler_; }
  // Frees every object, templates included, calling only the engine hooks. The Engine calls it
  // before its systems go, so their onDestroy hooks still find them.
  void shutdown();

  GameObject* resolve(ObjectId id) const;
  Component* resolve(ComponentId id) const;

 private:
  friend class GameObject;
  friend class Transform;
  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    // The object while it lives and is not being destroyed, else null: what a Ref resolves to,
    // read without a visit to the object itself.
    GameObject* live = nullptr;
    std::uint32_t gen = 1;  // never 0, so an empty id matches no slot
  };
  struct ComponentSlot {
    Component* component = nullptr;
    Component* live = nullptr;  // the component while it is alive(), else null (as for objects)
    std::uint32_t gen = 1;
  };
  struct Entry {
    ComponentId id;
    int order;
    std::uint64_t seq;
    bool drop = false;  // leaves its run list after this pass
  };
  // The behaviours one per-frame hook is called on, in run order. A behaviour leaves a list for
  // good once it is gone or shows that it leaves that hook to the default: the passes then visit
  // only what may have something to do. The first `sorted` entries are in order; later ones woke
  // since and are merged in before the next pass.
  struct RunList {
    std::vector<Entry> entries;
    size_t sorted = 0;
  };
  // LateUpdates that only change looks (Behaviour::lateUpdateOnlyLooks) have their own list, left
  // alone while nothing draws; while drawing, the two late lists run as one, in run order.
  enum Hook { kFixed, kUpdate, kLate, kLooks, kHooks };

  GameObject& newObject(std::string name, bool isTemplate);
  void registerComponent(Component& c);
  void unregisterComponent(Component& c);
  // A component is no longer alive(): Refs to it resolve to null from now on.
  static void dying(Component& c);
  GameObject& copyTree(const GameObject& original, GameObject* parent);
  void linkParent(GameObject& child, GameObject* parent);
  void unlinkParent(GameObject& child);
  void refreshActive(GameObject& root);
  void collectTransitions(GameObject& object, bool parentActive, std::vector<ObjectId>& on,
                          std::vector<ObjectId>& off);
  void wake(GameObject& object);
  void markDestroying(GameObject& object);
  void stopMemberRoutines(Component& component);
  void freeTree(GameObject& object, bool callHooks);
  void freeComponent(GameObject& owner, Component& c, bool callHooks);
  void clearScene();
  static void sortIfNeeded(RunList& run);
  // Moves `from` into `to` in run order, leaving `from` empty.
  static void takeInRunOrder(std::vector<Entry>& from, std::vector<Entry>& to);
  // Calls fn on the runnable behaviours of `run`, merged in run order with those of `also`.
  template <class Fn>
  void forEachRunnable(RunList& run, RunList* also, std::uint8_t idleBit, Fn&& fn);
  void dropFreed(RunList& run);

  std::vector<ObjectSlot> objects_;
  std::vector<std::uint32_t> freeObjects_;
  std::vector<ComponentSlot> components_;
  std::vector<std::uint32_t> freeComponents_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templateRoots_;
  std::map<std::string, Ref<GameObject>> templates_;
  size_t sceneObjects_ = 0;
  size_t templateObjects_ = 0;

  RunList runs_[kHooks];                          // woken behaviours, by hook
  std::vector<Entry> pendingStart_;               // woken, Start not yet run
  std::vector<Entry> startWaiting_, startBatch_;  // flushStarts' lists, kept for their storage
  bool pendingDirty_ = false;
  bool drawing_ = true;
  size_t looksKept_ = 0;  // the looks list's length after it last let freed ones go
  std::uint64_t wakeSeq_ = 0;

  std::vector<ObjectId> pendingDestroy_;
  std::vector<ComponentId> pendingComponentDestroy_;
  std::optional<std::string> pendingLoad_;
  std::string sceneName_;
  std::uint64_t loadCount_ = 0;
  // Drawn from one clock for every scene, so no two scenes ever show the same version.
  void structureChanged() { treeVersion_ = structureVersion_ = ++structureClock_; }
  void objectsDestroyed() { structureVersion_ = ++structureClock_; }
  std::uint64_t structureVersion_ = ++structureClock_;
  std::uint64_t treeVersion_ = structureVersion_;
  static inline std::uint64_t structureClock_ = 0;

  RoutineScheduler scheduler_;
  Scene* previous_ = nullptr;
};

}  // namespace orb
