/*
 * Answers the local date and time through one replaceable function pointer, which starts as the
 * machine's clock and is shared by all callers.
 */
#include "orvex/chronometry/local_clock.h"

#include <ctime>

namespace ORVEX {
namespace {

Local_clock_reading machine_clock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

Local_clock_source &clock_source() {
  static Local_clock_source source = machine_clock;
  return source;
}

}  // namespace

Local_clock_reading read_local_clock() { return clock_source()(); }

void set_local_clock_source(Local_clock_source source) { clock_source() = source ? source : machine_clock; }

}  // namespace ORVEX
