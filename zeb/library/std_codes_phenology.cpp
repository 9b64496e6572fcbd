/*
 * Derives the phenology table from the library's and turns variable codes into this generation's
 * labels. The table starts as the library's rows less five, with two descriptions reworded, and
 * then gains a second copy of three radiation rows, giving 39 - 5 + 3 = 37. Labels come from a
 * separate list of numbers, so a row in the table does not by itself give its code a label.
 */
#include "zeb/library/std_codes_phenology.h"

#include "zeb/library/std_codes.h"
#include "zeb/library/variable_code.h"

#include <algorithm>
#include <vector>

namespace ZEB::phenology {

namespace {

struct Number_label {
  std::uint32_t number;
  const char *label;
};
// The newest table's rows this build lacks, and its own descriptions.
constexpr Standard_row absent_rows[] = {
    {"huss", 0x01830011}, {"isoLWnetrad", 0x05860202}, {"rad_net", 0x05860203},
    {"uas", 0x01A20003},  {"vas", 0x01A20004},
};
constexpr Standard_row_description older_descriptions[] = {
    {"RHmin", "min. relative_humidity"},
    {"RHavg", "avg. relative_humidity"},
};

// Searched from the top by number without qualifier, so one entry serves every qualification of a
// variable.
const Number_label number_labels[] = {
    {0x000000, "No variable"},
    {0x870001, "Climate air temperature"},
    {0x820001, "Climate Precipitation"},
    {0x820002, "Climate snow fall"},
    {0x820003, "Climate snow depth"},
    {0x860201, "Climate solar radiation"},
    {0x860202, "Climate isothermal longwave net radiation"},
    {0x860203, "Climate net radiation"},
    {0x830402, "Climate pan evaporation"},
    {0x870002, "Climate dew point temperature"},
    {0x830001, "Climate relative humidity"},
    {0x830002, "Climate act. transpiration"},
    {0x830003, "Climate pot. transpiration"},
    {0x830010, "Climate cloud cover"},
    {0x830600, "Climate vapor pressure"},
    {0x830604, "Climate vapor pressure deficit"},
    {0xA20001, "Climate wind speed"},
    {0x870401, "Soil temperature"},
    {0x810403, "Soil thickness"},
};
}  // namespace

const char *qualification_label(std::uint8_t qualification) { return qualification_description(qualification); }

std::string &variable_code_label(std::uint32_t code, std::string &text) {
  // The fallback is written first and survives only when no number matches. A match therefore wins
  // over bit 31: 0x82870001 is still labelled as air temperature, while 0x80123456 stays
  // non-standard.
  text = variable_code_is_standard(code) ? "Unidentified standard ZEB variable" : "Non-standard ZEB_variable";
  const std::uint32_t number = variable_code_property_older(code);
  for (const Number_label &row : number_labels) {
    if (row.number != number) continue;
    text = row.label;
    text += ':';
    text += qualification_label(variable_code_qualification(code));
    break;
  }
  return text;
}

const std::array<Variable_format_0, 37> &standard_variable_definitions() {
  static const std::array<Variable_format_0, 37> table = [] {
    std::vector<Variable_format_0> rows = standard_variable_definitions_differing({absent_rows, older_descriptions});
    // The time-step radiation rows stand twice, the second time after the
    // first net radiation row.
    const auto net = std::find_if(rows.begin(), rows.end(), [](const Variable_format_0 &row) {
      return row.is_variable(ZEB_STD_VD_net_radiation.get_variable_code());
    });
    // With the net radiation row at index 15, the copies land at 16 to 18 and later rows move up
    // by three. The end check keeps net + 1 from stepping past the end when the row isn't found.
    rows.insert(net == rows.end() ? net : net + 1,
                {ZEB_STD_VD_solar_radiation, ZEB_STD_VD_isothermal_longwave_net_radiation, ZEB_STD_VD_net_radiation});
    std::array<Variable_format_0, 37> kept;
    // at() throws if the derivation yields fewer than 37 rows; surplus rows would be dropped from
    // the end.
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = rows.at(i);
    return kept;
  }();
  return table;
}

}  // namespace ZEB::phenology
