#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/EngineFixture.h"

namespace orb::test {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public EngineTest {
 protected:
  Journal journal;
};

// Turns `target` on during its first Update.
class Activator : public Behaviour {
  ORB_COMPONENT(Activator)
 public:
  Ref<GameObject> target;
  Journal* journal = nullptr;
  void Update() override {
    journal->push_back("Update " + gameObject().name());
    if (target) target->setActive(true);
    target.reset();
  }
};

TEST_F(LifecycleTest, ObjectActivatedMidFrameWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  GameObject& b = scene.create("B");
  b.setActive(false);
  b.add<Recorder>(&journal);
  ASSERT_TRUE(journal.empty());  // inactive objects never wake

  GameObject& a = scene.create("A");
  a.add<Activator>().target = b.ref();
  a.get<Activator>()->journal = &journal;
  frames(2);
  // Frame 1 is too short for a physics step; frame 2 has one, before its Updates.
  EXPECT_EQ(journal, (Journal{"Update A", "Awake B", "Start B", "Late B", "Fixed B", "Update A",
                              "Update B", "Late B"}));
}

TEST_F(LifecycleTest, CopiesUnderAnInactiveParentWakeWhenItIsShown) {
  GameObject& tpl = scene.createTemplate("T");
  tpl.add<Recorder>(&journal);
  scene.createTemplate("TChild", tpl).add<Recorder>(&journal);

  GameObject& chunk = scene.create("Chunk");
  chunk.setActive(false);
  GameObject& copy = scene.instantiate(tpl, {1, 0, 2}, kIdentity, chunk, Attach::KeepWorld);
  copy.setName("Copy");
  copy.child(0).setName("CopyChild");
  frames(1);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(copy.activeInHierarchy());

  chunk.setActive(true);
  EXPECT_EQ(journal, (Journal{"Awake Copy", "Awake CopyChild"}));
  copy.transform().setLocalScale(0.5f);  // before the copy's Start
  frames(1);
  EXPECT_EQ(journal, (Journal{"Awake Copy", "Awake CopyChild", "Start Copy", "Start CopyChild",
                              "Fixed Copy", "Fixed CopyChild", "Update Copy", "Update CopyChild",
                              "Late Copy", "Late CopyChild"}));
  EXPECT_TRUE(tpl.get<Recorder>() != copy.get<Recorder>());
  EXPECT_FALSE(tpl.activeInHierarchy());
}

// Scale read in Start: set by the creator right after the copy was made.
class ScaleReader : public Behaviour {
  ORB_COMPONENT(ScaleReader)
 public:
  float seen = -1;
  void Start() override { seen = transform().localScale().x; }
};

TEST_F(LifecycleTest, CreatorSetsTheScaleBeforeTheCopysStart) {
  GameObject& tpl = scene.createTemplate("T");
  tpl.add<ScaleReader>();
  GameObject& parent = scene.create("P");
  GameObject& copy = scene.instantiate(tpl, {0, 0, 0}, kIdentity, parent, Attach::KeepWorld);
  copy.transform().setLocalScale(0.7f);
  frames(1);
  EXPECT_FLOAT_EQ(copy.get<ScaleReader>()->seen, 0.7f);
}

TEST_F(LifecycleTest, LowerExecutionOrderStartsAndUpdatesFirst) {
  GameObject& holder = scene.create("Holder");
  holder.setActive(false);
  scene.create("Meteor", holder).add<Recorder>(&journal, 0);
  scene.create("Streamer", holder).add<Recorder>(&journal, -10);
  holder.setActive(true);
  frames(1, 0.02f);
  EXPECT_EQ(journal, (Journal{"Awake Meteor", "Awake Streamer", "Start Streamer", "Start Meteor",
                              "Fixed Streamer", "Fixed Meteor", "Update Streamer", "Update Meteor",
                              "Late Streamer", "Late Meteor"}));
}

// One left waiting for its Start (disabled) starts in run order among those woken since, or on its
// own once it may.
TEST_F(LifecycleTest, AWaitingBehaviourStartsOnceItMayInRunOrder) {
  Recorder& waiter = scene.create("Waiter").add<Recorder>(&journal, 0);
  waiter.enabled = false;
  frames(1);
  waiter.enabled = true;
  scene.create("Late").add<Recorder>(&journal, 5);
  scene.create("Early").add<Recorder>(&journal, -5);
  journal.clear();
  scene.flushStarts();
  EXPECT_EQ(journal, (Journal{"Start Early", "Start Waiter", "Start Late"}));

  // With nobody new woken, it starts at the first chance after it is enabled.
  Recorder& later = scene.create("Later").add<Recorder>(&journal);
  later.enabled = false;
  frames(1);
  later.enabled = true;
  journal.clear();
  scene.flushStarts();
  EXPECT_EQ(journal, (Journal{"Start Later"}));
}

// Has only an Update; its first one brings in a Recorder that runs before everything else.
class EarlyBirdMaker : public Behaviour {
  ORB_COMPONENT(EarlyBirdMaker)
 public:
  explicit EarlyBirdMaker(Journal* journal = nullptr) : journal_(journal) {}
  void Update() override {
    journal_->push_back("Update Maker");
    if (made_) return;
    made_ = true;
    gameObject().scene().create("Early").add<Recorder>(journal_, -5);
  }

 private:
  Journal* journal_;
  bool made_ = false;
};

// A behaviour woken in a later frame takes its place by order in every pass; one leaving hooks to
// the defaults still gets the hook it has.
TEST_F(LifecycleTest, LaterWakersTakeTheirPlaceInEveryPass) {
  scene.create("A").add<Recorder>(&journal, 0);
  scene.create("Maker").add<EarlyBirdMaker>(&journal);
  scene.create("B").add<Recorder>(&journal, 5);
  frames(2, 0.02f);
  journal.clear();
  frames(1, 0.02f);
  EXPECT_EQ(journal, (Journal{"Fixed Early", "Fixed A", "Fixed B", "Update Early", "Update A",
                              "Update Maker", "Update B", "Late Early", "Late A", "Late B"}));
}

// A Recorder whose LateUpdate only changes looks.
class LookRecorder : public Recorder {
  ORB_COMPONENT(LookRecorder)
 public:
  using Recorder::Recorder;
  bool lateUpdateOnlyLooks() const override { return true; }
};

// While drawing, LateUpdates that only look run in their place among the others (by order, then
// by waking); while nothing draws they wait, and one destroyed meanwhile never comes back.
TEST_F(LifecycleTest, LateUpdatesThatOnlyLookWaitWhileNothingDraws) {
  scene.create("Look").add<LookRecorder>(&journal);
  scene.create("Game").add<Recorder>(&journal);
  scene.create("LookLast").add<LookRecorder>(&journal, 4);
  scene.create("GameFirst").add<Recorder>(&journal, -3);
  frames(1, 0.02f);
  journal.clear();
  scene.setDrawing(false);
  GameObject& gone = scene.create("Gone");
  gone.add<LookRecorder>(&journal, -9);
  frames(1, 0.02f);
  auto late = [this] {
    Journal out;
    for (const std::string& line : journal)
      if (line.rfind("Late ", 0) == 0) out.push_back(line);
    return out;
  };
  EXPECT_EQ(late(), (Journal{"Late GameFirst", "Late Game"}));
  scene.destroy(gone);
  scene.create("LookNew").add<LookRecorder>(&journal, 1);
  frames(1, 0.02f);
  journal.clear();
  scene.setDrawing(true);
  frames(1, 0.02f);
  EXPECT_EQ(late(),
            (Journal{"Late GameFirst", "Late Look", "Late Game", "Late LookNew", "Late LookLast"}));
}

TEST_F(LifecycleTest, DisabledOrInactiveBehavioursGetNoCalls) {
  GameObject& a = scene.create("A");
  auto& rec = a.add<Recorder>(&journal);
  frames(1);
  journal.clear();
  rec.enabled = false;
  frames(1);
  rec.enabled = true;
  a.setActive(false);
  frames(1);
  EXPECT_TRUE(journal.empty());
  a.setActive(true);
  frames(1);
  EXPECT_EQ(journal, (Journal{"Fixed A", "Update A", "Late A"}));  // woken once only
}

// Destroys itself and `victim` during Update.
class Destroyer : public Behaviour {
  ORB_COMPONENT(Destroyer)
 public:
  Ref<GameObject> victim;
  void Update() override {
    if (victim) gameObject().scene().destroy(*victim);
    gameObject().scene().destroy(gameObject());
  }
};

TEST_F(LifecycleTest, DestroyIsDeferredButStopsCallsAtOnce) {
  GameObject& victim = scene.create("Victim");
  scene.create("VictimChild", victim).add<Recorder>(&journal);
  GameObject& d = scene.create("D");
  d.add<Destroyer>().victim = victim.ref();
  const Ref<GameObject> victimRef = victim.ref(), dRef = d.ref();
  Ref<Recorder> childRecorder(victim.child(0).get<Recorder>());
  d.get<Destroyer>()->executionOrder();  // D updates before the victim (both order 0, woke later)
  const size_t before = scene.objectCount();
  frames(1);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(dRef);
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(scene.objectCount(), before - 3);
  // The child had one Update before D ran (it woke first), never one after, nor a LateUpdate.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Update VictimChild"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Late VictimChild"), 0);
}

// Frees its own object during its Update.
class SelfFreeing : public Behaviour {
  ORB_COMPONENT(SelfFreeing)
 public:
  void Update() override { gameObject().scene().destroyImmediate(gameObject()); }
};

TEST_F(LifecycleTest, ABehaviourMayFreeItsOwnObjectInItsUpdate) {
  scene.create("Gone").add<SelfFreeing>();
  scene.create("Stays").add<Recorder>(&journal);
  frames(2);
  EXPECT_EQ(scene.find("Gone"), nullptr);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Update Stays"), 2);
}

TEST_F(LifecycleTest, DestroyImmediateFreesNowAndDestroyedComponentsGo) {
  GameObject& a = scene.create("A");
  scene.create("A1", a);
  auto& rec = a.add<Recorder>(&journal);
  Ref<Recorder> recRef(rec);
  scene.destroy(rec);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(a.get<Recorder>(), nullptr);
  frames(1);
  EXPECT_EQ(a.components().size(), 0u);
  const size_t before = scene.objectCount();
  scene.destroyImmediate(a);
  EXPECT_EQ(scene.objectCount(), before - 2);
  EXPECT_TRUE(scene.roots().empty());
}

// Notes whether a handle to itself still resolves while it is being freed.
class SelfWatch : public Component {
  ORB_COMPONENT(SelfWatch)
 public:
  explicit SelfWatch(bool* resolved) : resolved_(resolved) {}
  void onDestroy() override { *resolved_ = Ref<SelfWatch>(this).get() != nullptr; }

 private:
  bool* resolved_;
};

// Handles read empty from the moment of destruction, before anything is freed: the object, what
// lies below it, its components, one added to it afterwards, and a component destroyed at once
// (already in its own hooks).
TEST_F(LifecycleTest, HandlesReadEmptyFromTheMomentOfDestruction) {
  GameObject& doomed = scene.create("Doomed");
  GameObject& below = scene.create("Below", doomed);
  GameObject& stays = scene.create("Stays");
  const Ref<GameObject> doomedRef(doomed), belowRef(below), staysRef(stays);
  const Ref<Recorder> belowRecorder(below.add<Recorder>());
  const Ref<Recorder> kept(stays.add<Recorder>());
  bool resolvedInHook = true;
  const Ref<SelfWatch> freedAtOnce(stays.add<SelfWatch>(&resolvedInHook));
  scene.destroy(doomed);
  const Ref<Recorder> lateComer(doomed.add<Recorder>());
  scene.destroyImmediate(*freedAtOnce);
  EXPECT_FALSE(resolvedInHook);
  EXPECT_FALSE(doomedRef);
  EXPECT_FALSE(belowRef);
  EXPECT_FALSE(belowRecorder);
  EXPECT_FALSE(lateComer);
  EXPECT_FALSE(freedAtOnce);
  EXPECT_EQ(staysRef.get(), &stays);
  EXPECT_EQ(kept.get(), stays.get<Recorder>());
}

// A handle to something destroyed stays empty once its slot holds something new, whether it was
// freed at once or at the end of the frame.
TEST_F(LifecycleTest, StaleHandlesStayEmptyWhenTheirSlotIsReused) {
  for (const bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed at the end of the frame");
    GameObject& gone = scene.create("Gone");
    const Ref<GameObject> goneRef(gone);
    const Ref<Recorder> goneRecorder(gone.add<Recorder>());
    if (immediate) {
      scene.destroyImmediate(gone);
    } else {
      scene.destroy(gone);
      frames(1);
    }
    GameObject& next = scene.create("Next");
    Recorder& nextRecorder = next.add<Recorder>();
    ASSERT_EQ(next.id().index, goneRef.id().index) << "the freed slot is reused";
    ASSERT_EQ(nextRecorder.id().index, goneRecorder.id().index);

    EXPECT_EQ(goneRef.get(), nullptr);
    EXPECT_EQ(goneRecorder.get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(next).get(), &next);
    EXPECT_EQ(Ref<Recorder>(nextRecorder).get(), &nextRecorder);
    scene.destroyImmediate(next);
  }
}

// Walkers that keep what a walk of the tree met (the autopilot's look) rely on the versions: they
// move with every change a walk could see (the tree version with all but destructions), and stand
// still through moves and no-op switches.
TEST_F(LifecycleTest, TheStructureVersionMovesWithEveryChangeAWalkCouldSee) {
  GameObject& a = scene.create("A");
  GameObject& b = scene.create("B", a);
  scene.create("C", b);
  GameObject& d = scene.create("D");
  frames(1);
  const struct {
    const char* change;
    std::function<void()> apply;
    bool seen;
    bool tree;  // also treeVersion: everything but destructions
  } cases[] = {
      {"create", [&] { scene.create("E", d); }, true, true},
      {"copy", [&] { scene.instantiate(b, d); }, true, true},
      {"reparent", [&] { b.setParent(&d); }, true, true},
      {"to a root", [&] { b.setParent(nullptr); }, true, true},
      {"switch off", [&] { b.setActive(false); }, true, true},
      {"switch off again", [&] { b.setActive(false); }, false, false},
      {"switch on", [&] { b.setActive(true); }, true, true},
      {"retag", [&] { b.setTag("Planet"); }, true, true},
      {"destroy", [&] { scene.destroy(*scene.find("E")); }, true, false},
      {"free at the frame's end", [&] { frames(1); }, true, false},
      {"destroy at once", [&] { scene.destroyImmediate(d); }, true, true},
      {"move and turn",
       [&] {
         a.transform().setLocalPosition({1, 2, 3});
         a.transform().rotate({0, 30, 0});
       },
       false, false},
      {"a frame with nothing to free", [&] { frames(1); }, false, false},
      {"load a scene", [&] { scene.loadSceneNow("StructureVersionEmpty"); }, true, true},
  };
  Scene::registerBuilder("StructureVersionEmpty", [](Scene&) {});
  for (const auto& c : cases) {
    const std::uint64_t before = scene.structureVersion(), treeBefore = scene.treeVersion();
    c.apply();
    EXPECT_EQ(scene.structureVersion() != before, c.seen) << c.change;
    EXPECT_EQ(scene.treeVersion() != treeBefore, c.tree) << c.change;
  }
  Scene other;
  EXPECT_NE(other.structureVersion(), scene.structureVersion()) << "no two scenes share a version";
}

struct SharedAsset {
  int value = 7;
};

class WithFields : public Behaviour {
  ORB_COMPONENT(WithFields)
 public:
  std::shared_ptr<SharedAsset> asset;
  std::vector<int> numbers;
  Ref<GameObject> otherTemplate;
};

TEST_F(LifecycleTest, CopiesAreDeepButShareAssets) {
  auto asset = std::make_shared<SharedAsset>();
  GameObject& other = scene.createTemplate("Other");
  GameObject& tpl = scene.createTemplate("T");
  tpl.setTag("Asteroid");
  auto& f = tpl.add<WithFields>();
  f.asset = asset;
  f.numbers = {1, 2, 3};
  f.otherTemplate = other.ref();
  GameObject& hidden = scene.createTemplate("Hidden", tpl);
  hidden.setActive(false);
  scene.createTemplate("Second", tpl).transform().setLocalPosition({0, 1, 0});

  GameObject& copy = scene.instantiate(tpl, {5, 0, 5}, euler(0, 90, 0));
  auto* cf = copy.get<WithFields>();
  ASSERT_NE(cf, nullptr);
  EXPECT_NE(cf, &f);
  EXPECT_EQ(cf->asset, asset);
  EXPECT_EQ(cf->otherTemplate, f.otherTemplate);
  cf->numbers.push_back(4);
  EXPECT_EQ(f.numbers.size(), 3u);
  EXPECT_EQ(copy.tag(), "Asteroid");
  ASSERT_EQ(copy.childCount(), 2u);
  EXPECT_EQ(copy.child(0).name(), "Hidden");
  EXPECT_FALSE(copy.child(0).activeSelf());
  EXPECT_TRUE(copy.child(1).activeInHierarchy());
  EXPECT_NEAR(copy.child(1).transform().position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(copy.transform().position().x, 5.0f, 1e-5f);
  EXPECT_EQ(scene.objectCount(), 3u);
  EXPECT_EQ(scene.templateObjectCount(), 4u);

  // Templates changed at run time pass the change on to later copies.
  tpl.child(0).setName("Renamed");
  EXPECT_EQ(scene.instantiate(tpl, {}, kIdentity).child(0).name(), "Renamed");
}

int gStaticSurvivor = 0;

class Counter : public Behaviour {
  ORB_COMPONENT(Counter)
 public:
  static inline int updates = 0;
  void Update() override { ++updates; }
};

TEST_F(LifecycleTest, LoadSceneRebuildsAtTheEndOfTheFrameAndKeepsStatics) {
  Scene::registerBuilder("Rebuilt", [](Scene& s) {
    GameObject& root = s.create("Root");
    for (int i = 0; i < 10; ++i)
      s.create("Item", root).add<Counter>();
  });
  GameObject& tpl = scene.createTemplate("Keep");
  scene.registerTemplate("Keep", tpl);
  scene.loadSceneNow("Rebuilt");
  frames(1);
  EXPECT_EQ(Counter::updates, 10);
  const Ref<GameObject> oldRoot(scene.find("Root"));
  gStaticSurvivor = 42;

  scene.loadScene("Rebuilt");
  EXPECT_TRUE(oldRoot);  // still there until the frame ends
  frames(1);
  EXPECT_FALSE(oldRoot);
  EXPECT_EQ(Counter::updates, 20);  // the old objects ran that frame, the new ones not yet
  frames(1);
  EXPECT_EQ(Counter::updates, 30);
  EXPECT_EQ(scene.objectCount(), 11u);
  EXPECT_EQ(gStaticSurvivor, 42);
  EXPECT_EQ(scene.findTemplate("Keep"), &tpl);
  EXPECT_EQ(scene.loadCount(), 2u);
}

}  // namespace
}  // namespace orb::test
