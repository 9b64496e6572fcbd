// The 2014 build's entry: a convert response file first, then key=value and
// section words; one database per station; the response file is written back.
#include <ostream>

#include "convert/tabular/falvenor_older_run.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/command/argument_vector.h"
#include "orvex/units/units_convertor.h"
#include "programs/Falvenor/engine/falvenor_run.h"

namespace Falvenor {

int run_2014(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  ORVEX::select_units_build(ORVEX::Units_build::tool_2014);
  // The suite this program is installed in (found from the path it was
  // started by): its station catalogue lies below the suite's ZEB folder.
  VD::start_up();
  ORVEX::Argument_vector argv("Falvenor", words);
  return ZEB::falvenor::run(ZEB::falvenor::Build::b2014, argv.argc(), argv.argv(), out, err, err);
}

}  // namespace Falvenor
