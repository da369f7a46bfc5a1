#include "content/templates/BodyMaterials.h"

#include <map>
#include <stdexcept>

namespace orb::content {

namespace {

MaterialRef glossy(Color base, float smoothness, float rim, const char* name) {
  MaterialRef m = Material::lit(base, name);
  m->setFloat("_Smoothness", smoothness);
  m->setFloat("_Rim", rim);
  return m;
}

MaterialRef glowing(Color base, Color emission, const char* name, float smoothness = 0.3f) {
  MaterialRef m = Material::emissive(base, emission, name);
  m->setFloat("_Smoothness", smoothness);
  return m;
}

// Colours chosen against the dark blue field, to read at phone size from above: warm suns, each
// planet look its own hue, cool orbits, gold coins, green boosts, pale ice, red-marked bombs, and
// violet for the black hole against green for the teleporter.
std::map<std::string, MaterialRef> build() {
  std::map<std::string, MaterialRef> m;
  auto add = [&](MaterialRef mat) { m[mat->name] = std::move(mat); };

  // Suns: a disc hot in the middle and darker, redder at its limb (its emission is the limb's
  // colour, so nothing clips to flat white), and glows that fade softly to nothing. The glows draw
  // before the opaque bodies and write no depth: what flies over a sun covers its glow instead of
  // being washed out by it, and the disc itself covers the glow's middle.
  const struct {
    const char* name;
    Color centre, limb, glow;
  } suns[] = {
      {"Yellow", {1.0f, 0.96f, 0.74f, 1}, {0.9f, 0.48f, 0.08f, 1}, {1.0f, 0.72f, 0.2f, 1}},
      {"Orange", {1.0f, 0.86f, 0.6f, 1}, {0.85f, 0.3f, 0.04f, 1}, {1.0f, 0.45f, 0.1f, 1}},
      {"Red", {1.0f, 0.7f, 0.56f, 1}, {0.7f, 0.1f, 0.05f, 1}, {0.95f, 0.22f, 0.12f, 1}},
      {"Blue", {0.88f, 0.95f, 1.0f, 1}, {0.28f, 0.46f, 0.92f, 1}, {0.45f, 0.66f, 1.0f, 1}},
      {"White", {1.0f, 1.0f, 0.97f, 1}, {0.74f, 0.68f, 0.56f, 1}, {0.95f, 0.93f, 0.86f, 1}},
  };
  const auto glow = [](const Color& c, float alpha, float falloff, const std::string& name) {
    MaterialRef g = Material::additive({c.r, c.g, c.b, alpha}, name);
    g->setFloat("_Falloff", falloff);
    g->renderQueue = 1990;
    return g;
  };
  for (const auto& s : suns) {
    const Color& c = s.centre;
    const Color& l = s.limb;
    MaterialRef body =
        Material::unlit({c.r - l.r, c.g - l.g, c.b - l.b, 1}, std::string("Sun") + s.name);
    body->setColor("_EmissionColor", l);
    body->setFloat("_Falloff", 0.9f);
    add(body);
    add(glow(s.glow, 0.55f, 3.0f, std::string("SunCorona") + s.name));
    add(glow(s.glow, 0.18f, 4.0f, std::string("SunHalo") + s.name));
    add(glow(s.glow, 0.07f, 5.0f, std::string("SunOuterHalo") + s.name));
  }

  // Planets.
  add(glossy({0.76f, 0.4f, 0.26f, 1}, 0.15f, 0.3f, "PlanetRocky"));
  add(glossy({0.56f, 0.3f, 0.22f, 1}, 0.1f, 0.3f, "PlanetRockyDark"));
  add(glossy({0.88f, 0.64f, 0.38f, 1}, 0.35f, 0.35f, "PlanetGasGiant"));
  add(glossy({0.98f, 0.82f, 0.6f, 1}, 0.35f, 0.35f, "PlanetGasBand"));
  add(Material::transparent({0.95f, 0.86f, 0.7f, 0.8f}, "PlanetRing"));
  add(glossy({0.6f, 0.5f, 0.92f, 1}, 0.4f, 0.35f, "PlanetGasViolet"));
  add(glossy({0.78f, 0.72f, 1.0f, 1}, 0.4f, 0.35f, "PlanetGasVioletBand"));
  add(Material::transparent({0.82f, 0.78f, 1.0f, 0.75f}, "PlanetRingViolet"));
  add(glossy({0.82f, 0.94f, 1.0f, 1}, 0.85f, 0.45f, "PlanetIcy"));
  add(glossy({0.97f, 0.99f, 1.0f, 1}, 0.6f, 0.4f, "PlanetIcyCap"));
  add(glossy({0.16f, 0.42f, 0.9f, 1}, 0.7f, 0.35f, "PlanetOcean"));
  add(glossy({0.3f, 0.72f, 0.32f, 1}, 0.2f, 0.3f, "PlanetLand"));

  // Orbit circles: faint, cool, see-through.
  add(Material::transparent({0.35f, 0.82f, 1.0f, 0.2f}, "OrbitCyan"));
  add(Material::transparent({0.72f, 0.52f, 1.0f, 0.2f}, "OrbitViolet"));
  add(Material::transparent({1.0f, 0.78f, 0.4f, 0.2f}, "OrbitAmber"));

  // Satellites and astronauts.
  add(glossy({0.95f, 0.76f, 0.3f, 1}, 0.75f, 0.4f, "SatelliteFoil"));
  add(glossy({0.8f, 0.83f, 0.88f, 1}, 0.7f, 0.4f, "SatelliteSilver"));
  add(glowing({0.14f, 0.26f, 0.66f, 1}, {0.05f, 0.12f, 0.35f, 1}, "SolarPanel", 0.9f));
  add(glossy({0.96f, 0.96f, 0.96f, 1}, 0.3f, 0.35f, "SuitWhite"));
  // Astronauts in cool suits with a blue glass visor, so nothing of theirs reads as a coin.
  add(glossy({0.24f, 0.86f, 0.8f, 1}, 0.3f, 0.35f, "SuitTeal"));
  add(glossy({0.74f, 0.6f, 1.0f, 1}, 0.3f, 0.35f, "SuitLilac"));
  add(glowing({0.3f, 0.7f, 1.0f, 1}, {0.05f, 0.22f, 0.4f, 1}, "Visor", 1.0f));
  add(glossy({0.58f, 0.6f, 0.66f, 1}, 0.3f, 0.3f, "Backpack"));

  // Asteroids.
  add(glossy({0.56f, 0.55f, 0.56f, 1}, 0.1f, 0.25f, "RockGrey"));
  add(glossy({0.56f, 0.43f, 0.33f, 1}, 0.1f, 0.25f, "RockBrown"));
  add(glossy({0.42f, 0.46f, 0.52f, 1}, 0.15f, 0.25f, "RockSlate"));
  add(glossy({0.68f, 0.34f, 0.2f, 1}, 0.1f, 0.25f, "RockRust"));
  add(glossy({0.78f, 0.58f, 0.3f, 1}, 0.1f, 0.25f, "RockOchre"));

  // Collectibles.
  // Coins glow gold by themselves and keep a dull highlight, so no spin angle washes them white.
  add(glowing({0.95f, 0.6f, 0.08f, 1}, {0.45f, 0.24f, 0.0f, 1}, "CoinGold", 0.3f));
  add(glowing({1.0f, 0.8f, 0.32f, 1}, {0.5f, 0.32f, 0.0f, 1}, "CoinRim", 0.3f));
  add(glowing({0.22f, 1.0f, 0.52f, 1}, {0.1f, 0.75f, 0.35f, 1}, "Boost", 0.6f));
  add(glowing({0.55f, 0.86f, 1.0f, 1}, {0.18f, 0.5f, 0.85f, 1}, "IceCrystal", 0.95f));
  add(glossy({0.17f, 0.17f, 0.2f, 1}, 0.85f, 0.7f, "BombShell"));
  // What kills on contact: a hot coral and a white glyph, unlit so they keep their brightness
  // (over 7:1 against the field) in any light, and still over 7:1 through red-green colour
  // blindness.
  add(Material::unlit({1.0f, 0.59f, 0.43f, 1}, "DangerHot"));
  add(Material::unlit({1.0f, 1.0f, 1.0f, 1}, "DangerGlyph"));
  add(glossy({0.55f, 0.45f, 0.35f, 1}, 0.2f, 0.2f, "BombFuse"));

  // Particle tints (additive: they brighten what is under them).
  add(Material::additive({1.0f, 0.86f, 0.35f, 0.9f}, "SparkleGold"));
  add(Material::additive({0.3f, 1.0f, 0.6f, 0.85f}, "TrailGreen"));
  add(Material::additive({0.9f, 0.97f, 1.0f, 0.85f}, "Snow"));
  add(Material::additive({1.0f, 0.42f, 0.12f, 0.9f}, "FireSpark"));

  // Black holes and teleporters.
  add(Material::unlit({0.0f, 0.0f, 0.0f, 1}, "EventHorizon"));
  add(Material::additive({1.0f, 0.72f, 0.32f, 1.0f}, "AccretionDisc"));
  add(Material::additive({0.62f, 0.3f, 1.0f, 0.8f}, "SwirlViolet"));
  add(Material::additive({1.0f, 0.3f, 0.78f, 0.8f}, "SwirlMagenta"));
  add(Material::additive({1.0f, 0.6f, 0.22f, 0.8f}, "SwirlOrange"));
  MaterialRef portal = Material::unlit({0.82f, 1.0f, 0.96f, 1}, "PortalCore");
  portal->setColor("_EmissionColor", {0.5f, 1.0f, 0.9f, 1});
  add(portal);
  add(Material::additive({0.3f, 1.0f, 0.5f, 0.55f}, "PortalGlow"));
  add(Material::additive({0.3f, 1.0f, 0.5f, 0.8f}, "SwirlGreen"));
  add(Material::additive({0.2f, 0.88f, 1.0f, 0.8f}, "SwirlCyan"));
  add(Material::additive({0.9f, 1.0f, 1.0f, 0.8f}, "SwirlWhite"));

  // Stars of the background.
  add(Material::unlit({1.0f, 1.0f, 0.94f, 1}, "StarWhite"));
  add(Material::unlit({0.72f, 0.84f, 1.0f, 1}, "StarBlue"));
  add(Material::unlit({1.0f, 0.85f, 0.62f, 1}, "StarWarm"));
  return m;
}

const std::map<std::string, MaterialRef>& all() {
  static const std::map<std::string, MaterialRef> materials = build();
  return materials;
}

}  // namespace

MaterialRef findBodyMaterial(const std::string& name) {
  auto it = all().find(name);
  return it == all().end() ? nullptr : it->second;
}

MaterialRef bodyMaterial(const std::string& name) {
  MaterialRef m = findBodyMaterial(name);
  if (!m) throw std::logic_error("content: no body material named \"" + name + "\"");
  return m;
}

std::vector<std::string> bodyMaterialNames() {
  std::vector<std::string> names;
  for (const auto& [name, material] : all())
    names.push_back(name);
  return names;
}

}  // namespace orb::content
