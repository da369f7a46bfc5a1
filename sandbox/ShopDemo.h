#pragma once
// The shop in motion, to look at (and take screenshots of) what a player does with it:
//   Shop:Wheel   "MainScene" with the shop opened and its grid turned down by the mouse wheel
//   Shop:Focus   the same with the keyboard focus walked down to the last character (the grid
//                follows it and the preview turns it)
namespace orb::sandbox {

void registerShopDemo();

}  // namespace orb::sandbox
