#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace orb {

namespace {

// Seeds for systems that have none of their own and run without a RenderSystem (tests).
std::uint64_t fallbackSeed() {
  static std::uint64_t n = 0x5EEDull;
  return ++n;
}

// A point of the shape (in the shape's frame) and the direction a particle leaves it in.
struct Sample {
  Vector3 position{0.0f};
  Vector3 direction{0, 0, 1};
};

Vector3 randomUnitVector(Rng& rng) {
  // Uniform on the sphere: uniform height, uniform angle.
  const float z = rng.range(-1.0f, 1.0f);
  const float a = rng.range(0.0f, 2.0f * kPi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Distance from the centre for a uniform pick over the band between (1 - thickness) and 1 of the
// radius, in `dims` dimensions (2: disc, 3: ball).
float bandRadius(Rng& rng, float thickness, int dims) {
  const float inner = std::clamp(1.0f - thickness, 0.0f, 1.0f);
  const float u = rng.value();
  if (dims == 2) return std::sqrt(inner * inner + (1.0f - inner * inner) * u);
  const float i3 = inner * inner * inner;
  return std::cbrt(i3 + (1.0f - i3) * u);
}

Sample sampleShape(const ParticleShape& s, Rng& rng) {
  Sample out;
  switch (s.shapeType) {
    case ParticleShapeType::Sphere: {
      out.direction = randomUnitVector(rng);
      out.position = out.direction * (s.radius * bandRadius(rng, s.radiusThickness, 3));
      break;
    }
    case ParticleShapeType::Circle: {
      const float a = rng.range(0.0f, std::clamp(s.arc, 0.0f, 360.0f) * kDeg2Rad);
      const Vector3 dir(std::cos(a), std::sin(a), 0.0f);
      out.direction = dir;
      out.position = dir * (s.radius * bandRadius(rng, s.radiusThickness, 2));
      break;
    }
    case ParticleShapeType::Cone: {
      const float a = rng.range(0.0f, std::clamp(s.arc, 0.0f, 360.0f) * kDeg2Rad);
      const float r = bandRadius(rng, s.radiusThickness, 2);
      const Vector2 onDisc(std::cos(a) * r, std::sin(a) * r);
      // Points further out on the base lean further out, up to the cone's angle at the rim.
      const float spread = std::clamp(s.angle, 0.0f, 89.9f) * kDeg2Rad;
      out.position = Vector3(onDisc * s.radius, 0.0f);
      out.direction = glm::normalize(Vector3(onDisc * std::sin(spread), std::cos(spread)));
      break;
    }
  }
  return out;
}

// std::floor to an int, for values an int holds, without the library call.
int floorToInt(float x) {
  const int t = static_cast<int>(x);  // towards zero
  return static_cast<float>(t) > x ? t - 1 : t;
}

// How many draws sampleShape makes for a shape of this type (one each: a unit vector's height and
// angle, the band radius, the arc angle).
int shapeDraws(ParticleShapeType type) {
  switch (type) {
    case ParticleShapeType::Sphere:
      return 3;
    case ParticleShapeType::Circle:
    case ParticleShapeType::Cone:
      return 2;
  }
  return 0;
}

}  // namespace

void ParticleSystem::play() {
  State& s = state_;
  if (s.playing) return;
  s.playing = true;
  s.emitting = true;
  s.played = true;
  s.time = 0.0f;
  s.loops = 0;
  s.rateCarry = 0.0f;
  s.distanceCarry = 0.0f;
  s.havePrevious = false;
  if (randomSeed != 0) s.seeded = false;
}

void ParticleSystem::stop(ParticleStop how) {
  state_.playing = false;
  state_.emitting = false;
  if (how == ParticleStop::StopEmittingAndClear) clear();
}

void ParticleSystem::clear() {
  State& s = state_;
  s.position.clear();
  s.velocity.clear();
  s.age.clear();
  s.lifetime.clear();
  s.size.clear();
  s.color.clear();
  s.lo = s.hi = Vector3(0.0f);
}

void ParticleSystem::seedIfNeeded() {
  if (state_.seeded) return;
  std::uint64_t seed = randomSeed;
  if (seed == 0) {
    RenderSystem* rs = RenderSystem::current();
    seed = rs ? rs->nextParticleSeed() : fallbackSeed();
  }
  state_.rng.reseed(seed);
  state_.seeded = true;
}

float ParticleSystem::scaleFactor() const {
  const Vector3 s = glm::abs(transform().lossyScale());
  return (s.x + s.y + s.z) / 3.0f;
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  seedIfNeeded();
  const Matrix4& m = transform().localToWorldMatrix();
  for (int i = 0; i < count; ++i) {
    if (state_.drawn) {
      spawn<true>(m, 0.0f);
    } else {
      spawn<false>(m, 0.0f);
    }
  }
}

template <bool kDrawn>
void ParticleSystem::spawn(const Matrix4& emitter, float age) {
  State& s = state_;
  if (static_cast<int>(s.age.size()) >= main.maxParticles) return;
  Rng& rng = s.rng;
  if constexpr (!kDrawn) {
    // Only the lifetime is kept; every other draw is made and dropped, so the lifetimes stay in
    // step with a drawn system's.
    if (shape.enabled) {
      for (int k = shapeDraws(shape.shapeType); k > 0; --k)
        rng.nextU32();
    }
    const float lifetime = main.startLifetime.pick(rng);
    main.startSpeed.skip(rng);
    main.startSize.skip(rng);
    main.startColor.skip(rng);
    if (lifetime <= age) return;  // born and gone within this frame
    s.age.push_back(age);
    s.lifetime.push_back(lifetime);
    return;
  } else {
    Sample smp;
    if (shape.enabled) {
      smp = sampleShape(shape, rng);
      const Quaternion q = eulerToQuaternion(shape.rotation);
      smp.position = q * smp.position + shape.position;
      smp.direction = q * smp.direction;
    }
    const float lifetime = main.startLifetime.pick(rng);
    const float speed = main.startSpeed.pick(rng);
    float size = main.startSize.pick(rng);
    const Color color = main.startColor.pick(rng);
    if (lifetime <= age) return;  // born and gone within this frame
    Vector3 pos = smp.position, vel = smp.direction * speed;
    if (main.simulationSpace == SimulationSpace::World) {
      pos = Vector3(emitter * Vector4(pos, 1.0f));
      vel = glm::mat3(emitter) * vel;
      size *= scaleFactor();
    }
    pos += vel * age;
    s.position.push_back(pos);
    s.velocity.push_back(vel);
    s.age.push_back(age);
    s.lifetime.push_back(lifetime);
    s.size.push_back(size);
    s.color.push_back(color);
    if (s.age.size() == 1) {
      s.lo = s.hi = pos;
    } else {
      s.lo = glm::min(s.lo, pos);
      s.hi = glm::max(s.hi, pos);
    }
  }
}

void ParticleSystem::kill(size_t i) {
  State& s = state_;
  const size_t last = s.age.size() - 1;
  if (!s.drawn) {
    s.age[i] = s.age[last];
    s.lifetime[i] = s.lifetime[last];
    s.age.pop_back();
    s.lifetime.pop_back();
    return;
  }
  if (i != last) {
    s.position[i] = s.position[last];
    s.velocity[i] = s.velocity[last];
    s.age[i] = s.age[last];
    s.lifetime[i] = s.lifetime[last];
    s.size[i] = s.size[last];
    s.color[i] = s.color[last];
  }
  s.position.pop_back();
  s.velocity.pop_back();
  s.age.pop_back();
  s.lifetime.pop_back();
  s.size.pop_back();
  s.color.pop_back();
}

void ParticleSystem::ageParticles(float dt) {
  State& s = state_;
  float* const age = s.age.data();
  const float* const lifetime = s.lifetime.data();
  const size_t n = s.age.size();
  // Most frames nobody dies: one loop ages them all.
  for (size_t i = 0; i < n; ++i) {
    age[i] += dt;
    if (age[i] >= lifetime[i]) [[unlikely]]
      return ageParticlesFrom(i, dt);
  }
}

// Kept out of ageParticles, so the common frame pays nothing for the calls it makes.
[[gnu::noinline]] void ParticleSystem::ageParticlesFrom(size_t i, float dt) {
  State& s = state_;
  float* const age = s.age.data();
  const float* const lifetime = s.lifetime.data();
  size_t n = s.age.size();
  while (i < n) {  // i is aged and dead; those after it are not aged yet
    kill(i);       // the last one moves here and is aged next; the arrays only shrink
    --n;
    for (; i < n; ++i) {
      age[i] += dt;
      if (age[i] >= lifetime[i]) break;
    }
  }
}

void ParticleSystem::integrate(float dt, const Matrix4& m) {
  State& s = state_;
  const size_t n = s.age.size();
  const ParticleVelocity& v = velocityOverLifetime;
  if (v.enabled && v.drag > 0.0f) {
    const float keep = std::max(0.0f, 1.0f - v.drag * dt);
    for (size_t i = 0; i < n; ++i)
      s.velocity[i] *= keep;
  }
  for (size_t i = 0; i < n; ++i)
    s.position[i] += s.velocity[i] * dt;
  if (v.enabled) {
    const bool world = main.simulationSpace == SimulationSpace::World;
    const Vector3 origin = world ? Vector3(m[3]) : Vector3(0.0f);
    const Quaternion r = world ? transform().rotation() : kIdentity;
    const Vector3 linear = (world ? glm::mat3(m) * v.linear : v.linear) * dt;
    const bool orbit = v.orbital != Vector3(0.0f);
    // The turn of one step, about the object's axes: in world space r * turn * r^-1.
    const Quaternion turn = r * eulerToQuaternion(v.orbital * dt) * glm::conjugate(r);
    for (size_t i = 0; i < n; ++i) {
      Vector3 p = s.position[i] - origin;
      if (orbit) p = turn * p;
      if (v.radial != 0.0f) {
        const float len = glm::length(p);
        if (len > 1e-6f) p += p / len * (v.radial * dt);
      }
      s.position[i] = p + origin + linear;
    }
  }
  if (n == 0) {
    s.lo = s.hi = Vector3(0.0f);
    return;
  }
  Vector3 lo = s.position[0], hi = s.position[0];
  for (size_t i = 1; i < n; ++i) {
    lo = glm::min(lo, s.position[i]);
    hi = glm::max(hi, s.position[i]);
  }
  s.lo = lo;
  s.hi = hi;
}

template <bool kDrawn>
void ParticleSystem::emitAt(int count, float frameSeconds, const Matrix4& now,
                            const Vector3& previousOrigin, float from, float to) {
  // Spread evenly over [from, to] seconds into the frame, so trails stay smooth whatever the
  // frame rate: each particle is born where the object was at its moment, with the age since.
  if (count <= 0) return;
  const bool world = main.simulationSpace == SimulationSpace::World;
  Matrix4 m = now;
  const Vector3 origin(now[3]);
  for (int k = 0; k < count; ++k) {
    const float at =
        from + (to - from) * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
    if constexpr (kDrawn) {
      if (world && frameSeconds > 0.0f) {
        m[3] = Vector4(previousOrigin + (origin - previousOrigin) * (at / frameSeconds), 1.0f);
      }
    }
    spawn<kDrawn>(m, std::max(frameSeconds - at, 0.0f));
  }
}

template <bool kDrawn>
void ParticleSystem::emitBursts(float runFrom, float runTo, const Matrix4& m,
                                const Vector3& previousOrigin, float frameOffset,
                                float frameSeconds) {
  // Bursts due in [runFrom, runTo) of the current run; frameOffset is where runFrom falls in the
  // frame.
  for (const ParticleBurst& b : emission.bursts) {
    const int cycles = b.cycleCount > 0 ? b.cycleCount : std::numeric_limits<int>::max();
    const float interval = std::max(b.repeatInterval, 1e-4f);
    int k = 0;
    if (b.time < runFrom) k = static_cast<int>(std::ceil((runFrom - b.time) / interval - 1e-4f));
    for (; k < cycles; ++k) {
      const float t = b.time + static_cast<float>(k) * interval;
      if (t >= runTo || t >= main.duration) break;
      if (t < runFrom) continue;
      const float at = frameOffset + (t - runFrom);
      emitAt<kDrawn>(b.count, frameSeconds, m, previousOrigin, at, at);
    }
  }
}

bool ParticleSystem::simulate(float seconds, bool drawn) {
  State& s = state_;
  if (s.drawn && !drawn) {
    // What only drawing reads goes; the ages and lifetimes stay paired as they were.
    s.position.clear();
    s.velocity.clear();
    s.size.clear();
    s.color.clear();
    s.lo = s.hi = Vector3(0.0f);
  } else if (!s.drawn && drawn) {
    clear();  // nothing knows where the undrawn ones are
  }
  s.drawn = drawn;
  if (!isAlive()) {
    if (!s.played) return false;
    s.played = false;  // ended (stopped, or its last particle died before this step)
    return true;
  }
  seedIfNeeded();
  const float dt = std::max(0.0f, seconds * main.simulationSpeed);
  return drawn ? step<true>(dt) : step<false>(dt);
}

template <bool kDrawn>
bool ParticleSystem::step(float dt) {
  State& s = state_;
  // Undrawn, only emission by distance asks where the object is, and then only its position;
  // otherwise its world matrix is left to whoever needs it next.
  static const Matrix4 kUnplaced(1.0f);
  const bool placed = kDrawn || (emission.enabled && emission.rateOverDistance != 0.0f);
  const Matrix4& m = kDrawn ? transform().localToWorldMatrix() : kUnplaced;
  const Vector3 origin = kDrawn ? Vector3(m[3]) : placed ? transform().position() : Vector3(0.0f);
  if (!s.havePrevious) {
    s.previousOrigin = origin;
    s.havePrevious = true;
  }
  ageParticles(dt);
  if constexpr (kDrawn) integrate(dt, m);

  if (s.playing && s.emitting && dt > 0.0f) {
    const float duration = std::max(main.duration, 1e-3f);
    const float rate = emission.enabled ? std::max(0.0f, emission.rateOverTime.pick(s.rng)) : 0.0f;
    // Without emission by distance the carry by distance stays at zero: how far the object
    // moved is not needed.
    const bool byDistance = emission.rateOverDistance != 0.0f;
    const float moved = byDistance ? glm::length(origin - s.previousOrigin) : 0.0f;
    float offset = 0.0f;  // seconds into the frame
    while (offset < dt && s.emitting) {
      if (s.time >= duration - 1e-6f) {  // a run is over (or the duration was cut short)
        if (!main.looping) {
          s.time = duration;
          s.emitting = false;
          break;
        }
        s.time = 0.0f;
        ++s.loops;
      }
      const float piece = std::min(dt - offset, duration - s.time);
      if (emission.enabled) {
        s.rateCarry += rate * piece;
        // The small allowance keeps 60 steps of 1/60 s at 10 per second at exactly 10.
        const int n = floorToInt(s.rateCarry + 1e-4f);
        s.rateCarry -= static_cast<float>(n);
        int d = 0;
        if (byDistance || s.distanceCarry != 0.0f) {
          s.distanceCarry += emission.rateOverDistance * moved * (piece / dt);
          d = floorToInt(s.distanceCarry + 1e-4f);
          s.distanceCarry -= static_cast<float>(d);
        }
        if (n + d > 0) emitAt<kDrawn>(n + d, dt, m, s.previousOrigin, offset, offset + piece);
        if (!emission.bursts.empty())
          emitBursts<kDrawn>(s.time, s.time + piece, m, s.previousOrigin, offset, dt);
      }
      offset += piece;
      s.time += piece;
    }
    if (!main.looping && s.time >= duration - 1e-6f) {
      s.time = duration;
      s.emitting = false;
    }
  } else if (s.playing && s.emitting && !main.looping && s.time >= main.duration) {
    s.emitting = false;
  }
  s.previousOrigin = origin;
  s.havePrevious = placed;  // else the next placed step starts from where the object is then

  if (s.playing && !s.emitting && s.age.empty()) s.playing = false;
  if (!isAlive() && s.played) {
    s.played = false;
    return true;
  }
  return false;
}

Vector3 ParticleSystem::particlePosition(int i) const {
  const Vector3& p = state_.position[static_cast<size_t>(i)];
  if (main.simulationSpace == SimulationSpace::World) return p;
  return Vector3(transform().localToWorldMatrix() * Vector4(p, 1.0f));
}

float ParticleSystem::particleSize(int i) const {
  const auto k = static_cast<size_t>(i);
  float size = state_.size[k];
  if (sizeOverLifetime.enabled)
    size *= sizeOverLifetime.size.evaluate(state_.age[k] / state_.lifetime[k]);
  if (main.simulationSpace == SimulationSpace::Local) size *= scaleFactor();
  return size;
}

Color ParticleSystem::particleColor(int i) const {
  const auto k = static_cast<size_t>(i);
  Color c = state_.color[k];
  if (colorOverLifetime.enabled) {
    c = tint(c, colorOverLifetime.color.evaluate(state_.age[k] / state_.lifetime[k]));
  }
  return tint(c, shaderValues().baseColor);
}

Vector4 ParticleSystem::worldSphere() const {
  const State& s = state_;
  float sizeScale = 1.0f;
  if (sizeOverLifetime.enabled) {
    for (const auto& key : sizeOverLifetime.size.keys)
      sizeScale = std::max(sizeScale, key.second);
  }
  const float scale = scaleFactor();
  const float halfSize =
      0.5f * std::max(main.startSize.min, main.startSize.max) * sizeScale * scale;
  const Vector3 c = (s.lo + s.hi) * 0.5f;
  const float r = glm::length(s.hi - s.lo) * 0.5f;
  if (main.simulationSpace == SimulationSpace::World) return Vector4(c, r + halfSize);
  const Matrix4& m = transform().localToWorldMatrix();
  const float axis = std::sqrt(
      std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                glm::dot(Vector3(m[2]), Vector3(m[2]))}));
  return Vector4(Vector3(m * Vector4(c, 1.0f)), r * axis + halfSize);
}

void ParticleSystem::onActivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->add(*this);
  if (main.playOnAwake) play();
}

void ParticleSystem::onDeactivate() {
  if (RenderSystem* rs = RenderSystem::current()) rs->remove(*this);
  stop(ParticleStop::StopEmittingAndClear);
  state_.played = false;  // going inactive is not an end: no stop action
}

}  // namespace orb
