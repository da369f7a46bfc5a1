#pragma once
// Registers what the game is made of: scene builders and templates.
namespace orb::content {
void registerAll();
}  // namespace orb::content
