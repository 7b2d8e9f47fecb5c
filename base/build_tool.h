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

// Runs make with the arguments, which must be one for each of names. -h or
// --help anywhere prints the usage and what the program makes instead, and
// makes nothing: a user trying the program must not find a file named
// --help written.
inline int RunBuildTool(int argc, char** argv, const char* program,
                        std::initializer_list<const char*> names,
                        const std::function<void(const std::vector<std::string>&)>& make,
                        const char* purpose = nullptr) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto usage = [&](std::ostream& out) {
    out << "usage: " << program;
    for (const char* name : names) out << ' ' << name;
    out << '\n';
  };
  for (const std::string& argument : arguments) {
    if (argument != "-h" && argument != "--help") continue;
    usage(std::cout);
    if (purpose) std::cout << purpose << '\n';
    return std::cout.flush() ? 0 : 1;
  }
  if (arguments.size() != names.size()) {
    usage(std::cerr);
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
