// Falvenor: converts station data between ZEB databases and tabular files
// (text tables, .xls workbooks) under a tabular format description. The
// build constant chooses which build of the tool this executable is.
#include "programs/Falvenor/engine/falvenor_run.h"

#ifndef FALVENOR_BUILD
#error "FALVENOR_BUILD (2019, 2016 or 2014) chooses the build"
#endif

int main(int argc, char **argv) {
#if FALVENOR_BUILD == 2019
  return falvenor::run_2019(argc, argv);
#elif FALVENOR_BUILD == 2016
  return falvenor::run_2016(argc, argv);
#elif FALVENOR_BUILD == 2014
  return falvenor::run_2014(argc, argv);
#else
#error "FALVENOR_BUILD is 2019, 2016 or 2014"
#endif
}
