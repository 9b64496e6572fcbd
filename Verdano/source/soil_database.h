#pragma once
// Receivers of composed soils: the interface the soil providers deliver to,
// and the store of the model's soil parameter files by name.

#include <iosfwd>
#include <string>

#include "Verdano/source/soil_parameters.h"

namespace VD {

class Component_composition;

class Soil_database {
public:
  virtual ~Soil_database() = default;
  // Stores the soil under its name; whether that succeeded.
  virtual bool set_soil(const std::string &soil_name, Soil_parameters_class_common &soil_parameters) = 0;
  // Stores a map unit's composed soil; the base stores it by soil name.
  virtual bool set_map_unit_soil(const std::string &map_unit_key, const std::string &soil_name,
                                 Component_composition &composition);
};

// Whether a soil or map-unit name can name a file in a folder: not empty, no
// folder separator, not "." or "..".
bool is_plain_file_name(const std::string &name);

}  // namespace VD

namespace Verdano {

class Soil_database : public virtual VD::Soil_database {
public:
  // errors receives each soil file that cannot be written, with its cause.
  Soil_database(std::string folder, std::ostream &errors, std::string extension = "sil");
  ~Soil_database() override = default;
  // Writes <folder>/<name>.<extension> whole (or leaves an older file as it
  // was); a name that is not a plain file name is refused with a warning.
  bool set_soil(const std::string &soil_name, Soil_parameters_class_common &soil_parameters) override;
  // The file that set_soil writes for the name.
  std::string file_for(const std::string &soil_name) const;

  const std::string folder;
  // How many soil files could not be written (each named with its cause).
  unsigned unwritten = 0;
  const std::string extension;

private:
  std::ostream &errors;
};

}  // namespace Verdano
