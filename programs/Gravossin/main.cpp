// Gravossin: imports NCDC summary-of-the-day records into one ZEB database per station.
#include <iostream>

#include "programs/Gravossin/engine/gravossin_format_convertor.h"

int main(int argc, char **argv) {
  Gravossin_format_convertor convertor(argc, argv, std::cout, std::cerr);
  return ZEB::run_convertor(convertor, argc, argv, std::cerr);
}
