// The management record of the rotation editor's build: its lists and
// sections, the older keys it reads, its step after reading and the scaling
// of its fertilization.
#include "Verdano/source/management_parameters_rotation_editor.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Verdano/source/testdata/parameter_file_text.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using rotation_editor::Management;

using test_support::configparser_dump;

std::string read_text(const std::string &path) { return test_support::read_file(path).value_or(""); }
// Binary, so that line ends reach the file just as the test spells them on any platform.
void write_text(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

bool save(Management &management, const std::string &path) {
  return test_support::write_document(path.c_str(), management);
}
bool load(Management &management, const std::string &path) { return ORVEX::VV_File(path.c_str()).get(management); }

bool holds(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// An event of another class gives null, so a passed null check also proves that the list made this
// build's class and not the plain one it derives from.
template <class Event>
Event *event_at(Common_event_list &events, uint32_t index) {
  return dynamic_cast<Event *>(events.get_at(index));
}

TEST(Management, NumberedSectionsMakeOneEventEachInFileOrder) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "sections.mgt";
  write_text(path,
             "[management]\ntillage:count=2\nresidue:count=2\n"
             "[tillage:1]\nID=first\ndust_mulch_depth=5\n[tillage:2]\nID=second\nterminate_crop=true\n"
             "[residue:1]\nID=r1\n[residue:2]\nID=r2\nclay_oxidation=0.9\n");
  Management management;
  ASSERT_TRUE(load(management, path));
  ASSERT_EQ(management.tillage_events.count(), 2u);
  auto *first = event_at<rotation_editor::Tillage_event>(management.tillage_events, 0);
  auto *second = event_at<rotation_editor::Tillage_event>(management.tillage_events, 1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->ID, "first");
  EXPECT_FLOAT_EQ(first->operation.dust_mulch_depth_cm, 5);
  EXPECT_EQ(second->ID, "second");
  EXPECT_TRUE(second->operation.terminate_crop);
  // Event_of_build calls adopt in its constructor, which turns the operation to this build; the
  // flag shows that events made while reading go that way too.
  EXPECT_TRUE(second->operation.rotation_editor);
  // The residue list, declared twice by this build, still has one event per
  // numbered section.
  ASSERT_EQ(management.residue_events.count(), 2u);
  auto *residue = event_at<rotation_editor::Residue_event>(management.residue_events, 1);
  ASSERT_NE(residue, nullptr);
  EXPECT_FLOAT_EQ(residue->operation.clay_oxidation, 0.9f);
  // Saved under another name (a save in place that changes nothing writes
  // nothing).
  const std::string saved = folder / "saved.mgt";
  ASSERT_TRUE(save(management, saved));
  const std::string text = read_text(saved);
  for (const char *section : {"[tillage:1]", "[tillage:2]", "[residue:1]", "[residue:2]"})
    EXPECT_EQ(text.find(section), text.rfind(section)) << section;
  EXPECT_TRUE(holds(text, "residue:count=2\n"));
  // The second declaration of the residue list must not bring its count entry along a second time.
  EXPECT_EQ(text.find("residue:count="), text.rfind("residue:count="));
  // The tillage keys of this build in each tillage section.
  const std::string tillage =
      text.substr(text.find("[tillage:2]"), text.find("[residue:1]") - text.find("[tillage:2]"));
  // Each key is searched with the line break before it, so that a longer key with the same ending
  // cannot match. The file gives the second tillage only an ID and terminate_crop; the other keys
  // are written all the same, with the values the operation started with.
  for (const char *key : {"\nterminate_crop=true", "\ndust_mulch=false", "\ndust_mulch_depth=", "\nclay_oxidation="})
    EXPECT_TRUE(holds(tillage, key)) << key << tillage;
  EXPECT_FALSE(holds(tillage, "SCS_code")) << tillage;
}

TEST(Management, OlderKeysAreReadAndOnlyTheCurrentOnesWritten) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "older.mgt";
  // The first file uses the older split key, and its mode retain_GAI carries the 1.5 of retain_GAI
  // over to min_retain_GAI. In the second the mode is crop_param, so retain_GAI is passed over and
  // 0.25 stays. In the third the mode fits but retain_GAI is 0, which does not replace the 0.75;
  // it has no split key either, so split stays false.
  struct Case {
    const char *file;
    bool split;
    float min_retain_GAI;
  } cases[] = {
      {"[automatic_nitrogen]\nsplit_auto_N_applications=true\n"
       "[management]\nharvest:count=1\n[harvest:1]\nharvest_amount_mode=retain_GAI\nretain_GAI=1.5\n",
       true, 1.5f},
      {"[automatic_nitrogen]\nsplit_N_applications=false\n"
       "[management]\nharvest:count=1\n[harvest:1]\nharvest_amount_mode=crop_param\nretain_GAI=1.5\n"
       "min_retain_GAI=0.25\n",
       false, 0.25f},
      {"[management]\nharvest:count=1\n[harvest:1]\nharvest_amount_mode=retain_GAI\nretain_GAI=0\n"
       "min_retain_GAI=0.75\n",
       false, 0.75f},
  };
  for (const Case &c : cases) {
    write_text(path, c.file);
    // A new record for each case, so that no event or value of the case before is carried over
    // into the counts below.
    Management management;
    ASSERT_TRUE(load(management, path));
    EXPECT_EQ(management.soil_N_sampling->split_applications, c.split) << c.file;
    auto *harvest = event_at<rotation_editor::Harvest_or_clipping_event>(management.harvest_events, 0);
    ASSERT_NE(harvest, nullptr);
    EXPECT_FLOAT_EQ(harvest->operation.min_retain_GAI, c.min_retain_GAI) << c.file;
    // No default harvests are added to a file without a version.
    EXPECT_EQ(management.harvest_events.count(), 1u);
    const std::string saved = path + ".saved";
    ASSERT_TRUE(save(management, saved));
    const std::string text = read_text(saved);
    EXPECT_TRUE(holds(text, c.split ? "split_N_applications=true\n" : "split_N_applications=false\n")) << text;
    // Two of the keys are searched with a line break in front. Without it "retain_GAI=" would be
    // found inside "min_retain_GAI=", which this build does write.
    for (const char *absent :
         {"split_auto_N_applications", "\nretain_GAI=", "organic_fertilization", "estimated_mineralization", "\nsync="})
      EXPECT_FALSE(holds(text, absent)) << absent << "\n" << text;
  }
}

TEST(Management, ScalingItsFertilization) {
  // The expected values for each factor. With 0.5, NO3 goes from 40 to 20, NH4 from its initial
  // 100 to 50, organic N from 80 to 40, NH3 from 8 to 4 and the water depth from 4 to 2. With 0
  // all five become zero, and the events still count as scaled.
  struct Case {
    float factor;
    float NO3, NH4, org_N, NH3, depth;
  } cases[] = {{0, 0, 0, 0, 0, 0}, {0.5f, 20, 50, 40, 4, 2}};
  // Scaling changes the events in place, so each factor starts from a new record; otherwise the
  // second case would multiply the zeros of the first.
  for (const Case &c : cases) {
    Management management;
    auto *first = new rotation_editor::Inorganic_nitrogen_event();
    first->operation.NO3_N = 40;  // and 100 kg/ha of ammonium N, this build's initial value
    management.fertilization_events.append(first);
    // A second event with nothing but initial values. It only raises the count: two inorganic
    // events and one biomatter application make the 3 that scale_fertilization returns for either
    // factor.
    management.fertilization_events.append(new rotation_editor::Inorganic_nitrogen_event());
    auto *biomatter = new rotation_editor::Biomatter_application_event();
    biomatter->operation.org_N = 80;
    biomatter->operation.NH3_N = 8;
    biomatter->operation.water_depth = 4;
    management.biomatter_application_events.append(biomatter);
    EXPECT_EQ(management.scale_fertilization(c.factor), 3u) << c.factor;
    EXPECT_FLOAT_EQ(first->operation.NO3_N, c.NO3);
    EXPECT_FLOAT_EQ(first->operation.NH4_N, c.NH4);
    EXPECT_FLOAT_EQ(biomatter->operation.org_N, c.org_N);
    EXPECT_FLOAT_EQ(biomatter->operation.NH3_N, c.NH3);
    // The water depth is scaled together with the nitrogen, while the dry matter, a value the test
    // never sets, stays at 13.
    EXPECT_FLOAT_EQ(biomatter->operation.water_depth, c.depth);
    EXPECT_FLOAT_EQ(biomatter->operation.dry_matter, 13);
  }
}

// A file made by a script as this build lays it out (byte-order mark, CRLF):
// read, written, read again it holds the same values, written again the same
// text, and Python's configparser reads what was written.
TEST(Management, AScriptMadeFileRoundTrips) {
  test_support::Temporary_folder folder;
  // The script gets the folder as its argument and leaves rotation.mgt there, which is the source
  // read below.
  test_support::run_program(
      {"/usr/bin/python3", TESTDATA_DIR "/make_rotation_editor_management.py", folder.path().string()});
  const std::string source = folder / "rotation.mgt";
  const std::string first = folder / "first.mgt";
  const std::string second = folder / "second.mgt";
  Management management;
  ASSERT_TRUE(load(management, source));
  // Takes the record as an argument, so that the record read from the script's file and the one
  // read from the first save are held to the same values.
  const auto check = [](Management &m) {
    EXPECT_TRUE(m.land_treatment.is(Land_treatment_labeled::CONTOUR));
    EXPECT_TRUE(m.automatic_nitrogen_enabled);
    EXPECT_FLOAT_EQ(m.seasonal_carbon_footprint, 12.5f);
    EXPECT_FLOAT_EQ(m.soil_conservation_factor, 0.75f);
    EXPECT_TRUE(m.soil_N_sampling->split_applications);
    EXPECT_TRUE(m.soil_N_sampling->automatic_N_mode.is(Automatic_N_mode_cowl::balance_based));
    EXPECT_FLOAT_EQ(m.soil_N_sampling->target_yield_N_uptake, 180);
    EXPECT_FLOAT_EQ(m.soil_N_sampling->sampling_depth, 0.6f);
    EXPECT_EQ(m.tillage_events.count(), 2u);
    EXPECT_EQ(m.residue_events.count(), 1u);
    EXPECT_EQ(m.harvest_events.count(), 2u);
    EXPECT_EQ(m.automatic_N_application_events.count(), 2u);
    auto *tillage = event_at<rotation_editor::Tillage_event>(m.tillage_events, 0);
    // A failed ASSERT leaves only this lambda, not the test: the saves and comparisons after the
    // call still run. It guards the lines below it, which go through the pointer.
    ASSERT_NE(tillage, nullptr);
    // The comma belongs to the value. The dump further down looks for the same text, so it has to
    // come through a read and a write whole.
    EXPECT_EQ(tillage->operation.NRCS_field_op, "Plow, moldboard");
    EXPECT_TRUE(tillage->operation.terminate_crop);
    EXPECT_FLOAT_EQ(tillage->operation.dust_mulch_depth_cm, 5);
    auto *cut = event_at<rotation_editor::Harvest_or_clipping_event>(m.harvest_events, 0);
    ASSERT_NE(cut, nullptr);
    EXPECT_FLOAT_EQ(cut->operation.min_retain_GAI, 1.5f);
    EXPECT_EQ(cut->operation.biomass_fate_percents.use, 60);
    EXPECT_EQ(cut->operation.biomass_fate_percents.return_as_manure, 80);
    EXPECT_FLOAT_EQ(cut->operation.max_cover, 0.8f);
    auto *irrigation = event_at<rotation_editor::Irrigation_event>(m.irrigation_events, 0);
    ASSERT_NE(irrigation, nullptr);
    EXPECT_FLOAT_EQ(irrigation->operation.amount_mm, 25);
    EXPECT_FLOAT_EQ(irrigation->operation.surface_evaporation_area_fraction, 0.5f);
    EXPECT_EQ(irrigation->operation.irrigation_type, 3);
    auto *fertilization = event_at<rotation_editor::Inorganic_nitrogen_event>(m.fertilization_events, 0);
    ASSERT_NE(fertilization, nullptr);
    EXPECT_FLOAT_EQ(fertilization->operation.NO3_N, 40);
    EXPECT_FLOAT_EQ(fertilization->operation.NH4_N, 60);
    EXPECT_FLOAT_EQ(fertilization->operation.injection_depth, 12);
    auto *biomatter = event_at<rotation_editor::Biomatter_application_event>(m.biomatter_application_events, 0);
    ASSERT_NE(biomatter, nullptr);
    EXPECT_FLOAT_EQ(biomatter->operation.NH3_N, 8);
    EXPECT_TRUE(biomatter->operation.organic_matter_source.is(Organic_matter_source_cowl::dairy_fresh_manure));
    auto *chemical = event_at<rotation_editor::Chemical_event>(m.chemical_events, 0);
    ASSERT_NE(chemical, nullptr);
    EXPECT_EQ(chemical->operation.chemical_name, "atrazine");
    EXPECT_FLOAT_EQ(chemical->operation.concentration, 0.25f);
    // The automatic clip has a class of its own here, built on the harvest operation, so asking
    // for Harvest_or_clipping_event would give null.
    auto *clip = event_at<rotation_editor::Automatic_clip_biomass_mode_event>(m.automatic_clip_biomass_events, 0);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->operation.max_biomass, 3500);
    auto *automatic = event_at<rotation_editor::Automatic_irrigation_mode_event>(m.automatic_irrigation_events, 0);
    ASSERT_NE(automatic, nullptr);
    EXPECT_FLOAT_EQ(automatic->operation.depletion_observe_depth_min_m, 0.2f);
    EXPECT_FLOAT_EQ(automatic->operation.max_application_mm, 40);
    // Index 1 is the second split application, [auto_N_application:2], whose 60 percent is looked
    // for again in the dump.
    auto *split = event_at<rotation_editor::Automatic_N_event>(m.automatic_N_application_events, 1);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->operation.percent_of_application, 60);
  };
  check(management);
  ASSERT_TRUE(save(management, first));
  Management reread;
  ASSERT_TRUE(load(reread, first));
  check(reread);
  ASSERT_TRUE(save(reread, second));
  // Compares one save with the next, not with the script's file. A number that lost digits on the
  // way, or an entry that changed its place or was written twice, would make the two texts differ.
  EXPECT_EQ(read_text(first), read_text(second));

  // The dump gives one line for each entry, as section/key=value. That lets a search name the
  // section too, which a search in the file's own text cannot do.
  const std::string dump = configparser_dump(first);
  // The inorganic amount stands under both its keys, NO3_N and NO3_amount, with the same 40. The
  // 0.80000001 of max_cover is no slip: 0.8 as a 32-bit float is about 0.800000012, and the file
  // shows eight decimals.
  for (const char *line : {"management/tillage:count=2\n", "management/residue:count=1\n",
                           "tillage:1/NRCS_field_op=Plow, moldboard\n", "fertilization:1/NO3_N=40.00000000\n",
                           "fertilization:1/NO3_amount=40.00000000\n", "fertilization:1/NH4_amount=60.00000000\n",
                           "irrigation:1/wetting_surface=0.50000000\n", "irrigation:1/irrigation_type=3\n",
                           "automatic_nitrogen/split_N_applications=true\n", "harvest:1/max_cover=0.80000001\n",
                           "auto_N_application:2/percent=60\n", "biomatter_application:1/source=dairy_fresh_manure\n",
                           // An automatic clip never terminates the crop, whatever was read.
                           "auto_clip_biomass:1/terminate_crop=false\n", "auto_clip_biomass:1/begin_synchronization="})
    EXPECT_TRUE(holds(dump, line)) << line << dump.substr(0, 3000);
  // Keys that this build may read but does not write, or that belong to other builds, such as
  // SCS_code.
  for (const char *absent : {"NH3_amount", "wetting_surface_evaporation_area_fraction", "clipping_fate",
                             "trim_biomass_removed", "split_auto_N_applications", "SCS_code"})
    EXPECT_FALSE(holds(dump, absent)) << absent;
}

// The lines of a written file that name a section, and the keys of the
// sections whose entries more than one declaration fills, in file order.
std::vector<std::string> layout_of(const std::string &text) {
  std::vector<std::string> layout;
  // Says whether the current section is one whose keys are listed. It starts as false, so an entry
  // before the first section header is left out.
  bool keys = false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break ends with the text. start then moves past the size, which
    // ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // With CRLF line ends the CR would stay on the line, and "[management]" would no longer equal
    // the name it is compared with below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    if (line.starts_with('[')) {
      layout.push_back(line);
      // Set anew at each header, so the keys of a section such as [tillage:1] are skipped while
      // its header is still listed.
      keys = line == "[management]" || line == "[automatic_nitrogen]" || line == "[soil_N_sampling]";
    } else if (keys && line.find('=') != std::string::npos) {
      // The space in front tells a key from a section header and keeps the expected list readable:
      // "tillage:count=2" becomes " tillage:count". The value is dropped, since only the order
      // counts here.
      layout.push_back(" " + line.substr(0, line.find('=')));
    }
  }
  return layout;
}

// A file with every list, read and written, keeps the sections and the keys
// of the shared sections in the order this build has always written them.
TEST(Management, AFileWithEveryListKeepsItsSectionsInOrder) {
  test_support::Temporary_folder folder;
  test_support::run_program(
      {"/usr/bin/python3", TESTDATA_DIR "/make_rotation_editor_management.py", folder.path().string()});
  const std::string written = folder / "written.mgt";
  Management management;
  ASSERT_TRUE(load(management, folder / "rotation.mgt"));
  ASSERT_TRUE(save(management, written));
  // The order follows the declarations. soil_conservation_factor comes after all the counts of
  // [management] because it is declared after the lists, and sampling_depth follows
  // auto_N_application:count for the same reason. residue:count stands once, between tillage and
  // harvest, where the first declaration of the list puts it. The numbered sections come last,
  // list by list.
  const std::vector<std::string> expected = {
      "[management]",
      " details_URL",
      " description",
      " land_treatment",
      " crop_management",
      " automatic_nitrogen",
      " tillage:count",
      " residue:count",
      " harvest:count",
      " irrigation:count",
      " fertilization:count",
      " biomatter_application:count",
      " chemical:count",
      " auto_clip_biomass:count",
      " automatic_irrigation:count",
      " soil_conservation_factor",
      "[version]",
      "[carbon_footprint]",
      "[automatic_nitrogen]",
      " automatic_N_mode",
      " split_N_applications",
      " target_yield_N_uptake",
      " critical_soil_N_for_no_response",
      " fertilizer_use_efficiency",
      "[soil_N_sampling]",
      " synchronization",
      " offset",
      " relative_to_simulation_event",
      " auto_N_application:count",
      " sampling_depth",
      "[Pelorin]",
      "[tillage:1]",
      "[tillage:2]",
      "[residue:1]",
      "[harvest:1]",
      "[harvest:2]",
      "[irrigation:1]",
      "[fertilization:1]",
      "[biomatter_application:1]",
      "[chemical:1]",
      "[auto_clip_biomass:1]",
      "[automatic_irrigation:1]",
      "[auto_N_application:1]",
      "[auto_N_application:2]",
  };
  const std::vector<std::string> layout = layout_of(read_text(written));
  // The whole lists are compared, so a missing, added, repeated or moved line fails, not just a
  // wrong order among the expected ones.
  EXPECT_EQ(layout, expected);
}

}  // namespace
