#pragma once
// Dust near the play plane that shows how fast the meteor flies. The motes are fixed in the world,
// so they stream past exactly as the meteor moves: an impulse or a boost is seen at once. Each is
// drawn as a short streak along the flight (a few bright, most faint, the deeper ones fainter), its
// length and brightness following the meteor's speed on screen (moveSpeed times the time scale
// while it flies; 0 while it is frozen, dead or the game stands still: then the motes are dim
// points).
//
// A fixed pool of motes, scattered once in a square tile by a generator of their own (never the
// game's), and the tile repeats round the camera without end: nothing is made, streamed or freed
// as the meteor flies. The streaks are worked out only when a frame is drawn (a hook of the
// RenderSystem), into the LineRenderer on the same object, so a run that does not draw does none of
// it; and no scene object is made or moved by it.
//
// It sits on the camera object, with the line renderer addTo() gives it.
#include <vector>

#include "engine/scene/Behaviour.h"

namespace orb {

class LineRenderer;

struct DustLook {
  int count = 64;                          // motes in one tile
  float tileSize = 40.0f;                  // world units; the motes repeat with this period
  float lowest = -8.0f;                    // world y of the deepest motes
  float highest = 1.0f;                    // and of the highest, just over the plane
  float width = 0.1f;                      // world units, at a streak's head
  float streakSeconds = 0.06f;             // a streak is as long as the meteor flies in this time
  float stillLength = 0.12f;               // world units: a mote's length at no speed
  float fullSpeed = 17.0f;                 // world units per second: at this speed they shine fully
  float stillBrightness = 0.35f;           // share of the full brightness a mote keeps at no speed
  Color color{0.75f, 0.82f, 1.0f, 0.85f};  // the brightest at full speed (added to the picture)
};

class SpeedDust : public Behaviour {
  ORB_COMPONENT(SpeedDust)
 public:
  SpeedDust() = default;
  SpeedDust(const SpeedDust& other);

  // The dust and its line renderer on `camera`, following `meteor`.
  static SpeedDust& addTo(GameObject& camera, GameObject& meteor, const DustLook& look);

  Ref<GameObject> meteor;  // the player object (its PlayerMove gives the speed)
  DustLook look;

  // World units per second the meteor crosses the screen at now (see above).
  float apparentSpeed() const;
  // Puts the streaks of every mote within sight into the line renderer, as pairs of points (the
  // head, then the end of its tail ahead of it along the flight), for a picture of `screenSize`
  // pixels from the camera on this object.
  void refresh(Vector2 screenSize);

 protected:
  void onActivate() override;
  void onDeactivate() override;

 private:
  void scatter();
  Vector3 flightDirection() const;
  void shade(LineRenderer& lines) const;  // colours and widths for the speed now

  std::vector<Vector3> home_;  // each mote in the tile: x, z in [0, tileSize), y its depth
  std::vector<float> glow_;    // each mote's share of the brightness: a few bright, most faint
  int hook_ = 0;               // the RenderSystem's id for the refresh; 0: none
};

}  // namespace orb
