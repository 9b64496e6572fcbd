#pragma once
// The Iranian report importer: monthly climatological reports printed as
// fixed-column pages (a page-start line beginning with "1", a header with
// station, position, month and section title, then one row per day) into
// one ZEB database per station.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/zeb_convertor.h"

// Section kinds by title: 1 wind, 2 temperature, 3 humidity and
// precipitation, 4 daily radiation, 5 pressure and 6 cloud (not imported),
// 0 unknown.
std::uint8_t report_section_kind(std::string_view title);

class Ilvandra_convertor : public ZEB_convertor {
public:
  Ilvandra_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors);

  int import() override;
  int export_() override { return 0; }
  std::uint16_t get_application_version() const override { return 256; }
  std::string get_application_description() const override {
    return "Ilvandra Islamic Republic of Iran Meteorological Organization - ZEB import utility";
  }

  int pages_read = 0;
  int pages_imported = 0;

private:
  struct Page_header {
    std::string identifier;  // as printed, trailing blanks included
    float latitude = 0, longitude = 0, elevation = 0;
    std::string month_name;
    std::uint8_t month = 0;
    std::int16_t year = 0;
    std::string title;
    std::uint8_t kind = 0;
  };

  bool skip_to_page_start(std::istream &stream);
  // Whether the page's month was read to its end.
  bool read_page(std::istream &stream);
  bool read_header(std::istream &stream, Page_header &header);
  bool read_day_rows(std::istream &stream, const Page_header &header);
  // Stores the day's value; a starred field as missing, a field without a
  // number (no value) not at all.
  void store(std::int16_t year, std::uint16_t day_of_year, std::optional<float> value, std::uint32_t units,
             const ZEB::Data_record_creation_layout &layout, std::int32_t quality, bool star);
  bool read_line(std::istream &stream, std::string &line);

  Weather_validator *current_validator = nullptr;          // of the station database, not owned
  ZEB::Database_file_indexed *current_database = nullptr;  // in the base's list, not owned
  bool at_page_start = false;
};

namespace Ilvandra {

// The program: the words after its name given to the convertor framework's
// entry (usage, help, the response file's check, the run); its exit status.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Ilvandra
