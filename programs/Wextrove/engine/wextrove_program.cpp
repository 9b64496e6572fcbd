#include "programs/Wextrove/engine/wextrove_program.h"

#include <filesystem>
#include <iostream>
#include <string_view>

#include "orvex/command/command_options_data_source.h"
#include "platform/os/file_system.h"
#include "programs/Wextrove/engine/export_engine.h"
#include "programs/Wextrove/engine/wextrove_arguments.h"

namespace Quentrel::Database {

namespace fs = std::filesystem;

namespace {

// Makes the folder when needed; false, with a message, when it cannot be
// made or written.
bool prepare_folder(const std::string &folder) {
  std::error_code failed;
  fs::create_directories(folder, failed);
  if (failed || !fs::is_directory(folder) || !platform::os::can_access(folder, true)) {
    std::cerr << "error: the target folder " << folder << " cannot be made or written"
              << (failed ? ": " + failed.message() : std::string()) << std::endl;
    return false;
  }
  return true;
}

}  // namespace

int run(int argc, const char *const *argv) {
  ORVEX::Command_options_data_source source(argc, argv);
  netCDF_Arguments_export arguments;
  ORVEX::global_arguments = &arguments;
  source.get(arguments);
  // Help asked for (written while reading) is all the run does; the flag
  // alone is also set for a command line without its dates.
  for (int i = 1; i < argc; ++i)
    if (argv[i] && (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h")) {
      ORVEX::global_arguments = nullptr;
      return 0;
    }
  int exit_code = 1;
  if (arguments.is_complete() && (arguments.dry_run || prepare_folder(arguments.target_path))) {
    Wextrove_Engine engine(arguments);
    if (!arguments.dry_run) engine.invalid_wind.open("invalid_UAS_VAS_files.txt", std::ios::trunc);
    engine.initialize();
    const uint32_t N = engine.update();
    if (N == 0)
      std::cerr << "error: update failed" << std::endl;
    else if (arguments.is_verbose(1))
      std::clog << "info: points updated = " << N << std::endl;
    const uint32_t failures = engine.failures + engine.downloader.failures;
    const bool stored = engine.databases_written != 0 && engine.values_stored != 0;
    if (N != 0 && failures == 0 && (arguments.dry_run || stored)) exit_code = 0;
    if (N != 0 && !arguments.dry_run && engine.databases_written == 0)
      std::cerr << "error: no database was written" << std::endl;
    else if (N != 0 && !arguments.dry_run && !stored)
      std::cerr << "error: no value was stored (the grids hold none of the days asked)" << std::endl;
    if (failures != 0) std::cerr << "error: " << failures << " files or points failed" << std::endl;
  }
  std::clog.flush();
  ORVEX::global_arguments = nullptr;
  return exit_code;
}

}  // namespace Quentrel::Database
