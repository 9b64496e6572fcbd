// Hevrillon: the Spanish meteorological institute's records into ZEB databases.
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/program_main.h"
#include "programs/Hevrillon/engine/hevrillon_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return platform::os::run_to_its_end("Hevrillon", std::cerr,
                                      [&] { return Hevrillon::run(words, std::cout, std::cerr); });
}
