#include <iostream>

#include "cli/cli.h"
#include "cli/messages.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  s13pk::InitMessages();
  return s13pk::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr);
}
