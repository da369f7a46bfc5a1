#pragma once
// The design-time preview of one chunk: how a placement rules asset fills a square of side
// `chunkSize` centred on the world origin at the score `actualScore`. Simpler than a run's
// population: the plain score window (appearInfinitely is not consulted) and the templates' own
// scale. The copies live under a container, "Displayed Objects Parent", child of this object,
// replaced at every redraw.
#include <memory>
#include <vector>

#include "config/ObjectPlacingList.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace orb {

class MapPreview : public Behaviour {
  ORB_COMPONENT(MapPreview)
 public:
  enum class DrawMode : int { Map = 0, DeleteChilds = 1 };

  // One entry per rule: the copies of the last redraw, one slot per sampled point (empty for a
  // rule that was skipped, and empty slots for a Planet rule's points).
  std::vector<std::vector<Ref<GameObject>>> objetos;
  // The design-time asset itself, not a copy.
  std::shared_ptr<const ObjectPlacingList> objectPlacingList;
  DrawMode drawMode = DrawMode::Map;
  bool autoGenerate = true;
  int chunkSize = 40;
  int actualScore = 0;

  // Set while a run of the game is being played: the preview is a design-time aid and holds
  // still then.
  static inline bool gameIsRunning = false;

  // A redraw, only while autoGenerate is set: Map rebuilds the preview, DeleteChilds destroys
  // the container at once.
  void DrawMapInEditor();
  // Replaces the container and its copies with a new preview.
  void DrawMap();
  // A watched asset changed: redraws unless the game is running.
  void OnValuesUpdated();

  // The current container; empty before the first redraw and after a DeleteChilds redraw.
  GameObject* displayedObjects() const { return displayedObjectsParent.get(); }

  static constexpr const char* kContainerName = "Displayed Objects Parent";

 private:
  Ref<GameObject> displayedObjectsParent;
};

}  // namespace orb
