#include "content/templates/BodyTemplates.h"

#include <cmath>
#include <functional>
#include <map>

#include "bodies/DangerPulse.h"
#include "content/templates/BodyMaterials.h"
#include "content/templates/BodyMeshes.h"
#include "content/templates/DangerMark.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "player/SizeCue.h"

namespace orb::content {

namespace {

using Builder = std::function<GameObject&(Scene&, GameObject*)>;

GameObject& node(Scene& s, GameObject* parent, const std::string& name) {
  return parent ? s.createTemplate(name, *parent) : s.createTemplate(name);
}

void place(GameObject& o, const Vector3& position, const Vector3& eulerDegrees,
           const Vector3& scale) {
  o.transform().setLocalPosition(position);
  o.transform().setLocalRotation(eulerToQuaternion(eulerDegrees));
  o.transform().setLocalScale(scale);
}

// A child with a mesh renderer.
GameObject& shape(Scene& s, GameObject& parent, const char* name, const MeshRef& mesh,
                  const char* material, const Vector3& position = Vector3(0.0f),
                  const Vector3& eulerDegrees = Vector3(0.0f), const Vector3& scale = Vector3(1)) {
  GameObject& o = s.createTemplate(name, parent);
  place(o, position, eulerDegrees, scale);
  o.add<MeshRenderer>(mesh, bodyMaterial(material));
  return o;
}

// ---- suns ---------------------------------------------------------------------------------------

// A sphere of radius 0.5 at `scale` whose centre sits `depth` (in the parent's units) under its
// origin.
MeshRef sunkSphere(float scale, float depth) {
  return mergeMeshes({{bodyMeshes().sphere, Vector3(0, -depth / scale, 0)}});
}

// The sun's disc sits under the play plane, its top touching it, so the meteor and everything else
// flying on the plane draws over it; its glows are centred on the disc so they stay round it from
// any angle of view.
Builder sun(const std::string& colour) {
  return [colour](Scene& s, GameObject* parent) -> GameObject& {
    static const MeshRef core = sunkSphere(1.0f, 0.5f);
    static const MeshRef corona = sunkSphere(2.0f, 0.5f);
    static const MeshRef halo = sunkSphere(3.2f, 0.5f);
    static const MeshRef outer = sunkSphere(5.0f, 0.5f);
    GameObject& root = node(s, parent, "Sun" + colour);
    root.add<MeshRenderer>(core, bodyMaterial("Sun" + colour));
    shape(s, root, "Corona", corona, ("SunCorona" + colour).c_str(), {}, {}, Vector3(2.0f));
    // Two fainter glows, wider and wider, so the light falls off with a long soft tail.
    shape(s, root, "Halo", halo, ("SunHalo" + colour).c_str(), {}, {}, Vector3(3.2f));
    shape(s, root, "OuterHalo", outer, ("SunOuterHalo" + colour).c_str(), {}, {}, Vector3(5.0f));
    return root;
  };
}

// ---- size cue -----------------------------------------------------------------------------------

// The danger mark round a body of radius 0.5 (in its own units), shown while the body is too
// large to smash.
GameObject& sizeCue(Scene& s, GameObject& body, float radius) {
  DangerMarkShape shape;
  shape.radius = radius;
  shape.width = 0.05f;
  shape.spikes = 12;
  shape.spike = 0.15f;
  shape.glyph = DangerMarkShape::Glyph::Top;
  shape.glyphHeight = 0.5f;  // about 20 px high on a planet of middling size at game zoom
  GameObject& cue = dangerMark(s, body, shape);
  cue.setName("SizeCue");
  cue.get<DangerPulse>()->lift = 0.35f;  // over a gas giant's ring
  cue.add<SizeCue>();
  return cue;
}

// ---- planets ------------------------------------------------------------------------------------

// The fractured model: eight pieces filling the planet's sphere, at scale 1 so the break-up
// takes its full ten steps.
void fracturedModel(Scene& s, GameObject& root, const char* material, const char* second) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& fractured = s.createTemplate("FracturedPlanet", root);
  fractured.setActive(false);
  for (int i = 0; i < 8; ++i) {
    const Vector3 dir(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    GameObject& piece = s.createTemplate("Fragment" + std::to_string(i), fractured);
    piece.transform().setLocalPosition(glm::normalize(dir) * 0.24f);
    piece.transform().setLocalRotation(euler(37.0f * float(i), 53.0f * float(i), 0));
    // Pieces are the mesh at half size inside a scale-1 holder, so their own scale is 1.
    GameObject& look = s.createTemplate("Piece", piece);
    look.transform().setLocalScale(0.5f);
    look.add<MeshRenderer>(m.fragments[size_t(i)], bodyMaterial(i % 3 == 2 ? second : material));
  }
}

// The complete model: tagged, with the collider, the look under it.
GameObject& completeModel(Scene& s, GameObject& root, const MeshRef& mesh, const char* material) {
  GameObject& complete = s.createTemplate("CompletePlanet", root);
  complete.setTag("CompletePlanet");
  complete.add<SphereCollider>(0.5f);
  complete.add<MeshRenderer>(mesh, bodyMaterial(material));
  sizeCue(s, complete, 0.64f);
  return complete;
}

GameObject& rockyPlanet(Scene& s, GameObject* parent) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& root = node(s, parent, "PlanetRocky");
  GameObject& complete = completeModel(s, root, m.rockyPlanet, "PlanetRocky");
  // Dark lowlands, so the spin shows.
  const Vector3 spots[] = {
      {0.3f, 0.8f, 0.2f}, {-0.5f, 0.6f, -0.4f}, {0.1f, 0.4f, -0.9f}, {-0.6f, -0.2f, 0.7f}};
  for (size_t i = 0; i < std::size(spots); ++i) {
    const Vector3 d = glm::normalize(spots[i]);
    shape(s, complete, "Lowland", m.blobs[i % m.blobs.size()], "PlanetRockyDark", d * 0.46f,
          eulerFromUp(d), {0.36f, 0.12f, 0.3f});
  }
  fracturedModel(s, root, "PlanetRocky", "PlanetRockyDark");
  return root;
}

Builder gasGiant(const char* name, const char* body, const char* band, const char* ring) {
  return [=](Scene& s, GameObject* parent) -> GameObject& {
    const BodyMeshes& m = bodyMeshes();
    GameObject& root = node(s, parent, name);
    GameObject& complete = completeModel(s, root, m.sphere, body);
    shape(s, complete, "Band", m.cylinder, band, {0, 0.12f, 0}, {}, {1.01f, 0.09f, 1.01f});
    shape(s, complete, "BandLow", m.cylinder, band, {0, -0.2f, 0}, {}, {0.93f, 0.07f, 0.93f});
    // The ring: a flattened torus, wide and thin, tilted a little off the equator.
    GameObject& ringObject =
        shape(s, complete, "Ring", m.ring, ring, {}, {18, 0, 0}, {1.0f, 0.08f, 1.0f});
    ringObject.get<MeshRenderer>()->sortingOrder = -1;
    fracturedModel(s, root, body, band);
    return root;
  };
}

GameObject& icyPlanet(Scene& s, GameObject* parent) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& root = node(s, parent, "PlanetIcy");
  GameObject& complete = completeModel(s, root, m.icyPlanet, "PlanetIcy");
  // Ice sheets, white on the pale blue.
  const Vector3 sheets[] = {
      {0.0f, 1.0f, 0.1f}, {0.8f, 0.3f, 0.5f}, {-0.6f, 0.2f, -0.7f}, {-0.4f, -0.9f, 0.2f}};
  for (size_t i = 0; i < std::size(sheets); ++i) {
    const Vector3 d = glm::normalize(sheets[i]);
    shape(s, complete, "Sheet", m.blobs[(i + 1) % m.blobs.size()], "PlanetIcyCap", d * 0.46f,
          eulerFromUp(d), {0.42f, 0.12f, 0.38f});
  }
  fracturedModel(s, root, "PlanetIcy", "PlanetIcyCap");
  return root;
}

GameObject& oceanPlanet(Scene& s, GameObject* parent) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& root = node(s, parent, "PlanetOcean");
  GameObject& complete = completeModel(s, root, m.sphere, "PlanetOcean");
  const Vector3 lands[] = {{0.2f, 0.9f, 0.3f},
                           {-0.7f, 0.5f, -0.2f},
                           {0.6f, 0.2f, -0.7f},
                           {-0.3f, -0.6f, 0.7f},
                           {0.8f, -0.3f, 0.4f}};
  for (size_t i = 0; i < std::size(lands); ++i) {
    const Vector3 d = glm::normalize(lands[i]);
    shape(s, complete, "Land", m.blobs[i % m.blobs.size()], "PlanetLand", d * 0.44f, eulerFromUp(d),
          {0.46f, 0.14f, 0.36f});
  }
  fracturedModel(s, root, "PlanetOcean", "PlanetLand");
  return root;
}

// ---- orbit --------------------------------------------------------------------------------------

GameObject& orbit(Scene& s, GameObject* parent) {
  GameObject& root = node(s, parent, "Orbit");
  auto& line = root.add<LineRenderer>();
  line.useWorldSpace = false;
  line.setWidth(0.1f);
  line.setMaterial(bodyMaterial("OrbitCyan"));
  line.sortingOrder = -10;  // under the bodies it circles
  return root;
}

// ---- satellites and astronauts
// -------------------------------------------------------------------

// One satellite: a foil body with a dish and two solar panels on a strut. Kinematic until a smash
// releases its group.
GameObject& satellite(Scene& s, GameObject& group, const Vector3& at, float yaw) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& sat = s.createTemplate("Satellite", group);
  sat.setTag("Satellite");
  place(sat, at, {0, yaw, 0}, Vector3(1));
  Rigidbody::Settings rb;
  rb.mass = 1.0f;
  rb.kinematic = true;
  rb.linearDamping = 0.3f;
  rb.angularDamping = 0.3f;
  sat.add<Rigidbody>(rb);
  sat.add<BoxCollider>(Vector3(1.3f, 0.32f, 0.42f));
  // The foil body, smaller than the collider that spans the panels.
  sat.add<MeshRenderer>(mergeMeshes({{m.box, {}, {}, {0.3f, 0.28f, 0.38f}}}),
                        bodyMaterial("SatelliteFoil"));
  // Wide panels, so the satellite reads at game zoom.
  shape(s, sat, "Strut", m.box, "SatelliteSilver", {}, {}, {1.2f, 0.07f, 0.07f});
  shape(s, sat, "PanelLeft", m.box, "SolarPanel", {-0.43f, 0, 0}, {}, {0.5f, 0.06f, 0.42f});
  shape(s, sat, "PanelRight", m.box, "SolarPanel", {0.43f, 0, 0}, {}, {0.5f, 0.06f, 0.42f});
  shape(s, sat, "Dish", m.cone, "SatelliteSilver", {0, 0.2f, 0.05f}, {180, 0, 0},
        {0.22f, 0.12f, 0.22f});
  sizeCue(s, sat, 0.78f);
  return sat;
}

Builder satelliteGroup(const char* name, std::vector<std::pair<Vector3, float>> layout) {
  return [name, layout](Scene& s, GameObject* parent) -> GameObject& {
    GameObject& group = node(s, parent, name);
    for (const auto& [at, yaw] : layout)
      satellite(s, group, at, yaw);
    return group;
  };
}

// An astronaut lying in the plane, head towards +z: one suit mesh (recoloured by the asset's
// materials), a gold visor facing up and a grey backpack.
Builder astronaut(const char* name, float armSpread, float legSpread) {
  return [=](Scene& s, GameObject* parent) -> GameObject& {
    const BodyMeshes& m = bodyMeshes();
    GameObject& root = node(s, parent, name);
    root.setTag("Astronaut");
    Rigidbody::Settings rb;
    rb.mass = 1.0f;
    rb.linearDamping = 0.05f;
    rb.angularDamping = 0.2f;
    root.add<Rigidbody>(rb);
    root.add<CapsuleCollider>(0.3f, 1.2f, 2);
    // Limbs hang from the shoulders and hips towards the feet (-z), spread by the given angles.
    auto limb = [&](float side, const Vector3& joint, float spread, float length, float radius) {
      const Vector3 d(side * std::sin(spread), 0, -std::cos(spread));
      return Placed{m.capsule,
                    joint + d * (length * 0.5f),
                    eulerFromUp(d),
                    {2 * radius, length * 0.5f, 2 * radius}};
    };
    const MeshRef suit = mergeMeshes({
        {m.capsule, {0, 0, 0}, {90, 0, 0}, {0.4f, 0.36f, 0.4f}},  // torso along z
        {m.sphere, {0, 0.02f, 0.44f}, {}, Vector3(0.38f)},        // helmet
        limb(-1, {-0.2f, 0, 0.2f}, armSpread, 0.42f, 0.07f),
        limb(1, {0.2f, 0, 0.2f}, armSpread, 0.42f, 0.07f),
        limb(-1, {-0.09f, 0, -0.3f}, legSpread, 0.46f, 0.08f),
        limb(1, {0.09f, 0, -0.3f}, legSpread, 0.46f, 0.08f),
    });
    root.add<MeshRenderer>(suit, bodyMaterial("SuitWhite"));
    shape(s, root, "Visor", m.sphere, "Visor", {0, 0.12f, 0.54f}, {-40, 0, 0},
          {0.26f, 0.12f, 0.2f});
    shape(s, root, "Backpack", m.box, "Backpack", {0, -0.17f, 0.02f}, {}, {0.32f, 0.14f, 0.42f});
    return root;
  };
}

// ---- asteroids and stars -----------------------------------------------------------------------

Builder asteroid(const char* name, size_t shapeIndex) {
  return [=](Scene& s, GameObject* parent) -> GameObject& {
    GameObject& rock = node(s, parent, name);
    rock.setTag("Asteroid");
    rock.add<SphereCollider>(0.45f);
    rock.add<MeshRenderer>(bodyMeshes().asteroids[shapeIndex], bodyMaterial("RockGrey"));
    return rock;
  };
}

GameObject& starLook(Scene& s, GameObject* parent) {
  GameObject& star = node(s, parent, "StarLook");
  star.add<MeshRenderer>(bodyMeshes().lowSphere, bodyMaterial("StarWhite"));
  return star;
}

// ---- collectibles -------------------------------------------------------------------------------

// A pick-up model: tagged, with its collider, on the spinning object.
GameObject& pickupRoot(Scene& s, GameObject* parent, const char* name, const char* tag,
                       float radius) {
  GameObject& root = node(s, parent, name);
  root.setTag(tag);
  root.add<SphereCollider>(radius);
  return root;
}

GameObject& coinModel(Scene& s, GameObject* parent) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& coin = pickupRoot(s, parent, "CoinModel", "Coin", 0.55f);
  // Facing the camera a little tilted, so the spin shows as a shimmer of the rim.
  coin.transform().setLocalRotation(euler(20, 0, 0));
  coin.add<MeshRenderer>(mergeMeshes({{m.cylinder, {}, {}, {1.0f, 0.12f, 1.0f}}}),
                         bodyMaterial("CoinGold"));
  // A brighter rim just outside the disc and a raised ring on its face.
  shape(s, coin, "Rim", m.cylinder, "CoinRim", {}, {}, {1.12f, 0.08f, 1.12f});
  shape(s, coin, "Mark", m.ring, "CoinRim", {0, 0.07f, 0}, {}, {0.42f, 0.12f, 0.42f});
  return coin;
}

GameObject& speedBoostModel(Scene& s, GameObject* parent) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& boost = pickupRoot(s, parent, "SpeedBoostModel", "SpeedBoost", 0.55f);
  std::vector<Placed> arrows;
  for (float z : {-0.22f, 0.2f}) {  // a double chevron pointing +z
    arrows.push_back({m.box, {-0.12f, 0, z}, {0, 32, 0}, {0.15f, 0.14f, 0.5f}});
    arrows.push_back({m.box, {0.12f, 0, z}, {0, -32, 0}, {0.15f, 0.14f, 0.5f}});
  }
  boost.add<MeshRenderer>(mergeMeshes(arrows), bodyMaterial("Boost"));
  return boost;
}

GameObject& iceModel(Scene& s, GameObject* parent) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& ice = pickupRoot(s, parent, "IceModel", "Ice", 0.55f);
  std::vector<Placed> flake{{m.hexagon, {}, {}, {0.3f, 0.12f, 0.3f}}};
  for (int arm = 0; arm < 3; ++arm) {
    const float yaw = 60.0f * static_cast<float>(arm);
    flake.push_back({m.box, {}, {0, yaw, 0}, {0.09f, 0.08f, 1.1f}});
  }
  for (int arm = 0; arm < 6; ++arm) {  // two branches on each of the six spokes
    const float yaw = 60.0f * static_cast<float>(arm);
    const Quaternion q = euler(0, yaw, 0);
    for (float at : {0.24f, 0.4f}) {
      const Vector3 c = q * Vector3(0, 0, at);
      const float len = at < 0.3f ? 0.26f : 0.18f;
      flake.push_back(
          {m.box, c + q * Vector3(0.06f, 0, 0.04f), {0, yaw + 45, 0}, {0.06f, 0.07f, len}});
      flake.push_back(
          {m.box, c + q * Vector3(-0.06f, 0, 0.04f), {0, yaw - 45, 0}, {0.06f, 0.07f, len}});
    }
  }
  ice.add<MeshRenderer>(mergeMeshes(flake), bodyMaterial("IceCrystal"));
  return ice;
}

GameObject& bombModel(Scene& s, GameObject* parent) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& bomb = pickupRoot(s, parent, "BombModel", "Bomb", 0.5f);
  bomb.add<MeshRenderer>(mergeMeshes({{m.sphere, {}, {}, Vector3(0.84f)}}),
                         bodyMaterial("BombShell"));
  // Long hot spikes that turn with the spin, so the bomb reads by its outline at game zoom.
  std::vector<Placed> spikes;
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(45.0f * static_cast<float>(i));
    const Vector3 d(std::sin(a), 0, std::cos(a));
    spikes.push_back({m.cone, d * 0.6f, eulerFromUp(d), {0.2f, 0.36f, 0.2f}});
  }
  shape(s, bomb, "Spikes", mergeMeshes(spikes), "DangerHot");
  // The fuse on top, on the spin axis, so the sparks stay on it.
  shape(s, bomb, "Fuse", m.cylinder, "BombFuse", {0, 0.47f, 0}, {}, {0.08f, 0.18f, 0.08f});
  // The beating mark, flat and upright whatever the spin: a thin hot rim hugging the shell and a
  // white "!" above the fuse.
  DangerMarkShape mark;
  mark.radius = 0.48f;
  mark.width = 0.16f;
  mark.spikes = 0;  // its own spikes turn with it
  mark.glyph = DangerMarkShape::Glyph::Centre;
  mark.glyphLift = 0.62f;
  dangerMark(s, bomb, mark);
  return bomb;
}

ParticleSystem& particles(GameObject& o, const char* material, float lifetime, float speed,
                          float size, float rate) {
  auto& ps = o.add<ParticleSystem>();
  ps.setMaterial(bodyMaterial(material));
  ps.main.startLifetime = lifetime;
  ps.main.startSpeed = speed;
  ps.main.startSize = size;
  ps.main.maxParticles = 120;
  ps.emission.rateOverTime = rate;
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.size = Curve::linear(1.0f, 0.0f);
  return ps;
}

GameObject& coinSparkles(Scene& s, GameObject* parent) {
  GameObject& o = node(s, parent, "CoinSparkles");
  ParticleSystem& ps = particles(o, "SparkleGold", 0.9f, 0.25f, 0.22f, 6.0f);
  ps.shape.shapeType = ParticleShapeType::Sphere;
  ps.shape.radius = 0.6f;
  ps.shape.radiusThickness = 0.2f;
  return o;
}

GameObject& boostTrail(Scene& s, GameObject* parent) {
  GameObject& o = node(s, parent, "SpeedBoostTrail");
  ParticleSystem& ps = particles(o, "TrailGreen", 0.6f, 0.6f, 0.2f, 14.0f);
  ps.shape.shapeType = ParticleShapeType::Circle;
  ps.shape.rotation = {90, 0, 0};
  ps.shape.radius = 0.45f;
  ps.shape.radiusThickness = 0.0f;
  return o;
}

GameObject& iceSnow(Scene& s, GameObject* parent) {
  GameObject& o = node(s, parent, "IceSnow");
  ParticleSystem& ps = particles(o, "Snow", 1.3f, 0.15f, 0.14f, 8.0f);
  ps.shape.shapeType = ParticleShapeType::Sphere;
  ps.shape.radius = 0.65f;
  return o;
}

GameObject& bombSparks(Scene& s, GameObject* parent) {
  GameObject& o = node(s, parent, "BombSparks");
  o.transform().setLocalPosition({0, 0.58f, 0});
  ParticleSystem& ps = particles(o, "FireSpark", 0.4f, 1.1f, 0.18f, 24.0f);
  ps.shape.shapeType = ParticleShapeType::Cone;
  ps.shape.rotation = {-90, 0, 0};  // up
  ps.shape.radius = 0.04f;
  ps.shape.angle = 35.0f;
  return o;
}

// ---- black holes and teleporters ---------------------------------------------------------------

GameObject& blackHoleCore(Scene& s, GameObject* parent) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& core = node(s, parent, "BlackHoleCore");
  core.add<MeshRenderer>(m.sphere, bodyMaterial("EventHorizon"));
  core.transform().setLocalScale(1.6f);
  shape(s, core, "Accretion", m.thinRing, "AccretionDisc", {}, {}, {0.92f, 0.3f, 0.92f});
  // The danger mark just outside the glowing disc, where the pull turns into a fall.
  DangerMarkShape mark;
  mark.radius = 0.74f;
  mark.width = 0.06f;
  mark.spikes = 12;
  mark.spike = 0.16f;
  mark.glyph = DangerMarkShape::Glyph::Top;
  mark.glyphHeight = 0.5f;
  dangerMark(s, core, mark);
  return core;
}

GameObject& teleporterCore(Scene& s, GameObject* parent) {
  const BodyMeshes& m = bodyMeshes();
  GameObject& core = node(s, parent, "TeleporterCore");
  core.add<MeshRenderer>(m.sphere, bodyMaterial("PortalCore"));
  core.transform().setLocalScale(1.1f);
  shape(s, core, "Glow", m.ring, "PortalGlow", {}, {}, {0.95f, 0.05f, 0.95f});
  shape(s, core, "Halo", m.sphere, "PortalGlow", {}, {}, Vector3(1.3f));
  return core;
}

// One emitter of a swirl: laid flat (its shape's x-y plane on the game plane) so the rings read
// from above; each emits from an arc of its ring and its particles circle inwards.
GameObject& swirlEmitter(Scene& s, GameObject* parent) {
  GameObject& o = node(s, parent, "SwirlEmitter");
  o.transform().setLocalRotation(euler(90, 0, 0));
  auto& ps = o.add<ParticleSystem>();
  ps.setMaterial(bodyMaterial("SwirlViolet"));
  ps.main.startLifetime = 1.0f;
  ps.main.startSpeed = 0.0f;
  ps.main.startSize = 0.3f;
  ps.main.maxParticles = 80;
  ps.emission.rateOverTime = 40.0f;
  ps.shape.shapeType = ParticleShapeType::Circle;
  ps.shape.radius = 1.0f;
  ps.shape.radiusThickness = 0.0f;
  ps.shape.arc = 25.0f;
  ps.velocityOverLifetime.enabled = true;
  ps.velocityOverLifetime.orbital = {0, 0, 220.0f};
  ps.velocityOverLifetime.radial = -0.6f;
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.size = Curve{{{0.0f, 0.4f}, {0.25f, 1.0f}, {1.0f, 0.3f}}};
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.color =
      Gradient{{{0.0f, {1, 1, 1, 0}}, {0.2f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}};
  return o;
}

const std::map<std::string, Builder>& builders() {
  static const std::map<std::string, Builder> all = [] {
    std::map<std::string, Builder> b;
    for (const char* colour : {"Yellow", "Orange", "Red", "Blue", "White"})
      b[std::string("Sun") + colour] = sun(colour);
    b["PlanetRocky"] = rockyPlanet;
    b["PlanetGasGiant"] =
        gasGiant("PlanetGasGiant", "PlanetGasGiant", "PlanetGasBand", "PlanetRing");
    b["PlanetGasGiantViolet"] = gasGiant("PlanetGasGiantViolet", "PlanetGasViolet",
                                         "PlanetGasVioletBand", "PlanetRingViolet");
    b["PlanetIcy"] = icyPlanet;
    b["PlanetOcean"] = oceanPlanet;
    b["Orbit"] = orbit;
    b["SatelliteTrio"] = satelliteGroup(
        "SatelliteTrio", {{{0, 0, 0.95f}, 0}, {{-0.85f, 0, -0.5f}, 120}, {{0.85f, 0, -0.5f}, 240}});
    b["SatellitePair"] =
        satelliteGroup("SatellitePair", {{{-0.8f, 0, 0.1f}, 20}, {{0.8f, 0, -0.1f}, -20}});
    b["SatelliteQuad"] = satelliteGroup("SatelliteQuad", {{{-0.8f, 0, 0.8f}, 45},
                                                          {{0.8f, 0, 0.8f}, -45},
                                                          {{-0.8f, 0, -0.8f}, -45},
                                                          {{0.8f, 0, -0.8f}, 45}});
    b["AstronautFloating"] = astronaut("AstronautFloating", 0.5f, 0.15f);
    b["AstronautSpread"] = astronaut("AstronautSpread", 1.2f, 0.45f);
    const char* rocks[] = {"AsteroidRockA", "AsteroidRockB", "AsteroidRockC", "AsteroidRockD"};
    for (size_t i = 0; i < std::size(rocks); ++i)
      b[rocks[i]] = asteroid(rocks[i], i);
    b["StarLook"] = starLook;
    b["CoinModel"] = coinModel;
    b["CoinSparkles"] = coinSparkles;
    b["SpeedBoostModel"] = speedBoostModel;
    b["SpeedBoostTrail"] = boostTrail;
    b["IceModel"] = iceModel;
    b["IceSnow"] = iceSnow;
    b["BombModel"] = bombModel;
    b["BombSparks"] = bombSparks;
    b["BlackHoleCore"] = blackHoleCore;
    b["TeleporterCore"] = teleporterCore;
    b["SwirlEmitter"] = swirlEmitter;
    return b;
  }();
  return all;
}

}  // namespace

GameObject* buildBodyPart(Scene& scene, const std::string& name, GameObject* parent) {
  auto it = builders().find(name);
  return it == builders().end() ? nullptr : &it->second(scene, parent);
}

std::vector<std::string> bodyPartNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : builders())
    names.push_back(name);
  return names;
}

void registerBodyParts(Scene& scene) {
  for (const auto& [name, builder] : builders()) {
    if (scene.findTemplate(name)) continue;
    scene.registerTemplate(name, builder(scene, nullptr));
  }
}

}  // namespace orb::content
