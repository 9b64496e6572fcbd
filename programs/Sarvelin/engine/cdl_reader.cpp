// The CDL reader of the gridded importer: the grid size from the header, the
// latitude, longitude and time values and the element's values from the data
// section of the text ncdump writes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvex/string/ascii.h"
#include "programs/Sarvelin/engine/sarvelin_engine.h"

namespace Sarvelin {

namespace {

// The decimal number after the line's first "=" (blanks skipped); 0 when none.
int32_t number_after_equals(const std::string &line) {
  const std::size_t at = line.find('=');
  if (at == std::string::npos) return 0;
  std::size_t i = at + 1;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  int64_t value = 0;
  // The limit keeps the result within int32_t: a digit is added only while value is below
  // 100000000, so the largest result is 999999999 and further digits are ignored.
  for (; i < line.size() && ORVEX::ascii::is_digit(line[i]) && value < 100000000; ++i)
    value = value * 10 + (line[i] - '0');
  return static_cast<int32_t>(value);
}

// ncdump's marks of a value that is missing: the fill value ("_") and NaN.
bool is_missing_token(const std::string &token) {
  // The fill mark must be the whole token, so the token has to be trimmed before; NaN is searched
  // for inside it, which also catches "NaNf" and "-NaN".
  return token == "_" || token.find("NaN") != std::string::npos || token.find("nan") != std::string::npos;
}

// A number with nothing but blanks after it.
bool read_number(const std::string &token, double &value) {
  if (token.empty()) return false;
  char *end = nullptr;
  // The type letters that ncdump puts after a constant are passed over, so "1.5f" reads as 1.5.
  // After them the text must end, so callers trim first. An overflowing number becomes infinite
  // and is refused. value is written even when the result is false.
  value = std::strtod(token.c_str(), &end);
  while (end && (*end == 'f' || *end == 'F' || *end == 'b' || *end == 's' || *end == 'L' || *end == 'U')) ++end;
  return end != token.c_str() && end && *end == '\0' && std::isfinite(value);
}

// The tokens of one variable's values: separated by "," and ended by ";",
// across line ends.
class Token_reader {
public:
  // The text is the rest of a line already taken from the stream, after its "="; the reader goes
  // on with the stream's next lines. The stream is only referred to and must outlive the reader.
  Token_reader(std::istream &stream_, std::string text_) : stream(stream_), text(std::move(text_)) {}
  // The next token; false at the end of the text before the ";".
  bool next(std::string &token, bool &last) {
    token.clear();
    while (true) {
      // For " 1, 2," followed by the line " 3 ;" the calls give "1", "2" and "3", the last one
      // with last set. After "2" the position equals the line's size, so nothing is found, an
      // empty rest is added and the next line is fetched.
      const std::size_t stop = text.find_first_of(",;", position);
      if (stop != std::string::npos) {
        token += text.substr(position, stop - position);
        last = text[stop] == ';';
        position = stop + 1;
        token = std::string(ORVEX::ascii::trimmed(token, " \t\r"));
        return true;
      }
      token += text.substr(position);
      if (!std::getline(stream, text)) return false;
      position = 0;
    }
  }

private:
  std::istream &stream;
  std::string text;
  std::size_t position = 0;
};

// A variable declaration of the header ("\tdouble time_bnds(time, nv) ;"):
// its name and number of dimensions; none for any other line.
std::optional<std::pair<std::string, std::size_t>> declaration_of(const std::string &line) {
  static const char *const types[] = {"byte",   "char",  "short",  "int",  "long",  "float",  "real",
                                      "double", "ubyte", "ushort", "uint", "int64", "uint64", "string"};
  const std::string text(ORVEX::ascii::trimmed(line, " \t\r"));
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  const std::string type = text.substr(0, blank);
  // The type check keeps out attribute lines such as "time:units = ...", whose first word is no
  // type.
  if (std::find(std::begin(types), std::end(types), type) == std::end(types)) return std::nullopt;
  const std::size_t end = text.find_first_of("( ;", blank + 1);
  if (end == std::string::npos || end == blank + 1) return std::nullopt;
  const std::string name = text.substr(blank + 1, end - blank - 1);
  // A scalar such as "int crs ;" has no parenthesis and keeps rank 0, while "(time, nv)" has one
  // comma and gives 2.
  std::size_t rank = 0;
  if (text[end] == '(') {
    const std::size_t close = text.find(')', end);
    if (close == std::string::npos) return std::nullopt;
    const std::string dimensions(ORVEX::ascii::trimmed(text.substr(end + 1, close - end - 1), " \t\r"));
    if (!dimensions.empty()) rank = static_cast<std::size_t>(std::count(dimensions.begin(), dimensions.end(), ',')) + 1;
  }
  return std::make_pair(name, rank);
}

// A text attribute of the header ("\t\ttime:units = \"days since ...\" ;"):
// the variable, the attribute and the text; none for any other line.
struct Text_attribute {
  std::string variable, attribute, text;
};
std::optional<Text_attribute> text_attribute_of(const std::string &line) {
  const std::string text(ORVEX::ascii::trimmed(line, " \t\r"));
  const std::size_t colon = text.find(':');
  const std::size_t equals = text.find('=');
  // A global attribute begins with the colon and so names no variable. A colon found only after
  // the "=" belongs to the value, not to a name.
  if (colon == std::string::npos || colon == 0 || equals == std::string::npos || equals < colon) return std::nullopt;
  const std::size_t open = text.find('"', equals);
  // Without an opening quote the search must not run: npos + 1 wraps to 0 and would search from
  // the start of the line. Numeric attributes have no quotes and end here as none.
  const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
  if (close == std::string::npos) return std::nullopt;
  // A netCDF-4 text attribute is written after its type ("string time:units").
  std::string variable = text.substr(0, colon);
  if (const std::size_t blank = variable.find_last_of(" \t"); blank != std::string::npos) variable.erase(0, blank + 1);
  return Text_attribute{variable, std::string(ORVEX::ascii::trimmed(text.substr(colon + 1, equals - colon - 1), " \t")),
                        text.substr(open + 1, close - open - 1)};
}

}  // namespace

bool Sarvelin_engine_CDL::is_missing_value(double packed) const {
  // ncdump writes a float's shortest text: the values match as floats.
  for (const double missing : missing_values)
    if (packed == missing || static_cast<float>(packed) == static_cast<float>(missing)) return true;
  return false;
}

uint32_t Sarvelin_engine_CDL::read_coordinate_values(std::istream &stream, std::string text,
                                                     std::vector<double> &target) {
  // Values are appended to the target, which is not cleared here. If the text ends before the ";",
  // the count so far is returned, and it is left to the caller to notice.
  Token_reader tokens(stream, std::move(text));
  uint32_t count = 0;
  std::string token;
  bool last = false;
  while (!last && tokens.next(token, last)) {
    double value = 0.0;
    if (!is_missing_token(token) && read_number(token, value)) target.push_back(value);
    // Tokens without a usable number are counted too, because the count is compared with the
    // header's dimension: "1.5, _, 2.5 ;" returns 3 but adds two values.
    ++count;
  }
  return count;
}

uint32_t Sarvelin_engine_CDL::read_coordinate_values(std::istream &stream, std::string text,
                                                     std::vector<float> &target) {
  std::vector<double> values;
  const uint32_t count = read_coordinate_values(stream, std::move(text), values);
  // The numbers are read as doubles first, so both overloads accept and count the same tokens.
  for (const double value : values) target.push_back(static_cast<float>(value));
  return count;
}

int32_t Sarvelin_engine_CDL::read_element_values(std::istream &stream, std::string text, uint32_t latitude_count,
                                                 uint32_t longitude_count, bool &complete) {
  complete = false;
  Token_reader tokens(stream, std::move(text));
  int32_t count = 0;
  bool done = false;
  std::string token;
  // Longitude runs fastest, then latitude, then time, and the indexes are set before take_value is
  // called for a cell. Time has no bound here; the ";" ends the loops. On a 2 by 3 grid, 12 values
  // make two time steps. With only 10 the loops still end as complete, and the count lets read_CDL
  // see the gap.
  for (int32_t t = 0; !done; ++t) {
    set_time_index(t);
    if (arguments.is_verbose(1)) log << t << '\r';
    for (uint32_t i = 0; i < latitude_count && !done; ++i) {
      set_latitude_index(i);
      for (uint32_t j = 0; j < longitude_count && !done; ++j) {
        set_longitude_index(j);
        if (!tokens.next(token, done)) return count;  // cut short
        double value = 0.0;
        if (!is_missing_token(token)) {
          if (!read_number(token, value)) return count;
          // Missing values are sorted out before unpacking, since they are given in packed form.
          // With a scale of 0.5 and an offset of 10, a packed 100 is passed on as 60.
          if (!is_missing_value(value)) take_value(static_cast<float>(value) * scale_factor + add_offset);
        }
        ++count;
      }
    }
    // With an empty grid the inner loops take no token, so done would never become true and the
    // time loop would not end.
    if (latitude_count == 0 || longitude_count == 0) {
      // No grid: the values are skipped.
      while (!done)
        if (!tokens.next(token, done)) return count;
    }
  }
  complete = true;
  return count;
}

bool Sarvelin_engine_CDL::read_CDL(std::istream &stream, const std::string &element_name, const std::string &source) {
  // The readers append to these members, so without the clearing a second call would mix in the
  // values of the previous text.
  latitudes.clear();
  longitudes.clear();
  latitude_bounds.clear();
  longitude_bounds.clear();
  times.clear();
  time_count = 0;
  time_units.clear();
  time_calendar.clear();
  // The text attributes of the variables, by variable and attribute.
  std::map<std::pair<std::string, std::string>, std::string> attributes;
  // These defaults leave the values unchanged when the header gives no scale or offset.
  scale_factor = 1.0f;
  add_offset = 0.0f;
  missing_values.clear();
  int32_t latitude_dimension = 0;
  int32_t longitude_dimension = 0;
  uint32_t latitude_read_count = 0;
  uint32_t longitude_read_count = 0;
  int32_t value_count = 0;
  bool values_complete = false;
  bool element_seen = false;
  bool data_seen = false;
  bool in_dimensions = false;
  std::string line;
  // The dimension counts of the declared variables: an axis is a variable
  // of one dimension, so that bounds such as time_bnds(time, nv) are none.
  std::map<std::string, std::size_t> ranks;
  const auto is_axis = [&](const std::string &name, const char *axis) {
    if (name.find(axis) == std::string::npos) return false;
    const auto declared = ranks.find(name);
    // A name that the header did not declare is accepted as an axis on its name alone.
    return declared == ranks.end() || declared->second == 1;
  };
  // Whether the variable holds the bounds of an axis: an axis's "bounds"
  // attribute names it.
  const auto holds_bounds_of = [&](const std::string &name, const char *axis) {
    // With latitude:bounds = "lat_bnds" the variable lat_bnds is found although its own name does
    // not contain "latitude". This relies on the whole header having been read before the data.
    for (const auto &[key, text] : attributes)
      if (key.second == "bounds" && text == name && is_axis(key.first, axis)) return true;
    return false;
  };
  const std::string scale_key = element_name + ":scale_factor =";
  const std::string offset_key = element_name + ":add_offset =";
  // Only missing_value has to be collected: ncdump prints the fill value as "_" in the data, which
  // is_missing_token recognises.
  const std::string missing_key = element_name + ":missing_value =";
  while (std::getline(stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "data:") {
      data_seen = true;
      // The line after "data:" is dropped unread; ncdump leaves it blank.
      std::getline(stream, line);
      break;
    }
    if (line == "dimensions:") in_dimensions = true;
    if (line == "variables:") in_dimensions = false;
    if (!in_dimensions)
      if (const auto declared = declaration_of(line)) ranks[declared->first] = declared->second;
    if (!in_dimensions)
      if (const auto attribute = text_attribute_of(line))
        attributes[{attribute->variable, attribute->attribute}] = attribute->text;
    if (in_dimensions && line.find("longitude =") != std::string::npos) longitude_dimension = number_after_equals(line);
    if (in_dimensions && line.find("latitude =") != std::string::npos) latitude_dimension = number_after_equals(line);
    double value = 0.0;
    const std::size_t scale_at = line.find(scale_key);
    if (scale_at != std::string::npos) {
      std::string number(ORVEX::ascii::trimmed(line.substr(scale_at + scale_key.size()), " \t\r"));
      // For "0.1f ;" the semicolon and the blank before it are removed, and "0.1f" is read as 0.1.
      // If the number cannot be read, the default stays.
      if (!number.empty() && number.back() == ';')
        number = std::string(ORVEX::ascii::trimmed(number.substr(0, number.size() - 1), " \t\r"));
      if (read_number(number, value)) scale_factor = static_cast<float>(value);
    }
    const std::size_t offset_at = line.find(offset_key);
    if (offset_at != std::string::npos) {
      std::string number(ORVEX::ascii::trimmed(line.substr(offset_at + offset_key.size()), " \t\r"));
      if (!number.empty() && number.back() == ';')
        number = std::string(ORVEX::ascii::trimmed(number.substr(0, number.size() - 1), " \t\r"));
      if (read_number(number, value)) add_offset = static_cast<float>(value);
    }
    // One missing value or several (a list ended by ";").
    const std::size_t missing_at = line.find(missing_key);
    if (missing_at != std::string::npos) {
      std::string list = line.substr(missing_at + missing_key.size());
      if (const std::size_t end = list.find(';'); end != std::string::npos) list.erase(end);
      std::size_t from = 0;
      // After the last piece from becomes the size plus one, which ends the loop.
      while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        if (read_number(std::string(ORVEX::ascii::trimmed(list.substr(from, comma - from), " \t\r")), value))
          missing_values.push_back(value);
        from = comma + 1;
      }
    }
  }
  bool ended = false;
  while (data_seen && std::getline(stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (ORVEX::ascii::trimmed(line, " \t\r").empty()) continue;
    // The closing brace proves that the text was not cut off after the last variable; without it
    // the result is false.
    if (line[0] == '}') {
      ended = true;
      break;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      errors << "error: expecting var = " << std::endl;
      continue;
    }
    const std::string name(ORVEX::ascii::trimmed(line.substr(0, equals), " \t\r"));
    const std::string text = line.substr(equals + 1);
    // The order of these tests matters: axes come first, then the bounds they name, then other
    // variables named after an axis, and only then the element, whose name may match as a mere
    // part.
    if (is_axis(name, "latitude")) {
      latitude_read_count = read_coordinate_values(stream, text, latitudes);
    } else if (is_axis(name, "longitude")) {
      longitude_read_count = read_coordinate_values(stream, text, longitudes);
    } else if (is_axis(name, "time")) {
      time_count = read_coordinate_values(stream, text, times);
      if (const auto units = attributes.find({name, "units"}); units != attributes.end()) time_units = units->second;
      if (const auto calendar = attributes.find({name, "calendar"}); calendar != attributes.end())
        time_calendar = calendar->second;
    } else if (holds_bounds_of(name, "latitude")) {
      read_coordinate_values(stream, text, latitude_bounds);
      continue;
    } else if (holds_bounds_of(name, "longitude")) {
      read_coordinate_values(stream, text, longitude_bounds);
      continue;
    } else if (ranks.count(name) &&
               (name.find("latitude") != std::string::npos || name.find("longitude") != std::string::npos ||
                name.find("time") != std::string::npos)) {
      // An axis's bounds or another variable over it: its values are skipped.
      std::vector<double> skipped;
      // The values are unused but must be read up to their ";", or the lines that follow would be
      // taken for new variables.
      read_coordinate_values(stream, text, skipped);
      continue;
    } else if (name == element_name || name.find(element_name) != std::string::npos) {
      // The coordinates have to stand before the element in the data. If they do not, their counts
      // are still 0, the element's values are skipped, and the final count check fails.
      if (latitude_read_count && longitude_read_count && time_count && value_count == 0 && !element_seen)
        assign_points_to_cells(latitude_read_count, longitude_read_count);
      element_seen = true;
      value_count = read_element_values(stream, text, latitude_read_count, longitude_read_count, values_complete);
      continue;
    } else if (ranks.count(name)) {
      // Another variable the header declares (the bounds of an axis, a
      // scalar such as a grid mapping): no part of the element's values.
      std::vector<double> skipped;
      read_coordinate_values(stream, text, skipped);
      continue;
    } else {
      // An undeclared variable is reported and skipped, but does not by itself make the result
      // false.
      errors << "error: unrecognized variable line:" << text << std::endl;
      std::vector<double> skipped;
      read_coordinate_values(stream, text, skipped);
      continue;
    }
  }
  bool result = true;
  if (static_cast<uint32_t>(latitude_dimension) != latitude_read_count) {
    errors << "error: latitude read count mismatch " << latitude_read_count << "<>" << latitude_dimension << std::endl;
    result = false;
  }
  if (static_cast<uint32_t>(longitude_dimension) != longitude_read_count) {
    errors << "error: longitude read count mismatch " << longitude_read_count << "<>" << longitude_dimension
           << std::endl;
    result = false;
  }
  // The first factor is widened so that the product is formed in 64 bits: 24 times of 20000 by
  // 10000 cells are 4800000000 values, more than 32 bits hold.
  const uint64_t expected = uint64_t{time_count} * latitude_read_count * longitude_read_count;
  // The checks do not stop at the first failure, so one run reports every mismatch. Values read
  // before a fault have already gone to take_value, so on false the caller must not use what was
  // gathered.
  if (!data_seen || !ended || !element_seen || !values_complete || static_cast<uint64_t>(value_count) != expected ||
      time_count == 0) {
    errors << "error: " << source << ": the CDL text is incomplete or has no " << element_name << " values ("
           << value_count << " of " << expected << " read)" << std::endl;
    result = false;
  }
  return result;
}

}  // namespace Sarvelin
