// Latitudes, longitudes and elevations entered as texts: decimal numbers,
// degrees-minutes-seconds texts and ISO 6709 points.

#include <array>
#include <charconv>
#include <cmath>

#include "orvex/geocoordinates/geocoordinate.h"
#include "orvex/geocoordinates/geolocation.h"
#include "orvex/string/ascii.h"

namespace {

// The Latin-1 degree sign and the second byte of the UTF-8 one (0xC2 0xB0) are the same byte, so
// one constant serves both.
constexpr unsigned char degree_sign = 0xB0;

using ORVEX::ascii::is_digit;

// The leading decimal number of a text (blanks and a "+" before it
// skipped), read the same in every locale; 0 when there is none.
double leading_number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // std::from_chars accepts a leading "-" but no "+", so "+40.5" would read as 0 if the "+"
  // stayed.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", which the finite test turns into 0; a number out of
  // range fails by its error code.
  return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

// Hemisphere letters: the hemisphere (1 latitude, 2 longitude) and whether
// the letter makes the value negative; 0 for any other character.
uint8_t hemisphere_of(char c, bool &negative) {
  switch (c) {
    case 'N':
    case 'n':
      negative = false;
      return 1;
    case 'S':
    case 's':
      negative = true;
      return 1;
    case 'E':
    case 'e':
      negative = false;
      return 2;
    case 'W':
    case 'w':
      negative = true;
      return 2;
    default:
      // negative keeps its old value here, so a caller may use it only when the result is not 0.
      return 0;
  }
}

// The capital hemisphere letters of ISO 6709 points.
uint8_t ISO_hemisphere_of(char c, bool &negative) {
  // Small letters do not count because words hold them: the "s" and "n" of "station 7" must not
  // make that text a point.
  return c == 'N' || c == 'S' || c == 'E' || c == 'W' ? hemisphere_of(c, negative) : 0;
}

}  // namespace

// Reads the text one character at a time; index names the part that the current number fills.
// hemisphere is written only when a letter is found or the degrees exceed 90, so the caller has to
// set it to 0 first. The result tells whether a letter ended the text or, in the whole-text
// reading, whether the hemisphere is known.
bool parse_DMS(std::string_view text, uint8_t &hemisphere, DMS_parts &parts, DMS_reading reading) {
  parts = DMS_parts{};
  std::array<float *, 3> part{&parts.degrees, &parts.minutes, &parts.seconds};
  const bool whole = reading == DMS_reading::whole_text;
  std::size_t index = 0;
  double value = 0;
  int decimal_position = 0;
  bool digits_seen = false, negative = false, ended = false;
  // The separator that ends the current number.
  const auto separate = [&] {
    value = 0;
    decimal_position = 0;
    // Only a number with digits advances index. Otherwise the three blanks of "40   12" would move
    // it to 3 and the 12 would be lost.
    if (digits_seen) ++index;
    digits_seen = false;
  };
  // Stores the number in the part its mark names. Clearing digits_seen keeps a blank after the
  // mark from advancing index again, so in "40° 12'" the 12 still goes to the minutes.
  const auto mark = [&](std::size_t marked, std::size_t next) {
    *part[marked] = static_cast<float>(value);
    if (next < part.size()) index = next;
    value = 0;
    decimal_position = 0;
    digits_seen = false;
  };
  for (std::size_t at = 0; at < text.size() && text[at] != '\0' && !ended; ++at) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (is_digit(c)) {
      digits_seen = true;
      const int digit = c - '0';
      if (decimal_position == 0) {
        value = value * 10 + digit;
      } else {
        value += digit * std::pow(10.0, -decimal_position);
        ++decimal_position;
      }
      // Stored after each digit, so the last number needs no separator behind it; digits of a
      // fourth number are dropped.
      if (index < part.size()) *part[index] = static_cast<float>(value);
      continue;
    }
    bool letter_negative = false;
    if (const uint8_t named = hemisphere_of(c, letter_negative); named != 0) {
      negative = letter_negative;
      hemisphere = named;
      ended = !whole;
      if (whole) separate();
      digits_seen = false;
      decimal_position = 0;
      continue;
    }
    // The lead byte 0xC2 of a UTF-8 degree sign must do nothing: separating there would clear the
    // value, and the second byte would then store 0 degrees.
    if (c == '-') {
      negative = true;
    } else if (c == '+' && !whole) {
      negative = false;
    } else if (c == '.') {
      decimal_position = 1;
    } else if (byte == degree_sign) {
      mark(0, 1);
    } else if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == degree_sign) {
      // The UTF-8 form of the degree sign: its second byte marks the degrees.
    } else if (c == '\'') {
      mark(1, 2);
    } else if (c == '"') {
      mark(2, index);
    } else {
      // A letter restarts the part in the first form; elsewhere any other
      // character separates parts.
      if (ORVEX::ascii::is_alpha(c) && !whole) digits_seen = false;
      // In the first form digits_seen is now false for a letter, so index stays: "40d12m" gives 12
      // degrees there, but 40 degrees 12 minutes in the whole-text reading.
      separate();
    }
  }
  // Tested before the sign is applied, so it compares the size of the degrees: "120 30" counts as
  // a longitude without any letter.
  if (parts.degrees > 90) hemisphere = 2;
  // Only the degrees carry the sign. For "-0 30" they become -0.0, which still holds it for the
  // setters.
  if (negative) parts.degrees = -parts.degrees;
  return whole ? hemisphere != 0 : ended;
}

float Geocoordinate::set_latitude_decimal_text(std::string_view text) {
  return set_latitude_dec_deg(leading_number(text));
}

float Geocoordinate::set_longitude_decimal_text(std::string_view text) {
  return set_longitude_dec_deg(leading_number(text));
}

// The result of parse_DMS is not used: a text without a hemisphere letter sets the latitude too,
// and one without digits sets 0.
float Geocoordinate::set_latitude_DMS_text(std::string_view text, DMS_reading reading) {
  uint8_t hemisphere = 0;
  DMS_parts parts;
  parse_DMS(text, hemisphere, parts, reading);
  return set_latitude_DMS(parts.degrees, parts.minutes, parts.seconds);
}

float Geocoordinate::set_longitude_DMS_text(std::string_view text, DMS_reading reading) {
  uint8_t hemisphere = 0;
  DMS_parts parts;
  parse_DMS(text, hemisphere, parts, reading);
  return set_longitude_DMS(parts.degrees, parts.minutes, parts.seconds);
}

float Geocoordinate::set_elevation_meters_text(std::string_view text) {
  return set_elevation_meter(static_cast<float>(leading_number(text)));
}

float Geocoordinate::set_elevation_second_unit_text(std::string_view text) {
  return set_elevation_feet(static_cast<float>(leading_number(text)));
}

namespace {

// The shape of an ISO 6709 point.
struct ISO_6709_form {
  enum Precision : uint8_t { degrees, degrees_minutes, degrees_minutes_seconds };
  std::array<uint8_t, 3> component_order{0, 1, 2};  // of the lettered numbers: 0 latitude, 1 longitude
  Precision precision = degrees;
  bool altitude = false;
  bool signed_form = false;
};

// The end of the point: a "/" ends it (a coordinate reference system may follow).
std::string_view point_text(std::string_view text) {
  // The length 2 keeps the zero byte in the search set; built from the literal alone, the view
  // would end before it.
  const std::size_t end = text.find_first_of(std::string_view("/\0", 2));
  return end == std::string_view::npos ? text : text.substr(0, end);
}

// Finds the form of a point; false when the text has neither a sign nor a
// hemisphere letter.
bool analyse_ISO_6709_form(std::string_view text, ISO_6709_form &form) {
  int signs = 0;
  std::size_t lettered = 0;
  int integer_digits = 0, longitude_digits = -1;
  bool after_point = false, counting = true, found = false;
  for (const char c : text) {
    if (c == '+' || c == '-') {
      found = true;
      ++signs;
      if (signs == 1) form.signed_form = true;
      if (signs == 3) {
        longitude_digits = integer_digits;
        counting = false;
        form.altitude = true;
      }
      integer_digits = 0;
      after_point = false;
    } else if (c == '.' || c == ',') {
      after_point = true;
    } else if (is_digit(c)) {
      if (counting && !after_point) ++integer_digits;
    } else {
      bool negative = false;
      const uint8_t hemisphere = ISO_hemisphere_of(c, negative);
      if (hemisphere == 0) continue;
      found = true;
      // A letter follows its number, so the order has to be known before the first digit is read:
      // "75.25W 40.5N" gives 1, 0.
      if (lettered < form.component_order.size()) form.component_order[lettered++] = hemisphere == 1 ? 0 : 1;
      if (hemisphere == 2 && longitude_digits < 0) longitude_digits = integer_digits;
      integer_digits = 0;
      after_point = false;
    }
  }
  // With two signs the longitude runs to the end of the point, so its digit count is complete only
  // here.
  if (signs == 2) longitude_digits = integer_digits;
  if (form.signed_form) {
    // Longitude degrees take three digits, so five integer digits add minutes and seven add
    // seconds too: "-07500.25" has 5, "-0750015.1" has 7. Lettered points stay in degrees.
    form.precision = longitude_digits == 5   ? ISO_6709_form::degrees_minutes
                     : longitude_digits == 7 ? ISO_6709_form::degrees_minutes_seconds
                                             : ISO_6709_form::degrees;
  }
  return found;
}

// One component being read: degrees, minutes and seconds, each with the
// number of integer digits it takes before the next part begins.
struct Component_reading {
  std::array<double, 3> part{0, 0, 0};
  std::array<int, 3> limit{2, 2, 9};
  bool negative = false;
  std::size_t current = 0;
  int integer_digits = 0;
  double scale = 0;  // 0 before the decimal point
  bool given = false;

  void restart() {
    current = 0;
    integer_digits = 0;
    scale = 0;
  }
  double value(std::size_t index) const { return negative && index == 0 ? -part[0] : part[index]; }
};

// Walks the point again once its form is known. component is the number that takes the digits: 0
// latitude, 1 longitude, 2 altitude, or 3 for none, which drops whatever stands before the first
// sign.
void parse_ISO_6709(std::string_view text, const ISO_6709_form &form, Geocoordinate &coordinate) {
  std::array<Component_reading, 3> components;
  components[1].limit[0] = 3;
  // The altitude is one number of metres, however many digits it has.
  components[2].limit[0] = 9;
  std::size_t component = form.signed_form ? 3 : form.component_order[0];
  std::size_t signs = 0, letters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (form.signed_form && (c == '+' || c == '-')) {
      component = signs < 3 ? signs : 3;
      ++signs;
      if (component < 3) {
        components[component].negative = c == '-';
        components[component].given = true;
        components[component].restart();
      }
      continue;
    }
    bool negative = false;
    if (!form.signed_form && ISO_hemisphere_of(c, negative) != 0) {
      // The letter closes the number before it, so its sign belongs to the current component and
      // must be set before the switch to the next.
      if (component < 3) components[component].negative = negative;
      ++letters;
      component = letters < form.component_order.size() ? form.component_order[letters] : 3;
      if (component < 3) components[component].restart();
      continue;
    }
    if (component >= 3) continue;
    Component_reading &reading = components[component];
    if (c == '.' || c == ',') {
      // For "12.22" the scale runs 1, 0.1, 0.01 and adds 0.2 and 0.02 to the 12. A second point
      // changes nothing.
      if (reading.scale == 0) reading.scale = 1;
      continue;
    }
    if (!is_digit(c) || reading.current >= reading.part.size()) continue;
    reading.given = true;
    const int digit = c - '0';
    if (reading.scale == 0) {
      reading.part[reading.current] = reading.part[reading.current] * 10 + digit;
      ++reading.integer_digits;
      const char next = at + 1 < text.size() ? text[at + 1] : '\0';
      // A full part hands over to the next unless a decimal point follows, since the fraction
      // belongs to the last part given. "+401213.1" splits into 40, 12 and 13.1; in "+4012.22" the
      // minutes are full after 12 but stay current and become 12.22.
      if (reading.integer_digits >= reading.limit[reading.current] && next != '.' && next != ',' &&
          form.precision != ISO_6709_form::degrees && component < 2) {
        ++reading.current;
        reading.integer_digits = 0;
      }
    } else {
      reading.scale /= 10;
      reading.part[reading.current] += digit * reading.scale;
    }
  }
  const Component_reading &latitude = components[0], &longitude = components[1];
  if (form.precision == ISO_6709_form::degrees) {
    coordinate.set_latitude_dec_deg(latitude.value(0));
    coordinate.set_longitude_dec_deg(longitude.value(0));
  } else {
    const bool seconds = form.precision == ISO_6709_form::degrees_minutes_seconds;
    coordinate.set_latitude_DMS(static_cast<float>(latitude.value(0)), static_cast<float>(latitude.value(1)),
                                seconds ? static_cast<float>(latitude.value(2)) : 0.0f);
    coordinate.set_longitude_DMS(static_cast<float>(longitude.value(0)), static_cast<float>(longitude.value(1)),
                                 seconds ? static_cast<float>(longitude.value(2)) : 0.0f);
  }
  // An altitude that is absent or 0 leaves the coordinate's elevation as it was.
  if (form.altitude && components[2].given && components[2].value(0) != 0)
    coordinate.set_elevation_meter(static_cast<float>(components[2].value(0)));
}

}  // namespace

bool Geocoordinate::set_ISO_6709_text(std::string_view text) {
  const std::string_view point = point_text(text);
  ISO_6709_form form;
  // The form is examined before anything is stored, so a false result leaves the position
  // untouched.
  if (!analyse_ISO_6709_form(point, form)) return false;
  parse_ISO_6709(point, form, *this);
  return true;
}

bool Geolocation::set_geocoordinate_text(std::string_view text) {
  if (!set_ISO_6709_text(text)) return false;
  // Marked here because the latitude and longitude setters used for a point do not mark it; a
  // point at 0, 0 counts as present too.
  presence |= geocoordinate_present;
  return true;
}
