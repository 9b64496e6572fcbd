/*
 * Ties each labelled code to its text purely by position: every constructor hands its own label
 * table to the shared base together with the initial code.
 */
#include "orvex/tabular/tabular_codes.h"

namespace ORVEX {

namespace {
// Entry n labels enumerator n of Data_type_clad, so both orders must change together: 12 is
// "bool", 13 is "char".
const char *const data_type_labels[] = {"unassigned", "nat8",    "nat16",   "nat32", "int8",    "int16",
                                        "int32",      "float32", "float64", "date",  "time",    "datetime",
                                        "bool",       "char",    "string",  "wchar", "wstring", nullptr};
const char *const relative_to_labels[] = {"file", "data", "page", "block", nullptr};
const char *const tabulation_labels[] = {"intrinsic", "fixed", "delimit", "character", nullptr};
}  // namespace

Data_type_clad::Data_type_clad(int32_t initial) : Tabular_code_clad(data_type_labels, initial) {}

Relative_to_clad::Relative_to_clad(int32_t initial) : Tabular_code_clad(relative_to_labels, initial) {}

Tabulation_clad::Tabulation_clad(int32_t initial) : Tabular_code_clad(tabulation_labels, initial) {}

}  // namespace ORVEX
