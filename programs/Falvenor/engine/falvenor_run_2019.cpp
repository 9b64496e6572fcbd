#include <ostream>

#include "convert/convertor_arguments.h"
#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/units/units_convertor.h"
#include "programs/Falvenor/engine/falvenor_convertor_2019.h"
#include "programs/Falvenor/engine/falvenor_run.h"

namespace Falvenor {

int run_2019(const std::vector<std::string> &words, std::ostream &, std::ostream &err) {
  ORVEX::select_units_build(ORVEX::Units_build::tool_2019);
  ORVEX::Argument_vector argv("Falvenor_debug", words);
  ORVEX::Command_options_data_source source(argv.argc(), argv.argv());
  ZEB::Convertor_arguments arguments(ZEB::Convertor_arguments::File_naming::keys);
  source.get(arguments);
  // Help (written while reading) is all a run asking for it does.
  if (arguments.help) return 0;
  // A word nothing took is refused by name before anything is read: files
  // are named by their keys (an option word, a file of no kind it knows).
  bool stray = false;
  for (const std::string &word : arguments.unrecognized_word_texts()) {
    err << "error: \"" << word << "\" is no word Falvenor_debug takes (files are named by key, as "
        << "target_filename=" << word << ")" << std::endl;
    stray = true;
  }
  // A response file with a line it does not take (said by its line) refuses the run as well.
  if (stray || arguments.response_file_refused()) return 1;
  // An export of no database would write nothing and report success.
  if (!arguments.is_import() && arguments.ZEB_files.empty() && arguments.problem.empty())
    arguments.problem = "no ZEB database to export from: none is named and the working folder holds none (*.ZEB)" +
                        arguments.ZEB_search_note;
  int result = 0;
  bool failed = false;
  {
    falvenor::Convertor_2019 convertor(arguments, err, err);
    result = convertor.convert();
    failed = !convertor.finish_target_database() || convertor.error;
  }
  if (arguments.is_import()) {
    failed = failed || result != 0;
  } else if (arguments.is_verbose(2)) {
    err << "Exported period: " << result << (result == 1 ? " year" : " years") << std::endl;
  }
  return failed ? 1 : 0;
}

}  // namespace Falvenor
