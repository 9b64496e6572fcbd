#include "programs/Tollimer/engine/location_labels.h"

namespace Tollimer {

namespace {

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

}  // namespace Tollimer
