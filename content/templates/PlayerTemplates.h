#pragma once
// The meteor's effects, registered as templates: "Meteor/Trail" (a fiery trail left in the
// world), "Meteor/Sparks" (embers thrown off the rock), "Meteor/Glow" (the heat haze around it)
// and "Effect/Explosion" (the burst at every smash, destroyed when it is over). Their colours
// come from their material's "_BaseColor", which a character's particle colours replace.
namespace orb {
class Scene;
}

namespace orb::content {

void registerPlayerTemplates(Scene& scene);

}  // namespace orb::content
