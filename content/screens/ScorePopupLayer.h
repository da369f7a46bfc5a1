#pragma once
// The "+N" labels of the smashes, on the HUD canvas over the game (see ScorePopups).
namespace orb {
class Camera;
class GameObject;
class PlayerMove;
class Scene;
}  // namespace orb

namespace orb::content {

// A full-screen layer under `hud` (a canvas) whose popups follow `camera`; the meteor's smashes
// show there.
void buildScorePopups(Scene& s, GameObject& hud, Camera& camera, PlayerMove& meteor);

}  // namespace orb::content
