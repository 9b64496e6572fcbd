// Wendrassil: a ZEB database as the daily meteorology and breakpoint rainfall files of a root-zone water quality model.
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/program_main.h"
#include "programs/Wendrassil/engine/wendrassil_exporter.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return platform::os::run_to_its_end("Wendrassil", std::cerr,
                                      [&] { return Wendrassil::run(words, std::cout, std::cerr); });
}
