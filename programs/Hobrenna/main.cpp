// Hobrenna: imports a sugar-industry weather-station export into a ZEB database.
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/program_main.h"
#include "programs/Hobrenna/engine/hobrenna_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return platform::os::run_to_its_end("Hobrenna", std::cerr,
                                      [&] { return Hobrenna::run(words, std::cout, std::cerr); });
}
