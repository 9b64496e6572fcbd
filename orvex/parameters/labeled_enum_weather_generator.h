#pragma once
// The labelled enumeration of the weather-generator converter's library
// generation: its enumerations are made without tables or with a table of
// labels only (labels with descriptions are bound by the derived class).

#include "orvex/quality/enum_abstract.h"

namespace weather_generator::ORVEX {

class Labeled_enum : public ::Enum_abstract {
public:
  Labeled_enum() = default;
  // The labels of values 0, 1, 2 ...: static data of the program.
  explicit Labeled_enum(const char *const *labels) : Enum_abstract(labels) {}
};

}  // namespace weather_generator::ORVEX
