/*
 * Converts between a site file's text and its description, and reads the series numbers that the
 * header's inline reader does not take as plain. read_site_text goes through the stream with one
 * line buffer that its section tests share, so their order is part of the parsing. The codes it
 * derives from the column labels later steer read_series_text, which tells the date columns from
 * the value columns by units code. compose_site_text writes the same sections with a fixed set of
 * columns.
 */
#include "programs/Dremmick/engine/dremmick_site_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <optional>
#include <sstream>
#include <vector>

#include "convert/stations/geocoordinate_text.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/string/text_line.h"
#include "orvex/tabular/sdf_list.h"
#include "orvex/units/units_codes.h"

namespace dremmick {

namespace {

// On false, line may still hold its former text, such as the header just matched, so a caller that
// wants a value clears it.
bool read_line(std::istream &in, std::string &line) {
  if (!std::getline(in, line)) return false;
  ORVEX::remove_line_end(line);
  return true;
}

// A number of metres and nothing else.
std::optional<float> metres_of(std::string_view text) {
  // std::from_chars takes no leading plus sign, so "+12.5" goes on as "12.5".
  if (text.starts_with('+')) text.remove_prefix(1);
  float number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must use up the whole text, so "12m" gives none. The finite test turns away "inf"
  // and "nan", which std::from_chars accepts.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
    return std::nullopt;
  return number;
}

std::string general_number(float value) {
  char text[32];
  // Keeps six significant digits: 123.456789 becomes "123.457".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

Column_codes codes_of_label(std::string_view label) {
  if (label == "YEAR") return {variable_date, ORVEX::units_code::year};
  if (label == "JDAY") return {variable_date, units_day_of_year};
  if (label == "MIN") return {variable_min_temperature, 0x0100};
  if (label == "MAX") return {variable_max_temperature, 0x0100};
  if (label == "RAIN") return {variable_precipitation, 0x2043};
  if (label == "RAD") return {variable_solar_radiation, 0x28804C06};
  // An unknown label still holds its column, so the numbers after it in a row stay under their own
  // labels.
  return {};
}

bool read_site_text(std::istream &in, Site_description &site, std::string &problem) {
  site = Site_description{};
  std::string line;
  while (read_line(in, line)) {
    // One pass tests the headers in order; a section whose value is a line
    // makes that line the current one for the later tests.
    if (line == "[SITE]") {
      if (!read_line(in, line)) line.clear();
      std::string name = line;
      // Cuts trailing spaces. For a name of spaces only the search gives npos, and npos + 1 is 0,
      // so all of it is erased.
      name.erase(name.find_last_not_of(' ') + 1);
      site.location.station_name = name;
      if (!name.empty()) site.location.presence |= Geolocation::station_name_present;
    }
    if (line == "[LAT, LON and ALT]") {
      // Three values separated by white space, line ends included: latitude
      // and longitude as decimal degrees or as degrees, minutes and seconds
      // with a hemisphere letter, and the altitude in metres. The rest of
      // the altitude's line is skipped.
      std::vector<std::string> values;
      bool header_met = false;
      // The count is tested before the read, so no line after the altitude's is taken from the
      // stream.
      while (values.size() < 3 && read_line(in, line)) {
        if (!line.empty() && line.front() == '[') {
          header_met = true;
          break;
        }
        std::istringstream words(line);
        for (std::string word; values.size() < 3 && words >> word;) values.push_back(word);
      }
      double latitude = 0, longitude = 0;
      float altitude = 0;
      bool read = values.size() == 3;
      if (read) {
        const std::optional<double> north = ZEB::read_coordinate_text(values[0]);
        const std::optional<double> east = ZEB::read_coordinate_text(values[1]);
        const std::optional<float> up = metres_of(values[2]);
        read = north && east && up && std::fabs(north.value_or(0)) <= 90;
        latitude = north.value_or(0);
        longitude = east.value_or(0);
        altitude = up.value_or(0);
      }
      if (read) {
        site.location.latitude = static_cast<float>(latitude);
        site.location.longitude = static_cast<float>(longitude);
        site.location.elevation = altitude;
        site.location_problem.clear();
        // Three zeros count as no location given: "0 0 0" leaves the flag unset without a problem
        // text, while "0 0 12" sets it.
        if (latitude != 0 || longitude != 0 || std::fabs(altitude) >= 0.000001f)
          site.location.presence |= Geolocation::geocoordinate_present;
      } else {
        std::string given;
        for (const std::string &value : values) given += (given.empty() ? "" : " ") + value;
        site.location_problem =
            "the [LAT, LON and ALT] values \"" + given + "\" are not a latitude, a longitude and an altitude in metres";
        // Withdraws a location that an earlier section of the same file may have given.
        site.location.presence &= ~Geolocation::geocoordinate_present;
      }
      // A header met in place of the values is tested in this pass.
      if (!header_met) continue;
    }
    if (line == "[WEATHER FILES]") {
      // A header at the end of the text gives an empty file name, which differs from the unset one
      // of a file without this section.
      if (!read_line(in, line)) line.clear();
      site.series_file = line;
    }
    if (line == "[FORMAT]") {
      if (!read_line(in, line)) line.clear();
      ORVEX::SDF_List labels(line.c_str(), true);
      std::vector<std::string> texts;
      ORVEX::for_each_item(labels, [&](ORVEX::Item *item) {
        std::string text;
        texts.push_back(item->append_to_string(text));
      });
      // Tested before anything is stored, because columns has room for max_columns entries only.
      if (texts.size() > max_columns) {
        problem = "its [FORMAT] line has " + std::to_string(texts.size()) + " column labels, at most " +
                  std::to_string(max_columns) + " are possible";
        return false;
      }
      // A repeated section replaces the earlier one whole, with no old codes left beyond the new
      // count.
      site.columns = {};
      site.column_count = static_cast<std::uint8_t>(texts.size());
      for (std::size_t i = 0; i < texts.size(); ++i) site.columns[i] = codes_of_label(texts[i]);
    }
  }
  // Missing sections are no failure: even an empty stream gives true, with series_file unset and
  // column_count 0.
  return true;
}

std::string compose_site_text(const Geolocation &location, const std::string &series_file) {
  std::string text;
  const auto line = [&](const std::string &content) { text += content + "\r\n"; };
  line("[SITE]");
  // A station without a name still gets its blank line; otherwise read_site_text would take the
  // next header as the name.
  line((location.presence & Geolocation::station_name_present) ? location.station_name : std::string());
  line("[LAT, LON and ALT]");
  line(general_number(location.latitude) + ' ' + general_number(location.longitude) + ' ' +
       general_number(location.elevation));
  line("[WEATHER FILES]");
  line(series_file);
  line("[FORMAT]");
  // YEAR stands first because read_series_text passes on a row's values only after a year other
  // than 0.
  line("YEAR JDAY MIN MAX RAIN RAD");
  line("[END]");
  return text;
}

Series_number_read read_other_series_number(const char *first, const char *end) {
  Series_number_read read;
  const auto [after, failure] = std::from_chars(first, end, read.number);
  // The null end in the empty result is what tells read_series_number that there is no number
  // here.
  if (failure == std::errc::invalid_argument) return {};
  // Beyond the range of a float: what the C library gives (infinity or 0).
  if (failure == std::errc::result_out_of_range) read.number = std::strtof(std::string(first, after).c_str(), nullptr);
  // The number may end before a blank: "12abc" gives 12 and stops at "a", where the next read
  // finds none.
  read.after = after;
  return read;
}

// On none, at rests on the text that stopped the reading, past any blanks. With "  12 x" from 0,
// the first call gives 12 and at 4, the second none and at 5.
std::optional<float> next_series_number(std::string_view text, std::size_t &at) {
  float number = 0;
  const char *p = text.data() + std::min(at, text.size());
  const char *const end = text.data() + text.size();
  const bool read = read_series_number(p, end, number, last_series_blank(text));
  at = static_cast<std::size_t>(p - text.data());
  if (!read) return std::nullopt;
  return number;
}

}  // namespace dremmick
