/*
 * Declares the soil record's file entries, sets its defaults and edits its layers. Each
 * expect_structure first calls that of its base class and then adds its own entries; one
 * declaration serves reading and writing, with for_write choosing the few differences.
 * Soil_parameters binds its validated fields to members of the common base, so both names reach
 * one value. Layers count from 1, and element 0 is not declared for the file. An edit must keep
 * number_layers, user_value, the layer arrays and both ammonium arrays in step, and get_end
 * completes the layers after a load.
 */
#include "Verdano/source/soil_parameters.h"

#include <cmath>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/statistics/layer_array.h"
#include "orvex/units/units_codes.h"

namespace {

// The position in the list is the enum's value, so the order must stay: 0 is A and 5 is B/D. The
// null pair marks the end.
const Enum_abstract::Label_description hydrologic_group_labels[] = {
    {"A", "Low runoff potential"},
    {"B", "Moderately low runoff potential"},
    {"C", "Moderately high runoff potential"},
    {"D", "High runoff potential"},
    {"A/D", "Low runoff potential when drained and high runoff potential undrained"},
    {"B/D", "Moderately low runoff potential when drained and high runoff potential undrained"},
    {"C/D", "Moderately high runoff potential when drained and high runoff potential undrained"},
    {nullptr, nullptr}};
// Must keep the order of the enum in Hydrologic_condition_clad, where GOOD is 2.
const char *const hydrologic_condition_labels[] = {"POOR", "FAIR", "GOOD", nullptr};

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;

// Units codes of the layer quantities.
namespace soil_units {
constexpr uint32_t pH = 0x0020;
constexpr uint32_t g_per_cm3 = 0x30C20600;
constexpr uint32_t m3_per_m3 = 0x30803000;
constexpr uint32_t m_per_day = 0x19802000;
constexpr uint32_t J_per_kg = 0x06834C00;
constexpr uint32_t meq_per_100g = 0x06820443;
constexpr uint32_t dimensionless_1 = 0x0011;
constexpr uint32_t dimensionless_2 = 0x0012;
constexpr uint32_t dimensionless_3 = 0x0013;
}  // namespace soil_units

// The tolerance itself still counts as near. NaN is near nothing, since its comparison is false.
bool near(float value, float target, float tolerance) { return std::fabs(value - target) <= tolerance; }

// Removes the element at index (later elements move down, the array gets shorter).
void remove_element(ORVEX::Dynamic_array<float> &array, uint32_t index) {
  // The ammonium arrays start with elements 0 to 19, so a call for layer 20 finds nothing to
  // remove and is ignored.
  if (index < array.get_count()) array.remove(index);
}

// Inserts a copy of the element at index there (later elements move up).
void duplicate_element(ORVEX::Dynamic_array<float> &array, uint32_t index) {
  // The count before the append is kept, because the loop starts at the old last place. With {0,
  // a, b} and index 1, the append gives {0, a, b, b} and the loop sets element 2 to a, which
  // leaves {0, a, a, b}.
  const uint32_t count = array.get_count();
  if (index >= count) return;
  array.append(array.get(count - 1));
  // Runs from the top down so that each element is copied before it is overwritten. The check
  // above guarantees a count of at least 1, so count - 1 cannot wrap.
  for (uint32_t i = count - 1; i > index; --i) array.set(i, array.get(i - 1));
}

}  // namespace

USDA_NRCS::Hydrologic_group_clad::Hydrologic_group_clad(int32_t initial)
    : Labeled_enum_clad(hydrologic_group_labels, initial) {}
Hydrologic_condition_clad::Hydrologic_condition_clad(int32_t initial)
    : Labeled_enum_clad(hydrologic_condition_labels, initial) {}

// ---- Soil_parameters_class_common -----------------------------------------------

Soil_parameters_class_common::Soil_parameters_class_common() : Common_parameters_data_record(0, "soil") {}

Soil_parameters_class_common::~Soil_parameters_class_common() = default;

// Reading declares all 20 layers whatever number_layers holds, so values stored beyond the
// profile's count are read back too. Only writing can be cut to the layers in use.
uint8_t Soil_parameters_class_common::declared_layers(bool for_write) const {
  return for_write && (write_used_layers_only || soil_database_convertor_layout) ? number_layers : uint8_t{20};
}

bool Soil_parameters_class_common::expect_structure(bool for_write) {
  set_current_section("soil");
  const bool result = Common_parameters_data_record::expect_structure(for_write);
  // The flag is off while entries are added and on again at the end. A derived class that calls
  // this method therefore has to switch it off again before adding its own.
  set_has_structure(false);
  // Selected again because the base class call may have left another section current.
  set_current_section("soil");
  expect_enum("hydrologic_group", hydrologic_group);
  expect_enum("hydrologic_condition", hydrologic_condition);
  expect_int16("override_curve_number", override_curve_number);
  expect_bool("compute_surface_storage", compute_surface_storage, true_false);
  set_current_section("profile");
  expect_nat8("number_layers", number_layers, 10);
  set_current_section("evaporative_layer_thickness");
  expect_float32("cascade", evaporative_layer_thickness_cascade);
  expect_float32("finite_diff", evaporative_layer_thickness_finite_diff);
  // Uses the same last layer as the layer arrays, so the marks and the values they describe cover
  // the same layers in a file.
  expect_int16_array("user_value", user_value, 1, declared_layers(for_write), false);
  set_current_section("STATSGO");
  expect_float32("water_holding_capacity_to_1m", water_holding_capacity_to_1m);
  expect_float32("aggregated_water_holding_capacity_to_1m", aggregated_water_holding_capacity_to_1m);
  // The convertor's layout changes only what is written; reading takes the ordinary entries even
  // when the flag is set.
  const bool convertor_file = for_write && soil_database_convertor_layout;
  if (!convertor_file) expect_string("component", component, 32767);
  expect_float32("capability_class_irrigated", capability_class_irrigated);
  expect_float32("capability_class_dryland", capability_class_dryland);
  expect_bool("agricultural_irrigated", agricultural_irrigated, true_false);
  expect_bool("agricultural_dryland", agricultural_dryland, true_false);
  // One member under two keys: the convertor's file names it differently, but the value is the
  // same.
  expect_bool(convertor_file ? "bound_by_bedrock" : "impermeable", impermeable, true_false);
  set_has_structure(true);
  return result;
}

// Removes a layer by moving the deeper ones up the profile by one. A profile of one layer is
// refused, so deleting cannot empty it. The ammonium arrays really lose an element, from 20 to 19
// at first, while the fixed arrays keep their size.
bool Soil_parameters_class_common::delete_layer(uint8_t layer) {
  if (number_layers == 1) return false;
  if (layer >= 1 && layer <= 20) {
    shift_layers_down(layer);
    remove_element(NH4_Langmuir.K, layer);
    remove_element(NH4_Langmuir.Q, layer);
    // user_value is not among layer_arrays(), so it is moved here; otherwise the marks would end
    // up beside the wrong layer's values.
    for (uint8_t i = layer; i < 20; ++i) user_value[i] = user_value[i + 1];
    // Nothing moves into the last place, so its mark is cleared instead of being left as a
    // duplicate of layer 19's.
    user_value[20] = 0;
  }
  // A layer below the profile is shifted out without changing the count: with 4 layers, deleting
  // layer 2 leaves 3, but deleting layer 7 leaves 4.
  if (layer <= number_layers && number_layers > 0) --number_layers;
  return true;
}

// Makes room at the layer by moving it and the deeper ones down by one; the new layer starts as a
// copy of the one that stood there. With sand 10, 20, 30, inserting at 1 gives 10, 10, 20, 30. A
// full profile is refused, since its layer 20 would be pushed out.
bool Soil_parameters_class_common::insert_layer(uint8_t layer) {
  if (number_layers == 20) return false;
  if (layer >= 1 && layer <= 20) {
    shift_layers_up(layer);
    duplicate_element(NH4_Langmuir.K, layer);
    duplicate_element(NH4_Langmuir.Q, layer);
    // Goes from the bottom up, so each mark is read before it is overwritten.
    for (uint8_t i = 20; i > layer; --i) user_value[i] = user_value[i - 1];
    // The new layer's values are copies, not user entries, so it carries no marks.
    user_value[layer] = 0;
  }
  // The + 1 lets a layer be added directly below the last one; an insertion deeper than that
  // leaves the count alone.
  if (layer <= number_layers + 1) ++number_layers;
  return true;
}

// Adds thicknesses from the top until the sum reaches the depth. With 0.1, 0.2 and 0.3, a depth of
// 0.25 passes 0.1 and stops at 0.3, in layer 2. A depth exactly on a boundary belongs to the layer
// above it, and a depth below the profile gives the last layer.
uint8_t Soil_parameters_class_common::get_layer_at_depth(double depth) const {
  // Zero stands for the whole profile: the large depth makes the loop run on to the last layer.
  if (std::fabs(depth) <= 1e-7) depth = 9999.9;
  uint8_t layer = 0;
  double sum = 0;
  // The test comes after the step, so the result is at least 1 even when number_layers is 0.
  do {
    ++layer;
    sum += get_thickness(layer);
  } while (sum < depth && layer < number_layers);
  return layer;
}

double Soil_parameters_class_common::get_layer_center_depth(uint8_t layer) const {
  if (layer == 0) return 0;
  // With thicknesses 0.1 and 0.2, the bottom of layer 2 lies at 0.3 and its centre at 0.3 - 0.1 =
  // 0.2.
  return get_depth_to_layer_bottom(layer) - get_thickness(layer) / 2.0;
}

double Soil_parameters_class_common::get_depth_to_layer_bottom(uint8_t layer) const {
  double sum = 0;
  // A layer number above 20 gives the total of all 20 thicknesses; number_layers plays no part
  // here.
  for (uint8_t i = 1; i <= layer && i <= 20; ++i) sum += get_thickness(i);
  return sum;
}

// ---- version4::Soil_parameters_class ---------------------------------------------

namespace version4 {

Soil_parameters_class::Soil_parameters_class() {
  // Although virtual, this runs the version of this class during construction, even if a derived
  // class overrides it. It also zeroes the texture, so the fractions have to be set after it.
  set_layer_defaults();
  // Starts at 1, so element 0 keeps texture 0. The three fractions add up to 100 in each layer.
  for (std::size_t layer = 1; layer <= 20; ++layer) {
    sand[layer] = 60;
    clay[layer] = 20;
    silt[layer] = 20;
  }
}

Soil_parameters_class::~Soil_parameters_class() = default;

// The defaults and both shifts walk this list, so an array left out would stay behind when layers
// move. If the size exceeds the number of entries, the remaining pointers are null and those loops
// would dereference them. expect_structure and copy_layer keep lists of their own.
std::array<Layer_array *, 18> Soil_parameters_class::layer_arrays() {
  return {&bulk_density,
          &perm_wilt_point,
          &field_capacity,
          &water_pot_at_FC,
          &sand,
          &clay,
          &silt,
          &sat_hydraul_cond,
          &saturation,
          &air_entry_pot,
          &b,
          &pH,
          &cation_exchange_capacity,
          &organic_matter,
          &organic_matter_low,
          &organic_matter_high,
          &thickness,
          &bypass_coef};
}

void Soil_parameters_class::set_layer_defaults() {
  // Called on a filled record, this also sets sand, clay and silt to 0; only the constructor gives
  // them 60, 20 and 20.
  for (Layer_array *array : layer_arrays()) array->fill(0.0f);
  pH.fill(7.0f);
  cation_exchange_capacity.fill(20.0f);
}

bool Soil_parameters_class::expect_structure(bool for_write) {
  const bool result = Soil_parameters_class_common::expect_structure(for_write);
  set_has_structure(false);
  const uint8_t last = declared_layers(for_write);
  // Each row refers to the member itself, so reading through the table fills the record. The order
  // of the rows is the order of the sections in the file.
  struct Array_declaration {
    const char *name;
    uint32_t units;
    Layer_array &values;
  } arrays[] = {{"thickness", ORVEX::units_code::m, thickness},
                {"bypass_coef", soil_units::dimensionless_3, bypass_coef},
                {"bulk_density", soil_units::g_per_cm3, bulk_density},
                {"perm_wilt_point", soil_units::m3_per_m3, perm_wilt_point},
                {"field_capacity", soil_units::m3_per_m3, field_capacity},
                {"water_pot_at_FC", ORVEX::units_code::kPa, water_pot_at_FC},
                {"sand", ORVEX::units_code::percent, sand},
                {"clay", ORVEX::units_code::percent, clay},
                {"silt", ORVEX::units_code::percent, silt},
                {"sat_hydraul_cond", soil_units::m_per_day, sat_hydraul_cond},
                {"saturation", soil_units::m3_per_m3, saturation},
                {"air_entry_pot", soil_units::J_per_kg, air_entry_pot},
                {"b", soil_units::dimensionless_2, b},
                {"pH", soil_units::pH, pH},
                {"cation_exchange_capacity", soil_units::meq_per_100g, cation_exchange_capacity},
                {"organic_matter", ORVEX::units_code::percent, organic_matter},
                {"organic_matter_low", ORVEX::units_code::percent, organic_matter_low},
                {"organic_matter_high", ORVEX::units_code::percent, organic_matter_high}};
  for (Array_declaration &array : arrays)
    expect_float32_array_with_units_code(array.name, array.units, array.values, 1, last, false);
  // No last layer is passed for the ammonium arrays, so declared_layers does not limit them as it
  // does the arrays above.
  expect_dynamic_float32_array("NH4/Langmuir/K", NH4_Langmuir.K, 1, ORVEX::units_code::kg_per_kg, false);
  expect_dynamic_float32_array("NH4/Langmuir/Q", NH4_Langmuir.Q, 1, ORVEX::units_code::kg_per_kg, false);
  set_has_structure(true);
  return result;
}

// Copies the soil properties only. Thickness, the bypass coefficient and the user marks stay with
// the target layer, so the geometry of the profile does not change.
bool Soil_parameters_class::copy_layer(uint8_t from, uint8_t to) {
  for (Layer_array *array : {&sand, &clay, &silt, &pH, &organic_matter, &organic_matter_low, &organic_matter_high,
                             &cation_exchange_capacity, &bulk_density, &perm_wilt_point, &field_capacity,
                             &water_pot_at_FC, &sat_hydraul_cond, &saturation, &air_entry_pot, &b})
    (*array)[to] = (*array)[from];
  NH4_Langmuir.K.set(to, NH4_Langmuir.K.get(from));
  NH4_Langmuir.Q.set(to, NH4_Langmuir.Q.get(from));
  return true;
}

// Zero means "keep the present thickness": {0, 0.5, 0, 0.7} with 3 layers changes layers 1 and 3
// only. The index is the layer number, so the caller must supply number_layers + 1 elements (21 at
// most), including element 0.
void Soil_parameters_class::set_layer_thicknesses(const float *values) {
  for (uint8_t layer = 0; layer <= number_layers && layer <= 20; ++layer)
    if (std::fabs(values[layer]) > 1e-7f) thickness[layer] = values[layer];
}

void Soil_parameters_class::shift_layers_down(uint8_t layer) {
  // Element 20 keeps its old value, as nothing lies below to replace it.
  for (Layer_array *array : layer_arrays()) ORVEX::layer_array_delete(*array, layer);
}

void Soil_parameters_class::shift_layers_up(uint8_t layer) {
  for (Layer_array *array : layer_arrays()) ORVEX::layer_array_insert(*array, layer);
}

}  // namespace version4

// ---- Soil_parameters ---------------------------------------------------------------

Soil_parameters::Soil_parameters()
    : v_override_curve_number(override_curve_number, "override_curve_number", 0, 1, 99, 0, 100, "(-)",
                              "SCS curve number override for all other conditions", nullptr),
      v_fallow_curve_number(fallow_curve_number, "fallow_curve_number", 0, 1, 99, 0, 100, "(-)",
                            "SCS curve number override for fallow antecedent moisture condition II ", nullptr),
      v_surface_storage(surface_storage, 0x2043, "surface_storage", 2, 0, 0, 10, 0, 100, "mm", "Surface storage",
                        nullptr),
      v_steepness(steepness, ORVEX::units_code::percent, "steepness", 2, 1, 0, 100, 0, 100, "%", "Steepness",
                  "Grade as the tangent of the angle of inclination multiplied by 100 to express as a percentage"),
      v_slope_length(slope_length, ORVEX::units_code::m, "slope_length", 2, 20, 0, 200, 0, 300, "m", "Slope Length",
                     nullptr),
      v_albedo_dry(albedo_dry, 0x0014, "albedo_dry", 3, 0.155f, 0.05f, 0.5f, 0, 1, "0-1", "Albedo dry", nullptr),
      v_albedo_wet(albedo_wet, 0x0014, "albedo_wet", 3, 0.09f, 0.05f, 0.5f, 0, 1, "0-1", "Albedo wet", nullptr),
      v_water_vapor_conductance_atmosphere_adj(water_vapor_conductance_atmosphere_adj, soil_units::dimensionless_1,
                                               "water_vapor_conductance_atmosphere_adj", 5, 1, 0.00001f, 1, 0, 1, "0-1",
                                               "Soil water vapor conductance adjustment", nullptr),
      v_SLPF(SLPF, soil_units::dimensionless_2, "SLPF", 2, 1, 0, 1, 0, 1, "Factor",
             "SLPF Soil Limitation? P???? Factor", nullptr) {}

Soil_parameters::~Soil_parameters() = default;

bool Soil_parameters::expect_structure(bool for_write) {
  const bool result = version4::Soil_parameters_class::expect_structure(for_write);
  set_has_structure(false);
  // The base class calls have moved on to other sections, so without this the surface entries
  // would land in the wrong one.
  set_current_section("soil");
  // Both branches write the same validated fields, but the order of the calls is the order in the
  // file, and the convertor's layout needs its own.
  if (for_write && soil_database_convertor_layout) {
    expect_valid_int16(v_override_curve_number);
    expect_valid_int16(v_fallow_curve_number);
    expect_valid_float32(v_surface_storage);
    expect_valid_float32(v_steepness);
    expect_valid_float32(v_slope_length);
    expect_valid_float32(v_albedo_dry);
    expect_valid_float32(v_albedo_wet);
    expect_valid_float32(v_water_vapor_conductance_atmosphere_adj);
  } else {
    expect_valid_float32(v_steepness);
    expect_valid_float32(v_slope_length);
    expect_valid_float32(v_albedo_dry);
    expect_valid_float32(v_albedo_wet);
    expect_valid_float32(v_water_vapor_conductance_atmosphere_adj);
    expect_valid_float32(v_surface_storage);
    // Accepted when reading but not written: get_end has by then moved the value into the layers,
    // whose own pH section carries it.
    if (!for_write) expect_float32("pH", profile_pH);
    expect_float32("cation_exchange_capacity", profile_cation_exchange_capacity);
    expect_valid_int16(v_override_curve_number);
    expect_valid_int16(v_fallow_curve_number);
  }
  set_current_section("CropGro");
  expect_valid_float32(v_SLPF);
  set_has_structure(true);
  return result;
}

// Needs number_layers and the layer arrays already read. A profile value of 0 counts as not given.
// With a profile pH of 6.5 and three layers of 7, 5.5 and 0, the result is 6.5, 5.5, 6.5, while
// layer 4 keeps its 7.
bool Soil_parameters::get_end() {
  if (std::fabs(profile_pH) > 1e-7f)
    for (uint8_t layer = 1; layer <= number_layers && layer <= 20; ++layer)
      if (near(pH[layer], 7.0f, 1e-5f) || near(pH[layer], 0.0f, 1e-7f)) pH[layer] = profile_pH;
  if (std::fabs(profile_cation_exchange_capacity) > 1e-7f)
    for (uint8_t layer = 1; layer <= number_layers && layer <= 20; ++layer)
      if (near(cation_exchange_capacity[layer], 10.0f, 1e-5f) || near(cation_exchange_capacity[layer], 0.0f, 1e-7f))
        cation_exchange_capacity[layer] = profile_cation_exchange_capacity;
  return version4::Soil_parameters_class::get_end();
}

bool Soil_parameters::set_start() {
  // This changes the member itself, so the record in memory holds the dash afterwards too.
  if (description.empty()) description.assign(1, '-');
  return version4::Soil_parameters_class::set_start();
}
