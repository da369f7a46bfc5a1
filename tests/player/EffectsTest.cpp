#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "game/SoundControl.h"
#include "tests/player/RunFixture.h"

namespace orb::test {
namespace {

using EffectsTest = RunTest;

// Waits of 1/16 s with frames of 1/64 s: every step lands on a frame, so the samples are exact.
constexpr float kFrame = 1.0f / 64.0f;
constexpr float kRamp = 1.25f;  // impulseTime and transicionTime: steps of 1/16 s

struct Sample {
  double at;  // seconds of scaled time after the start
  float speed;
};

struct Timeline {
  const char* name;
  std::function<void(PlayerMove&, std::function<void(double)> until)> start;
  std::vector<Sample> samples;
};

class SpeedTimelines : public RunTest, public ::testing::WithParamInterface<Timeline> {};

void PrintTo(const Timeline& t, std::ostream* os) {
  *os << t.name;
}

TEST_P(SpeedTimelines, SharedSpeedArithmetic) {
  PlayerMove& p = meteor(1.0f, 10.0f);
  p.impulseTime = kRamp;
  p.transicionTime = kRamp;
  p.boostTime = 0.5f;
  const double start = engine.time.time;
  auto until = [&](double t) {
    while (engine.time.time - start < t - 1e-9)
      engine.runFrame(kFrame);
  };
  GetParam().start(p, until);
  for (const Sample& s : GetParam().samples) {
    until(s.at);
    EXPECT_NEAR(p.moveSpeed, s.speed, 1e-4f) << "at " << s.at << " s";
  }
}

// clang-format off
const Timeline kTimelines[] = {
  {"ImpulseRisesTenStepsAndFallsBack",
   [](PlayerMove& p, auto) { p.startRoutine(p.DarImpulso(5.0f)); },
   {{0.0, 10.5f}, {0.03, 10.5f}, {0.0625, 11.0f}, {0.5625, 15.0f}, {0.625, 14.5f},
    {1.1875, 10.0f}, {1.25, 10.0f}, {2.0, 10.0f}}},
  {"BoostHoldsItsPeak",
   [](PlayerMove& p, auto) { p.startRoutine(p.DarVelocidad()); },
   {{0.0, 10.8f}, {0.5625, 18.0f}, {1.0, 18.0f}, {1.125, 17.2f}, {1.6875, 10.0f},
    {1.75, 10.0f}}},
  {"BoostDuringImpulseKeepsTheSpeedAtTheImpulsesEnd",
   [](PlayerMove& p, auto until) {
     p.startRoutine(p.DarImpulso(5.0f));
     until(0.5625);  // impulse at its peak, 15
     p.startRoutine(p.DarVelocidad());
   },
   // 15.8 at the boost's start; the impulse falls 5 while the boost rises 7.2 more, then holds.
   {{0.5625, 15.8f}, {1.25, 18.0f}, {1.625, 18.0f}, {1.75, 16.4f}, {2.3125, 10.0f}}},
  {"TwoBoostsTheFirstEndRestoresWhileTheSecondStillFalls",
   [](PlayerMove& p, auto until) {
     p.startRoutine(p.DarVelocidad());
     until(0.265625);  // a frame after the first's fifth step, so no two steps share a frame
     p.startRoutine(p.DarVelocidad());
   },
   {{0.265625, 14.8f}, {1.75, 10.0f}, {1.765625, 9.2f}, {1.953125, 6.8f}, {2.015625, 10.0f}}},
  {"FreezeDuringImpulseZeroesAndTheImpulseGoesOnFromThere",
   [](PlayerMove& p, auto until) {
     p.startRoutine(p.DarImpulso(5.0f));
     until(0.25);  // 12.5
     p.startRoutine(p.Congelarse());
   },
   {{0.25, 0.0f}, {0.3125, 0.5f}, {0.5625, 2.5f}, {1.1875, -2.5f}, {1.25, 10.0f},
    {1.96875, 10.0f}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Effects, SpeedTimelines, ::testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, FreezeStopsTintsAndThaws) {
  PlayerMove& p = meteor(1.0f, 10.0f);
  Renderer& look = *p.meteoriteModel->get<Renderer>();
  p.startRoutine(p.Congelarse());
  EXPECT_TRUE(p.isFreezed);
  EXPECT_FALSE(p.alive);
  EXPECT_EQ(look.getColor("_BaseColor"), kFrozen);
  for (const auto& effect : p.meteorParticles)
    EXPECT_FALSE(effect->activeSelf());
  const Vector3 where = p.transform().position();
  play(1.6);
  EXPECT_EQ(p.transform().position(), where);
  play(0.2);
  EXPECT_TRUE(p.alive);
  EXPECT_FALSE(p.isFreezed);
  EXPECT_EQ(look.getColor("_BaseColor"), kModelColor);
  for (const auto& effect : p.meteorParticles)
    EXPECT_TRUE(effect->activeSelf());
}

TEST_F(EffectsTest, ExplosionSitsAheadAtHeightOneAndHoldsTheSatelliteFlagHalfASecond) {
  PlayerMove& p = meteor(1.0f);
  p.transform().setPosition({3.0f, -4.0f, 2.0f});
  p.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // heading +x
  const size_t before = p.gameObject().childCount();
  p.startRoutine(p.MostrarExplosion());
  ASSERT_EQ(p.gameObject().childCount(), before + 1);
  const GameObject& burst = p.gameObject().child(before);
  EXPECT_NEAR(burst.transform().position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(burst.transform().position().y, 1.0f, 1e-4f);
  EXPECT_NEAR(burst.transform().position().z, 2.0f, 1e-4f);
  EXPECT_EQ(burst.get<Renderer>()->getColor("_BaseColor"), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(p.collidingSatellite);
  play(0.45);
  EXPECT_TRUE(p.collidingSatellite);
  play(0.1);
  EXPECT_FALSE(p.collidingSatellite);
}

// Counts the shrink passes: each pass lowers the watched scale by 0.16 at once.
TEST_F(EffectsTest, RemainsShrinkInTheirStepCounts) {
  PlayerMove& p = meteor(1.0f);
  const Ref<GameObject> model = p.meteoriteModel;
  std::vector<float> complete{model->transform().localScale().x};
  p.startRoutine(p.DestroyCompleteMetheor(model));
  complete.push_back(model->transform().localScale().x);  // the first step runs at once
  GameObject& pieces = scene.instantiate(*p.meteoriteModelFract, Vector3(0.0f), Quaternion());
  const Ref<GameObject> copy = pieces.ref();
  const Ref<GameObject> large = pieces.child(1).ref();
  std::vector<float> fracture{large->transform().localScale().x};
  p.startRoutine(p.DestroyMetheor(copy));
  fracture.push_back(large->transform().localScale().x);
  for (int frame = 0; frame < 120; ++frame) {
    engine.runFrame(kFrame);
    if (model->transform().localScale().x != complete.back())
      complete.push_back(model->transform().localScale().x);
    if (large && large->transform().localScale().x != fracture.back())
      fracture.push_back(large->transform().localScale().x);
  }
  // Scale 1.0 reaches zero at the seventh step and is left in place.
  ASSERT_EQ(complete.size(), 8u);
  EXPECT_NEAR(complete[6], 0.04f, 1e-5f);
  EXPECT_EQ(complete[7], 0.0f);
  EXPECT_TRUE(model);
  for (const auto& effect : p.meteorParticles)
    EXPECT_FALSE(effect->activeSelf());
  // Pieces of 0.5 and 1.0: the smaller vanishes in the fourth pass and takes the copy with it
  // before that pass reaches the larger one.
  EXPECT_FALSE(copy);
  ASSERT_EQ(fracture.size(), 4u);
  EXPECT_NEAR(fracture[3], 0.52f, 1e-5f);
}

TEST_F(EffectsTest, FireLoopFollowsTheSpeed) {
  PlayerMove& p = meteor(1.0f, 10.0f);
  auto& audio = engine.addSystem<AudioSystem>(AudioOutput::Silent);
  AudioSource& fire = p.gameObject().add<AudioSource>();
  fire.clip = std::make_shared<AudioClip>("fire", 1000, 1, std::vector<float>(1000, 0.1f));
  fire.loop = true;
  fire.volume = 0.5f;
  fire.play();
  fire.playOneShot(fire.clip);  // an effect over the loop keeps the source's volume
  p.fireFullSpeed = 20.0f;
  p.fireQuietVolume = 0.2f;
  struct Case {
    float speed, gain;
  } cases[] = {{0.0f, 0.1f}, {10.0f, 0.2f}, {20.0f, 0.5f}, {30.0f, 0.5f}, {-5.0f, 0.1f}};
  for (const Case& c : cases) {
    p.moveSpeed = c.speed;
    engine.runFrame(1.0f / 60.0f);
    EXPECT_NEAR(audio.recorder()->gainOf(1), c.gain, 1e-5f) << "speed " << c.speed;
    EXPECT_FLOAT_EQ(audio.recorder()->gainOf(2), 0.5f) << "speed " << c.speed;
  }
  // A boost is heard: the roar rises over the cruise.
  p.moveSpeed = 10.0f;
  p.startRoutine(p.DarVelocidad());
  play(0.5);
  EXPECT_GT(audio.recorder()->gainOf(1), 0.2f);
}

// A meteor frozen and then swallowed once came alive again at the thaw; the bomb it then met
// started a second loss routine whose flip hid the loss menu, leaving time stopped and no screen.
TEST_F(EffectsTest, EndingsHappenOnceAndTheThawDoesNotRevive) {
  control->timeAfterLose = 3.0f;  // the thaw comes before the loss menu
  PlayerMove& p = meteor(1.0f);
  engine.addSystem<AudioSystem>(AudioOutput::Silent);
  AudioSource& fire = p.gameObject().add<AudioSource>();
  fire.clip = std::make_shared<AudioClip>("fire", 1000, 1, std::vector<float>(1000, 0.1f));
  fire.loop = true;
  fire.play();
  SoundControl& sound = scene.create("Sound").add<SoundControl>();
  sound.playerAudioSource = fire;
  p.soundCtrl = sound;
  GameObject& bomb = pickup("Bomb");
  touch(p, pickup("Ice"));
  touch(p, hole("BlackHole"));
  ASSERT_TRUE(p.ended());
  play(2.5);  // thawed: 2 s of game time at the loss routine's slow motion
  EXPECT_FALSE(p.isFreezed);
  EXPECT_FALSE(p.alive);
  for (const auto& effect : p.meteorParticles)
    EXPECT_FALSE(effect->activeSelf());
  EXPECT_FALSE(fire.isPlaying());  // nor its fire loop over the loss menu
  touch(p, bomb);
  touch(p, hole("Teleporter"));
  play(6.0);
  EXPECT_TRUE(control->onDeadMenu->activeSelf());
  EXPECT_EQ(engine.time.timeScale, 0.0f);
  EXPECT_EQ(GeneralGameControl::level, 0);       // no level pass started either
  EXPECT_TRUE(p.metheorElements->activeSelf());  // never died with fracture
}

}  // namespace
}  // namespace orb::test
