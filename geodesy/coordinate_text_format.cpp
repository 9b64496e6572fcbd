/*
 * Converts between geocoordinates and compact coordinate texts. Reading takes two passes:
 * analyse_coordinate_text scans the characters to find the notation and fills a
 * Coordinate_text_format, then parse_coordinate_text reads the digits with that format and sets
 * the point. set_from_coordinate_text runs both in this order. write_coordinate_text uses the same
 * format, so a point can be written in the notation it was read from. The functions share no state
 * beyond the format passed between them.
 */
#include "geodesy/coordinate_text_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "orvex/string/ascii.h"

namespace geodesy {

namespace {

using ORVEX::ascii::is_digit;

// Integer parts larger than this take no more digits (no overflow).
constexpr int32_t integer_limit = 100'000'000;

// One quantity: degrees (2 or 3 digits) and, by form, minutes and seconds of
// 2 digits; the decimals belong to the last part.
void append_angle(std::string &text, double value, int degree_digits, const Coordinate_text_format &format,
                  int decimals, char positive, char negative) {
  const bool above = value > 0.0;
  if (!format.designators) text += above ? '+' : '-';
  const int parts = format.form == 1 ? 1 : format.form == 2 ? 2 : 0;
  // Rounded once in the unit of the last part, so that 59.996 minutes carry.
  const double scale = std::pow(10.0, decimals);
  // Everything below works on this count of smallest units. With minutes and one decimal, 46.99999
  // degrees gives round(28199.994) = 28200 units at 600 per degree, hence 47 degrees and 0.0
  // minutes, never 60.0 minutes.
  const double units = std::round(std::fabs(value) * std::pow(60.0, parts) * scale);
  const double per_degree = std::pow(60.0, parts) * scale;
  const auto degrees = static_cast<long long>(units / per_degree);
  double rest = units - static_cast<double>(degrees) * per_degree;
  const char fill = format.fill ? format.fill : '0';
  const auto append_padded = [&](const char *number, int width) {
    for (int length = static_cast<int>(std::strlen(number)); length < width; ++length) text += fill;
    text += number;
  };
  char buffer[64];
  if (parts == 0) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, units / scale);
    // The width counts the decimal point and the decimals too: latitude 5.5 with two decimals is
    // padded to 5 characters, 05.50.
    append_padded(buffer, degree_digits + (decimals > 0 ? decimals + 1 : 0));
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld", degrees);
    append_padded(buffer, degree_digits);
    if (parts == 2) {
      // For 46 degrees 43 minutes 48.5 seconds with one decimal, rest is 26285 units. At 600 units
      // per minute that is 43 minutes, and the remaining 485 units become 48.5 seconds.
      const auto minutes = static_cast<long long>(rest / (60.0 * scale));
      rest -= static_cast<double>(minutes) * 60.0 * scale;
      std::snprintf(buffer, sizeof buffer, "%02lld", minutes);
      text += buffer;
    }
    // Minutes and seconds are padded with zeros whatever the fill character is; the fill applies
    // to the degrees only.
    std::snprintf(buffer, sizeof buffer, "%0*.*f", 2 + (decimals > 0 ? decimals + 1 : 0), decimals, rest / scale);
    text += buffer;
  }
  if (format.designators) text += above ? positive : negative;
}

}  // namespace

std::string write_coordinate_text(const Geocoordinate &geocoordinate, const Coordinate_text_format &format) {
  std::string text;
  append_angle(text, geocoordinate.latitude, 2, format, format.latitude_decimals, 'N', 'S');
  if (format.separator) text += format.separator;
  append_angle(text, geocoordinate.longitude, 3, format, format.longitude_decimals, 'E', 'W');
  if (format.elevation == Coordinate_text_format::elevation_shown) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%+.0fm", static_cast<double>(geocoordinate.elevation));
    text += buffer;
  }
  return text;
}

// Carries no sign: the minus belongs to the whole quantity and is applied by the parser.
double Coordinate_text_number::value() const { return integer + static_cast<double>(fraction); }

bool analyse_coordinate_text(std::string_view text, Coordinate_text_format &format) {
  // Starts from the defaults, so a format object can be reused without traces of an earlier text.
  format = Coordinate_text_format{};
  int signs = 0;
  int letters = 0;
  bool in_decimals = false;
  bool elevation_begun = false;
  bool elevation_digits = false;
  uint8_t decimal_count = 0;
  uint8_t integer_count = 0;
  uint8_t second_integer_count = 0;
  std::size_t slot = 0;
  const auto reset = [&] {
    decimal_count = 0;
    integer_count = 0;
  };
  // A hemisphere letter ends the number of its quantity.
  const auto designate = [&](uint8_t quantity) {
    // Records the order in which the letters appear, which the parser uses to tell which quantity
    // the digits of a component belong to.
    if (slot < format.component_order.size()) format.component_order[slot++] = quantity;
    format.designators = 1;
    in_decimals = false;
    reset();
    // The elevation follows both hemisphere letters.
    if (++letters == 2) elevation_begun = true;
  };
  for (const char c : text) {
    switch (c) {
      case ' ':
        format.separator = ' ';
        break;
      case '+':
      case '-':
        in_decimals = false;
        // signs still holds the number of signs before this one. The second sign closes the
        // latitude; the third closes the longitude and opens the elevation.
        if (signs == 1) format.latitude_decimals = decimal_count;
        if (signs == 2) {
          format.longitude_decimals = decimal_count;
          second_integer_count = integer_count;
          elevation_begun = true;
        }
        reset();
        ++signs;
        break;
      case '.':
        in_decimals = true;
        break;
      case 'E':
      case 'W':
        // The letter stands after its number, so the counts describe the number just finished.
        // They must be stored before designate() clears them.
        format.longitude_decimals = decimal_count;
        second_integer_count = integer_count;
        designate(1);
        break;
      case 'N':
      case 'S':
        format.latitude_decimals = decimal_count;
        designate(0);
        break;
      default:
        // Elevation digits are only noted, not counted, so they cannot disturb the decimals or the
        // form found for the position.
        if (is_digit(c) && elevation_begun) elevation_digits = true;
        if (is_digit(c) && !elevation_begun) {
          if (in_decimals)
            ++decimal_count;
          else
            ++integer_count;
        }
        break;
    }
  }
  // With two signs nothing follows the longitude to close it, so its counts are taken at the end
  // of the text.
  if (signs == 2) {
    format.longitude_decimals = decimal_count;
    second_integer_count = integer_count;
  }
  // The integer digits of the longitude decide the form: 3 for degrees, 2 more with minutes and 2
  // more with seconds. In +4012.5-07530.2 the part 07530 has 5 digits, so the form is degrees and
  // minutes.
  switch (second_integer_count) {
    case 5:
      format.form = 1;
      break;
    case 7:
      format.form = 2;
      break;
    default:
      format.form = 0;
      break;
  }
  if (signs >= 2) format.designators = 0;
  if (elevation_begun && (signs >= 3 || elevation_digits)) format.elevation = Coordinate_text_format::elevation_shown;
  return signs > 0 || letters > 0;
}

bool parse_coordinate_text(Geocoordinate &geocoordinate, std::string_view text, const Coordinate_text_format &format) {
  // Indexed by quantity (latitude, longitude, elevation), then part
  // (degrees, minutes, seconds).
  Coordinate_text_number numbers[3][3];
  // Longitude degrees take 3 digits. The elevation takes up to 9, so that it is not split into
  // parts like an angle; the others keep the default of 2.
  numbers[1][0].max_integer_digits = 3;
  numbers[2][0].max_integer_digits = 9;

  std::size_t component = 0;       // component of the text being read
  std::size_t next_component = 0;  // component that the next sign begins
  std::size_t part = 0;
  // The remainder keeps the index within numbers whatever component_order holds.
  const auto quantity = [&] { return format.component_order[component] % 3; };
  const auto begin_after_letter = [&] {
    if (component < 2) ++component;
    next_component = component + 1;
    part = 0;
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '+':
      case '-':
        // The first sign opens component 0, the second component 1, the third component 2. Further
        // signs stay on component 2, which keeps the index in range.
        component = next_component < 3 ? next_component : 2;
        ++next_component;
        part = 0;
        numbers[quantity()][0].negative = (c == '-');
        break;
      case '.':
        numbers[quantity()][part].in_decimals = true;
        break;
      case 'N':
      case 'S':
        // The letter names its quantity, so the sign goes straight to the latitude, independent of
        // the component being read.
        numbers[0][0].negative = (c == 'S');
        begin_after_letter();
        break;
      case 'E':
      case 'W':
        numbers[1][0].negative = (c == 'W');
        begin_after_letter();
        break;
      case 'm':
        begin_after_letter();
        break;
      default: {
        if (!is_digit(c)) break;
        Coordinate_text_number &number = numbers[quantity()][part];
        const int digit = c - '0';
        if (number.in_decimals) {
          // place shrinks tenfold before use, so the decimals 73 add 0.7 and then 0.03.
          number.place *= 0.1f;
          number.fraction += static_cast<float>(digit) * number.place;
          if (number.decimal_digits < 255) ++number.decimal_digits;
        } else {
          // A further digit is taken only below the limit, so the largest result is 99,999,999 *
          // 10 + 9 = 999,999,999, which fits int32_t.
          if (number.integer < integer_limit) number.integer = number.integer * 10 + digit;
          if (number.integer_digits < 255) ++number.integer_digits;
          const char next = i + 1 < text.size() ? text[i + 1] : '\0';
          // A full part hands over to the next one unless decimals follow. In 4012.5 the digits 40
          // fill the degrees and 12 the minutes; the point after 12 keeps the part, so .5 counts
          // as minutes.
          if (number.integer_digits >= number.max_integer_digits && next != '.' && next != ',' && part < 2) ++part;
        }
        break;
      }
    }
  }

  const auto value = [&](std::size_t q, std::size_t p) {
    const double v = numbers[q][p].value();
    // Only the degrees carry the sign. With 0 degrees the negation gives -0.0, so the minus is
    // still present in the argument passed on.
    return numbers[q][0].negative && p == 0 ? -v : v;
  };
  // A quantity without a digit in the text is not set (0 is a position).
  const auto has_digits = [&](std::size_t q) {
    for (const Coordinate_text_number &number : numbers[q])
      if (number.integer_digits > 0 || number.decimal_digits > 0) return true;
    return false;
  };
  // Tested before the first setter runs, so a rejected text leaves the point untouched.
  if (!has_digits(0) || !has_digits(1)) return false;
  switch (format.form) {
    case 1:
      geocoordinate.set_latitude_DMS(static_cast<float>(value(0, 0)), static_cast<float>(value(0, 1)), 0.0f);
      geocoordinate.set_longitude_DMS(static_cast<float>(value(1, 0)), static_cast<float>(value(1, 1)), 0.0f);
      break;
    case 2:
      geocoordinate.set_latitude_DMS(static_cast<float>(value(0, 0)), static_cast<float>(value(0, 1)),
                                     static_cast<float>(value(0, 2)));
      geocoordinate.set_longitude_DMS(static_cast<float>(value(1, 0)), static_cast<float>(value(1, 1)),
                                      static_cast<float>(value(1, 2)));
      break;
    default:
      geocoordinate.set_latitude_dec_deg(value(0, 0));
      geocoordinate.set_longitude_dec_deg(value(1, 0));
      break;
  }
  if (format.elevation == Coordinate_text_format::elevation_shown) {
    const double elevation = value(2, 0);
    // An elevation of 0 counts as not given and leaves the point's value in place.
    if (elevation != 0.0) geocoordinate.set_elevation_meter(static_cast<float>(elevation));
  }
  return true;
}

bool set_from_coordinate_text(Geocoordinate &geocoordinate, std::string_view text, Coordinate_text_format &format) {
  // The format has been overwritten by then, even when the result is false.
  if (!analyse_coordinate_text(text, format)) return false;
  return parse_coordinate_text(geocoordinate, text, format);
}

}  // namespace geodesy
