#pragma once
// A directional light: parallel light travelling along its object's forward. The renderer uses
// the brightest active one; the ambient light is RenderSystem::settings.
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace orb {

class Light : public Component {
  ORB_COMPONENT(Light)
 public:
  Light() = default;
  Light(const Light&) = default;

  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;

 protected:
  void onActivate() override;
  void onDeactivate() override;

 private:
  friend class RenderSystem;
  RenderSlot slot_;
};

}  // namespace orb
