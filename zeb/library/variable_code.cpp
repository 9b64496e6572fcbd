/*
 * Turns a numeric variable code into readable text. The label is built from two constant tables:
 * the property picks an ontology path and the qualification picks a suffix. A property without a
 * row leaves a general text that tells only whether the code is standard.
 */
#include "zeb/library/variable_code.h"

#include <array>
#include <utility>

namespace ZEB {

namespace {

// The position in the array is the qualification number, so reordering or inserting entries
// relabels existing codes. The space that ends time_step_min is part of the label, and a test
// expects it.
constexpr std::array<const char *, 15> qualification_descriptions = {
    "at_time_step",  "time_step_avg",      "time_step_max",  "time_step_min ", "std_dev_time_step",
    "time_step_sum", "accum_to_date_time", "period_accum",   "daily_contrib",  "period_avg",
    "period_max",    "period_min",         "period_std_dev", "period_sum",     "period_init"};

// The row for property 0 gives code 0 a label of its own instead of the general text.
constexpr std::array<std::pair<std::uint32_t, const char *>, 19> ontology = {{
    {0x000000, "No variable"},
    {0x870001, "meteorology/temperature/air"},
    {0x820001, "meteorology/precipitation/liquid"},
    {0x820002, "meteorology/precipitation/solid"},
    {0x820003, "meteorology/precipitation/snow/depth"},
    {0x860201, "meteorology/solar/radiation/shortwave"},
    {0x860202, "meteorology/solar/radiation/longwave/net"},
    {0x860203, "meteorology/solar/radiation/net"},
    {0x830402, "biometeorology/evaporation/pan"},
    {0x870002, "meteorology/temperature/dewpoint"},
    {0x830001, "meteorology/humidity/relative"},
    {0x830002, "biometeorology/evapotranspiration/actual"},
    {0x830003, "biometeorology/evapotranspiration/potential"},
    {0x830010, "meteorology/cloud/cover"},
    {0x830600, "meteorology/vapor/pressure"},
    {0x830604, "meteorology/vapor/pressure/deficit"},
    {0xA20001, "meteorology/wind/velocity"},
    {0x870401, "soil/temperature"},
    {0x810403, "soil/thickness"},
}};

}  // namespace

const char *qualification_description(std::uint8_t qualification) {
  return qualification < qualification_descriptions.size() ? qualification_descriptions[qualification]
                                                           : "Unknown qualification code";
}

const char *property_ontology(std::uint32_t property) {
  for (const auto &[row_property, path] : ontology)
    if (row_property == property) return path;
  return nullptr;
}

std::string &variable_code_label(std::uint32_t code, std::string &text) {
  // Set first as the fallback; it stays when the lookup below returns null, as for 0x123456.
  text = variable_code_is_standard(code) ? "Unidentified standard ZEB variable" : "Non-standard ZEB_variable";
  // The table lists full 24-bit properties; the property rule keeps only the
  // low 16 bits of codes with bit 23 set, so look those up by their 24 bits.
  const std::uint32_t property = variable_code_property_older(code);
  // For 0x02870001 the property 0x870001 gives meteorology/temperature/air and qualification 2
  // gives time_step_max, joined by a colon.
  if (const char *path = property_ontology(property)) {
    text = path;
    text += ':';
    text += qualification_description(variable_code_qualification(code));
  }
  return text;
}

}  // namespace ZEB
