// Falvenor: converts station data between ZEB databases and tabular files
// (text tables, .xls workbooks) under a tabular format description. The
// build constant chooses which build of the tool this executable is.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Falvenor/engine/falvenor_run.h"

#ifndef FALVENOR_BUILD
#error "FALVENOR_BUILD (2019, 2016 or 2014) chooses the build"
#endif

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
#if FALVENOR_BUILD == 2019
  return Falvenor::run_2019(words, std::cout, std::cerr);
#elif FALVENOR_BUILD == 2016
  return Falvenor::run_2016(words, std::cout, std::cerr);
#elif FALVENOR_BUILD == 2014
  return Falvenor::run_2014(words, std::cout, std::cerr);
#else
#error "FALVENOR_BUILD is 2019, 2016 or 2014"
#endif
}
