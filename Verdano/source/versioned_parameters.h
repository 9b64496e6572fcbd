#pragma once
// The model's version-4 parameter files carry the versioned header of the
// older library generation.

#include "orvex/parameters/versioned_parameters.h"

namespace Verdano {

using ORVEX::apply_section_entry_changes;
using ORVEX::Section_entry_change;
using ORVEX::Version_number;
using ORVEX::Versioned_parameters_data_record;

}  // namespace Verdano
