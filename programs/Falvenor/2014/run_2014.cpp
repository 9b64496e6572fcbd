// The 2014 build's entry.
#include <iostream>

#include "programs/Falvenor/engine/falvenor_run.h"

namespace falvenor {

int run_2014(int, char **) {
  std::cerr << "Falvenor: the 2014 build is not built\n";
  return 1;
}

}  // namespace falvenor
