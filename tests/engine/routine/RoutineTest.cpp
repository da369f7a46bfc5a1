/*
 * Checks when routines start, resume, nest and stop, mostly by recording the frame number at each
 * step. A routine's body is a coroutine: startRoutine runs it up to its first wait, and the
 * scene's routine pass in later frames resumes it. The object that starts a routine is its runner,
 * and need not be the one whose behaviour owns the coroutine; the stop rules treat the two
 * differently. Tests that need a clean frame count or time scale for each case build an engine of
 * their own.
 */
#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"

namespace orb::test {
namespace {

// Records the frame on which each step of its routines runs.
class Stepper : public Behaviour {
  ORB_COMPONENT(Stepper)
 public:
  std::vector<std::uint64_t> steps;
  bool finished = false;

  Routine Wait(float t) {
    steps.push_back(frame());
    co_await seconds(t);
    steps.push_back(frame());
    finished = true;
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      steps.push_back(frame());
      co_await nextFrame();
    }
    finished = true;
  }
  Routine Forever() {
    while (true) {
      steps.push_back(frame());
      co_await nextFrame();
    }
  }
  Routine Outer() {
    steps.push_back(frame());
    co_await Frames(2);
    // The added 100 tells the caller's own step apart from those of the routine it waited for.
    steps.push_back(100 + frame());
  }

 private:
  static std::uint64_t frame() { return Engine::current().time.frameCount; }
};

class RoutineTest : public EngineTest {
 protected:
  Stepper& stepper(const char* name = "S") { return scene.create(name).add<Stepper>(); }
};

TEST_F(RoutineTest, StartingRunsTheFirstStepAtOnce) {
  Stepper& s = stepper();
  const RoutineHandle h = s.startRoutine(s.Frames(2));
  EXPECT_EQ(s.steps, (std::vector<std::uint64_t>{0}));
  EXPECT_TRUE(h.valid());
  frames(3);
  // Two steps, not three: the resume on frame 2 leaves the loop and only sets finished.
  EXPECT_EQ(s.steps, (std::vector<std::uint64_t>{0, 1}));
  EXPECT_TRUE(s.finished);
  EXPECT_FALSE(scene.routines().running(h));
}

TEST_F(RoutineTest, WaitsCountScaledTime) {
  struct Case {
    float scale;
    int framesToWait;  // at a fixed 1/60 s, for seconds(1)
  };
  for (Case c : {Case{1.0f, 60}, Case{0.5f, 120}, Case{2.0f, 30}}) {
    SCOPED_TRACE(c.scale);
    Engine e;
    e.time.timeScale = c.scale;
    Stepper& s = e.scene.create("S").add<Stepper>();
    s.startRoutine(s.Wait(1.0f));
    // One frame short of the wait, so that the single frame after it pins down the exact moment.
    // At scale 0.5, 120 frames of 1/60 s make 1 s of scaled time.
    for (int i = 0; i < c.framesToWait - 1; ++i)
      e.runFrame(1.0f / 60.0f);
    EXPECT_FALSE(s.finished);
    e.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(s.steps.back(), static_cast<std::uint64_t>(c.framesToWait));
  }
}

TEST_F(RoutineTest, NothingAdvancesAtTimeScaleZero) {
  engine.time.timeScale = 0;
  Stepper& s = stepper();
  s.startRoutine(s.Wait(0.01f));
  frames(1000);
  EXPECT_FALSE(s.finished);
  engine.time.timeScale = 1;
  // One frame is about 0.0167 s, longer than the 0.01 s wait, so it is enough once time moves
  // again.
  frames(1);
  EXPECT_TRUE(s.finished);
}

TEST_F(RoutineTest, SubRoutinesRunInsideTheirCaller) {
  Stepper& s = stepper();
  s.startRoutine(s.Outer());
  frames(3);
  // The inner routine's first step shares frame 0 with its caller's. On frame 2 the inner one ends
  // and the caller goes on within that same frame, giving 102.
  EXPECT_EQ(s.steps, (std::vector<std::uint64_t>{0, 0, 1, 102}));
}

TEST_F(RoutineTest, ResumeInTheOrderWaitsComplete) {
  std::vector<int> order;
  // The captured reference lives in the lambda object, not in the coroutine, so the lambda is a
  // named local that outlasts the waits.
  auto waiter = [&order](float t, int id) -> Routine {
    co_await seconds(t);
    order.push_back(id);
  };
  GameObject& o = scene.create("O");
  o.startRoutine(waiter(0.05f, 1));
  o.startRoutine(waiter(0.02f, 2));
  o.startRoutine(waiter(0.02f, 3));
  // A single 0.1 s frame passes all three waits, so the order comes from their due times, 0.02
  // before 0.05, and for equal times from the order of starting.
  frames(1, 0.1f);
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

// A wait begun during Update comes before one begun later, in the routines' own pass.
class StartsInUpdate : public Behaviour {
  ORB_COMPONENT(StartsInUpdate)
 public:
  std::vector<std::string>* order = nullptr;
  void Update() override {
    if (Engine::current().time.frameCount != 1) return;
    // The list is passed as a parameter because parameters are copied into the coroutine. A
    // capture would be lost with this lambda when Update returns, before the second step.
    auto a = [](std::vector<std::string>* o) -> Routine {
      o->push_back("A");
      co_await nextFrame();
      o->push_back("A2");
    };
    startRoutine(a(order));
  }
};

TEST_F(RoutineTest, NextFrameWaitsKeepTheOrderTheyBegan) {
  std::vector<std::string> order;
  auto b = [](std::vector<std::string>* o) -> Routine {
    while (true) {
      co_await nextFrame();
      o->push_back("B");
    }
  };
  GameObject& holder = scene.create("Holder");
  holder.startRoutine(b(&order));
  holder.add<StartsInUpdate>().order = &order;
  frames(2);
  // On frame 1 Update pushes A, then the routine pass resumes B, which waits anew. A's wait began
  // before that one, so on frame 2 A2 comes ahead of B.
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "A2", "B"}));
}

// Each stop rule, on a routine that would otherwise run forever.
TEST_F(RoutineTest, StopRules) {
  struct Case {
    const char* name;
    void (*act)(Scene&, GameObject& runner, GameObject& memberOwner, RoutineHandle);
  };
  const Case cases[] = {
      {"runner deactivated",
       [](Scene&, GameObject& r, GameObject&, RoutineHandle) { r.setActive(false); }},
      {"runner's parent deactivated",
       [](Scene&, GameObject& r, GameObject&, RoutineHandle) { r.parent()->setActive(false); }},
      {"runner destroyed",
       [](Scene& s, GameObject& r, GameObject&, RoutineHandle) { s.destroy(r); }},
      {"member's object destroyed",
       [](Scene& s, GameObject&, GameObject& m, RoutineHandle) { s.destroy(m); }},
      {"member's object destroyed at once",
       [](Scene& s, GameObject&, GameObject& m, RoutineHandle) { s.destroyImmediate(m); }},
      {"member's behaviour destroyed",
       [](Scene& s, GameObject&, GameObject& m, RoutineHandle) { s.destroy(*m.get<Stepper>()); }},
      {"member's behaviour destroyed at once",
       [](Scene& s, GameObject&, GameObject& m, RoutineHandle) {
         s.destroyImmediate(*m.get<Stepper>());
       }},
      {"stopped by handle",
       [](Scene&, GameObject& r, GameObject&, RoutineHandle h) { r.stopRoutine(h); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    GameObject& holder = e.scene.create("Holder");
    GameObject& runner = e.scene.create("Runner", holder);
    GameObject& bodyObject = e.scene.create("Body");
    Stepper& body = bodyObject.add<Stepper>();
    // Some rules destroy the body, so its steps may be read afterwards only if this still holds.
    const Ref<Stepper> bodyRef(body);
    // The body's routine runs on another object, as a break-up runs on the meteor.
    const RoutineHandle h = runner.startRoutine(body.Forever());
    for (int i = 0; i < 3; ++i)
      e.runFrame(1.0f / 60.0f);
    // One step at the start and one for each of the three frames.
    ASSERT_EQ(body.steps.size(), 4u);
    c.act(e.scene, runner, bodyObject, h);
    for (int i = 0; i < 3; ++i)
      e.runFrame(1.0f / 60.0f);
    // The routine must be gone from the scene, not merely paused.
    EXPECT_EQ(e.scene.routines().count(), 0u);
    if (bodyRef) {
      EXPECT_EQ(bodyRef->steps.size(), 4u);
    }
  }
}

TEST_F(RoutineTest, MemberRoutineSurvivesDeactivationOfItsBehavioursObject) {
  GameObject& runner = scene.create("Runner");
  GameObject& bodyObject = scene.create("Body");
  Stepper& body = bodyObject.add<Stepper>();
  runner.startRoutine(body.Forever());
  bodyObject.setActive(false);
  frames(2);
  // The start plus two frames: for the object that owns the coroutine only its existence counts,
  // while being active matters for the runner.
  EXPECT_EQ(body.steps.size(), 3u);
}

// A routine that destroys the object it runs on, and then waits: it must simply end.
class SelfDestroyer : public Behaviour {
  ORB_COMPONENT(SelfDestroyer)
 public:
  void Start() override { startRoutine(Go()); }
  Routine Go() {
    co_await nextFrame();
    gameObject().scene().destroyImmediate(gameObject());
    // The behaviour went with its object, so nothing after the destruction may touch its members.
    // This wait hands control back, and the routine is dropped there.
    co_await nextFrame();
    ADD_FAILURE() << "resumed after its object was destroyed";
  }
};

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectEndsSafely) {
  scene.create("Doomed").add<SelfDestroyer>();
  frames(4);
  EXPECT_EQ(scene.objectCount(), 0u);
  EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectsRefuseToStartRoutines) {
  Stepper& s = stepper();
  s.gameObject().setActive(false);
  EXPECT_FALSE(s.gameObject().startRoutine(s.Frames(1)).valid());
  // Calling Frames only creates the coroutine; its body runs when it is started, so a refused
  // start leaves no step behind.
  EXPECT_TRUE(s.steps.empty());
  EXPECT_EQ(Log::count("routine not started"), 1);
}

}  // namespace
}  // namespace orb::test
