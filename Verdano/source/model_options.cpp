/*
 * Binds the model's options to the sections and keys of an ORVEX::Data_record, in a layout chosen
 * by the Profile given at construction. The constructor first fits label lists and defaults to
 * that profile. setup_structure then declares the newest layout itself or hands over to
 * setup_translator_structure for the translator and the run controller. Both paths share
 * declare_output and declare_submodels, and both depend on the record's current section, so the
 * order of the calls decides where a key lands. update_parameters and copy_from work on the values
 * afterwards.
 */
#include "Verdano/source/model_options.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/string/ascii.h"

namespace {

// A label's position is its number and nullptr ends the list. finite_diff is 3 here but 2 in
// translator_infiltration_labels, so reordering a list changes what a stored number means.
const char *const infiltration_labels[] = {"no_infiltration", "cascade",       "cascade_hourly",
                                           "finite_diff",     "no_limitation", nullptr};
const char *const runoff_labels[] = {"none", "curve_number", "numerical", nullptr};
const char *const snow_pack_labels[] = {"none", "simple", "energy", nullptr};
const char *const rain_event_labels[] = {"realistic", "even", nullptr};
// The versions are not in ascending order, and the order must stay: "V4.4" is 4 here, while the
// run controller's shorter list has it at 2.
const char *const organic_matter_model_labels[] = {
    "none", "single_SOM_multiple_residues", "multiple_SOM_multiple_residues", "V4.1", "V4.4", "V4.9", "V4.2", "V4.3",
    nullptr};
const char *const orchard_interception_labels[] = {"none", "Drossmer-Halvorsk", "Pardweth-Halvorsk", nullptr};
const char *const leaching_mode_labels[] = {"bottom", "specified", nullptr};
// Each pair holds a label and its description, and a pair of nulls ends the list. Number 0 is
// "recorded" here and "automatic" in the translator's list; 1 and 2 agree in both.
const Enum_abstract::Label_description ET_model_labels[] = {
    {"recorded", "Recorded"},
    {"PRIESTLEY-TAYLOR", "Priestley - Taylor"},
    {"PENMAN-MONTEITH", "Penman - Monteith (FAO implementation)"},
    {nullptr, nullptr}};

namespace U = Verdano_units;
const ORVEX::Parameter_properties_literal precipitation_duration_properties{"precipitation_duration",
                                                                            "precipitation_duration",
                                                                            "Precipitation event duration",
                                                                            nullptr,
                                                                            nullptr,
                                                                            U::minute,
                                                                            nullptr};
// The constructor repeats these four numbers for precipitaton_duration_parameter, which serves the
// same variable in the other layout. A change here belongs there too.
const ORVEX::Parameter_range precipitation_duration_range{60, 1440, 15, 1440};
const ORVEX::Parameter_properties_literal depth_properties{
    "depth", "depth", "Observation depth", "(0.0 indicates bottom of soil profile)", nullptr, U::metre, nullptr};
// setup_translator_structure repeats these bounds as literals for its own depth parameter, so the
// two layouts accept the same depths only while both are kept equal.
const ORVEX::Parameter_range depth_range{0, 10, 0, 100};
const ORVEX::Parameter_properties_literal profile_depth_limit_properties{
    "profile_depth_limit",
    "profile_depth_limit",
    "Soil profile depth limit/override (0 disables)",
    nullptr,
    nullptr,
    U::metre,
    nullptr};
// Both lower bounds are 0 because 0 is a meaningful entry: it disables the limit.
const ORVEX::Parameter_range profile_depth_limit_range{0, 3, 0, 10};
const ORVEX::Parameter_properties_literal initial_CO2_properties{
    "initial_CO2_conc", "initial_CO2_conc", "Initial CO2 concentration", nullptr, nullptr, U::ppm, "ppm"};
const ORVEX::Parameter_range initial_CO2_range{200, 700, 0, 1000};

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;

const char *const transpiration_model_labels[] = {"leaf_and_root", "original", nullptr};
// The labels of the translator's build where they differ.
const char *const translator_infiltration_labels[] = {"no_infiltration", "cascade",       "finite_diff",
                                                      "cascade_hourly",  "no_limitation", nullptr};
// The organic matter models of the run controller's build, by model version.
const char *const run_controller_organic_matter_model_labels[] = {"none", "V4.9", "V4.4", "V4.1",
                                                                  "V4.2", "V4.3", nullptr};
const Enum_abstract::Label_description translator_ET_model_labels[] = {
    {"automatic", "Automatic"},
    {"PRIESTLEY-TAYLOR", "Priestley - Taylor"},
    {"PENMAN-MONTEITH", "Penman - Monteith (FAO implementation)"},
    {nullptr, nullptr}};

// A set of flags written in lower-case base-16 digits. A text that is no
// base-16 number (digits, an optional "0x", then nothing or a blank and a
// note) reads as 0 and is kept in unread when one is given.
class Lowercase_hex_entry final : public ORVEX::VV_base_entry {
public:
  // The entry holds a reference to variable and a bare pointer to unread, so both must outlive the
  // record that owns the entry.
  Lowercase_hex_entry(std::string_view key, uint32_t &variable, std::string *unread)
      : VV_base_entry(key, 8, {}, {}), variable(variable), unread(unread) {}
  // Writes no prefix and no leading zeros: 255 becomes "ff" and 0 becomes "0". A 32-bit value
  // needs at most eight digits, so the buffer of 16 suffices. The returned pointer is into the
  // caller's string and lasts only until that string changes.
  const char *append_to_string(std::string &buffer) const override {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(variable));
    return (buffer += text).c_str();
  }
  // Returns true even for unreadable text; the caller learns of it through unread. For example "1F
  // note" gives 31 and clears unread, while "1Fg" gives 0 and stores "1Fg". A null text is treated
  // as an empty one and gives 0.
  bool set_str(const char *text) override {
    const char *start = text ? text : "";
    char *end = nullptr;
    // The number starts at the first character (strtoul would skip blanks
    // and take a sign after them) and fits in 32 bits.
    errno = 0;
    const unsigned long value = std::strtoul(start, &end, 16);
    // The test end != start has to come first, because with nothing parsed end[-1] would lie
    // before the text. Checking the last character as well refuses a bare "0x", should the parse
    // stop behind the x.
    const bool digits = end != start && ORVEX::ascii::is_hex_digit(*start) && ORVEX::ascii::is_hex_digit(end[-1]);
    // Both overflow tests are needed. Where unsigned long has 64 bits, "100000000" parses without
    // ERANGE and only the comparison refuses it; where it has 32 bits, strtoul returns its maximum
    // and only ERANGE tells.
    const bool read = digits && errno != ERANGE && value <= UINT32_MAX && (*end == '\0' || *end == ' ' || *end == '\t');
    // A failed read stores 0 instead of leaving the previous value, so the variable depends on the
    // last text alone.
    variable = read ? static_cast<uint32_t>(value) : 0;
    // Clearing on success matters when an entry is set twice: text kept from an earlier failure
    // must not remain beside a good number.
    if (unread) *unread = read ? std::string() : std::string(start);
    return true;
  }
  uint32_t get_type() const override { return ORVEX::VV_type::nat32; }

private:
  uint32_t &variable;
  std::string *unread;  // not owned; may be null
};

// Adds the entry to the current section, so set_current_section must come first; without a section
// nothing is added. A key that is already there is left alone, which lets the structure be set up
// again on the same record, but that entry stays bound to the variable it was created with.
void expect_lowercase_hex(ORVEX::Data_record &record, std::string_view key, uint32_t &variable,
                          std::string *unread = nullptr) {
  ORVEX::VV_Section *section = record.get_current_section();
  if (section && !section->find_entry(key))
    section->append_entry(std::make_unique<Lowercase_hex_entry>(key, variable, unread));
}

}  // namespace

// This constructor and those after it only tie a label list to a starting number. use_labels can
// exchange the list later, as the options constructor does for some profiles.
Transpiration_model_clad::Transpiration_model_clad(int32_t initial)
    : Labeled_enum_clad(transpiration_model_labels, initial) {}

Infiltration_model_clad::Infiltration_model_clad(int32_t initial) : Labeled_enum_clad(infiltration_labels, initial) {}
Runoff_model_clad::Runoff_model_clad(int32_t initial) : Labeled_enum_clad(runoff_labels, initial) {}
Snow_pack_model_clad::Snow_pack_model_clad(int32_t initial) : Labeled_enum_clad(snow_pack_labels, initial) {}
Rain_event_distribution_clad::Rain_event_distribution_clad(int32_t initial)
    : Labeled_enum_clad(rain_event_labels, initial) {}
Organic_matter_and_residue_model_clad::Organic_matter_and_residue_model_clad(int32_t initial)
    : Labeled_enum_clad(organic_matter_model_labels, initial) {}
Orchard_solid_interception_model_clad::Orchard_solid_interception_model_clad(int32_t initial)
    : Labeled_enum_clad(orchard_interception_labels, initial) {}
Leaching_observation_depth_mode_clad::Leaching_observation_depth_mode_clad(int32_t initial)
    : Labeled_enum_clad(leaching_mode_labels, initial) {}
LOC_ET_Model_clad::LOC_ET_Model_clad(int32_t initial) : Labeled_enum_clad(ET_model_labels, initial) {}

// precipitation_duration is served by two parameter objects, one per layout, with the keys
// precipitation_duration and precipitaton_duration. Both spellings are keys in files, so neither
// can be changed without losing the value in existing ones. The body then adjusts labels and
// defaults to the profile, which stays fixed for the structure set up later.
Verdano_Model_options::Verdano_Model_options(Profile profile)
    : precipitation_duration_parameter(precipitation_duration, precipitation_duration_properties,
                                       precipitation_duration_range, ORVEX::int16_parameter_format),
      profile_depth_limit_parameter(profile_depth_limit, profile_depth_limit_properties, profile_depth_limit_range,
                                    ORVEX::float32_parameter_format),
      initial_CO2_conc_parameter(initial_CO2_conc, initial_CO2_properties, initial_CO2_range,
                                 ORVEX::float32_parameter_format),
      profile(profile),
      precipitaton_duration_parameter(precipitation_duration, "precipitaton_duration", 1440, 60, 1440, 15, 1440,
                                      "Precipitation event duration", nullptr, nullptr) {
  if (profile == Profile::run_controller) {
    hourly = 0;
    // The run controller's dates live in this object and the pointers refer to its own members.
    // Having both pointers set is also what makes setup_translator_structure declare the date
    // keys.
    starting_date = &own_starting_date;
    ending_date = &own_ending_date;
    // The list must be exchanged along with the number: 2 means "V4.4" only in the run
    // controller's list, and "multiple_SOM_multiple_residues" in the default one.
    organic_matter_and_residue_model.use_labels(run_controller_organic_matter_model_labels);
    organic_matter_and_residue_model.set(2);  // "V4.4"
  }
  // Applies to the translator and the run controller alike. hourly differs between them: all bits
  // set for the translator, 0 for the run controller.
  if (profile != Profile::newest) {
    if (profile == Profile::translator) hourly = 0xFFFFFFFFu;
    infiltration_model.use_labels(translator_infiltration_labels);
    evapotranspiration_model.use_labels(translator_ET_model_labels);
    // With the translator's labels 0 stands for "automatic"; with the default labels it would be
    // "recorded".
    evapotranspiration_model.set(0);
    output_options.set_cstr("no_options.vd_output_options");
  }
  // The observed averages and the adjustment are missing until given.
  vapor_pressure_deficit.VPDmax_adj.set_quality_code(130);
  vapor_pressure_deficit.VPDavg_seasonal_fullday_observed.set_quality_code(130);
  vapor_pressure_deficit.RHavg_seasonal_observed.set_quality_code(130);
}

Verdano_Model_options::~Verdano_Model_options() = default;

// Each set_current_section directs the expect calls that follow it, up to the next change of
// section, so moving a line across one moves its key in the file. for_write is only passed on, to
// the Priestley_Taylor and vapor pressure parts and to the other layout.
bool Verdano_Model_options::setup_structure(ORVEX::Data_record &record, bool for_write) {
  if (profile != Profile::newest) return setup_translator_structure(record, for_write);
  record.set_current_section("simulation");
  record.expect_bool("extend_available_weather", extend_available_weather, true_false);
  record.expect_string("equilibration", equilibration, 32767);
  record.set_current_section("weather_substitution");
  record.expect_int8("year_offset", year_offset);
  record.expect_int16("year_base", year_base);
  record.expect_int32("preclude", preclude);
  declare_output(record);
  // declare_output leaves its section current, so AWDOY belongs to the output section and has to
  // stay ahead of declare_submodels.
  record.expect_nat16("AWDOY", AWDOY, 10);
  declare_submodels(record);
  // From here to the next set_current_section the keys join the section that declare_submodels
  // selected.
  record.expect_parameter(precipitation_duration_parameter);
  record.expect_enum("evapotranspiration_model", evapotranspiration_model);
  record.expect_enum("orchard_interception_model", orchard_interception_model);
  record.set_current_section("biometeorology");
  // Both parts of this section declare their own keys. The next call needs its leading :: because
  // the member function setup_structure would otherwise hide the free function of that name.
  Priestley_Taylor.setup_structure(record, for_write);
  ::setup_structure(vapor_pressure_deficit, record, for_write);
  record.set_current_section("CO2");
  record.expect_bool("enable", CO2_enable, true_false);
  record.expect_float32("initial_CO2_conc", initial_CO2_conc);
  record.expect_float32("annual_CO2_change", annual_CO2_change);
  record.set_current_section("leaching_observation");
  record.expect_enum("mode", leaching_observation_mode);
  // Created on the first call and kept in a member, so the parameter handed to the record outlives
  // this function and a later call uses the same object again.
  if (!leaching_observation_depth_parameter)
    leaching_observation_depth_parameter = std::make_unique<ORVEX::Parameter_number>(
        leaching_observation_depth, depth_properties, depth_range, ORVEX::float32_parameter_format);
  record.expect_parameter(*leaching_observation_depth_parameter);
  record.set_current_section("observation");
  record.expect_float32("H2O_depth", H2O_depth);
  record.expect_float32("N_depth", N_depth);
  record.set_current_section("optimization_output");
  record.expect_bool("total_grazed_biomass", total_grazed_biomass, true_false);
  record.expect_bool("carbon_sequestered", carbon_sequestered, true_false);
  record.set_current_section("soil");
  record.expect_parameter(profile_depth_limit_parameter);
  return true;
}

// Leaves section as the current one on return, and callers add further keys to it on that basis.
void Verdano_Model_options::declare_output(ORVEX::Data_record &record, std::string_view section) {
  record.set_current_section(section);
  // Older scenario files of the run controller hold these in "simulation".
  if (profile == Profile::run_controller) record.alias_section("simulation", section);
  record.expect_bool("run_time_graph", run_time_graph, true_false);
  record.expect_bool("display_profile", display_profile, true_false);
  record.expect_directory_entry_name("report_format", report_format, 128);
  record.expect_directory_entry_name("options", output_options, 128);
}

void Verdano_Model_options::declare_submodels(ORVEX::Data_record &record, std::string_view section) {
  record.set_current_section(section);
  // The submodel keys have the same older place as the output keys, so for the run controller
  // "simulation" is made an alias here too.
  if (profile == Profile::run_controller) record.alias_section("simulation", section);
  record.expect_nat32("hourly", hourly, 2);
  record.expect_bool("run_chemical", run_chemical, true_false);
  record.expect_bool("run_nitrogen", run_nitrogen, true_false);
  record.expect_bool("run_erosion", run_erosion, true_false);
  record.expect_bool("run_freezing", run_freezing, true_false);
  record.expect_bool("erode_soil", erode_soil, true_false);
  record.expect_bool("subdivide_horizons", subdivide_horizons, true_false);
  // Declared for the run controller alone; in the other profiles the key is not part of the
  // structure, though copy_from still carries the value.
  if (profile == Profile::run_controller)
    record.expect_bool("constant_organic_matter", constant_organic_matter, true_false);
  record.expect_bool("salinity", salinity, true_false);
  record.expect_enum("infiltration_model", infiltration_model);
  record.expect_enum("snow_pack_model", snow_pack_model);
  record.expect_enum("organic_matter_and_residue_model", organic_matter_and_residue_model);
  record.expect_enum("runoff_model", runoff_model);
  record.expect_enum("rain_event_distribution", rain_event_distribution);
}

// The submodels have to be declared second: the keys that follow, from rainfall_intensity to
// PT_constant, rely on that section still being current.
void Verdano_Model_options::declare_translator_output_and_submodels(ORVEX::Data_record &record,
                                                                    std::string_view output_section,
                                                                    std::string_view submodels_section) {
  declare_output(record, output_section);
  declare_submodels(record, submodels_section);
  record.expect_bool("rainfall_intensity", rainfall_intensity, true_false);
  record.expect_bool("CPF_irrigation_disable", CPF_irrigation_disable, true_false);
  record.expect_valid_int16(precipitaton_duration_parameter);
  record.expect_enum("transpiration_model", transpiration_model);
  record.expect_enum("evapotranspiration_model", evapotranspiration_model);
  record.expect_enum("orchard_interception_model", orchard_interception_model);
  // This layout binds PT_constant directly as a submodel key, where the newest one calls
  // Priestley_Taylor.setup_structure in "biometeorology". The object is made once and kept for
  // later calls.
  if (!PT_constant_parameter)
    PT_constant_parameter =
        std::make_unique<ORVEX::Valid_float32>(Priestley_Taylor.PT_constant, 0x12, "PT_constant", 3, 1.26f, 1, 1.7f, 1,
                                               2, "1-2", "Priestley-Taylor constant", nullptr);
  record.expect_valid_float32(*PT_constant_parameter);
}

// Serves both older layouts; run_controller marks where they part. The date keys appear only if
// both date pointers are set, so a translator without dates gets none of the four.
bool Verdano_Model_options::setup_translator_structure(ORVEX::Data_record &record, [[maybe_unused]] bool for_write) {
  record.set_current_section("simulation");
  const bool run_controller = profile == Profile::run_controller;
  if (starting_date && ending_date) {
    ORVEX::VV_abstract_entry *starting = record.expect_int32("starting_date", *starting_date);
    ORVEX::VV_abstract_entry *ending = record.expect_int32("ending_date", *ending_date);
    // The run controller's own dates are written only where the file held
    // them or they were changed: a scenario of the newer keys keeps its
    // period under those keys alone, and one without a period gains none.
    if (run_controller) {
      // The text of the default date stands for "no value", which is how an unchanged default can
      // be told from a date to be written. The entry pointer is tested because expect_int32 may
      // return null.
      if (starting) starting->set_text_of_no_value(std::to_string(own_starting_date_default));
      if (ending) ending->set_text_of_no_value(std::to_string(own_ending_date_default));
    }
    // The translator writes both pairs of keys with the same dates.
    if (!run_controller) {
      record.expect_int32("start_date", *starting_date);
      record.expect_int32("stop_date", *ending_date);
    }
  }
  declare_translator_output_and_submodels(record, "output", "submodels");
  record.set_current_section("CO2");
  record.expect_bool("enable", CO2_enable, true_false);
  // Exactly one of the two annual_CO2_change lines runs. They differ only in position: before
  // initial_CO2_conc for the run controller, after it for the translator.
  if (run_controller) record.expect_float32("annual_CO2_change", annual_CO2_change);
  record.expect_float32("initial_CO2_conc", initial_CO2_conc);
  if (!run_controller) record.expect_float32("annual_CO2_change", annual_CO2_change);
  record.set_current_section("crop_production_function");
  record.expect_bool("water", CPF_water, true_false);
  // The unread text is kept beside the flags so that a genuine 0 can be told from a text that
  // could not be read, which also gives 0.
  expect_lowercase_hex(record, "water_percents", CPF_water_percents, &CPF_water_percents_unread);
  // Not selected, the name is left out of a file that does not hold it: a
  // file without the key reads as no adjustment file again.
  if (auto *adjustment = dynamic_cast<ORVEX::VV_directory_entry_entry *>(
          record.expect_directory_entry_name("irrigation_adjustment", CPF_irrigation_adjustment, 128))) {
    // Being static, the name lives to the end of the program, so an entry may go on referring to
    // it after this function returns. The cast gives null for any other kind of entry, and then
    // this step is skipped.
    static const ORVEX::OS::Directory_entry_name_concrete no_adjustment(CPF_no_irrigation_adjustment);
    adjustment->set_not_selected_name(no_adjustment);
  }
  record.set_current_section("leaching_observation");
  record.expect_enum("mode", leaching_observation_mode);
  // Binds the same variable as the newest layout's depth parameter, through another parameter type
  // and a separate member, so the two never share an object.
  if (!leaching_depth_parameter)
    leaching_depth_parameter =
        std::make_unique<ORVEX::Valid_float32>(leaching_observation_depth, U::metre, "depth", 2, 0, 0, 10, 0, 100, "m",
                                               "Observation depth", "(0.0 indicates bottom of soil profile)");
  record.expect_valid_float32(*leaching_depth_parameter);
  record.set_current_section("optimization_output");
  record.expect_bool("total_grazed_biomass", total_grazed_biomass, true_false);
  record.expect_bool("carbon_sequestered", carbon_sequestered, true_false);
  return true;
}

// The vapor pressure part goes first, and if it fails Priestley_Taylor is not updated at all. True
// means that both succeeded.
bool Verdano_Model_options::update_parameters() {
  return ::update(vapor_pressure_deficit) && Priestley_Taylor.update();
}

// Copies values into the existing members. The profile, the label lists and the parameter objects
// of this object stay its own, so it keeps its file layout whatever the source uses.
void Verdano_Model_options::copy_from(const Verdano_Model_options &other) {
  run_time_graph = other.run_time_graph;
  display_profile = other.display_profile;
  minimize_output_window = other.minimize_output_window;
  hourly = other.hourly;
  run_chemical = other.run_chemical;
  run_nitrogen = other.run_nitrogen;
  run_erosion = other.run_erosion;
  run_freezing = other.run_freezing;
  erode_soil = other.erode_soil;
  subdivide_horizons = other.subdivide_horizons;
  salinity = other.salinity;
  // Enums are copied by number, not by label. A choice therefore keeps its label only between
  // objects that use the same list.
  infiltration_model.set(other.infiltration_model.get());
  runoff_model.set(other.runoff_model.get());
  rain_event_distribution.set(other.rain_event_distribution.get());
  organic_matter_and_residue_model.set(other.organic_matter_and_residue_model.get());
  snow_pack_model.set(other.snow_pack_model.get());
  extend_available_weather = other.extend_available_weather;
  equilibration = other.equilibration;
  year_offset = other.year_offset;
  preclude = other.preclude;
  precipitation_duration = other.precipitation_duration;
  CO2_enable = other.CO2_enable;
  leaching_observation_mode.set(other.leaching_observation_mode.get());
  leaching_observation_depth = other.leaching_observation_depth;
  evapotranspiration_model.set(other.evapotranspiration_model.get());
  ::copy_from(vapor_pressure_deficit, other.vapor_pressure_deficit);
  // Must come after the vapor pressure copy in the statement above: it is given this object's own
  // observed average, which has to hold the new value by then.
  Priestley_Taylor.copy_from(other.Priestley_Taylor, vapor_pressure_deficit.VPDavg_seasonal_fullday_observed);
  orchard_interception_model.set(other.orchard_interception_model.get());
  initial_CO2_conc = other.initial_CO2_conc;
  annual_CO2_change = other.annual_CO2_change;
  report_format.set(other.report_format);
  output_options.set(other.output_options);
  // The dates are copied through the pointers and the pointers themselves stay, so a run
  // controller keeps writing to its own members. Each date needs a target and a source; with
  // either missing, the present date is left as it is.
  if (starting_date && other.starting_date) *starting_date = *other.starting_date;
  if (ending_date && other.ending_date) *ending_date = *other.ending_date;
  rainfall_intensity = other.rainfall_intensity;
  CPF_irrigation_disable = other.CPF_irrigation_disable;
  CPF_water = other.CPF_water;
  // The flags and the unread text travel together, since a 0 can be judged only with the text
  // beside it.
  CPF_water_percents = other.CPF_water_percents;
  CPF_water_percents_unread = other.CPF_water_percents_unread;
  transpiration_model.set(other.transpiration_model.get());
  constant_organic_matter = other.constant_organic_matter;
  // Assigned after Priestley_Taylor.copy_from, so the constant equals the source's whatever that
  // call did with it.
  Priestley_Taylor.PT_constant = other.Priestley_Taylor.PT_constant;
}
