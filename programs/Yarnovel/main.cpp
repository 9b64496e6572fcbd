// Yarnovel: the gridded soil file generator (VIC soil parameters per grid cell).
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/program_main.h"
#include "programs/Yarnovel/engine/yarnovel_program.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return platform::os::run_to_its_end("Yarnovel", std::cerr,
                                      [&] { return Yarnovel::run(words, std::cout, std::clog); });
}
