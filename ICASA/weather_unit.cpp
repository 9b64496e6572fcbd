#include "ICASA/weather_unit.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "orvex/string/ascii.h"
#include "orvex/string/short_decimal.h"
#include "orvex/string/string_conversion.h"

namespace ICASA {

namespace {

bool contains_any(std::string_view header, std::initializer_list<std::string_view> codes) {
  for (std::string_view code : codes)
    if (header.find(code) != std::string_view::npos) return true;
  return false;
}

using Group = Weather_unit::Group;

constexpr int date_year_action = 100, date_day_action = 101, date_action = 102;

// What a daily column does, by its dictionary entry: the element it fills,
// a date part, or nothing (-1).
int action_of(const Variable_definition &definition) {
  static const std::vector<int> actions = [] {
    const std::pair<std::string_view, int> codes[] = {{"SRAD", Group::solar_radiation},
                                                      {"TMAX", Group::max_temperature},
                                                      {"TMIN", Group::min_temperature},
                                                      {"RAIN", Group::precipitation},
                                                      {"WIND", Group::wind_speed},
                                                      {"TDEW", Group::dew_point},
                                                      {"RHUM", Group::relative_humidity},
                                                      {"VPRS", Group::vapor_pressure},
                                                      {"WEYR", date_year_action},
                                                      {"WEDAY", date_day_action},
                                                      {"DATE", date_action}};
    std::vector<int> table;
    for (const Variable_definition &entry : variable_dictionary()) {
      int action = -1;
      for (const auto &[code, what] : codes)
        if (code == entry.code) action = what;
      table.push_back(action);
    }
    return table;
  }();
  const std::span<const Variable_definition> dictionary = variable_dictionary();
  if (&definition < dictionary.data() || &definition >= dictionary.data() + dictionary.size()) return -1;
  return actions[static_cast<std::size_t>(&definition - dictionary.data())];
}

}  // namespace

class Weather_unit::Group::Geolocation_info_cluster : public Data_cluster_scalar {
public:
  Geolocation_info_cluster(std::string_view header, Geolocation_info &info) : Data_cluster_scalar(header), info(info) {}
  void take_column_value(const Variable_definition &definition, std::string_view text) override {
    const std::string_view code = definition.code;
    const auto number = [&] { return static_cast<float>(text_to_double(text)); };
    if (code == "INSI")
      info.station_ID = std::string(text);
    else if (code == "WTHLAT" || code == "LAT")
      info.latitude = position_number(text);
    else if (code == "WTHLONG" || code == "LONG")
      info.longitude = position_number(text);
    else if (code == "WELEV" || code == "ELEV")
      info.elevation = position_number(text);
    else if (code == "TAV")
      info.annual_average_temperature = number();
    else if (code == "TAMP")
      info.temperature_amplitude = number();
    else if (code == "TEMHT")
      info.temperature_height = number();
    else if (code == "WNDHT")
      info.wind_height = number();
    else if (code == "REFHT")
      info.reference_height = number();
  }

private:
  // A number of the station's position; none for a missing-value marker, a
  // text that is no number, and a number beyond float range.
  std::optional<float> position_number(std::string_view text) {
    info.position_written = true;
    if (is_missing_marker(text)) return std::nullopt;
    const std::optional<double> number = ORVEX::number_in_field(text);
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*number);
  }
  Geolocation_info &info;
};

class Weather_unit::Group::Record_period_cluster : public Data_cluster_scalar {
public:
  Record_period_cluster(std::string_view header, Record_period &period) : Data_cluster_scalar(header), period(period) {}
  void take_column_value(const Variable_definition &definition, std::string_view text) override {
    const std::string_view code = definition.code;
    const auto number = static_cast<std::int16_t>(text_to_long(text));
    if (code == "WBYR") period.begin_year = number;
    if (code == "WBDAY") period.begin_day = number;
    if (code == "WTYR") period.end_year = number;
    if (code == "WTDAY") period.end_day = number;
  }

private:
  Record_period &period;
};

class Weather_unit::Group::Daily_weather_cluster : public Data_cluster_scalar {
public:
  // The rows are kept as records, not as texts.
  Daily_weather_cluster(std::string_view header, std::deque<Daily_weather> &rows)
      : Data_cluster_scalar(header), rows(rows) {
    keeps_line_texts = false;
    for (const Variable_definition *column : columns) actions.push_back(column ? action_of(*column) : -1);
  }
  // As the generic cluster takes a line, each column's action known.
  void take_data_line(std::string_view line) override {
    current_record = Daily_weather{};
    // Neither the line nor its texts are kept: each text is taken as it is
    // met, from a copy of the line that ends in padding NULs (no digit, no blank).
    if (text_of_line.size() < line.size() + padding) text_of_line.resize(line.size() + padding);
    std::memcpy(text_of_line.data(), line.data(), line.size());
    std::memset(text_of_line.data() + line.size(), 0, padding);
    const char *at = text_of_line.data();
    const char *const end = at + line.size();
    const std::size_t column_count = columns.size();
    // The elements given as plain decimals.
    std::uint32_t given = 0;
    for (std::size_t i = 0; i < column_count; ++i) {
      // Spaces two at a time, then any blanks.
      while (two_spaces_at(at)) at += 2;
      while (is_blank(*at)) ++at;
      const char *const start = at;
      // A plain decimal of an element, or a plain count of a date part, is
      // read as it is met; any other text is taken whole.
      const int action = actions[i];
      if (action >= 0 && (action < date_year_action ? take_plain_decimal(action, i, at, end, given)
                                                    : take_plain_count(action, at, end)))
        continue;
      while (at != end && !is_blank(*at)) ++at;
      if (!columns[i]) continue;
      const std::string_view text(start, std::min(static_cast<std::size_t>(at - start), max_token_length));
      const bool missing = is_missing_marker(text);
      if (missing) column_quality[i] = quality_missing;
      take_value(action, text, missing);
    }
    current_record.given |= given;
    rows.push_back(current_record);
  }
  void take_column_value(const Variable_definition &definition, std::string_view text) override {
    take_value(action_of(definition), text, is_missing_marker(text));
  }

private:
  static bool is_blank(char c) { return blank_bytes[static_cast<unsigned char>(c)]; }
  // Whether the two bytes at at (the last at most the first padding NUL) are spaces.
  static bool two_spaces_at(const char *at) {
    std::uint16_t pair = 0;
    std::memcpy(&pair, at, sizeof pair);
    return pair == 0x2020;
  }
  // Takes the element's text from at (a text ending in a NUL at end or
  // before) when it is a decimal that ORVEX::short_decimal reads, and moves
  // at past it (its bit added to given); false, at unmoved, for any other text.
  bool take_plain_decimal(int action, std::size_t column, const char *&at, const char *end, std::uint32_t &given) {
    const ORVEX::Decimal_scan scan = ORVEX::scan_decimal(at);
    const char *const p = scan.end;
    if ((!is_blank(*p) && p != end) || scan.count == 0 || scan.count > 15) return false;
    const std::uint32_t bit = 1u << action;
    current_record.elements[static_cast<std::size_t>(action)] = static_cast<float>(scan.value());
    given |= bit;
    // Only a negative decimal can be a missing-value marker.
    if (scan.negative && is_missing_marker(std::string_view(at, static_cast<std::size_t>(p - at)))) {
      column_quality[column] = quality_missing;
      current_record.missing |= bit;
    }
    at = p;
    return true;
  }
  // Takes the date part's text from at (as above) when it is a count of up
  // to nine digits, and moves at past it; false, at unmoved, for any other text.
  bool take_plain_count(int action, const char *&at, const char *end) {
    const char *p = at;
    // Longer runs of digits wrap here and are refused below.
    std::uint64_t number = 0;
    for (; ORVEX::decimal_digit(*p) < 10; ++p) number = number * 10 + ORVEX::decimal_digit(*p);
    if (p == at || p - at > 9 || (!is_blank(*p) && p != end)) return false;
    take_date(action, static_cast<long>(number));
    at = p;
    return true;
  }

  // The column's text by its action; missing: the text is a missing-value marker.
  void take_value(int action, std::string_view text, bool missing) {
    Daily_weather &record = current_record;
    if (action < 0) return;
    if (action < date_year_action) {
      // A field without a number gives no value (a missing marker gives a
      // missing one).
      // A plain decimal text is read once; any other text the general way.
      std::string_view digits = text;
      const bool plus = digits.starts_with('+');
      if (plus) digits.remove_prefix(1);
      double amount = 0;
      bool number = false;
      // A short decimal is read exactly as from_chars reads it.
      if (const std::optional<double> short_amount = plus ? std::nullopt : ORVEX::short_decimal(digits)) {
        amount = *short_amount;
        number = true;
      } else if (const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
                 error == std::errc() && end == digits.data() + digits.size()) {
        number = std::isfinite(amount) && !(plus && digits.front() == '-');
      } else {
        amount = text_to_double(text);
        number = ORVEX::number_in_field(text).has_value();
      }
      record.elements[static_cast<std::size_t>(action)] = static_cast<float>(amount);
      if (missing || number) record.given |= 1u << action;
      if (missing) record.missing |= 1u << action;
      return;
    }
    // A date column without a text leaves the record undated.
    if (text.empty()) return;
    take_date(action, text_to_long(text));
  }
  // The number of a date column by its action.
  void take_date(int action, long number) {
    Daily_weather &record = current_record;
    if (action == date_year_action) {
      record.year = static_cast<std::int16_t>(number);
      record.date_year = static_cast<std::int16_t>(
          record.year >= 0 && record.year < 100 ? year_of_two_digits(record.year) : record.year);
    } else if (action == date_day_action) {
      record.date_day = record.day = static_cast<std::int16_t>(number);
    } else if (action == date_action) {
      record.raw_date = static_cast<std::int32_t>(number);
      const long year = number / 1000;
      const long day = (number < 0 ? -number : number) % 1000;
      record.date_year = static_cast<std::int16_t>(number < 100000 ? year_of_two_digits(static_cast<int>(year)) : year);
      record.date_day = static_cast<std::int16_t>(day);
    }
  }

  std::deque<Daily_weather> &rows;
  // The line being taken and padding NULs.
  static constexpr std::size_t padding = sizeof(std::uint16_t);
  std::vector<char> text_of_line;
  Daily_weather current_record;
  // Each column's action_of (-1 for a column without a definition).
  std::vector<int> actions;
};

Data_group *Weather_unit::provide_group(std::string_view name, std::string_view ID, std::string_view description) {
  constexpr std::string_view weather = "WEATHER";
  if (!ORVEX::ascii::equal_ignoring_case(name.substr(0, weather.size()), weather))
    return Data_unit::provide_group(name, ID, description);
  station_groups.push_back(std::make_unique<Group>(ID, description));
  return station_groups.back().get();
}

std::unique_ptr<Data_cluster_scalar> Weather_unit::Group::provide_cluster(std::string_view header) {
  if (contains_any(header, {"INSI", "WTHLAT", "WTHLONG", "WELEV", "TAV", "TAMP", "TEMHT", "WNDHT", "REFHT"}))
    return std::make_unique<Geolocation_info_cluster>(header, geolocation_info);
  if (contains_any(header, {"WBYR", "WBDAY", "WTYR", "WTDAY"}))
    return std::make_unique<Record_period_cluster>(header, record_period);
  if (contains_any(header, {"WEYR", "WEDAY", "SRAD", "DTR", "TMAX", "TMIN", "RAIN", "WIND", "TDEW", "DEWP", "DATE",
                            "RHUM", "VPRS"}))
    return std::make_unique<Daily_weather_cluster>(header, daily_records);
  return nullptr;
}

}  // namespace ICASA
