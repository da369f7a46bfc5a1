/*
 * Lays a full-size popup layer over the HUD and links it both ways: the layer gets the camera and
 * colour, the meteor gets the layer.
 */
#include "content/screens/ScorePopupLayer.h"

#include "content/screens/ScreenKit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/ScorePopups.h"
#include "player/PlayerMove.h"

namespace orb::content {

void buildScorePopups(Scene& s, GameObject& hud, Camera& camera, PlayerMove& meteor) {
  GameObject& layer = fill(s, hud, "ScorePopups");
  auto& popups = layer.add<ScorePopups>();
  popups.camera = Ref<Camera>(camera);
  popups.color = palette::kGold;
  meteor.scorePopups = Ref<ScorePopups>(popups);
}

}  // namespace orb::content
