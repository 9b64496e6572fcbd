/*
 * Describes a crop's residue values to the record that reads or writes them, through two sets of
 * descriptors laid over the same members. The constructor builds both sets: int16_numbers and
 * float32_numbers for the default layout, parameters for the rotation editor's layout.
 * setup_structure later hands one of the sets to the record, so use_rotation_editor_build() has to
 * come before it to have an effect. The constant tables and the arrays in the constructor are tied
 * together by position alone, so an insertion in one needs the same insertion in its partners.
 */
#include "Verdano/source/residue_decomposition_parameters.h"

#include "orvex/parameters/data_record.h"

namespace {
// Indexed by the enumerators of RUSLE2_Residue_type_labeled, from unknown = 0 to stone = 5, so the
// order here must follow the enum. The closing nullptr marks the end of the list, as no length is
// passed along with it.
const char *const RUSLE2_residue_type_labels[] = {"unknown", "fragile", "moderate", "nonfragil",
                                                  "tough",   "stone",   nullptr};

using ORVEX::Parameter_properties_literal;
using ORVEX::Parameter_range;
// The same unit codes stand as plain numbers in the constructor's Row table; a change here has to
// be made there too, or the two layouts would give one member different units.
constexpr uint32_t fraction = 0x18, days = 0x19, area_per_mass = 0x06832800;

// The thirteen values of the rotation editor's build, in declaration order.
const Parameter_properties_literal parameter_properties[13] = {
    {"fast_cycling_top_fraction", nullptr, "Fast cycling top fraction", nullptr, nullptr, fraction, nullptr},
    {"slow_cycling_top_fraction", nullptr, "Slow cycling top fraction", nullptr, nullptr, fraction, nullptr},
    {"lignified_top_fraction", nullptr, "Lignified top fraction", nullptr, nullptr, fraction, nullptr},
    {"fast_cycling_root_fraction", nullptr, "Fast cycling root_fraction", nullptr, nullptr, fraction, nullptr},
    {"slow_cycling_root_fraction", nullptr, "Slow cycling root_fraction", nullptr, nullptr, fraction, nullptr},
    {"lignified_root_fraction", nullptr, "Lignified root_fraction", nullptr, nullptr, fraction, nullptr},
    {"fast_cycling_halflife", nullptr, "Fast cycling halflife", nullptr, nullptr, days, nullptr},
    {"slow_cycling_halflife", nullptr, "Slow cycling halflife", nullptr, nullptr, days, nullptr},
    {"lignified_halflife", nullptr, "Lignified biomass halflife", nullptr, nullptr, days, nullptr},
    {"detrition_halflife", nullptr, "Time to 50% detrition",
     "Accounts for decomposition due to exposure to the elements.", nullptr, days, nullptr},
    {"carbon_fraction", nullptr, "Top and root carbon fraction", nullptr, nullptr, fraction, nullptr},
    {"stubble_area_covered_to_mass_ratio", nullptr, "Stubble area covered to mass ratio", nullptr, nullptr,
     area_per_mass, nullptr},
    {"area_covered_to_mass_ratio", nullptr, "Flattened surface residue area covered to mass ratio", nullptr, nullptr,
     area_per_mass, nullptr}};
// Each entry holds the limits of the matching Row in the constructor, in the order min_warning,
// max_warning, min_error, max_error. Index 6, the fast cycling half-life, has 1 to 300 inside 0 to
// 1000; index 11, the stubble ratio, has 1 to 10 inside 0 to 15.
const Parameter_range parameter_ranges[13] = {
    {0, 1, 0, 1}, {0, 1, 0, 1},      {0, 1, 0, 1},      {0, 1, 0, 1},      {0, 1, 0, 1},
    {0, 1, 0, 1}, {1, 300, 0, 1000}, {1, 300, 0, 1000}, {1, 300, 0, 1000}, {1, 300, 0, 1000},
    {0, 1, 0, 1}, {1, 10, 0, 15},    {1, 10, 0, 15}};
// Runs parallel to half_lives in setup_structure: key i is read into half-life i.
const char *const old_half_life_keys[4] = {"fast_cycling_decomposition_time_50", "slow_cycling_decomposition_time_50",
                                           "lignified_decomposition_time_50", "detrition_time_50"};

}  // namespace

RUSLE2_Residue_type_labeled::RUSLE2_Residue_type_labeled(int32_t initial)
    : Labeled_enum_clad(RUSLE2_residue_type_labels, initial) {}

// The descriptors refer to members of this very object, which is why the class cannot be copied: a
// copied descriptor would still point into the source object.
Residue_decomposition_parameters::Residue_decomposition_parameters() {
  using ORVEX::Valid_float32;
  using ORVEX::Valid_int16;
  int16_numbers.push_back(std::make_unique<Valid_int16>(decomposition_time, "decomposition_time", 30, 1, 100, 1, 1000,
                                                        "Days", "Time to reach 63% decomposition", nullptr));
  int16_numbers.push_back(std::make_unique<Valid_int16>(decomposition_time_50, "decomposition_time_50", 40, 1, 100, 1,
                                                        1000, "Days", "Time to reach 50% decomposition", nullptr));
  // One line of the default layout. The pointer is used only while the constructor runs; the key
  // and caption are string literals and so outlive the local table.
  struct Row {
    float *variable;
    uint32_t units;
    const char *key;
    float default_value, min_warning, max_warning, min_error, max_error;
    const char *caption;
  };
  const Row rows[] = {
      {&fast_cycling_top_fraction, 0x0018, "fast_cycling_top_fraction", 0.5f, 0, 1, 0, 1, "Fast cycling top fraction"},
      {&slow_cycling_top_fraction, 0x0018, "slow_cycling_top_fraction", 0.4f, 0, 1, 0, 1, "Slow cycling top fraction"},
      {&lignified_top_fraction, 0x0018, "lignified_top_fraction", 0.1f, 0, 1, 0, 1, "Lignified top fraction"},
      {&fast_cycling_root_fraction, 0x0018, "fast_cycling_root_fraction", 0.5f, 0, 1, 0, 1,
       "Fast cycling root_fraction"},
      {&slow_cycling_root_fraction, 0x0018, "slow_cycling_root_fraction", 0.3f, 0, 1, 0, 1,
       "Slow cycling root_fraction"},
      {&lignified_root_fraction, 0x0018, "lignified_root_fraction", 0.2f, 0, 1, 0, 1, "Lignified root_fraction"},
      {&fast_cycling_decomposition_time_50, 0x0019, "fast_cycling_decomposition_time_50", 3, 1, 300, 0, 1000,
       "Fast cycling time to 50%"},
      {&slow_cycling_decomposition_time_50, 0x0019, "slow_cycling_decomposition_time_50", 6, 1, 300, 0, 1000,
       "Slow cycling time to 50%"},
      {&lignified_decomposition_time_50, 0x0019, "lignified_decomposition_time_50", 30, 1, 300, 0, 1000,
       "Lignified biomass time to 50%"},
      {&detrition_time_50, 0x0019, "detrition_time_50", 720, 1, 300, 0, 1000, "Time to 50% detrition"},
      {&carbon_fraction, 0x0018, "carbon_fraction", 0.46f, 0, 1, 0, 1, "Top and root carbon fraction"},
      {&stubble_area_covered_to_mass_ratio, 0x06832800, "stubble_area_covered_to_mass_ratio", 2, 1, 10, 0, 15,
       "Stubble area covered to mass ratio"},
      {&area_covered_to_mass_ratio, 0x06832800, "area_covered_to_mass_ratio", 4, 1, 10, 0, 15,
       "Flattened surface residue area covered to mass ratio"},
  };
  // The table order becomes the order of float32_numbers, and with it the order in which
  // setup_structure declares the entries.
  for (const Row &row : rows)
    float32_numbers.push_back(std::make_unique<Valid_float32>(*row.variable, row.units, row.key, 2, row.default_value,
                                                              row.min_warning, row.max_warning, row.min_error,
                                                              row.max_error, "", row.caption, nullptr));
  // Kept apart from float32_numbers on purpose of the loop in setup_structure: what is not in that
  // vector is not declared there, so this rate gets a description but no entry in the file.
  max_decomposition_rate_number =
      std::make_unique<Valid_float32>(max_decomposition_rate, 0, "max_decomposition_rate", 0, 4, 0, 10, 0, 20, "1/day",
                                      "Maximum decomposition rate", nullptr);
  // Must list the members in the order of parameter_properties. Positions 6 to 9 are the *_time_50
  // members, which this layout names by "_halflife" keys, so key and member names differ there.
  float *const values[13] = {&fast_cycling_top_fraction,
                             &slow_cycling_top_fraction,
                             &lignified_top_fraction,
                             &fast_cycling_root_fraction,
                             &slow_cycling_root_fraction,
                             &lignified_root_fraction,
                             &fast_cycling_decomposition_time_50,
                             &slow_cycling_decomposition_time_50,
                             &lignified_decomposition_time_50,
                             &detrition_time_50,
                             &carbon_fraction,
                             &stubble_area_covered_to_mass_ratio,
                             &area_covered_to_mass_ratio};
  // Index i joins member, properties and range. For i = 9 that is detrition_time_50 with the key
  // "detrition_halflife" and the limits 1 to 300 and 0 to 1000. The bound 13 is written out in all
  // three arrays and here.
  for (std::size_t i = 0; i < 13; ++i)
    parameters.push_back(std::make_unique<ORVEX::Parameter_number>(
        *values[i], parameter_properties[i], parameter_ranges[i], ORVEX::float32_parameter_format));
}

Residue_decomposition_parameters::~Residue_decomposition_parameters() = default;

// for_write matters only in the rotation editor's layout; the default layout declares the same
// entries in both directions. The residue type comes first in either layout. The result is true on
// both paths.
bool Residue_decomposition_parameters::setup_structure(ORVEX::Data_record &record, bool for_write) {
  record.set_current_section("residue");
  record.expect_enum("RUSLE2_type", RUSLE2_type);
  if (rotation_editor) {
    if (!for_write) {
      float *const half_lives[4] = {&fast_cycling_decomposition_time_50, &slow_cycling_decomposition_time_50,
                                    &lignified_decomposition_time_50, &detrition_time_50};
      // While reading, each half-life is declared under its older key as well as its newer one,
      // both bound to the same member, so a file that holds just the older key can still fill it.
      // When writing, this step is left out and only the "_halflife" keys appear.
      for (std::size_t i = 0; i < 4; ++i) record.expect_float32(old_half_life_keys[i], *half_lives[i]);
    }
    for (auto &parameter : parameters) record.expect_parameter(*parameter);
    return true;
  }
  for (auto &number : int16_numbers) record.expect_valid_int16(*number);
  for (auto &number : float32_numbers) record.expect_valid_float32(*number);
  return true;
}
