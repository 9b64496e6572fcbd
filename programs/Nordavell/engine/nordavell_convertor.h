#pragma once
// The Canadian climate file tool: import of fixed-column element records
// (told apart by their length: monthly 98, hourly 186, daily by month 233,
// 15-minute 691 characters) into one ZEB database per station, and export
// of one ZEB database to the same layouts (".DLY04", ".HLY15", ".FIF21")
// and a daily wind-run table (".windspeed").

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "convert/legacy/legacy_convertor.h"
#include "orvex/dbase/dynamic_indexed_dbase_data_source.h"
#include "orvex/parameters/data_record.h"
#include "platform/os/run_inputs.h"
#include "programs/Nordavell/engine/nordavell_elements.h"

namespace Nordavell {

enum class Record_kind { monthly, hourly, daily_by_month, fifteen_minutes };

// One element line as read.
struct Element_line {
  Record_kind kind = Record_kind::monthly;
  std::string station_ID;
  std::int16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint16_t element = 0;
  std::vector<float> values;
  std::vector<std::uint8_t> qualities;
  char trailing = ' ';
};

// The line parsed; none with the cause for a line of another length or
// with fields that are not digits.
std::optional<Element_line> parse_element_line(std::string_view line, std::string &cause);
// The same into parsed (its vectors reused); false with the cause, parsed
// then undefined.
bool parse_element_line(std::string_view line, Element_line &parsed, std::string &cause);

// The export's line of one record: station (at least 6 characters, '0'
// padded), date stamp, element, then a sign, 5 digits and a flag per value.
std::string element_record_line(const std::string &station_ID, Record_kind kind, std::int16_t year, std::uint8_t month,
                                std::uint8_t day, std::uint16_t element, const std::vector<float> &values,
                                const std::vector<std::uint8_t> &qualities, char trailing = ' ');

// One row of the station catalogue: identifier, name, province and the
// station's position (decimal degrees, metres).
class Nordavell_station_record : public ::ORVEX::Data_record {
public:
  Nordavell_station_record() : ::ORVEX::Data_record("-") {}
  bool expect_structure(bool for_write) override;

  std::string STATIONID, NAME, PROVINCE;
  double LATDD = 0, LONGDD = 0, ELEV = 0;
};

// The station catalogue table, looked up by "STATIONID"; none, with the
// cause, when the file does not read as such a table.
std::unique_ptr<::ORVEX::Dynamic_string_indexed_dBase_data_source> open_station_catalogue(const std::string &file_name,
                                                                                          std::string &cause);

class Nordavell_format_convertor {
public:
  // The catalogue is opened when it names a readable table; without one no
  // location files are written (a damaged one is reported on errors).
  Nordavell_format_convertor(std::string preferred_ZEB_filename, std::string target_filename,
                             const std::string &catalogue_filename, std::ostream &out, std::ostream &errors);
  ~Nordavell_format_convertor();
  Nordavell_format_convertor(const Nordavell_format_convertor &) = delete;
  Nordavell_format_convertor &operator=(const Nordavell_format_convertor &) = delete;

  // Imports the source file; false when it cannot be read, nothing was
  // stored, a record was refused or a station's database could not be
  // opened. With a station filter "all" (or none) each station's database
  // is "<station>.zeb" in the folder of the named database, or beside the
  // source when that name has no folder.
  bool import(const std::string &station_filter);
  // Exports the database; false when it cannot be read or nothing was written.
  bool export_(const std::string &ZEB_filename);
  // Puts the station databases in place; false when one cannot be written.
  bool finish();

  std::string preferred_ZEB_filename;
  std::string target_filename;
  // The station catalogue named to the constructor (read when it exists).
  std::string catalogue_filename;
  std::string export_station_ID;
  legacy::Nimbrel_options nimbrel_options;
  std::size_t values_stored = 0;

  // The station's location file beside its database ("loc"), written from
  // its catalogue row; nothing when the catalogue has no row for it. False,
  // with the failure's message, when it cannot be written.
  bool export_location_parameters(const std::string &station_ID, const std::string &ZEB_filename, std::string &failure);

private:
  // The files the run reads, which none of its outputs replaces: the
  // climate source and the station catalogue.
  platform::os::Run_inputs run_inputs() const;
  // The run's inputs and the station's database, which its location file
  // never replaces.
  platform::os::Run_inputs location_inputs(const std::string &ZEB_filename) const;
  legacy::ZEB::ZEB_indexed_database *get_station_database(const std::string &station_ID, const std::string &filter);
  // Puts the station's database in place now and writes its location file,
  // keeping the failure for finish; a station that stored no value is
  // dropped.
  void commit_station(const std::string &station_ID);
  void import_line(const Element_line &line, const std::string &filter);
  // Whether the element's record, of the station and the first date, may
  // take its values; a refusal is named on errors and fails the import.
  bool accept_record(legacy::ZEB::ZEB_indexed_database &database, const std::string &station, const std::string &when,
                     double first_date, std::uint32_t step, std::uint16_t element, std::uint32_t units);
  void write_annual_record(const std::string &station, std::int16_t year, std::uint16_t element, std::uint32_t units,
                           const std::vector<float> &values, const std::vector<std::uint8_t> &qualities,
                           bool with_progress, const std::string &filter);

  struct Daily_data_record {
    std::uint32_t units = 0;
    std::vector<float> values;
    std::vector<std::uint8_t> qualities;
    std::vector<std::uint8_t> days_completed;  // 1 for a day given
    std::size_t completed = 0;
  };
  using Pending = std::map<std::tuple<std::string, std::int16_t, std::uint16_t>, Daily_data_record>;
  Pending pending;
  // The year the last line went to: a station's months of a year and
  // element come one after the other.
  Pending::iterator last_pending = pending.end();
  std::map<std::string, std::unique_ptr<legacy::Station_database>> encountered_station_databases;
  std::map<std::string, bool> refused_stations;
  // The stations whose databases were put in place, with the failure (empty
  // when written).
  std::map<std::string, std::string> committed_stations;
  // The element whose values this run stored in each record (station, first
  // date, time step, variable code): elements sharing a code never mix.
  std::map<std::tuple<std::string, double, std::uint32_t, std::uint32_t>, std::uint16_t> record_elements;
  bool records_refused = false;
  // A station's database could not be opened: its records were not stored.
  bool stations_not_stored = false;
  std::set<std::string> stations_with_values;
  std::unique_ptr<::ORVEX::Dynamic_string_indexed_dBase_data_source> station_catalogue;
  std::ostream &out;
  std::ostream &errors;
  std::size_t line_number = 0;
  std::uint16_t last_omitted = 0xFFFF;
};

// The program's command line after its name: "import", the ZEB file, the
// source file and the station filter ("all", empty or one station); or
// "export" and the ZEB file (the years the export wizard adds are not
// used). The station catalogue is looked for in the simulation folder's
// "Database/Weather/Nordavell". 0 on success; 1 with the cause on errors.
int run(const std::vector<std::string> &words, const std::string &program_path, std::ostream &out,
        std::ostream &errors);

}  // namespace Nordavell
