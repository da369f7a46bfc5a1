#pragma once
// The map preview as a scene: the preview's chunk (the shipped placement rules at a chosen score,
// the square centred on the origin) seen from above with the game's renderer, buttons to step
// the score ("Score -10", "Score -1", "Score +1", "Score +10"), to switch the draw mode ("Draw
// Mode") and to sample again ("Redraw"), and live reload of assets/placement.json while its
// autoUpdate is set (PlacementWatcher).
//   orbitfall --scene Preview
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace orb {
class MapPreview;
class Text;
}  // namespace orb

namespace orb::sandbox {

inline constexpr const char* kPreviewScene = "Preview";
inline constexpr const char* kPreviewCanvas = "Preview Canvas";

void registerPreviewScene();

// What the buttons do, and the labels and camera that follow the preview.
class PreviewControl : public Behaviour {
  ORB_COMPONENT(PreviewControl)
 public:
  Ref<MapPreview> preview;
  Ref<Text> scoreLabel;
  Ref<Text> detailLabel;
  Ref<GameObject> eye;  // the camera, raised to keep the whole square in view

  void Start() override;
  void Update() override;

  void stepScore(int by);
  void toggleDrawMode();
  void redraw();

 private:
  void showLabels();
  void fitCamera();
};

}  // namespace orb::sandbox
