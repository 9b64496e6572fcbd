// Older date and time texts: the first bytes choose the formats, the rest is
// the text read as a date, a time of day and a date-time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/chronometry/legacy_date.h"
#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/chronometry/legacy_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Four bytes are needed for the format codes; the text after them may be empty.
  if (size < 4) return 0;
  const std::string text(reinterpret_cast<const char *>(data + 4), size - 4);
  const legacy::Temporal_rules *const builds[] = {&legacy::phenology_rules, &legacy::climate_file_tool_rules,
                                                  &legacy::vendor_importer_rules};
  // The fourth byte serves several settings at once. 0x05 picks index 2, the importer's rules,
  // with the day-of-year indicator on, time type 0 and hour style 1.
  const legacy::Temporal_rules &rules = *builds[(data[3] >> 1) % 3];
  legacy::ORVEX::Date date(0, data[0], data[1], static_cast<char>(data[2]), (data[3] & 1) != 0, rules);
  date.set_c_str(text.c_str());
  std::string written;
  date.append_to_string(written);
  // The same text now serves as a pattern, and the date is written again so that whatever codes it
  // left get used.
  date.set_format_string(text.c_str());
  date.append_to_string(written);
  legacy::ORVEX::Time time(0.0);
  time.set_rules(rules);
  time.type = data[3] >> 4;
  time.hour_style = data[3] & 3;
  time.separator = static_cast<char>(data[2]);
  time.set_c_str(text.c_str());
  time.append_to_string(written);
  time.set_format_string(text.c_str());
  legacy::ORVEX::Date_time_64 moment(0.0, rules);
  moment.date_format.ordering = data[0];
  moment.date_format.styles = data[1];
  moment.set_c_str(text.c_str());
  // Adds up to 255 hours, enough to carry over several days.
  moment.inc_hour(data[3]);
  moment.append_to_string(written);
  return 0;
}
