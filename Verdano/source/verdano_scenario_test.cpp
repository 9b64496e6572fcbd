/*
 * Checks what a scenario puts into its file and what it takes from one. A scenario set up in
 * memory goes through save, or a text written by hand goes through load, and the outcome is judged
 * from the file's text, the members or both. section_of narrows a search to one section, which
 * matters because keys such as N_conc and surface_biomass occur in several. Files are read into
 * newly made scenarios, so a value found there comes from the file or from the scenario's own
 * initial state, not from an earlier step.
 */
#include "Verdano/source/verdano_scenario.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// Binary mode keeps line ends as they are, which the searches for "\n" and the comparisons of
// whole files depend on. A file that can't be opened gives an empty string, not an error.
std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so a load
// that follows sees the whole text.
void write_text(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

bool save(Verdano_scenario &scenario, const std::string &path) {
  return test_support::write_document(path.c_str(), scenario);
}
bool load(Verdano_scenario &scenario, const std::string &path) { return ORVEX::VV_File(path.c_str()).get(scenario); }

// The text of one section of a file, from its header to the next.
std::string section_of(const std::string &text, const std::string &name) {
  // The header must be followed directly by "\n"; a file with "\r\n" line ends would not match.
  const std::size_t start = text.find("[" + name + "]\n");
  // A missing section gives an empty text, so a check that a key is absent from it passes as well.
  if (start == std::string::npos) return {};
  // The line end before the next header is left out. The last key of a section that another
  // follows therefore has no "\n" behind it, and a search for "key=value\n" would miss it.
  const std::size_t end = text.find("\n[", start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(Verdano_scenario, ANewScenarioWritesTheTranslatorsInitialValues) {
  test_support::Temporary_folder folder;
  const std::string path = (folder.path() / ".Verdano_scenario").string();
  Verdano_scenario scenario;
  ASSERT_TRUE(save(scenario, path));
  const std::string text = read_text(path);
  // Entries without a closing "\n" match only the beginning of a line's value. The "\n" before
  // management is needed because "management=" also occurs inside "fixed_management=".
  for (const char *line :
       {"[version]\nmajor=4\nrelease=17\nminor=4\n", "hourly=11111111111111111111111111111111\n",
        "water_percents=7ff\n", "adjust_denitrify=0.1", "starting_date=2000001\n", "start_date=2000001\n",
        "stop_date=2001001\n", "event:count=0\n", "evapotranspiration_model=automatic\n", "precipitaton_duration=1440",
        "soil=<Required (This must be selected)>", "fixed_management=<Optional (Currently not selected)>",
        "\nmanagement=<Optional (Currently not selected)>", "stubble_biomass_units_shown=", "decomposition_time_50=41"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  for (const char *absent : {"[denitrification]", "[transpiration]", "[irrigation_adjustment]",
                             "weather_database=", "[biometeorology]", "\nrotation="})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;

  // Saving what was read must give the same bytes again, which catches a value that reading or
  // writing alters even when no line above names it.
  Verdano_scenario reread;
  ASSERT_TRUE(load(reread, path));
  const std::string again = (folder.path() / "again.Verdano_scenario").string();
  ASSERT_TRUE(save(reread, again));
  EXPECT_EQ(read_text(again), text);
}

TEST(Verdano_scenario, EachValidatedNumberIsWrittenUnderItsOwnKeyAndReadsBack) {
  struct Row {
    const char *section;
    const char *key;
    // A pointer to member lets one table drive the setting, the search in the text and the check
    // after reading. Members inherited from the base convert to this type, so they can stand
    // beside the class's own.
    float Verdano_scenario::*member;
    float value;
  };
  // Where a key repeats, its values differ: surface_biomass is 0.25 for residue and 0.5 for
  // manure, N_conc 0.0125 and 0.0175. A number written under the wrong section's key is thus
  // noticed.
  const Row rows[] = {
      {"initial_residue", "stubble_biomass", &Verdano_scenario::residue_stubble_biomass, 0.125f},
      {"initial_residue", "surface_biomass", &Verdano_scenario::residue_surface_biomass, 0.25f},
      {"initial_residue", "incorporated_biomass", &Verdano_scenario::residue_incorporated_biomass, 0.375f},
      {"incorporated_residue", "N_conc", &Verdano_scenario::residue_N_conc, 0.0125f},  // after the array
      {"initial_manure", "surface_biomass", &Verdano_scenario::manure_surface_biomass, 0.5f},
      {"initial_manure", "incorporated_biomass", &Verdano_scenario::manure_incorporated_biomass, 0.625f},
      {"initial_manure", "N_conc", &Verdano_scenario::manure_N_conc, 0.0175f},
      {"salt", "water_table_salinity", &Verdano_scenario::water_table_salinity, 3.5f},
      {"salt", "ECe_to_TDS", &Verdano_scenario::ECe_to_TDS, 0.7f},
      {"salt", "ECw_to_TDS", &Verdano_scenario::ECw_to_TDS, 0.55f},
      {"adjustment", "max_transform_depth", &Verdano_scenario::max_transform_depth, 0.375f},
      {"adjustment", "adjust_mineralize", &Verdano_scenario::adjust_mineralize, 1.25f},
      {"NO3", "water_table_NO3_N", &Verdano_scenario::water_table_NO3_N, 2.5f},
      {"NH4", "water_table_NH4_N", &Verdano_scenario::water_table_NH4_N, 1.5f},
      {"weather", "temperature_avg", &Verdano_scenario::temperature_avg, 12.5f},
      {"weather", "temperature_amplitude_avg", &Verdano_scenario::temperature_amplitude_avg, 8.25f},
  };
  test_support::Temporary_folder folder;
  const std::string path = (folder.path() / "values.Verdano_scenario").string();
  Verdano_scenario scenario;
  for (const Row &row : rows) scenario.*row.member = row.value;
  ASSERT_TRUE(save(scenario, path));
  const std::string text = read_text(path);
  for (const Row &row : rows) {
    const std::string section = section_of(text, row.section);
    // The leading "\n" ties the match to the start of a line, so a longer key that ends the same
    // way is not taken for this one. The first key matches too, through the line end of the
    // header.
    const std::string key = std::string("\n") + row.key + "=";
    const std::size_t at = section.find(key);
    ASSERT_NE(at, std::string::npos) << row.section << " " << row.key << "\n" << section;
    // A second match in the same section means that the key was declared twice there.
    EXPECT_EQ(section.find(key, at + 1), std::string::npos) << row.key << " twice in " << row.section;
    // std::stof stops at the first character that can't belong to the number, so the rest of the
    // section after the value does no harm.
    EXPECT_FLOAT_EQ(std::stof(section.substr(at + key.size())), row.value) << row.key;
  }
  // No section declares another's keys.
  for (const char *section : {"salt", "adjustment", "NO3", "NH4", "weather"})
    for (const char *stray : {"\nstubble_biomass=", "\nN_conc=", "\nsurface_biomass="})
      EXPECT_EQ(section_of(text, section).find(stray), std::string::npos) << stray << " in " << section;

  Verdano_scenario reread;
  ASSERT_TRUE(load(reread, path));
  for (const Row &row : rows) EXPECT_FLOAT_EQ(reread.*row.member, row.value) << row.section << " " << row.key;
}

TEST(Verdano_scenario, WritesTheCroppingSystemKeysOfItsMode) {
  test_support::Temporary_folder folder;
  const std::string path = (folder.path() / "mode.Verdano_scenario").string();
  Verdano_scenario single;
  single.cropping_mode.set(Cropping_system_mode_clad::single);
  ASSERT_TRUE(save(single, path));
  std::string cropping = section_of(read_text(path), "cropping_system");
  EXPECT_NE(cropping.find("sowing_date="), std::string::npos) << cropping;
  EXPECT_NE(cropping.find("crop="), std::string::npos);
  EXPECT_NE(cropping.find("management="), std::string::npos);
  EXPECT_EQ(read_text(path).find("rotation="), std::string::npos);

  Verdano_scenario rotating;
  rotating.cropping_mode.set(Cropping_system_mode_clad::rotation);
  ASSERT_TRUE(save(rotating, path));
  cropping = section_of(read_text(path), "cropping_system");
  EXPECT_NE(cropping.find("rotation="), std::string::npos);
  // rotation belongs to cropping_system alone, so finding it there is not enough: it must also be
  // absent from the file names.
  EXPECT_EQ(section_of(read_text(path), "parameter_filenames").find("rotation="), std::string::npos);
}

TEST(Verdano_scenario, ReadsOlderFilesThroughTheirChanges) {
  test_support::Temporary_folder folder;
  const std::string path = (folder.path() / "old.Verdano_scenario").string();
  // moved tells whether the old soil_filename entry is expected to reach the soil member. Version
  // 3.2.0 and a file without a version count as older than 4.0.0; 4.0.0 itself does not, and its
  // entry must be ignored.
  struct Case {
    const char *version;
    bool moved;
  } cases[] = {{"[version]\nmajor=3\nrelease=2\nminor=0\n", true},
               {"", true},
               {"[version]\nmajor=4\nrelease=0\nminor=0\n", false}};
  for (const Case &c : cases) {
    write_text(path, std::string(c.version) +
                         "[simulation]\nsoil_filename=old.VD_soil\n"
                         "[initialize]\nsurface_residue=0.5\n"
                         "[incorporated_residue]\ndecomposition_time=120\ndecomposition_time_50=0\n"
                         "[submodels]\norganic_matter_and_residue_model=V4.9\n");
    // Made anew for each case, so that a soil name read in an earlier one can't satisfy the check
    // in the next.
    Verdano_scenario scenario;
    ASSERT_TRUE(load(scenario, path));
    EXPECT_EQ(std::string(scenario.soil.c_str()) == "old.VD_soil", c.moved) << c.version << scenario.soil.c_str();
    // Unlike the soil name, surface_residue of "initialize" is taken over in all three cases,
    // 4.0.0 included.
    EXPECT_FLOAT_EQ(scenario.residue_surface_biomass, 0.5f);
    // A decomposition_time_50 of 0 is replaced by a value derived from decomposition_time: 120
    // gives 82, the same proportion as the class's initial 60 and 41.
    EXPECT_EQ(scenario.residue_decomposition_time_50, 82);
    EXPECT_TRUE(scenario.organic_matter_and_residue_model.is(
        Organic_matter_and_residue_model_clad::single_SOM_multiple_residues));
  }
  // The counterpart of the cases above: a time_50 of 30 is not zero and stays as given, and V4.4
  // selects a different organic matter model than V4.9.
  write_text(path,
             "[incorporated_residue]\ndecomposition_time=120\ndecomposition_time_50=30\n"
             "[submodels]\norganic_matter_and_residue_model=V4.4\n"
             "[parameter_filenames]\nfixed_management=b.mgt\n");
  Verdano_scenario scenario;
  ASSERT_TRUE(load(scenario, path));
  EXPECT_EQ(scenario.residue_decomposition_time_50, 30);
  EXPECT_TRUE(scenario.organic_matter_and_residue_model.is(
      Organic_matter_and_residue_model_clad::multiple_SOM_multiple_residues));
  // The file held only fixed_management; after saving, both keys carry its name.
  ASSERT_TRUE(save(scenario, path));
  const std::string files = section_of(read_text(path), "parameter_filenames");
  EXPECT_NE(files.find("\nmanagement=b.mgt"), std::string::npos) << files;
  EXPECT_NE(files.find("\nfixed_management=b.mgt"), std::string::npos);
}

}  // namespace

namespace {

TEST(Verdano_scenario, KeepsItsEventsAndReadsEitherDateKey) {
  test_support::Temporary_folder folder;
  const std::string path = (folder.path() / "events.Verdano_scenario").string();
  Verdano_scenario scenario;
  auto *event = new Common_event();
  // Selects the set of keys the event is written with; the section text checked below is in that
  // form.
  event->keys = &Common_event::translator_keys;
  event->ID = "E1";
  event->synchronization.set_actual_date(ORVEX::Date_clad_32(2001120));
  scenario.events.append(event);
  ASSERT_TRUE(save(scenario, path));
  const std::string text = read_text(path);
  EXPECT_NE(text.find("event:count=1\n"), std::string::npos);
  // Events are numbered from 1 in their section names, and ID comes directly after the header.
  EXPECT_NE(text.find("[event:1]\nID=E1\n"), std::string::npos) << text;
  EXPECT_NE(section_of(text, "event:1").find("operation_filename=\nenable_for_model=secondary_only\n"),
            std::string::npos);
  Verdano_scenario reread;
  ASSERT_TRUE(load(reread, path));
  // Stops here on a wrong count, as the comparison of the saved files would then say little about
  // the cause.
  ASSERT_EQ(reread.events.count(), 1u);
  const std::string again = (folder.path() / "again.Verdano_scenario").string();
  ASSERT_TRUE(save(reread, again));
  EXPECT_EQ(read_text(again), text);

  // A new scenario writes both starting_date and start_date; this file has only start_date and
  // stop_date, which must be enough to set the dates.
  write_text(path, "[version]\nmajor=4\nrelease=17\nminor=4\n[simulation]\nstart_date=2005100\nstop_date=2006200\n");
  Verdano_scenario dated;
  ASSERT_TRUE(load(dated, path));
  EXPECT_EQ(dated.start_date, 2005100);
  EXPECT_EQ(dated.stop_date, 2006200);
}

}  // namespace

namespace {

TEST(Verdano_scenario, NewPoolsAddUpAndAnotherUnitsTextIsKept) {
  Verdano_scenario scenario;
  const Organic_matter_initialization_parameters &pools = scenario.organic_matter_initialization;
  // Layers count from 1. The pools of each layer add up to 100: 3 + 2 + 45 + 50 in the top three,
  // 0.5 + 0 + 1 + 98.5 below them.
  for (int layer = 1; layer <= 20; ++layer) {
    const bool top = layer <= 3;
    EXPECT_FLOAT_EQ(pools.microbial_biomass[layer], top ? 3.0f : 0.5f) << layer;
    EXPECT_FLOAT_EQ(pools.labile_SOM[layer], top ? 2.0f : 0.0f) << layer;
    EXPECT_FLOAT_EQ(pools.metastable_SOM[layer], top ? 45.0f : 1.0f) << layer;
    EXPECT_FLOAT_EQ(pools.passive_SOM[layer], top ? 50.0f : 98.5f) << layer;
  }
  EXPECT_EQ(pools.partitioning_mode.get(), 1);

  test_support::Temporary_folder folder;
  const std::string path = folder / "units.Verdano_scenario";
  // The key 1 of this section is the first layer's water content. The units text must come back
  // unchanged on saving, and the number is read as it stands, without conversion.
  write_text(path, "[H2O]\nunits=cm3 H2O/cm3 soil\n1=0.25\n");
  Verdano_scenario read;
  ASSERT_TRUE(load(read, path));
  EXPECT_FLOAT_EQ(read.water_content[1], 0.25f);
  const std::string written = folder / "written.Verdano_scenario";
  ASSERT_TRUE(save(read, written));
  EXPECT_NE(section_of(read_text(written), "H2O").find("\nunits=cm3 H2O/cm3 soil\n"), std::string::npos)
      << section_of(read_text(written), "H2O");
}

}  // namespace
