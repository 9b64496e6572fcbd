// Bellitrop: crop phenology adjusted to observed stage dates over a weather
// database; the crop parameter file fragment goes to standard output.
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/file_system.h"
#include "programs/Bellitrop/engine/bellitrop_program.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::string working_directory = platform::os::current_directory().value_or(".");
  return Bellitrop::run(words, working_directory, std::cout, std::cerr);
}
