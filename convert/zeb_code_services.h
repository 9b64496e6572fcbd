#pragma once
// Small ZEB services of the tabular convertor: the text of a units code as a
// database defines it, the order of two time-step codes, the quality of a
// cell's status code, and the replacement of missing and not-valid values.

#include <cstdint>
#include <string>

#include "zeb/library/binary_data_record.h"
#include "zeb/library/database_file.h"

namespace ZEB {

// The abbreviation (short) or the standard label of the units, from the
// database's first units definition record of the code. A standard code
// without one gets one composed from the units tables, appended to the
// database only when it is open for writing (a source database opened for
// reading is never changed). Without a definition: "?" (short) or
// "Undefined ZEB units, binary:" and the code in binary digits.
std::string describe_units(Database_file &database, std::uint32_t units_code, bool short_form);

// -1 when the first time step is finer, 1 when coarser, 0 when they rank
// alike; a code outside the table ranks as code 0.
int compare_time_steps(std::uint32_t first, std::uint32_t second);

// The quality of a status code 1 to 10; 0 (measured) for any other.
std::uint8_t quality_for_status(std::uint32_t status);

// Every value of quality missing (130) or not valid (128) takes the value
// and the quality; the number of values replaced.
std::uint32_t replace_missing_values(Binary_data_record_cowl &record, float value, std::uint8_t quality);

}  // namespace ZEB
