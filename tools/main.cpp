// orbitfall-tool: the designers' pictures. See tools/ToolCommand.h.
#include <iostream>
#include <string>
#include <vector>

#include "tools/ToolCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return orb::tools::runTool(args, std::cout, std::cerr);
}
