/*
 * Maps a state's abbreviation or name to its numeric code by means of one constant table in which
 * the row index is the code. One function hands the table out as a view, the other scans it from
 * row 0 and returns the index of the first match. Both therefore depend on the row order, and on
 * row 0 being a placeholder, because 0 is also the answer for a text that matches nothing.
 */
#include "orvex/geocoordinates/us_states.h"

#include "orvex/string/ascii.h"

namespace ORVEX {

namespace {

// A row's position is its code, so the placeholder rows must stay: dropping the one after Alaska
// would move Arizona from 4 to 3 and shift the rows behind it too. Washington stands at index 53
// and the Virgin Islands at 78, the last row.
constexpr US_state states[] = {{"__", ""},
                               {"AL", "Alabama"},
                               {"AK", "Alaska"},
                               {"__", ""},
                               {"AZ", "Arizona"},
                               {"AR", "Arkansas"},
                               {"CA", "California"},
                               {"__", ""},
                               {"CO", "Colorado"},
                               {"CT", "Connecticut"},
                               {"DE", "Delaware"},
                               {"DC", "District of Columbia"},
                               {"FL", "Florida"},
                               {"GA", "Georgia"},
                               {"__", ""},
                               {"HI", "Hawaii"},
                               {"ID", "Idaho"},
                               {"IL", "Illinois"},
                               {"IN", "Indiana"},
                               {"IA", "Iowa"},
                               {"KS", "Kansas"},
                               {"KY", "Kentucky"},
                               {"LA", "Louisiana"},
                               {"ME", "Maine"},
                               {"MD", "Maryland"},
                               {"MA", "Massachusetts"},
                               {"MI", "Michigan"},
                               {"MN", "Minnesota"},
                               {"MS", "Mississippi"},
                               {"MO", "Missouri"},
                               {"MT", "Montana"},
                               {"NE", "Nebraska"},
                               {"NV", "Nevada"},
                               {"NH", "New Hampshire"},
                               {"NJ", "New Jersey"},
                               {"NM", "New Mexico"},
                               {"NY", "New York"},
                               {"NC", "North Carolina"},
                               {"ND", "North Dakota"},
                               {"OH", "Ohio"},
                               {"OK", "Oklahoma"},
                               {"OR", "Oregon"},
                               {"PA", "Pennsylvania"},
                               {"__", ""},
                               {"RI", "Rhode Island"},
                               {"SC", "South Carolina"},
                               {"SD", "South Dakota"},
                               {"TN", "Tennessee"},
                               {"TX", "Texas"},
                               {"UT", "Utah"},
                               {"VT", "Vermont"},
                               {"VA", "Virginia"},
                               {"__", ""},
                               {"WA", "Washington"},
                               {"WV", "West Virginia"},
                               {"WI", "Wisconsin"},
                               {"WY", "Wyoming"},
                               {"__", ""},
                               {"__", ""},
                               {"__", ""},
                               {"AS", "American Samoa"},
                               {"__", ""},
                               {"__", ""},
                               {"__", ""},
                               {"FM", "Federated States of Micronesia"},
                               {"__", ""},
                               {"GU", "Guam"},
                               {"__", ""},
                               {"MH", "Marshall Islands"},
                               {"MP", "Northern Mariana Islands"},
                               {"PW", "Palau"},
                               {"__", ""},
                               {"PR", "Puerto Rico"},
                               {"__", ""},
                               {"UM", "U.S. Minor Outlying Islands"},
                               {"__", ""},
                               {"__", ""},
                               {"__", ""},
                               {"VI", "Virgin Islands of the U.S."}};
// Stops the build when a row is added or lost. It can't notice two swapped rows, which would keep
// the count and exchange their codes.
static_assert(std::size(states) == 79);

}  // namespace

// The view points into the constant array, which lives as long as the program, so callers may keep
// it and need not free anything.
std::span<const US_state> US_states_by_FIPS_code() { return states; }

// A linear scan that tests the abbreviation and then the name of a row before moving to the next:
// wa and Washington both stop at row 53. The text is compared as passed in, without trimming here.
std::int16_t US_state_FIPS_code(std::string_view text) {
  // Scanning upwards matters for the text "__", which many rows share: row 0 matches first, so it
  // yields 0, the same as no match, and never the code of a later placeholder.
  for (std::size_t code = 0; code < std::size(states); ++code)
    if (ascii::equal_ignoring_case(states[code].abbreviation, text) ||
        (states[code].name[0] != '\0' && ascii::equal_ignoring_case(states[code].name, text)))
      return static_cast<std::int16_t>(code);
  // Callers can't tell this 0 from a match on row 0; both mean that there is no state.
  return 0;
}

}  // namespace ORVEX
