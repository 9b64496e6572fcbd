// Quimbert: downloads the daily weather of the reclamation agency's stations
// and writes it through a tabular format description into a workbook.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Quimbert/engine/usbr_met_engine.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Quimbert::run(words, std::cout, std::cerr);
}
