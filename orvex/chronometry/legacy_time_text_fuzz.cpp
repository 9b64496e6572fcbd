// Time-of-day and date-time texts of the run controller's and the report
// format editor's builds: the first bytes choose the build, the time type,
// the clock style and the separator, the rest is the text. Every reading
// must stay within one day and never read past the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/chronometry/legacy_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3) return 0;
  const legacy::Temporal_rules &rules =
      (data[0] & 1) ? legacy::report_format_editor_rules : legacy::run_controller_rules;
  const std::string text(reinterpret_cast<const char *>(data + 3), size - 3);
  legacy::ORVEX::Time time(0.0);
  time.set_rules(rules);
  time.type = static_cast<std::uint8_t>((data[1] >> 4) % 12);
  time.hour_style = data[1] & 3;
  time.separator = static_cast<char>(data[2]);
  time.set_c_str(text.c_str());
  std::string written;
  time.text_str(written);
  time.set_format_string(text.c_str());
  legacy::ORVEX::Date_time_64 moment(0.0, rules);
  moment.time_format = time;
  moment.date_format.ordering = static_cast<std::uint16_t>(data[0] >> 1);
  moment.set_c_str(text.c_str());
  moment.text_str(written);
  if (moment.get_hour() > 24) std::abort();
  return 0;
}
