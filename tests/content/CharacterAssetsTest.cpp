/*
 * Checks the playable characters from asset file to mesh: the shipped catalogue must load into
 * complete templates, a broken document must be refused with its path and problem, shop pictures
 * must come out the same whenever they are made, and a split rock must yield closed pieces. Tests
 * that build a catalogue or switch drawing off take their scene and engine from the shared
 * fixture; the others call the picture and mesh functions directly.
 */
#include "content/assets/CharacterAssets.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "content/art/CharacterPicture.h"
#include "content/assets/AssetFields.h"
#include "content/templates/MeteorPieces.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/EngineFixture.h"

namespace orb::test {
namespace {

using content::AssetLoadError;

class CharacterAssetsTest : public EngineTest {};

TEST_F(CharacterAssetsTest, ShippedCatalogueLoads) {
  const auto list = content::loadCharacters(ORBITFALL_ASSET_DIR "/characters.json", scene);
  ASSERT_GE(list->charactersData.size(), 6u);
  // Since each later price must be higher than the one before, the first character is the only
  // free one.
  EXPECT_EQ(list->charactersData[0].price, 0);
  bool twoColours = false, overwrite = false;
  for (size_t i = 0; i < list->charactersData.size(); ++i) {
    const CharacterData& c = list->charactersData[i];
    if (i > 0) {
      EXPECT_GT(c.price, list->charactersData[i - 1].price);
    }
    ASSERT_TRUE(c.meteoriteTemplate);
    ASSERT_TRUE(c.meteoriteModelFract);
    EXPECT_NE(c.meteoriteTemplate->get<MeshRenderer>(), nullptr);
    EXPECT_GE(c.meteoriteModelFract->childCount(), 2u);
    EXPECT_TRUE(c.material);
    // Collected over the whole list and checked after it, because a single character with two
    // colours, or with an overriding material, is enough.
    twoColours |= c.meteorParticlesColor.size() == 2;
    overwrite |= c.overwriteMaterial;
  }
  EXPECT_TRUE(twoColours);  // one character keeps its effects' own colours
  // Every character, whichever material it flies in, shows the hero's rim, its pieces too.
  const nlohmann::json file = content::readJsonFile(ORBITFALL_ASSET_DIR "/characters.json");
  const Color rim = content::parseColor(file["heroRim"]["color"], "characters.json", "heroRim");
  for (const CharacterData& c : list->charactersData) {
    SCOPED_TRACE(c.name);
    std::vector<const Renderer*> drawn{c.meteoriteTemplate->get<MeshRenderer>()};
    for (const GameObject* piece : c.meteoriteModelFract->children())
      drawn.push_back(piece->get<MeshRenderer>());
    for (const Renderer* r : drawn) {
      ASSERT_TRUE(r);
      // With overwriteMaterial set, the character's own material is what counts and the renderer's
      // values are not looked at; otherwise the rim must already be on each renderer.
      const ShaderValues flown = c.overwriteMaterial ? c.material->values() : r->shaderValues();
      EXPECT_EQ(flown.rimColor, rim);
      EXPECT_GT(flown.rim, 1.0f) << "an outline, not a hint of roundness";
    }
  }
  // Each has a picture for the shop; set ORBITFALL_SHOTS to a folder to look at them.
  for (size_t i = 0; i < list->charactersData.size(); ++i) {
    const TextureRef& t = list->charactersData[i].img.texture;
    ASSERT_TRUE(t);
    if (const char* dir = std::getenv("ORBITFALL_SHOTS")) {
      std::vector<std::uint8_t> rgb;
      for (size_t p = 0; p < t->pixels().size(); p += 4) {
        const float a = t->pixels()[p + 3] / 255.0f;  // over a dark shop panel
        // Blends each channel over a grey of 30, since the PNG gets three bytes a pixel and no
        // alpha: a channel of 200 at alpha 128 has a = 0.502 and becomes 100.4 + 14.9, stored as
        // 115.
        for (int k = 0; k < 3; ++k)
          rgb.push_back(static_cast<std::uint8_t>(t->pixels()[p + k] * a + 30 * (1 - a)));
      }
      Screenshot::writePng(std::string(dir) + "/character" + std::to_string(i) + ".png", t->width(),
                           t->height(), rgb);
    }
  }
  EXPECT_TRUE(overwrite);
}

TEST_F(CharacterAssetsTest, BadFilesNameThePathAndTheProblem) {
  // Must itself parse, or a case below could fail for a reason other than its own spoiling. The
  // three particle colours cover six-digit hex, a number array and eight-digit hex.
  const nlohmann::json good =
      nlohmann::json::parse(R"({"heroRim": {"color": "#00ffff", "strength": 2},
    "charactersData": [
    {"name": "A", "price": 0,
     "look": {"seed": 1, "subdivisions": 1, "roughness": 0.2, "frequency": 1.5, "pieces": 4,
              "surface": {"color": "#808080", "emission": "#000000", "smoothness": 0.2}},
     "overwriteMaterial": false,
     "material": {"color": "#808080", "emission": "#000000", "smoothness": 0.2},
     "meteorParticlesColor": ["#ff0000", [0, 1, 0], "#0000ffcc"]}]})");
  ASSERT_NO_THROW(content::parseCharacters(good, "c.json", scene));

  struct Case {
    const char* expected;
    void (*spoil)(nlohmann::json&);
  };
  const Case cases[] = {
      {"c.json: charactersData[1].price: 0 is not above the previous character's 0",
       [](nlohmann::json& d) {
         // The copy is renamed so that only its price, 0 after 0, is at fault. The next case
         // leaves the name alone, so both rules are broken there and the name must be the one
         // reported.
         d["charactersData"].push_back(d["charactersData"][0]),
             d["charactersData"][1]["name"] = "B";
       }},
      {"c.json: charactersData[1].name: must be a new",
       [](nlohmann::json& d) { d["charactersData"].push_back(d["charactersData"][0]); }},
      {"c.json: charactersData[0].meteorParticlesColor[1]: colour components must be numbers in "
       "0..1",
       [](nlohmann::json& d) {
         d["charactersData"][0]["meteorParticlesColor"][1] = {0, 2, 0};
       }},
      {"c.json: charactersData[0].look.surface.color: colour \"#80808g\" is not hexadecimal",
       [](nlohmann::json& d) { d["charactersData"][0]["look"]["surface"]["color"] = "#80808g"; }},
      {"c.json: charactersData[0].look.pieces: must be >= 2",
       [](nlohmann::json& d) { d["charactersData"][0]["look"]["pieces"] = 1; }},
      {"c.json: charactersData[0].prize: unknown field",
       [](nlohmann::json& d) { d["charactersData"][0]["prize"] = 3; }},
      {"c.json: charactersData[0].material: missing",
       [](nlohmann::json& d) { d["charactersData"][0].erase("material"); }},
      {"c.json: heroRim.strength: must be <= 8",
       [](nlohmann::json& d) { d["heroRim"]["strength"] = 9; }},
      {"c.json: heroRim: missing", [](nlohmann::json& d) { d.erase("heroRim"); }},
      {"c.json: charactersData: must hold at least one character",
       [](nlohmann::json& d) { d["charactersData"] = nlohmann::json::array(); }},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = good;
    c.spoil(doc);
    try {
      content::parseCharacters(doc, "c.json", scene);
      ADD_FAILURE() << "accepted: " << c.expected;
    } catch (const AssetLoadError& e) {
      // Searching backwards from position 0 can only match at the start, so the message must begin
      // with the expected text but may go on after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
    }
  }
}

TEST(CharacterPicture, DrawsTheRockOpaqueOverATransparentGround) {
  const auto rock = Meshes::rock({});
  const auto material = Material::lit({0.2f, 0.6f, 1.0f, 1.0f});
  const TextureRef a = content::drawCharacterPicture(*rock, *material, std::nullopt, 64);
  const TextureRef b = content::drawCharacterPicture(*rock, *material, std::nullopt, 64);
  ASSERT_EQ(a->width(), 64);
  EXPECT_EQ(a->pixels(), b->pixels());  // the same every start
  // Rows of 64 pixels, four bytes each with alpha last: (32, 32) is byte (32 * 64 + 32) * 4 + 3 =
  // 8323.
  auto alpha = [&](int x, int y) { return a->pixels()[static_cast<size_t>(y * 64 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(32, 32), 255);
  EXPECT_EQ(alpha(0, 0), 0);
  const auto& px = a->pixels();
  const size_t centre = static_cast<size_t>(32 * 64 + 32) * 4;
  EXPECT_GT(px[centre + 2], px[centre + 0]);  // blue rock reads blue
  const TextureRef glowing = content::drawCharacterPicture(*rock, *material, Color{1, 0, 0, 1}, 64);
  EXPECT_GT(glowing->pixels()[static_cast<size_t>(32 * 64 + 3) * 4 + 3], 0);  // halo round it
}

// A run that draws nothing gets the same picture, made only when its pixels are read, from the
// material as it was when the picture was asked for.
TEST_F(CharacterAssetsTest, PicturesAskedForWhileNothingDrawsAreTheSameWhenRead) {
  const auto rock = Meshes::rock({});
  const auto material = Material::lit({0.2f, 0.6f, 1.0f, 1.0f});
  const TextureRef now = content::drawCharacterPicture(*rock, *material, Color{1, 0, 0, 1}, 64);
  // Has to come after the first picture, which is the drawn one that the later one is compared
  // with.
  engine.addSystem<RenderSystem>().setDrawing(false);
  const TextureRef later = content::drawCharacterPicture(*rock, *material, Color{1, 0, 0, 1}, 64);
  // Yellow after the request: if the pixels were made from the live material, they would differ
  // from the blue picture taken first.
  material->setColor({1.0f, 1.0f, 0.0f, 1.0f});
  ASSERT_EQ(later->width(), 64);
  EXPECT_EQ(later->pixels(), now->pixels());
  const std::vector<std::uint8_t> read = later->pixels();
  EXPECT_EQ(later->pixels(), read);  // made once
}

// Every piece is a closed solid: each of its edges is shared by exactly two of its triangles.
TEST(MeteorPieces, PiecesAreClosedAndCoverTheRock) {
  RockShape shape;
  shape.seed = 5;
  const auto rock = Meshes::rock(shape);
  const auto pieces = content::splitIntoPieces(*rock, 8);
  ASSERT_GE(pieces.size(), 6u);
  size_t surface = 0;
  for (const auto& piece : pieces) {
    const auto& pos = piece.mesh->positions();
    const auto& idx = piece.mesh->indices();
    // Corners are matched by position rounded to 1/10000, not by index, so a corner stored twice
    // in the mesh still joins its triangles: x of 0.12341 and of 0.12344 both give 1234.
    auto key = [&](std::uint32_t i) {
      const Vector3 p = pos[i];
      return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                             std::lround(p.z * 1e4));
    };
    // Edges are counted with their direction: a triangle a, b, c adds ab, bc and ca.
    std::map<std::pair<decltype(key(0)), decltype(key(0))>, int> edges;
    for (size_t t = 0; t < idx.size(); t += 3) {
      for (int e = 0; e < 3; ++e)
        ++edges[{key(idx[t + e]), key(idx[t + (e + 1) % 3])}];
    }
    for (const auto& [edge, uses] : edges) {
      // Neighbours that wind the same way run along their shared edge in opposite directions, so
      // one use of ab plus one of ba makes exactly two triangles. A second ab would mean a flipped
      // or extra face, a missing ba an open side.
      EXPECT_EQ(uses, 1);
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
    }
    // Counts indices, three per triangle, not area.
    surface += idx.size();
  }
  EXPECT_GT(surface, rock->indices().size());  // the original surface plus the closing faces
}

}  // namespace
}  // namespace orb::test
