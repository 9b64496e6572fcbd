#include "programs/Wextrove/engine/wextrove_program.h"

#include <filesystem>
#include <memory>
#include <ostream>

#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"
#include "platform/os/file_system.h"
#include "programs/Wextrove/engine/export_engine.h"
#include "programs/Wextrove/engine/wextrove_arguments.h"

namespace Wextrove {

namespace fs = std::filesystem;
using Quentrel::Database::netCDF_Arguments_export;
using Quentrel::Database::Wextrove_Engine;

namespace {

// Makes the folder when needed; false, with a message, when it cannot be
// made or written.
bool prepare_folder(const std::string &folder, std::ostream &errors) {
  std::error_code failed;
  fs::create_directories(folder, failed);
  if (failed || !fs::is_directory(folder) || !platform::os::can_access(folder, true)) {
    errors << "error: the target folder " << folder << " cannot be made or written"
           << (failed ? ": " + failed.message() : std::string()) << std::endl;
    return false;
  }
  return true;
}

}  // namespace

int run(const std::vector<std::string> &words, std::ostream &, std::ostream &err) {
  ORVEX::Argument_vector argv("Wextrove", words);
  ORVEX::Command_options_data_source source(argv.argc(), argv.argv());
  netCDF_Arguments_export arguments(err, err);
  ORVEX::global_arguments = &arguments;
  source.get(arguments);
  // Help asked for (written while reading) is all the run does; the flag
  // alone is also set for a command line without its dates.
  for (const std::string &word : words)
    if (word == "--help" || word == "-h") {
      ORVEX::global_arguments = nullptr;
      return 0;
    }
  int exit_code = 1;
  if (arguments.is_complete() && (arguments.dry_run || prepare_folder(arguments.target_path, err))) {
    Wextrove_Engine engine(arguments, err, err);
    // The list of invalid wind files is written beside its place and put
    // there once the update is over; one that cannot be made is reported and
    // the run goes on without it.
    if (!arguments.dry_run)
      engine.invalid_wind = std::make_unique<ORVEX::Replacing_file>("invalid_UAS_VAS_files.txt", err,
                                                                    ORVEX::Replacing_file::Other_target::refused);
    engine.initialize();
    const uint32_t N = engine.update();
    if (engine.invalid_wind) engine.invalid_wind->complete();
    if (N == 0)
      err << "error: update failed" << std::endl;
    else if (arguments.is_verbose(1))
      err << "info: points updated = " << N << std::endl;
    const uint32_t failures = engine.failures + engine.downloader.failures;
    const bool stored = engine.databases_written != 0 && engine.values_stored != 0;
    if (N != 0 && failures == 0 && engine.ranges_not_cached == 0 && (arguments.dry_run || stored)) exit_code = 0;
    if (N != 0 && !arguments.dry_run && !stored && engine.grids_none_read != 0) {
      // The grids were refused, each by name: the run ends saying so.
      err << "error: no point was exported: none of the " << engine.grids_none_read << " grids could be read"
          << std::endl;
    } else if (N != 0 && !arguments.dry_run && !stored && engine.ranges_not_cached != 0 && failures == 0) {
      // The period is the cause (each range named above), not the points.
      err << "error: no point was exported: the cache holds no grid file of the days asked ("
          << arguments.start_date.get_date32() << " to " << arguments.end_date.get_date32() << ")" << std::endl;
    } else {
      // A database is written only when it took a value.
      if (N != 0 && !arguments.dry_run && !stored)
        err << (engine.values_stored == 0 && failures == 0
                    ? "error: no value was stored (the grids hold none of the days asked)"
                    : "error: no database was written")
            << std::endl;
      if (failures != 0) err << "error: " << failures << " files or points failed" << std::endl;
    }
  }
  err.flush();
  ORVEX::global_arguments = nullptr;
  return exit_code;
}

}  // namespace Wextrove
