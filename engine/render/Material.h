#pragma once
// A material: how a surface is shaded and blended, and its named values. Materials are shared
// assets (std::shared_ptr) between renderers and template copies; changing a material changes
// every renderer that uses it and has no value of its own for that property (see Renderer).
//
// Properties the shaders read (others are kept, and read back, but draw nothing):
//   "_BaseColor"      colour (alias "_Color"), default white: the surface colour, alpha for
//   blending
//   "_EmissionColor"  colour, default black: light the surface gives off, added after lighting
//   "_Smoothness"     float 0..1, default 0.3: size and strength of the specular highlight
//   "_Rim"            float, default 0.25: the soft edge light that rounds spheres from above (0..1
//                     for a hint of roundness; more for a rim light that outlines a shape)
//   "_RimColor"       colour, default transparent: an own colour for the rim, which then shines by
//                     itself, lit or unlit, on the dark side too, in one clean ring round the
//                     body's outline as seen from its centre (whatever its facets); with alpha 0
//                     the rim takes the surface's colour and the light's
//   "_Falloff"        float >= 0, default 0 (off): the surface colour fades with the angle to the
//                     eye as pow(n . v, falloff), the emission stays. An additive sphere becomes a
//                     soft round glow, full in the middle and nothing at its outline; an opaque one
//                     a disc darkened towards its limb down to its emission colour
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace orb {

enum class Shading {
  Lit,    // directional light, ambient, highlight, rim, plus emission
  Unlit,  // base colour plus emission, no light
};

enum class BlendMode {
  Opaque,       // writes depth; drawn first
  Transparent,  // alpha blended by _BaseColor's alpha; drawn after the opaque, back to front
  Additive,     // adds its colour (scaled by alpha); drawn with the transparent
};

// The values the shaders read, resolved for one renderer.
struct ShaderValues {
  Color baseColor;
  Color emissionColor{0, 0, 0, 1};
  float smoothness = 0.3f;
  float rim = 0.25f;
  Color rimColor{0, 0, 0, 0};
  float falloff = 0.0f;
};

class Material {
 public:
  Material() = default;
  Material(Shading shading, BlendMode blend, Color base, std::string name = {});

  // Convenience makers for the common kinds.
  static std::shared_ptr<Material> lit(Color base, std::string name = {});
  static std::shared_ptr<Material> unlit(Color base, std::string name = {});
  // Lit, with a glow of its own.
  static std::shared_ptr<Material> emissive(Color base, Color emission, std::string name = {});
  static std::shared_ptr<Material> transparent(Color base, std::string name = {});
  static std::shared_ptr<Material> additive(Color base, std::string name = {});

  bool hasProperty(std::string_view property) const;
  // Colours of unknown names read as white (black for emission), floats as 0.
  Color getColor(std::string_view property) const;
  void setColor(std::string_view property, const Color& value);
  float getFloat(std::string_view property) const;
  void setFloat(std::string_view property, float value);

  // "_BaseColor", the main colour.
  Color color() const { return values_.baseColor; }
  void setColor(const Color& value) { values_.baseColor = value; }

  const ShaderValues& values() const { return values_; }
  // Opaque materials draw in queue 2000, the others in 3000, unless a queue is set; lower first.
  int queue() const;

  std::string name;
  Shading shading = Shading::Lit;
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;  // draw back faces too (thin shells, open meshes)
  int renderQueue = -1;      // -1: from the blend mode

 private:
  struct Extra {
    std::string name;
    Color color;
    float value = 0.0f;
    bool isColor = false;
  };
  const Extra* findExtra(std::string_view property) const;

  ShaderValues values_;
  std::vector<Extra> extras_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace orb
