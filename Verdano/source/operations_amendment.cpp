/*
 * Binds the members of irrigation, nitrogen, biomatter and chemical operations to named record
 * entries and renders them as descriptive text and key=value log lines. Constructors pair numeric
 * members with static rows in validated, and setup_parameters and log_parameters later look those
 * entries up by key, so registration has to come first. One setup_parameters serves reading and
 * writing, with for_write telling them apart. The flags version4_9, version4_14 and
 * rotation_editor choose the keys, their order and the text limits, so they must be settled before
 * a record is set up. Derived classes call their base's version first and then add their own
 * entries.
 */
#include "Verdano/source/operations_amendment.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/units/units_codes.h"

namespace {

// Shared by the expect_bool calls below, so that the flags of these operations use one text form
// in a record.
constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;
using ORVEX::units_code::kg_per_ha;
using ORVEX::units_code::kg_per_m3;
using ORVEX::units_code::mm;

// The position of a label is its enum code, and the nullptr marks the end since no count is passed
// along. Inserting or reordering labels therefore changes what an existing code means. Here
// fixed_amount is 0 and soil_requirements is 1. The other label tables below follow the same
// scheme.
const char *const application_mode_labels[] = {"fixed_amount", "soil_requirements", nullptr};
const char *const consideration_mode_labels[] = {"soil_water_depletion", "leaf_water_potential", nullptr};
const char *const depletion_depth_mode_labels[] = {"constant_fixed_depth", "fraction_of_root_depth",
                                                   "soil_profile_depth", nullptr};
// The last label must stay last: the shorter 4.14 table below shares codes 0 to 4 with this one,
// and use_version4_14 relies on ammonium_nitrosulfate being the code that falls off the end.
const char *const ammonium_source_labels[] = {"urea",
                                              "urea_ammonium_nitrate",
                                              "ammonium_sulfate",
                                              "ammonium_nitrate",
                                              "anhydrous_ammonia",
                                              "ammonium_nitrosulfate",
                                              nullptr};
// The 4.14 build's sources, the same codes without the last one.
const char *const ammonium_source_labels_V4_14[] = {
    "urea", "urea_ammonium_nitrate", "ammonium_sulfate", "ammonium_nitrate", "anhydrous_ammonia", nullptr};
const char *const NH4_method_labels[] = {"surface_broadcast", "surface_dribble", "incorporate", "inject", nullptr};
const char *const automatic_N_mode_labels[] = {"disabled", "balance_based", "local_calibration", nullptr};
// Pairs of a short label and a longer description; a pair of null pointers ends the table. The
// first codes run parallel to org_N_source_labels_V4_14 further down, for example swine manure is
// 4 in both, so new materials belong at the end.
const Enum_abstract::Label_description organic_matter_source_labels[] = {
    {"plant_residue", "plant_residue (generally)"},
    {"poultry_layers_manure", "poultry layers fresh manure"},
    {"poultry_fresh_broilers_turkeys_manure", "poultry broilers or turkeys fresh manure"},
    {"poultry_aged_broilers_turkeys_manure", "poultry broilers or turkeys aged manure"},
    {"swine_manure", "swine manure"},
    {"dairy_fresh_manure", "dairy fresh manure"},
    {"dairy_tank_storage_manure", "dairy tank storage manure"},
    {"dairy_anaerobic_lagoon_storage_manure", "dairy anaerobic lagoon storage manure"},
    {"beef_fresh_manure", "beef fresh manure"},
    {"beef_aged_2_5_manure", "beef aged manure 2.5% N"},
    {"beef_aged_1_5_manure", "beef aged manure 1.5% N"},
    {"beef_aged_1_0_manure", "beef aged manure 1.0% N"},
    {"municiple_waste_compost", "municiple waste compost"},
    {"sewage_sludges", "sewage sludges"},
    {"corn_stover", "corn stover"},
    {"sorghum_stover", "sorghum stover"},
    {"wheat_straw", "wheat straw"},
    {"oat_straw", "oat straw"},
    {"soybean_residue", "soybean residue"},
    {nullptr, nullptr}};
const char *const org_N_method_labels[] = {"surface_broadcast_no_incorporation", "sprinkler",
                                           "surface_broadcast_incorporation", "knifed", nullptr};
// Ordered from driest to wettest. Organic_nitrogen_operation::is_liquid singles out the first
// entry, solid, and counts the mixed forms such as solid/semisolid as liquid.
const char *const solid_liquid_labels[] = {"solid",  "solid/semisolid", "semisolid", "semisolid/slurry",
                                           "slurry", "liquid/slurry",   "liquid",    nullptr};

using Verdano::Valid_float32_row;
using Verdano::Valid_int16_row;

// As a worked case, water of 2 dS/m with a factor of 0.64 holds 2 * 0.64 = 1.28 kg/m3 of dissolved
// solids. The \xB3 escape is the superscript three as a single Latin-1 byte, so these captions are
// not UTF-8.
const char *const TDS_hint =
    "Eletrical conductivity in water (dS/m) to total dissolved solids (l/g or kg/m\xB3). Usually about 0.64.";
// Row order is a contract with the members array in add_irrigation_parameters, which pairs row i
// with member i. A row moved here without its member would put the limits and key of one quantity
// on another. The order in a record does not come from this table but from the key lists and the
// calls in declare_irrigation_parameters.
const Valid_float32_row irrigation_rows[] = {
    {"max_allowable_depletion", 0, "0-1", 3, 0.5f, 0, 1, 0, 1, "Maximum allowable depletion", nullptr},
    {"depletion_observe_depth", 8192, "m", 2, 1, 0, 2, 0, 4, "Depletion observation depth", nullptr},
    {"depletion_observe_root_zone_fract", 24, "TU_0_2", 2, 1, 0, 2, 0, 4, "Fraction of current root depth", nullptr},
    {"min_application", mm, "mm", 2, 0, 0, 200, 0, 1000, "Irrigation system minimum application capacity", nullptr},
    {"max_application", mm, "mm", 2, 99999, 0, 200, 0, 1000, "Irrigation system maximum application capacity", nullptr},
    {"leaf_water_potential", 109267968, "-J/kg", 1, -1000, -5000, 0, -10000, 0, "Leaf water potential", nullptr},
    {"amount", mm, "mm", 3, 0, 0, 1000, 0, 1000, "Total irrigation", nullptr},
    {"salinity", 545290049, "dS/m", 3, 0, 0, 20, 0, 50, "Salinity", "Irrigation"},
    {"ECw_to_TDS", 18, "factor", 3, 0.64f, 0, 1, 0, 2, "ECw (dS/m) -> TDS (kg/m\xB3) conversion factor", TDS_hint},
    {"NO3_N_concentration", kg_per_m3, "kg/m\xB3", 3, 0, 0, 99999.9f, 0, 99999.9f, "Nitrate NO3 N concentration",
     "Irrigation"},
    {"NH4_N_concentration", kg_per_m3, "kg/m\xB3", 3, 0, 0, 99999.9f, 0, 99999.9f, "Ammonium NH4 N concentration",
     "Irrigation"},
    {"net_irrigation_mult", 0, "(-)", 2, 1, 0, 2, 0, 10, "Net irrigation multiplier", nullptr},
    {"refill_point", 20, "0-1", 2, 1, 0, 1, 0, 2, "Refill point", nullptr},
    {"surface_evaporation_area", 24, "fraction", 3, 1, 0, 1, 0, 1, "Soil surface subject to soil evaporation", nullptr},
    {"profile_volume", 24, "fraction", 3, 1, 0, 1, 0, 1, "Soil profile volume", nullptr},
    {"depletion_observe_depth_min", 8192, "m", 2, 0.3f, 0, 2, 0, 4, "Depletion observation depth minimum", nullptr}};
// Gives the record order for the current build. The strings must match keys in irrigation_rows
// exactly, as entries are looked up by this text. ECw_to_TDS and depletion_observe_depth_min are
// registered in the rows but are not declared through this list.
const char *const irrigation_keys_declared[] = {"amount",
                                                "net_irrigation_mult",
                                                "refill_point",
                                                "salinity",
                                                "NO3_N_concentration",
                                                "NH4_N_concentration",
                                                "leaf_water_potential",
                                                "max_allowable_depletion",
                                                "depletion_observe_depth",
                                                "depletion_observe_root_zone_fract",
                                                "min_application",
                                                "max_application",
                                                "surface_evaporation_area",
                                                "profile_volume"};
// The rotation editor's build: after the amount, in its order.
const char *const rotation_irrigation_keys[] = {"net_irrigation_mult",
                                                "refill_point",
                                                "salinity",
                                                "NO3_N_concentration",
                                                "NH4_N_concentration",
                                                "leaf_water_potential",
                                                "max_allowable_depletion",
                                                "depletion_observe_depth_min",
                                                "depletion_observe_depth",
                                                "depletion_observe_root_zone_fract",
                                                "min_application",
                                                "max_application"};

// This table is used three ways: its order pairs rows with members in the constructor, sets the
// declaration order in setup_parameters and sets the log order. The keys also have to stay the
// same as the ones the rotation editor branch spells out by hand.
const Valid_float32_row inorganic_rows[] = {
    {"NO3_N", 0, "kg/ha", 3, 0, 0, 1000, 0, 1000, "Amount of nitrogen in the form of nitrate (NO3)", nullptr},
    {"NH4_N", 0, "kg/ha", 3, 0, 0, 1000, 0, 1000, "Amount of nitrogen in the form of ammonium (NH4)", nullptr},
    {"NH4_volatilization", 3, "%", 3, 0, 0, 100, 0, 100, "Volatilization loss",
     "(Verdano will calculate a value if you enter 0)"}};

// Paired by position with the members array in the N_application_soil_observation_mode
// constructor. Logging walks this table, while setup_parameters names its keys separately, so a
// new row is logged at once but is not declared until its key is added there.
const Valid_float32_row soil_observation_rows[] = {
    {"target_yield_N_uptake", kg_per_ha, "kg/ha", 2, 0, 0, 99999.9f, 0, 99999.9f, "Crop N uptake for target yield",
     nullptr},
    {"estimated_mineralization", kg_per_ha, "kg/ha", 2, 0, 0, 99999.9f, 0, 99999.9f, "Estimated mineralization",
     nullptr},
    {"critical_soil_N_for_no_response", kg_per_ha, "kg/ha", 2, 0, 0, 99999.9f, 0, 99999.9f,
     "Critical soil N - N at planting for no response", nullptr},
    {"sampling_depth", 8192, "m", 2, 1, 0, 3, 0, 4, "Soil sampling depth", nullptr},
    {"fertilizer_use_efficiency", 3, "%", 1, 100, 0, 100, 0, 100, "Fertilizer use efficiency", nullptr}};

// Row order must follow the members array in the Organic_nitrogen_operation_abstract constructor.
// The ammonia is NH3_N here; its second key, NH3_amount, has a row of its own below so that the
// loop over this table logs the ammonia once.
const Valid_float32_row organic_rows[] = {
    {"org_N", kg_per_ha, "kg/ha", 3, 0, 0, 400, 0, 2000, "Nitrogen mass in organic form", nullptr},
    {"NH3_N", kg_per_ha, "kg/ha", 3, 0, 0, 1000, 0, 1000, "Amount of nitrogen in the form of ammonia (NH3)", nullptr},
    {"dry_matter", 3, "%", 1, 13, 3, 20, 0, 100, "Dry matter of fresh manure (percent not water)", nullptr},
    {"long_term_org_N_volatilization", 3, "%", 3, 0, 0, 100, 0, 100,
     "Long term NH3 volatilization (including mineralized organic N)", nullptr}};

// The organic N as the 4.14 build captions it.
const Valid_float32_row org_N_row_V4_14{
    "org_N", kg_per_ha, "kg/ha", 3, 0, 0, 400, 0, 2000, "Amount of nitrogen in the form of organic manure", nullptr};
// The ammonia as the 4.14 build keys it.
const Valid_float32_row NH3_amount_row{
    "NH3_amount", kg_per_ha, "kg/ha", 3, 0, 0, 1000, 0, 1000, "Amount of nitrogen in the form of ammonia (NH3)",
    nullptr};
// This row and the ones after it are bound one at a time by name, so unlike the tables above their
// order carries no meaning.
const Valid_float32_row carbon_fraction_row{
    "carbon_fraction", 24, "fraction", 3, 0.5f, 0, 1, 0, 1, "Carbon fraction of biomass", nullptr};
const Valid_int16_row decomposition_time_row{"decomposition_time",          "Days", 60, 0, 1000, 0, 3000,
                                             "Decomposition time constant", nullptr};
const Valid_int16_row decomposition_time_50_row{"decomposition_time_50", "Days", 80, 0, 1000, 0, 3000,
                                                "Time to decompose 50%", nullptr};
const Valid_float32_row concentration_row{"concentration", 813696515, "kg/m\xB3", 3, 0, 0, 10, 0, 100,
                                          "Concentration", nullptr};

// Formats with a fixed number of decimals: fixed(12.5, 3) gives "12.500". The 64 bytes hold the
// largest float with three decimals, which takes 39 digits, a point and 3 more, plus a sign.
// snprintf would cut longer text short and not overrun the buffer. The decimal mark follows the C
// locale.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Turns the appending interface of the enum into a returned value, so that a label can be used
// inside a stream expression. Starting from an empty string keeps earlier text out of the result.
std::string label_of(const Enum_abstract &enumeration) {
  std::string label;
  enumeration.append_label_to(label);
  return label;
}

}  // namespace

// These constructors tie each enum type to its label table and pass on the starting code. The
// tables have static storage, so a pointer to one stays valid for the life of any enum object.
Irrigation_application_mode_cowl::Irrigation_application_mode_cowl(int32_t initial)
    : Labeled_enum_clad(application_mode_labels, initial) {}
Irrigation_consideration_mode_cowl::Irrigation_consideration_mode_cowl(int32_t initial)
    : Labeled_enum_clad(consideration_mode_labels, initial) {}
Depletion_observation_depth_mode_cowl::Depletion_observation_depth_mode_cowl(int32_t initial)
    : Labeled_enum_clad(depletion_depth_mode_labels, initial) {}
Ammonium_source_cowl::Ammonium_source_cowl(int32_t initial) : Labeled_enum_clad(ammonium_source_labels, initial) {}
NH4_Appl_method_cowl::NH4_Appl_method_cowl(int32_t initial) : Labeled_enum_clad(NH4_method_labels, initial) {}
Automatic_N_mode_cowl::Automatic_N_mode_cowl(int32_t initial) : Labeled_enum_clad(automatic_N_mode_labels, initial) {}
Organic_matter_source_cowl::Organic_matter_source_cowl(int32_t initial)
    : Labeled_enum_clad(organic_matter_source_labels, initial) {}
Org_N_appl_method_cowl::Org_N_appl_method_cowl(int32_t initial) : Labeled_enum_clad(org_N_method_labels, initial) {}
Solid_liquid_form_labeled::Solid_liquid_form_labeled(int32_t initial)
    : Labeled_enum_clad(solid_liquid_labels, initial) {}

namespace Verdano {

// ---- Irrigation -------------------------------------------------------------

Irrigation_operation_class::Irrigation_operation_class(int32_t type_code) : Field_operation_V4(type_code) {}

// Binds the entries shared by the irrigation operations, apart from the numeric ones that
// declare_irrigation_parameters adds afterwards. The calls both define the keys and fix their
// order.
bool Irrigation_operation_class::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Field_operation_V4::setup_parameters(record, for_write);
  if (rotation_editor) {
    // The rotation editor takes much longer chemical text than the 255 used below, so text written
    // there may not fit the limit of the other build.
    record.expect_string("chemical", chemical, 32767);
    record.expect_enum("application_mode", application_mode);
    record.expect_enum("consideration_mode", consideration_mode);
    record.expect_enum("depletion_observation_depth_mode", depletion_observation_depth_mode);
    // The long key is bound for reading alone, so records that carry it still load while new ones
    // are written with the short wetting_surface key. Both keys lead to the same member.
    if (!for_write)
      record.expect_float32("wetting_surface_evaporation_area_fraction", surface_evaporation_area_fraction);
    record.expect_float32("wetting_surface", surface_evaporation_area_fraction);
    record.expect_nat16("irrigation_type", irrigation_type);
    return true;
  }
  record.expect_string("chemical", chemical, 255);
  record.expect_enum("application_mode", application_mode);
  record.expect_enum("consideration_mode", consideration_mode);
  record.expect_enum("depletion_observation_depth_mode", depletion_observation_depth_mode);
  record.expect_float32("wetting_surface_evaporation_area_fraction", surface_evaporation_area_fraction);
  // The profile fraction has an entry here but none in the rotation editor branch, where
  // irrigation_type is bound instead.
  record.expect_float32("wetting_profile_volume_fraction", profile_volume_fraction);
  return true;
}

// Appends to the caller's buffer and returns the same reference so calls can be chained; text
// already in the buffer is kept.
std::string &Irrigation_operation_class::describe(std::string &buffer) const {
  Field_operation_V4::describe(buffer);
  if (version4_9) {
    buffer += "Irrigation ";
    // An amount of exactly zero stands for refilling the soil and not for applying no water. Any
    // other amount is printed, so 25 gives "25.000 mm ".
    buffer += amount_mm == 0 ? std::string("Refill plant available water") : fixed(amount_mm, 3) + " mm ";
    // Salt is reported through salinity in dS/m, while other chemicals are reported through
    // concentration with their name inside the unit, as in "1.500 kg X/m3 water" for a chemical
    // named X.
    if (chemical == "salt")
      buffer += fixed(salinity, 3) + " dS/m";
    else
      buffer += fixed(concentration, 3) + " kg " + chemical + "/m3 water";
    return buffer;
  }
  const std::string amount_part =
      amount_mm != 0 ? fixed(amount_mm, 3) + " mm " : std::string("Refill plant available water");
  buffer += "Irrigation ";
  buffer += amount_part;
  buffer += fixed(salinity, 3) + " (dS/m) ";
  // A hex escape swallows every hex digit that follows it. The H after \xB3 is not one, so the
  // escape ends there; a text starting with a digit or a letter from A to F would need a split
  // string literal.
  buffer += fixed(NO3_N_concentration, 3) + " (kgN/m\xB3H2O) ";
  buffer += fixed(NH4_N_concentration, 3) + " (kgN/m\xB3H2O) ";
  // The rotation editor's text ends with the two nitrogen concentrations.
  if (rotation_editor) return buffer;
  buffer += chemical == "salt" ? std::string("Refill plant available water") : amount_part;
  return buffer;
}

bool Irrigation_operation_class::log_parameters(std::ostream &out) const {
  Field_operation_V4::log_parameters(out);
  // Amounts too close to zero are logged as a refill, with a cutoff that depends on the build.
  // fabs makes a tiny negative amount count as zero too, while a clearly negative one does not
  // trigger the line.
  if (std::fabs(amount_mm) < (rotation_editor ? 0.0000001f : least_irrigation_mm)) out << "refill_PAW=true\n";
  // Stream errors stay set until cleared, so this one test also covers the writes made by the base
  // call, whose own result can be ignored. The other log_parameters methods rely on the same
  // behaviour.
  return static_cast<bool>(out);
}

// Registers the numeric members under their keys, which has to happen before declare or log looks
// one up. The constructors of Irrigation_operation and Automatic_irrigation_mode each call it
// once.
void Irrigation_operation_class::add_irrigation_parameters() {
  // The order must match irrigation_rows entry by entry. The loop runs to the number of rows, so a
  // row without a member here would read past the end of this array.
  float *const members[] = {&max_allowable_depletion,
                            &depletion_observe_depth_m,
                            &depletion_observe_root_zone_fract,
                            &min_application_mm,
                            &max_application_mm,
                            &leaf_water_potential,
                            &amount_mm,
                            &salinity,
                            &ECw_to_TDS,
                            &NO3_N_concentration,
                            &NH4_N_concentration,
                            &net_irrigation_mult,
                            &refill_point,
                            &surface_evaporation_area_fraction,
                            &profile_volume_fraction,
                            &depletion_observe_depth_min_m};
  for (std::size_t i = 0; i < std::size(irrigation_rows); ++i) validated.add(*members[i], irrigation_rows[i]);
}

// Writes out the three record layouts in one place, so that the fixed and automatic irrigation
// operations stay the same. The first two branches start from Field_operation_V4 and list their
// keys in full; the last builds on the class version of setup_parameters.
void Irrigation_operation_class::declare_irrigation_parameters(ORVEX::Data_record &record, bool for_write) {
  // Tested before version4_14, so the 4.9 layout wins should both flags be set. It has duration
  // and concentration entries, but none for the nitrate and ammonium concentrations, the
  // consideration mode or the leaf water potential.
  if (version4_9) {
    Field_operation_V4::setup_parameters(record, for_write);
    // Bound directly and not through validated, so the limits in the amount row play no part in
    // this entry. The surrounding keys do go through their rows.
    record.expect_float32("amount", amount_mm);
    record.expect_string("chemical", chemical, 255);
    record.expect_enum("application_mode", application_mode);
    validated.declare(record, "net_irrigation_mult");
    validated.declare(record, "refill_point");
    record.expect_int16("duration", duration);
    record.expect_float32("concentration", concentration);
    validated.declare(record, "salinity");
    validated.declare(record, "max_allowable_depletion");
    record.expect_enum("depletion_observation_depth_mode", depletion_observation_depth_mode);
    for (const char *key :
         {"depletion_observe_depth", "depletion_observe_root_zone_fract", "min_application", "max_application"})
      validated.declare(record, key);
    return;
  }
  if (version4_14) {
    // The 4.14.13 order; no wetting fractions, the amount as a plain number.
    Field_operation_V4::setup_parameters(record, for_write);
    record.expect_float32("amount", amount_mm);
    record.expect_string("chemical", chemical, 255);
    record.expect_enum("application_mode", application_mode);
    for (const char *key :
         {"net_irrigation_mult", "refill_point", "salinity", "NO3_N_concentration", "NH4_N_concentration"})
      validated.declare(record, key);
    // The consideration mode and the leaf water potential come between the concentrations and the
    // depletion settings. Grouping them with other keys would change the 4.14 entry order.
    record.expect_enum("consideration_mode", consideration_mode);
    validated.declare(record, "leaf_water_potential");
    validated.declare(record, "max_allowable_depletion");
    record.expect_enum("depletion_observation_depth_mode", depletion_observation_depth_mode);
    for (const char *key :
         {"depletion_observe_depth", "depletion_observe_root_zone_fract", "min_application", "max_application"})
      validated.declare(record, key);
    return;
  }
  // The class name in the call matters. Irrigation_operation and Automatic_irrigation_mode reach
  // this function from their own setup_parameters, and a virtual call here would go back to them
  // and recurse without end.
  Irrigation_operation_class::setup_parameters(record, for_write);
  if (rotation_editor) {
    record.expect_float32("amount", amount_mm);
    // This list adds depletion_observe_depth_min and leaves out surface_evaporation_area and
    // profile_volume, compared with the list used below. The amount is bound just before it as a
    // plain number.
    for (const char *key : rotation_irrigation_keys) validated.declare(record, key);
    return;
  }
  // The evaporation area and profile volume fractions get a second key here: the class version
  // above has already bound the same members under their wetting_ names.
  for (const char *key : irrigation_keys_declared) validated.declare(record, key);
}

Irrigation_operation::Irrigation_operation() : Irrigation_operation_class(Verdano_Op_labeled::IRRIGATION) {
  add_irrigation_parameters();
}

bool Irrigation_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  declare_irrigation_parameters(record, for_write);
  return true;
}

bool Irrigation_operation::log_parameters(std::ostream &out) const {
  Irrigation_operation_class::log_parameters(out);
  // An amount at or below a millionth of a millimetre is left out of the log, so a refill shows up
  // through the refill_PAW line and not as a zero amount.
  if (amount_mm > 0.000001f) validated.log(out, "amount");
  for (const char *key :
       {"salinity", "NO3_N_concentration", "NH4_N_concentration", "net_irrigation_mult", "refill_point"})
    validated.log(out, key);
  return static_cast<bool>(out);
}

std::string &Automatic_irrigation_mode_class::describe(std::string &buffer) const {
  // The suffix goes after the full irrigation text, since the base call returns the very buffer
  // that += then extends.
  return Irrigation_operation_class::describe(buffer) += "Automatic irrigation";
}

Automatic_irrigation_mode::Automatic_irrigation_mode() { add_irrigation_parameters(); }

bool Automatic_irrigation_mode::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  declare_irrigation_parameters(record, for_write);
  return true;
}

bool Automatic_irrigation_mode::log_parameters(std::ostream &out) const {
  Irrigation_operation_class::log_parameters(out);
  validated.log(out, "max_allowable_depletion");
  // The minimum depth is logged for the rotation editor alone, which is also the build whose key
  // list declares it.
  if (rotation_editor) validated.log(out, "depletion_observe_depth_min");
  for (const char *key : {"depletion_observe_depth", "min_application", "max_application"}) validated.log(out, key);
  return static_cast<bool>(out);
}

// ---- Inorganic nitrogen -----------------------------------------------------

Inorganic_nitrogen_operation_class::Inorganic_nitrogen_operation_class(int32_t type_code)
    : Field_operation_V4(type_code) {
  // Must stay in step with inorganic_rows in order and number, because the loop pairs them by
  // index and is bounded by the rows.
  float *const members[] = {&NO3_N, &NH4_N, &NH4_volatilization};
  for (std::size_t i = 0; i < std::size(inorganic_rows); ++i) validated.add(*members[i], inorganic_rows[i]);
}

bool Inorganic_nitrogen_operation_class::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Field_operation_V4::setup_parameters(record, for_write);
  record.expect_enum("ammonium_source", ammonium_source);
  record.expect_enum("NH4_appl_method", NH4_application_method);
  record.expect_bool("NH4_volatilization_calculated", NH4_volatilization_calculated, true_false);
  // This branch binds the three table quantities under the same keys but without their rows, and
  // adds the injection depth, critical soil N and sampling depth, which the other branch does not
  // declare.
  if (rotation_editor) {
    // Plain numbers; the validated ones are for editors.
    record.expect_float32("NO3_N", NO3_N);
    record.expect_float32("NH4_N", NH4_N);
    record.expect_float32("injection_depth", injection_depth);
    record.expect_float32("NH4_volatilization", NH4_volatilization);
    record.expect_float32("N_soil_critical", N_soil_critical);
    record.expect_float32("sampling_depth", sampling_depth);
    return true;
  }
  for (const Valid_float32_row &row : inorganic_rows) validated.declare(record, row.key);
  return true;
}

std::string &Inorganic_nitrogen_operation_class::describe(std::string &buffer) const {
  Field_operation_V4::describe(buffer);
  buffer += "Nitrate:" + fixed(NO3_N, 3) + " kg N/ha|";
  buffer += "Ammonium:" + fixed(NH4_N, 3) + " kg N/ha|";
  return buffer;
}

bool Inorganic_nitrogen_operation_class::log_parameters(std::ostream &out) const {
  Field_operation_V4::log_parameters(out);
  out << "ammonium_source=" << label_of(ammonium_source) << '\n';
  out << "NH4_appl_method=" << label_of(NH4_application_method) << '\n';
  return static_cast<bool>(out);
}

// Switches the operation to the 4.14 type and its shorter list of ammonium sources. An operation
// that already has a 4.14 type is left untouched, so its source is not changed again.
void Inorganic_nitrogen_operation_class::use_version4_14() {
  if (operation_type.is_V4_14()) return;
  Field_operation_V4::use_version4_14();
  ammonium_source.use_labels(ammonium_source_labels_V4_14);
  // The 4.14 table ends at anhydrous_ammonia, so ammonium_nitrosulfate would have no label there.
  // It falls back to urea, while the five sources known to both tables keep their codes.
  if (ammonium_source.get() >= Ammonium_source_cowl::ammonium_nitrosulfate)
    ammonium_source.set(Ammonium_source_cowl::urea);
}

// Multiplies the two nitrogen masses alone. NH4_volatilization is a percentage and holds for any
// mass. With a factor of 0.5, 80 kg/ha of nitrate becomes 40 and a 10 percent loss stays 10. The
// result is not checked against the row limits here.
void Inorganic_nitrogen_operation_class::scale_amounts(float factor) {
  NO3_N *= factor;
  NH4_N *= factor;
}

void Inorganic_nitrogen_operation_class::use_rotation_editor_build() {
  Field_operation_V4::use_rotation_editor_build();
  // Overwrites whatever ammonium amount was there, so this has to run before a record is read or
  // an amount is set, or that value is lost.
  NH4_N = 100;
}

Inorganic_nitrogen_operation::Inorganic_nitrogen_operation() = default;

bool Inorganic_nitrogen_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  // Returns before the class version is called, because that one would also add the NO3_N and
  // NH4_N keys, which the 4.14 layout does not have.
  if (version4_14) {
    // The 4.14.13 entries: the amounts keyed by their NO3 and NH4 names only.
    Field_operation_V4::setup_parameters(record, for_write);
    record.expect_float32("NO3_amount", NO3_N);
    record.expect_float32("NH4_amount", NH4_N);
    record.expect_enum("ammonium_source", ammonium_source);
    record.expect_enum("NH4_appl_method", NH4_application_method);
    record.expect_bool("NH4_volatilization_calculated", NH4_volatilization_calculated, true_false);
    record.expect_float32("NH4_volatilization", NH4_volatilization);
    return true;
  }
  Inorganic_nitrogen_operation_class::setup_parameters(record, for_write);
  // The same two members were already bound as NO3_N and NH4_N by the class version, so a record
  // of this build carries each amount under two keys. They agree on writing, as both come from one
  // member.
  record.expect_float32("NO3_amount", NO3_N);
  record.expect_float32("NH4_amount", NH4_N);
  // A second key for the injection depth, which the class version has already bound as
  // injection_depth in this build.
  if (rotation_editor) record.expect_float32("application_depth", injection_depth);
  return true;
}

bool Inorganic_nitrogen_operation::log_parameters(std::ostream &out) const {
  Inorganic_nitrogen_operation_class::log_parameters(out);
  for (const Valid_float32_row &row : inorganic_rows) validated.log(out, row.key);
  return static_cast<bool>(out);
}

// ---- Automatic nitrogen -----------------------------------------------------

N_application_soil_observation_mode_class::N_application_soil_observation_mode_class()
    : Field_operation_V4(Verdano_Op_labeled::SOIL_N_SAMPLING) {
  name = "Soil N sampling";
}

// Holds the entries common to the soil sampling operations; the numeric ones are declared in the
// derived mode, whose constructor registers them.
bool N_application_soil_observation_mode_class::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Field_operation_V4::setup_parameters(record, for_write);
  record.expect_bool("split_applications", split_applications, true_false);
  return true;
}

int32_t N_application_soil_observation_mode_class::get_type() const {
  // For 4.14 the reported code is worked out from the automatic N mode on every call and not read
  // from the stored type, so changing the mode changes the type at once. A mode that is neither
  // balance_based nor local_calibration, such as disabled, gives AUTO_N_OPTIMAL.
  if (!operation_type.is_V4_14()) return Operation::get_type();
  if (automatic_N_mode.is(Automatic_N_mode_cowl::balance_based)) return Verdano_Op_labeled::V4_14::AUTO_NO3_BALANCED;
  if (automatic_N_mode.is(Automatic_N_mode_cowl::local_calibration))
    return Verdano_Op_labeled::V4_14::AUTO_NO3_CALIBRATED;
  return Verdano_Op_labeled::AUTO_N_OPTIMAL;
}

void N_application_soil_observation_mode_class::use_version4_14() {
  if (operation_type.is_V4_14()) return;
  Field_operation_V4::use_version4_14();
  // Set after the base call so that this code is the one that stays stored. get_type still reports
  // a mode-dependent code in its place.
  operation_type.set(Verdano_Op_labeled::V4_14::AUTO_NO3_APPL);
}

std::string &N_application_soil_observation_mode_class::describe(std::string &buffer) const {
  buffer += "Soil sampling depth " + fixed(sampling_depth, 1) + ". Total seasonal application to be applied: ";
  // A total within a millionth of zero means that no amount was given and it is to be worked out
  // at sampling time. The tolerance avoids an exact comparison of floats.
  if (std::fabs(total_N_application) < 0.000001f)
    buffer += "calculated when sampling is performed at runtime.";
  else
    buffer += fixed(total_N_application * 10000.0, 1) + " kgN/ha";
  return buffer;
}

bool N_application_soil_observation_mode_class::log_parameters(std::ostream &out) const {
  Field_operation_V4::log_parameters(out);
  out << "automatic_N_mode=" << label_of(automatic_N_mode) << '\n';
  // Uses the same per-hectare conversion as describe, with the unit on a line of its own so the
  // value stays a bare number.
  out << "total_N_application=" << total_N_application * 10000.0f << '\n';
  out << "total_N_application_units=kgN/ha\n";
  return static_cast<bool>(out);
}

// Base classes are initialized before members, so NO3_N and NH4_N already have values when the
// shares are computed. The 0.01 turns the percentage into a fraction: 25 percent of 80 gives 25 *
// 80 * 0.01 = 20.
N_application_soil_observation_mode_class::Split_application::Split_application(float percent_of_total)
    : Inorganic_nitrogen_operation_class(Verdano_Op_labeled::AUTO_N_APPL),
      NO3_amount(percent_of_total * NO3_N * 0.01f),
      NH4_amount(percent_of_total * NH4_N * 0.01f) {}

bool N_application_soil_observation_mode_class::Split_application::setup_parameters(ORVEX::Data_record &record,
                                                                                    bool for_write) {
  Field_operation_V4::setup_parameters(record, for_write);
  record.expect_int16("percent", percent_of_application);
  // The 4.14 build's split application holds its share alone.
  if (version4_14) return true;
  return Inorganic_nitrogen_operation_class::setup_parameters(record, for_write);
}

std::string &N_application_soil_observation_mode_class::Split_application::describe(std::string &buffer) const {
  Field_operation_V4::describe(buffer);
  // Prints one nitrogen form, and adds the mass in brackets when it is not practically zero. With
  // 50 percent and an amount of 0.006 the rotation editor gets " NO3: 50% (60.0) kg/ha"; other
  // builds have one more space after the colon. The cutoff for zero also depends on the build.
  const auto part = [&](const char *label, float amount) {
    buffer += label;
    if (!rotation_editor) buffer += ' ';
    buffer += std::to_string(percent_of_application) + "%";
    if (std::fabs(amount) >= (rotation_editor ? 0.0000001f : 0.000001f))
      buffer += " (" + fixed(amount * 10000.0, 1) + ") kg/ha";
  };
  buffer += "Percent of seasonal application";
  part(" NO3: ", NO3_amount);
  part(" NH4: ", NH4_amount);
  return buffer;
}

bool N_application_soil_observation_mode_class::Split_application::log_parameters(std::ostream &out) const {
  Field_operation_V4::log_parameters(out);
  out << "percent_of_application=" << percent_of_application << '\n';
  // Nitrate and ammonium are added up before the conversion to kg/ha, so the log shows one mass
  // for the whole split.
  out << "amount=" << (NO3_amount + NH4_amount) * 10000.0f << " kg/ha\n";
  return static_cast<bool>(out);
}

N_application_soil_observation_mode::N_application_soil_observation_mode() {
  // Same order as soil_observation_rows, which also bounds the loop below.
  float *const members[] = {&target_yield_N_uptake, &estimated_mineralization, &critical_soil_N_for_no_response,
                            &sampling_depth, &fertilizer_use_efficiency};
  for (std::size_t i = 0; i < std::size(soil_observation_rows); ++i)
    validated.add(*members[i], soil_observation_rows[i]);
}

int32_t N_application_soil_observation_mode::get_type() const {
  // The 4.9 codes are chosen by mode alone, ahead of the operation_type test in the class version.
  // A mode other than the two tested here gives 10.
  if (!version4_9) return N_application_soil_observation_mode_class::get_type();
  if (automatic_N_mode.is(Automatic_N_mode_cowl::balance_based)) return 12;
  if (automatic_N_mode.is(Automatic_N_mode_cowl::local_calibration)) return 13;
  return 10;
}

bool N_application_soil_observation_mode::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  N_application_soil_observation_mode_class::setup_parameters(record, for_write);
  for (const char *key : {"target_yield_N_uptake", "estimated_mineralization", "critical_soil_N_for_no_response",
                          "fertilizer_use_efficiency"})
    validated.declare(record, key);
  return true;
}

bool N_application_soil_observation_mode::log_parameters(std::ostream &out) const {
  N_application_soil_observation_mode_class::log_parameters(out);
  for (const Valid_float32_row &row : soil_observation_rows) validated.log(out, row.key);
  return static_cast<bool>(out);
}

// ---- Organic nitrogen and biomatter -----------------------------------------

bool Organic_nitrogen_operation_abstract_class::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  // The declare calls below look keys up in validated, which the
  // Organic_nitrogen_operation_abstract constructor fills. A class built straight on this one
  // would have to register the same keys before its record is set up.
  Field_operation_V4::setup_parameters(record, for_write);
  if (version4_14) {
    // The 4.14.13 entries: the ammonia keyed NH3_amount, no water or solids.
    validated.declare(record, "org_N");
    // Works because the constructor registers NH3_N a second time under this key, with
    // NH3_amount_row.
    validated.declare(record, "NH3_amount");
    validated.declare(record, "dry_matter");
    record.expect_enum("org_N_appl_method", organic_N_application_method);
    record.expect_float32("long_term_org_N_volatilization", long_term_org_N_volatilization);
    return true;
  }
  validated.declare(record, "org_N");
  validated.declare(record, "NH3_N");
  // Lets the current build read the ammonia from the NH3_amount key as well. It is skipped on
  // writing, so a new record holds the value once, as NH3_N.
  if (!for_write) record.expect_float32("NH3_amount", NH3_N);
  validated.declare(record, "dry_matter");
  // Same key and member either way; the rotation editor takes the plain number without the limits
  // of the row.
  if (rotation_editor)
    record.expect_float32("long_term_org_N_volatilization", long_term_org_N_volatilization);
  else
    validated.declare(record, "long_term_org_N_volatilization");
  record.expect_float32("total_solids", total_solids);
  record.expect_float32("water_depth", water_depth);
  record.expect_float32("water_volume", water_volume);
  if (rotation_editor) record.expect_float32("application_depth", application_depth);
  // The material and how it is applied, which a file would otherwise lose.
  record.expect_enum("source", organic_matter_source);
  record.expect_enum("org_N_appl_method", organic_N_application_method);
  return true;
}

bool Organic_nitrogen_operation_abstract_class::log_parameters(std::ostream &out) const {
  Field_operation_V4::log_parameters(out);
  out << "org_N_appl_method=" << label_of(organic_N_application_method) << '\n';
  out << "water_depth=" << water_depth << " mm\n";
  out << "water_volume=" << water_volume << " m3\n";
  out << "source=" << label_of(organic_matter_source) << '\n';
  return static_cast<bool>(out);
}

// Scales the water along with the nitrogen, since it is applied with the material: doubling the
// application doubles the depth and the volume. dry_matter is a percentage and stays as it is. The
// result is true for any factor, including zero.
bool Organic_nitrogen_operation_abstract_class::scale_amounts(float factor) {
  org_N *= factor;
  NH3_N *= factor;
  water_depth *= factor;
  water_volume *= factor;
  return true;
}

Organic_nitrogen_operation_abstract::Organic_nitrogen_operation_abstract(int32_t type_code)
    : Organic_nitrogen_operation_abstract_class(type_code) {
  float *const members[] = {&org_N, &NH3_N, &dry_matter, &long_term_org_N_volatilization};
  for (std::size_t i = 0; i < std::size(organic_rows); ++i) validated.add(*members[i], organic_rows[i]);
  // The loop has already registered this member as NH3_N. The second entry gives it the key that
  // the 4.14 layout asks for, and both refer to one value.
  validated.add(NH3_N, NH3_amount_row);
}

void Organic_nitrogen_operation_abstract::use_version4_14() {
  if (operation_type.is_V4_14()) return;
  Organic_nitrogen_operation_abstract_class::use_version4_14();
  // Swaps the row of an entry that is already registered, which is why this can only follow
  // construction. Key, unit and limits are the same in both rows; the caption is what differs.
  validated.replace(org_N, org_N_row_V4_14);
}

bool Organic_nitrogen_operation_abstract::log_parameters(std::ostream &out) const {
  Organic_nitrogen_operation_abstract_class::log_parameters(out);
  // Walks the table and not the registered entries, so the ammonia is logged as NH3_N and its
  // NH3_amount twin does not repeat it.
  for (const Valid_float32_row &row : organic_rows) validated.log(out, row.key);
  return static_cast<bool>(out);
}

Organic_nitrogen_operation::Organic_nitrogen_operation()
    : Organic_nitrogen_operation_abstract(Verdano_Op_labeled::ORGANIC_NITROGEN) {
  // These entries join those the base constructor has already registered, so the single validated
  // set covers the base keys as well as the carbon and decomposition ones.
  validated.add(carbon_fraction, carbon_fraction_row);
  validated.add(decomposition_time, decomposition_time_row);
  validated.add(decomposition_time_50, decomposition_time_50_row);
}

// The position of a name is its source code, and the closing nullptr is what stops the search in
// set_label, so it must stay last.
const char *const Organic_nitrogen_operation::org_N_source_labels_V4_14[] = {"STRAW",
                                                                             "poultry_layers",
                                                                             "poultry_broilers_fresh",
                                                                             "poultry_broilers_aged",
                                                                             "swine",
                                                                             "dairy_fresh",
                                                                             "dairy_tank",
                                                                             "dairy_lagoon",
                                                                             "beef_fresh",
                                                                             "beef_aged_2.5",
                                                                             "beef_aged_1.5",
                                                                             "beef_aged_2.5",
                                                                             nullptr};

// Tries the short 4.14 names first and then the enum's own labels, so either spelling can be read.
// "swine" matches at position 4, sets code 4 and returns true. The comparison is exact and
// case-sensitive. A null label skips the loop and is left to the base method.
bool Organic_nitrogen_operation::Org_N_source_labeled::set_label(const char *label) {
  for (int32_t code = 0; label && org_N_source_labels_V4_14[code]; ++code)
    if (std::strcmp(org_N_source_labels_V4_14[code], label) == 0) {
      set(code);
      return true;
    }
  return Labeled_enum_clad::set_label(label);
}

bool Organic_nitrogen_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  // Must come before the base call, which would otherwise add keys such as dry_matter that the 4.9
  // layout leaves out. The numbers are bound directly here, without their rows.
  if (version4_9) {
    // The 4.9.2 entries: no dry matter, no carbon fraction.
    Field_operation_V4::setup_parameters(record, for_write);
    record.expect_float32("org_N", org_N);
    record.expect_float32("NH3_amount", NH3_N);
    record.expect_enum("org_N_source", org_N_source);
    record.expect_enum("org_N_appl_method", organic_N_application_method);
    record.expect_bool("decomposition_time_calculated", decomposition_time_calculated, true_false);
    record.expect_int16("decomposition_time", decomposition_time);
    record.expect_int16("decomposition_time_50", decomposition_time_50);
    record.expect_bool("org_N_volatilization_calculated", org_N_volatilization_calculated, true_false);
    record.expect_float32("long_term_org_N_volatilization", long_term_org_N_volatilization);
    record.expect_enum("liquid", form);
    return true;
  }
  Organic_nitrogen_operation_abstract::setup_parameters(record, for_write);
  // The base call has its own 4.14 branch, so this layout is spread over two methods: org_N,
  // NH3_amount, dry_matter, the method and the volatilization come from there, and the entries
  // here follow them. Changing the order in either one changes the record.
  if (version4_14) {
    record.expect_enum("org_N_source", org_N_source);
    record.expect_float32("carbon_fraction", carbon_fraction);
    record.expect_bool("decomposition_time_calculated", decomposition_time_calculated, true_false);
    record.expect_int16("decomposition_time", decomposition_time);
    record.expect_int16("decomposition_time_50", decomposition_time_50);
    record.expect_bool("org_N_volatilization_calculated", org_N_volatilization_calculated, true_false);
    record.expect_enum("liquid", form);
    return true;
  }
  // From here on carbon and decomposition values go through their rows. The material is not
  // declared again, as the base call has bound it under the source key.
  validated.declare(record, "carbon_fraction");
  record.expect_bool("decomposition_time_calculated", decomposition_time_calculated, true_false);
  validated.declare(record, "decomposition_time");
  validated.declare(record, "decomposition_time_50");
  record.expect_bool("org_N_volatilization_calculated", org_N_volatilization_calculated, true_false);
  record.expect_enum("liquid", form);
  return true;
}

std::string &Organic_nitrogen_operation::describe(std::string &buffer) const {
  Field_operation_V4::describe(buffer);
  return buffer += "Organic N:" + fixed(org_N, 3) + " kg N/ha";
}

bool Organic_nitrogen_operation::log_parameters(std::ostream &out) const {
  Organic_nitrogen_operation_abstract::log_parameters(out);
  out << "org_N_source=" << label_of(organic_matter_source) << '\n';
  out << "org_N_volatilization_calculated=" << (org_N_volatilization_calculated ? 1 : 0) << '\n';
  out << "carbon fraction=" << carbon_fraction << '\n';
  // The 50 percent time is logged only when it was not calculated, so a logged value is one that
  // was supplied.
  if (!decomposition_time_calculated) validated.log(out, "decomposition_time_50");
  out << "form=" << label_of(form) << '\n';
  return static_cast<bool>(out);
}

bool Organic_nitrogen_operation::is_liquid() const {
  // Dry matter strictly between 0 and 100 decides alone, with under 20 percent counted as liquid:
  // 13 gives true and 35 gives false, whatever the form says. At 0, 100 or outside that range the
  // number is taken as no information and the form decides, where every form but solid is liquid.
  if (dry_matter > 0 && dry_matter < 100) return dry_matter < 20;
  return !form.is(Solid_liquid_form_labeled::solid);
}

Biomatter_application_operation::Biomatter_application_operation()
    : Organic_nitrogen_operation_abstract(Verdano_Op_labeled::BIOMATTER_APPLICATION) {}

bool Biomatter_application_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Organic_nitrogen_operation_abstract::setup_parameters(record, for_write);
  // The name comes after the organic nitrogen entries, and its length limit is smaller in the
  // rotation editor.
  record.expect_directory_entry_name("biomatter", biomatter, rotation_editor ? 128 : 255);
  return true;
}

std::string &Biomatter_application_operation::describe(std::string &buffer) const {
  Field_operation_V4::describe(buffer);
  // The std::string wrapper is needed because adding a literal to a plain C string does not
  // compile; with it, + joins the text, as in "name:12.000 kg N/ha".
  return buffer += std::string(biomatter.c_str()) + ":" + fixed(org_N, 3) + " kg N/ha";
}

bool Biomatter_application_operation::log_parameters(std::ostream &out) const {
  Organic_nitrogen_operation_abstract::log_parameters(out);
  out << "biomatter=" << biomatter.c_str() << '\n';
  return static_cast<bool>(out);
}

// ---- Chemicals --------------------------------------------------------------

bool Chemical_operation_class::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  // The base entries come first in each layout, then the chemical name and the concentration. What
  // varies is the name's length limit, 32 or 255, and whether the concentration is checked against
  // a row.
  Field_operation_V4::setup_parameters(record, for_write);
  if (version4_14) {
    record.expect_string("chemical", chemical_name, 32);
    record.expect_float32("concentration", concentration);
    return true;
  }
  record.expect_string("chemical", chemical_name, rotation_editor ? 32 : 255);
  // The class itself registers no concentration row, so it asks whether a derived constructor did.
  // Without one, or in the rotation editor, the number is bound directly under the same key.
  if (validated.find("concentration") && !rotation_editor)
    validated.declare(record, "concentration");
  else
    record.expect_float32("concentration", concentration);
  return true;
}

// Registering the row here is what makes the class version of setup_parameters take its validated
// path for this operation.
Chemical_operation::Chemical_operation() { validated.add(concentration, concentration_row); }

}  // namespace Verdano
