#pragma once
// A CPU-simulated particle system drawn as camera-facing soft discs with the renderer's material
// (its "_BaseColor" tints every particle). The settings are grouped as the usual modules; the
// RenderSystem advances every active system once a frame (in lateUpdate, so headless runs
// simulate too) by the scaled frame time, and carries out the stop action when a system ends.
//
// Shapes are in the shape's own frame, which `shape.position` and `shape.rotation` (Euler
// degrees, the game's convention) place in the object's local frame:
//   Sphere  from inside a ball of `radius` (or its surface band, see radiusThickness), outwards;
//   Circle  from a disc of `radius` in the shape's x-y plane, outwards within the plane; `arc`
//           degrees of it from +x towards +y;
//   Cone    from a disc of `radius` in the x-y plane along +z, spread by up to `angle` degrees.
// Sizes are diameters in world units; the object's scale scales positions, speeds and sizes.
//
// Playing: a system emits for `duration` seconds (again and again when looping), each particle
// lives its lifetime and is then gone. A non-looping system has ended once its duration is over
// and its last particle died (or once stop() was called and its last particle died); then its
// stop action runs: Destroy destroys the object, Disable deactivates it.
#include <cstdint>
#include <vector>

#include "engine/core/Rng.h"
#include "engine/render/ParticleCurves.h"
#include "engine/render/Renderer.h"

namespace orb {

enum class SimulationSpace {
  Local,  // particles move with the object
  World,  // particles stay where they were born; a moving object leaves a trail
};

enum class StopAction { None, Disable, Destroy };

enum class ParticleShapeType { Sphere, Circle, Cone };

struct ParticleMain {
  float duration = 5.0f;
  bool looping = true;
  MinMaxFloat startLifetime = 5.0f;
  MinMaxFloat startSpeed = 5.0f;
  MinMaxFloat startSize = 1.0f;
  MinMaxColor startColor;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;  // go on while the game is paused
  bool playOnAwake = true;       // play whenever the object becomes active
  int maxParticles = 1000;
  StopAction stopAction = StopAction::None;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each run of the duration
  int count = 30;
  int cycleCount = 1;            // 0: repeat every repeatInterval for the rest of the run
  float repeatInterval = 0.01f;  // between cycles
};

struct ParticleEmission {
  bool enabled = true;
  MinMaxFloat rateOverTime = 10.0f;  // per second (drawn once a frame)
  float rateOverDistance = 0.0f;     // per world unit the object moves
  std::vector<ParticleBurst> bursts;
};

struct ParticleShape {
  bool enabled = true;  // off: every particle starts at the origin, moving along +z
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1.0f;
  float radiusThickness = 1.0f;  // 0: from the rim (surface) only, 1: from the whole disc (ball)
  float angle = 25.0f;           // cone spread, degrees
  float arc = 360.0f;            // circle and cone, degrees
  Vector3 position{0.0f};
  Vector3 rotation{0.0f};  // Euler degrees
};

struct ParticleVelocity {
  bool enabled = false;
  Vector3 linear{0.0f};   // added velocity, units per second along the object's axes
  Vector3 orbital{0.0f};  // degrees per second about the object's axes, around its origin
  float radial = 0.0f;    // units per second away from the object's origin (negative: inwards)
  float drag = 0.0f;      // fraction of the speed lost per second
};

struct ParticleSizeOverLifetime {
  bool enabled = false;
  Curve size;  // multiplies the start size
};

struct ParticleColorOverLifetime {
  bool enabled = false;
  Gradient color;  // multiplies the start colour
};

enum class ParticleStop {
  StopEmitting,          // the live particles finish their lives
  StopEmittingAndClear,  // and are removed at once
};

class ParticleSystem : public Renderer {
  ORB_COMPONENT(ParticleSystem)
 public:
  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = default;  // settings only: a copy starts unplayed

  ParticleMain main;
  ParticleEmission emission;
  ParticleShape shape;
  ParticleVelocity velocityOverLifetime;
  ParticleSizeOverLifetime sizeOverLifetime;
  ParticleColorOverLifetime colorOverLifetime;
  // Non-zero: the particle draws come from this seed (each play restarts the sequence);
  // zero: from the RenderSystem's particle generator. Never the game's shared generator.
  std::uint32_t randomSeed = 0;

  // Starts emitting from the beginning of the duration (a playing system goes on).
  void play();
  void stop(ParticleStop how = ParticleStop::StopEmitting);
  void clear();
  // Emits `count` particles now, playing or not.
  void emit(int count);
  bool isPlaying() const { return state_.playing; }
  bool isEmitting() const { return state_.playing && state_.emitting; }
  // Playing or with live particles.
  bool isAlive() const { return state_.playing || !state_.age.empty(); }
  int particleCount() const { return static_cast<int>(state_.age.size()); }
  // Seconds into the current run of the duration.
  float time() const { return state_.time; }

  // Advances by `seconds` (before simulationSpeed). Returns true once, when the system ends
  // (the caller runs the stop action). Undrawn (nothing will ask where its particles are, as
  // headless), a system keeps only each particle's age and lifetime: it makes the same draws and
  // ends on the same step, without moving particles nobody sees.
  bool simulate(float seconds, bool drawn = true);

  // Particle i (0 .. particleCount()-1), as drawn now.
  Vector3 particlePosition(int i) const;  // world space
  float particleSize(int i) const;        // world units, scale and size over lifetime applied
  Color particleColor(int i) const;       // start colour × colour over lifetime × the tint
  float particleAge(int i) const { return state_.age[static_cast<size_t>(i)]; }
  float particleLifetime(int i) const { return state_.lifetime[static_cast<size_t>(i)]; }

  // World-space sphere around the live particles (centre, radius), for culling.
  Vector4 worldSphere() const;

 protected:
  void onActivate() override;
  void onDeactivate() override;

 private:
  friend class RenderSystem;
  friend class FramePlan;

  // Run-time state; copying a system gives a fresh one.
  struct State {
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }

    bool playing = false;
    bool emitting = false;
    bool played = false;  // has played since it last ended (for the stop action)
    bool seeded = false;
    float time = 0.0f;
    float rateCarry = 0.0f;      // fraction of a particle owed by the rate
    float distanceCarry = 0.0f;  // same, by distance
    int loops = 0;
    bool havePrevious = false;
    Vector3 previousOrigin{0.0f};  // world position at the last step (trails, rate by distance)
    Rng rng;
    std::vector<Vector3> position;  // simulation space
    std::vector<Vector3> velocity;
    std::vector<float> age;
    std::vector<float> lifetime;
    std::vector<float> size;
    std::vector<Color> color;
    Vector3 lo{0.0f}, hi{0.0f};  // bounds of the positions after the last step
    bool drawn = true;           // position .. color kept (else empty: only age and lifetime)
  };

  void seedIfNeeded();
  // The step after the checks of simulate, built once for drawn systems and once for undrawn ones
  // (which keep only ages and lifetimes), so an undrawn step carries nothing of drawing.
  template <bool kDrawn>
  bool step(float dt);
  template <bool kDrawn>
  void emitAt(int count, float frameSeconds, const Matrix4& now, const Vector3& previousOrigin,
              float ageFrom, float ageTo);
  template <bool kDrawn>
  void spawn(const Matrix4& emitter, float age);
  void ageParticles(float dt);                            // and the dead go
  void ageParticlesFrom(size_t dead, float dt);           // from the first dead one on
  void integrate(float dt, const Matrix4& localToWorld);  // drawn: moves the aged ones
  template <bool kDrawn>
  void emitBursts(float runFrom, float runTo, const Matrix4& m, const Vector3& previousOrigin,
                  float frameOffset, float frameSeconds);
  void kill(size_t i);
  float scaleFactor() const;

  RenderSlot slot_;
  State state_;
};

}  // namespace orb
