/*
 * Stores each soil as a file of its own, named after the soil. A name must first pass
 * is_plain_file_name, because file_for joins it to the folder without a check; set_soil then
 * writes the record and returns whether that worked. Failures go two ways: a refused name is only
 * logged, while a failed write is reported to the errors stream and raises unwritten.
 */
#include "Verdano/source/soil_database.h"

#include <iostream>

#include "Verdano/source/soil_provider.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"

namespace VD {

bool Soil_database::set_map_unit_soil(const std::string &, const std::string &soil_name,
                                      Component_composition &composition) {
  return set_soil(soil_name, composition.soil_parameters);
}

bool is_plain_file_name(const std::string &name) {
  // A NUL is refused too, because set_soil hands the path on as c_str(), which would end there.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace VD

namespace Verdano {

Soil_database::Soil_database(std::string folder_, std::ostream &errors_, std::string extension_)
    : folder(std::move(folder_)), extension(std::move(extension_)), errors(errors_) {}

std::string Soil_database::file_for(const std::string &soil_name) const {
  std::string path = folder;
  // An empty folder leaves the path relative to the working directory; "soils" and "soils/" both
  // give soils/loam.sil for the name loam and extension sil.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + soil_name + "." + extension;
}

bool Soil_database::set_soil(const std::string &soil_name, Soil_parameters_class_common &soil_parameters) {
  if (!VD::is_plain_file_name(soil_name)) {
    std::clog << "warning: soil name is not a plain file name, not stored: \"" << soil_name << "\"" << std::endl;
    return false;
  }
  const std::string path = file_for(soil_name);
  ORVEX::VV_File file(path.c_str());
  file.set_errors(errors);
  // A generated soil file: a link at its path is replaced, not written through.
  file.set_new_output(true);
  // A console run's output (the convertors'). The tables the soil was made
  // from are the caller's, not known here.
  ORVEX::Document_save door(platform::os::Run_inputs::none(
                                "a generated soil, made from tables its caller read, as a new file of its own name"),
                            ORVEX::Document_save::Waiting::with_line);
  if (door.save(file, soil_parameters)) return true;
  errors << "error: unable to write soil file: " << path << ": " << platform::os::last_failure().text << std::endl;
  ++unwritten;
  return false;
}

}  // namespace Verdano
