/*
 * Holds the text tables behind the two labelled enumerations and chooses between the seasonal and
 * the general aridity factor.
 */
#include "programs/Tollimer/engine/location_labels.h"

#include <cmath>

namespace Tollimer {

namespace {

// The position is the enumeration's value, so the order must follow the header: "medium" at 2,
// "specified" at 6. The null ends the table.
const char *const wind_speed_classification_labels[] = {"very_low", "low",       "medium",    "medium_high",
                                                        "high",     "very_high", "specified", nullptr};
const Enum_abstract::Label_description ET_model_labels[] = {
    {"automatic", "Automatic"},
    {"PRIESTLEY-TAYLOR", "Priestley - Taylor"},
    {"PENMAN-MONTEITH", "Penman - Monteith (FAO implementation)"},
    {nullptr, nullptr}};

}  // namespace

Wind_speed_classification_labeled::Wind_speed_classification_labeled(uint8_t initial)
    : Labeled_enum_clad(wind_speed_classification_labels, initial) {}

LOC_ET_Model_labeled::LOC_ET_Model_labeled(uint8_t initial) : Labeled_enum_clad(ET_model_labels, initial) {}

float Location_parameters::get_aridity_factor() const {
  constexpr float tolerance = 1e-5f;
  const float seasonal = seasonal_aridity_factors[0];
  const float general = VPD_parameters.aridity_factor;
  const auto is_default = [](float factor) { return std::fabs(factor - default_aridity_factor) <= tolerance; };
  // With 0.03 and 0.05 the result is 0.05; a general factor of 0 also differs from the default and
  // is returned.
  return is_default(seasonal) && !is_default(general) ? general : seasonal;
}

}  // namespace Tollimer
