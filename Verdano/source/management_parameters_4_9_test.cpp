/*
 * Checks the 4.9.2 management record from two sides: the codes its events and nitrogen mode
 * report, and the text that a load followed by a save leaves behind. The file tests write small
 * management texts into a temporary folder, load them, change events or move them between records,
 * and search the saved text. Loads into one record add up, which some tests use to gather lists
 * from several files. The last test ties the operation tables of three builds together by code and
 * label.
 */
#include "Verdano/source/management_parameters_4_9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Verdano/source/field_operation.h"
#include "Verdano/source/testdata/management_4_9_fixtures.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/testdata/written_document.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using version4_9::Management_parameters;
namespace fixtures = management_fixtures;

// Counts from 0, so index 1 is the event of [irrigation:2]. An event of another class comes back
// as null.
template <class Event>
Event *event_at(Common_event_list &events, uint32_t index) {
  return dynamic_cast<Event *>(events.get_at(index));
}

class Management_4_9 : public ::testing::Test {
protected:
  std::string file(const char *name, const char *text) const { return folder.write(name, text); }
  // What the record writes.
  std::string written(Management_parameters &management) const {
    const std::string path = folder / "written.mgt";
    ORVEX::Document_save door = test_support::fixture_door();
    // EXPECT rather than ASSERT, since an ASSERT cannot leave a function that returns a value. If
    // the file cannot be read, the text is empty and each search for a kept entry fails.
    EXPECT_TRUE(version4_9::save(management, path, door));
    return test_support::read_file(path).value_or("");
  }
  test_support::Temporary_folder folder;
};

TEST(Management_parameters_class_4_9, EachEventClassReportsItsKindOfThisBuild) {
  struct Row {
    const char *name;
    std::function<Common_event *()> make;
    int32_t kind;
  };
  using version4_14::new_event;
  // The codes count in this build's table: chemical is 8 where 4.14 has 9, automatic clipping 16
  // for 17 and a split application 14 for 15, while the kinds before biomatter application keep
  // theirs. Each row holds a maker instead of an event, so an event exists only while its row is
  // checked.
  const std::vector<Row> rows = {
      {"tillage", [] { return new_event<Tillage_event>(version4_9::adopt); }, 3},
      {"residue", [] { return new_event<Residue_event>(version4_9::adopt); }, 4},
      {"irrigation", [] { return new_event<Irrigation_event>(version4_9::adopt); }, 5},
      {"inorganic", [] { return new_event<Inorganic_nitrogen_event>(version4_9::adopt); }, 6},
      {"organic", [] { return new_event<Organic_nitrogen_event>(version4_9::adopt); }, 7},
      {"chemical", [] { return new_event<Chemical_event>(version4_9::adopt); }, 8},
      {"harvest", [] { return new_event<Harvest_or_clipping_event>(version4_9::adopt); }, 2},
      {"V3 clipping", [] { return new_event<version4_14::V3_clipping_event>(version4_9::adopt); }, 2},
      {"automatic irrigation", [] { return new_event<Automatic_irrigation_mode_event>(version4_9::adopt); }, 9},
      {"automatic clipping", [] { return new_event<Automatic_clip_biomass_mode_event>(version4_9::adopt); }, 16},
      {"split application", [] { return new_event<Automatic_N_event>(version4_9::adopt); }, 14},
  };
  for (const Row &row : rows) {
    std::unique_ptr<Common_event> event(row.make());
    ASSERT_NE(event->get_operation(), nullptr) << row.name;
    EXPECT_EQ(event->get_operation()->get_type(), row.kind) << row.name;
  }
  EXPECT_EQ(version4_9::kind_of_newest(Verdano_Op_labeled::BIOMATTER_APPLICATION), -1);
  EXPECT_STREQ(version4_9::operation_kinds[8].label, "CHEMICAL");
  EXPECT_STREQ(version4_9::operation_kinds[16].label, "AUTO_CLIP_BIOMASS");
}

TEST(Management_parameters_class_4_9, ASplitApplicationIsAWholeSeasonalShare) {
  std::unique_ptr<Automatic_N_event> event(version4_14::new_event<Automatic_N_event>(version4_9::adopt));
  EXPECT_EQ(event->operation.percent_of_application, 100);
  EXPECT_EQ(event->operation.get_type(), 14);
}

TEST(Management_parameters_class_4_9, TheNitrogenModeKindFollowsItsMode) {
  Management_parameters management;
  // A reference into the record, with no call between setting the mode and asking for the kind:
  // the kind has to follow at once. Local calibration gives 13, the AUTO_NO3_CALIBRATED row that
  // the newest table lacks; balance based gives 12, AUTO_NO3_BALANCED.
  Verdano::N_application_soil_observation_mode &mode = *management.soil_N_sampling;
  EXPECT_EQ(mode.get_type(), 10);  // disabled: optimal
  mode.automatic_N_mode.set(Automatic_N_mode_cowl::local_calibration);
  EXPECT_EQ(mode.get_type(), 13);
  mode.automatic_N_mode.set(Automatic_N_mode_cowl::balance_based);
  EXPECT_EQ(mode.get_type(), 12);
}

TEST(Management_parameters_class_4_9, OperationsAreDescribedByKindFieldOperationAndStoredCode) {
  std::unique_ptr<Tillage_event> tillage(version4_14::new_event<Tillage_event>(version4_9::adopt));
  std::unique_ptr<Chemical_event> chemical(version4_14::new_event<Chemical_event>(version4_9::adopt));
  std::unique_ptr<Harvest_or_clipping_event> harvest(
      version4_14::new_event<Harvest_or_clipping_event>(version4_9::adopt));
  // One string serves every call. describe replaces what it holds: the second result is exactly
  // "Tillage: Terminate crop", with nothing left of the first.
  std::string text;
  EXPECT_EQ(tillage->operation.describe(text), "Tillage:");
  tillage->operation.terminate_crop = true;
  EXPECT_EQ(tillage->operation.describe(text), "Tillage: Terminate crop");
  chemical->operation.NRCS_field_op = "disk";
  EXPECT_EQ(chemical->operation.describe(text), "Chemical application (field operation:disk):");
  // The stored code, not the fixed one the harvest answers (89).
  harvest->operation.SCS_code = 0;
  EXPECT_EQ(harvest->operation.describe(text).find("Harvest:"), 0u);
  EXPECT_EQ(text.find("SCS code"), std::string::npos) << text;
  chemical->operation.SCS_code = 111;
  // Both remarks stand before the colon, the field operation first and the SCS code second, the
  // latter with the text of field_operation_description.
  EXPECT_EQ(chemical->operation.describe(text), std::string("Chemical application (field operation:disk) (SCS code:") +
                                                    Verdano::field_operation_description(111) + "):");
}

TEST_F(Management_4_9, ATemplateKeepsWhatThisBuildDoesNotKnow) {
  Management_parameters management;
  ASSERT_TRUE(version4_9::load(management, file("base.mgt", fixtures::base_mgt), true));
  EXPECT_EQ(management.description, "Base rotation");
  EXPECT_EQ(management.irrigation_events.count(), 1u);
  EXPECT_TRUE(management.land_treatment.is(Land_treatment_labeled::CONTOUR));
  const std::string text = written(management);
  for (const char *kept :
       {"biomatter_application:count=1\n",
        "[biomatter_application:1]\nbiomatter=\\Simulation\\Database\\biomatter\\dairy.VD_manure\norg_N=50\n",
        "[site_notes]\nauthor=A. Grower\n", "\n# kept from the template\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
  // A kept line without an equals sign is written bare. Treated as an entry with an empty key, it
  // would come out as "=# kept from the template".
  EXPECT_EQ(text.find("=# kept"), std::string::npos) << text;
}

// Numbers, dates and yes/no entries as a person writes them: a save that
// rebuilds the structure writes each again as it was read while its value is
// the one read, also in an event moved in from another file; a value the
// program changed is written in the build's own notation.
TEST_F(Management_4_9, ValuesASaveDoesNotChangeKeepTheTextsTheyWereReadWith) {
  Management_parameters management;
  ASSERT_TRUE(version4_9::load(management,
                               file("template.mgt",
                                    "[management]\ndescription=By hand\nsoil_conservation_factor=0.50\n"
                                    "latest_date_to_harvest=2000250 (late summer)\n"
                                    "tillage:count=1\nirrigation:count=2\n"
                                    "[tillage:1]\nID=disk\nenabled=True\nterminate_crop=FALSE\n"
                                    "[irrigation:1]\nID=kept\namount=1.50\n"
                                    "[irrigation:2]\nID=scaled\namount=2.50\n"),
                               true));
  Management_parameters operations;
  ASSERT_TRUE(version4_9::load(
      operations, file("drip.mgt", "[management]\nirrigation:count=1\n[irrigation:1]\nID=moved\namount=0.750\n"),
      false));
  // Index 1 is [irrigation:2], read as 2.50. Doubled it is 5, which its text no longer gives, so
  // the save writes 5.0000000000; its neighbour with 1.50 keeps its two decimals.
  event_at<Irrigation_event>(management.irrigation_events, 1)->operation.amount_mm *= 2;
  // The event becomes the third of this list and is written as [irrigation:3], although it was
  // read as [irrigation:1]. Its text 0.750 travels with the event, not with the record it was read
  // into.
  management.irrigation_events.append(operations.irrigation_events.pop_first());
  const std::string text = written(management);
  for (const char *kept : {"soil_conservation_factor=0.50 ", "latest_date_to_harvest=2000250 (late summer)\n",
                           "enabled=True\n", "terminate_crop=FALSE\n", "[irrigation:1]\n", "amount=1.50\n",
                           "amount=5.0000000000\n", "[irrigation:3]\n", "amount=0.750\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
  // In the events' order: the changed value between the two kept ones.
  EXPECT_LT(text.find("amount=1.50"), text.find("amount=5.0000000000"));
  EXPECT_LT(text.find("amount=5.0000000000"), text.find("amount=0.750"));
}

// The lines of an event's section that this build does not declare are the
// event's: they are written with it in the section it has now, after its
// declared entries, also when it was read without keeping unknown lines and
// moved into another record.
TEST_F(Management_4_9, AnEventKeepsTheUndeclaredLinesOfItsSectionWhereverItGoes) {
  Management_parameters management;
  ASSERT_TRUE(version4_9::load(
      management, file("template.mgt", "[management]\nirrigation:count=1\n[irrigation:1]\nID=kept\nnote=a\n"), true));
  Management_parameters operations;
  ASSERT_TRUE(version4_9::load(operations,
                               file("drip.mgt",
                                    "[management]\nirrigation:count=2\n[irrigation:1]\nID=stays\n"
                                    "[irrigation_2]\nID=moved\nnote=b\nbare line\nother=d\n"),
                               false));
  // The popped event belongs to the caller, so the unwanted first one is deleted here. That leaves
  // "moved" at the front for the next pop_first.
  delete operations.irrigation_events.pop_first();
  management.irrigation_events.append(operations.irrigation_events.pop_first());
  const std::string text = written(management);
  const std::size_t moved = text.find("[irrigation:2]\n");
  ASSERT_NE(moved, std::string::npos) << text;
  EXPECT_NE(text.find("note=a\n"), std::string::npos) << text;
  EXPECT_LT(text.find("note=a\n"), moved) << text;
  // Under its older section name in the file read.
  EXPECT_NE(text.find("note=b\nbare line\nother=d\n", moved), std::string::npos) << text;
  EXPECT_LT(text.find("ID=moved\n", moved), text.find("note=b\n", moved)) << text;
  // First and last hit agree, so the line was written once, with its event, and not again among
  // the record's kept lines.
  EXPECT_EQ(text.find("note=a"), text.rfind("note=a")) << text;
}

TEST_F(Management_4_9, AFileOfThisBuildHasItsEntriesSectionsAndOrder) {
  Management_parameters management;
  ASSERT_TRUE(version4_9::load(management, file("drip.mgt", fixtures::drip_mgt), true));
  ASSERT_TRUE(version4_9::load(management, file("urea.mgt", fixtures::urea_mgt), true));
  ASSERT_TRUE(version4_9::load(management, file("disk.mgt", fixtures::disk_mgt), true));
  // This event and the next come from no file. They make sure that a residue and a harvest section
  // are written, so that the search for absent entries covers those too.
  management.residue_events.append(version4_14::new_event<Residue_event>(version4_9::adopt));
  management.harvest_events.append(version4_14::new_event<Harvest_or_clipping_event>(version4_9::adopt));
  const std::string text = written(management);
  for (const char *present : {"[version]\nmajor=4\nrelease=9\nminor=2\n", "[GUI]\n", "[options]\nadvanced=false\n",
                              "duration=", "concentration=", "amount=25\n", "org_N=60\n", "NH3_amount=6\n",
                              "legumes=0.0000000000\n", "dust_mulch_depth=", "terminate_crop=", "SCS_code="})
    EXPECT_NE(text.find(present), std::string::npos) << present << "\n" << text;
  for (const char *absent : {"consideration_mode", "leaf_water_potential", "ECw_to_TDS", "NO3_N_concentration",
                             "sand_oxidation", "clay_oxidation", "dry_matter", "carbon_fraction", "biomatter",
                             "details_URL", "carbon_footprint", "start_hour"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  // The lists in this build's order.
  std::size_t at = 0;
  for (const char *count :
       {"tillage:count", "residue:count", "harvest:count", "irrigation:count", "fertilization:count",
        "organic_fertilization:count", "chemical:count", "auto_clip_biomass:count", "automatic_irrigation:count"}) {
    // fertilization:count is also the end of organic_fertilization:count, and irrigation:count the
    // end of automatic_irrigation:count. The search takes the first hit, which is the plain key
    // while it comes before the longer one. With the two fertilization lists swapped,
    // organic_fertilization:count would be found 8 characters before the previous hit and the
    // comparison would fail.
    const std::size_t found = text.find(count);
    ASSERT_NE(found, std::string::npos) << count;
    EXPECT_GT(found, at) << count << " out of order\n" << text;
    at = found;
  }
}

TEST_F(Management_4_9, ScalingMultipliesTheAmountsAndNothingElse) {
  Management_parameters management;
  EXPECT_EQ(management.scale_irrigation(2), 0u);
  ASSERT_TRUE(version4_9::load(management, file("drip.mgt", fixtures::drip_mgt), false));
  ASSERT_TRUE(version4_9::load(management, file("urea.mgt", fixtures::urea_mgt), false));
  EXPECT_EQ(management.scale_irrigation(1.5f), 3u);
  // The first amount goes from 25 to 25 * 1.5 = 37.5, the second from 30 to 45.
  EXPECT_FLOAT_EQ(event_at<Irrigation_event>(management.irrigation_events, 0)->operation.amount_mm, 37.5f);
  EXPECT_FLOAT_EQ(event_at<Irrigation_event>(management.irrigation_events, 1)->operation.amount_mm, 45.f);
  // Taken before the scaling and read after it: the events are changed in place, so both pointers
  // serve through all the calls below.
  auto *inorganic = event_at<Inorganic_nitrogen_event>(management.fertilization_events, 0);
  auto *organic = event_at<Organic_nitrogen_event>(management.organic_fertilization_events, 0);
  ASSERT_NE(inorganic, nullptr);
  ASSERT_NE(organic, nullptr);
  EXPECT_EQ(management.scale_fertilization(2), 2u);
  EXPECT_FLOAT_EQ(inorganic->operation.NO3_N, 40.f);
  EXPECT_FLOAT_EQ(inorganic->operation.NH4_N, 80.f);
  // NO3 went from 20 to 40 and NH4 from 40 to 80, but the volatilization is no amount of nitrogen
  // and stays 5, just as the decomposition time stays 90.
  EXPECT_FLOAT_EQ(inorganic->operation.NH4_volatilization, 5.f);
  EXPECT_FLOAT_EQ(organic->operation.org_N, 120.f);
  EXPECT_FLOAT_EQ(organic->operation.NH3_N, 12.f);
  EXPECT_EQ(organic->operation.decomposition_time, 90);

  // A factor of 1 changes no bit; 0 gives zeros.
  inorganic->operation.NO3_N = 0.1f;
  const float before = inorganic->operation.NO3_N;
  management.scale_fertilization(1);
  EXPECT_EQ(std::memcmp(&before, &inorganic->operation.NO3_N, sizeof before), 0);
  management.scale_fertilization(0);
  EXPECT_EQ(inorganic->operation.NO3_N, 0.f);
  EXPECT_EQ(organic->operation.org_N, 0.f);
}

TEST_F(Management_4_9, OlderFilesMoveTheirAutomaticNitrogenSettings) {
  Management_parameters older;
  ASSERT_TRUE(version4_9::load(older, file("old.mgt", fixtures::auto_NO3_mgt), false));
  EXPECT_TRUE(older.soil_N_sampling->automatic_N_mode.is(Automatic_N_mode_cowl::balance_based));
  EXPECT_FLOAT_EQ(older.soil_N_sampling->target_yield_N_uptake, 150.f);
  EXPECT_FLOAT_EQ(older.soil_N_sampling->critical_soil_N_for_no_response, 30.f);

  std::string current = fixtures::auto_NO3_mgt;
  // The lengths are those of the replaced texts, "release=2" with 9 characters and "minor=0" with
  // 7. If the fixture lacked them, find would give npos and replace would throw std::out_of_range,
  // so the test cannot go on with an unchanged version.
  current.replace(current.find("release=2"), 9, "release=9");
  current.replace(current.find("minor=0"), 7, "minor=2");
  Management_parameters same;
  ASSERT_TRUE(version4_9::load(same, file("same.mgt", current.c_str()), false));
  // The same text marked 4.9.2 gets no entry moves, so the older section has no effect and the
  // mode keeps its initial value.
  EXPECT_TRUE(same.soil_N_sampling->automatic_N_mode.is(Automatic_N_mode_cowl::disabled));
}

TEST_F(Management_4_9, AnOperationFileOfANewerBuildGivesNoBiomatterEvents) {
  Management_parameters management;
  ASSERT_TRUE(version4_9::load(management, file("base.mgt", fixtures::base_mgt), false));
  // The record inherits the member, but this build does not declare its list: the biomatter
  // section in the file makes no event, and list() does not know the name.
  EXPECT_EQ(management.biomatter_application_events.count(), 0u);
  EXPECT_EQ(management.list("biomatter_application"), nullptr);
}

}  // namespace

namespace {

// Each kind of the newest table with its label and code in the 4.14 build and
// its code in the 4.9 build: one table over all three builds.
TEST(Operation_kind_builds, EachNewestKindHasItsLabelAndCodeInEveryBuild) {
  // The place of a row is its newest code. The shifts between the builds partly cancel:
  // AUTO_N_APPL is 14 in the newest table, 15 in 4.14, which has AUTO_NO3_CALIBRATED at 14, and 14
  // again in 4.9, which has no biomatter application. CHEMICAL is 9, 9 and 8.
  const struct {
    const char *newest;
    int32_t V4_14_code;
    const char *V4_14_label;
    int32_t V4_9_code;
  } rows[] = {
      {"UNKNOWN", 0, "UNKNOWN", 0},
      {"SOWING", 1, "SOWING", 1},
      {"HARVEST", 2, "HARVEST", 2},
      {"TILLAGE", 3, "TILLAGE", 3},
      {"RESIDUE", 4, "RESIDUE", 4},
      {"IRRIGATION", 5, "IRRIGATION", 5},
      {"INORGANIC_NITROGEN", 6, "INORGANIC_NITROGEN", 6},
      {"ORGANIC_NITROGEN", 7, "ORGANIC_NITROGEN", 7},
      {"BIOMATTER_APPLICATION", 8, "BIOMATTER_APPLICATION", -1},
      {"CHEMICAL", 9, "CHEMICAL", 8},
      {"AUTO_IRRIGATION", 10, "AUTO_IRRIGATION", 9},
      {"AUTO_N_OPTIMAL", 11, "AUTO_N_OPTIMAL", 10},
      {"AUTO_N", 12, "AUTO_NO3", 11},
      {"AUTO_N_BALANCED", 13, "AUTO_NO3_BALANCED", 12},
      {"AUTO_N_APPL", 15, "AUTO_NO3_APPL", 14},
      {"SOIL_N_SAMPLING", 16, "SOIL_N_SAMPLING", 15},
      {"AUTO_CLIP_BIOMASS", 17, "AUTO_CLIP_BIOMASS", 16},
      {"RECALIBRATION", 18, "RECALIBRATION", 17},
      {"PROFILE_PRINT", 19, "PROFILE_PRINT", 18},
  };
  // The table ends with a null label. Finding it right after the 19 rows shows that they cover the
  // newest table; a kind added there fails here until it gets a row.
  ASSERT_EQ(Verdano_Op_labeled::types_V4_17[std::size(rows)].label, nullptr);
  for (int32_t code = 0; code < int32_t(std::size(rows)); ++code) {
    const auto &row = rows[code];
    SCOPED_TRACE(row.newest);
    EXPECT_STREQ(Verdano_Op_labeled::types_V4_17[code].label, row.newest);
    EXPECT_STREQ(Verdano_Op_labeled::label_V4_14(code), row.V4_14_label);
    EXPECT_EQ(Verdano_Op_labeled::V4_14_code(code), row.V4_14_code);
    EXPECT_STREQ(Verdano_Op_labeled::types_V4_14[row.V4_14_code].label, row.V4_14_label);
    EXPECT_EQ(version4_9::kind_of_newest(code), row.V4_9_code);
    // The -1 of biomatter application is no place in the table and must not be used as an index.
    if (row.V4_9_code >= 0) {
      EXPECT_STREQ(version4_9::operation_kinds[row.V4_9_code].label, row.V4_14_label);
    }
  }
  // The rows of the older builds that the newest lacks, and the ends of the tables.
  EXPECT_STREQ(Verdano_Op_labeled::types_V4_14[14].label, "AUTO_NO3_CALIBRATED");
  EXPECT_STREQ(Verdano_Op_labeled::types_V4_14[14].description, "Auto nitrogen mode: NO3 local calibration");
  EXPECT_STREQ(version4_9::operation_kinds[13].label, "AUTO_NO3_CALIBRATED");
  EXPECT_EQ(Verdano_Op_labeled::types_V4_14[20].label, nullptr);
  EXPECT_EQ(version4_9::operation_kinds[19].label, nullptr);
  EXPECT_EQ(version4_9::kind_of_newest(-1), -1);
  // 19 is a code of the 4.14 table, PROFILE_PRINT, but the argument counts in the newest table,
  // whose last code is 18.
  EXPECT_EQ(version4_9::kind_of_newest(19), -1);
}

}  // namespace
