/*
 * Converts angles between decimal degrees and degrees, minutes and seconds, and compares, checks
 * and writes positions. Angles given in parts pass through DMS_to_decimal_degrees and are stored
 * as float32; label_string goes the other way through decimal_degrees_to_DMS, unless the position
 * points to a format. Equality and ordering share one process-wide tolerance, so a program that
 * changes it has to do so before it compares or sorts points. An unset position is marked by a
 * reserved value rather than by zero, and the 2014 type applies its own test for it.
 */
#include "orvex/geocoordinates/geocoordinate.h"

#include <cmath>

#include "orvex/chronometry/is_approximately.h"
#include "orvex/string/string_conversion.h"

using ORVEX::is_approximately;

namespace {

// Truncation toward zero into 16 bits; values without one give 0.
int16_t truncate_to_int16(double value) {
  // The open bounds admit values whose fraction is cut off into range, such as -32768.9, which
  // gives -32768. NaN fails both comparisons and gives 0, so the cast never sees a value it can't
  // represent.
  if (!(value > -32769.0 && value < 32768.0)) return 0;
  return static_cast<int16_t>(value);
}

// The tolerance is tested before the order, so latitudes that differ by less than it count as
// equal and let compare go on to the longitude.
int compare_degrees(float mine, float other) {
  if (is_approximately(mine, other, Geocoordinate::compare_tolerance)) return 0;
  return mine > other ? 1 : -1;
}

// A count above 10 appends nothing at all; it is not cut down to 10. Zero and negative counts,
// which arise when the number already fills its width, append nothing either.
void append_repeated(std::string &target, char fill, long count) {
  if (fill != 0 && count > 0 && count <= 10) target.append(static_cast<size_t>(count), fill);
}

}  // namespace

void set_geocoordinate_comparison_tolerance(float degrees) { Geocoordinate::compare_tolerance = degrees; }
float geocoordinate_comparison_tolerance() { return Geocoordinate::compare_tolerance; }

double DMS_to_decimal_degrees(float degrees, float minutes, float seconds) {
  if (degrees != 0.0f) {
    // Minutes and seconds add to the magnitude and the sign is applied last, so -12 degrees 30
    // minutes gives -(12 + 0.5) = -12.5 and not -11.5.
    const double magnitude = std::fabs(double{degrees}) + minutes / 60.0 + seconds / 3600.0;
    return degrees < 0.0f ? -magnitude : magnitude;
  }
  // A comparison can't tell -0.0 from 0.0, hence signbit. For 0, 0, -36 the seconds decide the
  // sign and the result is -0.01.
  const bool negative = std::signbit(degrees) || minutes < 0.0f || (minutes == 0.0f && seconds < 0.0f);
  const double magnitude = std::fabs(double{minutes}) / 60.0 + std::fabs(double{seconds}) / 3600.0;
  return negative ? -magnitude : magnitude;
}

Degrees_minutes_seconds decimal_degrees_to_DMS(double value, bool is_longitude) {
  Degrees_minutes_seconds dms;
  // Splitting the magnitude keeps all three parts non-negative; the sign survives only in the
  // hemisphere letter. For -71.10125 the parts are 71, then 0.10125 * 60 = 6.075 giving 6, then
  // 0.075 * 60 = 4.5 seconds, and 'W'.
  const double magnitude = std::fabs(value);
  dms.degrees = truncate_to_int16(magnitude);
  const double minutes = (magnitude - dms.degrees) * 60.0;
  dms.minutes = truncate_to_int16(minutes);
  dms.seconds = (minutes - dms.minutes) * 60.0;
  if (is_longitude)
    dms.hemisphere = value < 0.0 ? 'W' : 'E';
  else
    dms.hemisphere = value < 0.0 ? 'S' : 'N';
  return dms;
}

const char *append_degrees_minutes_seconds(double value, bool is_longitude, uint8_t precision, std::string &target) {
  const Degrees_minutes_seconds dms = decimal_degrees_to_DMS(value, is_longitude);
  ORVEX_append_int16_to_string(dms.degrees, target);
  // One byte, not the two-byte UTF-8 form, so the text isn't valid UTF-8 as it stands.
  target += '\xB0';
  ORVEX_append_int16_to_string(dms.minutes, target);
  target += '\'';
  ORVEX_append_float64_to_string(dms.seconds, precision, target);
  target += '"';
  target += dms.hemisphere;
  return target.c_str();
}

Geocoordinate::Geocoordinate() : Geocoordinate_struct{not_set, not_set, 840.0f} {}

void Geocoordinate::set_geocoordinate(const Geocoordinate &other) {
  latitude = other.latitude;
  longitude = other.longitude;
  elevation = other.elevation;
  // Copies the pointer, not the format behind it, which must outlive both positions.
  format = other.format;
}

// Elevation plays no part, so two points above each other are the same position.
bool Geocoordinate::is_same_geocoordinate(const Geocoordinate &other) const {
  return is_approximately(latitude, other.latitude, compare_tolerance) &&
         is_approximately(longitude, other.longitude, compare_tolerance);
}

float Geocoordinate::compare_tolerance = 1e-7f;

int Geocoordinate::compare(const Geocoordinate &other) const {
  const int by_latitude = compare_degrees(latitude, other.latitude);
  return by_latitude != 0 ? by_latitude : compare_degrees(longitude, other.longitude);
}

bool Geocoordinate::is_valid() const {
  // Only the marker itself (in its float32 or its exact decimal form) means
  // unset, so a station on the equator or the prime meridian is a position.
  const auto is_marker = [](float degrees) { return std::fabs(static_cast<double>(degrees) - 0.00001) <= 1e-9; };
  // One marker is enough: a position with only its latitude set is still unset.
  return !is_marker(latitude) && !is_marker(longitude);
}

float Geocoordinate::set_latitude_dec_deg(float value) { return latitude = value; }
float Geocoordinate::set_longitude_dec_deg(float value) { return longitude = value; }
// The double and DMS setters end in the virtual float setter, so a derived class that overrides
// the float one sees those values too.
float Geocoordinate::set_latitude_dec_deg(double value) { return set_latitude_dec_deg(static_cast<float>(value)); }
float Geocoordinate::set_longitude_dec_deg(double value) { return set_longitude_dec_deg(static_cast<float>(value)); }

float Geocoordinate::set_latitude_DMS(float degrees, float minutes, float seconds) {
  return set_latitude_dec_deg(static_cast<float>(DMS_to_decimal_degrees(degrees, minutes, seconds)));
}

float Geocoordinate::set_longitude_DMS(float degrees, float minutes, float seconds) {
  return set_longitude_dec_deg(static_cast<float>(DMS_to_decimal_degrees(degrees, minutes, seconds)));
}

float Geocoordinate::set_elevation_meter(float meters) { return elevation = meters; }
float Geocoordinate::set_elevation_feet(float feet) { return set_elevation_meter(feet * 0.3048f); }

const char *Geocoordinate::label_string(std::string &buffer) const {
  if (format == nullptr) {
    // Both halves append to what the buffer already holds; a caller that wants the label alone
    // passes an empty string.
    append_degrees_minutes_seconds(latitude, false, 4, buffer);
    buffer += ", ";
    append_degrees_minutes_seconds(longitude, true, 4, buffer);
    buffer += ", ";
    ORVEX_append_float32_to_string(elevation, 2, buffer);
    buffer += 'm';
    return buffer.c_str();
  }
  const Geocoordinate_format &f = *format;
  // A position on the equator or the prime meridian is written as north or
  // east ("+"), as the degrees-minutes-seconds form does.
  const bool north = !(latitude < 0.0f);
  const bool east = !(longitude < 0.0f);

  std::string number;
  // The number is written without its sign, because the sign or letter is added separately and the
  // padding is counted from the digits.
  ORVEX_append_float32_to_string(std::fabs(latitude), f.precision_latitude, number);
  if (f.hemisphere_letters)
    append_repeated(buffer, f.pad_char, long{f.precision_latitude} + 3 - static_cast<long>(number.size()));
  else
    buffer += north ? '+' : '-';
  buffer += number;
  if (f.hemisphere_letters) buffer += north ? 'N' : 'S';

  if (f.separator_char != 0) buffer += f.separator_char;

  number.clear();
  ORVEX_append_float32_to_string(std::fabs(longitude), f.precision_longitude, number);
  if (!f.hemisphere_letters) buffer += east ? '+' : '-';
  // Longitudes have three integer digits, hence 4 where latitude has 3. The fill follows the sign,
  // as in "+__0.0", and is applied with or without letters, whereas a signed latitude gets none.
  append_repeated(buffer, f.pad_char, long{f.precision_longitude} + 4 - static_cast<long>(number.size()));
  buffer += number;
  if (f.hemisphere_letters) buffer += east ? 'E' : 'W';

  if (f.show_elevation) {
    if (f.separator_char != 0) buffer += f.separator_char;
    ORVEX_append_float32_to_string(elevation, 0, buffer);
    buffer += 'm';
  }
  return buffer.c_str();
}

bool legacy::ORVEX::Geocoordinate_2014::is_valid() const {
  // The bounds are exclusive, so exactly 0.0001 or -0.0001 already counts as set. Since both
  // coordinates must lie near zero, 45, 0 is a position here but 0, 0 is not.
  const auto near_zero = [](float degrees) { return degrees > -0.0001f && degrees < 0.0001f; };
  return !(near_zero(latitude) && near_zero(longitude));
}
