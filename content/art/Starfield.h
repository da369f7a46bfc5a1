#pragma once
// Deep space behind the play field: a layer of faint stars far below the bodies that follows the
// camera and drifts against it at a fraction of its motion, wrapping round a square tile, so the
// screen is never empty of stars wherever the meteor flies and however wide the view gets.
#include <vector>

#include "engine/scene/Behaviour.h"

namespace orb {
class Scene;
}

namespace orb::content {

class StarfieldDrift : public Behaviour {
  ORB_COMPONENT(StarfieldDrift)
 public:
  Ref<GameObject> follow;   // the camera
  float parallax = 0.25f;   // 0: fixed on the screen; 1: fixed in the world
  float tileSize = 160.0f;  // world units; the stars repeat with this period
  float depth = -40.0f;     // world y of the layer

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<Vector2> home_;  // each star's place in the tile
};

// The layer: `count` stars under a new object, which carries the drift.
GameObject& buildStarfield(Scene& scene, GameObject& camera, int count = 420);

}  // namespace orb::content
