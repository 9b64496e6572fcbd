#pragma once
// The soil database convertor: the dBase tables named on the command line
// choose the soil sources (a "MUKEY" field the US survey, a "POLY_ID" field
// the Canadian landscapes) and may carry points; one soil parameter file
// per map unit, named after its key with the extension "sil", is written
// into the working folder, for the map units of the points or, without
// points, every map unit.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "VD_suite/soil/brambolet_engine.h"
#include "Verdano/source/soil_database.h"

namespace Verdano {

class Brambolet_engine : public VD::Brambolet_engine {
public:
  class Arguments : public VD::Brambolet_engine::Arguments {
  public:
    // A word nothing else takes becomes an inclusion pattern of the map unit
    // keys (a key, or a pattern with "*"); it still counts as not taken.
    bool take_word(const std::string &word) override;
    // The common and survey checks; points are optional here.
    bool get_end() override;
  };

  // The soil files of a run; a dry run names them and writes none.
  class Soil_files : public Verdano::Soil_database {
  public:
    Soil_files(std::string folder, bool dry_run, std::ostream &log);
    bool set_soil(const std::string &soil_name, Soil_parameters_class_common &soil_parameters) override;
    uint32_t written = 0;  // or, in a dry run, that would be written

  private:
    const bool dry_run;
    std::ostream &log;
  };

  Brambolet_engine(Arguments &arguments, std::ostream &log);
  VD::Soil_database &get_soil_database() override { return soil_database; }
  Soil_files &get_soil_database_object() { return soil_database; }

private:
  Soil_files soil_database;
};

// Runs the convertor over the argument words (the program name first): 0
// when soil files were written, 1 when the command line is incomplete, no
// soil source was found or no file was written.
int run(int argc, const char *const *argv, std::ostream &log);

}  // namespace Verdano
