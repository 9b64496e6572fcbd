#pragma once
// The machine's local date and time of day, read through one small function so
// that tests can set the moment they need.

namespace ORVEX {

struct Local_clock_reading {
  int year = 0;    // e.g. 2024
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 60
};

using Local_clock_source = Local_clock_reading (*)();

// The local calendar date and time of day now (localtime_r unless a source is set).
Local_clock_reading read_local_clock();

// Replaces the clock for every later reading; null restores the machine's clock.
void set_local_clock_source(Local_clock_source source);

}  // namespace ORVEX
