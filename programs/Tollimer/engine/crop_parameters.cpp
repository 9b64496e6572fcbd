/*
 * Describes a crop's parameters to the file library and turns what was read into a consistent set.
 * The constructor makes the parts and a descriptor for each ranged number, which is later found
 * again by the address of its variable. expect_structure declares sections and keys through
 * declare_all, widely for reading and narrowly for writing; get_end then drops parts that do not
 * apply and fills in dependent values. set_start drops more parts for crops harvested as fruit,
 * and set_fallow overwrites the set with fallow values. After these steps a part may be null, so
 * its pointer must be tested before use.
 */
#include "programs/Tollimer/engine/crop_parameters.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Verdano/source/crop_parameters.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"

namespace Tollimer {

namespace {

using namespace crop_labels;

// In this and the following tables the position of a label is the code that the enum entry stores,
// and the closing nullptr marks the end, since no count is passed along. Inserting a label in the
// middle shifts the codes behind it, so the constants compared with in the methods below must move
// with it.
const char *const crop_model_labels[] = {"crop", "fruit", "cropgro", nullptr};
// The order matters beyond the names: harvests_yield takes the codes below canopy as yield parts,
// which are seed, root, tuber, leaf and fruit, and get_end treats a code above the undetermined
// one as damaged.
const char *const harvested_part_labels[] = {"seed",   "root",     "tuber",   "leaf", "fruit",
                                             "canopy", "complete", "unknown", nullptr};
const char *const C_species_labels[] = {"C3", "C4", "CAM", nullptr};
const char *const life_cycle_labels[] = {"indeterminate",        "annual",          "biennial", "perennial",
                                         "perennial_herbaceous", "perennial_woody", nullptr};
const char *const stem_type_labels[] = {"herbaceous", "woody", nullptr};
const char *const senesced_biomass_fate_labels[] = {"endure", "shed", "linger", "decompose", nullptr};
const char *const land_use_labels[] = {"FALLOW", "ROW_CROPS", "SMALL_GRAIN", "CLOSE_SEED_LEGUMES", "PASTURE", "MEADOW",
                                       "FOREST", "FARMSTEAD", "DIRT_ROAD",   "PAVED_ROAD",         nullptr};
const char *const season_dormancy_mode_labels[] = {"single", "multiple", "dormancy", nullptr};
const char *const canopy_growth_labels[] = {"leaf_area_index", "canopy_cover", nullptr};
const char *const emergence_model_labels[] = {"thermal_time", "hydrothermal_time", nullptr};
const char *const TUE_equation_labels[] = {"Tanner_Sinclair", "water_productivity", "TUE_curve", nullptr};
// The third label is a state rather than a mode of its own: the constructor starts with it, and
// get_end replaces it after deriving RUE_max from light_to_biomass.
const char *const max_RUE_mode_labels[] = {"total_radiation", "photosynthetically_active_radiation", "unspecified",
                                           nullptr};
// set_fallow picks "daily" by its position, 1, so the two labels cannot change places without a
// change there.
const char *const resolution_labels[] = {"hourly", "daily", nullptr};
const char *const nitrogen_leaf_stress_mode_labels[] = {"none", "minimum_to_critical_conc", "straddle_critical_conc",
                                                        nullptr};
const char *const harvest_condition_labels[] = {"management_scheduled", "consider_fixed_date",
                                                "consider_min_temperature", "consider_avg_temperature", nullptr};
const char *const RUSLE2_residue_type_labels[] = {"unknown", "fragile", "moderate", "nonfragil",
                                                  "tough",   "stone",   nullptr};

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;
// The major version sits above the lower 16 bits, so 4.0.0 is 4 * 65536 = 262144. The rows of
// own_superseded_keys use this packed form, while own_version is built from its three parts.
constexpr uint32_t v4_0_0 = 4u << 16;
constexpr ORVEX::Version_number own_version{4, 12, 19};
// The UTF-8 bytes of the degree sign stand in a literal of their own because a hex escape takes in
// as many hex digits as follow. Joined into one literal, the C would be read as part of the escape
// that begins with B0. The same split is needed in degree_days below.
const char *const degrees =
    "\xC2\xB0"
    "C";
const char *const degree_days =
    "\xC2\xB0"
    "C-days";

// Superseded keys: for files older than the version, the value of the old
// key moves to the new one. The model's rows, then this build's own.
const ORVEX::Section_entry_change own_superseded_keys[] = {
    {v4_0_0, "crop", "at_pt_root_limit", "growth", "at_pt_root_limit"},
    {v4_0_0, "CO2", "growth_ratio_elevated_to_baseline_ppm_CO2", "CO2", "growth_ratio_elevated_to_baseline_ppm"},
    {v4_0_0, "CO2", "elevated_reference_CO2_conc", "CO2", "elevated_reference_conc"},
    {v4_0_0, "CO2", "baseline_reference_CO2_conc", "CO2", "baseline_reference_conc"},
};

// Joins the model's rows and this build's own into one list, built on the first call and kept
// until the program ends. The lasting storage is what lets get_section_entry_changes hand out a
// span over it without copying.
const std::vector<ORVEX::Section_entry_change> &superseded_keys() {
  static const std::vector<ORVEX::Section_entry_change> rows = [] {
    uint16_t count = 0;
    // The call fills in count through its parameter, so it has to be complete before the vector is
    // made from the pointer and the count.
    const ORVEX::Section_entry_change *model_rows = Verdano::Crop_parameters::get_key_changes(count);
    std::vector<ORVEX::Section_entry_change> all(model_rows, model_rows + count);
    all.insert(all.end(), std::begin(own_superseded_keys), std::end(own_superseded_keys));
    return all;
  }();
  return rows;
}

// The crop's description as the files hold it: an empty one is written as
// "-", as the model's build writes it, so a written crop file always names
// its crop. A save that changes nothing writes nothing, and so leaves a
// file without a description, or with an empty one, as it was.
class Description_entry final : public ORVEX::VV_base_entry {
public:
  // The entry keeps a reference to the string instead of a copy, so the crop parameters that own
  // the string must outlive the section that holds this entry.
  explicit Description_entry(std::string &description)
      : ORVEX::VV_base_entry("description", 255, {}, {}), description(description) {}
  const char *append_to_string(std::string &buffer) const override {
    // Both branches are made string_view so that the conditional has one type and no temporary
    // string is built. The text is added behind what the buffer already holds, and the pointer
    // returned leads to the start of the whole buffer; it is valid until the buffer changes.
    return (buffer += description.empty() ? std::string_view("-") : std::string_view(description)).c_str();
  }
  bool set_str(const char *text) override {
    // A null text counts as an empty one, which clears the description. The setter accepts
    // whatever it is given and reports success.
    description = value_without_annotations(text ? text : "");
    return true;
  }
  uint32_t get_type() const override { return ORVEX::VV_type::string; }

private:
  std::string &description;
};

}  // namespace

// Moves the stages from emergence to maturity by the same number of degree-days, so the distances
// between them stay as they were. With an offset of 50, emergence goes from 100 to 150 and
// flowering from 1000 to 1050. The integer sums are narrowed back to int16_t, so a caller has to
// keep them at or below 32767.
void Crop_parameters::Phenology::offset_thermal_time(int16_t offset) {
  for (int16_t *requirement : {&emergence, &tuber_init, &peak_LAI, &max_root_depth, &flowering, &filling})
    *requirement = static_cast<int16_t>(*requirement + offset);
  // These two are floats and so cannot join the loop over int16_t pointers; they need no
  // narrowing.
  maturity += offset;
  rapid_fruit_growth += offset;
}

// The constructors of the four nested parts stand in this source because the label tables they
// bind are local to it. Code 0 makes the first label of each table the starting value, here
// "thermal_time".
Crop_parameters::Emergence::Emergence() : model(emergence_model_labels, 0) {}
Crop_parameters::Residue::Residue() : RUSLE2_type(RUSLE2_residue_type_labels, 0) {}
Crop_parameters::Fruit::Fruit() : harvest_condition(harvest_condition_labels, 0) {}
Crop_parameters::Nitrogen::Nitrogen() : nitrogen_leaf_stress_mode(nitrogen_leaf_stress_mode_labels, 0) {}

// The four flags decide which optional parts exist at all. A part that is left out gets no
// descriptors and no section, so its keys are not declared for reading either. The other parts are
// made here without condition, and get_end removes those the crop as read has no use for.
Crop_parameters::Crop_parameters(bool with_nitrogen, bool with_salinity, bool with_residue, bool with_CO2)
    : Versioned_parameters_data_record("crop", own_version),
      model(crop_model_labels, crop),
      harvested_part(harvested_part_labels, undetermined),
      land_use(land_use_labels, ROW_CROPS),
      C_species(C_species_labels, 0),
      life_cycle(life_cycle_labels, annual),
      stem_type(stem_type_labels, herbaceous),
      canopy_growth(canopy_growth_labels, 0),
      senesced_biomass_fate(senesced_biomass_fate_labels, 1),
      vernalization(std::make_unique<Vernalization>()),
      photoperiod(std::make_unique<Photoperiod>()),
      TUE_equation(TUE_equation_labels, 0),
      max_RUE_mode(max_RUE_mode_labels, unspecified),
      hardiness(std::make_unique<Hardiness>()),
      season_dormancy_mode(season_dormancy_mode_labels, 0),
      harvest_index(std::make_unique<Harvest_index>()),
      canopy_characteristics(std::make_unique<Canopy_characteristics_hedge_row>()),
      layout(std::make_unique<Layout>()),
      cropgro(std::make_unique<CropGro>()) {
  changed_entries = ORVEX::Changed_entries::declared_only;
  // The resolution enum gets its table here, after construction, unlike the enums in the
  // initializer list, which take theirs as an argument.
  thermal_time.resolution.use_labels(resolution_labels);
  if (with_nitrogen) nitrogen = std::make_unique<Nitrogen>();
  if (with_salinity) salinity = std::make_unique<Salinity>();
  if (with_residue) residue = std::make_unique<Residue>();
  if (with_CO2) CO2 = std::make_unique<CO2_response>();
  canopy_characteristics->branch_insertion_height = 0.6f;
  // Has to come last: it binds references to fields inside the parts made above, and it
  // dereferences harvest_index, vernalization, photoperiod, hardiness, canopy_characteristics and
  // layout without a test.
  make_valid_numbers();
}

Crop_parameters::~Crop_parameters() = default;

// Makes one descriptor per number, with a reference to the variable itself, so the object and its
// parts must stay where they are. It is meant to run once per object, as a second run would append
// a second set. Resetting a part later leaves its descriptors in the lists, which is why the
// methods below pass on a field only while its part exists.
void Crop_parameters::make_valid_numbers() {
  // Variable, key, digits, default, warning and error ranges, units,
  // captions.
  const auto f = [this](float &variable, const char *key, uint8_t digits, float default_value, float min_warning,
                        float max_warning, float min_error, float max_error, const char *units, const char *caption,
                        const char *caption2 = nullptr) {
    // Each descriptor is allocated separately, so its address stays the same while the vector
    // grows; find_valid_number hands out such addresses.
    float_numbers.push_back(std::make_unique<ORVEX::Valid_float32>(variable, 0, key, digits, default_value, min_warning,
                                                                   max_warning, min_error, max_error, units, caption,
                                                                   caption2));
  };
  // The counterpart for int16_t numbers. It takes no digits, as there are no decimals to show, and
  // passes nullptr where the float form has a second caption.
  const auto i = [this](int16_t &variable, const char *key, int16_t default_value, int16_t min_warning,
                        int16_t max_warning, int16_t min_error, int16_t max_error, const char *units,
                        const char *caption) {
    int_numbers.push_back(std::make_unique<ORVEX::Valid_int16>(variable, key, default_value, min_warning, max_warning,
                                                               min_error, max_error, units, caption, nullptr));
  };
  // An example of the two ranges: 400 days lies outside the warning range of 0 to 365 but inside
  // the error range of 0 to 9999.
  i(linger, "linger", 90, 0, 365, 0, 9999, "days",
    "Time that senesced leaves linger with (remain standing/attached to) the plant");
  Emergence &e = emergence;
  f(e.a, "a", 2, 22.35f, -100, 100, -1000, 1000, "-", "a slope? for hydrothermal time constant curve",
    "Emperical constant");
  f(e.b, "b", 2, 129.66f, -500, 500, -1000, 1000, "-", "b intercept? for hydrothermal time constant curve",
    "Emperical constant");
  f(e.seedling_leaf_area, "seedling_leaf_area", 2, 2, 0.01f, 10, 0, 20, "cm\xC2\xB2", "Leaf area of seedling",
    "on first day of emergence");
  f(e.germination_base_temperature, "germination_base_temperature", 1, -1, -5, 5, -10, 20, degrees,
    "Germination base temperature");
  f(e.mean_base_soil_water_pot, "mean_base_soil_water_pot", 1, -1000, -3000, 0, -4000, 0, "J/kg",
    "Mean base soil water potential", "for 50% emergence");
  f(e.stdev_base_soil_water_pot, "stdev_base_soil_water_pot", 1, 100, 0, 1000, 0, 1000, "J/kg",
    "Std deviation base soil water potential", "?for 50% emergence?");
  const char *const season_captions[] = {"Season 2", "Season 3", "Season 4", "Season 5"};
  // The array is indexed by the season number itself, so it needs at least six elements, while the
  // captions start at 0: season 3 takes season_captions[1]. The keys are chosen from literals
  // rather than put together in a buffer, so the pointers stay valid for as long as a descriptor
  // may hold them.
  for (int season = 2; season <= 5; ++season)
    f(season_adjustment[season],
      season == 2   ? "season2_adj"
      : season == 3 ? "season3_adj"
      : season == 4 ? "season4_adj"
                    : "season5_adj",
      2, 1, 0, 1, 0, 1, "multiplier", season_captions[season - 2], "attainable biomass growth adjustment");
  const char *const TUE = "Transpiration Use Efficiency when VPD is at 1kPa";
  const char *const K = "Above ground biomass transpiration coefficient (K) for annuals";
  f(TUE_scaling_coef, "TUE_scaling_coef", 2, 0.45f, 0, 6, 0, 10, "-",
    "Scaling coefficient of TUE regression (power function)");
  // Element 0 goes with the plain key and element 1 with the key ending in "_veg". The water
  // productivity and the biomass transpiration coefficient are paired in the same way, so code
  // that sets one such pair, as set_fallow does, has to write both elements.
  f(TUE_at_1pKa_VPD[0], "TUE_at_1pKa_VPD", 2, 5, 3, 10, 0, 10, "g BM/kg H2O", TUE, "when VPD is at 1kPa");
  f(TUE_at_1pKa_VPD[1], "TUE_at_1pKa_VPD_veg", 2, 5, 3, 10, 0, 10, "g BM/kg H2O", TUE, "when VPD is at 1kPa");
  f(water_productivity[0], "water_productivity", 2, 5, 3, 10, 0, 10, "g BM/kg H2O", "Water productivity",
    "as in AquaCrop");
  f(water_productivity[1], "water_productivity_veg", 2, 5, 3, 10, 0, 10, "g BM/kg H2O", "Water productivity",
    "as in AquaCrop");
  f(RUE_max, "RUE_max", 2, 2, 1, 7, 0, 7, "g/MJ",
    "Maximum Radiation Use Efficiency (unstressed, low vapor pressure deficit)");
  f(biomass_transpiration_coef[0], "biomass_transpiration_coef", 2, 5, 1, 15, 1, 20, "Pa", K, "annual");
  f(biomass_transpiration_coef[1], "biomass_transpiration_coef_veg", 2, 5, 1, 15, 1, 20, "Pa", K, "annual");
  // This one is in kg/MJ while RUE_max is in g/MJ, a factor of 1000 that get_end applies. It needs
  // the four digits: with two, the default of 0.003 would show as 0.00.
  f(light_to_biomass, "light_to_biomass", 4, 0.003f, 0.001f, 7, 0, 7, "kg/MJ",
    "Maximum Radiation Use Efficiency (unstressed, low vapor pressure deficit) PAR");
  f(LWP_reduces_canopy_expansion, "LWP_reduces_canopy_expansion", 2, -800, -3000, 0, -2000, 0, "J/kg",
    "Leaf water potential that begins reduction of canopy expansion");
  f(LWP_stops_canopy_expansion, "LWP_stops_canopy_expansion", 2, -1200, -3000, 0, -2000, 0, "J/kg",
    "Leaf water potential that stops canopy expansion");
  f(at_pt_root_limit, "at_pt_root_limit", 2, 0.5f, 0, 1, 0, 1, "0-1",
    "Act. to pot. transpiration ratio that limits root growth");
  f(early_growth_limit_temp, "early_growth_limit_temp", 2, 10, 0, 25, 0, 30, degrees,
    "Mean daily temperature that limits early growth");
  f(kc, "kc", 2, 0.5f, 0.3f, 0.8f, 0, 1, "0-1", "Canopy extinction coefficient for total (global) solar radiation");
  f(ET_crop_coef, "ET_crop_coef", 2, 1, 0.8f, 1.4f, 0.5f, 2, "0.8-1.4",
    "Evapotranspiration crop coefficient at full canopy");
  f(max_water_uptake, "max_water_uptake", 2, 10, 5, 15, 3, 20, "mm/day", "Maximum water uptake");
  f(stomatal_closure_leaf_water_pot, "stomatal_closure_leaf_water_pot", 2, -1000, -2000, -500, -3000, 0, "-J/kg",
    "Leaf water potential at the onset of stomatal closure");
  f(wilt_leaf_water_pot, "wilt_leaf_water_pot", 2, -1600, -3000, -1100, -3500, -800, "-J/kg",
    "Wilting leaf water potential");
  Canopy_growth_cover_based &c = canopy_growth_cover_based;
  f(c.CC_initial, "CC_initial", 2, 0.01f, 0, 1, 0, 1, "fraction", "Initial canopy cover");
  f(c.CC_maximum, "CC_maximum", 2, 0.9f, 0, 1, 0, 1, "fraction", "Maximum canopy cover");
  f(c.CC_mature_green, "CC_mature_green", 2, 0.1f, 0, 1, 0, 1, "fraction", "Green canopy cover at maturity");
  f(c.CC_mature_total, "CC_mature_total", 2, 0.1f, 0, 1, 0, 1, "fraction",
    "Total canopy cover at maturity (green and senesced)");
  f(c.rel_TT_at_half_CC_max, "rel_TT_at_half_CC_max", 2, 0.45f, 0, 1, 0, 1, "fraction",
    "Relative thermal time at half maximum canopy cover");
  f(c.senescence, "senescence", 0, 1080, 300, 1500, 0, 99999.9f, degree_days, "Begin scenescense");
  Canopy_growth_LAI_based &l = canopy_growth_LAI_based;
  f(l.max_LAI, "max_LAI", 2, 5, 2, 10, 0, 15, "m\xC2\xB2/m\xC2\xB2", "Maximum expected leaf area index (LAI)");
  f(l.fract_LAI_mature, "fract_LAI_mature", 2, 0.8f, 0, 1, 0, 1, "0-1",
    "Fraction of max. LAI at physiological maturity", "(green and senesced)");
  f(l.initial_GAI, "initial_GAI", 3, 0.011f, 0, 0.1f, 0, 15, "m\xC2\xB2/m\xC2\xB2", "Initial green leaf area index");
  f(l.regrowth_GAI, "regrowth_GAI", 3, 0.011f, 0, 0.1f, 0, 15, "m\xC2\xB2/m\xC2\xB2",
    "Min. green leaf area index for regrowth", "(perennial and/or clipped annuals)");
  f(l.specific_leaf_area, "specific_leaf_area", 2, 22, 15, 30, 10, 40, "m\xC2\xB2/kg",
    "Specific leaf area at optimum temperature");
  f(l.stem_leaf_partition, "stem_leaf_partition", 2, 3, 1.5f, 4, 0, 10, "0-4", "Stem/leaf partition coefficient");
  f(l.duration, "duration", 0, 700, 500, 1500, 0, 20000, "Degree days", "Leaf area duration");
  f(l.duration_stress_sensitivity, "duration_stress_sensitivity", 2, 1, 0, 3, 0, 4, "0-3",
    "Leaf area duration sensitivity to water stress");
  Phenology &p = phenology;
  // The upper error limit of these thermal times is the largest int16_t, so the limits rule out
  // negative values but no other value that the type can hold.
  i(p.emergence, "emergence", 100, 0, 300, 0, 32767, degree_days, "Emergence");
  i(p.flowering, "flowering", 1000, 300, 1500, 0, 32767, degree_days, "Begin flowering");
  i(p.peak_LAI, "peak_LAI", 1040, 300, 1500, 0, 32767, degree_days, "End of vegetative growth");
  i(p.max_root_depth, "max_root_depth", 1040, 300, 1500, 0, 32767, degree_days, "Maximum root depth");
  i(p.tuber_init, "tuber_init", 1000, 0, 1000, 0, 32767, degree_days, "Tuber initiation");
  i(p.filling, "filling", 1020, 300, 1500, 0, 32767, degree_days, "Begin filling");
  // This and maturity are kept as floats with no decimals shown, unlike the stages above;
  // offset_thermal_time and get_end_vegetative_thermal_time treat them apart for that reason.
  f(p.rapid_fruit_growth, "rapid_fruit_growth", 0, 1300, 1000, 2500, 0, 32767, degree_days, "Begin rapid fruit growth");
  f(p.maturity, "maturity", 0, 1500, 1000, 2500, 0, 32767, degree_days, "Physiological maturity");
  f(p.water_stress_sensitivity, "water_stress_sensitivity", 2, 1, 0, 1, 0, 1, "0-1",
    "Adjustment factor for phenologic response to stress");
  f(p.WUE_change, "WUE_change", 0, 1000, 0, 3000, 0, 32767, degree_days,
    "Thermal time for change of water use efficiency");
  Thermal_time &t = thermal_time;
  f(t.base_temp, "base_temp", 2, 3, 0, 10, 0, 15, degrees, "Base temperature");
  f(t.cutoff_temp, "cutoff_temp", 2, 22, 20, 30, 0, 40, degrees, "Cutoff temperature");
  f(t.optimal_temp, "optimal_temp", 2, 22, 20, 30, 0, 40, degrees, "Optimal temperature");
  f(t.maximum_temp, "maximum_temp", 2, 35, 20, 35, 0, 40, degrees, "Maximum temperature");
  f(max_canopy_height, "max_canopy_height", 2, 1.5f, 0.1f, 3, 0, 4, "m", "Maximum plant height");
  Root &r = root;
  // The same key is used above for a thermal time in degree-days; here it is a depth in metres.
  // The two are told apart by their sections in the file and by the address of the variable in the
  // lookups, so a search by key alone would be ambiguous.
  f(r.max_root_depth, "max_root_depth", 2, 1.5f, 0.1f, 3, 0, 4, "m", "Maximum rooting depth");
  f(r.surface_root_density, "surface_root_density", 2, 6, 0, 10, 0, 30, "cm/cm\xC2\xB3",
    "Maximum surface root density at full rooting depth");
  f(r.root_density_distribution_curvature, "root_density_distribution_curvature", 3, 0.1f, 0.0001f, 6, 0.001f, 10,
    "0.0001-6.0", "Curvature of root density distribution");
  f(r.root_length_per_unit_mass, "root_length_per_unit_mass", 2, 90, 70, 110, 0, 1000, "km/kg",
    "Root length per unit root mass");
  f(r.root_sensitivity_water_stress, "root_sensitivity_water_stress", 2, 0, 0, 1.1f, 0, 1, "index",
    "Root sensitivity to water stress");
  f(r.root_length_at_emergence, "root_length_at_emergence", 2, 2, 1, 10, 0, 20, "cm", "Root length at emergence");
  Inactive_period &a = inactive_period;
  i(a.consider_inactive_days, "consider_inactive_days", 7, 0, 100, 0, 365, "days",
    "at end or restart of growth activity");
  f(a.inducement_temperature, "inducement_temperature", 2, 10, -10, 25, -30, 30, degrees,
    "Average temperature over these consecutive days below which inactivity is induced");
  Dormancy &d = dormancy;
  f(d.senesce, "senesce", 1, 100, 0, 100, 0, 100, "%", "Biomass that senesces at the on sent of dormancy");
  f(d.chill_requirement, "chill_requirement", 1, 400, 0, 2000, 0, 3000, "Hours", "Chill requirement");
  f(d.deg_day_bud_break_chill_req_sat, "deg_day_bud_break_chill_req_sat", 1, 100, 0, 1000, 0, 1500, degrees,
    "Thermal time to bud break (Chill requirement satisfied)");
  f(d.deg_day_bud_break_chill_req_not_sat, "deg_day_bud_break_chill_req_not_sat", 1, 150, 0, 1500, 0, 2000, degrees,
    "Thermal time to bud break (Chill requirement not satisfied)");
  // Descriptors can only be bound to fields that exist, so the rows of this part depend on the
  // flag given to the constructor. The nitrogen, salinity and CO2 rows further down follow the
  // same rule.
  if (residue) {
    Residue &s = *residue;
    i(s.decomposition_time, "decomposition_time", 60, 1, 100, 1, 1000, "Days", "Time to reach 63% decomposition");
    i(s.decomposition_time_50, "decomposition_time_50", 40, 1, 100, 1, 1000, "Days", "Time to reach 50% decomposition");
    // The table carries what differs between the six fractions; the loop below adds the common
    // lower limits of 0 and the two digits. The limits look at each fraction by itself, while the
    // defaults form two sets that add up to 1: 0.5 + 0.4 + 0.1 for the top and 0.5 + 0.3 + 0.2 for
    // the roots.
    const struct {
      float &variable;
      const char *key;
      float default_value, max_warning, max_error;
      const char *caption;
    } fractions[] = {
        {s.fast_cycling_top_fraction, "fast_cycling_top_fraction", 0.5f, 1, 1, "Fast cycling top fraction"},
        {s.slow_cycling_top_fraction, "slow_cycling_top_fraction", 0.4f, 1, 1, "Slow cycling top fraction"},
        {s.lignified_top_fraction, "lignified_top_fraction", 0.1f, 1, 1, "Lignified top fraction"},
        {s.fast_cycling_root_fraction, "fast_cycling_root_fraction", 0.5f, 1, 1, "Fast cycling root_fraction"},
        {s.slow_cycling_root_fraction, "slow_cycling_root_fraction", 0.3f, 1, 1, "Slow cycling root_fraction"},
        {s.lignified_root_fraction, "lignified_root_fraction", 0.2f, 1, 1, "Lignified root_fraction"},
    };
    for (const auto &row : fractions)
      f(row.variable, row.key, 2, row.default_value, 0, row.max_warning, 0, row.max_error, "", row.caption);
    f(s.fast_cycling_decomposition_time_50, "fast_cycling_decomposition_time_50", 2, 3, 1, 300, 0, 1000, "",
      "Fast cycling time to 50%");
    f(s.slow_cycling_decomposition_time_50, "slow_cycling_decomposition_time_50", 2, 6, 1, 300, 0, 1000, "",
      "Slow cycling time to 50%");
    f(s.lignified_decomposition_time_50, "lignified_decomposition_time_50", 2, 30, 1, 300, 0, 1000, "",
      "Lignified biomass time to 50%");
    f(s.nonmicrobial_decomposition_time_50, "nonmicrobial_decomposition_time_50", 2, 720, 1, 300, 0, 1000, "",
      "Time to 50% Nonmicrobial decomposition");
    f(s.carbon_fraction, "carbon_fraction", 2, 0.46f, 0, 1, 0, 1, "", "Top and root carbon fraction");
    f(s.stubble_area_covered_to_mass_ratio, "stubble_area_covered_to_mass_ratio", 2, 2, 1, 10, 0, 15, "",
      "Stubble area covered to mass ratio");
    f(s.area_covered_to_mass_ratio, "area_covered_to_mass_ratio", 2, 4, 1, 10, 0, 15, "",
      "Surface residue area covered to mass ratio (flattened)");
    f(s.max_decomposition_rate, "max_decomposition_rate", 2, 4, 0, 10, 0, 20, "1/day", "Maximum decomposition rate");
  }
  // No test is needed here or for the other parts dereferenced below, as the constructor has just
  // made them and nothing has reset them yet.
  Harvest_index &h = *harvest_index;
  const char *const stress = "Sensitivity to water and nitrogen stress";
  f(h.unstressed, "unstressed", 2, 0.5f, 0, 1, 0, 1, "0-1", "Unstressed harvest index");
  f(h.tuber_init_sensitivity, "tuber_init_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2, "0.5-1.5", "during tuber initiation",
    stress);
  f(h.tuber_growth_sensitivity, "tuber_growth_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2, "0.5-1.5", "during tuber growth",
    stress);
  f(h.flowering_sensitivity, "flowering_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2, "0.5-1.5",
    "Sensitivity to water and nitrogen stress during flowering");
  i(h.filling_duration, "filling_duration", 30, 0, 90, 0, 365, "Days", "Duration of grain filling period (unstressed)");
  f(h.temperature_stress_sensitivity, "temperature_stress_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2, "0.5-1.5",
    "Sensitivity to temperature stress during flowering");
  f(h.growth_sensitivity, "growth_sensitivity", 2, 0, 0.5f, 1.5f, 0, 2, "0.5-1.5",
    "Sensitivity to water and nitrogen stress during active growth");
  Fruit &u = fruit;
  f(u.fract_total_solids, "fract_total_solids", 2, 0.35f, 0.1f, 0.5f, 0, 1, "0-1", "Fraction of total solids");
  f(u.max_fruit_load, "max_fruit_load", 2, 5000, 0, 20000, 0, 100000, "kg/ha", "Max. fruit load (fresh mass)");
  f(u.initial_growth_fraction_to_fruit, "initial_growth_fraction_to_fruit", 2, 0.5f, 0, 1, 0, 100, "0-1",
    "Fraction of above biomass apportioned to fruit after flowering");
  f(u.rapid_growth_fraction_to_fruit, "rapid_growth_fraction_to_fruit", 2, 0.5f, 0, 1, 0, 100, "0-1",
    "Fraction of above biomass apportioned to fruit during accelerated fruit growth");
  f(u.harvest_temperature, "harvest_temperature", 1, 15.01f, -10, 20, -20, 40, degrees, "Low temperature for harvest");
  i(u.harvest_temperature_days, "harvest_temperature_days", 5, 0, 30, 0, 365, "Days",
    "Consecutive days below the low temperature for to consider harvest");
  // The harvest window is given in days of the year. In a year of 365 days the defaults are 15
  // September (243 days to the end of August, plus 15) and 2 October (273 to the end of September,
  // plus 2).
  i(u.earliest_harvest, "earliest_harvest", 258, 1, 365, 1, 365, "DOY", "Day to start looking for harvest conditions");
  i(u.latest_harvest, "latest_harvest", 275, 1, 365, 1, 365, "DOY", "Day to force harvest (or fixed date)");
  f(u.initial_fruit_mass, "initial_fruit_mass", 2, 0.02f, 0, 1000, 0, 1000, "kg/ha", "Initial fruit mass");
  f(u.initial_reserves_release_rate, "initial_reserves_release_rate", 2, 0.02f, 0, 1000, 0, 1000, "kg/ha",
    "Initial release rate of biomass reserves (per day)");
  i(u.clusters_per_vine, "clusters_per_vine", 30, 10, 100, 0, 1000, "clusters", "Clusters per vine");
  i(u.berries_per_cluster, "berries_per_cluster", 100, 0, 200, 0, 500, "berries", "Berries per cluster");
  i(u.fruits_per_tree, "fruits_per_tree", 250, 0, 500, 0, 1000, "fruits", "Fruits per tree");
  Vernalization &v = *vernalization;
  f(v.low_temp, "low_temp", 2, 3, -4, 6, -10, 10, degrees, "Low temperature for optimal vernalization");
  f(v.high_temp, "high_temp", 2, 10, 5, 15, 0, 20, degrees, "High temperature for optimal vernalization");
  f(v.start, "start", 2, 10, 0, 30, 0, 50, degree_days, "Day requirement to start");
  f(v.end, "end", 2, 50, 30, 80, 0, 100, degree_days, "Day requirement to complete");
  f(v.min_factor, "min_factor", 2, 0, 0, 1, 0, 1, "0-1", "Minimum vernalization factor");
  // The keys "start" and "end" also name the vernalization limits above. They do not clash, since
  // declare_all files them under separate sections and the lookup goes by address.
  f(photoperiod->start, "start", 2, 0, 0, 24, 0, 24, "hours", "to inhibit flowering", "Day length (photo-period)");
  f(photoperiod->end, "end", 2, 0, 0, 24, 0, 24, "hours", "for insensitivity", "Day length (photo-period)");
  if (nitrogen) {
    Nitrogen &n = *nitrogen;
    f(n.max_uptake_daily_rate, "max_uptake_daily_rate", 2, 5, 0, 20, 0, 100, "kg/ha/day",
      "Maximum uptake during rapid linear growth");
    f(n.stubble_max_conc, "stubble_max_conc", 3, 0.007f, 0.003f, 0.01f, 0, 0.03f, "kgN/kgDM",
      "Maximum N concentration of chaff and stubble");
    f(n.root_conc, "root_conc", 3, 0.007f, 0.001f, 0.1f, 0, 0.03f, "kgN/kgDM", "Standard root N concentration");
    f(n.demand_adjust, "demand_adjust", 2, 1, 0.5f, 1.5f, 0, 2, "adjustment", "Nitrogen demand adjustment");
    f(n.PAW_where_N_uptake_rate_decreases, "PAW_where_N_uptake_rate_decreases", 3, 0.5f, 0, 1, 0, 1, "0-1",
      "Plant available water at which N uptake starts decreasing");
    f(n.residual_N_not_available_for_uptake, "residual_N_not_available_for_uptake", 3, 1, 0, 10, 0, 100, "ppm",
      "Residual N not available for uptake");
    f(n.soil_N_conc_where_N_uptake_decreases, "soil_N_conc_where_N_uptake_decreases", 3, 5, 0, 100, 0, 1000, "ppm",
      "Soil N concentration at which N uptake starts decreasing");
  }
  if (salinity) {
    f(salinity->osmotic_pot_50, "osmotic_pot_50", 1, -1e-7f, -500, -100, -1000, 0, "kPa",
      "Soil solution osmotic potential for 50% yield reduction");
    f(salinity->tolerance_P, "tolerance_P", 3, 1e-7f, 1, 5, 0, 10, "1-5",
      "Salinity tolerance exponent (Van-Genuchten) ");
  }
  if (CO2) {
    f(CO2->growth_ratio_elevated_to_baseline_ppm, "growth_ratio_elevated_to_baseline_ppm", 2, 1.25f, 1, 2, 0, 4, "(-)",
      "Ratio of growth at elevated reference ppm to baseline ppm atmospheric CO2 concentration");
    f(CO2->elevated_reference_conc, "elevated_reference_conc", 1, 660, 0, 1000, 0, 5000, "ppm",
      "Elevated reference atmospheric CO2 concentration");
    f(CO2->baseline_reference_conc, "baseline_reference_conc", 1, 350, 0, 1000, 0, 5000, "ppm",
      "Baseline reference atmospheric CO2 concentration");
  }
  // The fruit temperatures are bound here with the rest of the hardiness fields, although
  // declare_all files them under another section.
  Hardiness &k = *hardiness;
  i(k.salvageable_days_before_maturity, "salvageable_days_before_maturity", 1, 0, 100, 0, 1000, "",
    "Number of days before maturity to salvage yield");
  f(k.damage_cold_temp, "damage_cold_temp", 2, -5, -20, 20, -100, 100, degrees,
    "Cold temperature which begins to damage plant (leaves)");
  f(k.lethal_cold_temp, "lethal_cold_temp", 2, -10, -20, 20, -100, 100, degrees,
    "Cold temperature which is lethal to plant (leaves)");
  f(k.fruit_damage_cold_temp, "fruit_damage_cold_temp", 2, -5, -20, 20, -100, 100, degrees,
    "Cold temperature which begins to damage flower/fruit");
  f(k.fruit_lethal_cold_temp, "fruit_lethal_cold_temp", 2, -10, -20, 20, -100, 100, degrees,
    "Cold temperature which is lethal to flower/fruit");
  Canopy_characteristics_hedge_row &g = *canopy_characteristics;
  f(g.initial_width, "initial_width", 2, 1, 0, 10, 0, 10, "m", "Initial tree width");
  f(g.final_width, "final_width", 2, 1, 0, 10, 0, 10, "m", "Final tree width");
  f(g.initial_breadth, "initial_breadth", 2, 2, 0, 10, 0, 10, "m", "Initial tree width along the row");
  f(g.final_breadth, "final_breadth", 2, 2, 0, 10, 0, 10, "m", "Final tree width along along the row");
  f(g.initial_height, "initial_height", 2, 1.2f, 0, 10, 0, 10, "m", "Initial tree height");
  f(g.final_height, "final_height", 2, 1.2f, 0, 10, 0, 10, "m", "Final tree height");
  f(g.branch_insertion_height, "branch_insertion_height", 2, 0.5f, 0, 3, 0, 10, "m", "Branch insertion height");
  f(layout->row_spacing, "row_spacing", 2, 2.7f, 0, 10, 0, 10, "m", "Spacing between rows");
  f(layout->row_azimuth, "row_azimuth", 2, 0, 0, 360, 0, 360, "degree(0=N,90=0)", "Row azimuth");
  f(layout->col_spacing, "col_spacing", 2, 2.5f, 0, 10, 0, 10, "m", "Spacing along (within) rows");
}

// Finds the descriptor whose variable lies at the given address, for floats and integers alike,
// which is why the parameter is an untyped pointer. The result stays owned by this object. Null
// comes back for a variable without a descriptor, such as the legume fraction or the tuber's
// critical temperature, which are declared without ranges.
const ORVEX::Valid_number *Crop_parameters::find_valid_number(const void *variable) const {
  for (const auto &number : float_numbers)
    if (&number->ref_variable() == variable) return number.get();
  for (const auto &number : int_numbers)
    if (&number->ref_variable() == variable) return number.get();
  return nullptr;
}

// Declares the variable in the current section with the key, ranges and captions of its
// descriptor. A variable without a descriptor is passed over silently, so a new ranged field needs
// two changes: a row in make_valid_numbers and a call from declare_all. The search is linear,
// which is small work for lists of this length.
void Crop_parameters::valid(float &variable) {
  for (const auto &number : float_numbers)
    if (&number->ref_variable() == &variable) {
      expect_valid_float32(*number);
      return;
    }
}

// The type of the field picks the overload, so changing a field between float and int16_t also
// moves it to the other list, and its row in make_valid_numbers has to change from one helper to
// the other.
void Crop_parameters::valid(int16_t &variable) {
  for (const auto &number : int_numbers)
    if (&number->ref_variable() == &variable) {
      expect_valid_int16(*number);
      return;
    }
}

bool Crop_parameters::expect_structure(bool for_write) {
  const bool result = Versioned_parameters_data_record::expect_structure(for_write);
  // Sections are made while declaring.
  set_has_structure(false);
  // The flag that a structure exists is lowered before this call and raised after it, so the
  // declarations run in the state that lets sections be made. An early return between the two
  // would leave the record marked as having no structure.
  declare_all(for_write);
  set_has_structure(true);
  return result;
}

// Serves both directions. For reading, the model and part are not known until the file has been
// read, so the keys of the existing parts are declared whatever the crop. For writing, the current
// model and harvested part select the keys, which keeps entries that mean nothing for the crop out
// of the file.
void Crop_parameters::declare_all(bool for_write) {
  const int32_t part = harvested_part.get();
  // A crop whose part is still undetermined is written like one being read as far as this flag
  // reaches, so that no value is lost for want of knowing the part. Writing a seed crop of the
  // "crop" model makes it false, and then root_or_tuber is false and not_fruit_part true.
  const bool all = !for_write || part == undetermined;
  // The qualified name is needed because the class has a member called fruit, which would hide the
  // label constant. The same holds for root below and for cropgro at the end of the method.
  const bool fruit_model = model.get() == crop_labels::fruit;
  const bool fruit_or_all = fruit_model || all;
  const bool root_or_tuber = part == crop_labels::root || part == tuber || all;
  const bool not_fruit_part = part != fruit_part || all;
  // Narrower than fruit_or_all: when writing, an undetermined part does not open it. Such a crop
  // of the "crop" model still writes "deciduous", but no chill requirement and no fruit or layout
  // entries.
  const bool fruit_or_reading = fruit_model || !for_write;

  // The declarations that follow go to the section set last, so the order of the calls decides
  // where an entry is filed, and moving a line across such a call changes the file format.
  set_current_section("crop");
  expect_string("feed_name_immature", feed_name_immature, 50);
  expect_string("feed_name_midmature", feed_name_midmature, 50);
  expect_string("feed_name_mature", feed_name_mature, 50);
  expect_enum("model", model);
  expect_enum("canopy_growth", canopy_growth);
  expect_enum("harvested_part", harvested_part);
  expect_enum("C_species", C_species);
  expect_enum("life_cycle", life_cycle);
  expect_enum("stem_type", stem_type);
  if (fruit_or_all) expect_bool("deciduous", deciduous, true_false);
  expect_enum("senesced_biomass_fate", senesced_biomass_fate);
  expect_bool("tea", tea, true_false);
  expect_enum("land_use", land_use);
  expect_enum("season_dormancy_mode", season_dormancy_mode);
  valid(linger);

  set_current_section("emergence");
  expect_enum("model", emergence.model);
  for (float *value :
       {&emergence.a, &emergence.b, &emergence.seedling_leaf_area, &emergence.germination_base_temperature,
        &emergence.mean_base_soil_water_pot, &emergence.stdev_base_soil_water_pot})
    valid(*value);

  set_current_section("water_use_efficiency");
  // These are declared with their key alone and not through valid, so the ranges given in
  // make_valid_numbers are not passed along here. The descriptors can still be had from
  // find_valid_number.
  expect_float32("season2_adj", season_adjustment[2]);
  expect_float32("season3_adj", season_adjustment[3]);
  expect_float32("season4_adj", season_adjustment[4]);
  expect_float32("season5_adj", season_adjustment[5]);

  set_current_section("growth");
  expect_bool("WUE_changes", WUE_changes, true_false);
  expect_enum("TUE_equation", TUE_equation);
  for (float *value :
       {&TUE_scaling_coef, &TUE_at_1pKa_VPD[0], &TUE_at_1pKa_VPD[1], &water_productivity[0], &water_productivity[1],
        &RUE_max, &biomass_transpiration_coef[0], &biomass_transpiration_coef[1]})
    valid(*value);
  expect_enum("max_RUE_mode", max_RUE_mode);
  valid(light_to_biomass);
  expect_string("light_to_biomass_units", light_to_biomass_units, 20);
  expect_string("light_to_biomass_units_shown", light_to_biomass_units_shown, 20);
  valid(LWP_reduces_canopy_expansion);
  valid(LWP_stops_canopy_expansion);
  valid(at_pt_root_limit);
  // An older key for the same variable, accepted when reading and left out when writing, so a
  // saved file holds the value under the name used in the next line.
  if (!for_write) expect_float32("opt_temp_for_growth", early_growth_limit_temp);
  if (not_fruit_part) valid(early_growth_limit_temp);

  set_current_section("transpiration");
  for (float *value : {&kc, &ET_crop_coef, &max_water_uptake, &stomatal_closure_leaf_water_pot, &wilt_leaf_water_pot})
    valid(*value);

  set_current_section("canopy_cover");
  Canopy_growth_cover_based &c = canopy_growth_cover_based;
  for (float *value : {&c.CC_initial, &c.CC_maximum, &c.CC_mature_green, &c.CC_mature_total, &c.rel_TT_at_half_CC_max})
    valid(*value);

  set_current_section("leaf");
  Canopy_growth_LAI_based &l = canopy_growth_LAI_based;
  expect_bool("clip_newest", l.clip_newest, true_false);
  expect_bool("senesces", senesces, true_false);
  valid(l.max_LAI);
  if (not_fruit_part) valid(l.fract_LAI_mature);
  for (float *value : {&l.initial_GAI, &l.regrowth_GAI, &l.specific_leaf_area, &l.stem_leaf_partition, &l.duration,
                       &l.duration_stress_sensitivity})
    valid(*value);

  set_current_section("phenology");
  Phenology &p = phenology;
  expect_bool("maturity_significant", p.maturity_significant, true_false);
  expect_bool("clipping_resets", p.clipping_resets, true_false);
  valid(p.emergence);
  valid(p.flowering);
  valid(p.peak_LAI);
  // A crop of the fruit model writes this stage only while its part is undetermined; the rooting
  // depth in metres is written for either model in the root section.
  if (!fruit_model || all) valid(p.max_root_depth);
  if (root_or_tuber) valid(p.tuber_init);
  valid(p.filling);
  if (fruit_or_all) valid(p.rapid_fruit_growth);
  valid(p.maturity);
  valid(p.water_stress_sensitivity);
  valid(p.WUE_change);
  // The field belongs to the cover-based canopy data but is a thermal time, and the file keeps it
  // with the other stages.
  valid(c.senescence);
  expect_enum("resolution", thermal_time.resolution);
  valid(thermal_time.base_temp);
  valid(thermal_time.cutoff_temp);
  valid(thermal_time.optimal_temp);
  valid(thermal_time.maximum_temp);

  set_current_section("morphology");
  valid(max_canopy_height);
  // The four root values are also accepted under "morphology", where a file may still have them.
  // Both places lead to the same variables, and writing uses the root section alone.
  if (!for_write) {
    valid(root.max_root_depth);
    valid(root.surface_root_density);
    valid(root.root_density_distribution_curvature);
    valid(root.root_length_per_unit_mass);
  }
  set_current_section("root");
  valid(root.root_sensitivity_water_stress);
  valid(root.max_root_depth);
  valid(root.surface_root_density);
  valid(root.root_density_distribution_curvature);
  valid(root.root_length_per_unit_mass);

  set_current_section("inactive_period");
  valid(inactive_period.consider_inactive_days);
  valid(inactive_period.inducement_temperature);
  expect_date("start_valid_date", inactive_period.start_valid_date, 0);
  expect_date("end_valid_date", inactive_period.end_valid_date, 0);

  set_current_section("dormancy");
  // The inactive period's entries are accepted here as well, with the end date under the key
  // "leave_valid_date" instead of "end_valid_date". A save puts them in their own section, so what
  // remains under "dormancy" is about dormancy itself.
  if (!for_write) {
    valid(inactive_period.inducement_temperature);
    expect_date("start_valid_date", inactive_period.start_valid_date, 0);
    expect_date("leave_valid_date", inactive_period.end_valid_date, 0);
  }
  valid(dormancy.senesce);
  if (fruit_or_reading) {
    valid(dormancy.chill_requirement);
    valid(dormancy.deg_day_bud_break_chill_req_sat);
    valid(dormancy.deg_day_bud_break_chill_req_not_sat);
  }

  // The part may be missing for two reasons: the constructor was told to leave it out, or get_end
  // or set_fallow removed it. In both cases the section is not declared at all.
  if (residue) {
    set_current_section("residue");
    Residue &s = *residue;
    expect_enum("RUSLE2_type", s.RUSLE2_type);
    valid(s.decomposition_time);
    valid(s.decomposition_time_50);
    for (float *value : {&s.fast_cycling_top_fraction, &s.slow_cycling_top_fraction, &s.lignified_top_fraction,
                         &s.fast_cycling_root_fraction, &s.slow_cycling_root_fraction, &s.lignified_root_fraction,
                         &s.fast_cycling_decomposition_time_50, &s.slow_cycling_decomposition_time_50,
                         &s.lignified_decomposition_time_50, &s.nonmicrobial_decomposition_time_50, &s.carbon_fraction,
                         &s.stubble_area_covered_to_mass_ratio, &s.area_covered_to_mass_ratio})
      valid(*value);
  }

  // The constructor makes this part without condition, yet set_fallow removes it, so the test is
  // needed when a fallow is declared.
  if (harvest_index) {
    set_current_section("harvest_index");
    Harvest_index &h = *harvest_index;
    const bool seed_or_tuber = part == seed || part == tuber || all;
    valid(h.unstressed);
    // When writing, a tuber crop gets both this block and the next, a root crop just this one, and
    // a seed crop just the next one.
    if (root_or_tuber) {
      valid(h.tuber_init_sensitivity);
      valid(h.tuber_growth_sensitivity);
    }
    if (seed_or_tuber) {
      valid(h.flowering_sensitivity);
      valid(h.filling_duration);
    }
    valid(h.temperature_stress_sensitivity);
    // Tea counts here whatever its harvested part is, in line with harvests_yield, which also puts
    // the tea flag before the part.
    if (part == leaf || tea || all) valid(h.growth_sensitivity);
  }

  set_current_section("fruit");
  if (fruit_or_reading) {
    expect_bool("grape", fruit.grape, true_false);
    expect_enum("harvest_condition", fruit.harvest_condition);
    for (float *value : {&fruit.fract_total_solids, &fruit.max_fruit_load, &fruit.initial_growth_fraction_to_fruit,
                         &fruit.rapid_growth_fraction_to_fruit, &fruit.harvest_temperature})
      valid(*value);
    valid(fruit.harvest_temperature_days);
    valid(fruit.earliest_harvest);
    valid(fruit.latest_harvest);
  }

  if (vernalization) {
    set_current_section("vernalization");
    Vernalization &v = *vernalization;
    expect_bool("enabled", v.enabled, true_false);
    for (float *value : {&v.low_temp, &v.high_temp, &v.start, &v.end, &v.min_factor}) valid(*value);
  }
  if (photoperiod) {
    set_current_section("photoperiod");
    expect_bool("enabled", photoperiod->enabled, true_false);
    valid(photoperiod->start);
    valid(photoperiod->end);
  }
  // The opposite choice to fruit_or_reading when writing: a crop of the fruit model gets no
  // nitrogen or salinity section. When reading, both flags are true, so a file of either model
  // finds its keys declared.
  const bool crop_or_reading = !fruit_model || !for_write;
  if (nitrogen && crop_or_reading) {
    set_current_section("nitrogen");
    Nitrogen &n = *nitrogen;
    expect_bool("fixation", n.fixation, true_false);
    expect_float32("legume_fraction", n.legume_fraction);
    for (float *value : {&n.max_uptake_daily_rate, &n.stubble_max_conc, &n.root_conc, &n.demand_adjust,
                         &n.PAW_where_N_uptake_rate_decreases, &n.residual_N_not_available_for_uptake,
                         &n.soil_N_conc_where_N_uptake_decreases})
      valid(*value);
    expect_enum("nitrogen_leaf_stress_mode", n.nitrogen_leaf_stress_mode);
  }
  if (salinity && crop_or_reading) {
    set_current_section("salinity");
    valid(salinity->osmotic_pot_50);
    valid(salinity->tolerance_P);
  }
  if (CO2) {
    set_current_section("CO2");
    valid(CO2->growth_ratio_elevated_to_baseline_ppm);
    valid(CO2->elevated_reference_conc);
    valid(CO2->baseline_reference_conc);
  }
  if (hardiness) {
    set_current_section("hardiness");
    Hardiness &k = *hardiness;
    expect_bool("enabled", k.enabled, true_false);
    valid(k.salvageable_days_before_maturity);
    // A file may give this entry under the other spelling too; the descriptor's own key remains
    // the entry's name.
    add_alias("salvageable_days_before_maturity", "salvagable_days");
    valid(k.damage_cold_temp);
    valid(k.lethal_cold_temp);
    expect_float32("tuber_crit_temperature", k.tuber_crit_temperature);
  }
  if (fruit_or_reading) {
    set_current_section("canopy_characteristics");
    // The two temperatures are stored with the hardiness data but filed with the canopy, so this
    // block needs a test of its own besides the one above.
    if (hardiness) {
      valid(hardiness->fruit_damage_cold_temp);
      valid(hardiness->fruit_lethal_cold_temp);
    }
    // For a crop that is not of the fruit model, get_end removes this part and the layout. The
    // tests matter when such an object is declared for reading again.
    if (canopy_characteristics) {
      Canopy_characteristics_hedge_row &g = *canopy_characteristics;
      for (float *value : {&g.initial_width, &g.final_width, &g.initial_breadth, &g.final_breadth, &g.initial_height,
                           &g.final_height, &g.branch_insertion_height})
        valid(*value);
    }
    if (layout) {
      set_current_section("layout");
      valid(layout->row_spacing);
      valid(layout->row_azimuth);
      valid(layout->col_spacing);
    }
  }
  if (cropgro && (!for_write || model.get() == crop_labels::cropgro))
    expect_string("model_input", cropgro->model_input, 255);
}

std::span<const ORVEX::Section_entry_change> Crop_parameters::get_section_entry_changes() const {
  // A file of exactly this build's version has nothing to move, so it gets an empty list. Any
  // other version gets the full list, and the version held in each row tells which files the row
  // is for. The span stays valid after the return because the rows are in static storage.
  if (file_version.code() == own_version.code()) return {};
  return superseded_keys();
}

// Makes the values read agree with each other. The order counts: the harvested part is settled
// first, then pasture overrides it, and the parts a model does not use are dropped before the
// tests that look into them, which therefore check for null.
bool Crop_parameters::get_end() {
  Versioned_parameters_data_record::get_end();
  const int32_t model_as_read = model.get();
  if (model_as_read == crop_labels::fruit) {
    // The fruit model fixes the land use, the life cycle and the stem type whatever the file says,
    // and it works without the five parts reset here. With the land use at fallow, the pasture
    // rule further down cannot apply to it.
    land_use.set(FALLOW);
    vernalization.reset();
    photoperiod.reset();
    salinity.reset();
    residue.reset();
    nitrogen.reset();
    if (harvested_part.get() == undetermined) harvested_part.set(fruit_part);
    life_cycle.set(perennial);
    stem_type.set(woody);
    // A grape is made deciduous even if the file says otherwise. For other fruit crops the value
    // as read stands, while crops outside the fruit model have it cleared below.
    if (fruit.grape) deciduous = true;
    harvested_part.set(fruit_part);
  } else {
    if (harvested_part.get() == undetermined) harvested_part.set(seed);
    deciduous = false;
  }
  // A label beyond the table (a damaged file) counts as undetermined.
  if (harvested_part.get() < 0 || harvested_part.get() > undetermined) harvested_part.set(seed);
  // Comes after the defaults on purpose, so that it wins: a pasture whose part was read as seed,
  // or was just set to seed, ends up with leaf.
  if (land_use.get() == PASTURE) harvested_part.set(leaf);
  // An end requirement of zero turns vernalization off even if the file enables it. The float is
  // compared with a narrow band around zero instead of zero itself.
  if (vernalization && vernalization->end > -1e-6f && vernalization->end < 1e-6f) vernalization->enabled = false;
  // Both day lengths have to be about zero to switch the response off; a start of 12 with an end
  // of 0 leaves the flag as read.
  if (photoperiod && std::fabs(photoperiod->start) < 1e-5f && std::fabs(photoperiod->end) < 1e-5f)
    photoperiod->enabled = false;
  const ORVEX::VV_Section *hardiness_section = find_section("hardiness");
  // The part exists from the constructor on, so its presence says nothing about the file. It is
  // kept only if its section was found there; the null test comes first because the lookup may
  // give no section.
  if (!hardiness_section || !hardiness_section->is_encountered()) hardiness.reset();
  if (model_as_read != crop_labels::fruit) {
    layout.reset();
    canopy_characteristics.reset();
  }
  finish_reading();
  // Without a mode in the file the constructor's "unspecified" is still in place, and the
  // efficiency is taken from light_to_biomass, from kg/MJ to g/MJ: 0.003 * 1000 = 3. This replaces
  // any RUE_max that was read. The mode is then set, so the conversion is not done again on this
  // object and a later save names the mode.
  if (max_RUE_mode.get() == unspecified) {
    RUE_max = light_to_biomass * 1000;
    max_RUE_mode.set(photosynthetically_active_radiation);
  }
  return true;
}

// Adds the description to the record's current section, which must be set before the call. The
// search comes first, so calling this again for the same section adds no second entry. The section
// takes ownership of the entry, while the text stays in this object.
bool Crop_parameters::setup_parameters(ORVEX::Data_record &record, bool) {
  if (!record.get_current_section()->find_entry("description"))
    record.get_current_section()->append_entry(std::make_unique<Description_entry>(description));
  return true;
}

// The test is on the harvested part and not on the model: a crop of the "crop" model harvested as
// fruit keeps these parts through get_end and loses them here, before the base class starts. Code
// that runs afterwards must expect null pointers.
bool Crop_parameters::set_start() {
  if (harvested_part.get() == fruit_part) {
    vernalization.reset();
    photoperiod.reset();
    nitrogen.reset();
  }
  return Versioned_parameters_data_record::set_start();
}

// Tea yields whatever its model, part or land use. Otherwise it takes the "crop" model and a part
// from seed to fruit, as canopy, complete and unknown have higher codes. Pasture needs its own
// test because get_end gives it the part leaf, which would pass the comparison.
bool Crop_parameters::harvests_yield() const {
  return tea || (model.get() == crop && harvested_part.get() < canopy && land_use.get() != PASTURE);
}

// For the fruit model the vegetative phase ends where rapid fruit growth begins, a float whose
// decimals are cut off, so 1300.7 gives 1300. For the other models it is the integer thermal time
// of the peak leaf area.
int32_t Crop_parameters::get_end_vegetative_thermal_time() const {
  return model.get() == crop_labels::fruit ? static_cast<int32_t>(phenology.rapid_fruit_growth) : phenology.peak_LAI;
}

// Turns this object into a fallow, for the most part with the values of the model's fallow record.
// The model and the harvested part are not set here and keep what they had, as do the parts that
// are not reset below, among them the CO2 response and the layout.
void Crop_parameters::set_fallow() {
  const Verdano::Fallow_crop &f = Verdano::fallow_crop;
  description = f.description;
  land_use.set(FALLOW);
  C_species.set(0);
  thermal_time.base_temp = f.base_temp;
  // One value serves as cutoff, optimum and maximum, so the three limits coincide above the base
  // temperature.
  thermal_time.cutoff_temp = thermal_time.optimal_temp = thermal_time.maximum_temp = f.upper_temps;
  // Code 1 is "daily" in the resolution table.
  thermal_time.resolution.set(1);
  Phenology &p = phenology;
  p.emergence = p.tuber_init = p.flowering = f.early_stages;
  p.peak_LAI = p.max_root_depth = p.filling = f.late_stages;
  // Maturity and rapid fruit growth are floats and take the value of the early stages, not that of
  // the late ones; the integer fields are set in the two lines above.
  p.maturity = p.rapid_fruit_growth = f.early_stages;
  p.maturity_significant = f.maturity_significant;
  p.water_stress_sensitivity = f.water_stress_sensitivity;
  max_water_uptake = f.max_water_uptake;
  f.set_leaf(canopy_growth_LAI_based);
  ET_crop_coef = f.ET_crop_coef;
  // Runs over the whole array, including the elements below 2 that have no key in the file.
  for (float &adjustment : season_adjustment) adjustment = f.season_adjustment;
  TUE_at_1pKa_VPD[0] = TUE_at_1pKa_VPD[1] = f.TUE_at_1pKa_VPD;
  water_productivity[0] = water_productivity[1] = f.water_productivity;
  biomass_transpiration_coef[0] = biomass_transpiration_coef[1] = f.biomass_transpiration_coef;
  RUE_max = f.RUE;
  // Given in kg/MJ and equal to the default in make_valid_numbers. RUE_max is set on its own
  // above, so the two are not derived from each other here.
  light_to_biomass = 0.003f;
  LWP_reduces_canopy_expansion = LWP_stops_canopy_expansion = f.LWP_canopy_expansion;
  at_pt_root_limit = 0;
  early_growth_limit_temp = 30;
  stomatal_closure_leaf_water_pot = f.stomatal_closure_leaf_water_pot;
  wilt_leaf_water_pot = f.wilt_leaf_water_pot;
  kc = f.kc;
  // The parts are removed instead of being disabled, so code that handles a crop which may be a
  // fallow has to test them, the harvest index included. Their descriptors stay in the lists, and
  // declare_all skips the missing parts.
  vernalization.reset();
  photoperiod.reset();
  residue.reset();
  harvest_index.reset();
  hardiness.reset();
  salinity.reset();
  cropgro.reset();
  // Nitrogen is the exception: the part stays if there is one, with a daily uptake of 0, so code
  // that reads its concentrations still finds values.
  if (nitrogen) {
    nitrogen->max_uptake_daily_rate = 0;
    nitrogen->stubble_max_conc = 0.007f;
    nitrogen->root_conc = 0.01f;
  }
}

// Works like make_valid_numbers: each descriptor is bound to a member by reference and owned by
// the numbers list. The first has no decimals and the others one and two, and the order here is
// the order of the entries in the file structure.
Seeding_parameters::Seeding_parameters() {
  numbers.push_back(std::make_unique<ORVEX::Valid_float32>(seeding_rate, 0, "seeding_rate", 0, 300, 1, 1000, 0, 1000000,
                                                           "seeds/m\xC2\xB2", "Seed application rate", nullptr));
  numbers.push_back(std::make_unique<ORVEX::Valid_float32>(emergence_rate, 0, "emergence_rate", 1, 50, 5, 100, 0, 100,
                                                           "%", "Emergence rate", nullptr));
  numbers.push_back(std::make_unique<ORVEX::Valid_float32>(sowing_depth, 0, "sowing_depth", 2, 5, 0, 50, 0, 100, "cm",
                                                           "Sowing depth", nullptr));
}
Seeding_parameters::~Seeding_parameters() = default;

// Declares the three numbers in whatever section the record has current; no section is chosen
// here, so the caller has to set it first.
void Seeding_parameters::setup_structure(ORVEX::Data_record &record) {
  for (const auto &number : numbers) record.expect_valid_float32(*number);
}

}  // namespace Tollimer
