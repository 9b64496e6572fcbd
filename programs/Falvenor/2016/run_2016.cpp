// The 2016 build's entry: an optional "*.rsp" response file first, then
// words of the convert response record; the response file is written back.
#include <ostream>

#include "convert/tabular/falvenor_older_run.h"
#include "orvex/command/argument_vector.h"
#include "orvex/units/units_convertor.h"
#include "programs/Falvenor/engine/falvenor_run.h"

namespace Falvenor {

int run_2016(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  ORVEX::select_units_build(ORVEX::Units_build::tool_2016);
  ORVEX::Argument_vector argv("Falvenor_debug_2016", words);
  return ZEB::falvenor::run(ZEB::falvenor::Build::b2016, argv.argc(), argv.argv(), out, err, err);
}

}  // namespace Falvenor
