/*
 * Builds one table of conversion rows, indexed by element number, and answers lookups in both
 * directions: from an element number to its row and from a variable code back to a row. The table
 * is put together on the first lookup in three passes: defaults and variable codes for each
 * number, then the computed cloud layer rows, then the ranges written out below. Both lookups
 * return references into that shared constant table or to a static fallback, so callers own
 * nothing. The two quality functions at the end use no table and map between flag characters and
 * numeric quality codes.
 */
#include "programs/Nordavell/engine/nordavell_elements.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "zeb/library/legacy_std_codes.h"
#include "zeb/library/variable_code.h"

namespace Nordavell {

namespace {

// A run of consecutive elements, first to last inclusive, that share units, factor and flags. The
// description list must hold either exactly one text or at least last - first + 1 of them, because
// the table builder indexes it without a bounds check.
struct Rows {
  std::uint16_t first, last;
  std::uint32_t units;
  float factor;
  const char *flags;
  std::initializer_list<const char *> descriptions;  // one per element, or one for all
};

// The ranges ascend without overlap and cover 1 to 172 except 107 to 122, which the builder
// computes as cloud layers. If two ranges overlapped, the later entry would win. When a range is
// widened or narrowed, its description list has to change with it, or the texts shift to the wrong
// elements.
const Rows table_rows[] = {
    {1, 1, 0x100, 0.1f, "E", {"Daily Maximum Temperature"}},
    {2, 2, 0x100, 0.1f, "ENY", {"Daily Minimum Temperature"}},
    {3, 3, 0x100, 0.1f, "E", {"Daily Mean Temperature"}},
    {4, 5, 0x3, 1, "", {"Daily Max. Relative Humidity", "Daily Min. Relative Humidity"}},
    {6,
     9,
     0x2043,
     0.1f,
     "T",
     {"Precipitation ending: 1200 GMT", "Precipitation ending: 1800 GMT", "Precipitation ending: 0000 GMT",
      "Precipitation ending: 0600 GMT"}},
    {10, 10, 0x2043, 0.1f, "ETCLAF", {"Precipitation ending: Total Rainfall"}},
    {11, 11, 0x2042, 0.1f, "ETCLAF", {"Precipitation ending: Total Snowfall"}},
    {12, 12, 0x2043, 0.1f, "ETCLAF", {"Precipitation ending: Total Precipitation"}},
    {13, 13, 0x2042, 1, "ET", {" Precipitation ending: Snow on the Ground"}},
    {14,
     22,
     0x1,
     1,
     "",
     {"Thunderstorms", "Freezing Rain", "Hail", "Fog or Ice Fog", "Smoke or Haze", "Blowing Dust or Sand",
      "Blowing Snow", "Wind Speed >= 28 Knots", "Wind Speed >= 34 Knots"}},
    {23, 23, 0x4006, 10, "SE", {"Direction of Extreme Gust (16 pts)"}},
    {24, 24, 0x18802003, 1, "SE", {"Speed of Extreme Gust (Earliest)"}},
    {25, 25, 0, 0, "", {""}},
    {26,
     38,
     0x1900,
     1,
     "",
     {"Frost", "Thunderstorms", "Rain or Drizzle", "Freezing Rain or Drizzle", "Hail", "Snow",
      "Measurable Precipitation", "Fog or Ice Fog", "Smoke or Haze", "Blowing Dust or Sand", "Blowing Snow",
      "Wind Speed >= 28 Knots", "Wind >= 34 Knots"}},
    {39, 39, 0x2042, 1, "ET", {"Snow Cover - Last Day of Month"}},
    {40,
     43,
     0x100,
     0.1f,
     "E",
     {"Mean Maximum Temperature", "Mean Minimum Temperature", "Mean Monthly Temperature",
      "Mean Monthly Temperature Difference from Normal"}},
    {44, 44, 0x100, 0.1f, "ESB", {"Extreme Maximum Temperature"}},
    {45, 45, 0, 1, "", {"Date of Extreme Maximum Temperature (Earliest)"}},
    {46, 46, 0x100, 0.1f, "ESB", {"Extreme Minimum Temperature"}},
    {47, 47, 0, 1, "", {"Date of Extreme Minimum Temperature (Earliest)"}},
    {48, 48, 0x2043, 0.1f, "ET", {"Total Rainfall"}},
    {49, 49, 0x2042, 0.1f, "ET", {"Total Snowfall"}},
    {50, 51, 0x2043, 0.1f, "ET", {"Total Precipitation", "Total Precipitation (diff. from norm.)"}},
    {52, 52, 0x2043, 0.1f, "ETSB", {"Greatest Rainfall"}},
    {53, 53, 0, 1, "", {"Date of Greatest Rainfall (Earliest)"}},
    {54, 54, 0x2042, 0.1f, "ETSB", {"Greatest Snowfall"}},
    {55, 55, 0, 1, "", {"Date of Greatest Snowfall (Earliest)"}},
    {56, 56, 0x2043, 0.1f, "ETSB", {"Greatest Precipitation"}},
    {57, 57, 0, 0, "", {""}},
    {58, 58, 0x4006, 10, "ESB", {"Direction of Extreme Gust (16 pts)"}},
    {59, 59, 0x18802003, 1, "ESB", {"Speed of Extreme Gust"}},
    {60, 60, 0, 1, "ESB", {"Date of Extreme Gust (Earliest)"}},
    {61, 61, 0x28804C06, 0.001f, "DUVWXYZ", {"Global Solar Radiation"}},
    {62,
     66,
     0x28804C06,
     0.001f,
     "",
     {"Sky (diffuse) Rad.", "Reflected Solar Rad.", "Net All Wave Rad.", "Total Downward Rad.", "Total Upward Rad."}},
    {67, 67, 0xE03, 0.01f, "", {"Daylight Illumination"}},
    {68, 68, 0x28804C06, 0.001f, "", {"Direct Solar Rad."}},
    {69, 69, 0x4006, 10, "E", {"Wind Direction - 45B Anemometer (8 pts)"}},
    {70, 70, 0x18802003, 1, "E", {"Wind Run Per Hour - 45B Anemometer"}},
    {71, 71, 0x2000, 30, "", {"Ceiling"}},
    {72, 72, 0x2000, 0.1f, "", {"Visibility"}},
    {73, 73, 0x5803, 0.01f, "", {"Sea Level Pressure"}},
    {74, 74, 0x100, 0.1f, "", {"Dew Point Temperature"}},
    {75, 75, 0x4006, 10, "", {"Wind Direction - U2A (16 pts)"}},
    {76, 76, 0x18802003, 1, "E", {"Wind Speed - U2A Anemometer"}},
    {77, 77, 0x5803, 0.01f, "", {"Station Pressure"}},
    {78, 79, 0x100, 0.1f, "", {"Dry Bulb Temperature", "Wet Bulb Temperature"}},
    {80, 80, 0x3, 1, "", {"Relative Humidity (mean?)"}},
    {81, 82, 0, 10, "", {"Total Cloud Opacity", "Total Cloud Amount"}},
    {83,
     106,
     0,
     1,
     "",
     {"Weather Indicator",
      "Tornado",
      "Thunderstorms",
      "Rain (R)",
      "Rain Showers (RW)",
      "Drizzle (L)",
      "Freezing Rain (ZR)",
      "Freezing Drizzle (ZL)",
      "Snow (S)",
      "Snow Grains (SG)",
      "Ice Crystals (IC)",
      "Ice Pellets (IP)",
      "Ice Pellet Showers (IPW)",
      "Snow Showers (SW)",
      "Snow Pellets (SP)",
      "Hail (A)",
      "Fog (F)",
      "Ice Fog (IF)",
      "Smoke (K)",
      "Haze (H)",
      "Blowing Snow (BS)",
      "Blowing Sand (BN)",
      "Blowing Dust (BD)",
      "Dust (D)"}},
    {123, 123, 0x2043, 0.1f, "HIJ", {"Rainfall rate Hourly"}},
    {124, 124, 0x6, 0.01f, "", {"Rainfall rate Adjustment Factor"}},
    {125,
     132,
     0x2043,
     0.1f,
     "HIJ",
     {"Rainfall rate 5 Minutes", "Rainfall rate 10 Minutes", "Rainfall rate 15 Minutes", "Rainfall rate 30 Minutes",
      "Rainfall rate 1 Hours", "Rainfall rate 2 Hours", "Rainfall rate 6 Hours", "Rainfall rate 12 Hours"}},
    {133, 133, 0x1800, 0.1f, "E", {"Sunshine"}},
    {134,
     141,
     0x100,
     0.1f,
     "",
     {"Soil temperature 1 cm", "Soil temperature 5 cm", "Soil temperature 10 cm", "Soil temperature 20 cm",
      "Soil temperature 50 cm", "Soil temperature 100 cm", "Soil temperature 150 cm", "Soil temperature 300 cm"}},
    {142, 142, 0x2042, 1, "", {"Soil temperature AM Snow Depth"}},
    {143,
     149,
     0x100,
     0.1f,
     "",
     {"Soil temperature 1 cm", "Soil temperature 5 cm", "Soil temperature 10 cm", "Soil temperature 20 cm",
      "Soil temperature 50 cm", "Soil temperature 100 cm", "Soil temperature 150 cm"}},
    {150, 150, 0x2042, 1, "", {"Soil temperature PM Snow Depth"}},
    {151, 151, 0x2043, 0.1f, "E", {"Pan Evaporation"}},
    {152, 152, 0x19802003, 1, "E", {"Wind Mileage (evaporation)"}},
    {153, 154, 0x100, 0.1f, "E", {"Water Temperature (evaporation)", "Air Temperature   (evaporation)"}},
    {155, 155, 0x2043, 0.1f, "E", {"Lake Evaporation"}},
    {156, 156, 0x4006, 10, "", {"Wind Direction - U2A Anemometer(36 pts)"}},
    {157, 157, 0x4006, 10, "SE", {"Direction of Extreme Gust (36 pts)"}},
    {158, 158, 0x4006, 10, "ESB", {"Direction of Extreme Gust (36 pts)"}},
    {159, 159, 0x2043, 0.1f, "AKL", {"Precipitation"}},
    {160, 160, 0, 1, "", {"Rainfall rate Chart Change Hour (Local Standard Time)"}},
    {161, 161, 0x2043, 0.1f, "HIJ", {"Greatest Amount of Precipitation 24 Hours"}},
    {162, 168, 0, 0, "", {""}},
    {169,
     172,
     0x28804C06,
     0.001f,
     "",
     {"Incident Longwave Rad. (shaded)", "Emitted Longwave Rad.", "Incident Solar Rad. -green",
      "Incident Solar Rad. -red"}},
};

// Elements listed in the switch share a code with the standard variables; the rest get a code made
// from their own number. For example, element 10 gives 0x0A000000 combined with the non-standard
// bit. Callers handle element 0 themselves, since here it would yield the bare non-standard
// marker.
std::uint32_t standard_variable(std::uint16_t element) {
  using namespace legacy::ZEB;
  switch (element) {
    case 1:
      return ZEB_STD_VC_max_temperature;
    case 2:
      return ZEB_STD_VC_min_temperature;
    case 3:
      return ZEB_STD_VC_avg_temperature;
    case 4:
      return ZEB_STD_VC_max_relative_humidity;
    case 5:
      return ZEB_STD_VC_min_relative_humidity;
    case 12:
      return ZEB_STD_VC_precipitation;
    case 76:
      return ZEB_STD_VC_wind_speed;
    default:
      break;
  }
  // (element << 24) in 32 bits would give element n + 128 the code of n: the
  // elements from 128 on carry their number in the property bits instead.
  if (element >= 128) return ZEB::compose_variable_code(static_cast<std::uint32_t>(element) << 8, 0, 1);
  return ZEB::variable_code_is_non_standard | (static_cast<std::uint32_t>(element) << 24);
}

const std::vector<Element_conversion> &element_conversions() {
  // A function-local static is initialised once, even with concurrent first calls, and is never
  // resized afterwards, so references to its rows stay valid while the program runs.
  static const std::vector<Element_conversion> table = [] {
    // One extra row makes the index equal the element number. last_element must be at least 172,
    // the highest number in table_rows, because the later passes write to rows[n] unchecked.
    std::vector<Element_conversion> rows(last_element + 1);
    for (std::uint16_t n = 0; n <= last_element; ++n) {
      rows[n].element_number = n;
      // Row 0 is reserved as the "no such element" answer, with code 0 and factor 0. The variable
      // code is set only in this pass; the later ones leave it alone.
      rows[n].var_code = n == 0 ? 0 : standard_variable(n);
      rows[n].units_code = 0;
      rows[n].normalization_factor = n == 0 ? 0.0f : 1.0f;
    }
    // The cloud layers: opacity, amount or condition, type, height.
    for (std::uint16_t layer = 0; layer < 4; ++layer) {
      const char *parts[] = {"Opacity", "Amount or Condition", "Type", "Height"};
      const std::uint32_t units[] = {0, 0, 0, 0x2000};
      const float factors[] = {10, 10, 1, 30};
      for (std::uint16_t part = 0; part < 4; ++part) {
        // Four layers of four parts fill rows 107 to 122. Layer index 2 with part 3 gives 107 + 8
        // + 3 = 118, described as "Cloud layer 3: Height" with factor 30.
        Element_conversion &row = rows[107 + layer * 4 + part];
        row.units_code = units[part];
        row.normalization_factor = factors[part];
        row.relevent_flags = "G";
        row.description = "Cloud layer " + std::to_string(layer + 1) + ": " + parts[part];
      }
    }
    for (const Rows &range : table_rows) {
      std::size_t i = 0;
      for (std::uint16_t n = range.first; n <= range.last; ++n, ++i) {
        Element_conversion &row = rows[n];
        row.units_code = range.units;
        row.normalization_factor = range.factor;
        row.relevent_flags = range.flags;
        // A single text is repeated over the whole range; otherwise i picks the text by offset.
        // Element 8 in the range 6 to 9 has i = 2 and gets "Precipitation ending: 0000 GMT".
        row.description =
            range.descriptions.size() == 1 ? *range.descriptions.begin() : *(range.descriptions.begin() + i);
      }
    }
    return rows;
  }();
  return table;
}

}  // namespace

// Numbers above last_element get a shared fallback row instead of an out-of-range read. It differs
// from row 0, which element 0 returns: its factor is 0.1, not 0.
const Element_conversion &element_conversion(std::uint16_t element) {
  static const Element_conversion beyond{0, 0, 0, 0.1f, "", ""};
  return element <= last_element ? element_conversions()[element] : beyond;
}

// Linear search that starts at 1, so the lowest element number wins if two rows share a code.
const Element_conversion &element_of_variable(std::uint32_t var_code) {
  const auto &rows = element_conversions();
  for (std::size_t n = 1; n < rows.size(); ++n)
    if (rows[n].var_code == var_code) return rows[n];
  // An unmatched code returns row 0, so callers can detect it by element_number being 0. Its
  // factor is 0 and must not be used as a divisor.
  return rows[0];
}

// Several flags collapse into one code, so the original letter cannot be recovered from the
// result. Matching is case-sensitive, and a flag not listed, such as 'T' or a blank, gives 0.
std::uint8_t flag_conversion(char flag) {
  switch (flag) {
    case 'B':
    case 'E':
    case 'F':
    case 'X':
    case 'Y':
    case 'Z':
      return 1;
    case 'C':
    case 'K':
    case 'L':
    case 'M':
      return 130;
    case 'D':
      return 3;
    case 'N':
    case 'O':
    case 'P':
    case 'Q':
    case 'R':
      return 191;
    default:
      return 0;
  }
}

// Partial inverse of flag_conversion: 'E', 'D' and 'M' survive a round trip, while 'B' becomes 1
// and comes back as 'E'. Code 191 has no letter here, so 'N' comes back as a space, just as 0
// does.
char quality_flag(std::uint8_t quality) {
  switch (quality) {
    case 1:
      return 'E';
    case 3:
      return 'D';
    case 130:
      return 'M';
    default:
      return ' ';
  }
}

}  // namespace Nordavell
