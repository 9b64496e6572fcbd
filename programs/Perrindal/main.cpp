// Perrindal: imports the daily weather of ICASA/DSSAT files into one ZEB database per station.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Perrindal/engine/icasa_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Perrindal::run(words, std::cout, std::cerr);
}
