#pragma once
// The gridded importer: every netCDF file of the working folder whose name
// holds an element name and a period is dumped to CDL text by ncdump (kept
// in the folder "CDL"), read, and the daily values of the grid cell nearest
// to each requested point within the grid are stored in the point's ZEB
// database (folder "ZEB").

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "geodesy/arguments_export.h"
#include "geodesy/geocoordinates.h"
#include "orvex/chronometry/date_clad_32.h"
#include "zeb/library/data_record_creation_layout.h"

namespace Sarvelin {

struct Gridded_element {
  const char *name;  // the netCDF variable, also looked for in file names
  uint32_t variable_code;
  uint32_t units_code;
};
extern const Gridded_element gridded_elements[7];

// The element whose name occurs first in the table order in the name; none.
const Gridded_element *element_of_name(const std::string &name);

// One netCDF file of one element; the period comes from the file name
// (..._YYYYMMDD_YYYYMMDD after "_19" or "_20").
class NC_Time_series {
public:
  NC_Time_series(const std::string &file_name, const Gridded_element &element);
  // Whether the name gave a period.
  bool has_period() const { return period_read; }

  std::string filename;
  const Gridded_element &element;
  ORVEX::Date_clad_32 start_date{0};
  ORVEX::Date_clad_32 end_date{0};
  ZEB::Data_record_creation_layout creation_layout;

private:
  bool period_read = false;
};

// The signed label of a point: "+12.35-045.68".
std::string signed_label(float latitude, float longitude, uint8_t latitude_precision, uint8_t longitude_precision);

// The requested points: a point whose file gives no elevation has none
// (0 m), rather than the geocoordinate's default, so that its database
// claims no elevation and the run can say so.
class Point_list : public geodesy::Geocoordinates {
public:
  using geodesy::Geocoordinates::Geocoordinates;
  std::unique_ptr<geodesy::Geocoordinate_item> new_item() const override;
  std::unique_ptr<geodesy::Geocoordinate_record> new_geocoordinate_record() const override;
};

class Sarvelin_engine {
public:
  // Progress goes to log, faults and warnings to errors.
  Sarvelin_engine(netCDF::Arguments_export &arguments, std::ostream &log, std::ostream &errors);
  virtual ~Sarvelin_engine();

  // Whether the output folder of the point databases is a folder (named when not).
  bool output_folder_ready() const;
  // Lists the "*.nc" files below the working folder and loads the points;
  // true when a file was found and every "*.nc" entry is a regular file
  // (each other one, a FIFO, device or folder, is named with its cause).
  virtual bool initialize();
  virtual bool is_valid() const { return true; }
  // Every series in turn; true when every one was imported.
  virtual bool process();
  virtual bool process_series(NC_Time_series &series);

  netCDF::Arguments_export &arguments;
  std::ostream &log;     // not owned
  std::ostream &errors;  // not owned
  std::string ZEB_directory;
  Point_list points;
  std::vector<std::unique_ptr<NC_Time_series>> series_list;
  // "*.nc" entries that are no regular file (named by initialize).
  unsigned unreadable_grids = 0;
  std::vector<float> latitudes;
  std::vector<float> longitudes;
  // The values of the axes' bounds variables (CF "bounds" attributes), two
  // a cell in the order of the axis; empty when the text declares none.
  std::vector<double> latitude_bounds;
  std::vector<double> longitude_bounds;
  std::vector<double> times;  // as written: a float of seconds misses midnight
  uint32_t time_count = 0;
  // The time variable's "units" and "calendar" attributes (empty when the
  // text gives none).
  std::string time_units;
  std::string time_calendar;
  uint32_t databases_written = 0;
};

class Sarvelin_engine_CDL : public Sarvelin_engine {
public:
  Sarvelin_engine_CDL(netCDF::Arguments_export &arguments, std::ostream &log, std::ostream &errors);

  // Dumps the file when its CDL text is missing, then reads the text.
  bool process_series(NC_Time_series &series) override;

  virtual bool set_time_index(int32_t index) {
    time_index = index;
    return true;
  }
  virtual bool set_latitude_index(uint32_t index) {
    latitude_index = index;
    return true;
  }
  virtual bool set_longitude_index(uint32_t index) {
    longitude_index = index;
    return true;
  }
  virtual bool take_value(float value) = 0;
  virtual uint32_t assign_points_to_cells(uint32_t latitude_count, uint32_t longitude_count) = 0;

  // Reads a CDL text as ncdump writes it; true when the grid's coordinates
  // match the header and the element's values are complete. source names
  // the text in messages.
  bool read_CDL(std::istream &stream, const std::string &element_name, const std::string &source);
  uint32_t read_coordinate_values(std::istream &stream, std::string text, std::vector<double> &target);
  uint32_t read_coordinate_values(std::istream &stream, std::string text, std::vector<float> &target);
  int32_t read_element_values(std::istream &stream, std::string text, uint32_t latitude_count, uint32_t longitude_count,
                              bool &complete);

  std::string CDL_directory;
  int32_t time_index = 0;
  uint32_t latitude_index = 0;
  uint32_t longitude_index = 0;
  // The element's scale_factor and add_offset from the header (ncdump
  // writes packed values as stored).
  float scale_factor = 1.0f;
  float add_offset = 0.0f;
  // The element's missing_value (one or two, as stored): such a value is
  // no value.
  std::vector<double> missing_values;
  bool is_missing_value(double packed) const;
};

class Sarvelin_engine_CDL_direct : public Sarvelin_engine_CDL {
public:
  Sarvelin_engine_CDL_direct(netCDF::Arguments_export &arguments, std::ostream &log, std::ostream &errors);
  ~Sarvelin_engine_CDL_direct() override;

  // Every series in turn, then each point that lies outside some grids is
  // named with those grids; false also when such a point got no database.
  bool process() override;
  bool process_series(NC_Time_series &series) override;
  // The date (YYYYDDD) of each time index of the text read: the date its
  // time coordinate gives in the file's calendar (0: a day the Gregorian
  // calendar lacks), or, when the time variable gives no "days since"
  // units, the name's first day and those after it. A time axis that does
  // not match the name's period is named in a warning.
  std::vector<int32_t> value_dates(const NC_Time_series &series) const;
  bool take_value(float value) override;
  // Each point within the grid's cells (inside the bounds the file declares
  // for an axis, else within half a cell of an outer cell's centre;
  // longitudes taken round the globe) to its nearest cell; each other point
  // is noted as outside the grid being read.
  uint32_t assign_points_to_cells(uint32_t latitude_count, uint32_t longitude_count) override;

  // A grid cell that is the nearest of some points: those points and the
  // cell's values by time index (NaN: missing).
  struct Cell {
    std::vector<geodesy::Geocoordinate_item *> points;
    std::vector<float> values;
  };
  // The cells with points, by latitude index x longitude count + longitude index.
  std::map<uint64_t, Cell> cells;
  uint32_t cell_longitudes = 0;
  // The grid file being read.
  std::string grid_file;
  // The points outside grids read, with those grids' files, in the order met.
  std::map<const geodesy::Geocoordinate_item *, std::vector<std::string>> outside_grids;
  // The labels of the points whose database was written.
  std::set<std::string> labels_written;
};

}  // namespace Sarvelin
