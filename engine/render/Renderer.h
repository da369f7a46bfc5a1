#pragma once
// Base of everything that draws: mesh renderers, line renderers and particle systems. A renderer
// refers to a shared material and owns its own values on top of it: setting a renderer's colour
// ("_BaseColor" or any other property) changes that renderer only, and copies of a template
// renderer get the template's own values as they are at the time of the copy. Reading a property
// gives the renderer's own value, or the material's when it has none.
//
// Giving a renderer another material drops its own values: it then shows the new material as is.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace orb {

// A renderer's place in its RenderSystem list. Copies start unregistered.
struct RenderSlot {
  int index = -1;
  RenderSlot() = default;
  RenderSlot(const RenderSlot&) {}
  RenderSlot& operator=(const RenderSlot&) { return *this; }
};

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = default;

  // The shared material (never null: a renderer without one uses the default lit white).
  const MaterialRef& sharedMaterial() const;
  void setMaterial(MaterialRef material);

  Color getColor(std::string_view property = "_BaseColor") const;
  void setColor(std::string_view property, const Color& value);
  void setColor(const Color& value) { setColor("_BaseColor", value); }
  float getFloat(std::string_view property) const;
  void setFloat(std::string_view property, float value);
  bool hasOwnValues() const;
  void clearOwnValues();

  // The material's values with the renderer's own laid over them.
  ShaderValues shaderValues() const;

  // Among transparent draws of one queue at the same distance, higher orders draw later.
  int sortingOrder = 0;

  static const MaterialRef& defaultMaterial();

 private:
  struct Own {
    std::string name;
    Color color;
    float value = 0.0f;
    bool isColor = false;
  };
  MaterialRef material_;
  std::optional<Color> base_, emission_, rimColor_;
  std::optional<float> smoothness_, rim_, falloff_;
  std::vector<Own> extras_;
};

}  // namespace orb
