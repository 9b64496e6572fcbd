#pragma once
// The dates and times of the phenology generation of the library: each value
// holds its own text format (a date is its format). The rules in which later
// builds of this generation differ are a profile, so that each build is this
// code with its own rules.

#include <cstdint>
#include <string>

namespace legacy {

// What the builds of this generation do differently.
struct Temporal_rules {
  // Low bits of the ordering and style codes that formatting consults.
  uint16_t format_code_mask = 0x00FF;
  // An ordering outside the known ones is written as year, month, day (else
  // nothing is written).
  bool unknown_ordering_writes_YMD = true;
  // A copied date-time keeps the formats of the original (else the defaults).
  bool copy_keeps_formats = false;
  // A date-time text carries the time of day even at midnight.
  bool text_always_carries_time = false;
};

// The phenology tool's build (Falvenor, Hobrenna and Fenwarrow carry it too).
inline constexpr Temporal_rules phenology_rules{};
// The station importers' build: the time of day is written at midnight too.
inline constexpr Temporal_rules station_importers_rules{.text_always_carries_time = true};
// The weather-generator converter's build: the whole 16-bit ordering code,
// nothing written for an unknown ordering, copies keep their formats, the
// time of day always written.
inline constexpr Temporal_rules weather_generator_rules{.format_code_mask = 0xFFFF,
                                                        .unknown_ordering_writes_YMD = false,
                                                        .copy_keeps_formats = true,
                                                        .text_always_carries_time = true};

namespace ORVEX {

// The root of this generation's dates and times: comparison by the value,
// text by append_to_string.
class Temporal_base {
public:
  virtual ~Temporal_base() = default;
  // -1 earlier, 0 equal, 1 later, by get_datetime64.
  virtual int temporal_compare(const Temporal_base &other) const;
  virtual std::string &append_to_string(std::string &buffer) const = 0;
  // The text form as the whole content of the wide text, widened byte by byte.
  virtual std::wstring &append_to_wstring(std::wstring &buffer) const;
  virtual std::string as_string() const;
  virtual double get_datetime64() const = 0;
  virtual int32_t get_date32() const { return static_cast<int32_t>(get_datetime64()); }
};

}  // namespace ORVEX
}  // namespace legacy
