// Fuzz target: date, time and date-time texts read through formats and
// patterns. The first five bytes choose the format (ordering, styles,
// separator, time format); the rest is the text, and its first line is also
// tried as a pattern.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/chronometry/time_deprecated.h"
#include "orvex/chronometry/time_format.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  std::uint8_t choice[5] = {83, 0x88, 0, 0, 0};
  const std::size_t taken = size < 5 ? size : 5;
  for (std::size_t i = 0; i < taken; ++i) choice[i] = data[i];
  const std::string text(fuzz_support::text_of(data + taken, size - taken));
  const std::string pattern_text = text.substr(0, text.find('\n'));

  const auto ordering = static_cast<std::uint16_t>(choice[0] | ((choice[2] & 1) << 8));
  const auto styles = static_cast<std::uint16_t>(choice[1] | ((choice[2] & 6) << 7));
  const char separator = "-/. :"[choice[2] % 5];
  const ORVEX::Date_format format(ordering, styles, separator, (choice[2] & 0x80) != 0);
  ORVEX::Date_clad_32 date(1);
  date.set_c_str(text.c_str(), &format);
  date.set_c_str(text.c_str());
  ORVEX::Date_format pattern(83, 0x88, '-', false);
  pattern.set_format_string(pattern_text);
  date.set_c_str(text.c_str(), &pattern);

  const ORVEX::Time_format time_format(choice[3], choice[4], ":. "[choice[3] % 3]);
  ORVEX::Time_deprecated time;
  time.set_c_str(text.c_str(), &time_format);
  time.set_c_str(text.c_str());
  const ORVEX::Time_format time_pattern(pattern_text.c_str());
  time.set_c_str(text.c_str(), &time_pattern);

  double value = 0.0;
  ORVEX::Date_time_cowl_64 date_time(value);
  date_time.set_c_str(text.c_str(), &format, &time_format);
  date_time.set_c_str(text.c_str());
  return 0;
}
