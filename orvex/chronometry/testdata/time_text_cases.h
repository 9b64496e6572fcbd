#pragma once
// The time-of-day texts that the builds' Time reads, one table for every
// build's tests: each row gives the seconds after midnight that a build's
// rules read from the text; a build the row gives none for is not asserted.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "orvex/chronometry/legacy_temporal.h"
#include "orvex/chronometry/legacy_time.h"

namespace test_support {

struct Time_text_case {
  std::uint8_t type, hour_style;
  char separator;
  const char *text;
  // The seconds by the phenology tool's, the run controller's and the report
  // format editor's rules.
  std::optional<std::uint32_t> phenology, run_controller, report_format_editor;
};

inline constexpr std::nullopt_t untried = std::nullopt;

inline const Time_text_case time_text_cases[] = {
    {1, 0, ':', "2009/3/5 07:15:30", 26130, untried, untried},
    {1, 0, ':', "2001/123 10:30:15", untried, 37815, untried},
    {2, 0, ':', "7:15", 26100, untried, untried},
    {2, 0, ':', "8:45", untried, untried, 31500},
    {1, 0, 0, "071530", 26130, untried, untried},
    {1, 0, 0, "134500", untried, 49500, 49500},
    {1, 2, ':', "7:15:30 PM", 69330, untried, untried},
    {1, 2, ':', "10:30:15 PM", untried, 81015, untried},
    {1, 0, ':', "7:15:30 PM", 26130, untried, untried},
    // 12 PM is noon and 12 AM midnight, as on a clock.
    {2, 2, ':', "12:30 PM", 45000, 45000, untried},
    {2, 2, ':', "12:30 AM", 1800, 1800, untried},
    {2, 2, ':', "11:59 pm", 86340, untried, untried},
    // The report format editor reads no AM or PM marker.
    {2, 2, ':', "1:30 pm", untried, untried, 5400},
    {8, 0, ':', "36", 129600, 129600, untried},
    {9, 0, ':', "90", untried, 5400, 5400},
    // A date alone holds no time of day: its year is not an hour.
    {1, 0, ':', "2001/123", untried, 0, untried},
    {2, 0, ':', "2024", untried, 0, untried},
    {2, 0, ':', "at 2024", untried, untried, 0},
    {4, 0, ':', "8", untried, 28800, untried},
    {4, 0, ':', "x 8", untried, untried, 28800},
    // Types 6 and 7 have a pattern only in the report format editor's build.
    {6, 0, ':', "30", 0, 0, 30},
    {7, 0, ':', "1:30", untried, 0, untried},
    {7, 0, ':', "2:15", untried, untried, 7215},
    {0, 0, ':', "12:00:00", 0, 0, untried},
    {1, 0, ':', "", 0, untried, untried},
};

// Reads each text of the table that the build has a value for by its rules.
inline void expect_time_texts_read_by(const legacy::Temporal_rules &rules,
                                      std::optional<std::uint32_t> Time_text_case::*build) {
  for (const Time_text_case &c : time_text_cases) {
    if (!(c.*build)) continue;
    legacy::ORVEX::Time time(0.0);
    time.set_rules(rules);
    time.type = c.type;
    time.hour_style = c.hour_style;
    time.separator = c.separator;
    time.set_c_str(c.text);
    EXPECT_EQ(time.get_seconds_after_midnight(), *(c.*build)) << c.text << " type " << int(c.type);
  }
}

}  // namespace test_support
