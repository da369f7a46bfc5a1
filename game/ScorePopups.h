#pragma once
// The "+N" of each smash: a short label that starts where the smashed body is on screen, rises
// and fades over `lifetime` seconds of scaled time (so it holds still while the game is paused).
// The behaviour sits on a full-screen object of the HUD canvas; each label is a child of it.
// At most `maxPopups` show at once: in a dense field the oldest make way.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class ScorePopups : public Behaviour {
  ORB_COMPONENT(ScorePopups)
 public:
  void Show(int points, const Vector3& world);
  void Update() override;

  size_t showing() const { return popups_.size(); }

  // Design time.
  Ref<Camera> camera;      // the game camera; the main camera when unset
  float lifetime = 0.9f;   // seconds of scaled time
  float rise = 150.0f;     // canvas units over the lifetime
  float fontSize = 58.0f;  // canvas units
  Color color{1.0f, 0.86f, 0.35f, 1.0f};
  size_t maxPopups = 10;

 private:
  struct Popup {
    Ref<GameObject> label;
    Vector3 world{0.0f};
    float age = 0.0f;
  };
  // Where labels go on the HUD this frame: the camera's view of the screen and the canvas scale.
  struct Placing {
    CameraView view;
    float scale = 1.0f;
  };
  void place(Popup& popup) const;
  void place(Popup& popup, std::optional<Placing>& placing) const;  // placing worked out once

  std::vector<Popup> popups_;
};

}  // namespace orb
