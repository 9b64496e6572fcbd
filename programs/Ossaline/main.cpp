// Ossaline: downloads the daily values of stream gauges from the water-data
// service and writes them through a tabular format description.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Ossaline/engine/nwis_import_engine.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Ossaline::run(words, std::cout, std::cerr);
}
