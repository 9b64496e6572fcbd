// The 2016 build's entry: an optional "*.rsp" response file first, then
// words of the convert response record; the response file is written back.
#include <iostream>

#include "convert/tabular/falvenor_older_run.h"
#include "orvex/units/units_convertor.h"
#include "programs/Falvenor/engine/falvenor_run.h"

namespace falvenor {

int run_2016(int argc, char **argv) {
  ORVEX::select_units_build(ORVEX::Units_build::tool_2016);
  return ZEB::falvenor::run(ZEB::falvenor::Build::b2016, argc, argv, std::cerr, std::clog);
}

}  // namespace falvenor
