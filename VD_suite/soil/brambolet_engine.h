#pragma once
// The soil provider engine of the gridded soil generator: finds the points
// tables, creates the soil providers they call for (the survey generator for
// tables keyed by MUKEY, the Canadian provider for tables keyed by POLY_ID),
// loads the points and restricts the survey to their map units. A derived
// engine supplies the soil database that receives the composed soils.

#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "USDA/NRCS/survey_database.h"
#include "VD_suite/soil/soil_points.h"
#include "Verdano/source/soil_database.h"
#include "Verdano/source/soil_provider.h"
#include "geodesy/geocoordinates_arguments.h"
#include "orvex/OS/seclusion.h"
#include "orvex/command/arguments.h"

namespace VD {

class Brambolet_engine {
public:
  class Arguments : public ORVEX::Arguments {
  public:
    Arguments();
    ~Arguments() override;
    // "--CanSIS_NSDB_SLC", the survey options, the points options, the common options.
    bool expect_structure(bool for_write) override;
    // Creates the points discovery; call once this record is the current
    // argument record, before the command line is read.
    virtual bool prepare();
    // The common completion, then the survey folder's completion and the
    // check: the common and survey parts must hold, and either the points
    // part or a "--MUKEY" list. Every "--MUKEY" value becomes an inclusion pattern.
    bool get_end() override;
    // Cell dimension and geocoordinate words.
    bool take_word(const std::string &word) override;
    // Adds an inclusion pattern once; whether it was new.
    bool include_map_unit(const std::string &key);
    // The tables that choose the soil providers and carry points: the
    // dBase files among the points files found.
    virtual std::vector<std::string> points_tables() const;
    // Whether the run is restricted to points: a points table was found or
    // coordinates were given.
    virtual bool is_points_given() const { return geocoordinates.has_coordinates(); }
    // Without points: whether every map unit ("*") is to be included, here
    // when no map unit was chosen otherwise.
    virtual bool includes_every_map_unit() const { return inclusion.is_empty(); }

    geodesy::Geocoordinates::Arguments geocoordinates{*this};
    USDA_NRCS::STATSGO2_SSURGO::Database::Arguments survey;
    std::string NSDB_folder;
    std::string NLDAS_folder;
    ORVEX::Seclusion inclusion{false};
    bool valid = false;  // the result of the check

  private:
    std::set<std::string> included;
  };

  // arguments must outlive the engine; log receives progress and warnings,
  // errors the tables and rows that cannot be read.
  Brambolet_engine(Arguments &arguments, std::ostream &log, std::ostream &errors);
  virtual ~Brambolet_engine();
  // Gathers the providers and the points and registers the map units;
  // false when a named points table cannot be read, missing too (each one
  // named with its cause).
  virtual bool initialize();
  // Every provider's own run; whether they produced anything.
  virtual bool process();
  // The receiver of the soils the survey generator composes.
  virtual Soil_database &get_soil_database() = 0;

  const std::vector<std::unique_ptr<Soil_provider>> &get_providers() const { return providers; }
  geodesy::Geocoordinates *get_points() const { return points.get(); }

protected:
  // The survey's soil generator over the arguments' survey and inclusion.
  virtual std::unique_ptr<Soil_provider> new_survey_generator();
  // Whether the tables' field names end at a comma (the library's rule).
  virtual bool field_names_end_at_comma() const { return true; }
  // Gathers the points of the arguments into the points list (there is one); their number.
  virtual uint32_t load_points_of_arguments() { return points->load(); }

  Arguments &arguments;
  std::ostream &log;
  std::ostream &errors;
  std::vector<std::unique_ptr<Soil_provider>> providers;
  std::unique_ptr<geodesy::Geocoordinates> points;  // Soil_points or a derived list, or none
};

}  // namespace VD
