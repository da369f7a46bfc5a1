#pragma once
// A perspective camera. It looks along its object's forward (+z of its rotation) with its up
// (+y) at the top of the screen; the game's camera sits above the plane turned by (90, 0, 0), so
// world +x is screen right and world +z is screen up. Screen points are pixels with the origin at
// the bottom left, as touches are.
#include "engine/core/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace orb {

enum class CameraClear {
  SolidColor,  // colour and depth cleared to backgroundColor
  DepthOnly,   // draws over what earlier cameras drew
  Nothing,
};

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vector3 at(float distance) const { return origin + direction * distance; }
};

// Everything the renderer and the screen maths need of one camera for one frame.
struct CameraView {
  Matrix4 view{1.0f};        // world to GL view space (the camera looks down -z there)
  Matrix4 projection{1.0f};  // GL clip space
  Matrix4 viewProjection{1.0f};
  Vector3 position{0.0f};
  Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  Frustum frustum;
  Vector2 screenSize{1.0f};

  // Pixels, origin bottom left; z is the distance in front of the camera (negative behind it).
  Vector3 worldToScreenPoint(const Vector3& world) const;
  // 0..1 across the screen; z as above.
  Vector3 worldToViewportPoint(const Vector3& world) const;
  // The ray from the camera through a screen point.
  Ray screenPointToRay(const Vector2& pixel) const;
  // Distance along the view direction, what transparent draws sort by.
  float depthOf(const Vector3& world) const { return glm::dot(world - position, forward); }
};

class Camera : public Component {
  ORB_COMPONENT(Camera)
 public:
  Camera() = default;
  Camera(const Camera&) = default;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.03f, 0.04f, 0.09f, 1.0f};
  CameraClear clearFlags = CameraClear::SolidColor;
  int depth = 0;  // cameras draw in increasing depth
  // World units the picture is drawn from beside the camera's own place: passing effects of the
  // look alone (a kick). Only the drawing sees it; view() and every screen point leave it out, so
  // nothing a player steers by or the game computes moves with it.
  Vector3 drawOffset{0.0f};

  // screenSize in pixels (its aspect sets the horizontal field of view).
  CameraView view(const Vector2& screenSize) const;
  // The view the frame is drawn with: view() moved by drawOffset.
  CameraView drawnView(const Vector2& screenSize) const;
  // The same for the screen the Engine's input reports.
  CameraView view() const;
  Vector3 worldToScreenPoint(const Vector3& world) const {
    return view().worldToScreenPoint(world);
  }
  Ray screenPointToRay(const Vector2& pixel) const { return view().screenPointToRay(pixel); }

  // The first active, enabled camera of the lowest depth; null when there is none.
  static Camera* main();

 protected:
  void onActivate() override;
  void onDeactivate() override;

 private:
  friend class RenderSystem;
  CameraView viewFrom(const Vector3& position, const Vector2& screenSize) const;
  RenderSlot slot_;
};

}  // namespace orb
