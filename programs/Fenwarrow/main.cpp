// Fenwarrow: the season results of a tree of scenarios as one AgMIP ACMO table.
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/program_main.h"
#include "programs/Fenwarrow/engine/export_engine.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return platform::os::run_to_its_end("Fenwarrow", std::cerr,
                                      [&] { return Fenwarrow::run(words, std::cout, std::cerr); });
}
