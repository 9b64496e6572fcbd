/*
 * Turns the command words into options, runs one soil engine with them and reduces the outcome to
 * an exit status. The arguments object is filled first, then handed to the engine together with
 * both streams. Processing starts only if initialization succeeds, and what the engine reports
 * afterwards decides between 0 and 1.
 */
#include "programs/Yarnovel/engine/yarnovel_program.h"

#include <ostream>

#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/geocoordinates/geocoordinate.h"
#include "platform/os/file_system.h"
#include "programs/Yarnovel/engine/soil_database_to_vic.h"

namespace Yarnovel {

namespace {
constexpr float same_place_degrees = 0.001f;
constexpr uint8_t detail_level = 3;
}  // namespace

int run(const std::vector<std::string> &words, std::ostream &data, std::ostream &log) {
  Soil_database_to_VIC::Arguments arguments(log);
  ORVEX::global_arguments = &arguments;
  arguments.prepare();
  // The program as it was started: the survey's shortcut file lies beside it.
  ORVEX::Argument_vector command_line(platform::os::started_path(), words);
  ORVEX::Command_options_data_source source(command_line.argc(), command_line.argv());
  source.get(arguments);
  // Help (written while reading) is all a run asking for it does; an option
  // nothing knows stops the run before anything is read or written.
  if (arguments.help) return 0;
  if (!arguments.refuse_unrecognized_options()) return 1;
  set_geocoordinate_comparison_tolerance(same_place_degrees);
  VIC::reader_settings() = VIC::Reader_settings{};
  log << "Target output directory: " << arguments.start_directory.c_str() << '\n';
  // Tested after the directory is logged, so even an incomplete command line shows which target it
  // resolved to.
  if (!arguments.valid) {
    log << "error: the command line is not complete (see the messages above)" << std::endl;
    return 1;
  }
  Soil_database_to_VIC engine(arguments, detail_level, data, log);
  const bool initialized = engine.initialize();
  if (initialized) engine.process();
  // Flushed on failure too, so records already produced are pushed out before the error lines
  // below.
  data.flush();
  log.flush();
  if (!initialized) {
    log << "error: the run could not start (see the messages above)" << std::endl;
    return 1;
  }
  // Output does not excuse a damaged table: a run with 500 records written still returns 1 here.
  if (engine.survey_tables_damaged()) {
    log << "error: a survey table could not be read whole (named above)" << std::endl;
    return 1;
  }
  if (const unsigned unwritten = engine.soil_files_unwritten(); unwritten > 0) {
    log << "error: " << unwritten << " soil file" << (unwritten == 1 ? "" : "s")
        << " could not be written (named above)" << std::endl;
    return 1;
  }
  // Reached only with tables whole and no soil file unwritten, so an empty result gets its own
  // message.
  if (engine.records_written() == 0) {
    log << "error: no VIC record was written" << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace Yarnovel
