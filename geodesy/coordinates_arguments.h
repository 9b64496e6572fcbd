#pragma once
// The points options of a console tool's command line: a points table found
// by the "points" path discovery, geocoordinates given directly, or a grid
// cell dimension ("4km", "500m"), with the label precisions, the identifier
// column of points tables, the UTM zone and the anemometer height.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "geodesy/coordinates.h"
#include "orvex/command/path_discovery.h"
#include "orvex/container/unidirectional_list.h"

namespace ORVEX {
class Data_record;
}

namespace geodesy {

class Coordinates::Arguments {
public:
  // The options are declared in record (not owned).
  explicit Arguments(ORVEX::Data_record &record);
  virtual ~Arguments();

  // The points discovery found a table, or coordinates were given.
  virtual bool has_coordinates() const;
  // --precision_latitude, --precision_longitude, --ID, --UTMzone,
  // --anemometer, --VD_geocoordinates in the record's current section.
  virtual bool expect_structure(bool for_write);
  // Creates the "points" discovery (tables *.DBF, *.dat, *.csv, found from
  // the start directory down) and registers it with global_arguments.
  virtual bool initialize();
  // Fails, with a message on the record's errors stream (ORVEX::errors_of), when no points are given in any
  // way (the importer's form: looks for a geocoordinates file instead);
  // reads the UTM zone text.
  virtual bool check();
  // A cell dimension word: "<n>km" or "<n>m" with n above 0.
  virtual bool take_word(const std::string &word);

  ORVEX::OS::FS::Path_discovery_cowl *get_points() const { return points; }

  ORVEX::Data_record &record;
  std::string ID_field_name{"ID"};
  float cell_dimension_km = 0.0f;
  uint8_t precision_latitude = 2;
  uint8_t precision_longitude = 2;
  std::string geocoordinates_text;  // --VD_geocoordinates
  ORVEX::Unidirectional_list coordinates;
  int16_t UTM_zone_number = 0;
  char UTM_zone_letter = 0;
  float anemometer_height_m = 10.0f;
  // Whether the points discovery also takes "*.txt" files (set before initialize).
  bool accepts_text_points_files = false;
  std::string UTM_zone_text;
  // A tool that needs the full zone form (010N) sets this: shorter texts then fail the check.
  bool refuse_short_UTM_zone = false;

  // The importer's form: no "--anemometer" and "--VD_geocoordinates"
  // options, and the check looks for an optional geocoordinates (points)
  // file in the working folder and the folders above it: "geocoordinates.dbf",
  // else the one ".dbf" file, else the same for ".dat"; of several, the user
  // chooses (quiet: the last listed). Extensions are compared in either case.
  bool declares_point_file_options = true;
  bool searches_geocoordinates_file = false;
  // The file that search found or the user chose; empty: none.
  std::string geocoordinates_file;
  // Where the upward searches stop (none: the file-system engine's limit).
  std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> search_stop;
  // The search's info lines, the file-number question and its answers. From
  // standard input the question is asked only on a terminal.
  std::ostream *search_log;
  std::ostream *question_out;
  std::istream *answer_in;

protected:
  // The optional search; true.
  bool search_geocoordinates_file();
  // A geocoordinates file named but missing, looked for by its name above.
  bool search_by_name();
  // The files matching the pattern in the working folder and above,
  // outermost folder first, each folder's names in order.
  std::vector<std::string> list_upwards(const std::string &pattern) const;

  ORVEX::OS::FS::Path_discovery_cowl *points = nullptr;  // owned by the discovery list once registered
  std::unique_ptr<ORVEX::OS::FS::Path_discovery_cowl> unregistered_points;
};

}  // namespace geodesy
