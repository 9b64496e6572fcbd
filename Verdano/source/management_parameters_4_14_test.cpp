/*
 * Checks the version 4.14 management record through files on disk: a record is filled in memory or
 * a text is put in a temporary folder, then it is saved, loaded and compared. Saving and loading
 * open a file object of their own each time, so only the text on disk passes from the writing
 * record to the reading one. What is written is judged both as raw text and as the
 * section/key=value dump of a second parser, configparser. Version-3 input is loaded in the same
 * way, and the tests then look at the converted events rather than at the old entries.
 */
#include "Verdano/source/management_parameters_4_14.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Verdano/source/field_operation.h"
#include "Verdano/source/testdata/parameter_file_text.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using version4_14::Management_parameters;
using M = Synchronization_mode_clad;

// A file that cannot be read gives an empty string instead of stopping the test, so an absent
// golden file shows up as a text mismatch.
std::string read_text(const std::string &path) { return test_support::read_file(path).value_or(""); }

// The record is not const because setting up for writing works on the record itself. A test can
// therefore save the same record twice to see whether the first set-up left something behind.
bool save(Management_parameters &management, const std::string &path) {
  ORVEX::VV_File file(path.c_str());
  return test_support::write_document(file, management);
}

// Reads into the record as it stands, without clearing it here, so each test passes a newly made
// record.
bool load(Management_parameters &management, const std::string &path) {
  ORVEX::VV_File file(path.c_str());
  return file.get(management);
}

using test_support::configparser_dump;

// The index counts from zero while the file's sections count from one: index 1 is the event of
// [irrigation:2]. The cast gives null when the event is of another class, so a pointer that
// depends on what was read is best asserted before it is used.
template <class Event>
Event *event_at(Common_event_list &events, uint32_t index) {
  return dynamic_cast<Event *>(events.get_at(index));
}

// The management file the run controller writes for one irrigation level.
void add_irrigations(Management_parameters &management) {
  // Both amounts are exact in binary, so the eight decimals in the file (12.50000000) are the
  // stored value and the round trip loses nothing.
  const struct {
    int32_t date;
    float amount;
  } days[] = {{2005152, 25}, {2005166, 12.5f}};
  int number = 0;
  for (const auto &day : days) {
    auto *event = version4_14::new_event<Irrigation_event>();
    // The counter is raised before use, so the IDs start at "irrigation 1" and agree with the
    // section numbers.
    event->ID = "irrigation " + std::to_string(++number);
    event->synchronization.set_actual_date(ORVEX::Date_clad_32(day.date));
    event->operation.amount_mm = day.amount;
    // The list receives the raw pointer and nothing here deletes it, so each event needs its own
    // allocation.
    management.irrigation_events.append(event);
  }
}

TEST(Management_parameters, Version4_14IrrigationFileMatchesTheGoldenAndConfigparser) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "irrigation.mgs";
  Management_parameters management;
  add_irrigations(management);
  ASSERT_TRUE(save(management, path));
  const std::string written = read_text(path);
  // Comparing the whole text catches a change in entry order, spacing or caption that the key
  // searches below would let through.
  EXPECT_EQ(written, read_text(TESTDATA_DIR "/irrigation.mgs"));
  const std::string dump = configparser_dump(path);
  // The strings are searched as parts of the dump. One that ends in a newline fixes the whole
  // value, so count=2 does not match count=20; one that ends in "=" asks only that the key is
  // there.
  for (const char *line :
       {"version/major=4\n", "version/release=14\n", "version/minor=13\n", "management/irrigation:count=2\n",
        "management/tillage:count=0\n",
        "irrigation:1/max_application=200.00000000 Irrigation system maximum application capacity\n",
        "irrigation:1/event_date=2005152\n", "irrigation:2/amount=12.50000000\n",
        "irrigation:1/application_mode=fixed_amount\n", "irrigation:1/enable_for_model=secondary_only\n",
        "automatic_nitrogen/automatic_NO3_mode=", "soil_N_sampling/sync=no_sync\n", "Pelorin/Pelorin_support=false\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  // The raw text and the dump are searched together because some of these strings can occur in
  // just one of them: "[harvest]" has the file's brackets, "management/automatic_irrigation=" has
  // the dump's slash.
  for (const char *absent :
       {"carbon_footprint", "clipping", "automatic_clipping", "clipping_fate", "[harvest]",
        "split_auto_NO3_applications", "wetting", "management/automatic_irrigation=", "automatic_irrigation_period"})
    EXPECT_EQ((written + dump).find(absent), std::string::npos) << absent;

  // Read, write, read: the same file.
  Management_parameters again;
  ASSERT_TRUE(load(again, path));
  ASSERT_EQ(again.irrigation_events.count(), 2u);
  EXPECT_FLOAT_EQ(event_at<Irrigation_event>(again.irrigation_events, 1)->operation.amount_mm, 12.5f);
  EXPECT_TRUE(again.harvest_events.is_empty());  // a version-4 file gets no default harvest
  // Saving the loaded record and comparing it with the first text shows that reading neither drops
  // an entry nor fills one in differently.
  const std::string second = folder / "second.mgs";
  ASSERT_TRUE(save(again, second));
  EXPECT_EQ(read_text(second), written);
}

TEST(Management_parameters, Version4_14ConvertsAVersion3File) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "old.mgt";
  // The script gets the folder as its argument and puts the version-3 files there. Its outcome is
  // not looked at here; a file that was not made shows up in the load assertions for old.mgt and
  // no_harvest.mgt.
  test_support::run_program({"/usr/bin/python3", TESTDATA_DIR "/make_version3_management.py", folder.path()});
  Management_parameters management;
  ASSERT_TRUE(load(management, path));
  // The record keeps the version it read, here 0, even after its events were converted. Saving
  // still writes this build's own version, as the search for minor=13 at the end shows.
  EXPECT_EQ(management.file_version.major, 0);

  // The tillage: a stage after planting, described by its SCS code.
  auto *tillage = event_at<Tillage_event>(management.tillage_events, 0);
  ASSERT_NE(tillage, nullptr);
  EXPECT_EQ(tillage->synchronization.mode.get(), M::after_normal_crop_growth_stage);
  EXPECT_EQ(tillage->synchronization.normal_crop_stage.get(), 0);  // sowing
  EXPECT_EQ(tillage->synchronization.offset, 5);
  // The expected text is taken from the same table by code 15, so a reworded table entry does not
  // break the test.
  EXPECT_EQ(tillage->operation.description, Verdano::field_operation_description(15));

  // The clipping joins the harvests; with a harvest there is no default one.
  ASSERT_EQ(management.harvest_events.count(), 1u);
  auto *clipping = event_at<Harvest_or_clipping_event>(management.harvest_events, 0);
  ASSERT_NE(clipping, nullptr);
  const Verdano::Biomass_fate_percents &fate = clipping->operation.biomass_fate_percents;
  // The three shares add up to 100. The 70 left alive is the part not trimmed, and the trimmed 30
  // is divided evenly between residue on the surface and removal.
  EXPECT_EQ(fate.residue, 15);
  EXPECT_EQ(fate.dispose, 15);
  EXPECT_EQ(fate.live, 70);
  EXPECT_EQ(clipping->operation.harvest_fate_mode.get(), Harvest_fate_mode_cowl::clipping);
  EXPECT_FLOAT_EQ(clipping->operation.min_LAI, 0);
  EXPECT_FALSE(clipping->operation.terminate_crop);
  EXPECT_EQ(clipping->operation.description, "Clipping (no terminate)");
  EXPECT_EQ(clipping->synchronization.normal_crop_stage.get(), 4);  // flowering

  // Without harvests: both default harvests.
  Management_parameters no_harvest;
  // The default harvests depend on the harvest list being empty once the clippings have joined it.
  // The first file ends with its one clipping and no default, this one ends with the two defaults.
  ASSERT_TRUE(load(no_harvest, folder / "no_harvest.mgt"));
  ASSERT_EQ(no_harvest.harvest_events.count(), 2u);
  // This file's tillage takes the other branch of the conversion: it is placed before planting,
  // where the first file's tillage is placed 5 days after a stage.
  EXPECT_EQ(event_at<Tillage_event>(no_harvest.tillage_events, 0)->synchronization.mode.get(), M::before_planting);
  auto *by_index = event_at<Harvest_or_clipping_event>(no_harvest.harvest_events, 0);
  auto *fruit = event_at<Harvest_or_clipping_event>(no_harvest.harvest_events, 1);
  ASSERT_TRUE(by_index && fruit);
  EXPECT_EQ(by_index->operation.description, "Single harvest based on harvest index");
  EXPECT_TRUE(by_index->operation.terminate_crop);
  EXPECT_EQ(by_index->operation.biomass_fate_percents.dead, 100);
  EXPECT_EQ(by_index->synchronization.mode.get(), M::after_normal_crop_growth_stage);
  EXPECT_EQ(by_index->synchronization.offset, 10);
  // The label is appended to the string, not assigned, so each stage needs an empty string of its
  // own. Comparing labels rather than numbers also checks that the chosen stage still has its name
  // under this build's declarations.
  std::string stage, fruit_stage;
  by_index->synchronization.normal_crop_stage.append_label_to(stage);
  EXPECT_EQ(stage, "maturity");
  EXPECT_EQ(fruit->operation.description, "Harvest event for fruit crop");
  EXPECT_EQ(fruit->synchronization.mode.get(), M::after_fruit_tree_growth_stage);
  fruit->synchronization.fruit_tree_stage.append_label_to(fruit_stage);
  EXPECT_EQ(fruit_stage, "maturity");
  EXPECT_EQ(fruit->operation.biomass_fate_percents.live, 100);
  EXPECT_TRUE(fruit->period->repeat_event);
  EXPECT_EQ(fruit->period->event_repetitions, 32767);

  // Organic fertilization: decomposition time 60 gives 41 days to half.
  auto *organic = event_at<Organic_nitrogen_event>(management.organic_fertilization_events, 0);
  ASSERT_NE(organic, nullptr);
  // Worked through: 1 - 1/60 = 0.98333, -ln of that is 0.016807, and 0.693147 / 0.016807 = 41.24,
  // which is truncated to 41.
  EXPECT_EQ(organic->operation.decomposition_time_50, 41);
  EXPECT_EQ(organic->operation.description, "Organic fertilization");
  auto *irrigation = event_at<Irrigation_event>(management.irrigation_events, 0);
  ASSERT_NE(irrigation, nullptr);
  EXPECT_EQ(irrigation->synchronization.mode.get(), M::actual_date);
  EXPECT_EQ(irrigation->synchronization.get_stored_date(), 1998120);
  EXPECT_EQ(irrigation->operation.description, "Irrigation");
  // The automatic irrigation switched off is dropped.
  EXPECT_TRUE(management.automatic_irrigation_events.is_empty());

  // Written in the current form.
  const std::string written_path = folder / "new.mgt";
  // The converted record is saved directly, without loading it again, so this also shows that the
  // reading aids of the old file leave no entries behind. The clipping now counts as the one
  // harvest and has no section of its own.
  ASSERT_TRUE(save(management, written_path));
  const std::string written = read_text(written_path);
  EXPECT_NE(written.find("minor=13"), std::string::npos);
  EXPECT_EQ(written.find("[clipping"), std::string::npos);
  EXPECT_NE(written.find("harvest:count=1"), std::string::npos);
}

TEST(Management_parameters, Version4_14KeepsHarvestTerminationAndReadsAutomaticIrrigationOfVersion3) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "h.mgt";
  Management_parameters management;
  auto *harvest = version4_14::new_event<Harvest_or_clipping_event>();
  harvest->operation.terminate_crop = true;
  management.harvest_events.append(harvest);
  // Setting up for writing must not reset the crop termination that the event already holds. Both
  // saves go to the same path, so the text searched below comes from the second set-up.
  ASSERT_TRUE(save(management, path));
  ASSERT_TRUE(save(management, path));  // a second set-up changes nothing
  EXPECT_NE(read_text(path).find("terminate_crop=true"), std::string::npos);
  Management_parameters again;
  ASSERT_TRUE(load(again, path));
  EXPECT_TRUE(event_at<Harvest_or_clipping_event>(again.harvest_events, 0)->operation.terminate_crop);

  // Without a [version] section the text is read as a version-3 file. The switch in [management]
  // is what produces the event, and the period section supplies its parameters, such as the 80
  // checked below.
  const std::string old =
      folder.write("old.mgt",
                   "[management]\nautomatic_irrigation=true\n[automatic_irrigation_period_1]\nmax_application=80\n"
                   "end_synchronization=relative_to_simulation_event\n");
  Management_parameters version3;
  ASSERT_TRUE(load(version3, old));
  ASSERT_EQ(version3.automatic_irrigation_events.count(), 1u);
  auto *automatic = event_at<Automatic_irrigation_mode_event>(version3.automatic_irrigation_events, 0);
  EXPECT_FLOAT_EQ(automatic->operation.max_application_mm, 80);
  EXPECT_EQ(automatic->operation.description, "Automatic irrigation enabled");

  // The event's own entries of a version-3 file are those of "management".
  const std::string own =
      folder.write("own.mgt",
                   "[management]\nautomatic_irrigation=true\nID=old automatic\ncontingency=postpone\nchecked=true\n"
                   "[automatic_irrigation_period_1]\nID=not here\nmax_application=60\n");
  Management_parameters with_own;
  ASSERT_TRUE(load(with_own, own));
  ASSERT_EQ(with_own.automatic_irrigation_events.count(), 1u);
  automatic = event_at<Automatic_irrigation_mode_event>(with_own.automatic_irrigation_events, 0);
  // The period section holds an ID too, "not here". Finding "old automatic" shows that the event's
  // own entries came from [management], while the 60 checked below shows that the parameters came
  // from the period section.
  EXPECT_EQ(automatic->ID, "old automatic");
  // The label "postpone" is stored as number 1.
  EXPECT_EQ(automatic->contingency.get(), 1);
  EXPECT_TRUE(automatic->checked);
  EXPECT_FLOAT_EQ(automatic->operation.max_application_mm, 60);
  // Written, it is an event of the list like any other.
  const std::string path_own = folder / "own_written.mgs";
  ASSERT_TRUE(save(with_own, path_own));
  const std::string written = read_text(path_own);
  // Header and ID are searched as one string, so the ID has to be the first entry of the section.
  // The two searches after it make sure that the old period section is not written as well.
  EXPECT_NE(written.find("[automatic_irrigation:1]\nID=old automatic\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("automatic_irrigation_1]"), std::string::npos) << written;
  EXPECT_EQ(written.find("automatic_irrigation_period_1"), std::string::npos) << written;
}

TEST(Management_parameters, Version4_14DamagedFilesGiveWhatTheyHold) {
  test_support::Temporary_folder folder;
  // Each text is damaged or unusual in its own way: a count of 9 with a single section, a file
  // that ends in the middle of a key, labels that no list knows, and a byte order mark with CRLF
  // line ends and a label in capitals. Loading has to succeed each time, and the number of events
  // follows the count entry, not the sections found.
  const struct {
    const char *text;
    uint32_t irrigations;
  } cases[] = {
      // A count above the sections: the missing events take their defaults.
      {"[version]\nmajor=4\n[management]\nirrigation:count=9\n[irrigation:1]\namount=5\n", 9},
      {"[version]\nmajor=4\n[management]\nirrigation:count=1\n[irrigation:1]\namou", 1},
      {"[version]\nmajor=4\n[management]\nirrigation:count=1\n[irrigation:1]\nevent_synchronization=nonsense\n"
       "application_mode=??\n",
       1},
      {"\xEF\xBB\xBF[version]\r\nmajor=4\r\n[management]\r\nland_treatment=TERRACE\r\n", 0},
  };
  for (const auto &c : cases) {
    Management_parameters management;
    // A failed expectation lets the loop go on, so one bad text does not hide the results of the
    // others.
    EXPECT_TRUE(load(management, folder.write("d.mgt", c.text))) << c.text;
    EXPECT_EQ(management.irrigation_events.count(), c.irrigations) << c.text;
  }
}

}  // namespace

namespace {

// A tillage section carries the dust-mulch and oxidation entries; a residue
// section of this build only the identity and field-operation entries.
TEST(Management_parameters, Version4_14TillageAndResidueEntries) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "field.mgs";
  Management_parameters management;
  management.tillage_events.append(version4_14::new_event<Tillage_event>());
  management.residue_events.append(version4_14::new_event<Residue_event>());
  ASSERT_TRUE(save(management, path));
  const std::string dump = configparser_dump(path);
  // The first four keys belong to both sections, the last six to the tillage alone.
  for (const char *key : {"SCS_code", "NRCS_field_op", "terminate_crop", "OP_ID", "dust_mulch", "dust_mulch_depth",
                          "dust_mulch_effective_days", "dust_mulch_intensity", "sand_oxidation", "clay_oxidation"}) {
    // The closing "=" makes the key complete: without it "dust_mulch" would also be found in
    // "dust_mulch_depth".
    const std::string tillage = std::string("tillage:1/") + key + "=";
    const std::string residue = std::string("residue:1/") + key + "=";
    EXPECT_NE(dump.find(tillage), std::string::npos) << tillage;
    // True for a key that contains neither "dust" nor "oxidation": OP_ID gives true and must be in
    // the residue section, dust_mulch_depth gives false and must be missing from it.
    const bool field_entry = std::string_view(key).find("dust") == std::string_view::npos &&
                             std::string_view(key).find("oxidation") == std::string_view::npos;
    EXPECT_EQ(dump.find(residue) != std::string::npos, field_entry) << residue;
  }
  Management_parameters again;
  ASSERT_TRUE(load(again, path));
  EXPECT_EQ(again.residue_events.count(), 1u);
}

}  // namespace

namespace {

// An inorganic fertilization of this build: the amounts keyed NO3_amount and
// NH4_amount only; the newer NO3_N and NH4_N keys are not read.
TEST(Management_parameters, Version4_14InorganicNitrogenEntries) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "n.mgs";
  Management_parameters management;
  auto *event = version4_14::new_event<Inorganic_nitrogen_event>();
  // The fields have the newer names while the file uses the older keys, so these two values must
  // come out as NO3_amount=40 and NH4_amount=10.
  event->operation.NO3_N = 40;
  event->operation.NH4_N = 10;
  management.fertilization_events.append(event);
  ASSERT_TRUE(save(management, path));
  const std::string text = read_text(path);
  // The cut runs from this header to the end of the file, so the checks for missing keys cover
  // whatever follows the section too.
  const std::string section = text.substr(text.find("[fertilization:1]"));
  // The entries are compared as one unbroken run, which fixes their order and leaves no room for
  // another entry between them.
  EXPECT_NE(section.find("SCS_code=0\nNO3_amount=40.00000000\nNH4_amount=10.00000000\nammonium_source=urea\n"
                         "NH4_appl_method=surface_broadcast\nNH4_volatilization_calculated=true\n"
                         "NH4_volatilization=0.00000000\n"),
            std::string::npos)
      << section;
  EXPECT_EQ(section.find("NO3_N="), std::string::npos) << section;
  EXPECT_EQ(section.find("NH4_N="), std::string::npos) << section;
  const std::string dump = configparser_dump(path);
  EXPECT_NE(dump.find("fertilization:1/NO3_amount=40.00000000\n"), std::string::npos) << dump;

  // In the second case the keys are not known to this build. They are passed over without failing
  // the load, and both amounts stay at 0.
  const struct {
    const char *lines;
    float NO3, NH4;
  } cases[] = {
      {"NO3_amount=12\nNH4_amount=3\n", 12, 3},
      {"NO3_N=12\nNH4_N=3\n", 0, 0},
  };
  for (const auto &c : cases) {
    const std::string file = folder.write(
        "read.mgs",
        std::string("[version]\nmajor=4\n[management]\nfertilization:count=1\n[fertilization:1]\n") + c.lines);
    Management_parameters read;
    ASSERT_TRUE(load(read, file));
    auto *read_event = event_at<Inorganic_nitrogen_event>(read.fertilization_events, 0);
    ASSERT_NE(read_event, nullptr) << c.lines;
    EXPECT_FLOAT_EQ(read_event->operation.NO3_N, c.NO3) << c.lines;
    EXPECT_FLOAT_EQ(read_event->operation.NH4_N, c.NH4) << c.lines;
  }
}

}  // namespace

namespace {

// The manure operations of this build: the ammonia keyed NH3_amount, no water
// or solids entries, the organic source keyed org_N_source (organic
// fertilization only, its own labels).
TEST(Management_parameters, Version4_14OrganicNitrogenEntries) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "o.mgs";
  Management_parameters management;
  auto *organic = version4_14::new_event<Organic_nitrogen_event>();
  organic->operation.NH3_N = 7;
  management.organic_fertilization_events.append(organic);
  management.biomatter_application_events.append(version4_14::new_event<Biomatter_application_event>());
  ASSERT_TRUE(save(management, path));
  const std::string dump = configparser_dump(path);
  // A line with a section name speaks of that event alone, while one that begins with "/" covers
  // the key in every section. The slash also keeps "/source=" from matching "org_N_source=".
  const struct {
    const char *line;
    bool present;
  } cases[] = {
      {"organic_fertilization:1/NH3_amount=7.00000000 ", true},
      {"organic_fertilization:1/org_N_source=swine\n", true},
      {"organic_fertilization:1/long_term_org_N_volatilization=0.00000000\n", true},
      {"organic_fertilization:1/decomposition_time=0\n", true},
      {"biomatter_application:1/NH3_amount=", true},
      {"biomatter_application:1/biomatter=", true},
      {"biomatter_application:1/org_N_source=", false},
      {"/NH3_N=", false},
      {"/source=", false},
      {"/total_solids=", false},
      {"/water_depth=", false},
      {"/water_volume=", false},
  };
  for (const auto &c : cases) EXPECT_EQ(dump.find(c.line) != std::string::npos, c.present) << c.line << dump;

  const std::string file = folder.write("read.mgs",
                                        "[version]\nmajor=4\n[management]\norganic_fertilization:count=1\n"
                                        "[organic_fertilization:1]\norg_N_source=beef_aged_2.5\nNH3_amount=3\n");
  Management_parameters read;
  ASSERT_TRUE(load(read, file));
  auto *read_event = event_at<Organic_nitrogen_event>(read.organic_fertilization_events, 0);
  ASSERT_NE(read_event, nullptr);
  // The label is stored as number 9. It differs from the "swine" that a new event writes above, so
  // the check cannot pass on a value that was left unread.
  EXPECT_EQ(read_event->operation.org_N_source.get(), 9);
  EXPECT_FLOAT_EQ(read_event->operation.NH3_N, 3);
}

}  // namespace

namespace {

// A harvest section of this build, in that build's order of the entries.
TEST(Management_parameters, Version4_14HarvestEntriesInOrder) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "h.mgs";
  Management_parameters management;
  management.harvest_events.append(version4_14::new_event<Harvest_or_clipping_event>());
  ASSERT_TRUE(save(management, path));
  const std::string dump = configparser_dump(path);
  std::string keys;
  // Collects the keys in the order of the dump, each followed by a space: "harvest:1/SCS_code=89"
  // adds "SCS_code ". The next search starts one character further on, otherwise it would find the
  // same place again.
  for (std::size_t at = dump.find("harvest:1/"); at != std::string::npos; at = dump.find("harvest:1/", at + 1)) {
    const std::size_t start = at + std::string("harvest:1/").size();
    keys += dump.substr(start, dump.find('=', start) - start) + " ";
  }
  EXPECT_NE(keys.find("SCS_code min_LAI min_biomass reserve_biomass biomass_fate percent_N_as_OM percent_N_as_NH3 "
                      "legumes harvest_amount_mode remove_amount accept_less min_retain_GAI max_retain_GAI use graze "
                      "return_as_manure dispose residue live dead root_dead root_loss root_live "),
            std::string::npos)
      << keys;
  // The leading space, together with the trailing one in "retain_GAI ", stands for whole keys.
  // Without it the search would hit min_retain_GAI and max_retain_GAI, which do belong in the
  // section.
  for (const char *read_only : {"trim_biomass_removed", "clipping_fate", "trim_removed_to_surface", "retain_GAI "})
    EXPECT_EQ(keys.find(std::string(" ") + read_only), std::string::npos) << keys;
}

}  // namespace

namespace {

// Returns the section's keys in dump order, each followed by a space, so that callers can search
// for a run of neighbouring keys. The first key has no space before it, and a section that is not
// in the dump gives an empty string.
std::string keys_of_section(const std::string &dump, const std::string &section) {
  std::string keys;
  const std::string prefix = section + "/";
  for (std::size_t at = dump.find(prefix); at != std::string::npos; at = dump.find(prefix, at + 1)) {
    // A match counts only at the start of a line. Otherwise "irrigation:1/" would also be found
    // inside "automatic_irrigation:1/" and mix the keys of two sections.
    if (at != 0 && dump[at - 1] != '\n') continue;
    const std::size_t start = at + prefix.size();
    keys += dump.substr(start, dump.find('=', start) - start) + " ";
  }
  return keys;
}

// The kinds of this build's operations: the 4.14 table's codes and captions
// in their labels and logs; the automatic clip mode stores the harvest kind.
TEST(Management_parameters, Version4_14OperationsReportTheKindsOfTheirTable) {
  auto *split = version4_14::new_event<Automatic_N_event>();
  auto *clipping = version4_14::new_event<Automatic_clip_biomass_mode_event>();
  auto *harvest = version4_14::new_event<Harvest_or_clipping_event>();
  auto *irrigation = version4_14::new_event<Automatic_irrigation_mode_event>();
  Management_parameters management;
  management.automatic_N_application_events.append(split);
  management.automatic_clip_biomass_events.append(clipping);
  management.harvest_events.append(harvest);
  management.automatic_irrigation_events.append(irrigation);
  // This refers to the record's own operation, so the modes set through it further down change the
  // record, and the reference is good only while the record exists.
  Verdano::N_application_soil_observation_mode &sampling = *management.soil_N_sampling;
  // The type is the number from this build's table, the stored one is the kind that get_op_kind
  // answers. They differ where the table does: automatic clipping is 17 but stored as 2, soil
  // sampling is 11 but stored as 15.
  const struct {
    const Verdano::Operation *operation;
    int32_t type, stored;
    const char *caption;
    bool labelled = true;  // the label starts with the caption
  } cases[] = {
      {&split->operation, 15, 15, "Auto nitrogen mode: NO3 split application"},
      {&clipping->operation, 17, 2, "Auto clip biomass mode"},
      {&harvest->operation, 2, 2, "Harvest"},
      {&irrigation->operation, 10, 10, "Auto irrigation mode"},
      {&sampling, 11, 15, "Auto nitrogen mode: optimal", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.operation->get_type(), c.type);
    EXPECT_EQ(c.operation->get_op_kind(), c.stored);
    std::string label;
    c.operation->describe(label);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the label begins with the caption and a colon. For the sampling operation the answer has to
    // be no.
    EXPECT_EQ(label.rfind(std::string(c.caption) + ":", 0) == 0, c.labelled) << label;
    std::ostringstream log;
    c.operation->log_identification(log);
    EXPECT_NE(log.str().find(std::string("type=") + c.caption + "\n"), std::string::npos) << log.str();
  }
  const struct {
    int32_t mode, type;
    const char *caption;
  } modes[] = {{Automatic_N_mode_cowl::balance_based, 13, "Auto nitrogen mode: NO3 balanced based"},
               {Automatic_N_mode_cowl::local_calibration, 14, "Auto nitrogen mode: NO3 local calibration"},
               {Automatic_N_mode_cowl::disabled, 11, "Auto nitrogen mode: optimal"}};
  for (const auto &m : modes) {
    // Type and caption follow the mode that is set at the moment: the same object answers 13, then
    // 14, then 11 as the loop changes it.
    sampling.automatic_N_mode.set(m.mode);
    EXPECT_EQ(sampling.get_type(), m.type);
    EXPECT_EQ(sampling.type_caption(), m.caption);
  }
  // The newer build keeps its own numbers.
  EXPECT_EQ(Verdano::Auto_clip_biomass_mode().get_type(), 16);
  EXPECT_EQ(Verdano::N_application_soil_observation_mode().get_type(), 15);
}

// Harvests, automatic clipping and split applications write the SCS code
// their query answers; the automatic clipping writes every harvest entry in
// this build's order before its own four numbers.
TEST(Management_parameters, Version4_14ClippingEntriesAndSCSCodesWritten) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "clip.mgs";
  Management_parameters management;
  auto *clipping = version4_14::new_event<Automatic_clip_biomass_mode_event>();
  // Set to a value that the dump can be searched for, since the set-up for writing must leave it
  // as it is.
  clipping->operation.terminate_crop = true;
  management.automatic_clip_biomass_events.append(clipping);
  management.harvest_events.append(version4_14::new_event<Harvest_or_clipping_event>());
  management.automatic_N_application_events.append(version4_14::new_event<Automatic_N_event>());
  management.tillage_events.append(version4_14::new_event<Tillage_event>());
  ASSERT_TRUE(save(management, path));
  const std::string dump = configparser_dump(path);
  const std::string keys = keys_of_section(dump, "auto_clip_biomass:1");
  EXPECT_NE(keys.find("OP_ID terminate_crop NRCS_field_op SCS_code min_LAI min_biomass reserve_biomass biomass_fate "
                      "percent_N_as_OM percent_N_as_NH3 legumes harvest_amount_mode remove_amount accept_less "
                      "min_retain_GAI max_retain_GAI use graze return_as_manure dispose residue live dead root_dead "
                      "root_loss root_live adj_rel_growth max_LAI max_biomass after_flowering "),
            std::string::npos)
      << keys;
  for (const char *read_only : {"trim_biomass_removed", "clipping_fate", "trim_removed_to_surface", "retain_GAI "})
    EXPECT_EQ(keys.find(std::string(" ") + read_only), std::string::npos) << read_only;
  // Set up for writing twice, its crop termination stays as set.
  EXPECT_NE(dump.find("auto_clip_biomass:1/terminate_crop=true\n"), std::string::npos) << dump;
  // A split application of this build holds its share alone.
  EXPECT_NE(
      keys_of_section(dump, "auto_NO3_application:1").find(" OP_ID terminate_crop NRCS_field_op SCS_code percent "),
      std::string::npos)
      << dump;
  for (const char *newer : {"NO3_N", "NH4_N", "ammonium_source", "NH4_volatilization"})
    EXPECT_EQ(dump.find(std::string("auto_NO3_application:1/") + newer + "="), std::string::npos) << newer;
  // The test sets no SCS code on these events. The 89 and 111 therefore come from the operations'
  // own answers, while the tillage writes the 0 it holds.
  for (const char *line : {"auto_clip_biomass:1/SCS_code=89\n", "harvest:1/SCS_code=89\n",
                           "auto_NO3_application:1/SCS_code=111\n", "tillage:1/SCS_code=0\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;

  Management_parameters again;
  ASSERT_TRUE(load(again, path));
  auto *read = event_at<Automatic_clip_biomass_mode_event>(again.automatic_clip_biomass_events, 0);
  ASSERT_NE(read, nullptr);
  // Neither number was set above, so the limits an event is made with come through writing and
  // reading unchanged.
  EXPECT_FLOAT_EQ(read->operation.max_retain_GAI, 20);
  EXPECT_FLOAT_EQ(read->operation.max_biomass, 4000);
  EXPECT_EQ(read->operation.get_SCS_code(), 89);
  const std::string second = folder / "second.mgs";
  ASSERT_TRUE(save(again, second));
  EXPECT_EQ(read_text(second), read_text(path));
}

TEST(Management_parameters, Version4_14SetsTheClippingCriteriaOfAVersion3File) {
  test_support::Temporary_folder folder;
  struct Case {
    const char *entries;  // in the automatic clipping's section, over adj_rel_growth=1 and zeros
    bool adj_rel_growth, max_LAI, max_biomass, after_flowering;
  };
  // The cases sit on both sides of each limit. The growth factor counts from a distance of 0.0001
  // to 1 in either direction: 1.0001 and 0.9999 switch it on, 1.00009 does not. The leaf area
  // limit counts from a size of 0.0001, also when negative, and the biomass limit from 0.000001,
  // so 0.0000009 stays off. The days after flowering count when they are not 0.
  const Case cases[] = {
      {"", false, false, false, false},
      {"adj_rel_growth=1.0001\n", true, false, false, false},
      {"adj_rel_growth=0.9999\n", true, false, false, false},
      {"adj_rel_growth=1.00009\n", false, false, false, false},
      {"adj_rel_growth=0.5\n", true, false, false, false},
      {"max_LAI=0.0001\n", false, true, false, false},
      {"max_LAI=0.00009\n", false, false, false, false},
      {"max_LAI=-0.0001\n", false, true, false, false},
      {"max_LAI=5\n", false, true, false, false},
      {"max_biomass=0.000001\n", false, false, true, false},
      {"max_biomass=0.0000009\n", false, false, false, false},
      {"max_biomass=4000\n", false, false, true, false},
      {"after_flowering=1\n", false, false, false, true},
      {"after_flowering=-1\n", false, false, false, true},
      {"adj_rel_growth=1.2\nmax_LAI=6\nmax_biomass=3000\nafter_flowering=20\n", true, true, true, true},
  };
  // The neutral values come first and the case's entries after them in the same section, so a key
  // given twice must take its later value: max_LAI=0 followed by max_LAI=5 reads as 5.
  const std::string zeros = "adj_rel_growth=1\nmax_LAI=0\nmax_biomass=0\nafter_flowering=0\n";
  for (const Case &c : cases) {
    // A version-3 file (no version section): an automatic clipping event, and
    // the biomass mode of its management section with the same numbers.
    const std::string text = "[management]\nauto_clip_biomass:count=1\nautomatic_clipping=biomass\n" + zeros +
                             c.entries + "[auto_clip_biomass:1]\n" + zeros + c.entries;
    Management_parameters management;
    ASSERT_TRUE(load(management, folder.write("v3.mgt", text))) << c.entries;
    // One event comes from the numbered section and the other is made from
    // automatic_clipping=biomass in [management]. Both go through the same limits, so the loop
    // expects equal flags from them.
    ASSERT_EQ(management.automatic_clip_biomass_events.count(), 2u) << c.entries;
    for (uint32_t i = 0; i < 2; ++i) {
      const Verdano::Auto_clip_biomass_mode &clipping =
          event_at<Automatic_clip_biomass_mode_event>(management.automatic_clip_biomass_events, i)->operation;
      EXPECT_EQ(clipping.adj_rel_growth_criterion, c.adj_rel_growth) << c.entries << i;
      EXPECT_EQ(clipping.max_LAI_criterion, c.max_LAI) << c.entries << i;
      EXPECT_EQ(clipping.max_biomass_criterion, c.max_biomass) << c.entries << i;
      EXPECT_EQ(clipping.after_flowering_criterion, c.after_flowering) << c.entries << i;
    }
  }
  // A version-4 file leaves them off; written, they are no entries.
  Management_parameters newer;
  ASSERT_TRUE(load(newer, folder.write("v4.mgs",
                                       "[version]\nmajor=4\n[management]\nauto_clip_biomass:count=1\n"
                                       "[auto_clip_biomass:1]\nmax_LAI=5\nafter_flowering=9\n")));
  // The same max_LAI=5 would switch its criterion on in a version-3 file. Here the file says
  // major=4, so the flags are not derived from the numbers.
  auto &clipping = event_at<Automatic_clip_biomass_mode_event>(newer.automatic_clip_biomass_events, 0)->operation;
  EXPECT_FALSE(clipping.max_LAI_criterion || clipping.after_flowering_criterion);
  const std::string off = folder / "off.mgs", on = folder / "on.mgs";
  ASSERT_TRUE(save(newer, off));
  // The flags are switched on by hand between two saves of one record. Equal key lists then show
  // that the flags add no entry.
  clipping.adj_rel_growth_criterion = clipping.max_LAI_criterion = clipping.max_biomass_criterion =
      clipping.after_flowering_criterion = true;
  ASSERT_TRUE(save(newer, on));
  const std::string keys = keys_of_section(configparser_dump(on), "auto_clip_biomass:1");
  EXPECT_EQ(keys, keys_of_section(configparser_dump(off), "auto_clip_biomass:1"));
  EXPECT_NE(keys.find(" adj_rel_growth max_LAI max_biomass after_flowering end_synchronization "), std::string::npos)
      << keys;
}

// Chemicals: a name longer than the declared 32 characters is kept whole and
// the concentration is a plain number; the organic N carries this build's
// caption; the ammonium sources lack the newer ammonium nitrosulfate.
TEST(Management_parameters, Version4_14ChemicalOrganicAndAmmoniumEntries) {
  test_support::Temporary_folder folder;
  const std::string long_name = "2,4-dichlorophenoxyacetic acid dimethylamine salt";
  // Guards the premise of the test: the name has 49 characters, and shortening it to 32 or less
  // would leave the check below without meaning.
  ASSERT_GT(long_name.size(), 32u);
  const std::string file =
      folder.write("read.mgs",
                   "[version]\nmajor=4\nrelease=14\nminor=13\n[management]\nchemical:count=1\n"
                   "fertilization:count=4\norganic_fertilization:count=1\n[chemical:1]\nchemical=" +
                       long_name +
                       "\nconcentration=2.5\n[fertilization:1]\nammonium_source=anhydrous_ammonia\n"
                       "[fertilization:2]\nammonium_source=ammonium_nitrosulfate\n"
                       "[fertilization:3]\nammonium_source=AMMONIUM_SULFATE\n"
                       "[fertilization:4]\nNH4_appl_method=inject\n[organic_fertilization:1]\norg_N=12\n");
  Management_parameters management;
  ASSERT_TRUE(load(management, file));
  auto *chemical = event_at<Chemical_event>(management.chemical_events, 0);
  ASSERT_NE(chemical, nullptr);
  EXPECT_EQ(chemical->operation.chemical_name, long_name);
  EXPECT_FLOAT_EQ(chemical->operation.concentration, 2.5f);
  // Section by section: anhydrous ammonia is 4; the label unknown to this build leaves the default
  // 0, urea; the label in capitals is still recognized as 2; the last section has no such entry
  // and keeps 0.
  const int32_t sources[] = {4, 0, 2, 0};
  for (uint32_t i = 0; i < 4; ++i) {
    auto *fertilization = event_at<Inorganic_nitrogen_event>(management.fertilization_events, i);
    ASSERT_NE(fertilization, nullptr) << i;
    EXPECT_EQ(fertilization->operation.ammonium_source.get(), sources[i]) << i;
  }
  // New events write surface_broadcast, so finding inject here shows that the entry was really
  // read.
  EXPECT_EQ(
      event_at<Inorganic_nitrogen_event>(management.fertilization_events, 3)->operation.NH4_application_method.get(),
      NH4_Appl_method_cowl::inject);

  const std::string path = folder / "written.mgs";
  ASSERT_TRUE(save(management, path));
  const std::string dump = configparser_dump(path);
  // The unknown source of the second fertilization is written as urea: the label that was not
  // understood is not carried into the new file.
  for (const char *line :
       {"chemical:1/concentration=2.50000000\n",
        "organic_fertilization:1/org_N=12.00000000 Amount of nitrogen in the form of organic manure",
        "fertilization:1/ammonium_source=anhydrous_ammonia\n", "fertilization:2/ammonium_source=urea\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  // The newline right after the name makes sure that it ends there, neither cut nor extended.
  EXPECT_NE(dump.find("chemical:1/chemical=" + long_name + "\n"), std::string::npos) << dump;
}

}  // namespace
