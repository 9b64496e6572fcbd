#pragma once
// The 32-bit date holders that the rest of the system uses.

#include <cstdint>

#include "orvex/chronometry/date_cowl.h"

namespace ORVEX {

class Date_clad_32 : public Date_clad<long> {
public:
  // Today's local date.
  Date_clad_32();
  Date_clad_32(int32_t date_number_);
  explicit Date_clad_32(const Date_const &other);
  // The date number that the temporal value reports.
  explicit Date_clad_32(const Temporal &other);
  // year x 1000 + day of year.
  Date_clad_32(int16_t year, uint16_t day_of_year);
  Date_clad_32(int16_t year, uint8_t month, uint8_t day_of_month);
  Date_clad_32(const Date_clad_32 &other) = default;
  Date_clad_32 &operator=(const Date_clad_32 &other) = default;
  ~Date_clad_32() override = default;
  using Date_abstract::operator=;
};

class Date_cowl_32 : public Date_cowl<long> {
public:
  explicit Date_cowl_32(int32_t &variable) : Date_cowl<long>(variable) {}
  Date_cowl_32(const Date_cowl_32 &other) = default;
  Date_cowl_32 &operator=(const Date_cowl_32 &other) = default;
  ~Date_cowl_32() override = default;
  using Date_abstract::operator=;
};

}  // namespace ORVEX
