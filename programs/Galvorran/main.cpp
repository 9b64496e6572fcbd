// Galvorran: a vendor's daily binary files of cooperative stations into ZEB databases.
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/program_main.h"
#include "programs/Galvorran/engine/galvorran_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return platform::os::run_to_its_end("Galvorran", std::cerr,
                                      [&] { return Galvorran::run(words, std::cout, std::cerr); });
}
