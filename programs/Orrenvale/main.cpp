// Orrenvale: the daily weather of a ZEB database as a NOAA-style daily text file.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Orrenvale/engine/orrenvale_exporter.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Orrenvale::run(words, std::cout, std::cerr);
}
