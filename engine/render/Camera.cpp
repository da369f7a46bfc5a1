/*
 * Turns a camera's transform and lens settings into a CameraView, and maps points between world
 * and screen with it. The view() overloads and drawnView() all end in viewFrom(), differing only
 * in position and screen size. Activation and deactivation register the camera with the current
 * RenderSystem, if there is one.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>  // perspective, translate

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace orb {

Vector3 CameraView::worldToViewportPoint(const Vector3& world) const {
  const Vector4 clip = viewProjection * Vector4(world, 1.0f);
  // Points in the camera's plane have w = 0, so a tiny value avoids dividing by zero. Behind the
  // camera w is negative and x and y come out mirrored, so callers must check z.
  const float w = clip.w != 0.0f ? clip.w : 1e-6f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depthOf(world)};
}

Vector3 CameraView::worldToScreenPoint(const Vector3& world) const {
  const Vector3 v = worldToViewportPoint(world);
  return {v.x * screenSize.x, v.y * screenSize.y, v.z};
}

Ray CameraView::screenPointToRay(const Vector2& pixel) const {
  // Maps pixels to -1..1: on a 1080 wide screen, x = 540 gives 0 and x = 1080 gives 1.
  const Vector2 ndc = pixel / screenSize * 2.0f - 1.0f;
  const Matrix4 inv = glm::inverse(viewProjection);
  Vector4 far = inv * Vector4(ndc, 1.0f, 1.0f);
  far /= far.w;
  Ray r;
  r.origin = position;
  r.direction = glm::normalize(Vector3(far) - position);
  return r;
}

CameraView Camera::view(const Vector2& screenSize) const {
  return viewFrom(transform().position(), screenSize);
}

CameraView Camera::drawnView(const Vector2& screenSize) const {
  return viewFrom(transform().position() + drawOffset, screenSize);
}

CameraView Camera::viewFrom(const Vector3& position, const Vector2& screenSize) const {
  CameraView v;
  const Quaternion q = transform().rotation();
  v.position = position;
  v.right = q * Vector3(1, 0, 0);
  v.up = q * Vector3(0, 1, 0);
  v.forward = q * Vector3(0, 0, 1);
  // At least one pixel each way keeps the aspect and later divisions by screenSize finite.
  v.screenSize = glm::max(screenSize, Vector2(1.0f));
  // Camera axes (right, up, forward) to GL view axes (x, y, -z): the z flip is the mirror that
  // puts +x on the right when looking down the world from above.
  const Matrix4 rotation = glm::mat4_cast(glm::conjugate(q));
  Matrix4 flip(1.0f);
  flip[2][2] = -1.0f;
  // Applies right to left: move the camera to the origin, undo its rotation, then flip z. The
  // conjugate is the inverse only for a unit quaternion.
  v.view = flip * rotation * glm::translate(Matrix4(1.0f), -v.position);
  const float aspect = v.screenSize.x / v.screenSize.y;
  const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad;
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps the depth range from being empty: near 0.3 with far 0.1 gives a far plane of 0.6.
  v.projection = glm::perspective(fov, aspect, nearPlane, std::max(farClipPlane, nearPlane * 2));
  v.viewProjection = v.projection * v.view;
  v.frustum = Frustum::fromMatrix(v.viewProjection);
  return v;
}

CameraView Camera::view() const {
  const Engine* e = Engine::tryCurrent();
  const Vector2 size =
      e ? Vector2(e->input.screenWidth(), e->input.screenHeight()) : Vector2(1080.0f, 1920.0f);
  return view(size);
}

Camera* Camera::main() {
  RenderSystem* rs = RenderSystem::current();
  return rs ? rs->mainCamera() : nullptr;
}

void Camera::onActivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->add(*this);
}

void Camera::onDeactivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->remove(*this);
}

}  // namespace orb
