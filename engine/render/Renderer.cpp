/*
 * Resolves a renderer's properties in two layers: its own value if it has one, otherwise the
 * shared material's. Six well-known properties have optional fields, and any other name goes into
 * the extras_ list. shaderValues lays only the six fields over the material's values; extras are
 * read back through getColor and getFloat.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace orb {

// Built on first use, then shared by every renderer that has no material set.
const MaterialRef& Renderer::defaultMaterial() {
  static const MaterialRef m = Material::lit(Color{1, 1, 1, 1}, "Default");
  return m;
}

const MaterialRef& Renderer::sharedMaterial() const {
  return material_ ? material_ : defaultMaterial();
}

// A null material is allowed: sharedMaterial then gives the default. Own values go even when the
// same material is set again.
void Renderer::setMaterial(MaterialRef material) {
  material_ = std::move(material);
  clearOwnValues();
}

Color Renderer::getColor(std::string_view p) const {
  // Both names share one field, so a colour set as _Color is also read as _BaseColor.
  if ((p == "_BaseColor" || p == "_Color") && base_) return *base_;
  if (p == "_EmissionColor" && emission_) return *emission_;
  if (p == "_RimColor" && rimColor_) return *rimColor_;
  for (const Own& e : extras_) {
    if (e.name == p && e.isColor) return e.color;
  }
  return sharedMaterial()->getColor(p);
}

void Renderer::setColor(std::string_view p, const Color& value) {
  if (p == "_BaseColor" || p == "_Color") {
    base_ = value;
  } else if (p == "_EmissionColor") {
    emission_ = value;
  } else if (p == "_RimColor") {
    rimColor_ = value;
  } else {
    auto it =
        std::find_if(extras_.begin(), extras_.end(), [&](const Own& e) { return e.name == p; });
    // One entry per name holds either kind. Setting a colour on a name that held a float turns it
    // into a colour, and getFloat then falls back to the material.
    if (it == extras_.end())
      it = extras_.insert(extras_.end(), Own{std::string(p), Color{}, 0.0f, false});
    it->color = value;
    it->isColor = true;
  }
}

float Renderer::getFloat(std::string_view p) const {
  if (p == "_Smoothness" && smoothness_) return *smoothness_;
  if (p == "_Rim" && rim_) return *rim_;
  if (p == "_Falloff" && falloff_) return *falloff_;
  for (const Own& e : extras_) {
    if (e.name == p && !e.isColor) return e.value;
  }
  return sharedMaterial()->getFloat(p);
}

void Renderer::setFloat(std::string_view p, float value) {
  if (p == "_Smoothness") {
    smoothness_ = value;
  } else if (p == "_Rim") {
    rim_ = value;
  } else if (p == "_Falloff") {
    falloff_ = value;
  } else {
    auto it =
        std::find_if(extras_.begin(), extras_.end(), [&](const Own& e) { return e.name == p; });
    if (it == extras_.end())
      it = extras_.insert(extras_.end(), Own{std::string(p), Color{}, 0.0f, false});
    it->value = value;
    it->isColor = false;
  }
}

bool Renderer::hasOwnValues() const {
  return base_ || emission_ || rimColor_ || smoothness_ || rim_ || falloff_ || !extras_.empty();
}

void Renderer::clearOwnValues() {
  base_.reset();
  emission_.reset();
  smoothness_.reset();
  rim_.reset();
  rimColor_.reset();
  falloff_.reset();
  extras_.clear();
}

ShaderValues Renderer::shaderValues() const {
  ShaderValues v = sharedMaterial()->values();
  if (base_) v.baseColor = *base_;
  if (emission_) v.emissionColor = *emission_;
  if (smoothness_) v.smoothness = *smoothness_;
  if (rim_) v.rim = *rim_;
  if (rimColor_) v.rimColor = *rimColor_;
  if (falloff_) v.falloff = *falloff_;
  return v;
}

}  // namespace orb
