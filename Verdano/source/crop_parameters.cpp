/*
 * Declares, reads, completes and writes a crop record in one of two layouts, chosen by
 * rotation_editor. The constructor builds a list of validators, each with its section, and
 * expect_structure walks the sections and picks validators from that list by section and key. A
 * read declares more keys than a write, because the model and harvested part that limit a write
 * are not yet known. After a read, get_end settles the values that depend on each other; before a
 * write, set_start fills gaps and drops keys that are only read. The remaining methods answer
 * questions about the finished crop or turn it into a fallow one.
 */
#include "Verdano/source/crop_parameters.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/chronometry/legacy_date.h"

#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/units/units_codes.h"

namespace Verdano {

namespace {

// In these tables the position of a label is the number held by the labeled member, and nullptr
// ends the list. Reordering labels would change the meaning of the enumerators and of the bare
// numbers used further down.
const char *const crop_model_labels[] = {"crop", "fruit", "cropgro", "nwheats", nullptr};
const char *const harvested_part_labels[] = {"seed",  "root",   "tuber",    "bulb",    "leaf",
                                             "fruit", "canopy", "complete", "unknown", nullptr};
const char *const photosynthetic_pathway_labels[] = {"C3", "C4", "CAM", nullptr};
const char *const life_cycle_labels[] = {"indeterminate",        "annual",          "biennial", "perennial",
                                         "perennial_herbaceous", "perennial_woody", nullptr};
const char *const land_use_labels[] = {"FALLOW", "ROW_CROPS", "SMALL_GRAIN", "CLOSE_SEED_LEGUMES", "PASTURE", "MEADOW",
                                       "FOREST", "FARMSTEAD", "DIRT_ROAD",   "PAVED_ROAD",         nullptr};
const char *const abscission_labels[] = {"none",           "deciduous", "semi-deciduous", "marcescent",
                                         "semi-evergreen", "evergreen", nullptr};
const char *const season_dormancy_mode_labels[] = {"single", "multiple", "dormancy", nullptr};
const char *const senesced_biomass_fate_labels[] = {"endure", "shed", "linger", "decompose", nullptr};
const char *const thermal_response_labels[] = {"nonlinear", "linear", nullptr};
const char *const resolution_labels[] = {"hourly", "daily", nullptr};
// get_end_rotation_editor compares against position 2, TUE_curve.
const char *const TUE_equation_labels[] = {"Tanner_Sinclair", "water_productivity", "TUE_curve", nullptr};
// get_end selects position 1 by number when it converts an older light_to_biomass value, and a new
// record starts at position 2.
const char *const RUE_basis_labels[] = {"global_radiation", "photosynthetically_active_radiation", "unspecified",
                                        nullptr};
// Position 0 means no photoperiod response; build_phenologic_periods tests for it by number.
const char *const photoperiodism_labels[] = {"none",        "short-day", "long-day", "intermediate-day",
                                             "day-neutral", nullptr};
const char *const canopy_growth_labels[] = {"leaf_area_index_V5", "canopy_cover", "leaf_area_index", nullptr};
const char *const emergence_model_labels[] = {"thermal_time", "hydrothermal_time", nullptr};
const char *const nitrogen_leaf_stress_mode_labels[] = {"none", "minimum_to_critical_conc", "straddle_critical_conc",
                                                        nullptr};
const char *const harvest_condition_labels[] = {"management_scheduled", "consider_fixed_date",
                                                "consider_min_temperature", "consider_avg_temperature", nullptr};

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;
// The major version sits above the low 16 bits, so version 4 becomes 4 * 65536 = 262144 and
// versions compare as plain integers.
constexpr uint32_t v1_0_0 = 1u << 16;
constexpr uint32_t v4_0_0 = 4u << 16;

// The names of older files, as old section and key, new section and key.
const Crop_parameters::Key_change key_changes[] = {
    {v4_0_0, "crop", "class", "crop", "harvested_part"},
    {v4_0_0, "crop", "light_to_biomass", "growth", "light_to_biomass"},
    {v4_0_0, "crop", "at_pt_limit", "growth", "at_pt_limit"},
    {v4_0_0, "crop", "kc", "transpiration", "kc"},
    {v4_0_0, "crop", "ET_crop_coef", "transpiration", "ET_crop_coef"},
    {v4_0_0, "crop", "max_water_uptake", "transpiration", "max_water_uptake"},
    {v4_0_0, "crop", "critical_leaf_water_pot", "transpiration", "stomatal_closure_leaf_water_pot"},
    {v4_0_0, "crop", "wilt_leaf_water_pot", "transpiration", "wilt_leaf_water_pot"},
    {v4_0_0, "crop", "max_LAI", "leaf", "max_LAI"},
    {v4_0_0, "crop", "fract_LAI_mature", "leaf", "fract_LAI_mature"},
    {v4_0_0, "crop", "initial_GAI", "leaf", "initial_GAI"},
    {v4_0_0, "crop", "specific_leaf_area", "leaf", "specific_leaf_area"},
    {v4_0_0, "crop", "stem_leaf_partition", "leaf", "stem_leaf_partition"},
    {v4_0_0, "crop", "deg_day_leaf_duration", "leaf", "duration"},
    {v4_0_0, "crop", "leaf_duration_sensitivity_stress", "leaf", "duration_stress_sensitivity"},
    {v4_0_0, "crop", "max_root_depth", "morphology", "max_root_depth"},
    {v4_0_0, "crop", "max_canopy_height", "morphology", "max_canopy_height"},
    {v4_0_0, "crop", "grain_filling", "phenology", "filling"},
    {v4_0_0, "crop", "flowering", "phenology", "flowers"},
    {v4_0_0, "crop", "deg_day_base_temp", "phenology", "base_temp"},
    {v4_0_0, "crop", "deg_day_cutoff_temp", "phenology", "cutoff_temp"},
    {v4_0_0, "crop", "deg_day_emerge", "phenology", "emergence"},
    {v4_0_0, "crop", "deg_day_tuber_initiation", "phenology", "tuber_init"},
    {v4_0_0, "crop", "deg_day_begin_flower", "phenology", "flowering"},
    {v4_0_0, "crop", "deg_day_peak_LAI", "phenology", "peak_LAI"},
    {v4_0_0, "crop", "deg_day_begin_grain_filling", "phenology", "filling"},
    {v4_0_0, "crop", "deg_day_begin_maturity", "phenology", "maturity"},
    {v4_0_0, "crop", "deg_day_begin_veraison", "phenology", "rapid_fruit_growth"},
    {v4_0_0, "crop", "phenologic_sensitivity_water_stress", "phenology", "water_stress_sensitivity"},
    {v4_0_0, "crop", "induce_dormancy_temp", "dormancy", "inducement_temperature"},
    {v4_0_0, "crop", "start_dormancy_valid_date", "dormancy", "start_valid_date"},
    {v4_0_0, "crop", "leave_dormancy_valid_date", "dormancy", "leave_valid_date"},
    {v4_0_0, "crop", "decomposition_time", "residue", "decomposition_time"},
    {v4_0_0, "crop", "residue_area_mass", "residue", "area_covered_to_mass_ratio"},
    {v4_0_0, "crop", "harvest_ndx_unstressed", "harvest_index", "unstressed"},
    {v4_0_0, "crop", "harvest_ndx_flowering_sensitivity", "harvest_index", "flowering_sensitivity"},
    {v4_0_0, "crop", "harvest_ndx_filling_sensitivity", "harvest_index", "filling_sensitivity"},
    {v4_0_0, "crop", "harvest_ndx_tuber_init_sensitivity", "harvest_index", "tuber_init_sensitivity"},
    {v4_0_0, "crop", "harvest_ndx_tuber_growth_sensitivity", "harvest_index", "tuber_growth_sensitivity"},
    {v4_0_0, "crop", "fract_total_solids", "fruit", "fract_total_solids"},
    {v4_0_0, "crop", "max_fruit_load", "fruit", "max_fruit_load"},
    {v4_0_0, "crop", "development_fraction_to_fruit", "fruit", "initial_growth_fraction_to_fruit"},
    {v4_0_0, "crop", "veraison_fraction_to_fruit", "fruit", "rapid_growth_fraction_to_fruit"},
    {v4_0_0, "crop", "vernalization_low_temp", "vernalization", "low_temp"},
    {v4_0_0, "crop", "vernalization_high_temp", "vernalization", "high_temp"},
    {v4_0_0, "crop", "vernalization_start", "vernalization", "start"},
    {v4_0_0, "crop", "vernalization_end", "vernalization", "end"},
    {v4_0_0, "crop", "vernalization_min_factor", "vernalization", "min_factor"},
    {v1_0_0, "crop", "v_start", "vernalization", "start"},
    {v1_0_0, "crop", "v_end", "vernalization", "end"},
    {v4_0_0, "crop", "photoperiod_start", "photoperiod", "start"},
    {v4_0_0, "crop", "photoperiod_end", "photoperiod", "end"},
    {v1_0_0, "crop", "pp_start", "photoperiod", "start"},
    {v1_0_0, "crop", "pp_end", "photoperiod", "end"},
    {v4_0_0, "crop", "N_fixation", "nitrogen", "fixation"},
    {v4_0_0, "crop", "adjust_N_uptake", "nitrogen", "uptake_adj"},
    {v4_0_0, "crop", "adjust_N_availability", "nitrogen", "availability_adj"},
    {v4_0_0, "crop", "N_max_concentration_emerge", "nitrogen", "max_conc_emerge"},
    {v4_0_0, "crop", "N_max_concentration_mature", "nitrogen", "max_conc_mature"},
    {v4_0_0, "crop", "N_min_concentration_mature", "nitrogen", "min_conc_mature"},
    {v4_0_0, "crop", "max_N_stubble", "nitrogen", "max_stubble"},
    {v4_0_0, "crop", "adjust_N_uptake", "nitrogen", "uptake_adj"},
    {v4_0_0, "crop", "adjust_N_availability", "nitrogen", "availability_adj"},
    {v4_0_0, "crop", "max_conconcentration_emerge", "nitrogen", "max_conc_emerge"},
    {v4_0_0, "crop", "max_conconcentration_mature", "nitrogen", "max_conc_mature"},
    {v4_0_0, "crop", "min_conconcentration_mature", "nitrogen", "min_conc_mature"},
    {v4_0_0, "crop", "osmotic_pot_50", "salinity", "osmotic_pot_50"},
    {v4_0_0, "crop", "salt_tolerance_P", "salinity", "tolerance_P"},
    {v4_0_0, "hardiness", "salvagable_days", "hardiness", "salvageable_days_before_maturity"},
    {v4_0_0, "transpiration", "stomatal_closure_LWP", "transpiration", "stomatal_closure_leaf_water_pot"},
    {v4_0_0, "transpiration", "wilt_LWP", "transpiration", "wilt_leaf_water_pot"},
    {v4_0_0, "growth", "root_density_distr_curv", "growth", "root_density_distribution_curvature"},
};

// A date of the crop file: the date number, a blank and the date's text in
// parentheses (month/day); reading takes the leading number.
class Crop_date_entry final : public ORVEX::VV_base_entry {
public:
  // The entry keeps a reference and not a copy, so the date must live as long as the structure
  // that holds the entry.
  Crop_date_entry(std::string_view key, ORVEX::Date_clad_32 &date) : VV_base_entry(key, 20, {}, {}), date(date) {}
  const char *append_to_string(std::string &buffer) const override {
    // The number has to come first, because set_str reads back only the leading digits. The text
    // in parentheses is for people and is ignored on reading.
    buffer += std::to_string(date.get_date32());
    buffer += " (";
    legacy::ORVEX::Date(date.get_date32(), 19, 0x0189, '/', false).append_to_string(buffer);
    buffer += ')';
    return buffer.c_str();
  }
  bool set_str(const char *text) override {
    // strtol stops at the blank before the parenthesis, so 45 followed by a date in parentheses
    // gives 45. A null pointer or text without leading digits gives 0, and the method still
    // answers true.
    date.set_date32(static_cast<int32_t>(std::strtol(text ? text : "", nullptr, 10)));
    return true;
  }
  uint32_t get_type() const override { return ORVEX::VV_type::date; }

private:
  ORVEX::Date_clad_32 &date;
};

// Declares a crop-file date in the current section (an entry of the key
// already there is kept).
void expect_crop_date(ORVEX::Data_record &record, const char *key, ORVEX::Date_clad_32 &date) {
  // A section must have been made current before this call, as the pointer is used without a test.
  ORVEX::VV_Section *section = record.get_current_section();
  if (!section->find_entry(key)) section->append_entry(std::make_unique<Crop_date_entry>(key, date));
}

// Declares the enumerated sections of an event list whose elements are made
// by Element when the file holds more than the list.
template <typename Element>
class Event_list_section_VV : public ORVEX::VV_container_enumerated_section {
public:
  Event_list_section_VV(const char *label, Common_event_list &events)
      : ORVEX::VV_container_enumerated_section(label, events, true), events(events) {}
  // Each declaration pass takes the list as it is then.
  bool setup_structure(ORVEX::Data_record &record, bool for_write) override {
    // The list may have changed since the last pass, so the pointers collected then must not be
    // used again.
    elements.clear();
    listed = false;
    return ORVEX::VV_container_enumerated_section::setup_structure(record, for_write);
  }
  bool setup_element_structure(ORVEX::Data_record &record, bool for_write, uint16_t index) override {
    // Positions count from 1, so 0 names no element.
    if (index == 0) return false;
    // The elements by position, taken from the list once a pass, during
    // which only this section adds to it (a count of thousands stays
    // linear).
    if (!listed) {
      ORVEX::for_each_item(events, [&](ORVEX::Item *item) { elements.push_back(item); });
      listed = true;
    }
    // With two events in the list, position 2 is elements[1] and is declared in place, while
    // position 3 goes on to create a new event.
    if (index <= elements.size()) return elements[index - 1u]->setup_structure(record, for_write);
    // A fresh element is kept whatever its declaration answered.
    auto *event = new Element();
    // The list takes the event, and the vector notes the same pointer so that both stay in step.
    // Without the second line, a later request for this position in the same pass would create
    // another event.
    events.append(event);
    elements.push_back(event);
    event->setup_structure(record, for_write);
    return true;
  }

private:
  Common_event_list &events;
  std::vector<ORVEX::Item *> elements;  // not owned: the list's items
  bool listed = false;
};

}  // namespace

// Each of these constructors only joins a type to its label table, so the table and the type's
// enumerators must agree in order.
Crop_model_labeled::Crop_model_labeled(int32_t initial) : Labeled_enum_clad(crop_model_labels, initial) {}
Harvested_part_labeled::Harvested_part_labeled(int32_t initial) : Labeled_enum_clad(harvested_part_labels, initial) {}
Photosynthetic_pathway_labeled::Photosynthetic_pathway_labeled(int32_t initial)
    : Labeled_enum_clad(photosynthetic_pathway_labels, initial) {}
Life_cycle_labeled::Life_cycle_labeled(int32_t initial) : Labeled_enum_clad(life_cycle_labels, initial) {}
Land_use_labeled::Land_use_labeled(int32_t initial) : Labeled_enum_clad(land_use_labels, initial) {}
Abscission_labeled::Abscission_labeled(int32_t initial) : Labeled_enum_clad(abscission_labels, initial) {}
Season_dormancy_mode_labeled::Season_dormancy_mode_labeled(int32_t initial)
    : Labeled_enum_clad(season_dormancy_mode_labels, initial) {}
Senesced_biomass_fate_labeled::Senesced_biomass_fate_labeled(int32_t initial)
    : Labeled_enum_clad(senesced_biomass_fate_labels, initial) {}
Thermal_response_labeled::Thermal_response_labeled(int32_t initial)
    : Labeled_enum_clad(thermal_response_labels, initial) {}
Resolution_labeled::Resolution_labeled(int32_t initial) : Labeled_enum_clad(resolution_labels, initial) {}

// RUE_basis starts at 2, unspecified, so a record that was never given a basis can be told from
// one that was. The other labeled members set up here start at their first label.
Crop_parameters_class::Biomass_production::Biomass_production()
    : TUE_equation(TUE_equation_labels, 0), RUE_basis(RUE_basis_labels, 2) {}
Crop_parameters_class::Photoperiod::Photoperiod() : photoperiodism(photoperiodism_labels, 0) {}
Crop_parameters_class::Morphology::Morphology() : canopy_growth(canopy_growth_labels, 0) {}
Crop_parameters_class::Fruit::Fruit() : harvest_condition(harvest_condition_labels, 0) {}
Crop_parameters_class::Emergence_hydro_thermal::Emergence_hydro_thermal() : model(emergence_model_labels, 0) {}
Crop_parameters_class::Nitrogen::Nitrogen() : nitrogen_leaf_stress_mode(nitrogen_leaf_stress_mode_labels, 0) {}

// The two steps amount to 1 - (1 - CC_maximum)^((relative + 1) / 2). With CC_maximum 0.9, a
// relative value of 0.5 gives 1 - 0.1^0.75, about 0.82, and a value of 2 gives 1 - 0.1^1.5, about
// 0.97.
double Crop_parameters_class::Canopy_growth_cover_based::derived_cover(double relative) const {
  // At 1 the formula gives CC_maximum again, so this returns the value itself without the rounding
  // of a logarithm and an exponential.
  if (std::fabs(relative - 1.0) < 0.00000001) return CC_maximum;
  const double k = -2.0 * std::log(1.0 - CC_maximum) * ((relative - 1.0) * 0.5 + 1.0);
  return 1.0 - std::exp(-0.5 * k);
}

// The common event keys are declared first and their result is passed on. Parameter and value are
// both kept as text, and note_max_water_uptake_adjustment later compares the parameter name.
bool Adjustment_event::setup_structure(ORVEX::Data_record &record, bool for_write) {
  const bool result = Common_event::setup_structure(record, for_write);
  record.expect_string("parameter", parameter, 255);
  record.expect_string("value", value, 255);
  return result;
}

// Declares the common event keys and then the same five keys twice, once under each prefix, which
// gives names such as cold_stress_sensitivity and heat_stress_sensitivity.
bool Grain_stress_sensitivity_period::setup_structure(ORVEX::Data_record &record, bool for_write) {
  const bool result = Common_event::setup_structure(record, for_write);
  // The values are held by reference, so the declared keys are tied to cold and heat themselves
  // and not to copies that vanish with this table.
  const struct {
    const char *prefix;
    Sensitivity &values;
  } kinds[] = {{"cold_stress_", cold}, {"heat_stress_", heat}};
  for (const auto &kind : kinds) {
    const std::string prefix = kind.prefix;
    record.expect_float32(prefix + "no_stress_threshold_temperature", kind.values.no_stress_threshold_temperature);
    record.expect_float32(prefix + "max_stress_threshold_temperature", kind.values.max_stress_threshold_temperature);
    record.expect_float32(prefix + "sensitivity", kind.values.sensitivity);
    record.expect_float32(prefix + "exposure_damaging_hours", kind.values.exposure_damaging_hours);
    record.expect_int16(prefix + "exposure_initial_hour", kind.values.exposure_initial_hour);
  }
  return result;
}

Crop_parameters_class::Crop_parameters_class() : Common_parameters_data_record(0, "crop") {}
Crop_parameters_class::~Crop_parameters_class() = default;

// ---- Validated numbers -------------------------------------------------------------

struct Crop_parameters::Number {
  // The section is stored beside the validator because a key alone is not unique: max_root_depth
  // occurs in both [phenology] and [root].
  std::string section;
  // Exactly one of these two pointers is set, by f or by i in the constructor. key() and the
  // declare methods test float32 and otherwise use int16 without a further check.
  std::unique_ptr<ORVEX::Valid_float32> float32;
  std::unique_ptr<ORVEX::Valid_int16> int16;
  const std::string &key() const { return float32 ? float32->get_key() : int16->get_key(); }
};

// Fills the list of validators in the order in which declare_all will later declare them, so
// moving a call here moves the key within its section. Each validator is given the member variable
// by reference.
Crop_parameters::Crop_parameters() {
  // Sections the structure does not declare (in the newest build [emergence], [nitrogen],
  // [hardiness] and any other) are held and written back.
  set_preserve_unexpected_entries(true);
  // Section, variable, units code, key, digits, default, warning and error
  // ranges, units shown, caption, hint.
  const auto f = [this](const char *section, float &variable, uint32_t units, const char *key, uint8_t digits,
                        float default_value, float min_warning, float max_warning, float min_error, float max_error,
                        const char *units_label, const char *caption, const char *hint = nullptr) {
    // Each call adds one entry with only float32 set. The section is copied into a string, so the
    // caller's text is not needed afterwards.
    auto number = std::make_unique<Number>();
    number->section = section;
    number->float32 =
        std::make_unique<ORVEX::Valid_float32>(variable, units, key, digits, default_value, min_warning, max_warning,
                                               min_error, max_error, units_label, caption, hint);
    numbers.push_back(std::move(number));
  };
  // The counterpart for whole numbers takes no units code and no digits, and it passes a null
  // hint.
  const auto i = [this](const char *section, int16_t &variable, const char *key, int16_t default_value,
                        int16_t min_warning, int16_t max_warning, int16_t min_error, int16_t max_error,
                        const char *units_label, const char *caption) {
    auto number = std::make_unique<Number>();
    number->section = section;
    number->int16 = std::make_unique<ORVEX::Valid_int16>(variable, key, default_value, min_warning, max_warning,
                                                         min_error, max_error, units_label, caption, nullptr);
    numbers.push_back(std::move(number));
  };
  Transpiration &t = transpiration;
  // This reads as two digits, default 1, a warning outside 0.8 to 1.4 and an error outside 0.5 to
  // 2, so 1.5 only warns while 2.5 is an error.
  f("transpiration", t.ET_crop_coef, 0, "ET_crop_coef", 2, 1, 0.8f, 1.4f, 0.5f, 2, "0.8-1.4",
    "Evapotranspiration crop coefficient at full canopy");
  f("transpiration", t.max_water_uptake, 0x19802043, "max_water_uptake", 2, 10, 5, 15, 3, 20, "mm/day",
    "Maximum water uptake");
  f("transpiration", t.stomatal_closure_leaf_water_pot, 0x06834C00, "stomatal_closure_leaf_water_pot", 2, -1000, -2000,
    -500, -3000, 0, "-J/kg", "Leaf water potential at the onset of stomatal closure");
  f("transpiration", t.wilt_leaf_water_pot, 0x06834C00, "wilt_leaf_water_pot", 2, -1600, -3000, -1100, -3500, -800,
    "-J/kg", "Wilting leaf water potential");
  Biomass_production &b = biomass_production;
  const char *const TUE_caption = "Transpiration Use Efficiency when VPD is at 1kPa";
  const char *const K_caption = "Above ground biomass transpiration coefficient (K) for annuals";
  // Several numbers in this section come in pairs. The getters near the end return the _veg one
  // for the time before the change of water use efficiency, provided WUE_changes is on.
  f("growth", b.TUE_scaling_coef, 0x0013, "TUE_scaling_coef", 2, 0.45f, 0, 6, 0, 10, "-",
    "Scaling coefficient of TUE regression (power function)");
  f("growth", b.TUE_scaling_coef_veg, 0x0013, "TUE_scaling_coef_veg", 2, 0.45f, 0, 6, 0, 10, "-",
    "Scaling coefficient of TUE regression (power function)");
  f("growth", b.TUE_at_1pKa_VPD, 0x06830600, "TUE_at_1pKa_VPD", 2, 5, 3, 10, 0, 10, "g BM/kg H2O", TUE_caption,
    "when VPD is at 1kPa");
  f("growth", b.TUE_at_1pKa_VPD_veg, 0x06830600, "TUE_at_1pKa_VPD_veg", 2, 5, 3, 10, 0, 10, "g BM/kg H2O", TUE_caption,
    "when VPD is at 1kPa");
  f("growth", b.water_productivity, 0x06830600, "water_productivity", 2, 5, 3, 10, 0, 10, "g BM/kg H2O",
    "Water productivity",
    "FAO AquaCrop water productivity during reproductive growth (or throughout the season depending on the WUE "
    "mode)");
  f("growth", b.water_productivity_veg, 0x06830600, "water_productivity_veg", 2, 5, 3, 10, 0, 10, "g BM/kg H2O",
    "Water productivity", "as in AquaCrop");
  // RUE_global can also be filled from the older key RUE_max, and RUE_PAR from the older
  // light_to_biomass.
  f("growth", b.RUE_global, 0x4C860600, "RUE_global", 2, 2, 1, 7, 0, 7, "g/MJ", "Total radiation basis RUE");
  f("growth", b.RUE_PAR, 0x4C860600, "RUE_PAR", 2, 1, 0.5f, 7, 0, 7, "g/MJ",
    "Photosynthetically Active Radiation (PAR) basis");
  f("growth", b.biomass_transpiration_coef, 0x5800, "biomass_transpiration_coef", 2, 5, 1, 15, 1, 20, "Pa", K_caption,
    "annual");
  f("growth", b.biomass_transpiration_coef_veg, 0x5800, "biomass_transpiration_coef_veg", 2, 5, 1, 15, 1, 20, "Pa",
    K_caption, "annual");
  // The unit text is split because a hex escape swallows all the hex digits that follow it:
  // written in one piece, the letter C would become part of the escape. The single byte B0 is the
  // degree sign in Latin-1, not in UTF-8.
  f("growth", b.early_growth_limit_temp, 0x0100, "early_growth_limit_temp", 2, 10, 0, 25, 0, 30,
    "\xB0"
    "C",
    "Mean daily temperature that limits early growth");
  f("growth", b.min_tolerable_temp, 0x0100, "min_tolerable_temp", 1, 3, 0, 10, 0, 15,
    "\xB0"
    "C",
    "Minimum tolerable temperature");
  f("growth", b.max_tolerable_temp, 0x0100, "max_tolerable_temp", 1, 45, 40, 50, 30, 55,
    "\xB0"
    "C",
    "Maximum tolerable temperature");
  f("growth", b.low_threshold_limit_temp, 0x0100, "low_threshold_limit_temp", 1, 10, 8, 14, 5, 20,
    "\xB0"
    "C",
    "Low threshold limitation temperature");
  f("growth", b.high_threshold_limit_temp, 0x0100, "high_threshold_limit_temp", 1, 25, 20, 30, 15, 35,
    "\xB0"
    "C",
    "High threshold limitation temperature");
  Morphology &m = morphology;
  f("morphology", m.max_canopy_height, 0x2000, "max_canopy_height", 2, 1.5f, 0.1f, 3, 0, 4, "m",
    "Maximum plant height");
  // The first argument names the file's section, which need not match the struct: these two
  // morphology members live in [growth], and kc lives in [transpiration].
  f("growth", m.LWP_reduces_canopy_expansion, 0x06834C00, "LWP_reduces_canopy_expansion", 2, -800, -3000, 0, -2000, 0,
    "J/kg", "Leaf water potential that begins reduction of canopy expansion");
  f("growth", m.LWP_stops_canopy_expansion, 0x06834C00, "LWP_stops_canopy_expansion", 2, -1200, -3000, 0, -2000, 0,
    "J/kg", "Leaf water potential that stops canopy expansion");
  f("transpiration", m.kc, 0, "kc", 2, 0.5f, 0.3f, 0.8f, 0, 1, "0-1",
    "Canopy extinction coefficient for total (global) solar radiation");
  Harvest &h = harvest;
  const char *const stress = "Sensitivity to water and nitrogen stress";
  // Which of the harvest index numbers get written depends on the harvested part, so
  // expect_structure declares them one by one instead of with declare_all.
  f("harvest_index", h.unstressed, 0x0015, "unstressed", 2, 0.5f, 0, 1, 0, 1, "0-1", "Unstressed harvest index");
  f("harvest_index", h.tuber_init_sensitivity, 0, "tuber_init_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2, "0.5-1.5",
    "during tuber initiation", stress);
  f("harvest_index", h.tuber_growth_sensitivity, 0, "tuber_growth_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2, "0.5-1.5",
    "during tuber growth", stress);
  f("harvest_index", h.flowering_sensitivity, 0, "flowering_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2, "0.5-1.5",
    "Sensitivity to water and nitrogen stress during flowering");
  f("harvest_index", h.translocation_max, 0x0018, "translocation_max", 2, 3, 0, 1, 0, 1, "0-1",
    " Biomass translocation to grain fraction (max)");
  f("harvest_index", h.filling_sensitivity, 0, "filling_sensitivity", 2, 0, 0, 1, 0, 1, "0-1", "filling/bulking",
    stress);
  i("harvest_index", h.filling_duration, "filling_duration", 1, 0, 90, 0, 365, "Days",
    "Duration of grain filling period (unstressed)");
  f("harvest_index", h.temperature_stress_sensitivity, 0, "temperature_stress_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2,
    "0.5-1.5", "Sensitivity to temperature stress during flowering");
  f("harvest_index", h.growth_sensitivity, 0, "growth_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2, "0.5-1.5",
    "Sensitivity to water and nitrogen stress during active growth");
  // declare_all takes the whole group for every crop model, so these keys are also written for
  // crops that are not fruit.
  Fruit &r = fruit;
  f("fruit", r.fract_total_solids, 0x0014, "fract_total_solids", 2, 0.35f, 0.1f, 0.5f, 0, 1, "0-1",
    "Fraction of total solids");
  f("fruit", r.max_fruit_load, ORVEX::units_code::kg_per_ha, "max_fruit_load", 2, 5000, 0, 20000, 0, 100000, "kg/ha",
    "Max. fruit load (fresh mass)");
  f("fruit", r.initial_growth_fraction_to_fruit, 0x0014, "initial_growth_fraction_to_fruit", 2, 0.5f, 0, 1, 0, 100,
    "0-1", "Fraction of above biomass apportioned to fruit after flowering");
  f("fruit", r.rapid_growth_fraction_to_fruit, 0x0014, "rapid_growth_fraction_to_fruit", 2, 0.5f, 0, 1, 0, 100, "0-1",
    "Fraction of above biomass apportioned to fruit during accelerated fruit growth");
  f("fruit", r.harvest_temperature, 0x0100, "harvest_temperature", 1, 15.01f, -10, 20, -20, 40,
    "\xB0"
    "C",
    "Low temperature for harvest");
  i("fruit", r.harvest_temperature_days, "harvest_temperature_days", 5, 0, 30, 0, 365, "Days",
    "Consecutive days below the low temperature for to consider harvest");
  i("fruit", r.earliest_harvest, "earliest_harvest", 258, 1, 365, 1, 365, "DOY",
    "Day to start looking for harvest conditions");
  i("fruit", r.latest_harvest, "latest_harvest", 275, 1, 365, 1, 365, "DOY", "Day to force harvest (or fixed date)");
  // get_max_water_uptake_m chooses among these five by growth stage for fruit crops. Other crops
  // use the single value in [transpiration].
  f("fruit", r.max_water_uptake_before_fruiting, 0x19802043, "max_water_uptake_before_fruiting", 2, 10, 5, 15, 3, 20,
    "mm/day", "before fruiting");
  f("fruit", r.max_water_uptake_during_initial_fruit, 0x19802043, "max_water_uptake_during_initial_fruit", 2, 10, 5, 15,
    3, 20, "mm/day", "during intial fruit");
  f("fruit", r.max_water_uptake_during_radid_fruit, 0x19802043, "max_water_uptake_during_radid_fruit", 2, 10, 5, 15, 3,
    20, "mm/day", "during rapid fruit");
  f("fruit", r.max_water_uptake_during_veraison, 0x19802043, "max_water_uptake_during_veraison", 2, 10, 5, 15, 3, 20,
    "mm/day", "during veraison");
  f("fruit", r.max_water_uptake_after_maturity, 0x19802043, "max_water_uptake_after_maturity", 2, 10, 5, 15, 3, 20,
    "mm/day", "after maturity");
  CO2_Response &c = CO2_response;
  const char *const hyperbola = "Non-rectangular hyperbola solution for estimated relative growth";
  f("CO2", c.TUE_reference_conc, 0x06830643, "TUE_reference_conc", 1, 350, 0, 1000, 0, 5000, "ppm",
    "transpiration use efficiency", "CO2 concentration when measured");
  f("CO2", c.RUE_reference_conc, 0x06830643, "RUE_reference_conc", 1, 350, 0, 1000, 0, 5000, "ppm",
    "radiation use efficiency", "CO2 concentration when measured");
  f("CO2", c.alpha, 0, "alpha", 8, 0.005f, 0, 1, 0, 9999.9f, "(-)", "alpha", hyperbola);
  f("CO2", c.theta, 0, "theta", 8, 0.8f, 0, 1, 0, 9999.9f, "(-)", "theta", hyperbola);
  f("CO2", c.growth_ratio_asymptotic, 0x0017, "growth_ratio_asymptotic", 8, 1.7f, 0, 10, 0, 9999.9f, "(-)",
    "asymptotic growth ratio");
  // The file's key is linger although the member is linger_days, and declare finds the entry by
  // the key.
  i("crop", linger_days, "linger", 90, 0, 365, 0, 9999, "days", "Time that senesced leaves linger with the plant");
  f("salinity", salinity.osmotic_pot_50, 0x5803, "osmotic_pot_50", 1, -1e-07f, -500, -100, -1000, 0, "kPa",
    "Soil solution osmotic potential for 50% yield reduction");
  f("salinity", salinity.tolerance_P, 0, "tolerance_P", 3, 1e-07f, 1, 5, 0, 10, "1-5",
    "Salinity tolerance exponent (Van-Genuchten p)");
  // These and the layout numbers below are declared for every read, but for a write only when the
  // model is fruit.
  Canopy_characteristics_hedge_row &k = canopy_characteristics;
  const char *const cc = "canopy_characteristics";
  f(cc, k.initial_width, 0x2000, "initial_width", 2, 1, 0, 10, 0, 10, "m", "Initial tree width");
  f(cc, k.final_width, 0x2000, "final_width", 2, 1, 0, 10, 0, 10, "m", "Final tree width");
  f(cc, k.initial_breadth, 0x2000, "initial_breadth", 2, 2, 0, 10, 0, 10, "m", "Initial tree width along the row");
  f(cc, k.final_breadth, 0x2000, "final_breadth", 2, 2, 0, 10, 0, 10, "m", "Final tree width along along the row");
  f(cc, k.initial_height, 0x2000, "initial_height", 2, 1.2f, 0, 10, 0, 10, "m", "Initial tree height");
  f(cc, k.final_height, 0x2000, "final_height", 2, 1.2f, 0, 10, 0, 10, "m", "Final tree height");
  f(cc, k.branch_insertion_height, 0x2000, "branch_insertion_height", 2, 0.5f, 0, 3, 0, 10, "m",
    "Branch insertion height");
  f("layout", layout.row_spacing, 0x2000, "row_spacing", 2, 2.7f, 0, 10, 0, 10, "m", "Spacing between rows");
  f("layout", layout.row_azimuth, 0x4006, "row_azimuth", 2, 0, 0, 360, 0, 360, "degree(0=N,90=0)", "Row azimuth");
  f("layout", layout.col_spacing, 0x2000, "col_spacing", 2, 2.5f, 0, 10, 0, 10, "m", "Spacing along (within) rows");
  Canopy_growth_cover_based &v = canopy_growth_cover_based;
  f("canopy_cover", v.CC_initial, 0x0018, "CC_initial", 2, 0.01f, 0.0001f, 1, 0.0001f, 1, "fraction",
    "Initial canopy cover");
  f("canopy_cover", v.CC_maximum, 0x0018, "CC_maximum", 2, 0.9f, 0.0001f, 1, 0.0001f, 1, "fraction",
    "Maximum canopy cover");
  f("canopy_cover", v.CC_mature_total, 0x0018, "CC_mature_total", 2, 0.1f, 0, 1, 0, 1, "fraction",
    "Total canopy cover at maturity (green and senesced)");
  f("canopy_cover", v.rel_TT_at_half_CC_max, 0x0018, "rel_TT_at_half_CC_max", 2, 0.5025f, 0.5f, 1, 0, 1, "fraction",
    "Relative thermal time at half maximum canopy cover");
  Canopy_growth_LAI_based &l = canopy_growth_LAI_based;
  // No split is needed here, since neither the slash nor the end of the string is a hex digit.
  const char *const m2 = "m\xB2/m\xB2";
  f("leaf", l.max_LAI, 0, "max_LAI", 2, 5, 2, 10, 0, 15, m2,
    "Maximum expected leaf area index (required for fruit trees)");
  f("leaf", l.fract_LAI_mature, 0, "fract_LAI_mature", 2, 0.8f, 0, 1, 0, 1, "0-1",
    "Fraction of max. LAI at physiological maturity", "(green and senesced)");
  f("leaf", l.initial_GAI, 0, "initial_GAI", 3, 0.011f, 0.0001f, 0.1f, 0.0001f, 15, m2, "Initial",
    "Initial green leaf area index");
  f("leaf", l.regrowth_GAI, 0, "regrowth_GAI", 3, 0.011f, 0, 0.1f, 0, 15, m2,
    "Min. green leaf area index for regrowth (perennial and/or clipped annuals)",
    "When there are clipping events or the crop comes out stress or dormancy conditions.this is the minimal green "
    "leaf area index available to restart growth. Applies to perennial and/or clipped annuals");
  f("leaf", l.specific_leaf_area, 0x06832800, "specific_leaf_area", 2, 22, 15, 30, 10, 40, "m\xB2/kg",
    "Specific leaf area at optimum temperature");
  f("leaf", l.stem_leaf_partition, 0, "stem_leaf_partition", 2, 3, 1.5f, 4, 0, 10, "0-4",
    "Stem/leaf partition coefficient");
  f("leaf", l.duration, 0x19000100, "duration", 0, 700, 500, 1500, 0, 20000, "Degree days", "Leaf area duration");
  f("leaf", l.duration_stress_sensitivity, 0, "duration_stress_sensitivity", 2, 1, 0, 3, 0, 4, "0-3",
    "Leaf area duration sensitivity to water stress");
  Phenology &p = phenology;
  // Split for the same reason as the temperature units: the C of C-days is a hex digit.
  const char *const dd =
      "\xB0"
      "C-days";
  f("phenology", p.emergence, 0x19000100, "emergence", 0, 100, 0, 300, 0, 32767, dd, "Emergence");
  f("phenology", p.flowering, 0x19000100, "flowering", 0, 1000, 300, 1500, 1, 32767, dd, "Begin flowering");
  // Other steps use this value too: it marks the end of vegetative growth for crops that are not
  // fruit, and the rotation editor derives a missing accrescence duration from it.
  f("phenology", p.peak_LAI, 0x19000100, "peak_LAI", 0, 1040, 300, 1500, 0, 32767, dd, "End canopy growth");
  f("phenology", p.filling, 0x19000100, "filling", 0, 1020, 300, 1500, 0, 32767, dd,
    "Begin filling (seed filling, or orchard fruit filling, or tuber bulking)");
  f("phenology", p.maturity, 0x19000100, "maturity", 0, 1500, 1000, 2500, 0, 32767, dd, "Physiological maturity");
  f("phenology", p.water_stress_sensitivity, 0, "water_stress_sensitivity", 2, 1, 0, 1, 0, 1, "0-1",
    "Adjustment factor for phenologic response to stress");
  f("phenology", p.WUE_change, 0x19000100, "WUE_change", 0, 1000, 0, 3000, 0, 32767, dd,
    "Thermal time for change of water use efficiency");
  f("phenology", p.senescence, 0x19000100, "senescence", 0, 1080, 300, 1500, 0, 99999.9f, dd,
    "Begin senescence (thermal time)");
  f("phenology", p.full_senescence, 0x19000100, "full_senescence", 0, 1501, 1000, 2500, 0, 99999.9f, dd,
    "Full senescence (thermal time)");
  f("phenology", p.tuber_init, 0x19000100, "tuber_init", 0, 1000, 0, 1000, 0, 32767, dd, "Tuber initiation");
  // This is the thermal time at which the greatest root depth is reached. The key of the same name
  // in [root] holds the depth in metres.
  f("phenology", p.max_root_depth, 0x19000100, "max_root_depth", 0, 1040, 300, 1500, 0, 32767, dd,
    "Maximum root depth");
  f("phenology", p.rapid_fruit_growth, 0x19000100, "rapid_fruit_growth", 0, 1300, 1000, 2500, 0, 32767, dd,
    "Begin rapid fruit growth");
  // The temperatures share [phenology] with the stages above although they belong to another
  // struct. expect_structure lists the keys of both groups by name, so that resolution can stand
  // between them.
  Thermal_time &tt = thermal_time;
  f("phenology", tt.base_temp, 0x0100, "base_temp", 2, 3, 0, 10, 0, 15,
    "\xB0"
    "C",
    "Base temperature");
  f("phenology", tt.cutoff_temp, 0x0100, "cutoff_temp", 2, 22, 20, 30, 0, 40,
    "\xB0"
    "C",
    "Cutoff temperature");
  f("phenology", tt.optimal_temp, 0x0100, "optimal_temp", 2, 22, 20, 30, 0, 40,
    "\xB0"
    "C",
    "Optimal temperature");
  f("phenology", tt.maximum_temp, 0x0100, "maximum_temp", 2, 35, 20, 35, 0, 40,
    "\xB0"
    "C",
    "Maximum temperature");
  Root &o = root;
  // The older [morphology] section can supply four of the root numbers as well, through these same
  // validators.
  f("root", o.root_sensitivity_water_stress, 0x0015, "root_sensitivity_water_stress", 2, 0, 0, 1.1f, 0, 1, "index",
    "Root sensitivity to water stress");
  f("root", o.max_root_depth, 0x2000, "max_root_depth", 2, 1.5f, 0.1f, 3, 0, 4, "m", "Maximum root depth");
  f("root", o.surface_root_density, 0, "surface_root_density", 2, 6, 0, 10, 0, 30, "cm/cm\xB3",
    "Maximum surface root density at full rooting depth");
  f("root", o.root_density_distribution_curvature, 0, "root_density_distribution_curvature", 3, 0.1f, 0.001f, 6, 0.001f,
    10, "0.0001-6.0", "Curvature of root density distribution");
  f("root", o.root_length_per_unit_mass, 0x06832003, "root_length_per_unit_mass", 2, 90, 70, 110, 0, 1000, "km/kg",
    "Root length per unit root mass");
  f("root", o.root_length_at_emergence, 0x2042, "root_length_at_emergence", 2, 2, 1, 10, 0, 20, "cm",
    "Root length at emergence");
  f("root", o.root_shoot_emergence_ratio, 0x0017, "root_shoot_emergence_ratio", 2, 2, 0.1f, 5, 0, 10, "ratio",
    "root/shoot (mass) ratio at emergence");
  f("root", o.root_shoot_full_ratio, 0x0017, "root_shoot_full_ratio", 2, 0.1f, 0.001f, 1, 0, 1, "ratio",
    "root/shoot (mass) ratio at full extent");
  Inactive_period &a = inactive_period;
  i("inactive_period", a.consider_inactive_days, "consider_inactive_days", 7, 0, 100, 0, 365, "days",
    "at end or restart of growth activity");
  f("inactive_period", a.inducement_temperature, 0x0100, "inducement_temperature", 2, 10, -10, 25, -30, 30,
    "\xB0"
    "C",
    "Average temperature over these consecutive days below which inactivity is induced");
  Dormancy &d = dormancy;
  // As with the hedge row numbers, a write declares the dormancy group only for fruit.
  f("dormancy", d.senesce, 0x0003, "senesce", 1, 100, 0, 100, 0, 100, "%",
    "Biomass that senesces at the onset of dormancy");
  f("dormancy", d.chill_requirement, 0x1800, "chill_requirement", 1, 400, 0, 2000, 0, 3000, "Hours",
    "Chill requirement");
  f("dormancy", d.deg_day_bud_break_chill_req_sat, 0, "deg_day_bud_break_chill_req_sat", 1, 100, 0, 1000, 0, 1500,
    "\xB0"
    "C",
    "Thermal time to bud break (Chill requirement satisfied)");
  f("dormancy", d.deg_day_bud_break_chill_req_not_sat, 0, "deg_day_bud_break_chill_req_not_sat", 1, 150, 0, 1500, 0,
    2000,
    "\xB0"
    "C",
    "Thermal time to bud break (Chill requirement not satisfied)");
  Vernalization &e = vernalization;
  f("vernalization", e.low_temp, 0x0100, "low_temp", 2, 3, -4, 6, -10, 10,
    "\xB0"
    "C",
    "Low temperature for optimal vernalization");
  f("vernalization", e.high_temp, 0x0100, "high_temp", 2, 10, 5, 15, 0, 20,
    "\xB0"
    "C",
    "High temperature for optimal vernalization");
  f("vernalization", e.start, 0x19000100, "start", 2, 10, 0, 30, 0, 50, dd, "Day requirement to start");
  // An end of 0 has a meaning of its own: after a read it switches vernalization off, unless the
  // record is locked.
  f("vernalization", e.end, 0x19000100, "end", 2, 50, 30, 80, 0, 100, dd,
    "Vernalization days required to complete vernalization");
  f("vernalization", e.min_factor, 0x0012, "min_factor", 2, 0, 0, 1, 0, 1, "0-1", "Minimum vernalization factor");
  f("photoperiod", photoperiod.unconstrain, 0x1800, "unconstrain", 2, 0, 0, 24, 0, 24, "hours",
    "development is not constrained", "Day length (photo-period)");
  f("photoperiod", photoperiod.stop, 0x1800, "stop", 2, 0, 0, 24, 0, 24, "hours", "development is stopped",
    "Day length (photo-period)");
}

// Number is complete only in this file, and the owning pointers to it can be destroyed only where
// the type is complete, so the destructor has to be defined here.
Crop_parameters::~Crop_parameters() = default;

// Finds the first validator that matches both names and declares it in whatever section is
// current. The section argument only selects the validator and does not switch to that section. A
// pair that matches nothing is passed over in silence, so a misspelled key simply never appears in
// the file.
void Crop_parameters::declare(std::string_view section, std::string_view key) {
  for (auto &number : numbers) {
    if (number->section != section || number->key() != key) continue;
    if (number->float32)
      expect_valid_float32(*number->float32);
    else
      expect_valid_int16(*number->int16);
    return;
  }
}

// Declares the numbers of one section in the constructor's order, again into the current section,
// so the caller must have set that first. An unknown section name declares nothing.
void Crop_parameters::declare_all(std::string_view section) {
  for (auto &number : numbers) {
    if (number->section != section) continue;
    if (number->float32)
      expect_valid_float32(*number->float32);
    else
      expect_valid_int16(*number->int16);
  }
}

// Walks the sections in file order, tying each key to its member, and answers true in every case.
// A write leaves out keys that do not suit the crop model or the harvested part. A read is
// generous about both, because the file may hold another crop than the record does when the
// declaration starts. Keys kept only for older files are declared under reading alone.
bool Crop_parameters::expect_structure(bool for_write) {
  const bool reading = !for_write;
  const bool is_fruit = model.get() == Crop_model_labeled::fruit;
  const int32_t part = harvested_part.get();
  const bool part_unset = part == Harvested_part_labeled::unset;
  // An unset part also counts as a match, so nothing is left out for lack of a choice. Callers
  // that want a single part pass it twice.
  const auto part_is = [&](int32_t a, int32_t b) { return reading || part_unset || part == a || part == b; };

  ORVEX::Data_record::expect_structure(for_write);
  // Both layouts store version_code, the rotation editor as code in [version] and the other as
  // version in [crop]. Only the second has details_URL.
  if (rotation_editor) {
    // The header of the library's records: [version] "code".
    set_current_section("version");
    expect_nat32("code", version_code, 10);
    set_current_section("crop");
  } else {
    set_current_section("crop");
    expect_nat32("version", version_code, 10);
    expect_string("details_URL", details_URL, 255);
  }
  expect_string("description", description, 255);
  expect_string("feed_name_immature", feed_name_immature, 50);
  expect_string("feed_name_midmature", feed_name_midmature, 50);
  expect_string("feed_name_mature", feed_name_mature, 50);
  expect_enum("model", model);
  expect_enum("harvested_part", harvested_part);
  expect_string("RUSLE2_name", RUSLE2_name, 100);
  expect_string("RUSLE2_description", RUSLE2_description, 100);
  expect_enum("abscission", abscission);
  // An older name for the same variable. It is offered to reads only, and set_start removes it
  // from a structure left by a read.
  if (reading) expect_enum("C_species", photosynthetic_pathway);
  expect_enum("photosynthetic_pathway", photosynthetic_pathway);
  expect_enum("life_cycle", life_cycle);
  expect_enum("land_use", land_use);
  // The two layouts name the same variable differently. The rotation editor writes
  // continuation_mode and still reads the other name.
  if (!rotation_editor) {
    expect_enum("season_dormancy_mode", season_dormancy_mode);
  } else {
    if (reading) expect_enum("season_dormancy_mode", season_dormancy_mode);
    expect_enum("continuation_mode", season_dormancy_mode);
  }

  set_current_section("water_use_efficiency");
  // The names begin at the second season, so index 0 belongs to season 2 and index 3 to season 5.
  const char *const season_keys[] = {"season2_adj", "season3_adj", "season4_adj", "season5_adj"};
  for (int s = 0; s < 4; ++s) expect_float32(season_keys[s], biomass_production.season_adj[s]);
  set_current_section("leaf");
  expect_bool("senesces", senesces, true_false);
  set_current_section("Velkor");
  expect_float32("a1", transpiration.a1);
  expect_float32("a2", transpiration.a2);
  set_current_section("transpiration");
  declare("transpiration", "ET_crop_coef");
  declare("transpiration", "max_water_uptake");
  declare("transpiration", "stomatal_closure_leaf_water_pot");
  declare("transpiration", "wilt_leaf_water_pot");

  set_current_section("growth");
  expect_bool("WUE_changes", biomass_production.WUE_changes, true_false);
  expect_enum("TUE_equation", biomass_production.TUE_equation);
  expect_enum("RUE_basis", biomass_production.RUE_basis);
  // Two older names: RUE_max fills RUE_global, and max_RUE_mode fills RUE_basis.
  if (reading) {
    expect_float32("RUE_max", biomass_production.RUE_global);
    expect_enum("max_RUE_mode", biomass_production.RUE_basis);
  }
  for (const char *key : {"TUE_scaling_coef", "TUE_scaling_coef_veg", "TUE_at_1pKa_VPD", "TUE_at_1pKa_VPD_veg",
                          "water_productivity", "water_productivity_veg", "RUE_global", "RUE_PAR",
                          "biomass_transpiration_coef", "biomass_transpiration_coef_veg"})
    declare("growth", key);
  // The older key opt_temp_for_growth is read straight into early_growth_limit_temp.
  if (reading) expect_float32("opt_temp_for_growth", biomass_production.early_growth_limit_temp);
  for (const char *key : {"early_growth_limit_temp", "min_tolerable_temp", "max_tolerable_temp",
                          "low_threshold_limit_temp", "high_threshold_limit_temp"})
    declare("growth", key);

  // Sections already visited are made current again from here on, because each declaration goes
  // wherever set_current_section last pointed. Dropping one of these calls would put the keys
  // after it into the wrong section.
  set_current_section("crop");
  expect_enum("canopy_growth", morphology.canopy_growth);
  set_current_section("morphology");
  declare("morphology", "max_canopy_height");
  set_current_section("growth");
  declare("growth", "LWP_reduces_canopy_expansion");
  declare("growth", "LWP_stops_canopy_expansion");
  set_current_section("transpiration");
  declare("transpiration", "kc");

  set_current_section("harvest_index");
  declare("harvest_index", "unstressed");
  // A tuber crop passes this test and the next one and so writes both groups. A root crop writes
  // only this group, a seed crop only the next, and a leaf crop neither.
  if (part_is(Harvested_part_labeled::root, Harvested_part_labeled::tuber)) {
    declare("harvest_index", "tuber_init_sensitivity");
    declare("harvest_index", "tuber_growth_sensitivity");
  }
  if (part_is(Harvested_part_labeled::seed, Harvested_part_labeled::tuber)) {
    declare("harvest_index", "flowering_sensitivity");
    declare("harvest_index", "translocation_max");
    declare("harvest_index", "filling_sensitivity");
    declare("harvest_index", "filling_duration");
  }
  declare("harvest_index", "temperature_stress_sensitivity");
  if (part_is(Harvested_part_labeled::leaf, Harvested_part_labeled::leaf))
    declare("harvest_index", "growth_sensitivity");
  expect_bool("adjust_HI", harvest.adjust_HI, true_false);
  expect_bool("heat_extreme", harvest.heat_extreme, true_false);
  // In the other layout these sections stay undeclared and are carried along as unexpected
  // entries. Nitrogen is also left out when the rotation editor writes a fruit crop.
  if (rotation_editor) {
    expect_emergence_and_tolerance(part_is);
    if (!is_fruit || reading) expect_nitrogen();
  }

  set_current_section("fruit");
  declare_all("fruit");
  set_current_section("CO2");
  declare_all("CO2");
  if (reading || is_fruit) {
    set_current_section("fruit");
    expect_bool("grape", fruit.grape, true_false);
  }
  set_current_section("crop");
  // The new section works on the adjustments list itself, so events found in the file are appended
  // to the record as they are declared.
  expect_enumerated_section(std::make_unique<Event_list_section_VV<Adjustment_event>>("adjustment", adjustments));

  // Only fruit gives this flag a meaning: get_end clears it for every other model.
  if (!rotation_editor && (reading || part_unset || is_fruit)) expect_bool("deciduous", deciduous, true_false);
  // Declared for reading only. For versions below 5 the rotation editor's finishing step turns it
  // into an abscission value.
  if (reading) expect_enum("senesced_biomass_fate", senesced_biomass_fate);
  declare("crop", "linger");
  // The older radiation use value is only read; get_end converts it to RUE_PAR.
  if (reading) {
    set_current_section("growth");
    expect_float32("light_to_biomass", light_to_biomass);
  }
  // Salinity is written for crops other than fruit, and the tree shape and layout after it for
  // fruit only. A read declares both.
  if (!is_fruit || reading) {
    set_current_section("salinity");
    declare_all("salinity");
  }
  if (is_fruit || reading) {
    set_current_section("canopy_characteristics");
    declare_all("canopy_characteristics");
    set_current_section("layout");
    declare_all("layout");
  }
  set_current_section("canopy_cover");
  declare_all("canopy_cover");
  set_current_section("leaf");
  expect_bool("clip_newest", canopy_growth_LAI_based.clip_newest, true_false);
  declare_all("leaf");

  set_current_section("phenology");
  expect_bool("maturity_significant", phenology.maturity_significant, true_false);
  expect_bool("clipping_resets", phenology.clipping_resets, true_false);
  for (const char *key :
       {"emergence", "flowering", "peak_LAI", "filling", "maturity", "water_stress_sensitivity", "WUE_change",
        "senescence", "full_senescence", "tuber_init", "max_root_depth", "rapid_fruit_growth"})
    declare("phenology", key);
  expect_enum("resolution", thermal_time.resolution);
  for (const char *key : {"base_temp", "cutoff_temp", "optimal_temp", "maximum_temp"}) declare("phenology", key);
  // Durations left at 0 are not final: the rotation editor's finishing step derives the first from
  // peak_LAI and gives fallbacks to the first three.
  if (rotation_editor) {
    expect_float32("duration.accrescence", phenology.accrescence_duration);
    expect_float32("duration.culminescence", phenology.culminescence_duration);
    expect_float32("duration.senescence", phenology.senescence_duration);
    expect_float32("duration.root_elongation", phenology.root_elongation_duration);
  }

  set_current_section("root");
  expect_float32("initial_depth", root.initial_depth);
  declare_all("root");
  if (reading) {
    // Older files hold these in [morphology]: the same variables.
    set_current_section("morphology");
    // declare looks these up among the root validators while [morphology] is current, so a
    // max_root_depth found there lands in root.max_root_depth.
    for (const char *key :
         {"max_root_depth", "surface_root_density", "root_density_distribution_curvature", "root_length_per_unit_mass"})
      declare("root", key);
    set_current_section("root");
  }
  set_current_section("inactive_period");
  declare_all("inactive_period");
  expect_crop_date(*this, "start_valid_date", inactive_period.start_valid_date);
  expect_crop_date(*this, "end_valid_date", inactive_period.end_valid_date);
  if (is_fruit || reading) {
    set_current_section("dormancy");
    declare_all("dormancy");
  }
  // The residue part declares its keys through this same record. Whatever section it leaves
  // current does not matter, as both branches below set their own.
  residue.setup_structure(*this, for_write);
  if (!is_fruit) {
    set_current_section("vernalization");
    expect_bool("enabled", vernalization.enabled, true_false);
    declare_all("vernalization");
    set_current_section("photoperiod");
    expect_enum("photoperiodism", photoperiod.photoperiodism);
    declare("photoperiod", "unconstrain");
    declare("photoperiod", "stop");
  }
  if (is_fruit || reading) {
    set_current_section("fruit");
    expect_enum("harvest_condition", fruit.harvest_condition);
  }
  // The cropgro input file and the stress periods are kept in [fruit], where
  // files have always held them when read.
  set_current_section("fruit");
  // Only a cropgro crop writes its input file name, but a read takes it for any model.
  if (reading || model.get() == Crop_model_labeled::cropgro) expect_string("model_input", model_input, 255);
  expect_enumerated_section(std::make_unique<Event_list_section_VV<Grain_stress_sensitivity_period>>(
      "grain_stress_period", harvest.grain_stress_periods));
  set_current_section("crop");
  set_has_structure(true);
  return true;
}

// Declares the sections that only the rotation editor knows as its own. The caller's part_is is
// passed in so that the allowances for reading and for an unset part are the same here.
void Crop_parameters::expect_emergence_and_tolerance(const std::function<bool(int32_t, int32_t)> &part_is) {
  set_current_section("emergence");
  expect_enum("model", emergence.model);
  // The pairs hold addresses because the initializer list copies its elements: with plain values
  // the keys would be tied to temporary copies.
  for (const auto &[key, value] : {std::pair{"a", &emergence.a}, std::pair{"b", &emergence.b},
                                   std::pair{"seedling_leaf_area", &emergence.seedling_leaf_area},
                                   std::pair{"germination_base_temperature", &emergence.germination_base_temperature},
                                   std::pair{"mean_base_soil_water_pot", &emergence.mean_base_soil_water_pot},
                                   std::pair{"stdev_base_soil_water_pot", &emergence.stdev_base_soil_water_pot}})
    expect_float32(key, *value);
  set_current_section("hardiness");
  expect_bool("enabled", tolerance.enabled, true_false);
  // The tuber temperature is written for tuber crops and the two fruit temperatures for fruit,
  // each following part_is.
  if (part_is(Harvested_part_labeled::tuber, Harvested_part_labeled::tuber))
    expect_float32("tuber_crit_temperature", tolerance.tuber_crit_temperature);
  expect_float32("damage_cold_temp", tolerance.damage_cold_temp);
  expect_float32("lethal_cold_temp", tolerance.lethal_cold_temp);
  expect_float32("salvageable_deg_day", tolerance.salvageable_deg_day);
  if (part_is(Harvested_part_labeled::fruit, Harvested_part_labeled::fruit)) {
    expect_float32("fruit_damage_cold_temp", tolerance.fruit_damage_cold_temp);
    expect_float32("fruit_lethal_cold_temp", tolerance.fruit_lethal_cold_temp);
  }
}

// Declares [nitrogen], which only the rotation editor's layout calls for. The order of the calls
// and of the list is the order of the keys.
void Crop_parameters::expect_nitrogen() {
  Nitrogen &n = nitrogen;
  set_current_section("nitrogen");
  expect_bool("fixation", n.fixation, true_false);
  expect_float32("legume_fraction", n.legume_fraction);
  expect_enum("nitrogen_leaf_stress_mode", n.nitrogen_leaf_stress_mode);
  expect_float32("TUE_stress_sensitivity", n.TUE_stress_sensitivity);
  // Addresses again, so that each key reaches the member and not a copy in the list.
  for (const auto &[key, value] :
       {std::pair{"max_uptake_daily_rate", &n.max_uptake_daily_rate},
        std::pair{"stubble_max_conc", &n.stubble_max_conc}, std::pair{"root_conc", &n.root_conc},
        std::pair{"demand_adjust", &n.demand_adjust},
        std::pair{"biomass_to_start_dilution_max_N_conc", &n.biomass_to_start_dilution_max_N_conc},
        std::pair{"emergence_max_conc", &n.emergence_max_conc},
        std::pair{"emergence_crit_conc", &n.emergence_crit_conc},
        std::pair{"biomass_to_start_dilution_crit_N_conc", &n.biomass_to_start_dilution_crit_N_conc},
        std::pair{"PAW_where_N_uptake_rate_decreases", &n.PAW_where_N_uptake_rate_decreases},
        std::pair{"residual_N_not_available_for_uptake", &n.residual_N_not_available_for_uptake},
        std::pair{"soil_N_conc_where_N_uptake_decreases", &n.soil_N_conc_where_N_uptake_decreases},
        std::pair{"N_mature_max_conc", &n.N_mature_max_conc},
        std::pair{"dilution_curve_slope", &n.dilution_curve_slope}})
    expect_float32(key, *value);
  expect_bool("dilution_curve_based_on_max_conc", n.dilution_curve_based_on_max_conc, true_false);
  expect_int16("end_dilution_curve", n.end_dilution_curve);
}

// The table is static, so the pointer stays valid for the whole run. Several older names can lead
// to one new key: v_start and vernalization_start both end as start in [vernalization].
const Crop_parameters::Key_change *Crop_parameters::get_key_changes(uint16_t &count) {
  count = static_cast<uint16_t>(std::size(key_changes));
  return key_changes;
}

void Crop_parameters::note_max_water_uptake_adjustment() {
  // Cleared first, so that a record read a second time does not keep the answer of its earlier
  // adjustments.
  max_water_uptake_by_event = false;
  ORVEX::for_each_item(adjustments, [&](ORVEX::Item *item) {
    // The walk yields plain list items, so anything that is not an adjustment event gives a null
    // pointer here and is skipped.
    const auto *event = dynamic_cast<const Adjustment_event *>(item);
    if (event && event->parameter == "max_water_uptake") max_water_uptake_by_event = true;
  });
}

// Brings fields that follow from the model into line, unless the record is locked. Fruit always
// gets FALLOW land use and a perennial life cycle, but its harvested part is filled in only when
// unset. Any other model with an unset part becomes a seed crop.
void Crop_parameters::adjust_for_crop_model() {
  if (locked) return;
  if (model.get() == Crop_model_labeled::fruit) {
    land_use.set(Land_use_labeled::FALLOW);
    if (harvested_part.get() == Harvested_part_labeled::unset) harvested_part.set(Harvested_part_labeled::fruit);
    life_cycle.set(Life_cycle_labeled::perennial);
  } else if (harvested_part.get() == Harvested_part_labeled::unset) {
    harvested_part.set(Harvested_part_labeled::seed);
  }
}

// Must be called before the structure is declared or read, since expect_structure, get_end and
// set_start all branch on the flag. The residue part is switched along with it, so that both use
// one layout.
void Crop_parameters::use_rotation_editor_build() {
  rotation_editor = true;
  residue.use_rotation_editor_build();
  set_number_test(Number_test::decimal_mark_ignored);
}

// Completes the record after a read: it applies the older key names first, then settles model,
// harvested part, land use and vernalization, and last converts the older radiation value. The
// order matters, as later rules override earlier ones. The rotation editor has its own sequence
// and returns at once.
bool Crop_parameters::get_end() {
  if (rotation_editor) return get_end_rotation_editor();
  // This layout does not declare [nitrogen], so the section is there only if the file brought it,
  // and both the section and the entry can be missing.
  const ORVEX::VV_Section *nitrogen_section = find_section("nitrogen");
  const ORVEX::VV_abstract_entry *crit =
      nitrogen_section ? nitrogen_section->find_entry("biomass_to_start_dilution_crit_N_conc") : nullptr;
  nitrogen_crit_conc_in_file = crit && crit->is_encountered();
  // Without a critical concentration in the file, the dilution curve falls back to the maximum
  // concentration.
  if (!nitrogen_crit_conc_in_file) nitrogen.dilution_curve_based_on_max_conc = true;
  // Values stored under older names reach their members here. The rules below read some of them,
  // such as vernalization.end and light_to_biomass, so this step must come before them.
  ORVEX::apply_section_entry_changes(*this, version_code, key_changes, ORVEX::Changed_entries::declared_only);
  note_max_water_uptake_adjustment();
  const bool is_fruit = model.get() == Crop_model_labeled::fruit;
  adjust_for_crop_model();
  if (is_fruit) {
    if (fruit.grape) deciduous = true;
    // This replaces any harvested part the file gave, even in a locked record, whereas
    // adjust_for_crop_model fills in only an unset one.
    harvested_part.set(Harvested_part_labeled::fruit);
  } else {
    deciduous = false;
  }
  // An unlocked fruit crop has been given FALLOW by now, so this can turn a fruit crop into a leaf
  // crop only when the record is locked.
  if (land_use.get() == Land_use_labeled::PASTURE) harvested_part.set(Harvested_part_labeled::leaf);
  if (!locked && std::fabs(vernalization.end) < 0.000001f) vernalization.enabled = false;
  // Only a locked record can still be unset at this point, as adjust_for_crop_model has already
  // filled in the others.
  if (harvested_part.get() == Harvested_part_labeled::unset) harvested_part.set(Harvested_part_labeled::seed);
  // RUE_PAR is labeled in g/MJ, so an older value of 0.003 becomes 3 and the basis is switched to
  // match. A value near zero means that the file had none, and RUE_PAR stays as it was read.
  if (std::fabs(light_to_biomass) >= 0.0001f) {
    biomass_production.RUE_PAR = light_to_biomass * 1000.0f;
    biomass_production.RUE_basis.set(1);  // photosynthetically_active_radiation
  }
  // The file has no key for the thermal response: it follows from the resolution each time,
  // nonlinear for hourly and linear otherwise.
  thermal_time.thermal_response.set(thermal_time.is_hourly() ? Thermal_response_labeled::nonlinear
                                                             : Thermal_response_labeled::linear);
  return true;
}

// Completes a record read in the rotation editor's layout. It fills in missing start and duration
// values, builds the four periods from them, and then applies the same model, pasture and
// vernalization rules as the other layout. Last, it translates the older senescence setting for
// versions below 5.
bool Crop_parameters::get_end_rotation_editor() {
  // The crop class's step.
  const Simple_labeled &TUE_equation = biomass_production.TUE_equation;
  // Position 2 is TUE_curve. Any other choice only causes a warning in the log and stays in the
  // record as it is.
  if (TUE_equation.get() != 2) {
    std::string label;
    TUE_equation.append_label_to(label);
    std::clog << "warning: The selected transpiration use efficiency model: " << label
              << " is obsolete, now always using TUE curve." << std::endl;
  }
  note_max_water_uptake_adjustment();
  Phenology &p = phenology;
  // Zero stands for a start that was not given. It must be replaced before the next line, which
  // subtracts it: with emergence 100 and peak_LAI 1040, the missing duration becomes 940.
  if (p.accrescence_start == 0) p.accrescence_start = p.emergence;
  if (p.peak_LAI > 0 && p.accrescence_duration == 0) p.accrescence_duration = p.peak_LAI - p.accrescence_start;
  // The periods copy the start and the durations, so they are built only after the two lines above
  // have filled them in.
  build_phenologic_periods();
  // The record's step.
  adjust_for_crop_model();
  if (land_use.get() == Land_use_labeled::PASTURE) harvested_part.set(Harvested_part_labeled::leaf);
  if (!locked && std::fabs(vernalization.end) <= 0.000001f) vernalization.enabled = false;
  if (harvested_part.get() == Harvested_part_labeled::unset) harvested_part.set(Harvested_part_labeled::seed);
  // From version 5 on, the abscission read from the file stands. Below that it is derived from the
  // older fate, and decompose, which has no counterpart here, leaves abscission unchanged.
  if (version_code < 5) {
    switch (senesced_biomass_fate.get()) {
      case Senesced_biomass_fate_labeled::endure:
        abscission.set(Abscission_labeled::none);
        break;
      case Senesced_biomass_fate_labeled::shed:
        abscission.set(Abscission_labeled::marcescent);
        break;
      case Senesced_biomass_fate_labeled::linger:
        abscission.set(Abscission_labeled::semi_deciduous);
        break;
      default:
        break;
    }
  }
  return true;
}

// Turns the phenology numbers into four linked periods. Each call makes new ones in place of the
// old, so a pointer to an earlier period must not be kept across it.
void Crop_parameters::build_phenologic_periods() {
  Phenology &p = phenology;
  // A duration of practically zero becomes 10 in the phenology members themselves, so a later save
  // writes the 10 as well. Root elongation is not in the list and may stay at zero.
  for (float *duration : {&p.accrescence_duration, &p.culminescence_duration, &p.senescence_duration})
    if (std::fabs(*duration) <= 0.0000001f) *duration = 10.0f;
  // One bit for each condition: 1 for vernalization, 2 for any photoperiodism but none, 4 for a
  // significant maturity. Vernalization together with maturity gives 5, and all four periods share
  // the result.
  const uint8_t flags =
      static_cast<uint8_t>((vernalization.enabled ? 1 : 0) | (photoperiod.photoperiodism.get() != 0 ? 2 : 0) |
                           (p.maturity_significant ? 4 : 0));
  // The periods form a chain by name: culminescence refers to accrescence, senescence to
  // culminescence, and root elongation again to accrescence. Only accrescence has a start of its
  // own, so renaming a period means changing the rows that refer to it.
  const struct {
    const char *name, *initiation;
    uint32_t anchor;
    float start, duration;
    uint32_t variable_code;
  } rows[4] = {
      {"phenology/accrescence", "phenology/season", 1, p.accrescence_start, p.accrescence_duration, 0x80210027u},
      {"phenology/culminescence", "phenology/accrescence", 2, 0, p.culminescence_duration, 0x00210024u},
      {"phenology/senescence", "phenology/culminescence", 2, 0, p.senescence_duration, 0},
      {"phenology/root_elongation", "phenology/accrescence", 1, 0, p.root_elongation_duration, 0},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    auto period = std::make_unique<Phenologic_period>();
    period->name = rows[i].name;
    period->initiation.name = rows[i].initiation;
    period->initiation.anchor = rows[i].anchor;
    period->start = rows[i].start;
    period->duration = rows[i].duration;
    period->response_flags = flags;
    // This points into the record, so the periods see later changes of the temperatures but must
    // not outlive the crop.
    period->thermal_time = &thermal_time;
    period->variable_code = rows[i].variable_code;
    phenologic_periods[i] = std::move(period);  // the one it replaces goes
  }
}

// Clears the flag that set_start raised, then lets the base class finish the write.
bool Crop_parameters::set_end() {
  writing = false;
  return Crop_parameters_class::set_end();
}

// Prepares the record for a write by changing the record itself: the description, version and
// harvested part set here remain after the save.
bool Crop_parameters::set_start() {
  Common_parameters_data_record::set_start();
  writing = true;
  // An empty description is replaced by a dash, so the key is always written with some text.
  if (description.empty()) description = "-";
  // The stamp also tells the next reading that abscission is the file's own.
  version_code = format_version;
  // An unset harvested part has no label: it is written as the finishing
  // step would make it.
  if (harvested_part.get() == Harvested_part_labeled::unset) harvested_part.set(Harvested_part_labeled::seed);
  // A structure kept from reading holds the read-only keys: they go, so that
  // they are read but never written.
  const struct {
    const char *section;
    const char *key;
  } read_only[] = {
      {"crop", "C_species"}, {"growth", "max_RUE_mode"}, {"growth", "RUE_max"}, {"growth", "opt_temp_for_growth"}};
  // A structure that did not come from a read may lack these sections, and then there is nothing
  // to remove.
  for (const auto &entry : read_only)
    if (ORVEX::VV_Section *section = find_section(entry.section)) section->remove_entries(entry.key);
  // The variable behind season_dormancy_mode is written as continuation_mode in this layout, so
  // leaving the older key in place would store it twice.
  if (rotation_editor) {
    // The older keys of that build's own.
    if (ORVEX::VV_Section *section = find_section("crop")) section->remove_entries("season_dormancy_mode");
    if (ORVEX::VV_Section *section = find_section("residue"))
      for (const char *key : {"fast_cycling_decomposition_time_50", "slow_cycling_decomposition_time_50",
                              "lignified_decomposition_time_50", "detrition_time_50"})
        section->remove_entries(key);
  }
  return true;
}

// Fruit crops end vegetative growth where rapid fruit growth begins, and all others where the
// canopy stops growing.
float Crop_parameters::get_thermal_time_end_of_vegetative_growth() const {
  return model.get() == Crop_model_labeled::fruit ? phenology.rapid_fruit_growth : phenology.peak_LAI;
}

// The _veg value is returned only when WUE_changes is on and the caller asks for the time before
// the change. With WUE_changes off, before has no effect. The three getters that follow choose in
// the same way.
float Crop_parameters::get_TUE_at_1kPa_VPD(bool before) const {
  const Biomass_production &b = biomass_production;
  return b.WUE_changes && before ? b.TUE_at_1pKa_VPD_veg : b.TUE_at_1pKa_VPD;
}
float Crop_parameters::get_TUE_scaling_coef(bool before) const {
  const Biomass_production &b = biomass_production;
  return b.WUE_changes && before ? b.TUE_scaling_coef_veg : b.TUE_scaling_coef;
}
float Crop_parameters::get_water_productivity(bool before) const {
  const Biomass_production &b = biomass_production;
  return b.WUE_changes && before ? b.water_productivity_veg : b.water_productivity;
}
float Crop_parameters::get_biomass_transpiration_coef(bool before) const {
  const Biomass_production &b = biomass_production;
  return b.WUE_changes && before ? b.biomass_transpiration_coef_veg : b.biomass_transpiration_coef;
}

// Converts the chosen daily uptake from millimetres to metres, so 10 mm becomes 0.01. Crops other
// than fruit ignore the stage.
double Crop_parameters::get_max_water_uptake_m(int32_t stage) const {
  float mm = transpiration.max_water_uptake;
  // When an adjustment event sets max_water_uptake, the general value is used for fruit as well.
  // Otherwise the value of the stage would hide the adjustment.
  if (model.get() == Crop_model_labeled::fruit && !max_water_uptake_by_event) {
    switch (stage) {
      case 8:
        mm = fruit.max_water_uptake_during_initial_fruit;
        break;
      case 9:
        mm = fruit.max_water_uptake_during_veraison;
        break;
      case 10:
        mm = fruit.max_water_uptake_during_radid_fruit;
        break;
      case 11:
      case 12:
      case 13:
        mm = fruit.max_water_uptake_after_maturity;
        break;
      // Any stage without a case of its own counts as before fruiting.
      default:
        mm = fruit.max_water_uptake_before_fruiting;
        break;
    }
  }
  return mm * 0.001;
}

// Overwrites the listed members with the values of fallow_crop and leaves the rest alone: the crop
// model, the harvested part and the senescence times, for instance, stay as they were.
void Crop_parameters::set_fallow() {
  const Fallow_crop &f = fallow_crop;
  description = f.description;
  land_use.set(Land_use_labeled::FALLOW);
  photosynthetic_pathway.set(Photosynthetic_pathway_labeled::C3);
  thermal_time.base_temp = f.base_temp;
  // The three upper temperatures receive one and the same value.
  thermal_time.cutoff_temp = thermal_time.optimal_temp = thermal_time.maximum_temp = f.upper_temps;
  Phenology &p = phenology;
  p.maturity_significant = f.maturity_significant;
  // Stages are set in two groups: this line gives the early value, and the next gives the late one
  // to canopy growth, root depth and filling.
  p.emergence = p.flowering = p.tuber_init = p.maturity = p.rapid_fruit_growth = f.early_stages;
  p.peak_LAI = p.max_root_depth = p.filling = f.late_stages;
  p.water_stress_sensitivity = f.water_stress_sensitivity;
  transpiration.max_water_uptake = f.max_water_uptake;
  transpiration.ET_crop_coef = f.ET_crop_coef;
  transpiration.stomatal_closure_leaf_water_pot = f.stomatal_closure_leaf_water_pot;
  transpiration.wilt_leaf_water_pot = f.wilt_leaf_water_pot;
  f.set_leaf(canopy_growth_LAI_based);
  morphology.kc = f.kc;
  morphology.LWP_reduces_canopy_expansion = morphology.LWP_stops_canopy_expansion = f.LWP_canopy_expansion;
  Biomass_production &b = biomass_production;
  for (float &adj : b.season_adj) adj = f.season_adjustment;
  // Both halves of each pair get the same number, so the getters return the same result before and
  // after a change of water use efficiency.
  b.TUE_at_1pKa_VPD = b.TUE_at_1pKa_VPD_veg = f.TUE_at_1pKa_VPD;
  b.water_productivity = b.water_productivity_veg = f.water_productivity;
  b.biomass_transpiration_coef = b.biomass_transpiration_coef_veg = f.biomass_transpiration_coef;
  b.TUE_scaling_coef = b.TUE_scaling_coef_veg = 0.45f;
  b.RUE_global = 6;
  b.RUE_PAR = f.RUE;
}

}  // namespace Verdano
