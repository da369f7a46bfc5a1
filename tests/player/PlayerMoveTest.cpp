/*
 * Exercises the meteor component on its own, with no game controller or contacts: steering,
 * motion, the spin of the model and the set-up that builds the chosen character's look. The
 * fixture holds templates only; makePlayer() wires a player to them, and the component does its
 * set-up in the first frame that runs. Tests that read the built model therefore run one frame
 * first, and whatever the set-up reads must be in place before it. The character index and the
 * score are static, so they outlive a test and have to be back at 0 when it ends.
 */
#include "player/PlayerMove.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "generation/TerrainGenerator.h"
#include "tests/engine/EngineFixture.h"

namespace orb::test {
namespace {

// A player object as the scene has it, with a two-character catalogue of plain templates.
class PlayerMoveTest : public EngineTest {
 protected:
  PlayerMoveTest() {
    auto mesh = Meshes::box();
    auto list = std::make_shared<CharactersList>();
    // The first character brings one colour for each of the three effects and overwrites its
    // material; the second brings only two and does not. Between them they cover both outcomes of
    // each choice in the set-up.
    for (int colours : {3, 2}) {
      GameObject& model = scene.createTemplate("Model");
      model.add<MeshRenderer>(mesh, Material::lit({0.5f, 0.5f, 0.5f, 1}));
      GameObject& fract = scene.createTemplate("Fract");
      for (int i = 0; i < 3; ++i) {
        scene.createTemplate("Piece", fract).add<MeshRenderer>(mesh, Material::lit({1, 1, 1, 1}));
      }
      CharacterData c;
      c.meteoriteTemplate = model.ref();
      c.meteoriteModelFract = fract.ref();
      c.overwriteMaterial = colours == 3;
      c.material = Material::lit({1, 0, 0, 1}, "red");
      // The red part differs by index (0, 0.1, 0.2), so colours given to the wrong effect would
      // show up in a comparison.
      for (int i = 0; i < colours; ++i)
        c.meteorParticlesColor.push_back({0.1f * i, 0, 1, 1});
      list->charactersData.push_back(c);
    }
    catalogue = list;
    for (int i = 0; i < 3; ++i) {
      GameObject& effect = scene.createTemplate("Effect");
      // Offsets 0, -1 and -2 along z tell the effects apart and show whether a copy keeps its
      // template's place under its new parent.
      effect.transform().setLocalPosition({0, 0, -1.0f * i});
      effect.add<MeshRenderer>(mesh, Material::unlit({1, 1, 1, 1}));
      effects.push_back(effect.ref());
    }
  }

  // Pass false to get an inactive player, whose set-up waits until the test has wired the rest and
  // activates it. With true, the fields below are still filled in time, because set-up comes with
  // the first frame and none runs here.
  PlayerMove& makePlayer(bool active = true) {
    GameObject& player = scene.create("Player");
    player.setActive(active);
    GameObject& elements = scene.create("metheorElements", player);
    PlayerMove& p = player.add<PlayerMove>();
    p.charactersList = catalogue;
    p.metheorElements = elements.ref();
    p.meteorParticlesTemplates = effects;
    p.rotationDirections = {{0, 1, 0}};
    p.noActionRange = 0.2f;
    p.moveSpeed = 10.0f;
    p.rotationSpeed = 3.0f;
    p.speedOfChange = 2.0f;
    p.modelRotationSpeed = 90;
    return p;
  }

  std::shared_ptr<const CharactersList> catalogue;
  std::vector<Ref<GameObject>> effects;
};

// A touch is measured from the middle of the screen in half widths and multiplied by
// speedOfChange: at x = 600 of 1000 that is (600 - 500) / 500 = 0.2, times 2 gives 0.4. Inside the
// dead zone the result is 0 even with the axis at 0.7, so a touch there does not fall back to the
// axis. For the odd width, 1081 / 2 must be cut to 540 for 1080 to give exactly 1, times 2.
TEST_F(PlayerMoveTest, SteeringInput) {
  struct Case {
    const char* name;
    float axis;
    bool touch;
    Vector2 at;
    int width;
    bool overUi;
    float expected;
  };
  const Case cases[] = {
      {"axis alone, never scaled by the touch gain", 0.5f, false, {}, 1000, false, 0.5f},
      {"touch exactly at +noActionRange steers", 0.0f, true, {600, 100}, 1000, false, 0.4f},
      {"touch exactly at -noActionRange steers", 0.0f, true, {400, 100}, 1000, false, -0.4f},
      {"inside the dead zone", 0.7f, true, {550, 100}, 1000, false, 0.0f},
      {"far left edge", 0.7f, true, {0, 100}, 1000, false, -2.0f},
      {"at 2700 px the axis is used", 0.3f, true, {0, 2700}, 1000, false, 0.3f},
      {"just below 2700 px the touch steers", 0.3f, true, {0, 2699.9f}, 1000, false, -2.0f},
      {"over the UI the axis is used", -0.6f, true, {0, 100}, 1000, true, -0.6f},
      {"odd width: h = 540", 0.0f, true, {1080, 100}, 1081, false, 2.0f},
  };
  PlayerMove& p = makePlayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input& in = engine.input;
    in.setAxis("Horizontal", c.axis);
    in.setScreenSize(c.width, 1920);
    in.setTouches(c.touch ? std::vector<Touch>{{0, c.at, TouchPhase::Moved}}
                          : std::vector<Touch>{});
    // Copied so that the query, which the input object keeps, does not refer to the loop's case.
    const bool overUi = c.overUi;
    in.setPointerOverUiQuery([overUi](Vector2) { return overUi; });
    EXPECT_FLOAT_EQ(p.steeringInput(), c.expected);
  }
}

TEST_F(PlayerMoveTest, TurnsByInputTimesRotationSpeedAndMovesForward) {
  PlayerMove& p = makePlayer();
  engine.input.setAxis("Horizontal", 1.0f);
  frames(1, 0.02f);  // one physics step
  const Transform& t = p.transform();
  EXPECT_NEAR(t.eulerAngles().y, 3.0f, 1e-4f);
  // Moved 10 units/s for 0.02 s along its new heading.
  EXPECT_NEAR(glm::length(t.position()), 0.2f, 1e-5f);
  // The sideways part is there only if the turn comes before the move; moving first would leave x
  // at 0.
  EXPECT_NEAR(t.position().x, 0.2f * std::sin(3.0f * kDeg2Rad), 1e-5f);
  // The yaw step does not depend on the step length.
  engine.time.fixedDeltaTime = 0.01f;
  // Half the step length still adds the full 3 degrees, 3 + 3 = 6, whereas a turn scaled by time
  // would add less.
  frames(1, 0.01f);
  EXPECT_NEAR(t.eulerAngles().y, 6.0f, 1e-4f);
}

TEST_F(PlayerMoveTest, DeadMeteorStopsButItsModelSpinsUnlessFrozen) {
  PlayerMove& p = makePlayer();
  engine.input.setAxis("Horizontal", 1.0f);
  // Builds the model, whose rotation is read below, and gives the meteor a heading other than the
  // default.
  frames(1, 0.02f);
  p.alive = false;
  const Vector3 where = p.transform().position();
  const Quaternion heading = p.transform().rotation();
  const Quaternion spin = p.meteoriteModel->transform().localRotation();
  frames(5, 0.02f);
  EXPECT_EQ(p.transform().position(), where);
  EXPECT_EQ(p.transform().rotation(), heading);
  // q and -q are the same rotation, hence the absolute value. A turn of 9 degrees gives cos(4.5
  // degrees), about 0.997, well under the limit.
  EXPECT_LT(std::abs(glm::dot(p.meteoriteModel->transform().localRotation(), spin)), 0.9999f);
  // 5 frames of 0.02 s at 90 degrees per second about +y.
  EXPECT_NEAR(
      quaternionToEuler(glm::inverse(spin) * p.meteoriteModel->transform().localRotation()).y, 9.0f,
      1e-3f);
  // alive stays false, so the freeze flag alone must be what stops the spin.
  p.isFreezed = true;
  const Quaternion frozen = p.meteoriteModel->transform().localRotation();
  frames(5, 0.02f);
  EXPECT_EQ(p.meteoriteModel->transform().localRotation(), frozen);
}

TEST_F(PlayerMoveTest, SetUpBuildsTheCharactersLook) {
  struct Case {
    int character;
    bool coloured;  // 3 particle colours given
  };
  for (Case c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.character);
    PlayerMove::characterIndex = c.character;
    PlayerMove& p = makePlayer();
    frames(1);
    const CharacterData& data = catalogue->charactersData[c.character];
    ASSERT_TRUE(p.meteoriteModel);
    EXPECT_EQ(p.meteoriteModel->parent(), p.metheorElements.get());
    // The player refers to the catalogue's fracture template itself, not to a copy, which is why
    // the material overwrite below is looked for on the template's own pieces.
    EXPECT_EQ(p.meteoriteModelFract, data.meteoriteModelFract);
    EXPECT_EQ(p.originalSpeed, 10.0f);
    EXPECT_EQ(engine.time.targetFrameRate, 60);
    EXPECT_EQ(engine.time.vSyncCount, 0);
    // Effects 0 and 1 ride on the model, effect 2 on the group, at their template offsets.
    EXPECT_EQ(p.meteorParticles[0]->parent(), p.meteoriteModel.get());
    EXPECT_EQ(p.meteorParticles[1]->parent(), p.meteoriteModel.get());
    EXPECT_EQ(p.meteorParticles[2]->parent(), p.metheorElements.get());
    EXPECT_FLOAT_EQ(p.meteorParticles[2]->transform().localPosition().z, -2.0f);
    for (int i = 0; i < 3; ++i) {
      const Color got = p.meteorParticles[i]->get<Renderer>()->getColor();
      // Colouring is all or nothing: with two colours for three effects, even the first two stay
      // white.
      const Color expected = c.coloured ? data.meteorParticlesColor[i] : Color{1, 1, 1, 1};
      EXPECT_EQ(got, expected);
    }
    // The material overwrite reaches the model and the fracture template's pieces.
    const bool overwrite = data.overwriteMaterial;
    // Compares material identity, not colour: both sides must be the same shared object.
    EXPECT_EQ(p.meteoriteModel->get<Renderer>()->sharedMaterial() == data.material, overwrite);
    for (GameObject* piece : data.meteoriteModelFract->children()) {
      EXPECT_EQ(piece->get<Renderer>()->sharedMaterial() == data.material, overwrite);
    }
    // Removed at once, so the next character's pass starts without this player in the scene.
    scene.destroyImmediate(p.gameObject());
  }
  PlayerMove::characterIndex = 0;
}

TEST_F(PlayerMoveTest, ACharacterIndexBeyondTheCatalogueFliesTheFirstCharacter) {
  PlayerMove::characterIndex = 9;  // a save written with a larger catalogue
  PlayerMove& p = makePlayer();
  frames(1);
  // The set-up writes the corrected index back to the static, so later readers get a valid one
  // too.
  EXPECT_EQ(PlayerMove::characterIndex, 0);
  EXPECT_EQ(p.meteoriteModelFract, catalogue->charactersData[0].meteoriteModelFract);
  EXPECT_EQ(Log::count("is not in the catalogue"), 1);
}

TEST_F(PlayerMoveTest, SetUpAdvancesTheStreamersWorkingCopyForTheCurrentScore) {
  auto rules = std::make_shared<ObjectPlacingList>();
  ObjectData rule;
  rule.nombre = "Rock";
  // A score of 40 lies inside this window, so one advance takes the radius from 10 to 10 - 1 = 9,
  // still above the minimum of 8.
  rule.minScoreToAppear = 0;
  rule.maxScoreToAppear = 100;
  rule.radius = 10;
  rule.minRadius = 8;
  rule.radiusDecremment = 1;
  rule.scalable = true;  // only scalable rules in their window change
  rule.initialScale = 1;
  rules->objectsSettings.push_back(rule);

  PlayerMove::score = 40;
  // Inactive, so that neither the meteor nor the streamer starts before both are wired to each
  // other.
  PlayerMove& p = makePlayer(false);
  p.objPlacingList = rules;  // the design-time rules, until the streamer hands over its copy
  GameObject& map = scene.create("Map");
  map.setActive(false);
  auto& streamer = map.add<TerrainGenerator>();
  streamer.objectPlacingListOriginal = rules;
  streamer.playerScript = Ref<PlayerMove>(p);
  streamer.viewer = p.gameObject().ref();
  streamer.chunkSize = 50;
  streamer.maxViewDst = 40;
  // The game controller turns the run's objects on together; the meteor's object first.
  p.gameObject().setActive(true);
  map.setActive(true);
  frames(1);
  // Reset ahead of the checks, because a failing ASSERT leaves the test at once and would carry
  // the score into the next one.
  PlayerMove::score = 0;
  EXPECT_EQ(rules->objectsSettings[0].radius, 10.0f);  // design-time rules untouched
  // Were the list still shared, the advance would have changed the design-time rules as well.
  ASSERT_NE(p.objPlacingList, rules);
  EXPECT_EQ(p.objPlacingList->objectsSettings[0].radius, 9.0f);
}

}  // namespace
}  // namespace orb::test
