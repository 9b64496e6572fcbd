/*
 * Turns the component and layer records of the survey into the model's soil parameters and
 * declares the keys under which they are stored. Loading sets the component's values first, then
 * passes each layer record to a virtual setter, so a survey soil adds its sieve and chemistry
 * values during the same pass. Layers are numbered 1 to 20 in arrays of 21 entries. The survey
 * soil keeps extra arrays beside the inherited ones, and its overrides for copying, clearing and
 * shifting keep both sets in step. The tabular record holds the same data but replaces the keys.
 */
#include "programs/Brambolet/engine/statsgo_soil_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/os/file_system.h"

namespace {

// Layer depths in the survey are in inches: a layer from 0 to 10 becomes 0.254 m thick.
constexpr float metres_per_inch = 0.0254f;

// Two zeros give 0, which the layer setter takes as no value for the bulk density.
float mean(float low, float high) { return (low + high) / 2.0f; }

}  // namespace

// When the working directory cannot be determined, the path starts empty and construction still
// succeeds.
Smart_soil_parameters_with_STATSGO::Smart_soil_parameters_with_STATSGO()
    : STATSGO_path(platform::os::current_directory().value_or(std::string())) {}

Smart_soil_parameters_with_STATSGO::~Smart_soil_parameters_with_STATSGO() = default;

// The inherited keys come first, then the extra section. The structure flag is lowered while these
// keys are added and raised again at the end; the result is that of the base class alone.
bool Smart_soil_parameters_with_STATSGO::expect_structure(bool for_write) {
  const bool result = Smart_soil_parameters::expect_structure(for_write);
  set_has_structure(false);
  set_current_section("STATSGO");
  expect_string("STATSGO_path", STATSGO_path, 255);
  expect_string("MUID", MUID, 10);
  expect_int16("SEQNUM", SEQNUM);
  expect_int16("COMPPCT", COMPPCT);
  set_has_structure(true);
  return result;
}

// Layer 0 is ignored here, whereas the survey soil's override accepts it. The number of layers
// stays as it is.
void Smart_soil_parameters_with_STATSGO::clear_layer(uint8_t layer) {
  if (layer < 1 || layer > 20) return;
  for (Layer_array *array : layer_arrays()) (*array)[layer] = 0.0f;
  user_value[layer] = 0;
}

bool Smart_soil_parameters_with_STATSGO::delete_layer(uint8_t layer) {
  const bool deleted = Smart_soil_parameters::delete_layer(layer);
  if (deleted && layer >= 1 && layer <= 20) {
    // After layer 3 is removed, 4 has moved to 3 and so on up to 20 to 19, which leaves 20 as a
    // copy of 19. The call is virtual, so a survey soil clears its own arrays too.
    clear_layer(20);
    rebuild_texture_hydraulics();
  }
  return deleted;
}

// The result speaks of the component only: layers are read even when it is not found, and the
// identifying fields then keep their former values. The layer count starts again at 0, but old
// entries of the arrays are not cleared first.
bool Smart_soil_parameters_with_STATSGO::load_STATSGO_component(STATSGO::Database::State_tables &tables,
                                                                const std::string &MUID_, uint16_t sequence,
                                                                uint8_t component_percentage, float split_threshold) {
  STATSGO::COMP_data_record comp;
  const bool found = tables.read_COMP(MUID_, sequence, comp);
  if (found) {
    description = comp.muidseqnum + " " + comp.compname;
    MUID = MUID_;
    SEQNUM = static_cast<int16_t>(sequence);
    COMPPCT = component_percentage;
    hydrologic_group.set(comp.hydgrp.get());
    // No column of the table gives the hydrologic condition: the natural default.
    hydrologic_condition.set(Hydrologic_condition_clad::GOOD);
    steepness = static_cast<float>((comp.slopel + comp.slopeh) / 2);
  }
  number_layers = 0;
  bool split = false;
  STATSGO::LAYER_data_record record;
  // Layers are asked for by consecutive numbers, so the first missing number ends the profile.
  for (int32_t number = 1; number <= 20 && tables.read_LAYER(MUID_, sequence, number, record); ++number) {
    // After a split, survey layer 2 belongs at 3, because 2 holds the rest of layer 1. Survey
    // layer 20 would then land at 21 and ends the loop.
    const int32_t index = record.LAYERNUM + (split ? 1 : 0);
    if (index < 1 || index > 20) break;
    const auto layer = static_cast<uint8_t>(index);
    set_layer_from_STATSGO(layer, record);
    // The cast gives -1 in a signed 16-bit field.
    user_value[layer] = static_cast<int16_t>(0xFFFF);
    // With a threshold of 0.05, a first layer of 0.254 m becomes 0.05 and 0.204 m; one of exactly
    // 0.05 m stays whole.
    if (layer == 1 && thickness[1] > split_threshold && number_layers < 20) {
      thickness[2] = thickness[1] - split_threshold;
      thickness[1] = split_threshold;
      user_value[2] = user_value[1];
      number_layers = 2;
      split = true;
    }
  }
  // Until now layer 2 has only its thickness and user value. The virtual copy gives it the other
  // properties of layer 1, sieve values included for a survey soil.
  if (split) copy_layer(1, 2);
  return found;
}

bool Smart_soil_parameters_with_STATSGO::set_layer_from_STATSGO(uint8_t index, const STATSGO::LAYER_data_record &r) {
  if (index < 1 || index > 20) return false;
  pH[index] = mean(r.PHL, r.PHH);
  cation_exchange_capacity[index] = mean(r.CECL, r.CECH);
  organic_matter[index] = mean(r.OML, r.OMH);
  organic_matter_low[index] = r.OML;
  organic_matter_high[index] = r.OMH;
  Soil_texture_class texture;
  texture.parse_abbreviation(r.TEXTURE1);
  if (!USDA_texture::texture_is_soil(texture)) return false;
  // The depths are subtracted as signed numbers and cut off at 0, so a lower bound above the upper
  // one gives no thickness instead of a negative one.
  thickness[index] = std::max(0, static_cast<int>(r.LAYDEPH) - static_cast<int>(r.LAYDEPL)) * metres_per_inch;
  sand[index] = texture.sand;
  clay[index] = texture.clay;
  silt[index] = texture.silt;
  const float clay_mean = (static_cast<float>(r.CLAYL) + static_cast<float>(r.CLAYH)) / 2.0f;
  // A clay mean of 0 counts as not given and leaves the fractions of the texture class. Otherwise
  // silt takes the remainder: sand 20 and clay 16 give silt 64.
  if (std::fabs(clay_mean) > 1e-6f) {
    clay[index] = clay_mean;
    silt[index] = 100.0f - (sand[index] + clay[index]);
  }
  Soil_texture_hydraulics *hydraulics = provide_texture_hydraulics(index);
  const float density = mean(r.BDL, r.BDH);
  if (std::fabs(density) > 1e-6f && hydraulics) {
    bulk_density[index] = density;
    hydraulics->bulk_density_status = estimate_status::fixed;
  }
  // Comes after the fractions and the surveyed density are set, since the derived values depend on
  // them.
  if (hydraulics) hydraulics->recompute();
  // The count only grows here, so it is the highest index stored. A bedrock layer returns earlier
  // and does not raise it.
  number_layers = std::max(number_layers, index);
  return true;
}

// ---- STATSGO::Smart_soil_parameters ------------------------------------------------

namespace STATSGO {

Smart_soil_parameters::Smart_soil_parameters() = default;
Smart_soil_parameters::~Smart_soil_parameters() = default;

// Copying, clearing and shifting all go through this list, so an array missing from it would fall
// out of step with its layers. The shrink-swell classes have another type and are handled
// separately in each place. The pointers are valid as long as this soil lives.
std::array<Layer_values *, 8> Smart_soil_parameters::survey_arrays() {
  return {&INCH10, &INCH3, &NO4, &NO10, &NO40, &NO200, &CACO3, &PI};
}

// The base result is dropped: for bedrock the sieve values and the shrink-swell class are still
// stored and the answer is true.
bool Smart_soil_parameters::set_layer_from_STATSGO(uint8_t index, const LAYER_data_record &r) {
  Smart_soil_parameters_with_STATSGO::set_layer_from_STATSGO(index, r);
  if (index < 1 || index > 20) return true;
  // Only leading digits count: "4L" gives 4, and a text without any gives 0.
  if (index == 1) WEG = static_cast<int16_t>(std::strtol(r.WEG.c_str(), nullptr, 10));
  auto sieve = [](uint16_t low, uint16_t high) { return (static_cast<float>(low) + static_cast<float>(high)) * 0.5f; };
  INCH10[index] = sieve(r.INCH10L, r.INCH10H);
  INCH3[index] = sieve(r.INCH3L, r.INCH3H);
  NO4[index] = sieve(r.NO4L, r.NO4H);
  NO10[index] = sieve(r.NO10L, r.NO10H);
  NO40[index] = sieve(r.NO40L, r.NO40H);
  NO200[index] = sieve(r.NO200L, r.NO200H);
  CACO3[index] = sieve(r.CACO3L, r.CACO3H);
  PI[index] = sieve(r.PIL, r.PIH);
  shrink_swell[index].set(r.SHRINKSW.get());
  return true;
}

// The base decides the result; an index above 20 only skips the survey values.
bool Smart_soil_parameters::copy_layer(uint8_t from, uint8_t to) {
  const bool copied = Smart_soil_parameters_with_STATSGO::copy_layer(from, to);
  if (from > 20 || to > 20) return copied;
  for (Layer_values *array : survey_arrays()) (*array)[to] = (*array)[from];
  shrink_swell[to].set(shrink_swell[from].get());
  return copied;
}

// Entry 0 is cleared as well, and the number of layers is left alone.
void Smart_soil_parameters::clear_layers() {
  for (uint8_t layer = 0; layer <= 20; ++layer) clear_layer(layer);
}

void Smart_soil_parameters::clear_layer(uint8_t layer) {
  if (layer > 20) return;
  for (Layer_array *array : layer_arrays()) (*array)[layer] = 0.0f;
  for (Layer_values *array : survey_arrays()) (*array)[layer] = 0.0f;
  shrink_swell[layer].set(0);
  user_value[layer] = 0;
}

// Moves the entries above the given layer one place lower, overwriting that layer. Going upward
// reads each entry before it is replaced. Entry 20 keeps its value until delete_layer clears it.
void Smart_soil_parameters::shift_layers_down(uint8_t layer) {
  Smart_soil_parameters_with_STATSGO::shift_layers_down(layer);
  for (Layer_values *array : survey_arrays())
    for (uint8_t i = layer; i < 20; ++i) (*array)[i] = (*array)[i + 1];
  for (uint8_t i = layer; i < 20; ++i) shrink_swell[i].set(shrink_swell[i + 1].get());
}

// Makes room at the given layer: with 3, entry 19 goes to 20 and finally 3 to 4, while 3 keeps its
// old value and the old 20 is lost. Going downward is essential, or one value would be repeated
// through the rest.
void Smart_soil_parameters::shift_layers_up(uint8_t layer) {
  Smart_soil_parameters_with_STATSGO::shift_layers_up(layer);
  for (Layer_values *array : survey_arrays())
    for (uint8_t i = 20; i > layer; --i) (*array)[i] = (*array)[i - 1];
  for (uint8_t i = 20; i > layer; --i) shrink_swell[i].set(shrink_swell[i - 1].get());
}

// ---- Tabular record ------------------------------------------------------------

Smart_soil_parameter_tabular_data_record::Smart_soil_parameter_tabular_data_record() { write_used_layers_only = true; }

bool Smart_soil_parameter_tabular_data_record::expect_structure(bool) {
  // The count is taken as it stands on entry, so the number of layers must be set before this
  // call. A soil of 5 layers gets 5 keys per array.
  const uint16_t N = write_used_layers_only ? std::min<uint16_t>(number_layers, 20) : 10;
  set_current_section("soil");
  expect_string("MUID", MUID, 10);
  expect_valid_float32(v_steepness);
  expect_enum("HYDRGRP", hydrologic_group);
  expect_enum("HYDRCOND", hydrologic_condition);
  set_current_section("profile");
  expect_nat8("layers", number_layers);
  const std::pair<const char *, Layer_array *> layers[] = {{"thick", &thickness},
                                                           {"BDM", &bulk_density},
                                                           {"PWP", &perm_wilt_point},
                                                           {"FC", &field_capacity},
                                                           {"sand", &sand},
                                                           {"clay", &clay},
                                                           {"silt", &silt},
                                                           {"Ksat", &sat_hydraul_cond},
                                                           {"AEP", &air_entry_pot},
                                                           {"B", &b},
                                                           {"ph", &pH},
                                                           {"CEC", &cation_exchange_capacity},
                                                           {"OM", &organic_matter},
                                                           {"OML", &organic_matter_low},
                                                           {"OMH", &organic_matter_high},
                                                           {"SAT", &saturation}};
  for (const auto &[name, array] : layers) expect_float32_array(name, *array, 1, N, true);
  expect_enum("SURFTEX", surface_texture);
  expect_int16("WEG", WEG);
  const std::pair<const char *, Layer_values *> survey[] = {{"INCH10", &INCH10}, {"INCH3", &INCH3}, {"NO4", &NO4},
                                                            {"NO10", &NO10},     {"NO40", &NO40},   {"NO200", &NO200},
                                                            {"CACO3", &CACO3},   {"PI", &PI}};
  for (const auto &[name, array] : survey) expect_float32_array(name, *array, 1, N, true);
  // Ten classes are declared whatever N is, so a soil of 5 layers still has SHRINKSW keys for
  // layers 6 to 10.
  for (uint8_t layer = 1; layer <= 10; ++layer)
    expect_enum(compose_array_key(layer, "SHRINKSW", true), shrink_swell[layer]);
  set_has_structure(true);
  return true;
}

}  // namespace STATSGO
