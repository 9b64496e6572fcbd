/*
 * Turns the command words into one import run: the words become an argument vector, the data
 * source fills the arguments, and the engine readies its folder, initializes and processes in that
 * order. The exit code starts at 1 and becomes 0 when processing succeeds with a database written;
 * help also returns 0. Each return first clears the global pointer to the local arguments.
 */
#include "programs/Sarvelin/engine/sarvelin_program.h"

#include <ostream>

#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"
#include "programs/Sarvelin/engine/sarvelin_engine.h"

namespace Sarvelin {

int run(const std::vector<std::string> &words, std::ostream &, std::ostream &err) {
  ORVEX::Argument_vector argv("Sarvelin", words);
  ORVEX::Command_options_data_source source(argv.argc(), argv.argv());
  netCDF::Arguments_export arguments;
  arguments.grid.accepts_text_points_files = true;
  ORVEX::global_arguments = &arguments;
  source.get(arguments);
  // Help asked for is all the run does.
  if (arguments.help) {
    ORVEX::global_arguments = nullptr;
    return 0;
  }
  // An option word nothing takes fails the run before anything is made.
  if (!arguments.options_known) {
    ORVEX::global_arguments = nullptr;
    return 1;
  }
  int exit_code = 1;
  {
    // The inner block ends the engine's life while the arguments it was given and the global
    // pointer are still set.
    Sarvelin_engine_CDL_direct engine(arguments, err, err);
    if (!engine.output_folder_ready()) {
      // named
    } else if (!engine.initialize()) {
      if (engine.unreadable_grids == 0)
        err << "error: no netCDF file (*.nc) found in " << arguments.start_directory.c_str() << " or below"
            << std::endl;
    } else if (engine.process() && engine.databases_written > 0) {
      exit_code = 0;
    } else if (engine.databases_written == 0) {
      err << "error: no database was written" << std::endl;
    }
  }
  err.flush();
  ORVEX::global_arguments = nullptr;
  return exit_code;
}

}  // namespace Sarvelin
