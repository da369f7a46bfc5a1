#pragma once
// The edge-of-screen warning for the run's enemies: while the enemy that `spawner` (the run's
// spawner, never the menu's backdrop) sends is outside the view and closing in on the player, a
// marker sits at the screen's edge on the line from the screen's centre to the enemy: an arrow
// head pointing at it and, just inside, an upright warning triangle with an exclamation mark, so
// it reads as danger by its shape as well as by its colour. It speaks the danger mark's language
// (a hot rim round the dark field, a white "!") and beats in size in real time, so it still
// catches the eye when the game is paused.
//
// Drawn as a screen overlay under the UI (menus and the loss screen cover it). Hidden while its
// object is inactive (the menu), once the player's meteor is dead, and once the enemy's break-up
// has untagged it.
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace orb {

class Camera;
class Enemy;
class OverlayDrawList;
class PlayerMove;
struct CameraView;

class EnemyWarning : public Behaviour {
  ORB_COMPONENT(EnemyWarning)
 public:
  EnemyWarning() = default;
  // The copy draws through an overlay of its own once it wakes.
  EnemyWarning(const EnemyWarning& other);

  void Awake() override;

  // Design time.
  Ref<Enemy> spawner;
  Ref<PlayerMove> playerScript;
  Ref<Camera> gameCamera;     // none: the main camera
  float markerSize = 0.085f;  // fraction of the screen's shorter side
  float topClearance = 0.0f;  // fraction of the screen's height kept clear at the top (the HUD)
  Color color{1.0f, 0.59f, 0.43f, 1.0f};          // the arrow and the triangle's rim
  Color insideColor{0.02f, 0.024f, 0.06f, 1.0f};  // inside the triangle
  Color markColor{1.0f, 1.0f, 1.0f, 1.0f};        // the exclamation mark

  static constexpr int kOverlayOrder = 50;  // under the UI's canvas

  // Where the marker goes for an enemy at `enemy` moving with `velocity` while the player is at
  // `player`: the arrow's tip (screen pixels, origin bottom left) and the unit direction it
  // points in, `inset` pixels inside the screen's edges and `topInset` more below its top edge.
  // None when the enemy is on screen or not closing in.
  struct Placement {
    Vector2 tip{0.0f};
    Vector2 direction{0.0f, 1.0f};
  };
  static std::optional<Placement> place(const CameraView& view, const Vector3& enemy,
                                        const Vector3& velocity, const Vector3& player, float inset,
                                        float topInset = 0.0f);
  // The marker this frame, as the overlay draws it.
  std::optional<Placement> current(const Vector2& screenSize) const;

 protected:
  void onDestroy() override;

 private:
  void draw(OverlayDrawList& list, Vector2 screenSize) const;
  // Where the enemy is: a single enemy's root, or the middle of a group's members that still
  // kill. None when nothing of it still kills.
  std::optional<Vector3> threatPosition() const;

  int overlay_ = 0;
};

}  // namespace orb
