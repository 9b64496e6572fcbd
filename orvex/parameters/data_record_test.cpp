/*
 * Exercises how Data_record turns declarations into ordered, named sections whose entries are
 * bound to the caller's variables. The tests declare variables, then compare keys and labels, or
 * set text on an entry and look at the variable behind it. The current section is state shared by
 * successive calls: selecting a section or declaring an array without prefix moves it, and later
 * declarations land there. Reordering calls within a test can therefore change the expected keys.
 */
#include "orvex/parameters/data_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/validate/parameter_number.h"
#include "orvex/validate/valid_number.h"

namespace ORVEX {
namespace {

// Keeps list order and duplicates, so an entry declared twice by mistake would show up as an extra
// key.
std::vector<std::string> keys_of(const VV_Section &section) {
  std::vector<std::string> keys;
  for_each_item(section.get_entries(), [&](Item *item) {
    std::string key;
    static_cast<VV_abstract_entry *>(item)->get_key(key);
    keys.push_back(key);
  });
  return keys;
}

// Lists the sections in the order the record holds them, which lets the tests check that the
// primary section comes first.
std::vector<std::string> section_names(const Data_record &record) {
  std::vector<std::string> names;
  for_each_item(record.get_sections(),
                [&](Item *item) { names.push_back(static_cast<VV_Section *>(item)->get_name()); });
  return names;
}

using Keys = std::vector<std::string>;

TEST(Data_record, FirstDeclarationOfAKeyInASectionWins) {
  Data_record record("soil");
  float first = 1.0f, second = 2.0f;
  // The returned pointer serves as the identity of the entry: an equal pointer from a later call
  // means that nothing new was created.
  VV_abstract_entry *entry = record.expect_float32("pH", first);
  EXPECT_EQ(record.expect_float32("pH", second), entry);
  EXPECT_NE(record.expect_float32("PH", second), entry);  // keys are case-sensitive
  entry->set_str("6.5");
  // The value 6.5 has an exact binary form, so comparing floats for equality is sound. The
  // rejected variable keeps its 2.0, which shows it was never bound.
  EXPECT_EQ(first, 6.5f);
  EXPECT_EQ(second, 2.0f);

  record.set_current_section("other");
  // Uniqueness holds per section, so the same key in "other" gets an entry of its own.
  EXPECT_NE(record.expect_float32("pH", second), entry);
  EXPECT_EQ(section_names(record), (Keys{"soil", "other"}));
  EXPECT_EQ(keys_of(*record.find_section("soil")), (Keys{"pH", "PH"}));
}

TEST(Data_record, UndeclaredSectionsExistOnlyWhileDeclaringOrWhenPreserved) {
  Data_record record("main");
  record.set_current_section("declared");
  // Ends the declaring phase; from here on, selecting an unknown name no longer creates a section.
  record.set_has_structure(true);
  // The failed selection also moves the current section: "declared" was current before this call,
  // and "main" is afterwards.
  EXPECT_EQ(record.set_current_section("undeclared"), nullptr);
  EXPECT_EQ(record.get_current_section()->get_name(), "main");  // declarations fall back to the primary
  EXPECT_EQ(record.set_current_section("declared")->get_name(), "declared");
  // An empty name selects nothing new and returns the section that is already current.
  EXPECT_EQ(record.set_current_section("")->get_name(), "declared");

  record.set_preserve_unexpected_entries(true);
  // Preserving unexpected entries allows new sections again, even though the structure is still
  // marked as complete.
  ASSERT_NE(record.set_current_section("undeclared"), nullptr);
  EXPECT_EQ(section_names(record), (Keys{"main", "declared", "undeclared"}));
}

TEST(Data_record, DeleteStructureKeepsTheInheritListAndRecreatesThePrimaryFirst) {
  Data_record record("main");
  float value = 0.0f;
  record.set_current_section("extra");
  record.expect_float32("x", value);
  record.ref_inherit_list().add_string("base.VD_soil");
  // Drops the sections with their entries, while the list of inherited names survives.
  record.delete_structure();
  EXPECT_FALSE(record.has_structure());
  EXPECT_EQ(record.get_inherit_list().count(), 1u);
  // No section is selected after the deletion, so this declaration has to bring "main" back by
  // itself. "extra" was current before and must not reappear.
  record.expect_float32("y", value);
  EXPECT_EQ(section_names(record), (Keys{"main"}));
}

TEST(Data_record, ArraysAreKeyedByIndexWithOrWithoutPrefix) {
  Data_record record("main");
  float horizon[4] = {0.0f, 1.0f, 2.0f, 3.0f};
  // The range is inclusive, so indexes 1 to 3 are declared and horizon[0] gets no key.
  record.expect_float32_array("horizon", horizon, 1, 3, true);
  EXPECT_EQ(keys_of(*record.find_section("main")), (Keys{"horizon_1", "horizon_2", "horizon_3"}));

  // Without the prefix the array name becomes a section, which stays current afterwards. That is
  // why "main" is selected again before the next array.
  record.expect_float32_array("horizon", horizon, 1, 3, false);
  EXPECT_EQ(keys_of(*record.find_section("horizon")), (Keys{"1", "2", "3"}));
  EXPECT_EQ(record.get_current_section()->get_name(), "horizon");

  record.set_current_section("main");
  // The range from 3 to 2 is empty, yet the section is still created, just without entries.
  record.expect_float32_array("empty", horizon, 3, 2, false);  // last below first
  ASSERT_NE(record.find_section("empty"), nullptr);
  EXPECT_TRUE(keys_of(*record.find_section("empty")).empty());

  // The array has four elements, so the requested last index 9 is cut to 3 and only the keys 2 and
  // 3 appear.
  record.expect_float32_array("short", horizon, 2, 9, false);  // never past the array
  EXPECT_EQ(keys_of(*record.find_section("short")), (Keys{"2", "3"}));

  int16_t counts[3] = {};
  // Prefixed keys go into whichever section is current, here still "short" from the call before,
  // so they follow its 2 and 3.
  record.expect_int16_array("counts", counts, 0, 2, true);
  EXPECT_EQ(keys_of(*record.find_section("short")), (Keys{"2", "3", "counts_0", "counts_1", "counts_2"}));
  EXPECT_EQ(Data_record::compose_array_key(12, "layer", true), "layer_12");
  EXPECT_EQ(Data_record::compose_array_key(0, "layer", false), "0");
}

TEST(Data_record, ArraysWithUnitsDeclareTheUnitsEntryFirst) {
  Data_record record("main");
  float rainfall[13] = {};
  // Twelve values and the units entry make the 13 keys checked below; rainfall[0] is not declared.
  record.expect_float32_array_with_units_label("mean_peak_rainfall", "mm", rainfall, 1, 12, false);
  const VV_Section &section = *record.find_section("mean_peak_rainfall");
  EXPECT_EQ(keys_of(section).front(), "units");
  EXPECT_EQ(keys_of(section).size(), 13u);
  std::string line;
  static_cast<VV_abstract_entry *>(section.get_entries().get_at(0))->label_string(line);
  EXPECT_EQ(line, "units=mm");

  record.set_current_section("main");
  float depths[2] = {};
  // With a prefix the units key carries the array name as well, so it cannot clash with the units
  // of another array in the same section.
  record.expect_float32_array_with_units_code("depth", 0x2043, depths, 0, 1, true);
  EXPECT_EQ(keys_of(*record.find_section("main")), (Keys{"depth_units", "depth_0", "depth_1"}));
  // The string still holds "units=mm" from the earlier check; clearing it keeps the comparison
  // independent of whether label_string appends or replaces.
  line.clear();
  record.find_section("main")->find_entry("depth_units")->label_string(line);
  EXPECT_EQ(line, "depth_units=mm");

  // Indexes 0 to 2 are set below and the declaration starts at 1, so the expected keys end at 2,
  // the highest index set.
  Dynamic_array<float> series(0, 10, 0.0f);
  series.set(0, 1.0f);
  series.set(1, 2.0f);
  series.set(2, 3.0f);
  record.expect_dynamic_float32_array("series", series, 1, 0x2043, false);
  EXPECT_EQ(keys_of(*record.find_section("series")), (Keys{"units", "1", "2"}));
  record.find_section("series")->find_entry("2")->set_str("7.5");
  // The entry is bound to the element inside the array, so new text reaches series without a
  // separate copy step.
  EXPECT_EQ(series.get(2), 7.5f);
}

TEST(Data_record, ValidNumbersDeclareTheirUnitsEntriesOnce) {
  float awc = 0.2f;
  static const uint32_t alternatives[] = {0x2043, 0};
  Valid_float32 number(awc, 0x2043, "awc", 3, 0.2f, 0.0f, 1.0f, 0.0f, 1.0f, "mm", "Water capacity", "Available");
  number.set_alt_units_codes(alternatives);
  Data_record record("soil");
  VV_abstract_entry *entry = record.expect_valid_float32(number);
  // Repeating the declaration returns the first entry and must not add the units entries a second
  // time, which the key list confirms.
  EXPECT_EQ(record.expect_valid_float32(number), entry);
  EXPECT_EQ(keys_of(*record.get_current_section()), (Keys{"awc", "awc_units", "awc_units_shown"}));
  std::string line;
  entry->label_string(line);
  EXPECT_EQ(line, "awc=0.20000000 Water capacity Available");

  int16_t layers = 3;
  // Constructed without any units, so only the "layers" key is added, with no companion entries.
  Valid_int16 plain(layers, "layers", 3, 1, 10, 1, 20, nullptr, nullptr, nullptr);
  record.expect_valid_int16(plain);
  EXPECT_EQ(keys_of(*record.get_current_section()), (Keys{"awc", "awc_units", "awc_units_shown", "layers"}));
  record.get_current_section()->find_entry("layers")->set_str("12");
  // 12 lies outside the first pair of limits, 1 to 10, but inside the second, 1 to 20, and is
  // stored unchanged.
  EXPECT_EQ(layers, 12);
}

TEST(Data_record, AParameterDeclaredTwiceYieldsOneEntry) {
  static const Parameter_properties_literal properties{"days", "", "Days", nullptr, nullptr, 0, "Days"};
  static const Parameter_range range{0.0f, 100.0f, 0.0f, 365.0f};
  int16_t days = 7;
  Parameter_number parameter(days, properties, range, int16_parameter_format);
  Data_record record("crop");
  VV_abstract_entry *entry = record.expect_parameter(parameter);
  EXPECT_EQ(record.expect_parameter(parameter), entry);
  EXPECT_EQ(keys_of(*record.get_current_section()), (Keys{"days"}));
  entry->set_str("12.7");
  // The fraction is cut off rather than rounded: "12.7" gives 12, not 13.
  EXPECT_EQ(days, 12);
}

TEST(Data_record, ExpectVerboseDeclaresOneOrTwoFlags) {
  Data_record record("main");
  bool verbose = false;
  // Both keys are declared for the one flag. The caption and description passed here appear on the
  // "v" entry, while "verbose" carries the text "Verbose log".
  EXPECT_TRUE(record.expect_verbose(verbose, "verbose", "v", "Verbose", "More output"));
  std::string first, second;
  record.get_current_section()->find_entry("verbose")->label_string(first);
  record.get_current_section()->find_entry("v")->label_string(second);
  EXPECT_EQ(first, "verbose=0 Verbose log");
  EXPECT_EQ(second, "v=0 Verbose More output");
}

TEST(Data_record, ResolvesDirectoryEntriesAgainstABaseFolder) {
  Data_record record("main");
  OS::Directory_entry_name_concrete relative("soil.VD_soil", OS::entry_type_file);
  OS::Directory_entry_name_concrete dotted("../crops/wheat.crp", OS::entry_type_file);
  OS::Directory_entry_name_concrete qualified("/data/weather/site.zeb", OS::entry_type_file);
  record.expect_directory_entry_name("soil", relative, 255);
  record.expect_directory_entry_name("crop", dotted, 255);
  record.expect_directory_entry_name("weather", qualified, 255);
  // The base is marked as a directory, so its last part, "scenario", stays in the resolved paths
  // instead of counting as a file name.
  const OS::Directory_entry_name_concrete base("/projects/one/scenario", OS::entry_type_directory);
  EXPECT_TRUE(record.resolve_directory_entries(base));

  std::string text;
  // The caller's own object has changed, since the record resolves the names in place.
  EXPECT_EQ(std::string(relative.c_str()), "/projects/one/scenario/soil.VD_soil");
  // The two dots cancel "scenario", leaving /projects/one before crops/wheat.crp is added. The
  // next path is already absolute and stays as it is.
  EXPECT_EQ(std::string(dotted.c_str()), "/projects/one/crops/wheat.crp");
  EXPECT_EQ(std::string(qualified.c_str()), "/data/weather/site.zeb");

  Data_record without_paths("main");
  // A record that declares no directory entries has nothing to resolve and reports false.
  EXPECT_FALSE(without_paths.resolve_directory_entries(base));
}

}  // namespace
}  // namespace ORVEX
