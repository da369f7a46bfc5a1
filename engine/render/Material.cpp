/*
 * Stores a material's values by name and picks its place in the draw order. Names with a field in
 * values_ are tested first; other names fall through to extras_, a list searched from the front.
 * The makers differ only in shading, blend mode and emission, and all return a shared material.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace orb {

namespace {
bool isBase(std::string_view p) {
  return p == "_BaseColor" || p == "_Color";
}
}  // namespace

Material::Material(Shading s, BlendMode b, Color base, std::string materialName)
    : name(std::move(materialName)), shading(s), blend(b) {
  values_.baseColor = base;
}

std::shared_ptr<Material> Material::lit(Color base, std::string n) {
  return std::make_shared<Material>(Shading::Lit, BlendMode::Opaque, base, std::move(n));
}

std::shared_ptr<Material> Material::unlit(Color base, std::string n) {
  return std::make_shared<Material>(Shading::Unlit, BlendMode::Opaque, base, std::move(n));
}

std::shared_ptr<Material> Material::emissive(Color base, Color emission, std::string n) {
  auto m = std::make_shared<Material>(Shading::Lit, BlendMode::Opaque, base, std::move(n));
  m->setColor("_EmissionColor", emission);
  return m;
}

std::shared_ptr<Material> Material::transparent(Color base, std::string n) {
  return std::make_shared<Material>(Shading::Unlit, BlendMode::Transparent, base, std::move(n));
}

std::shared_ptr<Material> Material::additive(Color base, std::string n) {
  return std::make_shared<Material>(Shading::Unlit, BlendMode::Additive, base, std::move(n));
}

// The pointer goes into extras_, so it holds only until the next push_back there.
const Material::Extra* Material::findExtra(std::string_view p) const {
  auto it =
      std::find_if(extras_.begin(), extras_.end(), [&](const Extra& e) { return e.name == p; });
  return it == extras_.end() ? nullptr : &*it;
}

bool Material::hasProperty(std::string_view p) const {
  // Names with a field count as present even if they were never set.
  return isBase(p) || p == "_EmissionColor" || p == "_Smoothness" || p == "_Rim" ||
         p == "_RimColor" || p == "_Falloff" || findExtra(p) != nullptr;
}

Color Material::getColor(std::string_view p) const {
  if (isBase(p)) return values_.baseColor;
  if (p == "_EmissionColor") return values_.emissionColor;
  if (p == "_RimColor") return values_.rimColor;
  const Extra* e = findExtra(p);
  // An extra last set as a float is not converted; it reads as a default Color.
  return e && e->isColor ? e->color : Color{};
}

void Material::setColor(std::string_view p, const Color& value) {
  if (isBase(p)) {
    values_.baseColor = value;
  } else if (p == "_EmissionColor") {
    values_.emissionColor = value;
  } else if (p == "_RimColor") {
    values_.rimColor = value;
  } else if (auto* e = const_cast<Extra*>(findExtra(p))) {
    // The cast is sound because this method is non-const, so extras_ is not a const object here.
    e->color = value;
    // An extra holds one kind at a time: from now on getFloat() gives 0 for this name.
    e->isColor = true;
  } else {
    extras_.push_back({std::string(p), value, 0.0f, true});
  }
}

float Material::getFloat(std::string_view p) const {
  if (p == "_Smoothness") return values_.smoothness;
  if (p == "_Rim") return values_.rim;
  if (p == "_Falloff") return values_.falloff;
  const Extra* e = findExtra(p);
  return e && !e->isColor ? e->value : 0.0f;
}

void Material::setFloat(std::string_view p, float value) {
  if (p == "_Smoothness") {
    values_.smoothness = value;
  } else if (p == "_Rim") {
    values_.rim = value;
  } else if (p == "_Falloff") {
    values_.falloff = value;
  } else if (auto* e = const_cast<Extra*>(findExtra(p))) {
    e->value = value;
    // The reverse switch: the old colour stays in the entry, but getColor() no longer returns it.
    e->isColor = false;
  } else {
    extras_.push_back({std::string(p), Color{}, value, false});
  }
}

int Material::queue() const {
  // Zero counts as a set queue; only negative values fall back to the blend mode.
  if (renderQueue >= 0) return renderQueue;
  return blend == BlendMode::Opaque ? 2000 : 3000;
}

}  // namespace orb
