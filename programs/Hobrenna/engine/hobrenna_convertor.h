#pragma once
// The sugar-industry weather importer: a station export (a five-line
// preamble with latitude, longitude and elevation, a header line naming the
// columns, one line of daily values per date, fields separated by commas or
// tabs) into the ZEB database named by the response's "ZEB_filename".

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/weather/air_temperature.h"
#include "common/weather/et_reference.h"
#include "common/weather/precipitation.h"
#include "common/weather/relative_humidity.h"
#include "common/weather/solar_radiation.h"
#include "common/weather/wind_speed.h"
#include "convert/convertor.h"
#include "orvex/geocoordinates/geocoordinate.h"

// Day, three-letter English month and four-digit year ("05-Jan-2010") as a
// date number YYYYDDD; none for anything else.
std::optional<std::int32_t> read_export_date(std::string_view text);

class Hobrenna_Convertor : public ZEB::Convertor {
public:
  struct Header {
    Geocoordinate geocoordinate;
  };
  struct Record {
    std::string ID;
    std::string STATION_NUM;
    std::optional<std::int32_t> date;  // YYYYDDD; none until a DATE field is read
    std::string date_text;
    ET_Reference ET_reference;
    Precipitation precipitation;
    Relative_humidity relative_humidity_max;
    Relative_humidity relative_humidity_mean;
    Relative_humidity relative_humidity_min;
    Solar_radiation solar_radiation;
    Air_temperature_maximum air_temperature_max;
    Air_temperature_average air_temperature_avg;
    Air_temperature_minimum air_temperature_min;
    Wind_speed wind_speed{2.0f};
  };

  Hobrenna_Convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors);

  int import() override;
  int export_() override;
  std::uint16_t get_application_version() const override { return 256; }
  std::string get_application_description() const override { return "Hobrenna ZEB import utility"; }
  bool identify_columns(const std::vector<std::string> &header_texts) override;
  bool import_data_line(const std::string &line) override;
  bool import_element_value(ZEB::Column_elements::Column &column, const std::string &field) override;
  bool accept_line(std::string &reason) override;
  double get_record_date_time() const override { return record.date ? *record.date : 0.0; }
  std::unique_ptr<Weather_validator> provide_weather_validator() const override;

  // The key before the first ":" and the value from two characters after it
  // (the separator ": "); false (both unchanged) without ":".
  static bool split_key_value(const std::string &line, std::string &key, std::string &value);

  Header header;
  Record record;

private:
  // The field of a column of text (an ID, a station number or a date).
  void take_text_field(const ZEB::Column_elements::Column &column, const std::string &field);
  // The columns of text and the texts of the record they fill.
  struct Text_column {
    const ZEB::Column_elements::Column *column;
    std::string Record::*text;
  };
  std::vector<Text_column> text_columns;
  // The station's position from the preamble; unreadable lines are reported.
  void read_preamble(std::istream &stream);
};

namespace Hobrenna {

// The program: the words after its name given to the convertor framework's
// entry (usage, help, the response file's check, the run); its exit status.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Hobrenna
