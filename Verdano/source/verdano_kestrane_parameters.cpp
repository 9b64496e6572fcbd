/*
 * Declares the entries of a project file and converts its statistics words to and from the arrays
 * the editor changes. Each class level declares its entries after those of its base, so one call
 * on the most derived record covers the whole file. On reading, get_start clears what is
 * remembered of the last file, the declared entries fill the fields, and get_end unpacks the
 * words. On writing, set_start packs the arrays back into the same words first, so a change made
 * only to a word is lost.
 */
#include "Verdano/source/verdano_kestrane_parameters.h"

#include <string_view>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_checked_entry.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"

namespace {

// The position of a label is its enum value in the header, so both lists keep the same order:
// "Grazing" is index 3. The null pointer ends the list.
const char *const project_type_labels[] = {"Verdano", "GIS", "Watershed", "Grazing", "Brisquane", nullptr};
constexpr auto bool_form = ORVEX::VV_bool_entry::form_true_false;
constexpr uint16_t file_name_length = 128;
constexpr uint32_t ten_bits = 0x3FF;

const char *name_or_noname(const char *name) { return name ? name : "noname"; }

constexpr std::string_view model_key = "cropping_system_model";

}  // namespace

Verdano_project_type_labeled::Verdano_project_type_labeled(int32_t initial)
    : Labeled_enum_clad(project_type_labels, initial) {}

VDP_filename::VDP_filename(const char *name)
    : Filtered_file_name(name_or_noname(name), "vdp", "Verdano project", "*.vdp") {}

VDN_filename::VDN_filename(const char *name)
    : Filtered_file_name(name_or_noname(name), "vdn", "Verdano scenario", "*.Verdano_scenario|*.vdn") {}

// ---- Common_project_parameters ----------------------------------------------------

Common_project_parameters::Common_project_parameters(Verdano::Version_number program_version)
    : Versioned_parameters_data_record("project", program_version) {}

// The current section is left at "recent" on return, so an override has to select its own section
// before it declares more entries.
bool Common_project_parameters::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  const bool result = Versioned_parameters_data_record::setup_parameters(record, for_write);
  record.set_current_section("recent");
  ORVEX::expect_bounded_filename(record, "active", active_scenario, file_name_length);
  return result;
}

// ---- Verdano_project ----------------------------------------------------------------

Verdano_project::Verdano_project() : Common_project_parameters(Verdano::Version_number{4, 14, 4}) {
  // The name comes from a VDN_filename and the folder is set after it, which together give
  // "Scenarios/default.vdn".
  active_scenario.copy_from(VDN_filename("default.vdn"));
  active_scenario.set_path(std::string("Scenarios"));
}

bool Verdano_project::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  const bool result = Common_project_parameters::setup_parameters(record, for_write);
  record.set_current_section("project");
  ORVEX::expect_known_label(record, "type", project_type);
  record.set_current_section("STATSGO");
  ORVEX::expect_bounded_string(record, "path", STATSGO_path.text_reference(), 255);
  record.set_current_section("output");
  ORVEX::expect_bounded_filename(record, "report_format", report_format, file_name_length);
  record.set_current_section("analysis");
  record.expect_bool("statistical", statistical_analysis, bool_form);
  // The last two arguments are the first and last index, both included: the keys run from 0 to 89,
  // and a key 90 in a file is not read into the array.
  ORVEX::expect_hexadecimal_word_array(record, "growing_season_statistics", growing_season_statistics.data(), 0,
                                       growing_season_words - 1);
  ORVEX::expect_hexadecimal_word_array(record, "annual_statistics", annual_statistics.data(), 0, annual_words - 1);
  // The GIS tallies of older files are read into the same words; a save
  // writes only the sections above.
  record.declare_read_only_section("GIS_growing_season_statistics");
  record.declare_read_only_section("GIS_annual_statistics");
  // Both section names are bound to the same arrays, so the section that comes later in a file
  // overwrites the earlier one. The read-only declaration above is made for writing too; it keeps
  // a save that preserves unexpected entries from carrying the old sections along.
  if (!for_write) {
    ORVEX::expect_hexadecimal_word_array(record, "GIS_growing_season_statistics", growing_season_statistics.data(), 0,
                                         growing_season_words - 1);
    ORVEX::expect_hexadecimal_word_array(record, "GIS_annual_statistics", annual_statistics.data(), 0,
                                         annual_words - 1);
  }
  return result;
}

// ---- Verdano_Kestrane_parameters ------------------------------------------------------

Verdano_Kestrane_parameters::Selections Verdano_Kestrane_parameters::unpack(uint32_t word) {
  // For 0xC03 this gives statistics 3 and two empty selections, as bits 10 and 11 fall between the
  // masks. The top field needs no mask, because only ten bits remain after the shift by 22.
  return Selections{word & ten_bits, (word >> 12) & ten_bits, word >> 22};
}

uint32_t Verdano_Kestrane_parameters::pack(const Selections &selections) {
  // Each selection is masked before its shift, so excess bits cannot spill into the neighbouring
  // field. 0x155 as probabilities_5 alone becomes 0x55400000.
  return (selections.probabilities_5 & ten_bits) << 22 | (selections.probabilities_10 & ten_bits) << 12 |
         (selections.statistics & ten_bits);
}

Verdano_Kestrane_parameters::Verdano_Kestrane_parameters() : cropping_system_model("", nullptr, nullptr, nullptr) {
  // Named by the file that exists: the model has no extension on this platform.
  cropping_system_model.add_file_type("*", "Cropping system simulation model", "*");
  template_scenario.set_path(std::string("Scenarios"));
}

bool Verdano_Kestrane_parameters::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  const bool result = Verdano_project::setup_parameters(record, for_write);
  record.set_current_section("project");
  // A project that names no model is saved without the key, unless its file
  // holds one: no save writes the model of the installation it was made in.
  if (!for_write || model_key_read || !cropping_system_model.text().empty())
    ORVEX::expect_bounded_filename(record, model_key, cropping_system_model, file_name_length);
  ORVEX::expect_bounded_filename(record, "template_scenario", template_scenario, file_name_length);
  record.set_current_section("crop_production_function");
  record.expect_bool("water", crop_production_function_water, bool_form);
  record.set_current_section("GIS");
  record.expect_bool("subsurface_flow", subsurface_flow, bool_form);
  carbon_sequestration.setup_structure(record);
  GIS.setup_structure(record);
  return result;
}

bool Verdano_Kestrane_parameters::get_start() {
  // A record can be read more than once; without this reset the key of an earlier file would be
  // written into a later one that lacks it.
  model_key_read = false;
  return Verdano_project::get_start();
}

bool Verdano_Kestrane_parameters::get_end() {
  const bool result = Verdano_project::get_end();
  // Whether the key occurred is asked of the entry and not of the text, since a key with an empty
  // value must also survive a save.
  if (const ORVEX::VV_Section *section = find_section("project"))
    if (const ORVEX::VV_abstract_entry *entry = section->find_entry(model_key))
      model_key_read = model_key_read || entry->is_encountered();
  for (int i = 0; i < growing_season_words; ++i) {
    const Selections selections = unpack(growing_season_statistics[i]);
    growing_season_statistic_selections[i] = selections.statistics;
    growing_season_probability_10_selections[i] = selections.probabilities_10;
    growing_season_probability_5_selections[i] = selections.probabilities_5;
  }
  for (int i = 0; i < annual_words; ++i) {
    const Selections selections = unpack(annual_statistics[i]);
    annual_statistic_selections[i] = selections.statistics;
    annual_probability_10_selections[i] = selections.probabilities_10;
    annual_probability_5_selections[i] = selections.probabilities_5;
  }
  return result;
}

bool Verdano_Kestrane_parameters::set_start() {
  // The packing overwrites all words, also those of a record that was never read, whose arrays are
  // zero.
  const bool result = Verdano_project::set_start();
  for (int i = 0; i < growing_season_words; ++i)
    growing_season_statistics[i] =
        pack({growing_season_statistic_selections[i], growing_season_probability_10_selections[i],
              growing_season_probability_5_selections[i]});
  for (int i = 0; i < annual_words; ++i)
    annual_statistics[i] =
        pack({annual_statistic_selections[i], annual_probability_10_selections[i], annual_probability_5_selections[i]});
  return result;
}
