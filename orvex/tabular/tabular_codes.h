#pragma once
// The labelled codes of tabular descriptions: the data type of a column,
// what a region's position counts from, and how a region lays out the
// fields of a line. Each is read and written by its label; the label of
// code n is the n-th text of its table.

#include <cstdint>

#include "orvex/quality/enum_abstract.h"

namespace ORVEX {

// A labelled code held by the enumeration itself.
class Tabular_code_clad : public Enum_abstract {
public:
  int32_t get_int32() const override { return code; }
  int32_t set_int32(int32_t value) override { return code = value; }
  virtual bool is(int32_t other) const { return code == other; }

protected:
  Tabular_code_clad(const char *const *labels, int32_t initial) : Enum_abstract(labels), code(initial) {}

private:
  int32_t code;
};

class Data_type_clad : public Tabular_code_clad {
public:
  enum : int32_t {
    unassigned = 0,
    nat8,
    nat16,
    nat32,
    int8,
    int16,
    int32,
    float32,
    float64,
    date,
    time,
    datetime,
    boolean,
    character,
    string,
    wchar,
    wstring
  };
  explicit Data_type_clad(int32_t initial = character);
};

class Relative_to_clad : public Tabular_code_clad {
public:
  enum : int32_t { file = 0, data, page, block };
  explicit Relative_to_clad(int32_t initial = file);
};

class Tabulation_clad : public Tabular_code_clad {
public:
  enum : int32_t { intrinsic = 0, fixed, delimit, character };
  explicit Tabulation_clad(int32_t initial = delimit);
};

}  // namespace ORVEX
