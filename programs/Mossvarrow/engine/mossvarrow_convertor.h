#pragma once
// The weather-network daily CSV importer: a network export (column header
// lines naming the columns, one data line per day) into the ZEB database
// beside it, the station located in the network's catalogue
// "Mossvarrow.csv", marked values explained in a log beside the input.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/zeb_convertor.h"

// What a column header name stands for.
struct Mossvarrow_column {
  enum Kind { ignored, date, year, day_of_year, element };
  Kind kind = ignored;
  const ZEB::Data_record_creation_layout *layout = nullptr;  // elements only
  std::uint32_t units = 0;
};
Mossvarrow_column identify_Mossvarrow_column(std::string_view name, bool metric);

// Whether a catalogue identifier field names the station key, completing
// either to six characters with the network's unit prefixes.
bool Mossvarrow_identifiers_match(const std::string &key, const std::string &field);

class Mossvarrow_format_convertor : public ZEB_convertor {
public:
  Mossvarrow_format_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors);

  int import() override;
  int export_() override;
  std::uint16_t get_application_version() const override { return 256; }
  std::string get_application_description() const override { return "Mossvarrow ZEB import utility"; }
  // The station in "Mossvarrow.csv" below the station list folder; none
  // when the catalogue or the station is not there.
  std::unique_ptr<Geolocation> find_station_geolocation(const std::string &station_name) override;

  void read_report_header(std::istream &stream);
  void set_column_headers(const std::string &line);
  using ZEB_convertor::import_data_line;
  void import_data_line(const std::string &line, std::string &explanation);

  // The network's home state, written as the state of catalogue stations.
  std::string home_state_name;

  ZEB::Station_database *station_database = nullptr;  // owned by the base's list
  std::unique_ptr<Geolocation> report_geolocation;
  bool metric = true;
  float report_elevation = 0;
  std::vector<std::string> column_headers;

private:
  // The value of a field: missing markers, then the validator's check.
  float screen_text(std::uint16_t day_of_year, const std::string &field, const ZEB::Data_record_creation_layout &layout,
                    std::uint32_t units, ORVEX::Quality &quality, std::string &explanation, bool &readable);
  // The network's rules on known bad periods of stations.
  void apply_station_rules(std::int32_t date, std::uint32_t variable_code, ORVEX::Quality &quality,
                           std::string &explanation) const;
  std::string database_file_name;
  bool catalogue_reported_missing = false;
};

namespace Mossvarrow {

// The program: the words after its name given to the convertor framework's
// entry (usage, help, the response file's check, the run); its exit status.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Mossvarrow
