// Gravossin: imports NCDC summary-of-the-day records into one ZEB database per station.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Gravossin/engine/gravossin_format_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Gravossin::run(words, std::cout, std::cerr);
}
