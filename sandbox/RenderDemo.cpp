/*
 * Builds a scene that exercises the renderer, seen from straight above: stars, a small solar
 * system, a tumbling rock and a meteor with a trail. Separate helpers add the parts, and the
 * behaviours then move them by frame time. DemoOrbit and DemoTumble turn an object on from where
 * it stands, while DemoLoop keeps an angle and works its position out afresh.
 */
#include "sandbox/RenderDemo.h"

#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace orb::sandbox {

namespace {

float frameSeconds() {
  return Engine::current().time.deltaTime;
}

// Without a parent the object goes to the scene's root, where its local position is also its world
// position.
GameObject& body(Scene& s, const char* name, GameObject* parent, const Vector3& at, float size,
                 MeshRef mesh, MaterialRef material) {
  GameObject& o = parent ? s.create(name, *parent) : s.create(name);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(size);
  o.add<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

// From 22 up with a 60 degree view, the camera takes in about 12.7 units of the game plane above
// and below the origin (22 * tan 30); parts placed further out fall off the screen.
void addCamera(Scene& s) {
  GameObject& cam = s.create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 22, 0});
  cam.transform().setEulerAngles({90, 0, 0});
  Camera& c = cam.add<Camera>();
  c.fieldOfView = 60.0f;
  c.backgroundColor = {0.015f, 0.02f, 0.06f, 1.0f};

  GameObject& sun = s.create("Directional Light");
  sun.transform().setEulerAngles({60, 140, 0});  // from the top left of the screen
  Light& l = sun.add<Light>();
  l.color = {1.0f, 0.95f, 0.88f, 1.0f};
  l.intensity = 1.1f;
}

void addStars(Scene& s) {
  GameObject& o = s.create("Stars");
  o.transform().setPosition({0, -10, 0});
  o.transform().setEulerAngles({90, 0, 0});  // the circle's plane flat under the game plane
  ParticleSystem& p = o.add<ParticleSystem>();
  p.randomSeed = 1977;
  p.setMaterial(Material::additive({1, 1, 1, 1}, "Stars"));
  // The stars come from one burst with no steady rate, so nothing would replace them once they
  // died; a million seconds keeps them.
  p.main.startLifetime = 1e6f;
  p.main.startSpeed = 0.0f;
  p.main.startSize = MinMaxFloat(0.08f, 0.22f);
  p.main.startColor = MinMaxColor({0.55f, 0.65f, 1.0f, 0.5f}, {1.0f, 0.95f, 0.85f, 1.0f});
  p.emission.rateOverTime = 0.0f;
  p.emission.bursts = {{0.0f, 160, 1, 0.01f}};
  p.shape.shapeType = ParticleShapeType::Circle;
  // The stars lie 32 under the camera, where half the view's height is about 18.5, so the circle
  // reaches past the top and bottom edges.
  p.shape.radius = 22.0f;
}

void addSolarSystem(Scene& s) {
  GameObject& system = s.create("Solar System");
  system.transform().setPosition({0.5f, 0, 3.5f});
  // Adds to what the children do: the planet's 40 degrees a second become 44 in the world, the
  // sun's 12 become 16.
  system.add<DemoTumble>().degreesPerSecond = {0, 4, 0};

  auto sunMat = Material::emissive({1.0f, 0.7f, 0.28f, 1}, {0.6f, 0.3f, 0.05f, 1}, "Sun");
  sunMat->setFloat("_Rim", 0.0f);
  sunMat->setFloat("_Smoothness", 0.15f);
  GameObject& sun =
      body(s, "Sun", &system, {0, 0, 0}, 3.0f, Meshes::uvSphere(0.5f, 48, 24), sunMat);
  sun.add<DemoTumble>().degreesPerSecond = {0, 12, 0};
  // Hung on the system and not on the sun, whose scale of 3 and spin would otherwise pass to it.
  ParticleSystem& glow = s.create("Sun Glow", system).add<ParticleSystem>();
  glow.randomSeed = 4242;
  glow.setMaterial(Material::additive({1.0f, 0.55f, 0.18f, 1}, "Glow"));
  glow.main.startLifetime = MinMaxFloat(1.2f, 2.0f);
  glow.main.startSpeed = MinMaxFloat(0.2f, 0.6f);
  glow.main.startSize = MinMaxFloat(0.6f, 1.1f);
  glow.main.startColor = Color{1, 1, 1, 0.3f};
  glow.emission.rateOverTime = 90.0f;
  glow.shape.shapeType = ParticleShapeType::Sphere;
  glow.shape.radius = 1.4f;
  glow.shape.radiusThickness = 0.0f;
  glow.sizeOverLifetime = {true, Curve::linear(0.7f, 1.5f)};
  // Alpha climbs from 0 over the first fifth of a particle's life and is back at 0 by its end, so
  // none pops in or out.
  glow.colorOverLifetime = {
      true, Gradient{{{0.0f, {1, 1, 1, 0}}, {0.2f, {1, 1, 1, 1}}, {1.0f, {1, 0.5f, 0.3f, 0}}}}};
  glow.velocityOverLifetime.enabled = true;
  glow.velocityOverLifetime.orbital = {0, 25, 0};

  // The orbit circle: 361 points in the system's own frame, the last on the first.
  const float radius = 5.0f;
  GameObject& orbit = s.create("Orbit", system);
  LineRenderer& line = orbit.add<LineRenderer>();
  // World-space points would draw the circle about the origin instead of about the system, which
  // stands at (0.5, 0, 3.5).
  line.useWorldSpace = false;
  line.setWidth(0.12f);
  std::vector<Vector3> pts;
  for (int i = 0; i <= 360; ++i) {
    // Degrees to radians: i = 90 gives the point (0, 0, 5).
    const float a = static_cast<float>(i) * 0.017453292f;
    pts.push_back({std::cos(a) * radius, 0, std::sin(a) * radius});
  }
  line.setPositions(std::move(pts));
  line.setMaterial(Material::transparent({0.45f, 0.62f, 1.0f, 0.6f}, "Orbit"));

  auto planetMat = Material::lit({0.22f, 0.48f, 1.0f, 1}, "Planet");
  planetMat->setFloat("_Smoothness", 0.55f);
  planetMat->setFloat("_Rim", 0.45f);
  GameObject& planet =
      body(s, "Planet", &system, {radius, 0, 0}, 1.5f, Meshes::uvSphere(0.5f, 40, 20), planetMat);
  planet.add<DemoOrbit>().degreesPerSecond = 40.0f;
}

void addRock(Scene& s) {
  RockShape shape;
  shape.seed = 11;
  shape.subdivisions = 3;
  auto mat = Material::lit({0.58f, 0.5f, 0.43f, 1}, "Rock");
  mat->setFloat("_Smoothness", 0.1f);
  GameObject& rock = body(s, "Rock", nullptr, {-3.2f, 0, -4.0f}, 2.6f, Meshes::rock(shape), mat);
  rock.add<DemoTumble>().degreesPerSecond = {25, 40, 10};
}

// As the game's meteor: a root that moves, the model that tumbles under it and the trail beside
// the model, so the trail follows the flight but not the tumble.
void addMeteor(Scene& s) {
  GameObject& meteor = s.create("Meteor");
  DemoLoop& loop = meteor.add<DemoLoop>();
  loop.center = {2.6f, 0, -7.5f};
  loop.radius = 2.6f;
  loop.degreesPerSecond = 70.0f;

  RockShape shape;
  shape.seed = 5;
  shape.amplitude = 0.2f;
  GameObject& model =
      body(s, "Model", &meteor, {0, 0, 0}, 0.9f, Meshes::rock(shape),
           Material::emissive({0.95f, 0.55f, 0.3f, 1}, {0.45f, 0.12f, 0.02f, 1}, "Meteor"));
  model.add<DemoTumble>().degreesPerSecond = {90, 60, 0};

  ParticleSystem& trail = s.create("Trail", meteor).add<ParticleSystem>();
  trail.randomSeed = 99;
  trail.setMaterial(Material::additive({1.0f, 0.6f, 0.25f, 1}, "Trail"));
  // Particles stay where they were born while the meteor flies on; in the meteor's own space they
  // would move along with it.
  trail.main.simulationSpace = SimulationSpace::World;
  trail.main.startLifetime = MinMaxFloat(0.6f, 0.9f);
  trail.main.startSpeed = MinMaxFloat(0.1f, 0.5f);
  trail.main.startSize = MinMaxFloat(0.5f, 0.8f);
  trail.emission.rateOverTime = 90.0f;
  trail.shape.shapeType = ParticleShapeType::Sphere;
  trail.shape.radius = 0.25f;
  trail.sizeOverLifetime = {true, Curve::linear(1.0f, 0.1f)};
  trail.colorOverLifetime = {true, Gradient{{{0.0f, {1, 0.95f, 0.7f, 1}},
                                             {0.5f, {1, 0.45f, 0.15f, 0.7f}},
                                             {1.0f, {0.8f, 0.1f, 0.05f, 0}}}}};
}

}  // namespace

// The centre is read anew each frame, so the orbit keeps to a parent that moves; with no parent it
// is the world's origin.
void DemoOrbit::Update() {
  const Transform* parent = transform().parent();
  const Vector3 center = parent ? parent->position() : Vector3(0.0f);
  transform().rotateAround(center, {0, 1, 0}, degreesPerSecond * frameSeconds());
}

void DemoTumble::Update() {
  transform().rotate(degreesPerSecond * frameSeconds(), Space::Self);
}

void DemoLoop::Start() {
  angle_ = startDegrees;
  place();
}

void DemoLoop::Update() {
  angle_ += degreesPerSecond * frameSeconds();
  place();
}

// Works from the angle and not from the last position, so the radius holds however long a frame
// takes. The result is a world position, so center is not relative to a parent.
void DemoLoop::place() {
  const float a = angle_ * kDeg2Rad;
  // Counter-clockwise seen from above (x right, z up).
  transform().setPosition(center + Vector3(std::cos(a), 0, std::sin(a)) * radius);
}

void buildRenderDemo(Scene& s) {
  addCamera(s);
  addStars(s);
  addSolarSystem(s);
  addRock(s);
  addMeteor(s);
}

void registerRenderDemo() {
  Scene::registerBuilder(kRenderDemoScene, buildRenderDemo);
}

}  // namespace orb::sandbox
