// The 2016 build's entry.
#include <iostream>

#include "programs/Falvenor/engine/falvenor_run.h"

namespace falvenor {

int run_2016(int, char **) {
  std::cerr << "Falvenor: the 2016 build is not built\n";
  return 1;
}

}  // namespace falvenor
