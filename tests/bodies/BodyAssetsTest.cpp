#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "bodies/Asteroids.h"
#include "bodies/BlackHole.h"
#include "bodies/BodiesFixture.h"
#include "bodies/CollectibleObject.h"
#include "bodies/SingleAstroObject.h"
#include "bodies/SolarSystem.h"
#include "content/Content.h"
#include "content/assets/AssetFields.h"
#include "content/assets/BodyAssets.h"
#include "content/assets/PlacementAssets.h"
#include "content/templates/BodyTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace orb::test {
namespace {

using nlohmann::json;

// ORBITFALL_ASSET_DIR must be defined by the build as a string literal, since it is turned into a
// std::string here.
const std::string kDir = std::string(ORBITFALL_ASSET_DIR) + "/bodies";

json asset(const std::string& name) {
  return content::readJsonFile(kDir + "/" + name + ".json");
}

bool hasBodyBehaviour(const GameObject& o) {
  return o.get<SolarSystem>() || o.get<Asteroids>() || o.get<SingleAstroObject>() ||
         o.get<CollectibleObject>() || o.get<BlackHole>();
}

// What the contact rules expect around an object with each contact tag; empty when it holds.
std::string contactStructureProblem(const GameObject& o) {
  // Links are checked upwards from the tagged object, because a contact starts at the collider
  // that was touched and has to find the component that handles it on a parent or grandparent.
  const std::string& tag = o.tag();
  const GameObject* parent = o.parent();
  const GameObject* grand = parent ? parent->parent() : nullptr;
  if (tag == "CompletePlanet") {
    // The count is tested before child(1) is read, so a planet with a single child yields a
    // message and not an out-of-range access.
    if (!parent || parent->childCount() < 2 || parent->child(1).activeSelf())
      return "no inactive fractured model beside it";
    if (!grand || !grand->get<SolarSystem>()) return "no SolarSystem above its group";
  } else if (tag == "Asteroid") {
    if (!parent || !parent->get<Asteroids>()) return "parent without Asteroids";
  } else if (tag == "Satellite") {
    // The whole group is checked, not just the tagged satellite, so one sibling without a
    // kinematic body fails each satellite in it.
    for (const GameObject* c : parent->children()) {
      if (!c->get<Rigidbody>() || !c->get<Rigidbody>()->isKinematic())
        return "a group member without a kinematic rigid body";
    }
    if (!grand || !grand->get<SingleAstroObject>()) return "no SingleAstroObject above its group";
  } else if (tag == "Astronaut") {
    if (!o.get<Rigidbody>()) return "no rigid body";
    if (!parent || !parent->get<SingleAstroObject>()) return "parent without SingleAstroObject";
  } else if (tag == "Coin" || tag == "SpeedBoost" || tag == "Ice" || tag == "Bomb") {
    // Addresses are compared because the pick-up must be the very first child, not merely one with
    // the same tag or name.
    if (!parent || !parent->get<CollectibleObject>() || &parent->child(0) != &o)
      return "not child 0 of a CollectibleObject";
  } else if (tag == "BlackHole" || tag == "Teleporter") {
    if (!o.get<BlackHole>()) return "no BlackHole on it";
  } else {
    // Other tags carry no structure rule and leave before the collider check below, which applies
    // to the tags handled above.
    return "";
  }
  if (!o.get<Collider>()) return "no collider";
  return "";
}

// Walks depth first and includes the starting object, so a tag on the body's root, as a black hole
// has, is found too.
void collectTagged(const GameObject& o, std::vector<const GameObject*>& out) {
  if (o.tag() != "Untagged") out.push_back(&o);
  for (const GameObject* c : o.children())
    collectTagged(*c, out);
}

// Physics and rendering are added because the shipped bodies carry colliders, rigid bodies and
// mesh renderers. The parser tests use this fixture as well, since the configurations refer to
// templates and materials by name and those must be registered first.
class ShippedBodies : public BodiesTest {
 protected:
  ShippedBodies() {
    engine.addSystem<PhysicsWorld>();
    engine.addSystem<RenderSystem>();
    content::registerBodies(scene);
  }
};

TEST_F(ShippedBodies, EveryBodyBuildsWithTheStructureTheContactRulesExpect) {
  std::set<std::string> tags;
  for (const std::string& name : content::bodyTemplateNames()) {
    SCOPED_TRACE(name);
    // Bodies draw some of their parts at random, so several copies are built; the fixture's fixed
    // seed keeps the draws the same from run to run.
    for (int copy = 0; copy < 5; ++copy) {
      GameObject& body = scene.instantiate(*scene.findTemplate(name), Vector3(0.0f), kIdentity);
      frames(1);
      std::vector<const GameObject*> tagged;
      collectTagged(body, tagged);
      // Only the template named Star, and only while it has a SingleAstroObject, may have nothing
      // tagged.
      if (!body.get<SingleAstroObject>() || name != "Star") {
        EXPECT_FALSE(tagged.empty()) << "nothing the meteor can touch";
      }
      for (const GameObject* t : tagged) {
        EXPECT_EQ(contactStructureProblem(*t), "") << t->name() << " tagged " << t->tag();
        tags.insert(t->tag());
      }
      if (auto* system = body.get<SolarSystem>()) {
        EXPECT_TRUE(system->sunObject());
        EXPECT_GE(system->livePlanets().size(), 1u);
      }
      scene.destroy(body);
    }
  }
  // Equality works both ways: a contact tag that no shipped body uses fails, and so does a new tag
  // that contactStructureProblem let through because it knows no rule for it.
  EXPECT_EQ(tags,
            (std::set<std::string>{"CompletePlanet", "Asteroid", "Satellite", "Astronaut", "Coin",
                                   "SpeedBoost", "Ice", "Bomb", "BlackHole", "Teleporter"}));
}

// The meteor flies on the play plane (y = 0) and must stay in sight over a sun: nothing opaque of
// a shipped sun rises above the plane, at any drawn scale; the glows write no depth.
TEST_F(ShippedBodies, SunsDrawUnderWhatFliesOverThem) {
  for (const char* name : {"SolarSystem", "SolarSystemRedDwarf", "SolarSystemBlueGiant"}) {
    for (float scale : {0.4f, 1.0f, 2.5f}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(scale));
      GameObject& system =
          scene.instantiate(*scene.findTemplate(name), Vector3(3, 0, -2), kIdentity);
      system.transform().setLocalScale(scale);
      frames(1);
      const GameObject& sun = *system.get<SolarSystem>()->sunObject();
      // The sun's own mesh and those of its direct children are measured; each of them must have a
      // MeshRenderer.
      std::vector<const GameObject*> parts{&sun};
      for (const GameObject* c : sun.children())
        parts.push_back(c);
      // If no opaque part is found, top stays at -1e9 and passes its check, but bottom stays at
      // 1e9 and fails the second one, so a sun without a disc is not accepted by accident.
      float top = -1e9f, bottom = 1e9f;
      for (const GameObject* part : parts) {
        const auto* r = part->get<MeshRenderer>();
        ASSERT_TRUE(r) << part->name();
        if (r->sharedMaterial()->blend != BlendMode::Opaque) continue;
        // Vertices are taken to world space so that the system's scale and each part's own offset
        // and rotation count. The system stands at y = 0, which makes world y the height over the
        // play plane.
        const Matrix4& m = part->transform().localToWorldMatrix();
        for (const Vector3& p : r->mesh->positions()) {
          const float y = (m * Vector4(p, 1.0f)).y;
          top = std::max(top, y);
          bottom = std::min(bottom, y);
        }
      }
      EXPECT_LE(top, 1e-4f) << "the sun's disc rises above the play plane";
      // The bound grows with the scale: at 2.5 the disc must reach below -0.25, at 0.4 below
      // -0.04.
      EXPECT_LT(bottom, -0.1f * scale) << "no disc drawn";
      scene.destroy(system);
      frames(1);
    }
  }
}

// Every break-up the contact rules start, on the shipped bodies, run on the meteor: to the end, or
// cut short by the chunk going away.
TEST_F(ShippedBodies, BreakUpsOfTheShippedBodiesEndCleanly) {
  for (bool chunkGoes : {false, true}) {
    SCOPED_TRACE(chunkGoes);
    GameObject& chunk = scene.create("Chunk");
    // The copies hang under one chunk, so destroying it takes all five bodies at once while the
    // routines, which belong to the meteor, are still there to be resumed.
    auto copy = [&](const char* name) -> GameObject& {
      return scene.instantiate(*scene.findTemplate(name), Vector3(0.0f), kIdentity, chunk,
                               Attach::KeepWorld);
    };
    GameObject& system = copy("SolarSystem");
    GameObject& field = copy("AsteroidField");
    GameObject& satellites = copy("Satellites");
    GameObject& astronaut = copy("Astronaut");
    GameObject& coin = copy("Coin");
    frames(1);

    const size_t planets = system.get<SolarSystem>()->livePlanets().size();
    // Refs are kept because a plain reference to the coin could not be tested after its break-up
    // destroyed it.
    const Ref<GameObject> coinRef = coin.ref(), satellitesRef = satellites.ref();
    GameObject& planet = *system.get<SolarSystem>()->livePlanets()[0].planet;
    // The test swaps the complete model for the fractured one itself, before the planet's routine
    // starts.
    planet.child(0).setActive(false);
    planet.child(1).setActive(true);
    meteor().startRoutine(system.get<SolarSystem>()->DestruirPlaneta(planet.ref()));
    meteor().startRoutine(field.get<Asteroids>()->DestruirAsteroide(field.child(0).ref()));
    GameObject& group = satellites.child(0);
    // Shipped satellites are kinematic, so they are released here before the break-up of one of
    // them.
    for (GameObject* s : group.children())
      s->get<Rigidbody>()->setKinematic(false);
    meteor().startRoutine(
        satellites.get<SingleAstroObject>()->DestruirObjeto(group.child(0).ref(), 0.05f));
    meteor().startRoutine(
        astronaut.get<SingleAstroObject>()->DestruirObjeto(astronaut.child(0).ref(), 0.05f));
    meteor().startRoutine(coin.get<CollectibleObject>()->DestruirObjeto(coin.ref()));
    // Five routines were started; asking for at least four leaves room for one that finishes
    // early.
    EXPECT_GE(scene.routines().count(), 4u);

    // At 1/60 s a frame, 5 frames are about 0.08 s, which cuts the break-ups short, while 200 are
    // about 3.3 s. The 120 frames that follow give a further 2 s for what is left to end, and no
    // routine may remain in either case.
    frames(chunkGoes ? 5 : 200);
    if (chunkGoes) scene.destroy(chunk);
    frames(120);
    EXPECT_EQ(scene.routines().count(), 0u);
    if (!chunkGoes) {
      EXPECT_EQ(system.get<SolarSystem>()->livePlanets().size(), planets - 1);
      EXPECT_FALSE(coinRef);
      EXPECT_TRUE(satellitesRef) << "only the satellite goes";
      scene.destroy(chunk);
      frames(1);
    }
  }
}

// Uses the plain fixture because registerAll fills the scene itself, and body names must not
// already be taken. The check runs in both directions: a rule may place only real bodies, and a
// body template without a rule fails.
TEST_F(BodiesTest, PlacementRulesNameOnlyRealBodies) {
  content::registerAll(scene);
  const auto rules = content::placementRules();
  ASSERT_TRUE(rules);
  std::set<std::string> placed;
  for (const ObjectData& rule : rules->objectsSettings) {
    // This has to stop the test, since the next line dereferences the parent.
    ASSERT_TRUE(rule.objectParent) << rule.nombre;
    EXPECT_TRUE(hasBodyBehaviour(*rule.objectParent)) << rule.nombre << " places a stand-in";
    placed.insert(rule.objectParent->name());
  }
  for (const std::string& name : content::bodyTemplateNames())
    EXPECT_TRUE(placed.count(name)) << name << " is never placed";
}

// Each case changes one field of a shipped asset; the error names the file, the path and why.
struct BadAsset {
  const char* asset;
  const char* pointer;
  json value;
  const char* message;
};

TEST_F(ShippedBodies, BadConfigurationAssetsAreRejectedWithTheirPath) {
  // The place edited and the place reported can differ: raising minDst to 20 is reported at
  // maxDst, the field whose rule compares the two. The minNumOfPlanet case adds a key that differs
  // from the real one by its last letter, which shows that unknown keys are refused and not
  // ignored.
  const BadAsset cases[] = {
      {"SolarSystemClassic", "/solarSystemData/maxNumOfPlanets", 2,
       "solarSystemData.maxNumOfPlanets: must be > minNumOfPlanets"},
      {"SolarSystemClassic", "/solarSystemData/planets/1", "SunYellow",
       "solarSystemData.planets[1]: template \"SunYellow\" is not a planet"},
      {"SolarSystemClassic", "/solarSystemData/suns/1", "Nope",
       "solarSystemData.suns[1]: no template named \"Nope\""},
      {"SolarSystemClassic", "/solarSystemData/orbitMaterials", json::array({"OrbitCyan"}),
       "solarSystemData.orbitMaterials: needs 3 materials"},
      {"SolarSystemClassic", "/solarSystemData/orbit", "StarLook",
       "solarSystemData.orbit: template has no LineRenderer"},
      {"SolarSystemClassic", "/solarSystemData/minDst", 20,
       "solarSystemData.maxDst: must be >= minDst"},
      {"SolarSystemClassic", "/solarSystemData/SunMinScale", 0.05,
       "solarSystemData.SunMinScale: must be >= 0.1"},
      {"SolarSystemClassic", "/solarSystemData/scoreGived", -1,
       "solarSystemData.scoreGived: must be >= 0"},
      {"SolarSystemClassic", "/solarSystemData/minNumOfPlanet", 2,
       "solarSystemData.minNumOfPlanet: unknown field"},
      {"Astronauts", "/materials/0", "Nope", "materials[0]: no material named \"Nope\""},
      {"Astronauts", "/maxScale", 0.5, "maxScale: must be >= minScale"},
      {"Astronauts", "/hasImpulse", 1, "hasImpulse: must be true or false"},
      {"AsteroidField", "/materials", json::array(),
       "materials: must not be empty (one is drawn for every field)"},
      {"AsteroidField", "/maxNumOfAsteroids", 2, "maxNumOfAsteroids: must be >= minNumOfAsteroids"},
      {"AsteroidField", "/asteroidsModels/0", "StarLook",
       "asteroidsModels[0]: template \"StarLook\" is not an asteroid"},
  };
  for (const BadAsset& c : cases) {
    SCOPED_TRACE(c.message);
    // The document is read again for each case, so one fault never hides or causes another.
    json doc = asset(c.asset);
    doc[json::json_pointer(c.pointer)] = c.value;
    const std::string file = std::string(c.asset) + ".json";
    try {
      const std::string a = c.asset;
      // A rfind from position 0 that returns 0 is a starts-with test. Here it picks the parser by
      // asset name; below it compares only the beginning of the error, so text after the expected
      // part is allowed.
      if (a.rfind("SolarSystem", 0) == 0) {
        content::parseSolarSystemConfiguration(doc, file, scene);
      } else if (a == "AsteroidField") {
        content::parseAsteroidsConfiguration(doc, file, scene);
      } else {
        content::parseSingleAstroObjectConfiguration(doc, file, scene);
      }
      // Reached only when the parser did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const content::AssetLoadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(file + ": " + c.message, 0), 0u) << e.what();
    }
  }
}

// A single body's model that its contact rule could not use stops loading at its path.
TEST_F(ShippedBodies, SingleBodyModelsMustFitTheirContactRule) {
  // Each template breaks one rule: this one has a collider but no rigid body, the group's child
  // lacks a rigid body, and the last carries the Satellite tag on its root. They are registered by
  // name because the configuration finds its models that way.
  GameObject& bare = scene.createTemplate("BareAstronaut");
  bare.setTag("Astronaut");
  bare.add<SphereCollider>(0.5f);
  scene.registerTemplate("BareAstronaut", bare);
  GameObject& group = scene.createTemplate("LooseGroup");
  GameObject& sat = scene.createTemplate("Sat", group);
  sat.setTag("Satellite");
  sat.add<SphereCollider>(0.5f);
  scene.registerTemplate("LooseGroup", group);
  GameObject& alone = scene.createTemplate("LoneSatellite");
  alone.setTag("Satellite");
  scene.registerTemplate("LoneSatellite", alone);
  const std::pair<const char*, const char*> cases[] = {
      {"BareAstronaut", "is tagged Astronaut without a rigid body and a collider"},
      {"LooseGroup", "holds satellites but not every child has a rigid body"},
      {"LoneSatellite", "is tagged Satellite; satellites are its children"},
  };
  for (const auto& [name, fault] : cases) {
    SCOPED_TRACE(name);
    json doc = asset("Satellites");
    // Entry 0 stays as shipped, so the error must point at index 1 and not simply at the list.
    doc["models"][1] = name;
    try {
      content::parseSingleAstroObjectConfiguration(doc, "Satellites.json", scene);
      ADD_FAILURE() << "accepted";
    } catch (const content::AssetLoadError& e) {
      // The whole text is compared here, unlike the prefix checks in the neighbouring tests.
      EXPECT_EQ(std::string(e.what()),
                "Satellites.json: models[1]: template \"" + std::string(name) + "\" " + fault);
    }
  }
}

TEST_F(BodiesTest, BadTemplateListsAreRejectedWithTheirPath) {
  // Some cases depend on the order of the lists: SolarSystemClassic can only be "already used as
  // another kind" in singleBodies because solarSystems was handled before it.
  const BadAsset cases[] = {
      {"templates", "/solarSystems/0/configuration", "Missing",
       "solarSystems[0].configuration: no configuration asset \"Missing\""},
      {"templates", "/singleBodies/0/configuration", "SolarSystemClassic",
       "singleBodies[0].configuration: asset \"SolarSystemClassic\" is already used as another "
       "kind"},
      {"templates", "/singleBodies/0/template", "SolarSystem",
       "singleBodies[0].template: a template named \"SolarSystem\" exists"},
      {"templates", "/collectibles/0/model", "StarLook",
       "collectibles[0].model: part \"StarLook\" is not a pick-up model"},
      {"templates", "/collectibles/1/effect", "Sparks",
       "collectibles[1].effect: no body part named \"Sparks\""},
      {"templates", "/blackHoles/0/tag", "Hole",
       "blackHoles[0].tag: must be BlackHole or Teleporter"},
      {"templates", "/blackHoles/1/particlesOfSameColor", 0,
       "blackHoles[1].particlesOfSameColor: must be >= 1"},
      {"templates", "/blackHoles/1/particleObject", "StarLook",
       "blackHoles[1].particleObject: template has no ParticleSystem"},
  };
  for (const BadAsset& c : cases) {
    SCOPED_TRACE(c.message);
    // A new engine per case keeps templates registered by one attempt from meeting the next as
    // duplicates. Only the body parts go in beforehand, since the list entries refer to them by
    // name.
    Engine fresh;
    content::registerBodyParts(fresh.scene);
    json doc = asset(c.asset);
    doc[json::json_pointer(c.pointer)] = c.value;
    try {
      content::registerBodyTemplates(doc, "templates.json", kDir, fresh.scene);
      ADD_FAILURE() << "accepted";
    } catch (const content::AssetLoadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string("templates.json: ") + c.message, 0), 0u)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace orb::test
