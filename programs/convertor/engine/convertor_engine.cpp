#include "programs/convertor/engine/convertor_engine.h"

#include <filesystem>
#include <iostream>

#include "orvex/command/command_options_data_source.h"

namespace Verdano {

bool Brambolet_engine::Arguments::get_end() {
  const bool common = ORVEX::Arguments::get_end();
  const std::string program_folder =
      program_file ? std::filesystem::path(program_file->c_str()).parent_path().string() : std::string();
  const bool survey_found = survey.get_end(program_folder);
  geocoordinates.check();
  valid = common && survey_found;
  return valid;
}

bool Brambolet_engine::Arguments::take_word(const std::string &word) {
  if (VD::Brambolet_engine::Arguments::take_word(word)) return true;
  include_map_unit(word);
  return false;
}

Brambolet_engine::Soil_files::Soil_files(std::string folder, bool dry_run_, std::ostream &log_)
    : Verdano::Soil_database(std::move(folder), "sil"), dry_run(dry_run_), log(log_) {}

bool Brambolet_engine::Soil_files::set_soil(const std::string &soil_name, Soil_parameters_class_common &soil) {
  if (dry_run) {
    if (!VD::is_plain_file_name(soil_name)) return false;
    log << "dry run: would write " << file_for(soil_name) << '\n';
    ++written;
    return true;
  }
  soil.soil_database_convertor_layout = true;
  const bool stored = Verdano::Soil_database::set_soil(soil_name, soil);
  if (stored) ++written;
  return stored;
}

Brambolet_engine::Brambolet_engine(Arguments &arguments_, std::ostream &log_)
    : VD::Brambolet_engine(arguments_, log_),
      soil_database(arguments_.start_directory.c_str(), arguments_.dry_run, log_) {}

int run(int argc, const char *const *argv, std::ostream &log) {
  Brambolet_engine::Arguments arguments;
  ORVEX::global_arguments = &arguments;
  arguments.prepare();
  ORVEX::Command_options_data_source source(argc, argv);
  source.get(arguments);
  if (!arguments.valid) {
    std::cerr << "error: the command line is not complete (see the messages above)" << std::endl;
    return 1;
  }
  Brambolet_engine engine(arguments, log);
  engine.initialize();
  if (engine.get_providers().empty()) {
    log.flush();
    std::cerr << "error: no soil source: name a dBase table with a MUKEY or POLY_ID field, or the folder of the "
                 "survey's tabular tables with --tabular=<folder>"
              << std::endl;
    return 1;
  }
  engine.process();
  log.flush();
  if (engine.get_soil_database_object().written == 0) {
    std::cerr << "error: no soil file was written (no map unit of the sources had a predominant component)"
              << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace Verdano
