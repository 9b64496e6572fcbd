/*
 * Gives scenario parameters their defaults, ties them to named entries of a data record, and works
 * out values that a file leaves open. The setup_structure functions hand the record references to
 * the fields, so one description serves the record in both directions. The update functions come
 * after reading: they turn plain amounts into amounts with a quality code and estimate what was
 * not given. Since a file entry holds only the amount, 0 stands for "not given", and the code has
 * to be derived again after each reading. Number parsing, file-name kinds and label lists support
 * these records.
 */
#include "Verdano/source/scenario_records.h"

#include <cmath>
#include <limits>

#include "orvex/parameters/data_record.h"
#include "orvex/quality/quality.h"
#include "orvex/string/ascii.h"

// ---- Identification -----------------------------------------------------------

int32_t leading_integer(const std::string &text) {
  // Skips leading space, takes one optional sign and then digits, and stops at the first other
  // character: " -12abc" gives -12. Text without digits in that place, such as "crop" or "- 5",
  // gives 0, so a caller cannot tell it from a real 0.
  std::size_t i = 0;
  while (i < text.size() && ORVEX::ascii::is_space(text[i])) ++i;
  bool negative = false;
  // The increment steps over either sign, but only "-" sets the flag.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && ORVEX::ascii::is_digit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Limiting the value after each digit keeps the 64-bit sum from overflowing however long the
    // text is: the largest step is 2147483647 * 10 + 9. "99999999999" therefore gives 2147483647.
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  }
  // The limit was applied before the sign, so the result lies between -2147483647 and 2147483647
  // and the cast loses nothing.
  return static_cast<int32_t>(negative ? -value : value);
}

namespace VD {

// Starts with number and text in agreement, the text being the plain decimal form.
Identification::Identification(int32_t number_) : number(number_), text(std::to_string(number_)) {}

// Keeps the text exactly as given and derives the number from it: "007 wheat" stays as it is and
// gives 7. Text without a leading number is accepted as well and gives 0, so the result is true in
// every case.
bool Identification::set_text(const std::string &new_text) {
  text = new_text;
  update_number_from_text();
  return true;
}

// The text leads and the number follows; after a direct change of text this call brings them back
// in step.
void Identification::update_number_from_text() { number = leading_integer(text); }

}  // namespace VD

// ---- File-name kinds ----------------------------------------------------------

namespace {
// Only a null pointer is replaced; an empty name is passed on as it is.
const char *name_or_noname(const char *name) { return name ? name : "noname"; }
}  // namespace

// This kind and the next three leave the name to the base class, while the kinds after
// keep_given_name also restore a name that has its own extension.
CRP_filename::CRP_filename(const char *name)
    : ORVEX::Filtered_file_name(name_or_noname(name), "crp", "Verdano Crop", "*.crp") {}
MGT_filename::MGT_filename(const char *name)
    : ORVEX::Filtered_file_name(name_or_noname(name), "mgt", "Verdano Management", "*.mgt") {}
SIL_filename::SIL_filename(const char *name)
    : ORVEX::Filtered_file_name(name_or_noname(name), "sil", "Verdano Soil", "*.sil") {}
WTB_filename::WTB_filename(const char *name)
    : ORVEX::Filtered_file_name(name_or_noname(name), "wtb", "Verdano Water table", "*.wtb") {}

namespace {
// A name given with an extension of its own is kept as given.
void keep_given_name(ORVEX::Filtered_file_name &file_name, const char *name) {
  // With no name given, the "noname" set by the base constructor stays.
  if (!name) return;
  const ORVEX::OS::Directory_entry_name_concrete given(name);
  // The base constructor has already run with the kind's own extension, so setting the name again
  // makes sure that "x.txt" stays "x.txt".
  if (given.has_extension_component(false)) file_name.set_cstr(name);
}
}  // namespace

ROT_filename::ROT_filename(const char *name)
    : ORVEX::Filtered_file_name(name_or_noname(name), "rot", "Verdano Cropping system (rotation)", "*.rot") {
  keep_given_name(*this, name);
}
Biomass_decomposition_parameters_filename::Biomass_decomposition_parameters_filename(const char *name)
    : ORVEX::Filtered_file_name(name_or_noname(name), "VD_biomatter", "Verdano Biomatter", "*.VD_biomatter") {
  keep_given_name(*this, name);
}
PAT_filename::PAT_filename(const char *name)
    : ORVEX::Filtered_file_name(name_or_noname(name), "DBF", "Polygon attribute table", "*.DBF") {
  keep_given_name(*this, name);
}

// ---- Enumerations -------------------------------------------------------------

namespace {
// The label lists carry no count; a null entry marks the end, so new labels go before it. They
// have static storage, so pointers to them stay valid for as long as the enumerations below exist.
const Enum_abstract::Label_description cropping_system_mode_labels[] = {{"none", "No crop"},
                                                                        {"single", "Single crop/season"},
                                                                        {"rotation", "Rotation"},
                                                                        {"established", "Established orchard/vinard"},
                                                                        {nullptr, nullptr}};
const char *const moisture_characterization_labels[] = {"specific", "dry", "avg", "wet", "sat", nullptr};
const char *const partitioning_mode_labels[] = {"user specified", "previous intenstive crop cultivation",
                                                "previous intenstive grass cultivation", nullptr};
}  // namespace

Cropping_system_mode_clad::Cropping_system_mode_clad(int32_t initial)
    : Labeled_enum_clad(cropping_system_mode_labels, initial) {}
Moisture_characterization_clad::Moisture_characterization_clad(int32_t initial)
    : Labeled_enum_clad(moisture_characterization_labels, initial) {}
Organic_matter_partitioning_mode_clad::Organic_matter_partitioning_mode_clad(int32_t initial)
    : Labeled_enum_clad(partitioning_mode_labels, initial) {}

// ---- CPF_Adjustment -----------------------------------------------------------

int32_t Verdano::CPF_Adjustment::compare(const ORVEX::Item &other_item) const {
  // An item of another type has no date to compare, so the base class decides.
  const auto *other = dynamic_cast<const CPF_Adjustment *>(&other_item);
  if (!other) return ORVEX::Item::compare(other_item);
  // Only the date counts: two adjustments of the same date compare as equal whatever else they
  // hold.
  return date < other->date ? -1 : (date > other->date ? 1 : 0);
}

// ---- Organic matter -----------------------------------------------------------

Organic_matter_initialization_parameters::Organic_matter_initialization_parameters() {
  // The four pools are percentages that add up to 100 in each layer: 3 + 2 + 45 + 50 for layers 0
  // to 3, and 0.5 + 0 + 1 + 98.5 below. A change to one default needs a matching change to
  // another. Element 0 is filled too, although the record is given only 1 to 20.
  for (std::size_t layer = 0; layer < 21; ++layer) {
    const bool top = layer <= 3;
    microbial_biomass[layer] = top ? 3.0f : 0.5f;
    labile_SOM[layer] = top ? 2.0f : 0.0f;
    metastable_SOM[layer] = top ? 45.0f : 1.0f;
    passive_SOM[layer] = top ? 50.0f : 98.5f;
  }
}

bool Organic_matter_initialization_parameters::setup_structure(ORVEX::Data_record &record, bool) {
  // The section applies to the entries that follow it, so it has to be set before them, and again
  // before the entry of the history section.
  record.set_current_section("organic_matter_initialization");
  // The bounds 1 and 20 match the 21-element arrays, in which element 0 stays out of the file.
  record.expect_float32_array_with_units_code("microbial_biomass", Verdano_units::percent, microbial_biomass, 1, 20,
                                              false);
  record.expect_float32_array_with_units_code("labile_SOM", Verdano_units::percent, labile_SOM, 1, 20, false);
  record.expect_float32_array_with_units_code("metastable_SOM", Verdano_units::percent, metastable_SOM, 1, 20, false);
  record.expect_float32_array_with_units_code("passive_SOM", Verdano_units::percent, passive_SOM, 1, 20, false);
  record.set_current_section("organic_matter_history");
  record.expect_enum("partitioning_mode", partitioning_mode);
  return true;
}

namespace {

using ORVEX::Parameter_properties_literal;
using ORVEX::Parameter_range;
namespace U = Verdano_units;

// Rows are matched by position: row i belongs to decomposition_ranges[i] and to values[i] in the
// constructor below. A row added, removed or moved here needs the same change in both, and the
// count 12 has to follow.
const Parameter_properties_literal decomposition_properties[12] = {
    {"microbial_biomass_decomposition_constant", "microbial_biomass_decomposition_constant",
     "Microbial biomass (unadjusted)", "Decomposition constant", nullptr, U::per_day, nullptr},
    {"labile_SOM_decomposition_constant", "labile_SOM_decomposition_constant", "Labile active stable organic matter",
     "Decomposition constant", nullptr, U::per_day, nullptr},
    {"metastable_SOM_decomposition_constant", "metastable_SOM_decomposition_constant",
     "Metastable active stable organic matter", "Decomposition constant", nullptr, U::per_day, nullptr},
    {"passive_SOM_decomposition_constant", "passive_SOM_decomposition_constant", "Passive stable organic matter",
     "Decomposition constant", nullptr, U::per_day, nullptr},
    {"microbial_CN_ratio", "microbial_CN_ratio", "Microbial carbon/nitrogen ratio", nullptr, nullptr, U::ratio,
     nullptr},
    {"labile_active_SOM_CN_ratio", "labile_active_SOM_CN_ratio", "Labile active SOM carbon/nitrogen ratio", nullptr,
     nullptr, U::ratio, nullptr},
    {"metastable_active_SOM_CN_ratio", "metastable_active_SOM_CN_ratio", "Metastable active SOM carbon/nitrogen ratio",
     nullptr, nullptr, U::ratio, nullptr},
    {"passive_SOM_CN_ratio", "passive_SOM_CN_ratio", "Passive active SOM carbon/nitrogen ratio", nullptr, nullptr,
     U::ratio, nullptr},
    {"C_fraction_from_labile_to_passive_SOM", "C_fraction_from_labile_to_passive_SOM",
     "Fraction of carbon transferred from labile to passive SOM", nullptr, nullptr, U::fraction, nullptr},
    {"C_fraction_from_metastable_to_passive_SOM", "C_fraction_from_metastable_to_passive_SOM",
     "Fraction of carbon transferred from metastable to passive SOM", nullptr, nullptr, U::fraction, nullptr},
    {"single_CN_ratio", "single_CN_ratio", "SOM carbon/nitrogen ratio", nullptr, nullptr, U::ratio, nullptr},
    {"max_apparent_soil_C_decomposition_const", "max_apparent_soil_C_decomposition_const",
     "Maximum apparent soil carbon decomposition for undisturbed soil", "rate constant", nullptr, U::per_day, nullptr}};

// Rows 0 to 3 are decomposition constants, rows 4 to 7 and row 10 carbon/nitrogen ratios, rows 8
// and 9 fractions, and row 11 the maximum rate constant. The ratio in row 10 is set apart from the
// others, so its range is easily misplaced when rows are edited.
const Parameter_range decomposition_ranges[12] = {
    {0, 0.5f, 0, 1},  {0, 0.5f, 0, 1},  {0, 0.5f, 0, 1}, {0, 0.5f, 0, 1}, {1, 100, 0, 100}, {1, 100, 0, 100},
    {1, 100, 0, 100}, {1, 100, 0, 100}, {0, 1, 0, 1},    {0, 1, 0, 1},    {1, 100, 0, 100}, {0, 1, 0, 1}};

}  // namespace

// Builds one description for each field from the two tables above, giving it the field itself
// rather than a separate value.
Organic_matter_decomposition_parameters::Organic_matter_decomposition_parameters() {
  // Gives the separate fields an index: values[4] is microbial_CN_ratio and meets the microbial
  // ratio's properties and range in row 4.
  float *values[12] = {&microbial_biomass_decomposition_constant,
                       &labile_SOM_decomposition_constant,
                       &metastable_SOM_decomposition_constant,
                       &passive_SOM_decomposition_constant,
                       &microbial_CN_ratio,
                       &labile_active_SOM_CN_ratio,
                       &metastable_active_SOM_CN_ratio,
                       &passive_SOM_CN_ratio,
                       &C_fraction_from_labile_to_passive_SOM,
                       &C_fraction_from_metastable_to_passive_SOM,
                       &single_CN_ratio,
                       &max_apparent_soil_C_decomposition_const};
  for (std::size_t i = 0; i < 12; ++i)
    descriptions[i] = std::make_unique<ORVEX::Parameter_number>(
        *values[i], decomposition_properties[i], decomposition_ranges[i], ORVEX::float32_parameter_format);
}

// The entry names are what a file is matched by, so renaming a field must leave its string alone.
bool Organic_matter_decomposition_parameters::setup_structure(ORVEX::Data_record &record, bool) {
  record.set_current_section("organic_matter_decomposition");
  record.expect_float32("microbial_biomass_decomposition_constant", microbial_biomass_decomposition_constant);
  record.expect_float32("labile_SOM_decomposition_constant", labile_SOM_decomposition_constant);
  record.expect_float32("metastable_SOM_decomposition_constant", metastable_SOM_decomposition_constant);
  record.expect_float32("passive_SOM_decomposition_constant", passive_SOM_decomposition_constant);
  record.expect_float32("microbial_CN_ratio", microbial_CN_ratio);
  record.expect_float32("labile_active_SOM_CN_ratio", labile_active_SOM_CN_ratio);
  record.expect_float32("metastable_active_SOM_CN_ratio", metastable_active_SOM_CN_ratio);
  record.expect_float32("passive_SOM_CN_ratio", passive_SOM_CN_ratio);
  // From here the order differs from that of the tables: the maximum constant and the single ratio
  // come before the two fractions. Entries are tied by name and field, not by table row.
  record.expect_float32("max_apparent_soil_C_decomposition_const", max_apparent_soil_C_decomposition_const);
  record.expect_float32("single_CN_ratio", single_CN_ratio);
  record.expect_float32("C_fraction_from_labile_to_passive_SOM", C_fraction_from_labile_to_passive_SOM);
  record.expect_float32("C_fraction_from_metastable_to_passive_SOM", C_fraction_from_metastable_to_passive_SOM);
  return true;
}

// ---- Biometeorology -----------------------------------------------------------

namespace {
// Quality codes are compared as numbers further down, where a lower code counts as the better one.
constexpr int32_t quality_measured = 0;
constexpr int32_t quality_missing = 130;

// The value a file entry binds to.
double &value_of(VD::Parameter_float64 &parameter) { return static_cast<physics::Measure_datum &>(parameter).amount; }

// Quality 130 for a value of (nearly) 0, else measured.
void mark_given_when_not_zero(VD::Parameter_float64 &parameter) {
  // A file cannot tell an observed 0 from an absent value, so both are marked missing. The small
  // tolerance also catches amounts that are only nearly 0.
  parameter.set_quality_code(std::fabs(parameter.get()) <= 0.0000001 ? quality_missing : quality_measured);
}
}  // namespace

bool setup_structure(Vapor_pressure_deficit_max_calculator::Parameters &parameters, ORVEX::Data_record &record,
                     bool for_write) {
  record.expect_float32("aridity_factor", parameters.aridity_factor);
  record.expect_float32("VPDmax_slope", parameters.VPDmax_slope);
  record.expect_float32("VPDmax_intercept", parameters.VPDmax_intercept);
  // A file holds 0 for an adjustment not given: the estimate made after
  // reading (from the observed humidity, or 1) is never written as given.
  thread_local double not_given = 0.0;
  // The record gets a reference to this variable, so it must outlive the call, which an ordinary
  // local would not. The reset clears anything a record may have stored in it before, and each
  // thread has its own.
  not_given = 0.0;
  // Only the measured code counts as given, which is why update has to set the codes before a
  // write.
  const bool given = parameters.VPDmax_adj.get_code() == quality_measured;
  // On reading, the entry is always tied to the real field. On writing, an adjustment that was
  // only estimated is replaced by 0, so the next reading estimates it afresh from the humidity
  // then in the file.
  record.expect_float64("VPDmax_adj", for_write && !given ? not_given : value_of(parameters.VPDmax_adj));
  record.expect_float64("VPDavg_seasonal_fullday_observed", value_of(parameters.VPDavg_seasonal_fullday_observed));
  record.expect_float64("RHavg_seasonal_observed", value_of(parameters.RHavg_seasonal_observed));
  return true;
}

// Marks the two observed values first, because the estimate below depends on whether the humidity
// is valid.
bool update(Vapor_pressure_deficit_max_calculator::Parameters &parameters) {
  mark_given_when_not_zero(parameters.VPDavg_seasonal_fullday_observed);
  mark_given_when_not_zero(parameters.RHavg_seasonal_observed);
  // The test looks at the amount alone, so it expects the adjustment as read, before an estimate
  // has been put into it.
  if (std::fabs(parameters.VPDmax_adj.get()) > 0.0000001) {
    parameters.VPDmax_adj.set_quality_code(quality_measured);
    return true;
  }
  // An observed humidity of 60 gives 0.0134 * 60 + 0.1587 = 0.9627, coded as calculated from a
  // measured value. Without a humidity the adjustment becomes 1 but keeps the missing code, so it
  // is usable in a calculation and still written as 0.
  if (parameters.RHavg_seasonal_observed.is_valid())
    parameters.VPDmax_adj.set_qualified(0.0134 * parameters.RHavg_seasonal_observed.get() + 0.1587,
                                        ZEB_calculated_from(quality_measured));
  else
    parameters.VPDmax_adj.set_qualified(1.0, quality_missing);
  return true;
}

void copy_from(Vapor_pressure_deficit_max_calculator::Parameters &target,
               const Vapor_pressure_deficit_max_calculator::Parameters &source) {
  target.aridity_factor = source.aridity_factor;
  target.VPDmax_slope = source.VPDmax_slope;
  target.VPDmax_intercept = source.VPDmax_intercept;
  // For the three values with a quality, only the amount is handed over, not the source's code.
  target.VPDmax_adj.set(source.VPDmax_adj.get());
  target.VPDavg_seasonal_fullday_observed.set(source.VPDavg_seasonal_fullday_observed.get());
  target.RHavg_seasonal_observed.set(source.RHavg_seasonal_observed.get());
}

namespace VD {

Priestley_Taylor_Parameters::Priestley_Taylor_Parameters(const Parameter_float64 &VPDavg)
    : VPDavg_seasonal_fullday_observed(VPDavg) {}

bool Priestley_Taylor_Parameters::setup_structure(ORVEX::Data_record &record, bool) {
  record.expect_float32("PT_constant", PT_constant);
  // Only the amount is tied to the file; its quality code is settled in update.
  record.expect_float64("P_T_alpha_fract", value_of(P_T_alpha_fract));
  return true;
}

// Settles the fraction in order of preference: an amount that is not 0, then a 0 already marked as
// measured, then an estimate from the observed vapor pressure deficit. When none applies, amount
// and code stay as they are.
bool Priestley_Taylor_Parameters::update() {
  if (std::fabs(P_T_alpha_fract.get()) > 0.00001) {
    P_T_alpha_fract.set_quality_code(quality_measured);
    return true;
  }
  // Keeps a 0 that was set on purpose from being replaced by the estimate below.
  if (P_T_alpha_fract.get_code() == quality_measured) return true;
  // The estimate is made only if the deficit has a better, that is lower, code than the fraction
  // has now: 0 against 130 passes, equal codes do not. A deficit of 2 gives 2 * 0.2728 - 0.0007 =
  // 0.5449, and the new code is derived from the deficit's own. The deficit's code must therefore
  // be up to date before this call.
  if (VPDavg_seasonal_fullday_observed.is_valid() &&
      VPDavg_seasonal_fullday_observed.get_code() < P_T_alpha_fract.get_code())
    P_T_alpha_fract.set_qualified(VPDavg_seasonal_fullday_observed.get() * 0.2728 - 0.0007,
                                  ZEB_calculated_from(VPDavg_seasonal_fullday_observed.get_code()));
  return true;
}

// The observed deficit goes to the parameter the caller passes in, not to this object's own
// member, so the caller has to supply the one that belongs to the target.
void Priestley_Taylor_Parameters::copy_from(const Priestley_Taylor_Parameters &other, Parameter_float64 &vpd) {
  PT_constant = other.PT_constant;
  P_T_alpha_fract.set(other.P_T_alpha_fract.get());
  copied_value = other.copied_value;
  vpd.set(other.VPDavg_seasonal_fullday_observed.get());
}

}  // namespace VD
