#pragma once
// A units code used as a labelled enumeration: wherever the library expects
// an Enum_abstract (a parameter-file entry, an editor list), the value is a
// units code and its label is the units' abbreviation. The labels come from
// the units library, not from a table of the class.

#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/quality/enum_abstract.h"
#include "orvex/units/units_clad.h"

namespace ORVEX {

class Labeled_units_enum : public Enum_abstract {
public:
  explicit Labeled_units_enum(Units_code code = 0);

  // The units' abbreviation ("%" for percent).
  const char *append_label_to(std::string &buffer) const override;
  // The code that the units library reads from the text becomes the value
  // (0 when it names no units); true when that code is not 0.
  bool set_label(const char *label) override;
  int32_t get_int32() const override;
  int32_t set_int32(int32_t value) override;
  // Whether the text names units (a code other than 0).
  bool is_label(const char *label) const override;
  // The units' long name ("percent", "meter"; "a per b" for a quotient).
  const char *append_description_to(std::string &buffer) const override;
  bool has_descriptions() const override { return true; }
  uint16_t max_label_length() const override { return 30; }

  // Whether the last label that was not blank named no units (and was no
  // unitless label such as "-"), with no units read since: its values have
  // no known units.
  bool label_unread() const { return unread; }

  Units_code get() const { return units.get(); }
  void set(Units_code code) { units.set(code); }
  const Units_clad &get_units() const { return units; }

  // The units code a text names, 0 when it names none (a text whose
  // component is not recognised names none).
  static Units_code units_code_of(const char *text);

  // How a library build reads a units label into its code; none: the
  // reading of units_code_of.
  using Label_reader = Units_code (*)(std::string_view label);
  void set_label_reader(Label_reader reader) { label_reader = reader; }

private:
  Units_code code_of(const char *text) const;

  Units_clad units;
  Label_reader label_reader = nullptr;
  bool unread = false;
};

}  // namespace ORVEX
