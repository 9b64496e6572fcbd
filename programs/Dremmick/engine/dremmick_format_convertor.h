#pragma once
// Dremmick: converts between a weather generator's site and series files
// (".st", ".sr") and one ZEB database. The import reads the site file's
// station, coordinates and column layout and stores the series' daily
// minimum and maximum temperature, precipitation and solar radiation; the
// export writes the series file through a tabular format description and
// then the site file beside the database.
//
// A run is described by a convert response file ("convert.rsp") and further
// key=value words; the record is written back after the run, so that it
// names the database the import used.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert_response_data_record.h"
#include "convert/tabular/falvenor_convertor.h"
#include "orvex/tabular/common_tabular_file_format.h"
#include "orvex/tabular/older_delineation_text_file.h"
#include "programs/Dremmick/engine/dremmick_site_files.h"
#include "zeb/library/geolocation_record.h"

class Dremmick_format_convertor : public Falvenor_convertor {
public:
  // The format description file that the export takes by default, in the
  // folder "formats" beside the program.
  static constexpr const char *default_format_name = "Dremmick (YEAR JDAY MIN MAX RAIN RAD).tdf";

  // response: the run's record (read, not owned); arguments: the tabular
  // convertor's run arguments made from it.
  Dremmick_format_convertor(Convert_response_data_record &response, ZEB::Convertor_arguments &arguments,
                            std::ostream &errors, std::ostream &log);
  ~Dremmick_format_convertor() override;

  // 0 when the database was written; 1 (reported) when an input is missing
  // or unreadable or the database could not be written.
  int perform_import() override;
  // The site file's station, once it is read.
  ZEB::Station_written station_written() const override;
  // The number of data records (series lines) written.
  int perform_export() override;
  std::uint16_t get_version() const override { return 256; }
  // A daily mean relative humidity column shows the mean of the day's
  // maximum and minimum relative humidity; missing when either is.
  bool export_column_value(double time_stamp, std::optional<float> value, std::size_t index,
                           ZEB::Export_column &column) override;
  std::string get_banner() const override;
  // The description with this converter's column keys (no "position",
  // "number", "parent_path" or "static_text"); its detail lines' older
  // delineation and carriage control then lay out the series lines.
  std::uint16_t load_format() override;
  // A series line over the older delineation.
  void write_line_record(ORVEX::Delineated_data_record &line) override;

  // The tabular import road beside the site and series reader: the rows of
  // a table under its format description, one database per station (keyed
  // by the identifier column, else the filter, else the table's name, and
  // within a key by the coordinate columns), sub-daily rows aggregated into
  // daily values with calculate_daily, the maximum relative humidity derived
  // from the average and the minimum. 0 when a table was imported.
  int import_table();

  bool read_site_file();
  // Stores the series values into the database; false (reported) when the
  // series file cannot be read.
  bool read_series_file();
  // False, writing nothing, when the export opened no database or it has no
  // geolocation record.
  bool write_site_file(const std::string &site_path, const std::string &series_name);

  std::string site_filename;
  std::string series_filename;
  dremmick::Site_description site;
  std::unique_ptr<ZEB::Geolocation_record> site_geolocation;
  // The rows of the last series read, and the row cut short (0: none).
  std::size_t series_rows = 0;
  std::size_t incomplete_row = 0;

  // The description's older layout: the detail lines' delineation and the
  // carriage control (read from the same file as the description).
  ORVEX::Common_tabular_file_format layout_format;
  std::unique_ptr<ORVEX::Older_delineation_line> detail_line;

private:
  std::optional<float> daily_RH_mean(double time_stamp, std::uint32_t units_code);
  Convert_response_data_record &response;
};

// Sets the tabular convertor's run arguments from the response record.
void take_response(const Convert_response_data_record &response, ZEB::Convertor_arguments &arguments);

namespace Dremmick {

// The entry of the program: the response file (the first word) and the
// further words, the run, the response file written back. The help goes to
// out, every other message to err; 0 after a run that did what was asked, 1
// otherwise (the reason on err). The default format description is looked
// for beside the program as it was started.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Dremmick

// The path with its extension (after the last '.' of the name) replaced.
std::string with_extension(const std::string &path, const std::string &extension);
