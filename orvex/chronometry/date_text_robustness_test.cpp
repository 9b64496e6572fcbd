#include <gtest/gtest.h>

#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/chronometry/time_deprecated.h"
#include "orvex/chronometry/time_format.h"
#include "platform/os/testdata/damaged_input.h"

namespace {

// Date, time and date-time texts, damaged, read through formats of every
// ordering and style, and through patterns.
TEST(Date_clad_32, DamagedDateTextsAreReadWithoutFault) {
  const std::string texts[] = {"2022-07-11",  "07/11/2022",   "11.07.22",     "'05-02-04",
                               "2022-Jul-11", "2022-July-11", "2022192",      "2022-07-11T09:05:07",
                               "1:30 PM",     "13:45:10.25",  "2024-04-09T6", "99999999999"};
  const char *patterns[] = {"YYYY-MM-DD", "DD/MM/YY", "YYYY-DDD", "Mmm DD, YYYY", "hh:mm:ss", "", "YYYYYYYYYYYY",
                            "MMMMMMMMM",  "D",        "%"};
  test_support::Damaged_input damage(20261219);
  for (const std::string &valid : texts) {
    for (const std::string &text : damage.variants(valid, 60)) {
      const uint16_t ordering = static_cast<uint16_t>(damage.below(01000));
      const uint16_t styles = static_cast<uint16_t>(damage.below(0x400));
      const ORVEX::Date_format format(ordering, styles, "-/. :"[damage.below(5)], damage.below(2) == 1);
      ORVEX::Date_clad_32 date(1);
      date.set_c_str(text.c_str(), &format);
      date.set_c_str(text.c_str());
      ORVEX::Date_format pattern(83, 0x88, '-', false);
      const std::string damaged_pattern = damage.damage(patterns[damage.below(std::size(patterns))]);
      pattern.set_format_string(damaged_pattern);
      date.set_c_str(text.c_str(), &pattern);

      const ORVEX::Time_format time_format(static_cast<uint8_t>(damage.below(256)),
                                           static_cast<uint8_t>(damage.below(256)), ":. "[damage.below(3)]);
      ORVEX::Time_deprecated time;
      time.set_c_str(text.c_str(), &time_format);
      time.set_c_str(text.c_str());
      const ORVEX::Time_format time_pattern(damaged_pattern.c_str());
      time.set_c_str(text.c_str(), &time_pattern);

      double value = 0.0;
      ORVEX::Date_time_cowl_64 date_time(value);
      date_time.set_c_str(text.c_str(), &format, &time_format);
      date_time.set_c_str(text.c_str());
    }
  }
}

}  // namespace
