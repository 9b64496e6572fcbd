/*
 * Maps a simulation scenario to the sections and keys of a structured text record and keeps its
 * values consistent. The constructor ties numeric members to static tables of rows and keeps
 * pointers to the resulting validated numbers. The structure method then binds those numbers, and
 * the plain members, to keys section by section, choosing a wider set of keys for reading than for
 * writing. A start hook stamps the version that will be written, and an end hook settles options
 * that depend on each other and applies the key changes for older files. Table positions are
 * shared between tables, enumerators and pointer arrays, so they must change together.
 */
#include "Verdano/source/verdano_scenario.h"

#include <cmath>

#include "orvex/OS/file_system_engine.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"

namespace {

namespace U = Verdano_units;
using Verdano::Valid_float32_row;
using Verdano::Valid_int16_row;

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;
// Packs 4.0.0 into one integer, the form that the first field of each change row holds.
constexpr uint32_t v4 = Verdano::Version_number{4, 0, 0}.code();

// Files older than 4.0.0: old section and key, new section and key.
const Verdano::Section_entry_change scenario_changes[] = {
    {v4, "simulation", "description", "scenario", "description"},
    {v4, "simulation", "soil_filename", "parameter_filenames", "soil"},
    {v4, "simulation", "location_filename", "parameter_filenames", "location"},
    {v4, "simulation", "management_filename", "parameter_filenames", "management"},
    {v4, "simulation", "rotation_filename", "parameter_filenames", "rotation"},
    {v4, "simulation", "recalibration_filename", "parameter_filenames", "recalibration"},
    {v4, "simulation", "water_table_filename", "parameter_filenames", "water_table"},
    {v4, "simulation", "grass_filename", "parameter_filenames", "grass"},
    {v4, "simulation", "run_time_graph", "output", "run_time_graph"},
    {v4, "simulation", "display_profile", "output", "display_profile"},
    {v4, "simulation", "run_chemical", "submodels", "run_chemical"},
    {v4, "simulation", "run_nitrogen", "submodels", "run_nitrogen"},
    {v4, "simulation", "run_erosion", "submodels", "run_erosion"},
    {v4, "simulation", "run_freezing", "submodels", "run_freezing"},
    {v4, "simulation", "erode_soil", "submodels", "erode_soil"},
    {v4, "simulation", "salinity", "submodels", "salinity"},
    {v4, "simulation", "infiltration_model", "submodels", "infiltration_model"},
    {v4, "simulation", "snow_pack_model", "submodels", "snow_pack_model"},
    {v4, "simulation", "runoff_model", "submodels", "runoff_model"},
    {v4, "simulation", "rainfall_intensity", "submodels", "rainfall_intensity"},
    {v4, "simulation", "simulate_CO2", "CO2", "enable"},
    {v4, "initialize", "surface_residue", "initial_residue", "surface_biomass"},
    {v4, "initialize", "incorp_residue", "initial_residue", "incorporated_biomass"},
    {v4, "initialize", "residue_water_hold", "initial_residue", "water_hold"},
    {v4, "initialize", "residue_N_conc", "initial_residue", "N_conc"},
    {v4, "initialize", "decomposition_time", "initial_residue", "decomposition_time"},
    {v4, "organic_matter_history", "microbial_biomass_decomposition_constant", "organic_matter_decomposition",
     "microbial_biomass_decomposition_constant"},
    {v4, "organic_matter_history", "labile_SOM_decomposition_constant", "organic_matter_decomposition",
     "labile_SOM_decomposition_constant"},
    {v4, "organic_matter_history", "metastable_SOM_decomposition_constant", "organic_matter_decomposition",
     "metastable_SOM_decomposition_constant"},
    {v4, "organic_matter_history", "passive_SOM_decomposition_constant", "organic_matter_decomposition",
     "passive_SOM_decomposition_constant"},
    {0, nullptr, nullptr, nullptr, nullptr}};

// The shown units the biomass of the initial residue and manure may have.
const uint32_t biomass_units[] = {U::kg_per_ha, U::kg_per_m2, 0};

// In this string a closing bracket ends the \xB3 escape. A hex escape takes in all hex digits that
// follow it, and C is one, so the temperature rows below split the degree sign and the C into two
// literals that the compiler joins again.
const char *const TDS_hint =
    "Eletrical conductivity in water (dS/m) to total dissolved solids (l/g or kg/m\xB3). Usually about 0.64.";

// The validated numbers of the translator's build; residue_ and manure_
// keys are the same keys in their two sections.
const Valid_float32_row float_rows[] = {
    {"stubble_biomass", U::kg_per_m2, "kg/m\xB2", 4, 0, 0, 1.5f, 0, 4, "Surface standing stubble biomass", "Residue"},
    {"surface_biomass", U::kg_per_m2, "kg/m\xB2", 4, 0, 0, 1.5f, 0, 4, "Surface biomass", "Residue"},
    {"incorporated_biomass", U::kg_per_m2, "kg/m\xB2", 4, 0, 0, 0.5f, 0, 4, "Incorporated biomass (obsolete V4.4.1)",
     "Residue"},
    {"N_conc", 0, "kgN/kgDM", 4, 0.01f, 0.005f, 0.03f, 0, 1, "Nitrogen concentration", "Residue"},
    {"surface_biomass", U::kg_per_m2, "kg/m\xB2", 4, 0, 0, 1.5f, 0, 4, "Surface biomass", "Manure"},
    {"incorporated_biomass", U::kg_per_m2, "kg/m\xB2", 4, 0, 0, 0.5f, 0, 4, "Incorporated biomass", "Manure"},
    {"N_conc", 0, "kgN/kgDM", 4, 0, 0.005f, 0.03f, 0, 1, "Nitrogen concentration", "Manure"},
    {"water_table_salinity", U::dS_per_m, "dS/m", 3, 0, 0, 26, 0, 50, "Water table salinity", nullptr},
    {"ECe_to_TDS", 0x12, "factor", 3, 0.64f, 0, 1, 0, 2, "Soil profile ECe (dS/m) -> TDS (kg/m\xB3) conversion factor",
     TDS_hint},
    {"ECw_to_TDS", 0x12, "factor", 3, 0.64f, 0, 1, 0, 2, "Water table ECw (dS/m) -> TDS (kg/m\xB3) conversion factor",
     TDS_hint},
    {"max_transform_depth", U::metre, "m", 3, 0.5f, 0, 0.5f, 0, 5, "Maximum transformation depth", nullptr},
    {"adjust_mineralize", 0x11, "0-2", 4, 0.8f, 0, 10, 0, 100, "Mineralization rate adjustment", nullptr},
    {"adjust_denitrify", 0x11, "0-2", 4, 1, 0, 20, 0, 100, "Denitrification rate adjustment", nullptr},
    {"water_table_NO3_N", U::kg_per_m3, "kg/m\xB3", 3, 0, 0, 10, 0, 100, "Water table nitrate NO3-N concentration",
     nullptr},
    {"adjust_nitrify", 0x11, "0-2", 4, 0.8f, 0, 10, 0, 100, "Nitrification rate adjustment", nullptr},
    {"water_table_NH4_N", U::kg_per_m3, "kg/m\xB3", 3, 0, 0, 10, 0, 100, "Water table ammonium NH4-N concentration",
     nullptr},
    {"temperature_avg", U::Celsius,
     "\xB0"
     "C",
     2, 10, 0, 40, 0, 45, "Average annual temperature", nullptr},
    {"temperature_amplitude_avg", U::Celsius,
     "\xB0"
     "C",
     2, 10, 0, 20, 0, 40, "Half amplitude of annual temperature range", nullptr}};
// Scoped: the class's members of the same names would shadow plain enumerators.
enum class Float_index : std::size_t {
  // Each enumerator is a position in float_rows, in the floats array of the constructor and in
  // reals. Counting starts at 0, so manure_surface is 4 and temperature_amplitude_avg is 17.
  // Inserting a row in one place only would bind every later key to the wrong member, and the
  // compiler would not notice.
  residue_stubble,
  residue_surface,
  residue_incorporated,
  residue_N_conc,
  manure_surface,
  manure_incorporated,
  manure_N_conc,
  water_table_salinity,
  ECe_to_TDS,
  ECw_to_TDS,
  max_transform_depth,
  adjust_mineralize,
  adjust_denitrify,
  water_table_NO3_N,
  adjust_nitrify,
  water_table_NH4_N,
  temperature_avg,
  temperature_amplitude_avg
};
// These rows have no enumerators: expect_structure picks them by plain number, 0 to 5. The two
// decomposition keys appear twice, rows 0 and 1 for residue and rows 2 and 3 for manure, and only
// the section current at binding time tells them apart.
const Valid_int16_row int_rows[] = {
    {"decomposition_time", "Days", 60, 0, 1000, 0, 9999, "Decomposition time constant", "Residue"},
    {"decomposition_time_50", "Days", 41, 0, 1000, 0, 9999, "Decomposition time constant", "Residue"},
    {"decomposition_time", "Days", 60, 0, 1000, 0, 9999, "Decomposition time constant", "Manure"},
    {"decomposition_time_50", "Days", 41, 0, 1000, 0, 9999, "Decomposition time constant", "Manure"},
    {"seqnum", nullptr, 0, 1, 99, 1, 9999, nullptr, nullptr},
    {"temperature_phase", "days", 120, 1, 456, 1, 456, "Average annual temperature phase", nullptr}};

}  // namespace

// Sets the starting values and builds reals and wholes, which expect_structure indexes without a
// check. Both lists must therefore be filled here, before any structure is set up.
Verdano_scenario::Verdano_scenario() : Verdano::Scenario(Profile::translator, false) {
  // These are pointers, not copies, so a later change to start_date or stop_date is seen through
  // them as well.
  starting_date = &start_date;
  ending_date = &stop_date;
  start_date = 2000001;
  stop_date = 2001001;
  // The file names start as visible prompts instead of empty text. Code that wants to know whether
  // a file was chosen cannot rely on an emptiness test alone; get_end also asks whether the
  // rotation file exists.
  soil.set_cstr("<Required (This must be selected)>");
  weather_database.set_cstr("<Required (This must be selected)>");
  rotation.set_cstr("<Usually specified (unless always fallow)>");
  fixed_management.set_cstr("<Optional (Currently not selected)>");
  recalibration.set_cstr("<Optional (Currently not selected).rcl");
  water_table.set_cstr("<Optional (Currently not_selected)>");
  single_cropping_system.crop.set_cstr("<Required for single crop, orchard or vinard cropping system mode>");
  single_cropping_system.management.set_cstr("<Optional for single crop, orchard or vinard cropping system mode>");
  // Must list the members in the order of float_rows, one pointer for each row.
  float *const floats[] = {&residue_stubble_biomass,
                           &residue_surface_biomass,
                           &residue_incorporated_biomass,
                           &residue_N_conc,
                           &manure_surface_biomass,
                           &manure_incorporated_biomass,
                           &manure_N_conc,
                           &water_table_salinity,
                           &ECe_to_TDS,
                           &ECw_to_TDS,
                           &max_transform_depth,
                           &adjust_mineralize,
                           &adjust_denitrify,
                           &water_table_NO3_N,
                           &adjust_nitrify,
                           &water_table_NH4_N,
                           &temperature_avg,
                           &temperature_amplitude_avg};
  // The row count drives the loop, so a row added without a matching pointer in floats would read
  // past the end of that array. The address of what numbers.add returns is kept in reals, so
  // numbers must hold its elements at stable addresses for as long as reals is used.
  for (std::size_t i = 0; i < std::size(float_rows); ++i) {
    ORVEX::Valid_float32 &number = numbers.add(*floats[i], float_rows[i]);
    reals.push_back(&number);
    using F = Float_index;
    // Picks the biomass rows, positions 0 to 2 for residue and 4 and 5 for manure, and lets them
    // be shown in either unit of biomass_units. The nitrogen concentrations at 3 and 6 are ratios
    // and are left out.
    if (i <= std::size_t(F::residue_incorporated) || i == std::size_t(F::manure_surface) ||
        i == std::size_t(F::manure_incorporated))
      number.set_alt_units_codes(biomass_units);
  }
  // Same rule as for floats: the order and the count must follow int_rows.
  int16_t *const ints[] = {&residue_decomposition_time,
                           &residue_decomposition_time_50,
                           &manure_decomposition_time,
                           &manure_decomposition_time_50,
                           &STATSGO_seqnum,
                           &temperature_phase};
  for (std::size_t i = 0; i < std::size(int_rows); ++i) wholes.push_back(&numbers.add(*ints[i], int_rows[i]));
}

Verdano_scenario::~Verdano_scenario() = default;

// Binds members to keys; each expect call belongs to the section named by the latest
// set_current_section, so moving a call across such a line changes where its key lives. For
// writing, cropping_mode must already have its final value, because it decides here which keys are
// included. The result is that of the base class call alone.
bool Verdano_scenario::expect_structure(bool for_write) {
  const bool reading = !for_write;
  const bool result = ORVEX::Data_record::expect_structure(for_write);
  set_current_section("version");
  expect_nat8("major", file_version.major, 10);
  expect_nat8("release", file_version.release, 10);
  expect_nat8("minor", file_version.minor, 10);
  set_current_section("scenario");
  expect_string("details_URL", details_URL, 255);
  expect_string("description", description, 255);
  auto event_sections = std::make_unique<comment_event_section_VV>("event", events);
  // The keys have to be chosen before the next statement, which moves the section object away and
  // leaves event_sections null.
  event_sections->use_keys(Common_event::translator_keys);
  expect_enumerated_section(std::move(event_sections));

  set_current_section("parameter_filenames");
  expect_int32("SOIL_ID", SOIL_ID);
  expect_int32("LOC_ID", LOC_ID);
  expect_int32("ROT_ID", ROT_ID);
  expect_int32("LBF_ID", LBF_ID);
  expect_int32("LBF_INIT_ID", LBF_INIT_ID);
  expect_directory_entry_name("soil", soil, 128);
  expect_directory_entry_name("weather", weather_database, 128);
  // Accepted here for reading only, which is also where the change table sends the old
  // rotation_filename key. When writing, the rotation goes under cropping_system instead, and only
  // in rotation mode.
  if (reading) expect_directory_entry_name("rotation", rotation, 128);
  // This key and the next are two names for the same member, fixed_management.
  expect_directory_entry_name("management", fixed_management, 128);
  expect_directory_entry_name("fixed_management", fixed_management, 128);
  expect_directory_entry_name("recalibration", recalibration, 128);
  expect_directory_entry_name("water_table", water_table, 128);

  set_current_section("cropping_system");
  expect_enum("cropping_mode", cropping_mode);
  using Mode = Cropping_system_mode_clad;
  // When reading, the mode in the file is not yet known at this point, so all the mode-dependent
  // keys are bound. When writing, only those that fit are: rotation mode gives the rotation,
  // single mode gives sowing date, crop and management, and established mode gives crop and
  // management without a sowing date.
  const int32_t mode = cropping_mode.get();
  if (reading || mode == Mode::rotation) expect_directory_entry_name("rotation", rotation, 128);
  if (reading || mode == Mode::single) expect_date("sowing_date", single_cropping_system.sowing_date);
  if (reading || mode == Mode::single || mode == Mode::established) {
    expect_directory_entry_name("crop", single_cropping_system.crop, 128);
    expect_directory_entry_name("management", single_cropping_system.management, 128);
  }

  Verdano_Model_options::setup_structure(*this, for_write);

  using F = Float_index;
  // The two helpers turn a table position into the validated number that the constructor stored
  // there.
  const auto real = [&](F index) { expect_valid_float32(*reals[static_cast<std::size_t>(index)]); };
  const auto whole = [&](std::size_t index) { expect_valid_int16(*wholes[index]); };

  set_current_section("H2O");
  expect_date("recalibrate_date", recalibration_date_water);
  expect_float32_array_with_units_label("H2O", "m H2O/m soil", water_content, 1, 20, false);

  set_current_section("initial_residue");
  expect_bool("reset_residue", reset_residue, true_false);
  real(F::residue_stubble);
  real(F::residue_surface);
  real(F::residue_incorporated);
  expect_float32_array_with_units_code("incorporated_residue", U::kg_per_m2, incorporated_residue, 1, 20, false);
  expect_float32("water_hold", water_hold);
  real(F::residue_N_conc);
  // Rows 0 and 1 of int_rows, the residue decomposition times.
  whole(0);
  whole(1);
  expect_directory_entry_name("previous_crop", previous_crop, 128);
  if (reading) {
    // Older names of the initial residue's section and keys.
    for (const char *section : {"initialize", "initial_residue"}) {
      // Binds four older or alternative keys in each of the two sections, all leading to the same
      // two biomass members. As this happens only when reading, a written file does not gain the
      // old names.
      set_current_section(section);
      expect_float32("surface_residue", residue_surface_biomass);
      expect_float32("incorp_residue", residue_incorporated_biomass);
      expect_float32("surface_biomass", residue_surface_biomass);
      expect_float32("incorporated_biomass", residue_incorporated_biomass);
    }
  }

  set_current_section("initial_manure");
  real(F::manure_surface);
  real(F::manure_incorporated);
  // Binds the same water_hold member as the initial_residue section, so the two sections share one
  // value.
  expect_float32("water_hold", water_hold);
  real(F::manure_N_conc);
  // Rows 2 and 3, whose keys equal those of rows 0 and 1; the current section makes them the
  // manure values.
  whole(2);
  whole(3);

  set_current_section("salt");
  real(F::water_table_salinity);
  real(F::ECe_to_TDS);
  real(F::ECw_to_TDS);
  expect_float32_array_with_units_label("salt", "dS/m", salinity_by_layer, 1, 20, false);

  set_current_section("adjustment");
  real(F::max_transform_depth);
  real(F::adjust_mineralize);

  set_current_section("NO3");
  expect_float32("adjust_denitrify", adjust_denitrify);
  expect_date("recalibrate_date", recalibration_date_NO3);
  expect_float32_array_with_units_code("NO3", U::kg_per_ha, NO3, 1, 20, false);
  real(F::water_table_NO3_N);

  set_current_section("NH4");
  expect_float32("adjust_nitrify", adjust_nitrify);
  expect_date("recalibrate_date", recalibration_date_NH4);
  expect_float32_array_with_units_code("NH4", U::kg_per_ha, NH4, 1, 20, false);
  real(F::water_table_NH4_N);

  expect_organic_matter_and_topography();

  set_current_section("STATSGO");
  expect_string("muid", STATSGO_muid, 7);
  // Row 4 of int_rows, the seqnum key.
  whole(4);

  set_current_section("field");
  expect_int16("number", field_number);
  expect_float32("size", field_size, " ha");

  set_current_section("weather");
  real(F::temperature_avg);
  real(F::temperature_amplitude_avg);
  // Row 5 of int_rows, temperature_phase.
  whole(5);

  expect_float32_array_with_units_label("mean_peak_rainfall", "mm", mean_peak_rainfall, 1, 12, false);

  set_current_section("GUI");
  expect_bool("show_location_simulation_period_comment", show_location_simulation_period_comment, true_false);

  // Set last, once all the keys above have been bound.
  set_has_structure(true);
  return result;
}

// Brings options into agreement with each other and replaces old model choices; it reports success
// in every case.
bool Verdano_scenario::get_end() {
  using Runoff = Runoff_model_clad;
  // Rainfall intensity stays on only with the numerical runoff model.
  if (!runoff_model.is(Runoff::numerical)) rainfall_intensity = false;
  if (leaching_observation_mode.is(Leaching_observation_depth_mode_clad::specified) &&
      runoff_model.is(Runoff::numerical))
    leaching_observation_mode.set(Leaching_observation_depth_mode_clad::bottom);
  // Derives the time to lose half from the time constant t, taking a loss of 1/t per day: ln 2 /
  // -ln(1 - 1/t), cut to whole days. For t = 60 this is 0.6931 / 0.01681 = 41.2, stored as 41, the
  // figure in the table row. A nonzero half time is kept, and the test for t above 0 prevents a
  // division by zero.
  if (residue_decomposition_time_50 == 0 && residue_decomposition_time > 0) {
    const double t = residue_decomposition_time;
    residue_decomposition_time_50 = static_cast<int16_t>(std::trunc(std::log(2.0) / -std::log(1.0 - 1.0 / t)));
  }
  // A scenario with no mode takes rotation mode if its rotation names an existing file. The
  // existence test matters because the constructor puts prompt text in rotation.
  if (cropping_mode.is(Cropping_system_mode_clad::none) && !rotation.is_empty() &&
      ORVEX::OS::file_system_engine->exists(rotation))
    cropping_mode.set(Cropping_system_mode_clad::rotation);
  using OM = Organic_matter_and_residue_model_clad;
  // Two choices named after versions are replaced by the choices that name their pools, so later
  // code need only handle the latter.
  if (organic_matter_and_residue_model.is(OM::V4_4))
    organic_matter_and_residue_model.set(OM::multiple_SOM_multiple_residues);
  else if (organic_matter_and_residue_model.is(OM::V4_9))
    organic_matter_and_residue_model.set(OM::single_SOM_multiple_residues);
  // Relies on file_version still holding the version of the file that was read, since set_start
  // overwrites it.
  Verdano::apply_section_entry_changes(*this, file_version, get_section_entry_changes());
  return true;
}

// file_version is what the version section is bound to, so this makes that section carry the
// current version instead of the one last read.
bool Verdano_scenario::set_start() {
  file_version = version;
  return true;
}

// The span views a constant static array, so it stays valid after this object is gone. It includes
// the closing row of zero and null pointers, which a caller must not treat as a change.
std::span<const Verdano::Section_entry_change> Verdano_scenario::get_section_entry_changes() const {
  return scenario_changes;
}

Common_operation *Verdano_scenario::get_event_operation(const std::string &type_label, const std::string &) const {
  Verdano_Op_labeled type;
  type.set_label(type_label.c_str());
  return nullptr;
}
