/*
 * Builds four particle effects as scene templates. Each helper creates an object, configures one
 * ParticleSystem on it and returns it, and registerPlayerTemplates files it under the name other
 * code looks up. Trail, sparks and explosion simulate in world space and share emberFade, while
 * the glow moves with its object and has its own fade. Only the explosion is set up as a one-shot
 * that destroys itself.
 */
#include "content/templates/PlayerTemplates.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace orb::content {

namespace {

// White-hot at birth, fading through the tint to nothing.
Gradient emberFade() {
  // Each key is a fraction of the particle's life and a colour; alpha ends at 0, so particles fade
  // out before they are removed.
  return Gradient{{{0.0f, {1.0f, 1.0f, 0.9f, 1.0f}},
                   {0.35f, {1.0f, 0.85f, 0.6f, 0.8f}},
                   {1.0f, {0.7f, 0.3f, 0.2f, 0.0f}}}};
}

GameObject& trail(Scene& scene) {
  GameObject& o = scene.createTemplate("Trail");
  auto& p = o.add<ParticleSystem>();
  p.setMaterial(Material::additive({1.0f, 0.55f, 0.2f, 1.0f}, "Meteor trail"));
  p.main.simulationSpace = SimulationSpace::World;  // left behind as the meteor flies on
  p.main.startLifetime = MinMaxFloat(0.45f, 0.75f);
  p.main.startSpeed = MinMaxFloat(0.1f, 0.6f);
  p.main.startSize = MinMaxFloat(0.55f, 0.9f);
  // Leaves room for the distance emission: even if every particle lived the full 0.75 s, 400
  // allows about 533 births a second, which is 40 by time plus 9 per unit up to roughly 54 units
  // per second.
  p.main.maxParticles = 400;
  p.emission.rateOverTime = 40.0f;
  p.emission.rateOverDistance = 9.0f;  // an even trail at any speed
  p.shape.shapeType = ParticleShapeType::Sphere;
  p.shape.radius = 0.3f;
  // Tapers the trail: a particle born at 0.9 ends at about 0.135.
  p.sizeOverLifetime = {true, Curve::linear(1.0f, 0.15f)};
  p.colorOverLifetime = {true, emberFade()};
  return o;
}

GameObject& sparks(Scene& scene) {
  GameObject& o = scene.createTemplate("Sparks");
  auto& p = o.add<ParticleSystem>();
  p.setMaterial(Material::additive({1.0f, 0.85f, 0.35f, 1.0f}, "Meteor sparks"));
  p.main.simulationSpace = SimulationSpace::World;
  p.main.startLifetime = MinMaxFloat(0.25f, 0.6f);
  p.main.startSpeed = MinMaxFloat(1.5f, 3.5f);
  p.main.startSize = MinMaxFloat(0.08f, 0.18f);
  // Well above need: 30 a second living at most 0.6 s is about 18 alive at once.
  p.main.maxParticles = 200;
  p.emission.rateOverTime = 30.0f;
  p.shape.shapeType = ParticleShapeType::Sphere;
  p.shape.radius = 0.45f;
  p.shape.radiusThickness = 0.0f;  // from the rock's surface
  p.velocityOverLifetime.enabled = true;
  // Slows the sparks after their quick start, so they stay near the place where they were thrown
  // off.
  p.velocityOverLifetime.drag = 2.0f;
  p.colorOverLifetime = {true, emberFade()};
  return o;
}

GameObject& glow(Scene& scene) {
  GameObject& o = scene.createTemplate("Glow");
  auto& p = o.add<ParticleSystem>();
  // Drawn before the opaque bodies: a halo round the rock that leaves the rock and its rim clear.
  MaterialRef halo = Material::additive({1.0f, 0.35f, 0.1f, 1.0f}, "Meteor glow");
  halo->renderQueue = 1990;
  p.setMaterial(halo);
  p.main.simulationSpace = SimulationSpace::Local;  // stays round the meteor
  p.main.startLifetime = MinMaxFloat(0.5f, 0.8f);
  p.main.startSpeed = MinMaxFloat(0.05f, 0.2f);
  p.main.startSize = MinMaxFloat(1.3f, 1.8f);
  // Kept faint because the blending is additive and many particles overlap: 36 a second living 0.5
  // to 0.8 s means 18 to 29 at once, their light adding up.
  p.main.startColor = Color{1.0f, 1.0f, 1.0f, 0.35f};
  p.main.maxParticles = 100;
  p.emission.rateOverTime = 36.0f;
  p.shape.shapeType = ParticleShapeType::Sphere;
  p.shape.radius = 0.15f;
  // Each puff swells as it ages, so one born at 1.8 goes from 1.44 to 2.16.
  p.sizeOverLifetime = {true, Curve::linear(0.8f, 1.2f)};
  // Fades in and out, so the halo breathes instead of popping.
  p.colorOverLifetime = {
      true, Gradient{{{0.0f, {1, 1, 1, 0}}, {0.3f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}}};
  return o;
}

GameObject& explosion(Scene& scene) {
  GameObject& o = scene.createTemplate("Explosion");
  auto& p = o.add<ParticleSystem>();
  p.setMaterial(Material::additive({1.0f, 0.7f, 0.3f, 1.0f}, "Explosion"));
  // Must stay off for the stop action below to have an effect, since a looping system does not
  // stop by itself.
  p.main.looping = false;
  p.main.duration = 0.2f;
  p.main.simulationSpace = SimulationSpace::World;
  p.main.startLifetime = MinMaxFloat(0.35f, 0.8f);
  p.main.startSpeed = MinMaxFloat(3.0f, 9.0f);
  p.main.startSize = MinMaxFloat(0.3f, 0.9f);
  p.main.stopAction = StopAction::Destroy;
  p.emission.rateOverTime = 0.0f;
  // With the rate over time at zero, this burst of 70 at time 0 is the sole source of particles.
  // They live 0.35 to 0.8 s, longer than the 0.2 s duration.
  p.emission.bursts = {{0.0f, 70, 1, 0.01f}};
  p.shape.shapeType = ParticleShapeType::Sphere;
  p.shape.radius = 0.4f;
  p.velocityOverLifetime.enabled = true;
  // Drag turns the fast start of 3 to 9 units per second into a quick puff that soon slows down.
  p.velocityOverLifetime.drag = 3.0f;
  p.sizeOverLifetime = {true, Curve::linear(1.0f, 0.2f)};
  p.colorOverLifetime = {true, emberFade()};
  return o;
}

}  // namespace

// Unlike registerMarkerTemplates, this does not check whether a name is taken, so each call builds
// and registers all four again.
void registerPlayerTemplates(Scene& scene) {
  scene.registerTemplate("Meteor/Trail", trail(scene));
  scene.registerTemplate("Meteor/Sparks", sparks(scene));
  scene.registerTemplate("Meteor/Glow", glow(scene));
  scene.registerTemplate("Effect/Explosion", explosion(scene));
}

}  // namespace orb::content
