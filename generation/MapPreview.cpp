#include "generation/MapPreview.h"

#include "engine/scene/Scene.h"
#include "generation/ObjectGenerator.h"

namespace orb {

void MapPreview::OnValuesUpdated() {
  if (gameIsRunning) return;
  DrawMapInEditor();
}

void MapPreview::DrawMapInEditor() {
  if (!autoGenerate) return;
  if (drawMode == DrawMode::DeleteChilds) {
    // The reference is left as it is; it reads as empty once its object is gone.
    if (GameObject* container = displayedObjectsParent.get()) {
      container->scene().destroyImmediate(*container);
    }
    return;
  }
  DrawMap();
}

void MapPreview::DrawMap() {
  ObjectGenerator::DeleteObjectsInPreview(displayedObjectsParent);
  Scene& scene = gameObject().scene();
  GameObject& container = scene.create(kContainerName);
  container.setActive(false);  // the copies wake together, once all are placed
  container.setParent(&gameObject(), true);
  displayedObjectsParent = container.ref();
  if (objectPlacingList) {
    ObjectGenerator::GenerateObjectsInPreview(
        objetos, *objectPlacingList, static_cast<float>(chunkSize), container, actualScore);
  }
  container.setActive(true);
}

}  // namespace orb
