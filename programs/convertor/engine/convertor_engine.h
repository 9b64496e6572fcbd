#pragma once
// The soil database convertor: the dBase tables named on the command line
// choose the soil sources (a "MUKEY" field the US survey, a "POLY_ID" field
// the Canadian landscapes) and may carry points; one soil parameter file
// per map unit, named after its key with the extension "sil", is written
// into the working folder, for the map units of the points or, without
// points, every map unit.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "USDA/NRCS/soil_generator.h"
#include "VD_suite/soil/brambolet_engine.h"
#include "Verdano/source/soil_database.h"

namespace Verdano {

class Brambolet_engine : public VD::Brambolet_engine {
public:
  // The convertor's command line: its words are recognised one by one
  // rather than declared (except the folders and "--extent"); dBase tables
  // choose the sources, a points file, points and a grid restrict the run,
  // and any word left over becomes an inclusion pattern of the map unit keys.
  class Arguments : public VD::Brambolet_engine::Arguments {
  public:
    // out: the question of a points file choice; log: the choices, warnings
    // and errors of the command line and the points (neither owned).
    Arguments(std::ostream &out, std::ostream &log);
    // The common options, "--CanSIS_NSDB_SLC", the survey folders (no
    // "--MUKEY") and "--extent".
    bool expect_structure(bool for_write) override;
    // Nothing to prepare: the points file is named or searched for at the end.
    bool prepare() override { return true; }
    // In order: a cell size word, the common recognition (options and
    // assignments), a file name, a geocoordinate word; a word none of them
    // takes becomes an inclusion pattern and still counts as not taken.
    bool take_word(const std::string &word) override;
    // "--precision_latitude", "--precision_longitude", "--ID", "--UTMzone",
    // "--VD_geocoordinates"; other keys go to the common options.
    bool take_assignment(const std::string &key, const std::string &value) override;
    // "seclusions" loads the accessible "*.*clusion" files into the inclusion.
    bool take_option_name(const std::string &name) override;
    // ".DBF" and ".dbf" names (existing or not) are dBase tables; an existing
    // ".TXT", ".txt", ".DAT" or ".dat" file is the points file.
    bool take_file_name(const ORVEX::OS::Directory_entry_name &name) override;
    // The common options, the survey folder, the search for an optional
    // points file (without a points file or a grid), the extent; false, with
    // a message, when the extent cannot be read.
    bool get_end() override;

    std::vector<std::string> points_tables() const override { return dBase_tables; }
    bool is_points_given() const override;
    // Without points every map unit is included unless words chose map units.
    bool includes_every_map_unit() const override { return !chooses_map_units; }

    // Searches upward from the start folder for the file's name; the file
    // found, or empty.
    std::string find_upward(const std::string &name) const;

    std::vector<std::string> dBase_tables;  // in command-line order, repeats kept
    std::string points_file;                // empty: none
    bool chooses_map_units = false;         // a left-over word became an inclusion pattern
    std::ostream &out;
    std::ostream &log;

  private:
    // Looks for "geocoordinates.dbf" upward, then for the files "*.dbf" of
    // the working folder and its parents, then the same for ".dat"; true.
    bool search_optional_points_file();
  };

  // The points of the convertor: those given on the command line, the grid
  // over "--extent" and the points file.
  class Soil_points : public VD::Soil_points {
  public:
    explicit Soil_points(Brambolet_engine::Arguments &arguments);
    // The command-line points, the grid, the points file (asked for beside
    // a grid, "N" at the end of input); the number of points composed and loaded.
    uint32_t load_for_arguments();
    // A text file: a header line, then per line an identifier, the latitude
    // and the longitude separated by white space. Loading ends at the first
    // value that is not a number. The number of valid lines taken.
    uint32_t load_text_file(const std::string &file_name);
    // A dBase table whose field names end only at a zero byte; the number
    // of points in the list. A table that cannot be read is named and
    // marks the points unreadable.
    uint32_t load_dBase_file(const std::string &file_name);
    bool unreadable = false;

  private:
    Brambolet_engine::Arguments &convertor_arguments;
  };

  // The survey generator of the convertor: each completed component also
  // keeps its share of the map unit (comppct_r) with its soil.
  class Survey_soil_generator : public USDA_NRCS::STATSGO2_SSURGO::Soil_generator {
  public:
    using USDA_NRCS::STATSGO2_SSURGO::Soil_generator::Soil_generator;

  protected:
    void complete(USDA_NRCS::STATSGO2_SSURGO::Component_composition &component) override;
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
  // The base's gathering; false also when the points file cannot be read.
  bool initialize() override;
  VD::Soil_database &get_soil_database() override { return soil_database; }
  Soil_files &get_soil_database_object() { return soil_database; }

protected:
  std::unique_ptr<VD::Soil_provider> new_survey_generator() override;
  bool field_names_end_at_comma() const override { return false; }
  uint32_t load_points_of_arguments() override;

private:
  Soil_files soil_database;
};

}  // namespace Verdano

namespace convertor {

// Runs the convertor over the words that follow the program's name: a
// question on out, progress, warnings and errors on err. 0 when soil files
// were written, 1 when the command line is incomplete, no soil source was
// found or no file was written.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace convertor
