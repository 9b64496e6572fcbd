/*
 * Reads and changes an amount that lives in variables of its owner, through pointers that are
 * fixed at construction. Setters pass through update_amount and then store_amount, while scaling,
 * stepping and clearing go to store_amount directly. These steps are virtual, so a derived class
 * can step in at either point; is_zero and get_with_units look at the variable itself.
 */
#include "orvex/validate/property_cowl_t.h"

#include "orvex/units/units_convertor.h"

#include <cassert>
#include <cmath>

namespace physics {

Property_cowl<double>::Property_cowl(bool extensive_, double &amount_, uint32_t &units_)
    : extensive(extensive_), amount(&amount_), units(&units_) {}

Property_cowl<double>::~Property_cowl() = default;

bool Property_cowl<double>::clear() {
  store_amount(0.0);
  return true;
}

double Property_cowl<double>::set_with_units(double new_amount, int32_t new_units) {
  *units = static_cast<uint32_t>(new_units);
  // The units are already replaced here, so an override of update_amount sees the new ones. The
  // number itself is not converted.
  return update_amount(new_amount);
}

bool Property_cowl<double>::set_in_units(double new_amount, int32_t given_units) {
  // Equal units bypass the convertor, so the amount is stored exactly as given.
  if (static_cast<uint32_t>(given_units) == *units) {
    update_amount(new_amount);
    return true;
  }
  double converted = 0.0;
  if (!ORVEX::units_convertor().convert(new_amount, static_cast<uint32_t>(given_units), converted, *units))
    return false;
  update_amount(converted);
  return true;
}

int32_t Property_cowl<double>::get_units() const { return static_cast<int32_t>(*units); }

double Property_cowl<double>::get_with_units(ORVEX::Units_clad &units_holder) const {
  units_holder.set(*units);
  return *amount;
}

double Property_cowl<double>::get_in_units(int32_t wanted_units) const {
  if (static_cast<uint32_t>(wanted_units) == *units) return read_amount();
  // A failed conversion also answers 0, which looks like a real zero amount; set_in_units is the
  // call that reports failure separately.
  double converted = 0.0;
  if (!ORVEX::units_convertor().convert(read_amount(), *units, converted, static_cast<uint32_t>(wanted_units)))
    return 0.0;
  return converted;
}

double Property_cowl<double>::scale_by(double factor) {
  // Stops a debug build. With NDEBUG the assert vanishes and the next line answers the amount
  // unscaled.
  assert(extensive);
  if (!extensive) return read_amount();
  return store_amount(read_amount() * factor);
}

// The limit is absolute, whatever the units: 0.0000005 counts as zero in metres and in kilometres
// alike.
bool Property_cowl<double>::is_zero() const { return std::fabs(*amount) <= 0.000001; }

bool Property_cowl<double>::is_extensive() const { return extensive; }

double Property_cowl<double>::get_amount() const { return read_amount(); }

double &Property_cowl<double>::ref_amount() { return *amount; }

double Property_cowl<double>::set_amount(double new_amount) { return update_amount(new_amount); }

double Property_cowl<double>::read_amount() const { return *amount; }

double Property_cowl<double>::update_amount(double new_amount) { return store_amount(new_amount); }

double Property_cowl<double>::store_amount(double new_amount) { return *amount = new_amount; }

double Property_cowl<double>::increment_by(double delta) {
  store_amount(read_amount() + delta);
  // Read back rather than answered from the sum, so that an override of read_amount decides what
  // the caller gets.
  return read_amount();
}

double Property_cowl<double>::decrement_by(double delta) {
  store_amount(read_amount() - delta);
  return read_amount();
}

}  // namespace physics
