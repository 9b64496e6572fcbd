#pragma once
// Read-only views of a signed 32-bit date number kept elsewhere (which must
// outlive the view): every read-only date operation, nothing that writes.

#include <cstdint>

#include "orvex/chronometry/date_abstract.h"

namespace ORVEX {

template <typename T>
class Date_cowl_const;

template <>
class Date_cowl_const<long> : public Date_const_abstract {
public:
  explicit Date_cowl_const(const int32_t &variable) : value(&variable) {}
  Date_cowl_const(const Date_cowl_const &other) = default;
  ~Date_cowl_const() override = default;

  double get_datetime64() const override { return static_cast<double>(*value); }
  int32_t get_date32() const override { return *value; }

protected:
  const int32_t *value;  // not owned
};

class Date_cowl_const_32 : public Date_cowl_const<long> {
public:
  explicit Date_cowl_const_32(const int32_t &variable) : Date_cowl_const<long>(variable) {}
};

}  // namespace ORVEX
