/*
 * Holds the label tables of the component enumerations and turns survey texts into their values.
 * The tables carry no numbers: the value of a label is its place, counted from 0, so inserting or
 * reordering entries changes the values. The constructors hand a table to the base class without a
 * length, which is why each table ends in a null entry.
 */
#include "USDA/NRCS/survey_enumerations.h"

#include <string>

namespace USDA_NRCS {

namespace {

// "Miscellaneous area" has value 0, which is also the result for a text that matches no label; the
// two cannot be told apart by value.
const Enum_abstract::Label_description component_kind_labels[] = {
    {"Miscellaneous area", "An area with little or no soil (rock outcrop, water, urban land)"},
    {"Series", "A soil series"},
    {"Family", "A soil family"},
    {"Variant", "A soil that differs from a series enough to be named apart"},
    {"Taxadjunct", "A soil outside the range of the series it is named after"},
    {"Taxon above family", "A soil named at a level above the family"},
    {nullptr, nullptr}};

// The blank entry takes place 0, so that the classes "1" to "8" get the values 1 to 8.
const Enum_abstract::Label_description capability_class_labels[] = {
    {" ", "STATSGO leaves the field blank when not known"},
    {"1", "Slight limitations that restrict use"},
    {"2", "Moderate limitations that reduce the choice of plants or require moderate conservation"},
    {"3", "Severe limitations that reduce the choice of plants or require special conservation"},
    {"4", "Very severe limitations that restrict the choice of plants or require very careful management"},
    {"5", "Little erosion hazard but other limitations impractical to remove"},
    {"6", "Severe limitations that make the soils generally unsuited to cultivation"},
    {"7", "Very severe limitations that make the soils unsuited to cultivation"},
    {"8", "Limitations that preclude commercial plant production"},
    {nullptr, nullptr}};

// The order is not alphabetical: "E" is 1, "W" 2, "S" 3, "C" 4 and "A" 5. Sorting the entries
// would change the meaning of stored values.
const Enum_abstract::Label_description capability_subclass_labels[] = {{" ", "Not assigned"},
                                                                       {"E", "Erosion"},
                                                                       {"W", "Water"},
                                                                       {"S", "Soil limitation within the rooting zone"},
                                                                       {"C", "Climate"},
                                                                       {"A", "A"},
                                                                       {"D", "D"},
                                                                       {"F", "F"},
                                                                       {"I", "I"},
                                                                       {"M", "M"},
                                                                       {"N", "N"},
                                                                       {"P", "P"},
                                                                       {"R", "R"},
                                                                       {"T", "T"},
                                                                       {"X", "X"},
                                                                       {nullptr, nullptr}};

}  // namespace

// The label tables have static storage, so they outlast any enumeration that refers to them.
Component_kind_clad::Component_kind_clad(int32_t initial) : Labeled_enum_clad(component_kind_labels, initial) {}
Capability_class_clad::Capability_class_clad(int32_t initial) : Labeled_enum_clad(capability_class_labels, initial) {}
Capability_subclass_clad::Capability_subclass_clad(int32_t initial)
    : Labeled_enum_clad(capability_subclass_labels, initial) {}

// The enumeration is taken by value, so the caller's object keeps its value and a temporary can be
// passed. The derived classes add no data, so nothing is lost in the copy to the base class.
int32_t survey_label_value(Labeled_enum_clad enumeration, std::string_view text) {
  // A string_view need not end in a null character, but set_label takes a C string, hence the
  // copy.
  enumeration.set_label(std::string(text).c_str());
  return enumeration.get();
}

}  // namespace USDA_NRCS
