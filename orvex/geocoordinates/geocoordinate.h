#pragma once
// A geographic position: latitude and longitude in decimal degrees (north
// and east positive) and elevation in metres, with degrees-minutes-seconds
// conversion and text forms.

#include <cstdint>
#include <string>
#include <string_view>

struct Geocoordinate_struct {
  float latitude;
  float longitude;
  float elevation;
};

// How the owner of a position wants it written.
struct Geocoordinate_format {
  bool hemisphere_letters = false;  // N/S and E/W after the numbers instead of a leading + or -
  uint8_t precision_latitude = 0;   // decimals
  uint8_t precision_longitude = 0;
  char pad_char = 0;  // fill in front of the numbers, 0 = none
  bool show_elevation = false;
  char separator_char = 0;  // between the parts, 0 = none
};

struct Degrees_minutes_seconds {
  int16_t degrees = 0;
  int16_t minutes = 0;
  double seconds = 0.0;
  char hemisphere = 'N';  // N, S, E or W
};

// Degrees, minutes and seconds to decimal degrees. The sign comes from the
// degrees (a negative zero included) or, with zero degrees, from the minutes
// or else the seconds, so that 0 degrees -30 minutes is -0.5.
double DMS_to_decimal_degrees(float degrees, float minutes, float seconds);
// Magnitude in degrees, minutes and seconds, and the hemisphere letter.
Degrees_minutes_seconds decimal_degrees_to_DMS(double value, bool is_longitude);
// Appends degrees, the degree sign (byte 0xB0), minutes, "'", seconds with
// the given decimals, '"' and the hemisphere letter; returns the text.
const char *append_degrees_minutes_seconds(double value, bool is_longitude, uint8_t precision, std::string &target);

// Degrees, minutes and seconds read from a text (the sign carried by the
// degrees) and the hemisphere the text named: 1 latitude, 2 longitude, 0
// none.
struct DMS_parts {
  float degrees = 0;
  float minutes = 0;
  float seconds = 0;
};
// How a degrees-minutes-seconds text is read. Both: digits with an optional
// decimal point fill degrees, minutes and seconds in turn, blanks (one run
// counting once) separate them, the degree sign (byte 0xB0 or its UTF-8
// form), "'" and '"' end each part, "-" makes the value negative, a value
// above 90 degrees is a longitude.
enum class DMS_reading : uint8_t {
  // A hemisphere letter (N, S, E, W) ends the text; another letter starts
  // the part again; "+" makes the value positive.
  hemisphere_ends,
  // The whole text is read: a hemisphere letter anywhere sets the sign and
  // the hemisphere; other letters and "+" separate parts like blanks.
  whole_text,
};
// Reads the text into parts. hemisphere_ends: true when a hemisphere letter
// ended the text; whole_text: true when the hemisphere is known.
bool parse_DMS(std::string_view text, uint8_t &hemisphere, DMS_parts &parts,
               DMS_reading reading = DMS_reading::hemisphere_ends);

// The latitude and longitude difference (degrees) within which two positions
// compare equal (Geocoordinate::compare_tolerance); 1e-7 unless a program sets
// its own at its start.
void set_geocoordinate_comparison_tolerance(float degrees);
float geocoordinate_comparison_tolerance();

class Geocoordinate : public Geocoordinate_struct {
public:
  // Latitude and longitude of a position that is not set.
  static constexpr float not_set = 0.00001f;
  // Degrees within which compare holds two latitudes or longitudes equal;
  // process-wide (a tool may widen it before it loads its points).
  static float compare_tolerance;

  // Not set, at 840 m.
  Geocoordinate();
  // A copy keeps every field, the format reference included.
  Geocoordinate(const Geocoordinate &) = default;
  Geocoordinate &operator=(const Geocoordinate &) = default;
  virtual ~Geocoordinate() = default;

  // Copies latitude, longitude, elevation and the format reference.
  virtual void set_geocoordinate(const Geocoordinate &other);
  // Latitudes and longitudes each within compare_tolerance.
  virtual bool is_same_geocoordinate(const Geocoordinate &other) const;
  // By latitude, then by longitude: -1, 0 or 1.
  virtual int compare(const Geocoordinate &other) const;
  // False while latitude or longitude holds the "not set" value.
  virtual bool is_valid() const;
  virtual float set_latitude_dec_deg(float value);
  virtual float set_longitude_dec_deg(float value);
  virtual float set_latitude_dec_deg(double value);
  virtual float set_longitude_dec_deg(double value);
  virtual float set_latitude_DMS(float degrees, float minutes, float seconds);
  virtual float set_longitude_DMS(float degrees, float minutes, float seconds);
  virtual float set_elevation_meter(float meters);
  virtual float set_elevation_feet(float feet);
  // Appends the text form; returns the string's text.
  virtual const char *label_string(std::string &buffer) const;
  // Splits a name such as "46.73N 117.17W" (blank, comma or tab between the
  // halves, else after the first capital N or S) into two angles, each a
  // number with a hemisphere letter or degree, minute and second marks; the
  // half read as a latitude sets the latitude. False, nothing changed, when
  // the text is no such pair.
  bool read_latitude_longitude_text(std::string_view text, bool latitude_first);

  // ---- Text entry (station metadata of tables) ----------------------------------
  // A decimal number of degrees or metres; a text that holds no number gives 0.
  float set_latitude_decimal_text(std::string_view text);
  float set_longitude_decimal_text(std::string_view text);
  // Degrees, minutes and seconds as parse_DMS reads them.
  float set_latitude_DMS_text(std::string_view text, DMS_reading reading = DMS_reading::hemisphere_ends);
  float set_longitude_DMS_text(std::string_view text, DMS_reading reading = DMS_reading::hemisphere_ends);
  float set_elevation_meters_text(std::string_view text);
  // The number in feet, stored as metres.
  float set_elevation_second_unit_text(std::string_view text);
  // An ISO 6709 point: signed numbers (+DD.DD-DDD.DD, +DDMM.MM-DDDMM.MM,
  // +DDMMSS.S-DDDMMSS.S, each with an optional signed altitude in metres,
  // ending at "/"), or numbers followed by hemisphere letters (40.5N
  // 75.25W). False, nothing changed, for a text with neither a sign nor a
  // hemisphere letter.
  bool set_ISO_6709_text(std::string_view text);

  // The owner's text format, never owned; none writes degrees, minutes and
  // seconds.
  const Geocoordinate_format *format = nullptr;
};

namespace legacy::ORVEX {

// The 2014 build's position: no default elevation (an empty one holds the
// "not set" value there too, a copy keeps the copied elevation as it is), and
// unset only when latitude and longitude both lie within 0.0001 of 0.
class Geocoordinate_2014 : public ::Geocoordinate {
public:
  Geocoordinate_2014() { elevation = not_set; }
  explicit Geocoordinate_2014(const ::Geocoordinate &other) : ::Geocoordinate(other) {}
  bool is_valid() const override;
};

}  // namespace legacy::ORVEX
