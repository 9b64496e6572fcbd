#pragma once
// Qualified parameters: physical properties that carry a quality code, so
// that a value of worse quality does not overwrite a better one.

#include "orvex/quality/quality.h"
#include "orvex/validate/property_cowl_t.h"

#include <cstdint>

namespace physics {

// An amount with its units, held by value.
struct Measure_datum {
  double amount;
  uint32_t units;
  Measure_datum(double amount_, uint32_t units_) : amount(amount_), units(units_) {}
};

}  // namespace physics

namespace VD {

// The interface of a qualified parameter.
class Parameter : public virtual physics::Property_interface, public virtual ORVEX::Quality {
public:
  using ORVEX::Quality::ref_quality;
  ORVEX::Quality &ref_quality() override = 0;
  int32_t invalidate(bool force) override = 0;
  ~Parameter() override = default;
};

template <typename Amount>
class Parameter_cowl_T;

// A property bound to an amount, a units and a quality code variable of its
// owner.
template <>
class Parameter_cowl_T<double> : public physics::Property_cowl<double>,
                                 public ORVEX::Quality_cowl,
                                 public virtual physics::Property_interface,
                                 public virtual ORVEX::Quality,
                                 public virtual Parameter {
protected:
  bool suppressed = false;  // while set, get_amount answers 0
  bool assigned = false;    // a qualified value has been assigned

public:
  Parameter_cowl_T(bool extensive, double &amount, uint32_t &units, int32_t &quality_code);

  double get_amount() const override;
  // Stores the value with its quality unless a value was assigned before
  // and the new quality is worse (and override is false); answers the
  // value held afterwards.
  virtual double update_qualified(double value, const ORVEX::Quality &quality, bool override_quality);
  virtual double update_qualified(double value, int32_t quality_code, bool override_quality);
  // Stores value and quality; does not mark the parameter assigned.
  virtual double set_qualified(double value, const ORVEX::Quality &quality);
  virtual double set_qualified(double value, int32_t quality_code);
  virtual double set_from(const Parameter_cowl_T<double> &other);
  virtual void set_unknown();
  // The quality's invalidate; an amount whose quality becomes not valid
  // becomes 0.
  int32_t invalidate(bool force) override;
  virtual bool is_suppressed() const { return suppressed; }
  virtual bool is_assigned() const { return assigned; }
  virtual ORVEX::Quality &set_quality_code(int32_t quality_code);
  virtual ORVEX::Quality &set_quality(const ORVEX::Quality &quality);
  ORVEX::Quality &ref_quality() override { return *this; }
  const ORVEX::Quality &ref_quality() const override { return *this; }
  virtual double read_value() const;
  virtual double clamp_amount(double low, double high);
  // Brings the value up to date; calculated parameters override it. The
  // base only answers the quality code.
  virtual int32_t update();
  // 0 while the parameter is updating (suppressed, which ends cycles among
  // parameters that estimate each other); otherwise runs update first when
  // the quality is not valid, then answers the value.
  double get_value_updating();
  // Forgets the held value: amount 0, quality 191 (not yet determined), no
  // value assigned, not updating. Used to start a new day with nothing
  // carried over from the day before.
  virtual void forget();
};

// A qualified parameter that holds its amount, units and quality itself.
class Parameter_float64 : public physics::Measure_datum, public Parameter_cowl_T<double> {
protected:
  int32_t quality_code;

public:
  Parameter_float64(bool extensive, double amount, uint32_t units, int32_t quality_code);
  // A copy is bound to its own amount, units and quality.
  Parameter_float64(const Parameter_float64 &other);
  Parameter_float64 &operator=(const Parameter_float64 &other);
  ~Parameter_float64() override;

  virtual double set(double value);
  virtual double get() const;
  double read_amount() const override;
};

}  // namespace VD
