/*
 * Turns the character catalogue's JSON into a CharactersList and builds in the scene what each
 * character is drawn with. parseCharacters walks the entries in order: it reads the fields, makes
 * a look material and a skin material, then a rock mesh, two templates and a picture. Each small
 * parse function takes a reader for one JSON object and calls finish after its last read. The rim
 * block is read before the entries, because its light goes onto both materials of every character.
 * Templates are made entry by entry, so a bad entry throws when those of the entries before it
 * already exist.
 */
#include "content/assets/CharacterAssets.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <set>

#include "content/art/CharacterPicture.h"
#include "content/assets/AssetFields.h"
#include "content/templates/MeteorPieces.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/scene/Scene.h"

namespace orb::content {

namespace {

// Gives -1 for a character that is no hex digit, which parseColor tests before it combines two
// digits. Either case will do: 'b' and 'B' both give 11.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color colorField(AssetFields& f, const char* key) {
  return parseColor(f.value(key), f.file(), f.pathOf(key));
}

// {"color", "emission", "smoothness"}: a lit surface with a glow of its own.
MaterialRef parseMaterial(AssetFields& f, const std::string& name) {
  const Color base = colorField(f, "color");
  const Color emission = colorField(f, "emission");
  const float smoothness = f.number("smoothness", 0.0f, 1.0f);
  f.finish();
  MaterialRef m = Material::emissive(base, emission, name);
  m->setFloat("_Smoothness", smoothness);
  return m;
}

// The light round the edge of every character, in one colour of their own that nothing else in
// space has, so any character reads as the meteor at a glance.
struct HeroRim {
  Color color;
  float strength = 0.0f;
  // parseCharacters calls this on the look's material and on the skin's, so the rim is the same
  // whichever of them is shown.
  void applyTo(Material& m) const {
    m.setColor("_RimColor", color);
    m.setFloat("_Rim", strength);
  }
};

HeroRim parseHeroRim(AssetFields& f) {
  HeroRim rim;
  rim.color = colorField(f, "color");
  rim.strength = f.number("strength", 0.0f, 8.0f);
  f.finish();
  return rim;
}

// What is read from an entry's "look" object. The default of 8 pieces does not last, since
// parseLook sets the count from the file.
struct Look {
  RockShape shape;
  MaterialRef material;
  int pieces = 8;
};

Look parseLook(AssetFields& f, const std::string& name) {
  Look look;
  // The radius is fixed here and not read, so each rock starts from the same base size, one unit
  // across.
  look.shape.radius = 0.5f;
  look.shape.seed = static_cast<int>(f.integer("seed", 0, INT_MAX));
  look.shape.subdivisions = static_cast<int>(f.integer("subdivisions", 0, 4));
  look.shape.amplitude = f.number("roughness", 0.0f, 0.8f);
  look.shape.frequency = f.number("frequency", 0.0f, 10.0f, true);
  look.pieces = static_cast<int>(f.integer("pieces", 2, 32));
  // The nested object gets a reader of its own that carries the path down from the root, so an
  // error inside it still names its full place in the file.
  AssetFields surface(f.object("surface"), f.file(), f.pathOf("surface"));
  look.material = parseMaterial(surface, name);
  f.finish();
  return look;
}

// The model and the fracture model of one character, registered by name.
std::pair<GameObject*, GameObject*> buildTemplates(Scene& scene, const std::string& name,
                                                   const Look& look,
                                                   const std::shared_ptr<Mesh>& rock) {
  GameObject& model = scene.createTemplate("Meteor " + name);
  model.add<MeshRenderer>(rock, look.material);
  scene.registerTemplate("Meteor/" + name, model);

  // Pieces sit a little apart from where they were, so the cracks show at once.
  GameObject& fract = scene.createTemplate("Meteor " + name + " in pieces");
  int i = 0;
  for (const MeshPiece& piece : splitIntoPieces(*rock, look.pieces)) {
    GameObject& p = scene.createTemplate("Piece " + std::to_string(i++), fract);
    // An offset of 0.25 from the centre becomes 0.28. The position is local to the fracture model,
    // which is the parent of each piece.
    p.transform().setLocalPosition(piece.offset * 1.12f);
    p.add<MeshRenderer>(piece.mesh, look.material);
  }
  scene.registerTemplate("Meteor/" + name + "/Fract", fract);
  return {&model, &fract};
}

}  // namespace

Color parseColor(const nlohmann::json& v, const std::string& file, const std::string& path) {
  // Always throws, so the code after a failed check is not reached.
  auto fail = [&](const std::string& problem) {
    throw AssetLoadError(file + ": " + path + ": " + problem);
  };
  // Alpha stays at 1, opaque, when only three components are given.
  float c[4] = {1, 1, 1, 1};
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // The length counts the '#'. The test also keeps s[i + 1] in range below, as the digits then
    // come in whole pairs.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
      fail("colour must be \"#rrggbb\" or \"#rrggbbaa\"");
    }
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) fail("colour \"" + s + "\" is not hexadecimal");
      // The pair "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
      c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
    fail("must be a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1");
  }
  for (size_t k = 0; k < v.size(); ++k) {
    // The type is tested first, because get would throw the JSON library's own error on a string,
    // without the file and the path.
    if (!v[k].is_number() || v[k].get<double>() < 0 || v[k].get<double>() > 1) {
      fail("colour components must be numbers in 0..1");
    }
    c[k] = v[k].get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

std::shared_ptr<CharactersList> parseCharacters(const nlohmann::json& doc, const std::string& file,
                                                Scene& scene) {
  AssetFields root(doc, file, "");
  const nlohmann::json& list = root.array("charactersData");
  AssetFields rimFields(root.object("heroRim"), file, root.pathOf("heroRim"));
  const HeroRim rim = parseHeroRim(rimFields);
  root.finish();
  if (list.empty()) root.fail("charactersData", "must hold at least one character");

  auto out = std::make_shared<CharactersList>();
  std::set<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    AssetFields f(list[i], file, elementPath("charactersData", i));
    const std::string name = f.string("name");
    // Names must differ because they form the keys the templates are registered under. insert
    // reports false for a name that is already there.
    if (name.empty() || !names.insert(name).second) f.fail("name", "must be a new, non-empty name");
    CharacterData c;
    c.name = name;
    c.price = static_cast<int>(f.integer("price", 0, INT32_MAX));
    // The first character has no predecessor, and back() needs a non-empty list. An equal price is
    // refused too: after 100, 101 passes and 100 does not.
    if (!out->charactersData.empty() && c.price <= out->charactersData.back().price) {
      f.fail("price", std::to_string(c.price) + " is not above the previous character's " +
                          std::to_string(out->charactersData.back().price) +
                          ": list the characters in ascending price order, since saved "
                          "character indices are positions in price order");
    }
    AssetFields lookFields(f.object("look"), file, f.pathOf("look"));
    const Look look = parseLook(lookFields, name);
    c.overwriteMaterial = f.boolean("overwriteMaterial");
    AssetFields material(f.object("material"), file, f.pathOf("material"));
    c.material = parseMaterial(material, name + " skin");
    // The rim goes on before the picture is drawn, since the picture is made from one of these two
    // materials.
    rim.applyTo(*look.material);
    rim.applyTo(*c.material);
    const nlohmann::json& colours = f.array("meteorParticlesColor");
    for (size_t k = 0; k < colours.size(); ++k) {
      c.meteorParticlesColor.push_back(
          parseColor(colours[k], file, elementPath(f.pathOf("meteorParticlesColor"), k)));
    }
    f.finish();
    const std::shared_ptr<Mesh> rock = Meshes::rock(look.shape);
    auto [model, fract] = buildTemplates(scene, name, look, rock);
    // The first particle colour doubles as the picture's glow; without particle colours there is
    // none.
    const std::optional<Color> glow = c.meteorParticlesColor.empty()
                                          ? std::nullopt
                                          : std::optional<Color>(c.meteorParticlesColor.front());
    c.img = Sprite::whole(
        drawCharacterPicture(*rock, c.overwriteMaterial ? *c.material : *look.material, glow));
    c.meteoriteTemplate = model->ref();
    c.meteoriteModelFract = fract->ref();
    out->charactersData.push_back(std::move(c));
  }
  return out;
}

std::shared_ptr<CharactersList> loadCharacters(const std::string& path, Scene& scene) {
  return parseCharacters(readJsonFile(path), path, scene);
}

}  // namespace orb::content
