/*
 * Maps the profiles of a soil file onto the model's soil parameters and saves each one as a soil
 * file of its own. import_ICASA_soils works in three passes: it gathers the usable profiles under
 * distinct names, checks every output path against the input file, and only then writes.
 * soil_of_profile does the mapping, layer by layer, and leaves a missing value at the soil's
 * default or estimate. A bad profile or a failed save costs that one soil, while an output that
 * clashes with the input stops all writing.
 */
#include "programs/Brambolet/engine/icasa_soil_import.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "Verdano/source/soil_database.h"
#include "platform/os/file_system.h"
#include "platform/os/run_inputs.h"
#include "programs/Brambolet/engine/vv_file_older.h"

namespace Brambolet {

namespace {

// The marks a layer starts from. soil_of_profile clears the bit of a missing bulk density, wilting
// point or field capacity and sets the one of a measured conductivity.
constexpr int16_t profile_marks = 0x0E0F;
// 0.01 m in a cm times 24 hours in a day: 7.40 cm/h becomes 1.776 m/day.
constexpr float cm_per_hour_to_m_per_day = 0.01f * 24.0f;
// Organic matter of a percentage of organic carbon (van Bemmelen factor).
constexpr float organic_matter_per_carbon = 1.724f;

// -99 marks a missing value. Zero and other negative values count as given; a NaN fails the
// comparison and counts as missing.
bool given(float value) { return std::fabs(value + 99.0f) > 1e-4f; }

// Reports every value of the profile's number columns that is no number,
// with its line; whether there was none (a profile with one is not imported).
bool report_unreadable_values(const ICASA::Soil_unit::Group &profile, const std::string &soil_file,
                              std::ostream &errors) {
  bool readable = true;
  for (const auto &cluster : profile.clusters)
    for (const auto &value : cluster->unreadable_values) {
      errors << "error: " << soil_file << " line " << value.line_number << ": the " << value.code << " value \""
             << value.text << "\" of profile " << profile.ID << " is not a number" << std::endl;
      readable = false;
    }
  if (!readable) errors << "error: " << soil_file << ": profile " << profile.ID << " was not imported" << std::endl;
  return readable;
}

}  // namespace

void soil_of_profile(const ICASA::Soil_unit::Group &profile, Smart_soil_parameters &soil) {
  const auto &properties = profile.properties;
  soil.description = profile.description;
  if (given(properties.albedo)) soil.albedo_dry = soil.albedo_wet = properties.albedo;
  // A curve number lies within 0 to 100; any other is no curve number.
  if (given(properties.runoff_curve_number) && properties.runoff_curve_number >= 0.0f &&
      properties.runoff_curve_number <= 100.0f)
    soil.override_curve_number = static_cast<int16_t>(properties.runoff_curve_number);
  if (given(properties.photosynthesis_factor)) soil.SLPF = properties.photosynthesis_factor;
  const uint8_t count = std::min<uint8_t>(profile.horizon_count, ICASA::Soil_unit::Group::horizon_limit);
  soil.number_layers = count;
  int previous_base = 0;
  for (uint8_t i = 1; i <= count; ++i) {
    const ICASA::Soil_unit::Group::Horizon &horizon = profile.horizons[i];
    // Base depths are in cm from the surface, thicknesses in m: bases of 5, 15 and 30 give 0.05,
    // 0.10 and 0.15.
    soil.thickness[i] = static_cast<float>(horizon.base_depth - previous_base) * 0.01f;
    previous_base = horizon.base_depth;
    // The estimates are made from the texture; no value is fixed but a
    // measured bulk density and saturated conductivity, which the layer's
    // marks say were given.
    Soil_texture_hydraulics *hydraulics = soil.provide_texture_hydraulics(i);
    int16_t marks = profile_marks;
    // Sand is the remainder, so both shares are needed: clay 35 and silt 40 give sand 25.
    if (given(horizon.clay) && given(horizon.silt)) {
      soil.clay[i] = horizon.clay;
      soil.silt[i] = horizon.silt;
      soil.sand[i] = 100.0f - (horizon.clay + horizon.silt);
    }
    if (given(horizon.saturated_conductivity)) {
      soil.sat_hydraul_cond[i] = horizon.saturated_conductivity * cm_per_hour_to_m_per_day;
      if (hydraulics) hydraulics->sat_hydraul_cond_status = estimate_status::fixed;
      marks |= user_set::sat_hydraul_cond;
    }
    if (given(horizon.organic_carbon)) soil.organic_matter[i] = horizon.organic_carbon * organic_matter_per_carbon;
    if (given(horizon.bulk_density)) {
      soil.bulk_density[i] = horizon.bulk_density;
      if (hydraulics) hydraulics->bulk_density_status = estimate_status::fixed;
    } else {
      marks &= ~user_set::bulk_density;
    }
    if (given(horizon.pH_in_water)) soil.pH[i] = horizon.pH_in_water;
    if (given(horizon.cation_exchange_capacity)) soil.cation_exchange_capacity[i] = horizon.cation_exchange_capacity;
    // Comes after the texture and the fixed statuses it works from, and before the water limits
    // below, which are not marked fixed and so replace the estimates only if stored later.
    if (hydraulics) hydraulics->recompute();
    if (given(horizon.lower_limit))
      soil.perm_wilt_point[i] = horizon.lower_limit;
    else
      marks &= ~user_set::wilting_point;
    if (given(horizon.drained_upper_limit))
      soil.field_capacity[i] = horizon.drained_upper_limit;
    else
      marks &= ~user_set::field_capacity;
    if (given(horizon.saturation)) soil.saturation[i] = horizon.saturation;
    soil.user_value[i] = marks;
  }
}

Import_result import_ICASA_soils(const std::string &soil_file, const std::string &target_folder, std::ostream &errors,
                                 ORVEX::Document_save::Waiting waiting) {
  Import_result result;
  ICASA::File file(platform::os::native_path(soil_file), "SOIL");
  if (!file.is_open()) {
    errors << "error: unable to open the soil file " << soil_file << ": " << platform::os::last_failure().text
           << std::endl;
    // file_read stays false here, which sets a file that could not be opened apart from one
    // without profiles.
    return result;
  }
  file.read();
  result.file_read = true;
  // Every soil file's name is known before any is written, so that a run one
  // of whose outputs is its own soil file writes none.
  struct Output {
    std::unique_ptr<ICASA::Soil_unit::Group> profile;
    std::string path;
  };
  std::vector<Output> outputs;
  std::set<std::string> names;
  while (std::unique_ptr<ICASA::Soil_unit> unit = ICASA::take_first(file.soil_units)) {
    while (std::unique_ptr<ICASA::Soil_unit::Group> profile = ICASA::take_first(unit->station_groups)) {
      // Counted before the checks, so a refused profile makes written fall short of profiles.
      ++result.profiles;
      const std::string where = soil_file + " line " + std::to_string(profile->line_number);
      // The ID becomes part of the output path; one such as "../IB02" would lead out of the target
      // folder.
      if (!VD::is_plain_file_name(profile->ID)) {
        errors << "error: " << where << ": the profile ID \"" << profile->ID
               << "\" does not name a plain file; this profile was not imported" << std::endl;
        continue;
      }
      if (!report_unreadable_values(*profile, soil_file, errors)) continue;
      std::string name = profile->ID;
      // Tries "_2", "_3" and so on until the name is free, which also steps over a suffixed name
      // that an earlier profile holds as its own ID.
      for (int repeat = 2; !names.insert(name).second; ++repeat) name = profile->ID + "_" + std::to_string(repeat);
      if (name != profile->ID)
        errors << "warning: " << where << ": the profile ID " << profile->ID << " is repeated; written as " << name
               << ".SIL" << std::endl;
      // With no target folder the path is the bare name, as a leading "/" would point to the root.
      std::string path = (target_folder.empty() ? std::string() : target_folder + "/") + name + ".SIL";
      outputs.push_back({std::move(profile), std::move(path)});
    }
  }
  if (result.profiles == 0) errors << "error: no soil profile found in " << soil_file << std::endl;
  const platform::os::Run_inputs inputs{soil_file};
  bool refused = false;
  // Goes through all outputs before giving up, so every clash is reported at once.
  for (const Output &output : outputs)
    if (const std::optional<std::string> refusal = inputs.refusal(output.path)) {
      errors << "error: the soil file " << output.path << " is not written: " << *refusal << "; it is left as it was"
             << std::endl;
      refused = true;
    }
  if (refused) {
    errors << "error: " << soil_file << ": no soil file was written" << std::endl;
    return result;
  }
  ORVEX::Document_save door(inputs, waiting);
  for (const Output &output : outputs) {
    // A new soil for each profile, or values missing in one would be left over from the one
    // before.
    Smart_soil_parameters soil;
    soil_of_profile(*output.profile, soil);
    legacy::ORVEX::VV_file file_out(output.path.c_str());
    // An imported soil is a new file: a link at its path is replaced, not
    // written through, and a file of its name in other letter case stays.
    file_out.set_new_output(true);
    // A failed save is reported and the loop goes on with the next soil.
    if (door.save(file_out, soil))
      ++result.written;
    else
      errors << "error: unable to write the soil file " << output.path << ": "
             << (door.held_by_another_program() ? "another program is reading or saving it"
                                                : platform::os::last_failure().text)
             << std::endl;
  }
  return result;
}

}  // namespace Brambolet
