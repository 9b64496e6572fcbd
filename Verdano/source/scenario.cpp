/*
 * Declares the sections and keys of the scenario file, for reading and for writing, and settles
 * the values once they have been read. The constructor builds description objects that join
 * members to their names, units and ranges, and expect_structure passes these, along with plain
 * members, to the inherited expect functions. A reading is framed by get_start, which empties the
 * irrigation lists, and get_end, which adjusts model choices and turns the numbered irrigation
 * entries into adjustments. Those entries are also kept as text, because expect_structure needs
 * their original keys when it writes.
 */
#include "Verdano/source/scenario.h"

#include <charconv>

#include "orvex/OS/file_system_engine.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/string/ascii.h"
#include "orvex/string/wide_string_conversion.h"

namespace Verdano {
namespace {

namespace U = Verdano_units;
using ORVEX::Parameter_properties_literal;
using ORVEX::Parameter_range;

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;

// Parameter descriptions of the scenario, by index.
enum Parameter_index : std::size_t {
  // The order is shared by parameter_properties, parameter_ranges and the parameter_values table
  // in the constructor. A new parameter has to go in at the same position in each of them, before
  // parameter_count, which sizes all three; the compiler does not check that the rows match.
  p_stubble_biomass,
  p_residue_surface_biomass,
  p_residue_N_conc,
  p_manure_surface_biomass,
  p_manure_incorporated_biomass,
  p_manure_N_conc,
  p_water_table_salinity,
  p_ECe_to_TDS,
  p_ECw_to_TDS,
  p_water_table_NO3_N,
  p_water_table_NH4_N,
  p_temperature_avg,
  p_temperature_amplitude_avg,
  p_temperature_phase,
  parameter_count
};

// Shared by the two conversion factors. With their initial value of 0.64, a conductivity of 2 dS/m
// corresponds to 1.28 kg/m3 of dissolved solids. The \xB3 is a single-byte superscript three; a
// hex escape swallows every hex digit after it, so the character that follows it must not be one.
const char *const TDS_hint =
    "Eletrical conductivity in water (dS/m) to total dissolved solids (l/g or kg/m\xB3). Usually about 0.64.";

// The keys "surface_biomass" and "N_conc" each occur twice, once for residue and once for manure.
// Only the section that is current when expect_parameter is called keeps them apart in the file.
const Parameter_properties_literal parameter_properties[parameter_count] = {
    {"stubble_biomass", "stubble_biomass", "Surface standing stubble biomass", "Residue", nullptr, U::kg_per_m2,
     "kg/m\xB2"},
    {"surface_biomass", "surface_biomass", "Surface biomass", "Residue", nullptr, U::kg_per_m2, "kg/m\xB2"},
    {"N_conc", "N_conc", "Nitrogen concentration", "Residue", nullptr, 0, "kgN/kgDM"},
    {"surface_biomass", "surface_biomass", "Surface biomass", "Manure", nullptr, U::kg_per_m2, "kg/m\xB2"},
    {"incorporated_biomass", "incorporated_biomass", "Incorporated biomass", "Manure", nullptr, U::kg_per_m2,
     "kg/m\xB2"},
    {"N_conc", "N_conc", "Nitrogen concentration", "Manure", nullptr, 0, "kgN/kgDM"},
    {"water_table_salinity", "water_table_salinity", "Water table salinity", nullptr, nullptr, U::dS_per_m, "dS/m"},
    {"ECe_to_TDS", "ECe_to_TDS", "Soil profile ECe (dS/m) -> TDS (kg/m\xB3) conversion factor", TDS_hint, nullptr, 0,
     nullptr},
    {"ECw_to_TDS", "ECw_to_TDS", "Water table ECw (dS/m) -> TDS (kg/m\xB3) conversion factor", TDS_hint, nullptr, 0,
     nullptr},
    {"water_table_NO3_N", "water_table_NO3_N", "Water table nitrate NO3-N concentration", nullptr, nullptr,
     U::kg_per_m3, nullptr},
    {"water_table_NH4_N", "water_table_NH4_N", "Water table ammonium NH4-N concentration", nullptr, nullptr,
     U::kg_per_m3, nullptr},
    {"temperature_avg", "temperature_avg", "Average annual temperature", nullptr, nullptr, U::Celsius, nullptr},
    {"temperature_amplitude_avg", "temperature_amplitude_avg", "Half amplitude of annual temperature range", nullptr,
     nullptr, U::Celsius, nullptr},
    {"temperature_phase", "temperature_phase", "Average annual temperature phase", nullptr, nullptr, U::day, "Days"}};

// One row per Parameter_index, running on across the line breaks. In each row the first pair of
// numbers lies within the second or equals it: {0, 26, 0, 50} for the water table salinity, but
// {1, 456, 1, 456} for temperature_phase.
const Parameter_range parameter_ranges[parameter_count] = {
    {0, 1.5f, 0, 4},       {0, 1.5f, 0, 4}, {0.005f, 0.03f, 0, 1}, {0, 1.5f, 0, 4}, {0, 0.5f, 0, 4},
    {0.005f, 0.03f, 0, 1}, {0, 26, 0, 50},  {0, 1, 0, 2},          {0, 1, 0, 2},    {0, 10, 0, 100},
    {0, 10, 0, 100},       {0, 40, 0, 45},  {0, 20, 0, 40},        {1, 456, 1, 456}};

// Positions in `validated`, which the constructor fills by four push_back calls in this same
// order. Moving one of those calls without changing this list would make an index pick the wrong
// description.
enum Validated_index : std::size_t { v_max_transform_depth, v_adjust_mineralize, v_adjust_nitrify, v_adjust_denitrify };

// The value text read as a decimal real; 0 when it is not a number.
float real_of(const std::string &text) {
  // std::from_chars accepts neither leading white space nor a plus sign, so both are stepped over
  // here. It does not depend on the locale, so the decimal separator is always a point.
  std::size_t i = 0;
  while (i < text.size() && ORVEX::ascii::is_space(text[i])) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  float value = 0;
  // Parsing stops at the first character that does not fit, and the rest is ignored: " +0.75 x"
  // gives 0.75. Empty text, text without a number and a value out of range for float all set an
  // error and give 0.
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0.0f;
}

}  // namespace

Scenario::Scenario(Profile options_profile, bool flag) : Verdano_Model_options(options_profile) {
  unstored_flag = flag;
  // One address per Parameter_index. temperature_phase is an int16_t and cannot stand in a table
  // of float pointers, so its slot is null and must never be dereferenced.
  float *parameter_values[parameter_count] = {&residue_stubble_biomass,
                                              &residue_surface_biomass,
                                              &residue_N_conc,
                                              &manure_surface_biomass,
                                              &manure_incorporated_biomass,
                                              &manure_N_conc,
                                              &water_table_salinity,
                                              &ECe_to_TDS,
                                              &ECw_to_TDS,
                                              &water_table_NO3_N,
                                              &water_table_NH4_N,
                                              &temperature_avg,
                                              &temperature_amplitude_avg,
                                              nullptr};
  // The list starts empty and grows by one each turn, so position equals Parameter_index. Only the
  // chosen side of the conditional is evaluated, so for index 13, temperature_phase, the null
  // pointer is left alone and the int16 format is used.
  for (std::size_t i = 0; i < parameter_count; ++i)
    parameters.push_back(
        i == p_temperature_phase
            ? std::make_unique<ORVEX::Parameter_number>(temperature_phase, parameter_properties[i], parameter_ranges[i],
                                                        ORVEX::int16_parameter_format)
            : std::make_unique<ORVEX::Parameter_number>(*parameter_values[i], parameter_properties[i],
                                                        parameter_ranges[i], ORVEX::float32_parameter_format));
  validated.push_back(std::make_unique<ORVEX::Valid_float32>(max_transform_depth, U::metre, "max_transform_depth", 3,
                                                             0.5f, 0, 0.5f, 0, 5, "m", "Maximum transformation depth",
                                                             nullptr));
  validated.push_back(std::make_unique<ORVEX::Valid_float32>(adjust_mineralize, 0, "adjust_mineralize", 4, 0.8f, 0, 10,
                                                             0, 100, "0-2", "Mineralization rate adjustment", nullptr));
  validated.push_back(std::make_unique<ORVEX::Valid_float32>(adjust_nitrify, 0, "adjust_nitrify", 4, 0.8f, 0, 10, 0,
                                                             100, "0-2", "Nitrification rate adjustment", nullptr));
  validated.push_back(std::make_unique<ORVEX::Valid_float32>(adjust_denitrify, 0, "adjust_denitrify", 4, 1.0f, 0, 20, 0,
                                                             100, "0-2", "Denitrification rate adjustment", nullptr));
  // The layer number serves as the key of each description. The 21 keys, "0" to "20", match the
  // size of salinity_descriptions, so a change in the number of layers has to be made in both and
  // in the loop.
  static const char *const layer_keys[21] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                                             "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
  for (std::size_t layer = 0; layer < 21; ++layer)
    salinity_descriptions[layer] = std::make_unique<ORVEX::Valid_float32>(
        salinity_by_layer[layer], U::dS_per_m, layer_keys[layer], 3, 0.0f, 0, 26, 0, 50, "dS/m", "Salinity", nullptr);
}

Scenario::~Scenario() = default;

// Both directions share this one sequence, so a key normally stays the same for reading and
// writing. Reading accepts more than writing produces: alternative places for a name, and the keys
// of every cropping mode. The returned value is that of the base class alone; nothing declared
// afterwards changes it.
bool Scenario::expect_structure(bool for_write) {
  const bool result = VD::Simulation_control::expect_structure(for_write);
  const bool reading = !for_write;
  // Cleared first and set again as the last step, so the structure is not marked as present while
  // the scenario's own sections are still being declared.
  set_has_structure(false);
  set_current_section("scenario");

  set_current_section("parameter_filenames");
  expect_string("LBF_ID", identification.text, 32767);
  expect_directory_entry_name("soil", soil, 128);
  expect_string("location", location, 32767);
  expect_directory_entry_name("weather_database", weather_database, 128);
  // Accepted on reading only. The weather file may also appear under "weather", and the rotation
  // may be named in this section; writing uses "weather_database" above and the "cropping_system"
  // section instead.
  if (reading) {
    expect_directory_entry_name("weather", weather_database, 128);
    expect_directory_entry_name("rotation", rotation, 128);
  }
  expect_directory_entry_name("fixed_management", fixed_management, 128);
  expect_directory_entry_name("recalibration", recalibration, 128);
  expect_directory_entry_name("water_table", water_table, 128);
  expect_directory_entry_name("organic_matter", organic_matter, 128);

  set_current_section("cropping_system");
  expect_enum("cropping_mode", cropping_mode);
  // This value matters for writing only. On reading, each condition below is already true through
  // `reading`, so the keys of all modes are declared whatever mode the file turns out to hold.
  const int32_t mode = cropping_mode.get();
  using Mode = Cropping_system_mode_clad;
  // Writing puts out just the keys that belong to the mode: rotation gives the rotation name;
  // single gives the sowing date, the harvest flag, crop and management; established gives crop
  // and management only. Any other mode writes none of them.
  if (reading || mode == Mode::rotation) expect_directory_entry_name("rotation", rotation, 128);
  if (reading || mode == Mode::single) {
    expect_date("sowing_date", single_cropping_system.sowing_date);
    expect_bool("stop_at_harvest", single_cropping_system.stop_at_harvest, true_false);
  }
  if (reading || mode == Mode::single || mode == Mode::established) {
    expect_directory_entry_name("crop", single_cropping_system.crop, 128);
    expect_directory_entry_name("management", single_cropping_system.management, 128);
  }

  // The model options declare their entries into this same object. The current section is set anew
  // right afterwards, so whatever section that call leaves selected does not affect the entries
  // below.
  Verdano_Model_options::setup_structure(*this, for_write);

  set_current_section("H2O");
  expect_enum("moisture", moisture);
  expect_date("recalibrate_date", recalibration_date_water);
  expect_float32_array_with_units_label("H2O", "m\xB3 H2O/m\xB3 soil", water_content, 1, 20, false);

  set_current_section("initial_residue");
  if (reading) expect_bool("reset_residue", reset_residue, true_false);
  expect_date("recalibrate_date", recalibration_date_residue);
  expect_parameter(*parameters[p_stubble_biomass]);
  expect_parameter(*parameters[p_residue_surface_biomass]);

  expect_float32_array_with_units_code("incorporated_residue", U::kg_per_m2, incorporated_residue, 1, 20, false);
  set_current_section("incorporated_residue");
  expect_float32("water_hold", water_hold);
  expect_parameter(*parameters[p_residue_N_conc]);
  expect_directory_entry_name("previous_crop", previous_crop, 128);

  set_current_section("initial_manure");
  expect_parameter(*parameters[p_manure_surface_biomass]);
  expect_parameter(*parameters[p_manure_incorporated_biomass]);
  expect_float32("water_hold", water_hold);
  expect_parameter(*parameters[p_manure_N_conc]);

  set_current_section("salt");
  expect_parameter(*parameters[p_water_table_salinity]);
  expect_parameter(*parameters[p_ECe_to_TDS]);
  expect_parameter(*parameters[p_ECw_to_TDS]);
  expect_float32_array_with_units_label("salt", "dS/m", salinity_by_layer, 1, 20, false);

  set_current_section("adjustment");
  expect_valid_float32(*validated[v_max_transform_depth]);
  expect_valid_float32(*validated[v_adjust_mineralize]);

  set_current_section("NO3");
  expect_float32("adjust_denitrify", adjust_denitrify);
  expect_date("recalibrate_date", recalibration_date_NO3);
  expect_float32_array_with_units_code("NO3", U::kg_per_ha, NO3, 1, 20, false);
  expect_parameter(*parameters[p_water_table_NO3_N]);

  set_current_section("denitrification");
  expect_float32("rate_max", denitrification_rate_max);
  expect_float32("scale", denitrification_scale);
  expect_float32("alpha", denitrification_alpha);

  set_current_section("NH4");
  expect_float32("adjust_nitrify", adjust_nitrify);
  expect_date("recalibrate_date", recalibration_date_NH4);
  expect_float32_array_with_units_code("NH4", U::kg_per_ha, NH4, 1, 20, false);
  expect_parameter(*parameters[p_water_table_NH4_N]);

  expect_organic_matter_and_topography();

  set_current_section("field");
  expect_int16("number", field_number);
  expect_float32("size", field_size, " ha");

  set_current_section("weather");
  expect_parameter(*parameters[p_temperature_avg]);
  expect_parameter(*parameters[p_temperature_amplitude_avg]);
  expect_parameter(*parameters[p_temperature_phase]);

  // mean_peak_rainfall has 13 elements and the bounds given are 1 and 12, so element 0 is left
  // out.
  expect_float32_array_with_units_label("mean_peak_rainfall", "mm", mean_peak_rainfall, 1, 12, false);

  set_current_section("transpiration");
  expect_float32("dry_soil_root_activity_coef", dry_soil_root_activity_coef);
  expect_float32("saturated_soil_root_activity_coef", saturated_soil_root_activity_coef);

  set_current_section("irrigation_adjustment");
  expect_nat8("vegetative", irrigation_vegetative, 10);
  expect_nat8("flowering", irrigation_flowering, 10);
  expect_nat8("filling", irrigation_filling, 10);
  // The numbered keys are not known in advance, so reading cannot declare them here;
  // read_irrigation_adjustments collects them from the section afterwards. Writing uses the
  // collected text, so an entry "150" stays one entry even when it was expanded to several years.
  if (for_write)
    for (auto &[key, value] : dated_irrigation_entries) expect_string(key, value, 255);

  set_has_structure(true);
  return result;
}

void Scenario::expect_organic_matter_and_topography() {
  set_current_section("%OM");
  expect_date("recalibrate_date", recalibration_date_OM);
  expect_float32_array_with_units_code("%OM", U::percent, organic_matter_percent, 1, 20, false);
  expect_bool("get_OM_from_soil_DS", get_OM_from_soil_DS, true_false);

  set_current_section("organic_matter_initialization");
  Organic_matter_initialization_parameters &pools = organic_matter_initialization;
  expect_float32_array_with_units_code("microbial_biomass", U::percent, pools.microbial_biomass, 1, 20, false);
  expect_float32_array_with_units_code("labile_SOM", U::percent, pools.labile_SOM, 1, 20, false);
  expect_float32_array_with_units_code("metastable_SOM", U::percent, pools.metastable_SOM, 1, 20, false);
  expect_float32_array_with_units_code("passive_SOM", U::percent, pools.passive_SOM, 1, 20, false);
  set_current_section("organic_matter_history");
  expect_enum("partitioning_mode", pools.partitioning_mode);

  set_current_section("organic_matter_decomposition");
  // Every index from 0 to 11 occurs exactly once. The last four descriptions are declared in the
  // order 11, 10, 8, 9, which differs from their storage order, so a plain counting loop would
  // change the sequence.
  static constexpr std::size_t decomposition_order[12] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 10, 8, 9};
  for (std::size_t index : decomposition_order) expect_parameter(*organic_matter_decomposition.descriptions[index]);

  set_current_section("topography");
  expect_float64("aspect", aspect);
}

// The lists have to be emptied here as well as in read_irrigation_adjustments, because that method
// returns early when the file has no "irrigation_adjustment" section. Without this, entries of the
// previous file would survive and be written into the next one.
bool Scenario::get_start() {
  irrigation_adjustments.delete_all_items();
  dated_irrigation_entries.clear();
  return VD::Simulation_control::get_start();
}

// Builds two lists from the numbered entries of the section: the key and value texts for writing
// back, and the CPF_Adjustment items with full dates. It starts from empty lists, so repeated
// calls through update_parameters do not pile up duplicates. Without the section, both lists stay
// as they are.
void Scenario::read_irrigation_adjustments() {
  const ORVEX::VV_Section *section = find_section("irrigation_adjustment");
  if (!section) return;
  // The section as read replaces what an earlier reading collected.
  irrigation_adjustments.delete_all_items();
  dated_irrigation_entries.clear();
  std::string key;
  std::string value;
  ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *item) {
    const auto *entry = static_cast<const ORVEX::VV_abstract_entry *>(item);
    // The two strings are reused for every entry, and append_to_string adds to what is there, so
    // they must be emptied each time.
    key.clear();
    value.clear();
    entry->get_key(key);
    // Skips the named keys of the same section, such as "vegetative" or "flowering", which
    // expect_structure handles.
    if (!ORVEX_is_number(std::wstring(key.begin(), key.end()).c_str(), L'.')) return;
    entry->append_to_string(value);
    dated_irrigation_entries.emplace_back(key, value);
    const uint32_t day_or_date = static_cast<uint32_t>(leading_integer(key));
    const float adjustment = real_of(value);
    // A day of the year never reaches 1000, so a larger number already carries its year: 2005150
    // is day 150 of 2005 and gives exactly one adjustment.
    if (day_or_date >= 1000) {
      irrigation_adjustments.append(new CPF_Adjustment(static_cast<int32_t>(day_or_date), adjustment));
      return;
    }
    // A bare day applies to every year of the period, both ends included. Key "150" with a period
    // from 2005001 to 2007365 gives 2005150, 2006150 and 2007150.
    for (int32_t year = start_date / 1000; year <= stop_date / 1000; ++year)
      irrigation_adjustments.append(new CPF_Adjustment(year * 1000 + static_cast<int32_t>(day_or_date), adjustment));
  });
}

// Order matters here: the choices are normalized and the irrigation entries expanded before the
// base class and the model options do their own processing.
bool Scenario::get_end() {
  // Reading fills only the text of the identification, so its number has to be brought into line.
  identification.update_number_from_text();
  // A specified leaching depth is not kept together with the numerical runoff model; the
  // observation point becomes the bottom.
  if (leaching_observation_mode.is(Leaching_observation_depth_mode_clad::specified) &&
      runoff_model.is(Runoff_model_clad::numerical))
    leaching_observation_mode.set(Leaching_observation_depth_mode_clad::bottom);
  // A rotation name alone does not switch the mode. The file must exist as well, otherwise the
  // mode stays at none.
  if (cropping_mode.is(Cropping_system_mode_clad::none) && !rotation.is_empty() &&
      ORVEX::OS::file_system_engine->exists(rotation))
    cropping_mode.set(Cropping_system_mode_clad::rotation);
  // The two version-named choices are replaced by the explicit models they select, so the steps
  // below meet neither of them.
  if (organic_matter_and_residue_model.is(Organic_matter_and_residue_model_clad::V4_4))
    organic_matter_and_residue_model.set(Organic_matter_and_residue_model_clad::multiple_SOM_multiple_residues);
  else if (organic_matter_and_residue_model.is(Organic_matter_and_residue_model_clad::V4_9))
    organic_matter_and_residue_model.set(Organic_matter_and_residue_model_clad::single_SOM_multiple_residues);
  read_irrigation_adjustments();
  bool result = VD::Simulation_control::get_end();
  // The flag is used up: it becomes a recalibration on the start date, then is cleared so that a
  // later get_end does not overwrite a date set in the meantime.
  if (reset_residue) recalibration_date_residue.set_date32(start_date);
  reset_residue = false;
  // The class name in front is essential: a plain update_parameters() would call the scenario's
  // own version, which calls get_end again without end. The base get_end runs a second time once
  // the options are updated, and is skipped if that update fails. `result` stands last, so an
  // earlier failure is still reported without preventing these calls.
  result = Verdano_Model_options::update_parameters() && VD::Simulation_control::get_end() && result;
  return result;
}

bool Scenario::update_parameters() { return get_end(); }

}  // namespace Verdano
