#pragma once
// A labelled enumeration that holds its own value: the common base of the
// model's enumerations, which files store by label.

#include <cstdint>

#include "orvex/quality/enum_abstract.h"

class Labeled_enum_clad : public Enum_abstract {
public:
  Labeled_enum_clad(const char *const *labels, int32_t initial) : Enum_abstract(labels), value(initial) {}
  Labeled_enum_clad(const Label_description *labels, int32_t initial) : Enum_abstract(labels), value(initial) {}

  int32_t get_int32() const override { return value; }
  int32_t set_int32(int32_t new_value) override { return value = new_value; }
  int32_t get() const { return value; }
  int32_t set(int32_t new_value) { return value = new_value; }
  bool is(int32_t other) const { return value == other; }
  // Another build's labels for the same codes.
  void use_labels(const char *const *labels) {
    label_table = labels;
    label_description_table = nullptr;
  }
  void use_labels(const Label_description *labels) {
    label_table = nullptr;
    label_description_table = labels;
  }

protected:
  int32_t value;
};
