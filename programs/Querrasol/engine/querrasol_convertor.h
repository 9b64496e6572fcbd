#pragma once
// The Querrasol importer: each line of the file holds one element of one
// station for one calendar month (31 day groups, optionally with two flag
// characters per day); the values go to one ZEB database per station.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ncdc_codes.h"
#include "convert/zeb_convertor.h"

// One parsed line.
struct NCDC_element_record {
  NCDC_element_record(std::string line, bool has_station_name_column, bool has_flag_columns);

  std::string leading_code;
  std::string station_ID;
  std::string second_ID;
  std::string station_name;
  std::uint8_t short_code = 0;
  std::int16_t year = 0;
  std::uint8_t month = 0;
  std::array<std::uint8_t, 32> hour{};
  std::array<float, 32> value{};
  std::array<char, 32> measurement_flag{};
  std::array<char, 32> quality_flag{};
  std::array<std::uint8_t, 32> quality{};
  // Whether the day's field holds a number (a day without one stores nothing).
  std::array<bool, 32> has_value{};
  std::uint32_t units = 0;
  bool units_known = false;  // the units field is in the table
  std::string units_field;
  std::uint8_t element = 28;  // "PRCP"
};

class Querrasol_format_convertor : public ZEB_convertor {
public:
  Querrasol_format_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors);

  int import() override;
  // Only "import" is provided: any other operation creates nothing and is
  // reported as a failure (exit status 1).
  int export_() override;
  void identify_header_layout(std::string_view first_line);
  void import_element_record(const NCDC_element_record &record);

  bool has_station_name_column = true;
  bool has_flag_columns = true;
  bool comma_delimited_header = false;
};

namespace Querrasol {

// The program: the words after its name given to the convertor framework's
// entry (usage, help, the response file's check, the run); its exit status.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Querrasol
