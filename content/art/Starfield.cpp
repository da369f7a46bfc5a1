/*
 * Builds a flat layer of star meshes and keeps it level with the camera in x and z. buildStarfield
 * fills the layer and attaches the drift, Start records where each star was placed, and LateUpdate
 * moves the layer and shifts the stars inside it. Each shift is worked out from the recorded
 * places, not from the last frame's, so rounding errors don't build up.
 */
#include "content/art/Starfield.h"

#include <cmath>

#include "engine/core/Rng.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace orb::content {

namespace {
float wrap(float v, float period) {
  // With period 160, 100 gives floor(1.125) = 1 and so -60.
  return v - period * std::floor(v / period + 0.5f);  // into [-period/2, period/2)
}
}  // namespace

void StarfieldDrift::Start() {
  home_.clear();
  for (GameObject* star : gameObject().children()) {
    const Vector3 p = star->transform().localPosition();
    home_.push_back({p.x, p.z});
  }
  LateUpdate();
}

void StarfieldDrift::LateUpdate() {
  const GameObject* eye = follow.get();
  if (!eye || !RenderSystem::drawsNow()) return;  // the far sky is only ever seen
  const Vector3 c = eye->transform().position();
  transform().setPosition({c.x, depth, c.z});
  const auto& stars = gameObject().children();
  for (size_t i = 0; i < stars.size() && i < home_.size(); ++i) {
    // The layer has already moved the full way with the camera, so at parallax 0.25 and camera x =
    // 100 a star with home 0 goes to local -25, world 75.
    const Vector2 at{wrap(home_[i].x - c.x * parallax, tileSize),
                     wrap(home_[i].y - c.z * parallax, tileSize)};
    stars[i]->transform().setLocalPosition({at.x, 0.0f, at.y});
  }
}

GameObject& buildStarfield(Scene& scene, GameObject& camera, int count) {
  static const std::shared_ptr<Mesh> mesh = Meshes::icosphere(0.5f, 0);
  static const MaterialRef tints[] = {
      Material::unlit({0.85f, 0.9f, 1.0f, 1.0f}, "Far star white"),
      Material::unlit({0.6f, 0.75f, 1.0f, 1.0f}, "Far star blue"),
      Material::unlit({1.0f, 0.85f, 0.6f, 1.0f}, "Far star amber"),
      Material::unlit({0.45f, 0.5f, 0.7f, 1.0f}, "Far star dim"),
  };
  GameObject& layer = scene.create("Far stars");
  // Inactive until filled: Start records the children it finds, and a star added later would have
  // no home to drift from.
  layer.setActive(false);
  auto& drift = layer.add<StarfieldDrift>();
  drift.follow = camera.ref();
  Rng rng(0x5EED5);  // the same sky every run, without touching the game's generator
  for (int i = 0; i < count; ++i) {
    GameObject& star = scene.create("Far star", layer);
    star.transform().setLocalPosition(
        {rng.range(-0.5f, 0.5f) * drift.tileSize, 0.0f, rng.range(-0.5f, 0.5f) * drift.tileSize});
    const float size = rng.range(0.12f, 0.38f) * (rng.value() < 0.06f ? 2.0f : 1.0f);
    star.transform().setLocalScale(size);
    star.add<MeshRenderer>(mesh, tints[rng.range(0, 4)]);
  }
  layer.setActive(true);
  return layer;
}

}  // namespace orb::content
