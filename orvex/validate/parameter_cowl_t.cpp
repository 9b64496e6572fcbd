/*
 * Keeps a double amount together with a quality code and lets the quality decide whether a new
 * value may replace the old. While suppressed is set, get_amount and get_value_updating answer 0
 * and leave the stored number alone. Until assigned is set, update_qualified accepts a value of
 * any quality. Parameter_float64 supplies the storage that the general class works on.
 */
#include "orvex/validate/parameter_cowl_t.h"

#include <algorithm>

namespace VD {

Parameter_cowl_T<double>::Parameter_cowl_T(bool extensive_, double &amount_, uint32_t &units_, int32_t &quality_code_)
    : physics::Property_cowl<double>(extensive_, amount_, units_), ORVEX::Quality_cowl(quality_code_) {}

double Parameter_cowl_T<double>::get_amount() const { return suppressed ? 0.0 : read_value(); }

double Parameter_cowl_T<double>::update_qualified(double value, const ORVEX::Quality &quality, bool override_quality) {
  // A worse value is turned away once something is assigned, unless the caller overrides; the
  // answer is then the number already held.
  if (assigned && !quality.is_same_or_better_than(*this) && !override_quality) return read_value();
  const double stored = store_amount(value);
  assign_quality(quality);
  assigned = true;
  return stored;
}

double Parameter_cowl_T<double>::update_qualified(double value, int32_t quality_code_, bool override_quality) {
  return update_qualified(value, ORVEX::Quality_clad(quality_code_), override_quality);
}

double Parameter_cowl_T<double>::set_qualified(double value, const ORVEX::Quality &quality) {
  assign_quality(quality);
  return store_amount(value);
}

double Parameter_cowl_T<double>::set_qualified(double value, int32_t quality_code_) {
  return set_qualified(value, ORVEX::Quality_clad(quality_code_));
}

double Parameter_cowl_T<double>::set_from(const Parameter_cowl_T<double> &other) {
  set_code(other.get_code());
  suppressed = false;
  assigned = true;
  // read_value ignores suppression, so a suppressed source hands over its real number and not 0.
  return store_amount(other.read_value());
}

void Parameter_cowl_T<double>::set_unknown() { set_qualified(0.0, 191); }

int32_t Parameter_cowl_T<double>::invalidate(bool force) {
  const int32_t left = ORVEX::Quality_cowl::invalidate(force);
  // The amount is cleared only when the base answers 128; otherwise it keeps its number.
  if (left == 128) store_amount(0.0);
  return get_code();
}

ORVEX::Quality &Parameter_cowl_T<double>::set_quality_code(int32_t quality_code_) {
  assigned = true;
  return set_code(quality_code_);
}

ORVEX::Quality &Parameter_cowl_T<double>::set_quality(const ORVEX::Quality &quality) {
  assigned = true;
  return assign_quality(quality);
}

double Parameter_cowl_T<double>::read_value() const { return *amount; }

double Parameter_cowl_T<double>::clamp_amount(double low, double high) {
  // The high limit is applied last and wins if the two cross: low 5 and high 3 give 3. With limits
  // in order, a NaN becomes low, because std::max keeps its first argument when the comparison
  // fails.
  return store_amount(std::min(high, std::max(low, read_value())));
}

int32_t Parameter_cowl_T<double>::update() { return get_code(); }

double Parameter_cowl_T<double>::get_value_updating() {
  if (suppressed) return 0.0;
  if (!is_valid()) update();
  return read_value();
}

void Parameter_cowl_T<double>::forget() {
  set_code(191);
  store_amount(0.0);
  // With the mark cleared, the next update_qualified is accepted whatever its quality.
  assigned = false;
  suppressed = false;
}

Parameter_float64::Parameter_float64(bool extensive_, double amount_, uint32_t units_, int32_t quality_code_)
    : physics::Measure_datum(amount_, units_),
      Parameter_cowl_T<double>(extensive_, physics::Measure_datum::amount, physics::Measure_datum::units, quality_code),
      quality_code(quality_code_) {}

// The base reaches the number through a pointer, so the copy passes its own storage down; a
// memberwise copy of the base would point at the number of other.
Parameter_float64::Parameter_float64(const Parameter_float64 &other)
    : physics::Property_interface(other),
      ORVEX::Quality(other),
      physics::Measure_datum(other),
      Parameter_cowl_T<double>(other.extensive, physics::Measure_datum::amount, physics::Measure_datum::units,
                               quality_code),
      quality_code(other.quality_code) {
  suppressed = other.suppressed;
  assigned = other.assigned;
}

Parameter_float64 &Parameter_float64::operator=(const Parameter_float64 &other) {
  physics::Measure_datum::operator=(other);
  quality_code = other.quality_code;
  extensive = other.extensive;
  suppressed = other.suppressed;
  assigned = other.assigned;
  return *this;
}

Parameter_float64::~Parameter_float64() = default;

double Parameter_float64::set(double value) { return physics::Measure_datum::amount = value; }

double Parameter_float64::get() const { return physics::Measure_datum::amount; }

double Parameter_float64::read_amount() const { return physics::Measure_datum::amount; }

}  // namespace VD
