// The frame of the programs that make a file at build time: the usage when
// the arguments do not fit, and any failure said as "program: reason" with
// exit status 1, so that a failed step stops the build and says why.
#pragma once

#include <cstddef>
#include <exception>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace s13pk {

// Runs make with the arguments, which must be one for each of names.
inline int RunBuildTool(int argc, char** argv, const char* program,
                        std::initializer_list<const char*> names,
                        const std::function<void(const std::vector<std::string>&)>& make) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() != names.size()) {
    std::cerr << "usage: " << program;
    for (const char* name : names) std::cerr << ' ' << name;
    std::cerr << '\n';
    return 2;
  }
  try {
    make(arguments);
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << '\n';
    return 1;
  }
  return 0;
}

// Writes the file anew with exactly the bytes; throws when it cannot.
inline void WriteBuildOutput(const std::string& path, std::string_view bytes) {
  std::ofstream output(path, std::ios::binary | std::ios::trunc);
  output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  output.close();
  if (!output) throw std::runtime_error("cannot write " + path);
}

}  // namespace s13pk
