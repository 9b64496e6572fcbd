#pragma once
// Base of every enumeration that is written to and read from text by label.
// The base holds only the label table; the value lives in the derived class
// (in a member of its own, or in a variable of its owner).

#include <cstdint>
#include <ostream>
#include <string>

class Enum_abstract {
public:
  // One row of a label/description table.
  struct Label_description {
    const char *label;
    const char *description;
  };

protected:
  // Label of value 0, 1, 2 ...; ends at the first null or empty label.
  const char *const *label_table = nullptr;
  // (label, description) of value 0, 1, 2 ...; ends at the first row whose
  // label is null or empty.
  const Label_description *label_description_table = nullptr;

public:
  // The tables are static data of the program: neither copied nor freed.
  explicit Enum_abstract(const char *const *label_table = nullptr);
  explicit Enum_abstract(const Label_description *label_description_table);

  // Appends the label of the current value (the value in decimal when no
  // table is bound or the value lies outside the table); answers the text.
  virtual const char *append_label_to(std::string &buffer) const;
  virtual std::ostream &write_label(std::ostream &stream) const;
  // Sets the value from a label: the last label that equals the text, else
  // the last that equals it ignoring the case of letters. Without a table the
  // text is read as a decimal integer. A text that matches nothing sets 0 and
  // answers false.
  virtual bool set_label(const char *label);
  virtual int32_t get_int32() const = 0;
  virtual int32_t set_int32(int32_t value) = 0;
  virtual bool is_label(const char *label) const;
  // With a label/description table the description of the current value,
  // otherwise what append_label_to appends.
  virtual const char *append_description_to(std::string &buffer) const;
  virtual bool has_descriptions() const;
  // Length of the longest label of the bound table, at least 1; 6 without
  // a table.
  virtual uint16_t max_label_length() const;
  virtual ~Enum_abstract();

protected:
  // Number of labels in the bound table (0 without a table).
  std::size_t label_count() const;
  // The label of a value, or null when it has none.
  const char *label_of(int32_t value) const;
};

namespace ORVEX {
// Also reachable under the library's namespace.
using ::Enum_abstract;
}  // namespace ORVEX
