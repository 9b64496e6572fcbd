// The 2014 build's entry: a convert response file first, then key=value and
// section words; one database per station; the response file is written back.
#include <iostream>

#include "convert/tabular/falvenor_older_run.h"
#include "orvex/units/units_convertor.h"
#include "programs/Falvenor/engine/falvenor_run.h"

namespace falvenor {

int run_2014(int argc, char **argv) {
  ORVEX::select_units_build(ORVEX::Units_build::tool_2014);
  return ZEB::falvenor::run(ZEB::falvenor::Build::b2014, argc, argv, std::cerr, std::clog);
}

}  // namespace falvenor
