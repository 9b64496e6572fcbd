#pragma once
// Quality codes: how a value was obtained (measured, calculated ...) or why it
// is not usable. Lower codes are better. 0 to 7 are kinds of value, 8 to 127
// values derived from a kind (bits 4 to 6 the source kind, bits 0 to 3 the
// number of derivations), 128 and above not valid.

#include "orvex/quality/enum_abstract.h"

#include <cstdint>
#include <string>

namespace ORVEX {

// The quality codes that have names (the codes from 8 to 127 are derived,
// see derived_quality). Lower is better.
constexpr uint8_t quality_measured = 0;
constexpr uint8_t quality_calculated = 1;
constexpr uint8_t quality_interpolated = 2;
constexpr uint8_t quality_other_real = 3;
constexpr uint8_t quality_estimated = 4;
constexpr uint8_t quality_forecasted = 5;
constexpr uint8_t quality_generated = 6;
constexpr uint8_t quality_not_valid = 128;  // this and every code above: not a valid value
constexpr uint8_t quality_out_of_range = 129;
constexpr uint8_t quality_missing = 130;
constexpr uint8_t quality_unknown = 191;

// The interface through which every owner of a quality code is queried and set.
class Quality {
public:
  virtual ~Quality() = default;
  virtual bool is_zero_code() const;
  virtual bool is_valid() const;
  // Measured, calculated, interpolated or other (0 to 3).
  virtual bool is_real() const;
  virtual bool is_usable() const;
  virtual bool is_unknown() const = 0;
  virtual int32_t invalidate(bool force);
  virtual int32_t get_code() const;
  virtual Quality &ref_quality() = 0;
  virtual const Quality &ref_quality() const = 0;
  virtual Quality &set_code(int32_t code) = 0;
  virtual Quality &assign_quality(const Quality &other) = 0;

  // get_code and set_code without dispatch when the quality keeps its code in
  // a plain variable (as every Quality_cowl does); value access calls them
  // for every value.
  int32_t get_code_fast() const { return plain_code ? *plain_code : get_code(); }
  // The variable get_code reads and set_code writes, when they do no more
  // than that; null otherwise.
  int32_t *code_variable() const { return plain_code; }
  void set_code_fast(int32_t code) {
    if (plain_code)
      *plain_code = code;
    else
      set_code(code);
  }

  bool is_worse_than(int32_t code) const { return get_code() > code; }
  bool is_better_than(const Quality &other) const { return get_code() < other.get_code(); }
  bool is_same_or_better_than(int32_t code) const { return get_code() <= code; }
  bool is_same_or_better_than(const Quality &other) const { return get_code() <= other.get_code(); }

protected:
  Quality() = default;
  Quality(const Quality &) = default;
  Quality &operator=(const Quality &) = default;
  // The variable that get_code reads and set_code writes, when they do no
  // more than that; null otherwise. Set by the class that binds the variable.
  int32_t *plain_code = nullptr;
};

// A quality bound to a code variable of its owner; never frees it.
class Quality_cowl : public Enum_abstract, public virtual Quality {
protected:
  int32_t *code;

public:
  explicit Quality_cowl(int32_t &code_variable);

  int32_t get_int32() const override { return *code; }
  int32_t set_int32(int32_t value) override { return *code = value; }
  bool has_descriptions() const override { return false; }
  uint16_t max_label_length() const override { return 50; }

  bool is_unknown() const override;
  // Unless forced, a real code (0 to 3) stays; otherwise the code becomes
  // 128. Answers the code left.
  int32_t invalidate(bool force) override;
  // Final: get_code_fast and set_code_fast stand for them.
  int32_t get_code() const final { return *code; }
  // The variable get_code reads and set_code writes: code_variable's
  // answer, never null for a cowl.
  int32_t &code_variable_of_cowl() const { return *code; }
  Quality &ref_quality() override { return *this; }
  const Quality &ref_quality() const override { return *this; }
  Quality &set_code(int32_t new_code) final {
    *code = new_code;
    return *this;
  }
  Quality &assign_quality(const Quality &other) override;
  // The label of the code: a named code, a kind, or
  // "<derivation> from <source kind>" for a derived code.
  virtual std::string compose_label() const;
  virtual std::string get_label() const { return compose_label(); }
};

// A quality that owns its code. Final: the place of its Quality part is then
// known where it is passed as one, without a look into its table.
class Quality_clad final : public Quality_cowl, public virtual Quality {
  int32_t own_code;

public:
  explicit Quality_clad(int32_t initial_code);
  Quality_clad(const Quality_clad &other);
  Quality_clad &operator=(const Quality_clad &other);
  ~Quality_clad() override;
};

// The worse (higher code) of two qualities; b when the codes are equal.
const Quality &worse_quality(const Quality &a, const Quality &b);
// The code of a value derived from a value of the given quality in the given
// number of steps (see ZEB_XXX_from_quality).
int32_t derived_quality(const Quality &quality, uint8_t steps);
int32_t derived_quality(int32_t code, uint8_t steps);

}  // namespace ORVEX

// The code of a value derived from a value of the given quality: codes of 128
// and above stay; otherwise the derivation count (bits 0 to 3) rises by the
// increment, at most to 15, and the source kind is kept in bits 4 to 6.
uint8_t ZEB_XXX_from_quality(int32_t quality, uint8_t increment);
uint8_t ZEB_calculated_from(int32_t quality);
