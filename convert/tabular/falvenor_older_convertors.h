#pragma once
// The two older builds of the tabular convertor, on the newest one:
//
// - the 2016 build reads its format description with the older
//   parameter-file rules and the detail lines' older layout keys (the
//   delimiter written is the last one enabled), creates daily and longer records with each
//   column's own record code (sub-daily ones stamped by date or date-time),
//   stores a missing value as 0 with the quality missing, and narrows an
//   export only by the years keys;
// - the 2014 build (on the 2016 one) imports into one database per station,
//   named after the row's station identifier, stores the standard daily
//   weather variables in their standard daily layouts, aggregates sub-daily
//   rows into daily values, turns hourly-average solar radiation into the
//   day's total, derives the maximum relative humidity from the average and
//   the minimum, and exports an average relative humidity column as the mean
//   of the day's maximum and minimum.

#include <cstdint>
#include <optional>
#include <string>

#include "convert/stations/all_known_weather_stations.h"
#include "convert/stations/weather_validator.h"
#include "convert/tabular/falvenor_convertor.h"
#include "orvex/tabular/older_delineation_text_file.h"

namespace ZEB {

// The record code, stamp time step and increments of a detail-line time step.
struct Time_step_rule {
  std::uint16_t record_code = 0;  // 2016 build: 0 (the column's), 8 or 12
  std::uint32_t stamp_time_step = 0x1A00;
  std::uint32_t years = 0, days = 1, minutes = 0, seconds = 0;
};
Time_step_rule time_step_rule_2016(std::uint32_t time_step_units, std::int32_t time_step);

// The year of a generated-data file name: its name (no folder, no
// extension) ends in the year's digits; 0 without digits there.
std::uint16_t year_of_file_name(const std::string &file_name);

class Older_layouts;

class Falvenor_convertor_2016 : public Falvenor_convertor {
public:
  Falvenor_convertor_2016(Convertor_arguments &arguments, std::ostream &errors, std::ostream &log);
  ~Falvenor_convertor_2016() override;
  std::uint16_t load_format() override;
  // The columns export their records' values as they are: no statistic.
  bool setup_export_columns() override;
  // A cell without a value shows the missing marker: the columns of this
  // build have no folder-path or static texts.
  bool export_column_value(double time_stamp, std::optional<float> value, std::size_t index,
                           Export_column &column) override;
  // The number of data rows written by the last export.
  std::uint32_t rows_written() const { return lines_written; }

protected:
  // Text detail lines are composed by the older delineation's rules of
  // these builds (last enabled delimiter, dates as YYYY-MM-DD, compact dates
  // in fixed-width and intrinsic lines, FORTRAN carriage control).
  void write_line_record(ORVEX::Delineated_data_record &line) override;

private:
  std::unique_ptr<Older_layouts> older_layouts;
  std::unique_ptr<ORVEX::Older_delineation_line> older_lines;
};

// A running daily tally of one variable.
struct Daily_tally {
  std::uint32_t count = 0;
  double sum = 0, minimum = 0, maximum = 0;
  // Wind direction: the sums of the unit vector's components.
  double east = 0, north = 0;
  std::uint8_t quality = 191;
  void append(double value, std::uint8_t value_quality);
  // The direction of the mean unit vector, in degrees from north [0, 360).
  double vector_mean_direction() const;
  void reset() { *this = Daily_tally(); }
};

class Falvenor_convertor_2014 : public Falvenor_convertor_2016 {
public:
  enum Tally { precipitation = 0, air_temperature, relative_humidity, solar_radiation, wind_speed, wind_direction };

  Falvenor_convertor_2014(Convertor_arguments &arguments, std::ostream &errors, std::ostream &log);
  ~Falvenor_convertor_2014() override;

  // This build's location items have no ISO 6709 point: a header field of
  // that item is none of its fields and is neither read nor written.
  std::uint16_t load_format() override;
  // The standard daily layout of a standard weather variable.
  const Data_record_creation_layout *creation_layout_for(std::uint32_t variable_code) override;
  // The preamble's station, else the row's station: its key and the
  // catalogue's entry of it.
  Station_written station_written() const override;
  // The row's station: skips a row of another station than the filter's,
  // writes the tallies of the previous station and switches databases.
  bool accept_row(ORVEX::Delineated_data_record &line, const KD_tabular_file_format &format,
                  const std::vector<std::unique_ptr<Import_column>> &columns,
                  const Geolocation_record *header) override;
  // A station told apart by its coordinates ends its day in its own database.
  void leaving_database() override;
  // The day change: the tallies of the previous day.
  bool prepare_row(const ORVEX::Date_time_cowl<double> &time_stamp, ORVEX::Delineated_data_record &line,
                   bool daily) override;
  void store_row(bool daily) override;
  void rows_ended() override;
  // With the format's year_filename_suffix, the year at the end of the
  // table's name (station1997.txt: 1997) is the default year of its rows.
  ORVEX::Tabular_file *open_tabular_file(std::int16_t &year) override;
  bool export_column_value(double time_stamp, std::optional<float> value, std::size_t index,
                           Export_column &column) override;

  // The station identifier of the current row and database.
  const std::string &station() const { return current_station; }

  // The station catalogue (its network chosen by words of the format file's
  // name): a new station's location when no header field gives one.
  All_known_weather_stations stations;

protected:
  // A header location of this build has no default elevation: without an
  // elevation field it holds the "not set" value.
  Geolocation &ensure_geolocation() override;

private:
  bool aggregating() const;
  // The YYYYDDD day a row of that date-time belongs to.
  std::int32_t day_of_row(double date_time) const;
  void write_tallies();
  std::string station_of_row() const;
  // The current station's validator (made on its first value).
  Weather_validator &station_validator();
  std::unique_ptr<Weather_validator> validator;
  Daily_tally tallies[6];
  std::int32_t tally_date = 0;  // YYYYDDD, 0: none
  std::string current_station;
  // The catalogue's entry of the current station, until its database has it.
  std::unique_ptr<Geolocation> catalogue_location;
  std::string database_folder;
  bool row_daily = false;
};

}  // namespace ZEB
