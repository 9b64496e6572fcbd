/*
 * Turns the fixed-width texts of NCDC daily element records into codes, scales and numbers, and
 * picks the creation layout for the elements that are stored. An element text becomes a small
 * code, an index into one label table, and the layout lookup turns that code back into its label.
 * Units labels go through a second table of scale and units code. The tables are constant and the
 * functions share no changing state, so they can be called in any order.
 */
#include "convert/ncdc_codes.h"

#include <algorithm>

#include "convert/convertor.h"
#include "orvex/string/ascii.h"

namespace {

// A label's position is its code, so inserting or reordering entries renumbers the later ones.
// "NONE" must stay first, because 0 is also the answer for an unknown text.
constexpr const char *element_labels[] = {
    "NONE", "ASMM", "ASSS", "AWND", "CLDG", "DPNT", "DPTP", "DYSW", "DYVC", "EVAP", "F2MN", "F5SC",
    "FMTM", "FRGB", "FRGT", "FRTH", "FSIN", "FSMI", "FSMN", "GAHT", "HTDG", "MNPN", "MNRH", "MNTP",
    "MXPN", "MXRH", "PGTM", "PKGS", "PRCP", "PRES", "PSUN", "RDIR", "RWND", "SAMM", "SASS", "SCMM",
    "SCSS", "SGMM", "SGSS", "SLVP", "SMMM", "SMSS", "SNOW", "SNWD", "SNyz", "SOyz", "STMM", "STSS",
    "SXyz", "THIC", "TMAX", "TMIN", "TMPW", "TOBS", "TSUN", "WDMV", "WTEQ"};
// Codes are bytes, so the table cannot grow past 255 labels.
constexpr std::uint8_t element_count = sizeof element_labels / sizeof element_labels[0];

// One-letter units appear twice, with the blank after and before the letter, because labels are
// compared without trimming. The scale applies to the integer as written: 125 under "HI" is 1.25.
constexpr NCDC_units units_table[] = {{"C ", 1, 0x0100},
                                      {" C", 1, 0x0100},
                                      {"CM", 0.01f, 0x2000},
                                      {"D ", 1, 0x19008100},
                                      {" D", 1, 0x19008100},
                                      {"F ", 1, 0x8100},
                                      {" F", 1, 0x8100},
                                      {"FT", 1, 0xA005},
                                      {"HF", 0.01f, 0xA005},
                                      {"HI", 0.01f, 0xA001},
                                      {"HM", 0.01f, 0xA00B},
                                      {"HT", 0.01f, 0xA001},
                                      {"I ", 1, 0xA001},
                                      {" I", 1, 0xA001},
                                      {"M ", 1, 0xA00B},
                                      {" M", 1, 0xA00B},
                                      {"ME", 1, 0x2000},
                                      {"MH", 1, 0x1880A00B},
                                      {"MM", 0.001f, 0x2000},
                                      {"MN", 1, 0x1700},
                                      {"NA", 1, 0},
                                      {"N1", 0.1f, 0},
                                      {"N2", 0.01f, 0},
                                      {"P ", 1, 3},
                                      {" P", 1, 3},
                                      {"TC", 0.1f, 0x0100},
                                      {"TD", 0.1f, 0x19008100},
                                      {"TF", 0.1f, 0x8100},
                                      {"TH", 0.1f, 0x1800},
                                      {"TI", 0.1f, 0xA001},
                                      {"TK", 0.1f, 0x1880A00C},
                                      {"TL", 0.1f, 0x1880A00B},
                                      {"TM", 0.00001f, 0x2000},
                                      {"TP", 0.1f, 3}};

}  // namespace

std::uint8_t NCDC_element_code(std::string_view text) {
  for (std::uint8_t i = 0; i < element_count; ++i)
    if (text == element_labels[i]) return i;
  // A separate second pass, so that an exact match anywhere in the table wins over an earlier one
  // differing in case; "prcp" is found only here and gives 28.
  for (std::uint8_t i = 0; i < element_count; ++i)
    if (ORVEX::ascii::equal_ignoring_case(element_labels[i], text)) return i;
  return 0;
}

const char *NCDC_element_label(std::uint8_t code) { return code < element_count ? element_labels[code] : ""; }

// Case and blanks count: "F " and " F" are found, "F" and "f " are not.
const NCDC_units *find_NCDC_units(std::string_view label) {
  for (const NCDC_units &row : units_table)
    if (label == row.label) return &row;
  return nullptr;
}

long NCDC_leading_integer(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  // One sign is taken, directly before the digits; "- 5" gives 0.
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  long value = 0;
  // Once the value has nine digits the rest are read but dropped, so a long field cannot overflow
  // a 32-bit long: "1234567890" gives 123456789.
  for (; i < field.size() && ORVEX::ascii::is_digit(field[i]); ++i)
    if (value < 100000000) value = value * 10 + (field[i] - '0');
  return negative ? -value : value;
}

const ZEB::Data_record_creation_layout *NCDC_element_layout(std::uint8_t element, bool humidity_dew_point_and_wind) {
  using Layout = Common_weather_creators::Layout;
  // Rows are keyed by label, not code, so they do not depend on the order of the label table.
  const struct {
    const char *label;
    Layout layout;
    bool extended;
  } stored[] = {{"TMAX", Common_weather_creators::max_air_temperature, false},
                {"TMIN", Common_weather_creators::min_air_temperature, false},
                {"TOBS", Common_weather_creators::obs_air_temperature, false},
                {"MXRH", Common_weather_creators::max_relative_humidity, true},
                {"MNRH", Common_weather_creators::min_relative_humidity, true},
                {"PRCP", Common_weather_creators::precipitation, false},
                {"DPTP", Common_weather_creators::avg_dew_point_temperature, true},
                {"AWND", Common_weather_creators::wind_speed, true},
                {"SNWD", Common_weather_creators::snow_depth, false},
                {"SNOW", Common_weather_creators::snow_fall, false}};
  const std::string_view label = NCDC_element_label(element);
  // An extended row without the flag gives none, just like an element that is not stored.
  for (const auto &row : stored)
    if (label == row.label && (humidity_dew_point_and_wind || !row.extended))
      return &ZEB::measured_weather_creators()[row.layout];
  return nullptr;
}
