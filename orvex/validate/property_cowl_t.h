#pragma once
// Physical properties: an amount with units, bound to variables of its owner.

#include "orvex/units/units_clad.h"

#include <cstdint>

namespace physics {

class Property_interface {
public:
  virtual ~Property_interface() = default;
  virtual int32_t get_units() const = 0;
  virtual double get_with_units(ORVEX::Units_clad &units) const = 0;
  virtual double get_in_units(int32_t units) const = 0;
  virtual double get_amount() const = 0;
  virtual double &ref_amount() = 0;
  virtual bool set_in_units(double amount, int32_t units) = 0;
  virtual double set_amount(double amount) = 0;
  virtual bool is_zero() const = 0;
  virtual bool is_extensive() const = 0;
  virtual bool is_intensive() const { return !is_extensive(); }
  virtual double store_amount(double amount) = 0;
  virtual bool clear() = 0;
  virtual double scale_by(double factor) = 0;
  virtual double increment_by(double delta) = 0;
  virtual double decrement_by(double delta) = 0;

protected:
  Property_interface() = default;
  Property_interface(const Property_interface &) = default;
  Property_interface &operator=(const Property_interface &) = default;
};

template <typename Amount>
class Property_cowl;

// A property bound to an amount and a units code variable of its owner; the
// variables outlive the object, which never frees them.
template <>
class Property_cowl<double> : public virtual Property_interface {
protected:
  bool extensive;  // scales with the size of what it describes
  double *amount;
  uint32_t *units;

public:
  Property_cowl(bool extensive, double &amount, uint32_t &units);
  ~Property_cowl() override;

  bool clear() override;
  // Sets the units, then the amount.
  virtual double set_with_units(double amount, int32_t units);
  // Converts the amount from the given units into the property's own.
  // A failed conversion leaves the amount unchanged and answers false.
  bool set_in_units(double amount, int32_t units) override;
  int32_t get_units() const override;
  double get_with_units(ORVEX::Units_clad &units) const override;
  // The amount in the given units; 0 when they cannot be converted.
  double get_in_units(int32_t units) const override;
  // Only extensive properties may be scaled.
  double scale_by(double factor) override;
  bool is_zero() const override;
  bool is_extensive() const override;
  double get_amount() const override;
  double &ref_amount() override;
  double set_amount(double amount) override;
  virtual double read_amount() const;
  virtual double update_amount(double amount);
  double store_amount(double amount) override;
  double increment_by(double delta) override;
  double decrement_by(double delta) override;
};

}  // namespace physics
