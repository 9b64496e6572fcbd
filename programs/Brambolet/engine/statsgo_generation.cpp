/*
 * Turns the state survey tables into soil files or table records, either one per component or one
 * weighted mean per map unit. Both generators ask provide_map_unit for an interpretor, which loads
 * its components on demand and caches them, so a state's tables are read through one shared set of
 * objects. Extraction loads each component and writes it straight out. Aggregation normalises the
 * component weights, sums the components onto the fixed layering, then finishes the derived values
 * before writing. A finished soil leaves through write_soil or through a table receiver, where
 * find_key has to supply the record position before write_record is called.
 */
#include "programs/Brambolet/engine/statsgo_generation.h"

#include <cmath>
#include <ostream>

#include "Verdano/source/soil_database.h"
#include "orvex/parameters/document_save.h"
#include "platform/os/file_system.h"
#include "programs/Brambolet/engine/vv_file_older.h"

namespace STATSGO {

// Layer bottoms fall at 0.05, 0.1, 0.2, 0.3 and 0.5 m, then every 0.2 m. aggregate adds these up
// from index 1 to get the depth at which it samples each component.
const std::array<float, 21> aggregation_layering{0,    0.05f, 0.05f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f,
                                                 0.2f, 0.2f,  0.2f,  0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f};

namespace {

constexpr int32_t last_map_unit = 999;

// The key of a row of a soil table.
class Key_record : public ORVEX::Data_record {
public:
  Key_record() : ORVEX::Data_record("soil") {}
  bool expect_structure(bool) override {
    expect_string("MUID", MUID, 10);
    set_has_structure(true);
    return true;
  }
  std::string MUID;
};
// Loops run to this bound whatever the map unit's real component count is; provide_component
// returns null for the surplus numbers.
constexpr uint8_t last_sequence = 29;
constexpr float near_zero = 0.00001f;
constexpr int32_t miscellaneous_area = 0;
constexpr float extraction_split = 0.05f;
constexpr float aggregation_split = 0.1f;

// The integer part of a weighted sum: weights that add up to a whole in
// decimals (66.67 + 33.33 %) fall just short of it in binary.
int32_t whole_part(double value) { return static_cast<int32_t>(std::floor(value + 0.0001)); }
constexpr const char *aggregated_description =
    "This soil is generated from data aggregated from STATSGO database components - For more information: ";
// The contact that ends the description of aggregated soils.
constexpr const char *contact_setting = "BRAMBOLET_CONTACT";

// The setting is looked up at each call, and the fixed phrase keeps the description a complete
// sentence when it is not set.
std::string contact_address() {
  return platform::os::environment_variable(contact_setting).value_or("the soil survey's state office");
}

}  // namespace

// ---- Component_interpretor ---------------------------------------------------------

using Component_interpretor = Database_interpretor::Map_unit_interpretor::Component_interpretor;
using Map_unit_interpretor = Database_interpretor::Map_unit_interpretor;

Component_interpretor::Component_interpretor(Database::State_tables &tables_, const std::string &MUID_,
                                             uint16_t sequence_)
    : tables(tables_), MUID(MUID_), sequence(sequence_) {
  found = tables.read_COMP(MUID, sequence, record);
}

// Just the low byte of the percentage is passed on, so values up to 255 arrive unchanged while 300
// would arrive as 44.
bool Component_interpretor::load_soil(float split_threshold, Smart_soil_parameters_with_STATSGO &soil) {
  return soil.load_STATSGO_component(tables, MUID, sequence, static_cast<uint8_t>(record.comppct & 0xFF),
                                     split_threshold);
}

// Class 0 or below counts as not agricultural. With a limit of 4, class 3 qualifies and class 5
// does not; a limit above 8 gives false for every class.
bool Component_interpretor::agricultural(int32_t class_limit, bool irrigated) const {
  const int32_t capability = irrigated ? record.clirr.get() : record.clnirr.get();
  return capability > 0 && class_limit >= capability && class_limit <= 8;
}

// ---- Map_unit_interpretor ----------------------------------------------------------

Map_unit_interpretor::Map_unit_interpretor(Database::State_tables &tables_, std::string MUID_, uint8_t count)
    : tables(tables_), MUID(std::move(MUID_)), component_count(count) {}

Map_unit_interpretor::~Map_unit_interpretor() = default;

// Creates the component on first request and keeps it, so the weight set by normalise_weights is
// still there when aggregate asks again. The map unit owns the object, and the pointer is good
// until release_map_unit drops that map unit. Slot 0 stays empty because sequences start at 1.
Component_interpretor *Map_unit_interpretor::provide_component(uint8_t sequence) {
  if (sequence < 1 || sequence > component_count || sequence >= components.size()) return nullptr;
  if (!components[sequence]) {
    auto component = std::make_unique<Component_interpretor>(tables, MUID, sequence);
    // A component without a record is not stored, so a later request for the same sequence reads
    // the table again.
    if (!component->found) return nullptr;
    components[sequence] = std::move(component);
  }
  return components[sequence].get();
}

// Shares out the percentage not covered by soil components in proportion to their size. With soils
// of 60 and 20 and a miscellaneous area of 20, the sum is 80 and the weights become 60 + 60/80*20
// = 75 and 20 + 20/80*20 = 25.
float Map_unit_interpretor::normalise_weights() {
  float sum = 0;
  for (uint8_t c = 1; c <= last_sequence; ++c)
    if (Component_interpretor *component = provide_component(c))
      if (component->record.COMPKIND.get() != miscellaneous_area) sum += component->record.comppct;
  for (uint8_t c = 1; c <= component_count; ++c)
    if (Component_interpretor *component = provide_component(c)) {
      const float percentage = component->record.comppct;
      // The test on the sum also prevents a division by zero: a map unit made up of miscellaneous
      // areas alone gets zero weights throughout, and aggregate then ends with no layers.
      component->weight = component->record.COMPKIND.get() == miscellaneous_area || sum <= 0
                              ? 0.0f
                              : percentage + percentage / sum * (100.0f - sum);
    }
  return sum;
}

// Builds the mean in two stages: weighted sums over all components, then values derived from the
// finished sums. The result is true even when no profile came out, so callers have to test
// number_layers; in that case MUID and the derived fields have not been set.
bool Map_unit_interpretor::aggregate(const std::array<float, 21> &target, Smart_soil_parameters &soil) {
  // The layer arrays serve as accumulators below, so leftovers of earlier values would end up in
  // the mean.
  soil.clear_layers();
  // All 20 layers count as present while the sums are built and while the final depth is looked
  // up; the number is cut to the real profile after that.
  soil.number_layers = 20;
  double D = 0, A_d = 0, A_i = 0, H_g = 0, H_c = 0, C_o = 0, C_f = 0, W = 0, P = 0;
  // Weighted means of the components, not added onto the new soil's defaults.
  double surface_storage = 0, steepness = 0, slope_length = 0;
  std::array<double, 21> K{};
  // Has to come before the loop, because a component's weight is 0 until it is normalised.
  normalise_weights();
  for (uint8_t c = 1; c <= last_sequence; ++c) {
    Component_interpretor *component = provide_component(c);
    if (!component) continue;
    auto S_c = std::make_unique<Smart_soil_parameters>();
    component->load_soil(aggregation_split, *S_c);
    const double w = component->weight * 0.01;
    // Miscellaneous areas have weight 0 and drop out here, so they do not influence the depth, the
    // layers or the capability shares.
    if (std::fabs(w) <= near_zero) continue;
    // The depth is a weighted mean too: 75 % at 1.5 m and 25 % at 0.5 m give 1.25 m.
    D += w * S_c->get_profile_depth();
    Smart_soil_parameters &source = S_c->number_layers >= 1 ? *S_c : soil;
    double bottom = 0;
    for (uint8_t s = 1; s <= 20; ++s) {
      // Each target layer takes the component's values at the depth of its own bottom, without
      // averaging across its thickness. Layer 3, for example, samples at 0.05 + 0.05 + 0.1 = 0.2
      // m.
      bottom += target[s];
      const uint8_t t = source.get_layer_at_depth(bottom);
      soil.thickness[s] = target[s];
      auto add = [&](Layer_array &to, const Layer_array &from) { to[s] += static_cast<float>(w * from[t]); };
      add(soil.bypass_coef, source.bypass_coef);
      add(soil.bulk_density, source.bulk_density);
      add(soil.perm_wilt_point, source.perm_wilt_point);
      add(soil.field_capacity, source.field_capacity);
      add(soil.sat_hydraul_cond, source.sat_hydraul_cond);
      add(soil.saturation, source.saturation);
      add(soil.air_entry_pot, source.air_entry_pot);
      add(soil.b, source.b);
      add(soil.pH, source.pH);
      add(soil.cation_exchange_capacity, source.cation_exchange_capacity);
      add(soil.organic_matter, source.organic_matter);
      add(soil.organic_matter_low, source.organic_matter_low);
      add(soil.organic_matter_high, source.organic_matter_high);
      const auto to_arrays = soil.survey_arrays();
      const auto from_arrays = source.survey_arrays();
      // The survey arrays are paired by position, so survey_arrays has to list them in the same
      // order for every soil.
      for (std::size_t a = 0; a < to_arrays.size(); ++a) add(*to_arrays[a], *from_arrays[a]);
      add(soil.sand, source.sand);
      add(soil.clay, source.clay);
      add(soil.silt, source.silt);
      K[s] += w * source.shrink_swell[t].get();
      // The running sum stays in K as a fraction, and the stored class is recalculated from it
      // each time. Two components of class 1 weighted 0.6 and 0.4 give 0 after the first and 1
      // after the second; adding up the cut values would give 0.
      soil.shrink_swell[s].set(whole_part(K[s]));
      // WEG is copied from component 1 without weighting, unlike the other values.
      if (s == 1 && c == 1) W = source.WEG;
    }
    H_g += w * S_c->hydrologic_group.get();
    H_c += w * S_c->hydrologic_condition.get();
    C_o += w * S_c->override_curve_number;
    C_f += w * S_c->fallow_curve_number;
    surface_storage += w * S_c->surface_storage;
    steepness += w * S_c->steepness;
    slope_length += w * S_c->slope_length;
    // This total and the two capability classes below are added directly onto the soil's members,
    // so aggregate needs a newly made soil; generate_map_unit makes one for each map unit.
    soil.aggregated_water_holding_capacity_to_1m +=
        static_cast<float>(w * S_c->get_water_holding_capacity_to_depth(1.0));
    // Adds up the share of the map unit that is in class 1 to 4; the flags set later ask for at
    // least half.
    A_d += w * (component->agricultural(4, false) ? 1 : 0);
    A_i += w * (component->agricultural(4, true) ? 1 : 0);
    soil.capability_class_dryland += static_cast<float>(w * component->record.clnirr.get());
    soil.capability_class_irrigated += static_cast<float>(w * component->record.clirr.get());
    P += component->weight;
  }
  soil.surface_storage = static_cast<float>(surface_storage);
  soil.steepness = static_cast<float>(steepness);
  soil.slope_length = static_cast<float>(slope_length);
  soil.description = std::string(aggregated_description) + contact_address();
  // The profile ends with the target layer that contains the mean depth. A depth of 1.25 m falls
  // in layer 9, which reaches from 1.1 to 1.3 m. A depth near zero means no component contributed
  // a profile.
  soil.number_layers = std::fabs(D) <= near_zero ? uint8_t{0} : soil.get_layer_at_depth(D);
  if (soil.number_layers == 0) return true;
  soil.agricultural_dryland = A_d >= 0.5;
  soil.agricultural_irrigated = A_i >= 0.5;
  soil.rebuild_texture_hydraulics();
  for (uint8_t layer = 1; layer <= soil.number_layers; ++layer) {
    // Silt becomes the remainder, replacing its own weighted sum, so the three fractions add up to
    // 100: sand 40 and clay 25 give silt 35. The hydraulics and the surface texture are worked out
    // after this step and use the corrected value.
    soil.silt[layer] = 100.0f - (soil.sand[layer] + soil.clay[layer]);
    soil.user_value[layer] = 1;
    if (Soil_texture_hydraulics *hydraulics = soil.texture_hydraulics(layer)) hydraulics->recompute();
  }
  // The sums filled all 20 layers, so those below the mean depth still hold values and have to be
  // emptied.
  for (uint8_t layer = soil.number_layers + 1; layer <= 20; ++layer) soil.clear_layer(layer);
  soil.surface_texture.set(
      static_cast<int32_t>(USDA_texture::texture_from_fractions(soil.sand[1], soil.clay[1], soil.silt[1]).code));
  soil.WEG = static_cast<int16_t>(whole_part(W));
  soil.hydrologic_group.set(whole_part(H_g));
  soil.hydrologic_condition.set(whole_part(H_c));
  soil.override_curve_number = static_cast<int16_t>(whole_part(C_o));
  soil.fallow_curve_number = static_cast<int16_t>(whole_part(C_f));
  soil.MUID = MUID;
  // Component sequences start at 1, so 0 cannot be mistaken for one of them.
  soil.SEQNUM = 0;
  soil.COMPPCT = static_cast<int16_t>(whole_part(P));
  // Calculated from the finished profile, so it needs the final layer count and hydraulics. It can
  // differ from aggregated_water_holding_capacity_to_1m, which is the weighted mean of the
  // components' own capacities.
  soil.water_holding_capacity_to_1m = static_cast<float>(soil.get_water_holding_capacity_to_depth(1.0));
  return true;
}

// ---- Database_interpretor ----------------------------------------------------------

Database_interpretor::Database_interpretor(std::string STATSGO_folder_, std::ostream &log_)
    : Database(std::move(STATSGO_folder_), log_) {}

Database_interpretor::~Database_interpretor() {
  // The interpretors read the state tables: they go first.
  for (auto &slots : map_units) slots.reset();
}

// Frees one map unit with its components while the state's tables stay loaded. Pointers obtained
// earlier from provide_map_unit or provide_component for that number become invalid. Numbers out
// of range and states without slots are ignored.
void Database_interpretor::release_map_unit(uint8_t state_index, int32_t number) {
  if (state_index < map_units.size() && map_units[state_index] && number >= 0 &&
      number < static_cast<int32_t>(map_units[state_index]->size()))
    (*map_units[state_index])[static_cast<std::size_t>(number)].reset();
}

// ---- Soil_processor ----------------------------------------------------------------

Soil_processor::Soil_processor(std::string STATSGO_folder_, std::ostream &output_, std::ostream &errors_)
    : Database_interpretor(std::move(STATSGO_folder_), errors_), output(output_), errors(errors_) {}

// The slots of a state are allocated when its first map unit is requested. A map unit without
// components leaves its slot empty, so the next request counts them again. The interpretor stores
// a MUID composed anew from the table's abbreviation and the number, not the caller's text.
Map_unit_interpretor *Soil_processor::provide_map_unit(std::string_view MUID) {
  const MUID_parts parts = parse_MUID(MUID);
  if (parts.state_index == 0 || parts.number < 1 || parts.number > last_map_unit) return nullptr;
  auto &slots = map_units[parts.state_index];
  if (!slots) slots = std::make_unique<Map_unit_slots>(Key_indexer::map_unit_limit);
  auto &slot = (*slots)[static_cast<std::size_t>(parts.number)];
  if (!slot) {
    State_tables &tables = state_tables(parts.state_index);
    const uint8_t count = tables.count_components(MUID);
    if (count >= 1)
      slot = std::make_unique<Map_unit_interpretor>(
          tables, compose_MUID(tables.abbreviation, static_cast<uint32_t>(parts.number)), count);
  }
  return slot.get();
}

// Callers first make sure that provide_map_unit succeeded, so the state index is known to be valid
// here. The flag is never cleared again, so one unreadable state marks the whole run.
bool Soil_processor::tables_readable(std::string_view MUID) {
  if (state_tables(parse_MUID(MUID).state_index).readable()) return true;
  unreadable_table_met = true;
  output << MUID << ": a STATSGO table of its state cannot be read - No soil generated." << std::endl;
  return false;
}

void Soil_processor::show_progress(std::string_view MUID) {
  // The blanks cover the rest of a longer line, and the carriage return lets the next message
  // overwrite this one.
  output << "Generating:" << MUID << std::string(22, ' ') << '\r' << std::flush;
}

bool Soil_processor::write_soil(const std::string &folder, std::string_view MUID, const std::string &name,
                                Smart_soil_parameters_with_STATSGO &soil) {
  // The name goes into the path unchanged, so it has to be checked before the path is put
  // together.
  if (!VD::is_plain_file_name(name)) {
    errors << "error: the map unit identifier does not name a plain file, no soil written: \"" << name << "\""
           << std::endl;
    return false;
  }
  // An empty folder must not add a slash, or "/WA004.sil" would point to the root instead of the
  // current directory.
  const std::string path = (folder.empty() ? std::string() : folder + "/") + name + ".sil";
  legacy::ORVEX::VV_file file(path.c_str());
  // A generated soil: a link at its path is replaced, not written through,
  // and a file of its name in other letter case stays as it is.
  file.set_new_output(true);
  // The tables the soil was made from are never replaced by it.
  const Database::State_tables &tables = state_tables(parse_MUID(MUID).state_index);
  ORVEX::Document_save door(platform::os::Run_inputs{platform::os::native_path(tables.SPATIAL_folder + "/COMP.dbf"),
                                                     platform::os::native_path(tables.SPATIAL_folder + "/LAYER.dbf")},
                            ORVEX::Document_save::Waiting::never);
  if (door.save(file, soil)) return true;
  // The most specific reason wins: a lock held by another program, then the save's own message,
  // and the system's last error if neither is available.
  errors << "error: unable to write the soil file " << path << ": "
         << (door.held_by_another_program() ? "another program is reading or saving it"
             : !door.failure().empty()      ? door.failure()
                                            : platform::os::last_failure().text)
         << std::endl;
  return false;
}

// ---- Brambolet ---------------------------------------------------------------------

Brambolet::Brambolet(std::string STATSGO_folder_, std::string target_folder_, std::ostream &output_,
                     std::ostream &errors_)
    : Soil_processor(std::move(STATSGO_folder_), output_, errors_), target_folder(std::move(target_folder_)) {}

// The sum counts component attempts, not files: each map unit found adds 29. files_written tells
// how many soils were really saved.
int Brambolet::convert_state(std::string_view state) {
  int sum = 0;
  for (int32_t number = 1; number <= last_map_unit; ++number)
    sum += convert_map_unit(compose_MUID(state, static_cast<uint32_t>(number)));
  return sum;
}

int Brambolet::convert_map_unit(std::string_view MUID) {
  show_progress(MUID);
  if (!provide_map_unit(MUID)) return 0;
  int sum = 0;
  for (uint8_t sequence = 1; sequence <= last_sequence; ++sequence) sum += convert_component(MUID, sequence);
  return sum;
}

// Returns 1 whether the component is missing, unreadable or written; the written counter alone
// records success.
int Brambolet::convert_component(std::string_view MUID, uint8_t sequence) {
  Map_unit_interpretor *map_unit = provide_map_unit(MUID);
  if (!map_unit) return 1;
  Component_interpretor *component = map_unit->provide_component(sequence);
  // The component is tested first, so the message about unreadable tables appears for existing
  // components only.
  if (!component || !tables_readable(MUID)) return 1;
  Smart_soil_parameters soil;
  component->load_soil(extraction_split, soil);
  // Pads the sequence to two digits: 3 gives "WA004_03" and 12 gives "WA004_12".
  const std::string name = std::string(MUID) + (sequence < 10 ? "_0" : "_") + std::to_string(sequence);
  if (write_soil(target_folder, MUID, name, soil)) ++written;
  return 1;
}

// ---- Map_unit_soil_generator -------------------------------------------------------

Map_unit_soil_generator::Map_unit_soil_generator(std::string STATSGO_folder_, std::string target_folder_,
                                                 std::ostream &output_, std::ostream &errors_)
    : Soil_processor(std::move(STATSGO_folder_), output_, errors_), target_folder(std::move(target_folder_)) {}

// The result is 1 on every path, so success cannot be read from it. An unknown state ends
// silently, while a missing table is reported.
int Map_unit_soil_generator::generate_state(std::string_view state, Table_receiver *table) {
  if (state_index(state) == 0) return 1;
  const std::string spatial = STATSGO_folder + "/" + std::string(state) + "/spatial/";
  const std::string COMP = spatial + "comp.dbf", LAYER = spatial + "layer.dbf";
  if (platform::os::exists(COMP) && platform::os::exists(LAYER)) {
    generate_state_map_units(state, table);
  } else {
    // Names one table only: COMP if it is missing, even when LAYER is missing as well, otherwise
    // LAYER.
    errors << "Could not find the STATSGO table:\n"
           << (platform::os::exists(COMP) ? LAYER : COMP) << '\n'
           << "This state was not processed." << std::endl;
  }
  return 1;
}

int Map_unit_soil_generator::generate_state_map_units(std::string_view state, Table_receiver *table) {
  const uint8_t index = state_index(state);
  uint32_t count = 0;
  for (int32_t number = 1; number <= last_map_unit; ++number) {
    if (generate_map_unit(compose_MUID(state, static_cast<uint32_t>(number)), table)) ++count;
    // Releasing each map unit right after use keeps memory flat, instead of holding up to 999 of
    // them for the state.
    release_map_unit(index, number);
  }
  output << "Soils generated:" << count << std::endl;
  return 1;
}

// True means that a soil was made, not that it was stored: a failed write is reported and still
// returns true. The count in generate_state_map_units can therefore be higher than files_written.
bool Map_unit_soil_generator::generate_map_unit(std::string_view MUID, Table_receiver *table) {
  Map_unit_interpretor *map_unit = provide_map_unit(MUID);
  show_progress(MUID);
  if (!map_unit || !tables_readable(MUID)) return false;
  // The survey soil, with the table's layout when it goes to a table.
  const std::unique_ptr<Smart_soil_parameters> made =
      table ? std::make_unique<Smart_soil_parameter_tabular_data_record>() : std::make_unique<Smart_soil_parameters>();
  Smart_soil_parameters &soil = *made;
  map_unit->aggregate(aggregation_layering, soil);
  if (soil.number_layers == 0) {
    output << MUID << " has no soil profile (probably rock outcrop) - No soil generated." << std::endl;
    return false;
  }
  soil.write_used_layers_only = true;
  if (table) {
    // A MUID already in the table yields its record number, so that row is overwritten; 0 makes
    // write_record add a new one.
    soil.set_position(table->find_key(MUID));
    // The table's layout, declared for the layers the soil has.
    soil.set_start();
    if (!soil.has_structure()) soil.expect_structure(true);
    if (table->write_record(soil))
      ++written;
    else
      errors << "error: the soil of " << MUID << " cannot be written into the table " << table->name() << ": "
             << table->refusal() << std::endl;
  } else if (write_soil(target_folder, MUID, std::string(MUID), soil)) {
    ++written;
  }
  return true;
}

// ---- dBase_soil_table ----------------------------------------------------------

dBase_soil_table::dBase_soil_table(const std::string &file_name, std::ostream &errors)
    : table(std::make_unique<ORVEX::dBase_data_source>(file_name, errors, nullptr, 3)) {}

dBase_soil_table::~dBase_soil_table() = default;

// The first call reads through the whole table to build the index, and later calls only search it.
// Trailing blanks are cut from the stored keys but not from the key asked for, so callers pass it
// without padding.
int32_t dBase_soil_table::find_key(std::string_view key) {
  if (!index) {
    index = std::make_unique<std::map<std::string, int32_t, std::less<>>>();
    table->read_definition();
    const int32_t count = table->record_count();
    for (int32_t number = 1; number <= count; ++number) {
      Key_record row;
      // A header may promise more records than the file holds: the first
      // that cannot be read ends the index.
      if (!table->goto_record(number) || !table->read_record(row)) break;
      while (!row.MUID.empty() && row.MUID.back() == ' ') row.MUID.pop_back();
      // emplace leaves an existing entry alone, so if two rows share a MUID, the lower record
      // number is found.
      index->emplace(row.MUID, number);
    }
  }
  const auto found = index->find(key);
  if (found == index->end() || !table->goto_record(found->second)) return 0;
  return found->second;
}

bool dBase_soil_table::write_record(ORVEX::Data_record &record) {
  // The record count below depends on the definition, which has not been read yet if no find_key
  // came before.
  table->read_definition();
  // Must be decided before the write, because adding a record raises the count. In a table of 120
  // records, positions 0 and 121 add a record, while 120 overwrites the last one.
  const bool added = record.get_position() <= 0 || record.get_position() > table->record_count();
  const bool written = table->write_record(record, false);
  // A record added at the end is found under its key from now on.
  if (written && added) index.reset();
  return written;
}

}  // namespace STATSGO
