#pragma once
// The labelled enumerations of the soil survey's component tables (component
// kind, land capability class and subclass; the hydrologic group is the soil
// parameters' own), shared by every reader of survey tables.

#include <cstdint>
#include <string_view>

#include "Verdano/source/labeled_enum_clad.h"
#include "Verdano/source/soil_parameters.h"

namespace USDA_NRCS {

class Component_kind_clad : public Labeled_enum_clad {
public:
  explicit Component_kind_clad(int32_t initial = 0);
};

class Capability_class_clad : public Labeled_enum_clad {
public:
  explicit Capability_class_clad(int32_t initial = 0);
};

class Capability_subclass_clad : public Labeled_enum_clad {
public:
  explicit Capability_subclass_clad(int32_t initial = 0);
};

// The value of the label that matches the text: exactly, else without regard
// to case; 0 when none matches.
int32_t survey_label_value(Labeled_enum_clad enumeration, std::string_view text);

}  // namespace USDA_NRCS
