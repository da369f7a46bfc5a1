/*
 * Checks how colours and numbers set on materials and renderers are looked up, and how a FramePlan
 * turns a scene into draw commands. The first tests read values back from a Material or
 * MeshRenderer, where a renderer's own value goes before that of the material it shares. The Plans
 * tests fill a scene under a camera looking straight down, build a plan and inspect it. A mesh
 * command names a run of the plan's instances by first and count, so the tests follow these into
 * the instance list to see what is drawn and in which order.
 */
#include <gtest/gtest.h>

#include "engine/render/FramePlan.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace orb::test {
namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

using Materials = RenderTest;

TEST_F(Materials, ARenderersOwnColourDoesNotLeak) {
  auto shared = Material::lit(kRed);
  auto mesh = Meshes::box();
  GameObject& t = scene.createTemplate("Planet");
  t.add<MeshRenderer>(mesh, shared);
  GameObject& a = scene.instantiate(t, {0, 0, 0}, kIdentity);
  GameObject& b = scene.instantiate(t, {0, 0, 0}, kIdentity);
  a.get<MeshRenderer>()->setColor("_BaseColor", kBlue);
  EXPECT_EQ(a.get<MeshRenderer>()->getColor("_BaseColor"), kBlue);
  EXPECT_EQ(b.get<MeshRenderer>()->getColor("_BaseColor"), kRed);
  EXPECT_EQ(t.get<MeshRenderer>()->getColor(), kRed);
  EXPECT_EQ(shared->color(), kRed);
  // Setting a colour on a renderer must not give it a material of its own: both copies still point
  // at the shared one, and the blue is kept beside it.
  EXPECT_EQ(a.get<MeshRenderer>()->sharedMaterial(), b.get<MeshRenderer>()->sharedMaterial());
  // A copy of a renderer with its own colour starts with that colour, then goes its own way.
  GameObject& c = scene.instantiate(a, {0, 0, 0}, kIdentity);
  EXPECT_EQ(c.get<MeshRenderer>()->getColor(), kBlue);
  c.get<MeshRenderer>()->setColor(kGreen);
  EXPECT_EQ(a.get<MeshRenderer>()->getColor(), kBlue);
}

TEST_F(Materials, SharedChangesReachRenderersWithoutTheirOwnValue) {
  auto shared = Material::lit(kRed);
  GameObject& o = scene.create("A");
  MeshRenderer& r = o.add<MeshRenderer>(Meshes::box(), shared);
  // The renderer has no colour of its own yet, so it reads the shared material's present value.
  // Once it has its own blue, the later change to red no longer shows through.
  shared->setColor("_BaseColor", kGreen);
  EXPECT_EQ(r.getColor(), kGreen);
  r.setColor(kBlue);
  shared->setColor("_BaseColor", kRed);
  EXPECT_EQ(r.getColor(), kBlue);
  // A new material drops the renderer's own values.
  r.setMaterial(Material::unlit(kGreen));
  EXPECT_EQ(r.getColor(), kGreen);
  EXPECT_FALSE(r.hasOwnValues());
}

TEST_F(Materials, TemplateMaterialChangesReachLaterCopies) {
  GameObject& fract = scene.createTemplate("Fracture");
  // The piece is made as a child of the fracture template, so each copy of the template has its
  // own piece as child 0.
  GameObject& piece = scene.createTemplate("Piece", fract);
  piece.add<MeshRenderer>(Meshes::rock({}), Material::lit(kRed));
  GameObject& before = scene.instantiate(fract, {0, 0, 0}, kIdentity);
  auto character = Material::lit(kBlue);
  // This points the template at another material and leaves the red one as it was. The earlier
  // copy still refers to the red one; only copies made from here on take the new one.
  piece.get<MeshRenderer>()->setMaterial(character);
  GameObject& after = scene.instantiate(fract, {0, 0, 0}, kIdentity);
  EXPECT_EQ(after.child(0).get<MeshRenderer>()->sharedMaterial(), character);
  EXPECT_EQ(before.child(0).get<MeshRenderer>()->getColor(), kRed);
}

TEST_F(Materials, NamedPropertiesReadBackWithDefaults) {
  Material m(Shading::Lit, BlendMode::Opaque, kRed);
  EXPECT_EQ(m.getColor("_Color"), kRed) << "the older name of the main colour";
  EXPECT_EQ(m.getColor("_EmissionColor"), (Color{0, 0, 0, 1}));
  // A known name such as _Smoothness lands in the material's fixed values, while an unknown one
  // such as _Custom is still stored and found by its name.
  m.setFloat("_Smoothness", 0.8f);
  m.setColor("_RimColor", kBlue);
  m.setFloat("_Custom", 3.0f);
  EXPECT_FLOAT_EQ(m.values().smoothness, 0.8f);
  EXPECT_EQ(m.getColor("_RimColor"), kBlue);
  EXPECT_FLOAT_EQ(m.getFloat("_Custom"), 3.0f);
  EXPECT_TRUE(m.hasProperty("_Custom"));
  EXPECT_FALSE(m.hasProperty("_Nothing"));
  EXPECT_EQ(m.queue(), 2000);
  EXPECT_EQ(Material::additive(kRed)->queue(), 3000);
}

// The camera hangs 20 above the plane and looks down, so a greater y means nearer: a ball at y = 5
// is 15 away, one at y = -5 is 25 away.
class Plans : public RenderTest {
 protected:
  Plans() {
    GameObject& cam = scene.create("Camera");
    cam.transform().setPosition({0, 20, 0});
    cam.transform().setEulerAngles({90, 0, 0});
    cam.add<Camera>();
  }
  // Balls given no mesh share the one sphere, which lets the plan batch them; pass a mesh to keep
  // a ball out of that batch.
  MeshRenderer& ball(Vector3 at, MaterialRef m, MeshRef mesh = nullptr) {
    GameObject& o = scene.create("Ball");
    o.transform().setPosition(at);
    return o.add<MeshRenderer>(mesh ? mesh : sphere, std::move(m));
  }
  // Starts from an empty plan at each call, so a test can change the scene and build again without
  // leftovers from the first.
  FramePlan build() {
    FramePlan plan;
    plan.build(render, {540, 960});
    return plan;
  }
  MeshRef sphere = Meshes::uvSphere(0.5f, 12, 6);
};

TEST_F(Plans, EqualMeshesAndStatesBatchIntoOneInstancedDraw) {
  auto red = Material::lit(kRed), blue = Material::lit(kBlue), flat = Material::unlit(kGreen);
  // Balls 0, 2 and 4 are blue, 1 and 3 red, so neighbours differ in material and the batch must
  // form across them.
  for (int i = 0; i < 5; ++i)
    ball({i * 0.5f, 0, 0}, i % 2 ? red : blue);
  ball({0, 0, 2}, flat);
  ball({0, 0, -2}, red, Meshes::box());
  const FramePlan plan = build();
  ASSERT_EQ(plan.passes.size(), 1u);
  // Five lit spheres (two materials, one state) in one draw; the unlit one and the box apart.
  ASSERT_EQ(plan.commands.size(), 3u);
  int instances = 0;
  for (const DrawCommand& c : plan.commands) {
    EXPECT_EQ(c.kind, DrawKind::Mesh);
    instances += static_cast<int>(c.count);
  }
  // Five spheres, the flat one and the box: the sum shows that batching neither lost nor repeated
  // an instance.
  EXPECT_EQ(instances, 7);
  EXPECT_TRUE(std::any_of(plan.commands.begin(), plan.commands.end(),
                          [](const DrawCommand& c) { return c.count == 5; }));
}

TEST_F(Plans, InstancesCarryEachRenderersOwnValues) {
  auto shared = Material::lit(kRed);
  shared->setFloat("_Falloff", 2.0f);
  ball({0, 0, 0}, shared);
  MeshRenderer& own = ball({1, 0, 0}, shared);
  own.setColor(kBlue);
  own.setColor("_RimColor", kGreen);
  own.setFloat("_Falloff", 5.0f);
  const FramePlan plan = build();
  ASSERT_EQ(plan.meshInstances.size(), 2u);
  int red = 0, blue = 0;
  // The order of the two instances is not relied on; each is recognised by its base colour. The
  // renderer that sets nothing takes its falloff of 2 from the shared material and has an all-zero
  // rim.
  for (const MeshInstance& m : plan.meshInstances) {
    const bool isOwn = m.base == kBlue;
    red += m.base == kRed;
    blue += isOwn;
    EXPECT_EQ(m.rim, isOwn ? kGreen : (Color{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(m.normal[2].w, isOwn ? 5.0f : 2.0f) << "the falloff";
  }
  EXPECT_EQ(red, 1);
  EXPECT_EQ(blue, 1);
}

TEST_F(Plans, TransparentAndAdditiveDrawAfterOpaqueFarthestFirst) {
  auto glass = Material::transparent({1, 1, 1, 0.5f});
  auto glow = Material::additive(kGreen);
  ball({0, 5, 0}, glass);  // nearest the camera
  // The glow lies between the two glass balls in depth, so these cannot merge without breaking the
  // order, and four commands remain.
  ball({0, 0, 0}, glow);
  ball({0, -5, 0}, glass);  // far below
  ball({0, 0, 0}, Material::lit(kRed));
  const FramePlan plan = build();
  ASSERT_EQ(plan.commands.size(), 4u);
  EXPECT_EQ(plan.commands[0].state.blend, BlendMode::Opaque);
  std::vector<float> heights;
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_NE(plan.commands[i].state.blend, BlendMode::Opaque);
    // The command's first instance gives the ball, and column 3 of its model matrix holds its
    // position. The balls were made nearest first, so order of creation would give 5, 0, -5 and
    // fail.
    heights.push_back(plan.meshInstances[plan.commands[i].first].model[3].y);
  }
  EXPECT_EQ(heights, (std::vector<float>{-5, 0, 5}));
}

TEST_F(Plans, NeighbouringTransparentDrawsOfOneKindMergeInOrder) {
  auto glass = Material::transparent({1, 1, 1, 0.5f});
  // Made neither near to far nor far to near: the distances are 18, 24 and 20, so the plan has to
  // sort them before it merges them.
  for (const float y : {2.0f, -4.0f, 0.0f})
    ball({0, y, 0}, glass);
  const FramePlan plan = build();
  ASSERT_EQ(plan.commands.size(), 1u);
  ASSERT_EQ(plan.commands[0].count, 3u);
  // Instances draw in order, so the merged draw still goes from far to near.
  EXPECT_EQ(plan.meshInstances[0].model[3].y, -4.0f);
  EXPECT_EQ(plan.meshInstances[1].model[3].y, 0.0f);
  EXPECT_EQ(plan.meshInstances[2].model[3].y, 2.0f);
}

TEST_F(Plans, LinesInLocalSpaceTakeTheObjectsPlacementButNotItsScaleOfWidth) {
  GameObject& orbit = scene.create("Orbit");
  orbit.transform().setPosition({1, 0, 0});
  orbit.transform().setLocalScale(2.0f);
  LineRenderer& line = orbit.add<LineRenderer>();
  // The points now count from the object, so its position and scale apply to them; the width must
  // stay 0.2 and not become 0.4.
  line.useWorldSpace = false;
  line.setWidth(0.2f);
  line.setPositions({{0, 0, 0}, {1, 0, 0}});
  line.setMaterial(Material::unlit(kBlue));
  const FramePlan plan = build();
  ASSERT_EQ(plan.lineVertices.size(), 4u);
  EXPECT_NEAR(plan.lineVertices[2].position.x, 3.0f, 1e-5f);  // (1,0,0) scaled by 2, moved by 1
  EXPECT_NEAR(glm::length(plan.lineVertices[2].position - plan.lineVertices[3].position), 0.2f,
              1e-5f);
  EXPECT_EQ(plan.lineVertices[0].color, kBlue);
}

TEST_F(Plans, HooksFillSegmentLinesBeforeEachDrawEachPairABandOfItsOwnTintedByPoint) {
  GameObject& o = scene.create("Dust");
  LineRenderer& line = o.add<LineRenderer>();
  line.segments = true;
  line.loop = true;  // no say in segments: a pair never closes on itself
  line.startColor = kRed;
  line.endColor = kBlue;
  line.setMaterial(Material::unlit({1, 1, 1, 1}));
  int runs = 0;
  const int hook = render.addBeforeDraw([&](Vector2 screen) {
    ++runs;
    EXPECT_EQ(screen, Vector2(540, 960));
    // Set inside the hook, so the plan can only hold these points if the hook ran before the lines
    // were gathered.
    line.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {0, 0, 3}, {5, 0, 5}});  // odd last: none
    line.setPointTints({{1, 1, 1, 0.25f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.75f}, {1, 1, 1, 1}, {}});
  });
  const FramePlan plan = build();
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(plan.lineVertices.size(), 8u);  // two bands of two ends, nothing joining them
  ASSERT_EQ(plan.lineIndices.size(), 12u);
  const Vector3 ends[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {0, 0, 3}};
  for (size_t i = 0; i < 4; ++i) {
    const LineVertex& v = plan.lineVertices[2 * i];
    EXPECT_NEAR(glm::distance(v.position, ends[i]), 0.05f, 1e-5f);  // half the width off its end
    // Colours start afresh in each pair: ends 0 and 2 are red, 1 and 3 blue, with no blend along
    // the whole list. The tint scales the alpha, so end 2 is red at 0.75.
    Color c = i % 2 ? kBlue : kRed;
    c.a = 0.25f * static_cast<float>(i + 1);  // its point's tint
    EXPECT_EQ(v.color, c);
  }
  // The hook refers to this test's local variables, so it must go before they do. The build after
  // it shows that a removed hook is not called, as runs stays 1.
  render.removeBeforeDraw(hook);
  build();
  EXPECT_EQ(runs, 1);
}

TEST_F(Plans, ThePictureIsDrawnFromTheDrawOffsetWhileScreenMathsKeepTheCamera) {
  Camera& camera = *render.mainCamera();
  camera.drawOffset = {0.5f, 0, -0.25f};
  const FramePlan plan = build();
  ASSERT_EQ(plan.passes.size(), 1u);
  EXPECT_EQ(plan.passes[0].view.position, Vector3(0.5f, 20, -0.25f));
  // Only the plan's view is moved. The camera's own view still puts the origin in the middle, at
  // viewport x = 0.5, so picking by screen position would not shift with the picture.
  EXPECT_EQ(camera.view({540, 960}).position, Vector3(0, 20, 0));
  EXPECT_NEAR(camera.view({540, 960}).worldToViewportPoint({0, 0, 0}).x, 0.5f, 1e-6f);
}

TEST_F(Plans, ParticlesBecomeTintedBillboardsAndEmptySystemsDrawNothing) {
  GameObject& o = scene.create("Sparks");
  ParticleSystem& p = o.add<ParticleSystem>();
  p.setMaterial(Material::additive({1, 1, 1, 1}));
  p.setColor({1, 0.5f, 0.25f, 1});
  p.main.startSpeed = 0.0f;
  // With no steady emission the system stays empty until emit, so the first build has nothing to
  // draw and the second has exactly three particles.
  p.emission.rateOverTime = 0.0f;
  EXPECT_TRUE(build().commands.empty());
  p.emit(3);
  const FramePlan plan = build();
  ASSERT_EQ(plan.commands.size(), 1u);
  EXPECT_EQ(plan.commands[0].kind, DrawKind::Particles);
  ASSERT_EQ(plan.particles.size(), 3u);
  EXPECT_EQ(plan.particles[0].color, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_FLOAT_EQ(plan.particles[0].size, 1.0f);
}

}  // namespace
}  // namespace orb::test
