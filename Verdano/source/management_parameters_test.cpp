/*
 * Checks how Management_parameters is written to and read from .mgt files. save and load go
 * through an ORVEX::VV_File, while write_text and read_text go around it, so a test can plant
 * hand-made input and search the exact bytes that come out. fill supplies one populated record to
 * the round-trip and configparser tests. The other tests start from a new record or from literal
 * file text, and cover defaults, migration, older keys and scaling. Files live in a
 * Temporary_folder that each test creates for itself.
 */
#include "Verdano/source/management_parameters.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Verdano/source/testdata/parameter_file_text.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Verdano::Management_parameters;

// Binary mode keeps line ends as they are on disk, so the multi-line searches for "\n" below see
// the real bytes. A file that cannot be opened gives an empty string, not an error.
std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller loads it. Opening truncates, so a path can be reused, as the loop over older
// versions does.
void write_text(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

bool save(Management_parameters &management, const std::string &path) {
  ORVEX::VV_File file(path.c_str());
  return test_support::write_document(file, management);
}

bool load(Management_parameters &management, const std::string &path) {
  ORVEX::VV_File file(path.c_str());
  return file.get(management);
}

// A management with one event in every list.
void fill(Management_parameters &management) {
  auto *tillage = new Tillage_event();
  tillage->operation.NRCS_field_op = "Plow, moldboard";
  tillage->operation.terminate_crop = true;
  // This is the one event in fill with an actual date; the tests look for it as
  // event_synchronization=actual_date and event_date=2001100.
  tillage->synchronization.set_actual_date(ORVEX::Date_clad_32(2001100));
  management.tillage_events.append(tillage);
  auto *harvest = new Harvest_or_clipping_event();
  harvest->operation.biomass_fate_percents.use = 35;
  harvest->operation.biomass_fate_percents.residue = 64;
  harvest->operation.biomass_fate_percents.root_dead = 100;
  management.harvest_events.append(harvest);
  auto *irrigation = new Irrigation_event();
  irrigation->operation.amount_mm = 25;
  management.irrigation_events.append(irrigation);
  auto *fertilization = new Inorganic_nitrogen_event();
  // The field NO3_N is written under the key NO3_amount, which is why the tests search for
  // NO3_amount=50.
  fertilization->operation.NO3_N = 50;
  fertilization->operation.NH4_N = 50;
  fertilization->operation.ammonium_source.set(Ammonium_source_cowl::ammonium_nitrate);
  management.fertilization_events.append(fertilization);
  auto *biomatter = new Biomatter_application_event();
  biomatter->operation.org_N = 80;
  biomatter->operation.organic_matter_source.set(Organic_matter_source_cowl::wheat_straw);
  management.biomatter_application_events.append(biomatter);
  auto *chemical = new Chemical_event();
  chemical->operation.chemical_name = "salt";
  chemical->operation.concentration = 0.5f;
  management.chemical_events.append(chemical);
  // An event with its default values is enough here: its presence in the list is what produces a
  // numbered section.
  management.automatic_clip_biomass_events.append(new Automatic_clip_biomass_mode_event());
  auto *automatic = new Automatic_irrigation_mode_event();
  automatic->operation.depletion_observe_depth_m = 0.3f;
  management.automatic_irrigation_events.append(automatic);
  management.automatic_N_application_events.append(new Automatic_N_event());
  management.residue_events.append(new Residue_event());
  auto *organic = new Organic_nitrogen_event();
  organic->operation.org_N = 12.5f;
  management.organic_fertilization_events.append(organic);
  // These two fields belong to soil_N_sampling but appear in the file under [automatic_nitrogen],
  // as the configparser test shows.
  management.soil_N_sampling->automatic_N_mode.set(Automatic_N_mode_cowl::balance_based);
  management.soil_N_sampling->split_applications = true;
}

TEST(Management_parameters, ANewRecordHasNoNumberedSectionsAndCountsZero) {
  test_support::Temporary_folder folder;
  const std::string path = (folder.path() / "new.mgt").string();
  Management_parameters management;
  ASSERT_TRUE(save(management, path));
  const std::string text = read_text(path);
  // ":1]" ends the heading of the first event of a list, such as [tillage:1], so one search covers
  // the lists together.
  EXPECT_EQ(text.find(":1]"), std::string::npos) << text;
  for (const char *count : {"tillage:count=0", "harvest:count=0", "organic_fertilization:count=0",
                            "auto_N_application:count=0", "residue:count=0"})
    EXPECT_NE(text.find(count), std::string::npos) << count << "\n" << text;
  EXPECT_NE(text.find("[version]\nmajor=4\nrelease=17\nminor=4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("land_treatment=STRAIGHT"), std::string::npos);
  EXPECT_NE(text.find("crop_management=true"), std::string::npos);
}

// Comparing two files checks every written key at once, including those without an assertion of
// their own. The reread record starts new, so whatever it holds came from the first file or from
// its defaults.
TEST(Management_parameters, IsRereadAndRewrittenIdentical) {
  test_support::Temporary_folder folder;
  const std::string first = (folder.path() / "first.mgt").string();
  const std::string second = (folder.path() / "second.mgt").string();
  Management_parameters management;
  fill(management);
  ASSERT_TRUE(save(management, first));
  Management_parameters reread;
  ASSERT_TRUE(load(reread, first));
  EXPECT_EQ(reread.tillage_events.count(), 1u);
  EXPECT_EQ(reread.organic_fertilization_events.count(), 1u);
  EXPECT_EQ(reread.residue_events.count(), 1u);
  EXPECT_TRUE(reread.soil_N_sampling->split_applications);
  ASSERT_TRUE(save(reread, second));
  EXPECT_EQ(read_text(first), read_text(second));
  const std::string text = read_text(first);
  // Two identical files could both lack the same value, so chosen lines are also looked up in the
  // first one.
  for (const char *line :
       {"[tillage:1]", "[organic_fertilization:1]", "[auto_N_application:1]", "event_synchronization=actual_date",
        "event_date=2001100", "NO3_amount=50", "source=wheat_straw", "enable_for_model=secondary_only",
        // The automatic modes are periodic: begin and end of their period.
        "begin_synchronization=relative_to_simulation_event", "end_relative_to_simulation_event=end",
        "repeat_event=false"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(Management_parameters, OlderFilesAreMigrated) {
  test_support::Temporary_folder folder;
  const std::string path = (folder.path() / "old.mgt").string();
  struct Case {
    const char *version;
    // True where loading must add two harvest events although the text names none. A file without
    // a [version] section is expected to behave like version 3.0.0.
    bool gains_default_harvests;
  } cases[] = {{"[version]\nmajor=3\nrelease=0\nminor=0\n", true},
               {"[version]\nmajor=4\nrelease=17\nminor=4\n", false},
               {"", true}};
  for (const Case &c : cases) {
    // The same body follows each version heading, so the older key split_auto_N_applications must
    // be understood even in a 4.17.4 file.
    write_text(path, std::string(c.version) +
                         "[management]\nland_treatment=CONTOUR\n"
                         "[automatic_nitrogen]\nautomatic_N_mode=balance_based\nsplit_auto_N_applications=true\n");
    Management_parameters management;
    ASSERT_TRUE(load(management, path));
    EXPECT_EQ(management.harvest_events.count(), c.gains_default_harvests ? 2u : 0u) << c.version;
    EXPECT_TRUE(management.land_treatment.is(Land_treatment_labeled::CONTOUR));
    EXPECT_TRUE(management.soil_N_sampling->automatic_N_mode.is(Automatic_N_mode_cowl::balance_based));
    EXPECT_TRUE(management.soil_N_sampling->split_applications);
    // Saved under another name: a save in place that changes nothing writes
    // nothing, and leaves an older file as it is.
    const std::string migrated = (folder.path() / "migrated.mgt").string();
    ASSERT_TRUE(save(management, migrated));
    const std::string text = read_text(migrated);
    EXPECT_NE(text.find("split_N_applications=true"), std::string::npos);
    // The newer key is not a substring of the older one, so this search and the one before it
    // cannot satisfy each other.
    EXPECT_EQ(text.find("split_auto_N_applications"), std::string::npos);
    EXPECT_NE(text.find("major=4\nrelease=17\nminor=4"), std::string::npos);
    if (c.gains_default_harvests) {
      EXPECT_NE(text.find("description=Single harvest based on harvest index"), std::string::npos) << text;
      EXPECT_NE(text.find("description=Harvest event for fruit crop"), std::string::npos);
      EXPECT_NE(text.find("event_phenologic=maturity"), std::string::npos);
    }
  }
}

TEST(Management_parameters, ReadsCountsOlderKeysAndScalesFertilization) {
  test_support::Temporary_folder folder;
  const std::string path = (folder.path() / "keys.mgt").string();
  // The count decides how many events exist: tillage:count=3 with sections for 1 and 2 only must
  // still give three events. Older and newer spellings are mixed on purpose, NO3_amount in one
  // fertilization and NO3_N in the next.
  write_text(path,
             "[version]\nmajor=4\nrelease=17\nminor=4\n"
             "[management]\ntillage:count=3\nharvest:count=1\nfertilization:count=2\nbiomatter_application:count=1\n"
             "[tillage:1]\nNRCS_field_op=Subsoiler\n[tillage:2]\nsync=after_planting\n"
             "[harvest:1]\nharvest_amount_mode=retain_GAI\nretain_GAI=2\nclipping_fate=graze\n"
             "[fertilization:1]\nNO3_amount=40\nNH4_N=10\n[fertilization:2]\nNO3_N=20\n"
             "[biomatter_application:1]\norg_N=30\nNH3_amount=8\n");
  Management_parameters management;
  ASSERT_TRUE(load(management, path));
  ASSERT_EQ(management.tillage_events.count(), 3u);
  // get_at counts from 0 and sections from 1, so index 1 is [tillage:2], the section with
  // sync=after_planting.
  auto *second = dynamic_cast<Tillage_event *>(management.tillage_events.get_at(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->synchronization.V3_synchronization.get(), 2);
  EXPECT_TRUE(second->synchronization.mode.is(Synchronization_mode_clad::relative_to_simulation_event));
  auto *third = dynamic_cast<Tillage_event *>(management.tillage_events.get_at(2));
  ASSERT_NE(third, nullptr);
  // The third event has no section, so these are the defaults of a tillage operation.
  EXPECT_FLOAT_EQ(third->operation.dust_mulch_depth_cm, 10);
  EXPECT_EQ(third->operation.dust_mulch_effective_days, 30);
  EXPECT_FLOAT_EQ(third->operation.sand_oxidation, 1.5f);
  auto *harvest = dynamic_cast<Harvest_or_clipping_event *>(management.harvest_events.get_at(0));
  ASSERT_NE(harvest, nullptr);
  EXPECT_FLOAT_EQ(harvest->operation.min_retain_GAI, 2);
  auto *fertilization = dynamic_cast<Inorganic_nitrogen_event *>(management.fertilization_events.get_at(0));
  ASSERT_NE(fertilization, nullptr);
  EXPECT_FLOAT_EQ(fertilization->operation.NO3_N, 40);
  auto *biomatter = dynamic_cast<Biomatter_application_event *>(management.biomatter_application_events.get_at(0));
  ASSERT_NE(biomatter, nullptr);
  EXPECT_FLOAT_EQ(biomatter->operation.NH3_N, 8);

  // The result 3 matches two fertilization events plus one biomatter application. Amounts are
  // halved in place, 40 to 20 and 8 to 4, which is why the pointers fetched earlier are read again
  // afterwards.
  EXPECT_EQ(management.scale_fertilization(0.5f), 3u);
  EXPECT_FLOAT_EQ(fertilization->operation.NO3_N, 20);
  EXPECT_FLOAT_EQ(fertilization->operation.NH4_N, 5);
  EXPECT_FLOAT_EQ(biomatter->operation.org_N, 15);
  EXPECT_FLOAT_EQ(biomatter->operation.NH3_N, 4);

  ASSERT_TRUE(save(management, path));
  const std::string text = read_text(path);
  // The leading newline ties the search to the start of a line, so a longer key that merely ends
  // in one of these spellings does not count.
  for (const char *gone : {"retain_GAI=", "clipping_fate", "NH3_amount", "sync=after_planting"})
    EXPECT_EQ(text.find(std::string("\n") + gone), std::string::npos) << gone;
  EXPECT_NE(text.find("\nNH3_N=4"), std::string::npos) << text;
}

}  // namespace

namespace {

using test_support::configparser_dump;

// Reads the saved file with a parser other than VV_File, so that a mistake shared by saving and
// loading cannot hide.
TEST(Management_parameters, IsReadByConfigparserAsWritten) {
  test_support::Temporary_folder folder;
  const std::string path = (folder.path() / "outside.mgt").string();
  Management_parameters management;
  fill(management);
  ASSERT_TRUE(save(management, path));
  const std::string dump = configparser_dump(path);
  // Each expected text is section/key=value and ends in a newline, which pins the whole value:
  // count=1 would not match count=10. Here the amount must have all eight decimals, where the
  // round-trip test accepts any text starting with 50.
  for (const char *line :
       {"management/tillage:count=1\n", "management/organic_fertilization:count=1\n", "version/major=4\n",
        "tillage:1/NRCS_field_op=Plow, moldboard\n", "tillage:1/terminate_crop=true\n",
        "tillage:1/event_date=2001100\n", "fertilization:1/ammonium_source=ammonium_nitrate\n",
        "fertilization:1/NO3_amount=50.00000000\n", "harvest:1/biomass_fate=harvest_once\n",
        "chemical:1/chemical=salt\n", "automatic_nitrogen/automatic_N_mode=balance_based\n",
        "automatic_nitrogen/split_N_applications=true\n", "soil_N_sampling/sync=no_sync\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump.substr(0, 2000);
}

}  // namespace
