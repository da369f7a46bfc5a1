#pragma once
// orbitfall-tool: the designers' pictures, written without a window.
//   orbitfall-tool preview --score N [--chunk-size S] [--placement FILE] [--seed N] --out FILE.png
//   orbitfall-tool noise --width W --height H [--seed N --scale F --octaves N --persistance F
//                  --lacunarity F --offset X,Y --centre X,Y --normalize local|global] --out
//                  FILE.png
// Exit status: 0 written; 1 the output (or the placement file) could not be used, with a message;
// 2 bad arguments, with the usage.
#include <iosfwd>
#include <string>
#include <vector>

namespace orb::tools {

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string toolUsage();

}  // namespace orb::tools
