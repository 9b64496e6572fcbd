/*
 * Tests repeating, sorting, copying and committing sowings, resolving file names and starting the
 * editors. Most tests build a rotation in memory through small helpers, run one or more engine
 * functions on it and compare dates, IDs or operation values. Originals stay in front after a
 * build, so the copies are read from the index equal to the number of originals, until a sort
 * mixes them. Two tests go through rotation files in a temporary folder, to cover sowings as they
 * are read and saved.
 */
#include "programs/Cadrillon/engine/rotation_build.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvex/application/vd_suite_directory.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Verdano::Rotation_parameters;
using Verdano::Sowing_event;

// Sets only the synchronization date, not the event's own `date`, so a test sees whether the
// engine fills that in. The rotation takes the event; the returned pointer is for further set-up.
Sowing_event *add_sowing(Rotation_parameters &rotation, int32_t date, const char *crop = "wheat.crp") {
  auto *event = new Sowing_event();
  event->synchronization.mode.set(Synchronization_mode_clad::actual_date);
  event->synchronization.set_date32(date);
  event->sowing_operation().crop.set_cstr(crop);
  rotation.sowing_events.append(event);
  return event;
}

// Dereferences the cast unchecked: the index must be that of an existing sowing.
Sowing_event &sowing(Rotation_parameters &rotation, uint32_t index) {
  return *dynamic_cast<Sowing_event *>(rotation.sowing_events.get_at(index));
}

// With `first` as the number of originals this gives just the copies, in the order they were
// appended.
std::vector<int32_t> dates_after(Rotation_parameters &rotation, uint32_t first) {
  std::vector<int32_t> dates;
  for (uint32_t index = first; index < rotation.sowing_events.count(); ++index)
    dates.push_back(sowing(rotation, index).synchronization.get_date32());
  return dates;
}

// The table covers the limits of the repetition. A copy in the end year itself counts: 2001 + 11 =
// 2012 is added, and the next, 2023, is not. With end year 0 even the first copy is too late,
// which is a result of 0, while `years` below 1 is refused with -1 and leaves the rotation as it
// was.
TEST(Rotation_build, RepeatsEachChosenSowingUpToTheEndYear) {
  struct Case {
    const char *name;
    std::vector<int32_t> sowings;
    std::vector<uint32_t> chosen;
    int16_t years, end_year;
    int expected_result;
    // The synchronization dates of the copies alone, pass by pass rather than sorted by origin.
    std::vector<int32_t> added;
  } cases[] = {
      {"none chosen: all, pass by pass", {2001100, 2003100}, {}, 4, 2012, 4, {2005100, 2007100, 2009100, 2011100}},
      {"out of date order", {2001100, 2010100}, {0, 1}, 3, 2012, 3, {2004100, 2007100, 2010100}},
      {"only the chosen one", {2001100, 2003100}, {1}, 4, 2012, 2, {2007100, 2011100}},
      {"empty rotation", {}, {}, 2, 2012, 0, {}},
      {"end year 0", {2001100}, {}, 2, 0, 0, {}},
      {"years 0 refused", {2001100}, {}, 0, 2012, -1, {}},
      {"years below 0 refused", {2001100}, {}, -3, 2012, -1, {}},
      {"day 366 in common years", {2000366}, {}, 2, 2006, 3, {2002365, 2004366, 2006365}},
      {"end year reached exactly", {2001100}, {}, 11, 2012, 1, {2012100}},
  };
  for (const Case &c : cases) {
    Rotation_parameters rotation;
    rotation.years = c.years;
    rotation.end_year = c.end_year;
    for (const int32_t date : c.sowings) add_sowing(rotation, date);
    EXPECT_EQ(Cadrillon::build_rotation(rotation, c.chosen), c.expected_result) << c.name;
    EXPECT_EQ(dates_after(rotation, static_cast<uint32_t>(c.sowings.size())), c.added) << c.name;
  }
}

TEST(Rotation_build, CopiesKeepTheOperationWithoutNameAndDescription) {
  Rotation_parameters rotation;
  // 2001 + 2 = 2003 is the end year, so exactly one copy is made, at index 1.
  rotation.years = 2;
  rotation.end_year = 2003;
  Sowing_event *original = add_sowing(rotation, 2001120);
  auto &operation = original->sowing_operation();
  operation.name = "first";
  operation.description = "crop:wheat.crp | management:plan.mgt";
  operation.management.set_cstr("plan.mgt");
  operation.mode.set(Sowing_date_mode_labeled::days_to_emerge);
  operation.expected_days_to_emerge = 9;
  operation.seeding.sowing_depth = 3;
  ASSERT_EQ(Cadrillon::build_rotation(rotation, {}), 1);
  Sowing_event &copy = sowing(rotation, 1);
  const auto &copied = copy.sowing_operation();
  EXPECT_TRUE(copied.name.empty());
  EXPECT_TRUE(copied.description.empty());
  EXPECT_STREQ(copied.crop.c_str(), "wheat.crp");
  EXPECT_STREQ(copied.management.c_str(), "plan.mgt");
  EXPECT_EQ(copied.mode.get(), Sowing_date_mode_labeled::days_to_emerge);
  EXPECT_EQ(copied.expected_days_to_emerge, 9);
  EXPECT_FLOAT_EQ(copied.seeding.sowing_depth, 3.0f);
  EXPECT_EQ(copy.synchronization.mode.get(), Synchronization_mode_clad::actual_date);
  // The helper never set the original's own date, so this value can only come from the build.
  EXPECT_EQ(copy.date.get_date32(), 2003120);
  // The original is not changed.
  EXPECT_EQ(original->sowing_operation().name, "first");
}

TEST(Rotation_build, EditedCopyReachesTheEventOnlyWhenCommitted) {
  Rotation_parameters rotation;
  Sowing_event *event = add_sowing(rotation, 2001120);
  event->ID = "wheat";
  // The copy is outside the rotation and belongs to the test, which must free it.
  std::unique_ptr<Sowing_event> copy(Cadrillon::copy_sowing_event(*event));
  copy->sowing_operation().crop.set_cstr("maize.crp");
  copy->synchronization.set_date32(2001150);
  copy->checked = false;
  // The crop is part of the operation: this would fail if copy and event shared one operation.
  EXPECT_STREQ(event->sowing_operation().crop.c_str(), "wheat.crp");
  EXPECT_EQ(event->synchronization.get_date32(), 2001120);
  Cadrillon::commit_sowing_copy(*copy, *event);
  EXPECT_STREQ(event->sowing_operation().crop.c_str(), "maize.crp");
  EXPECT_EQ(event->synchronization.get_date32(), 2001150);
  EXPECT_FALSE(event->checked);
  // The ID went to the copy and came back with the commit.
  EXPECT_EQ(event->ID, "wheat");
}

// Sowings as a rotation file gives them: a synchronization date and no date
// of their own.
void read_rotation(Rotation_parameters &rotation, const std::string &text) {
  // The folder lives only until this helper returns, so the file must be read completely here.
  test_support::Temporary_folder folder;
  const std::string file = (folder.path() / "rotation.rot").string();
  std::ofstream(file) << text;
  // A failed ASSERT leaves only this helper, not the test that called it; the caller therefore
  // checks the number of sowings itself.
  ASSERT_TRUE(ORVEX::VV_File(file.c_str()).get(rotation));
}

// Sowings reach the list in four ways: read, built, added and edited. Each leaves the event's own
// date in a different state, and the sort must still order them all by synchronization date. In
// the last case the build gives 2004100, 2007100 and 2010100; index 1, the 2004100 copy, is moved
// to 2009200 and must end up between the other two.
TEST(Rotation_build, SortPutsSowingsInDateOrderWhateverMadeThem) {
  struct Case {
    const char *name;
    std::vector<int32_t> read;  // sowings in the file, in file order
    int16_t years, end_year;
    std::vector<int32_t> added;                   // sowings appended after Build, as Add makes them
    std::vector<std::pair<int, int32_t>> edited;  // (index after Build, new date) edited through a copy
    // Every sowing is expected, originals included; a date held by two sowings appears twice.
    std::vector<int32_t> sorted;
  } cases[] = {
      {"read with Build copies", {2001100, 2010100}, 3, 2012, {}, {}, {2001100, 2004100, 2007100, 2010100, 2010100}},
      {"added among copies",
       {2001100, 2003100},
       4,
       2012,
       {2010100},
       {},
       {2001100, 2003100, 2005100, 2007100, 2009100, 2010100, 2011100}},
      {"copy edited to a new date", {2001100}, 3, 2010, {}, {{1, 2009200}}, {2001100, 2007100, 2009200, 2010100}},
  };
  for (const Case &c : cases) {
    Rotation_parameters rotation;
    // The section numbers in the file start at 1, the indexes in the list at 0.
    std::string text = "[rotation]\nend_year=" + std::to_string(c.end_year) + "\nyears=" + std::to_string(c.years) +
                       "\nsowing:count=" + std::to_string(c.read.size()) + "\n";
    for (size_t index = 0; index < c.read.size(); ++index)
      text += "[sowing:" + std::to_string(index + 1) +
              "]\nevent_synchronization=actual_date\nevent_date=" + std::to_string(c.read[index]) +
              "\ndate=" + std::to_string(c.read[index]) + "\n";
    read_rotation(rotation, text);
    ASSERT_EQ(rotation.sowing_events.count(), c.read.size()) << c.name;
    Cadrillon::build_rotation(rotation, {});
    // Appended after the copies whatever their date, so only the sort can bring them into place.
    for (const int32_t date : c.added) add_sowing(rotation, date);
    for (const auto &[index, date] : c.edited) {
      Sowing_event &event = sowing(rotation, uint32_t(index));
      std::unique_ptr<Sowing_event> copy(Cadrillon::copy_sowing_event(event));
      // Only the synchronization date is changed; the event's own date stays behind until the sort
      // brings it up to date.
      copy->synchronization.set_date32(date);
      Cadrillon::commit_sowing_copy(*copy, event);
    }
    Cadrillon::sort_sowings(rotation);
    EXPECT_EQ(dates_after(rotation, 0), c.sorted) << c.name;
  }
}

// Events are found by their ID: every copy gets one no other sowing has,
// made from the sowing it repeats and its own date.
TEST(Rotation_build, EachCopyGetsAnIDOfItsOwn) {
  // In the first case the sowings of 2001 and 2003 both get a copy on 2005100, and the original's
  // date in front keeps the two IDs apart. In the second both originals have the same date, so the
  // second copy needs the count 2. In the third the ID "s1 2003100" is held by an original, so the
  // copy of "s1" becomes "s1 2003100 2"; the other original's own copy would fall in 2005, after
  // the end year.
  struct Case {
    const char *name;
    std::vector<std::pair<int32_t, std::string>> sowings;  // date and ID
    int16_t years, end_year;
    std::vector<std::string> IDs;  // of the copies, in the order Build appends them
  } cases[] = {
      {"without IDs, two copies on one date",
       {{2001100, ""}, {2002100, ""}, {2003100, ""}},
       2,
       2006,
       {"2001100 2003100", "2002100 2004100", "2003100 2005100", "2001100 2005100", "2002100 2006100"}},
      {"two without IDs on one date",
       {{2001100, ""}, {2001100, ""}},
       3,
       2007,
       {"2001100 2004100", "2001100 2004100 2", "2001100 2007100", "2001100 2007100 2"}},
      {"an ID an earlier Build gave", {{2001100, "s1"}, {2003100, "s1 2003100"}}, 2, 2003, {"s1 2003100 2"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Rotation_parameters rotation;
    rotation.years = c.years;
    rotation.end_year = c.end_year;
    for (const auto &[date, ID] : c.sowings) add_sowing(rotation, date)->ID = ID;
    // Checked before the IDs are compared, so a wrong number of copies is reported as such.
    ASSERT_EQ(Cadrillon::build_rotation(rotation, {}), static_cast<int>(c.IDs.size()));
    std::vector<std::string> IDs;
    for (uint32_t index = static_cast<uint32_t>(c.sowings.size()); index < rotation.sowing_events.count(); ++index)
      IDs.push_back(sowing(rotation, index).ID);
    EXPECT_EQ(IDs, c.IDs);
  }
}

TEST(Rotation_build, AnUndatedSowingIsNotRepeatedAndIsNamed) {
  Rotation_parameters rotation;
  rotation.years = 1;
  rotation.end_year = 2026;
  // Date 0 stands for no date.
  add_sowing(rotation, 0)->ID = "undated";
  add_sowing(rotation, 2024100);
  std::vector<std::string> undated;
  // Only the copies of the dated sowing count: 2025 and 2026. The undated one does not make the
  // build fail.
  EXPECT_EQ(Cadrillon::build_rotation(rotation, {}, &undated), 2);
  EXPECT_EQ(dates_after(rotation, 2), (std::vector<int32_t>{2025100, 2026100}));
  // The sowing has an ID, so the ID is reported and not its label.
  EXPECT_EQ(undated, std::vector<std::string>{"undated"});
}

// Copies and commits without any edit, so each value passes through the field-by-field transfer
// twice. One left out of the transfer would come back as the default of a new event.
TEST(Rotation_build, EditAndCommitKeepTheValuesTheDialogDoesNotShow) {
  Rotation_parameters rotation;
  Sowing_event *event = add_sowing(rotation, 2001100);
  auto &operation = event->sowing_operation();
  operation.terminate_crop = true;
  operation.OP_ID = 7;
  operation.NRCS_field_op = "Drill";
  operation.LAND_USE_ID = 3;
  operation.MGT_ID = 4;
  operation.plant_by = 2001200;
  operation.start_hour = 5;
  operation.duration = 2;
  operation.name = "sow";
  operation.description = "crop:wheat.crp | management:a.mgt";
  event->ID = "s1";
  std::unique_ptr<Sowing_event> copy(Cadrillon::copy_sowing_event(*event));
  Cadrillon::commit_sowing_copy(*copy, *event);
  // Fetched again, because the commit gave the event a new operation; the earlier reference is to
  // the one it replaced.
  const auto &kept = event->sowing_operation();
  EXPECT_TRUE(kept.terminate_crop);
  EXPECT_EQ(kept.OP_ID, 7);
  EXPECT_EQ(kept.NRCS_field_op, "Drill");
  EXPECT_EQ(kept.LAND_USE_ID, 3);
  EXPECT_EQ(kept.MGT_ID, 4);
  EXPECT_EQ(kept.plant_by, 2001200);
  EXPECT_EQ(kept.start_hour, 5);
  EXPECT_EQ(kept.duration, 2);
  EXPECT_EQ(kept.name, "sow");
  EXPECT_EQ(kept.description, "crop:wheat.crp | management:a.mgt");
  EXPECT_EQ(event->ID, "s1");
}

// Build and save, then the saved file read back as the model's rotation
// reader reads it: every copy holds the original's values but its name,
// description and date.
TEST(Rotation_build, SavedCopiesKeepEveryValueOfTheOriginalReadBackFromTheFile) {
  test_support::Temporary_folder folder;
  const std::string file = (folder.path() / "term.rot").string();
  // One sowing with values beyond crop, management and date, so that a value dropped on copying,
  // writing or reading shows up below.
  std::ofstream(file) << "[rotation]\nend_year=2007\nyears=3\nsowing:count=1\n[sowing:1]\nID=s1\n"
                         "event_synchronization=actual_date\nevent_date=2001100\nOP_ID=7\nterminate_crop=true\n"
                         "NRCS_field_op=Drill\nname=my sowing\ndescription=the drill\ncrop=wheat.crp\n"
                         "management=a.mgt\ndate=2001100\n";
  Rotation_parameters rotation;
  ASSERT_TRUE(ORVEX::VV_File(file.c_str()).get(rotation));
  // With 3 years and end year 2007 the copies fall in 2004 and 2007; 2010 is too late.
  ASSERT_EQ(Cadrillon::build_rotation(rotation, {}, nullptr), 2);
  Cadrillon::sort_sowings(rotation);
  const std::string saved = (folder.path() / "saved.rot").string();
  ASSERT_TRUE(test_support::write_document(saved.c_str(), rotation));

  // A second, empty rotation, so that what is checked comes from the saved file and not from
  // memory.
  Rotation_parameters again;
  ASSERT_TRUE(ORVEX::VV_File(saved.c_str()).get(again));
  ASSERT_EQ(again.sowing_events.count(), 3u);
  const int32_t dates[] = {2001100, 2004100, 2007100};
  std::vector<std::string> IDs;
  for (uint32_t index = 0; index < 3; ++index) {
    Sowing_event &event = sowing(again, index);
    const auto &operation = event.sowing_operation();
    SCOPED_TRACE(dates[index]);
    EXPECT_EQ(event.synchronization.get_date32(), dates[index]);
    EXPECT_TRUE(operation.terminate_crop);
    EXPECT_EQ(operation.OP_ID, 7);
    EXPECT_EQ(operation.NRCS_field_op, "Drill");
    EXPECT_STREQ(operation.crop.c_str(), "wheat.crp");
    EXPECT_STREQ(operation.management.c_str(), "a.mgt");
    // Index 0 is the original, which is also the earliest after sorting; only it has a name and a
    // description.
    EXPECT_EQ(operation.name, index == 0 ? "my sowing" : "");
    EXPECT_EQ(operation.description, index == 0 ? "the drill" : "");
    IDs.push_back(event.ID);
  }
  // Each sowing keeps an ID of its own.
  EXPECT_EQ(IDs, (std::vector<std::string>{"s1", "s1 2004100", "s1 2007100"}));
}

TEST(Rotation_build, RelativeNamesAreResolvedAgainstTheRotationFolder) {
  // A backslash name must work on a system with forward slashes, and its ".." must be folded away.
  EXPECT_EQ(Cadrillon::resolve_against("..\\Crop\\wheat.crp", "/data/project/Rotation"),
            "/data/project/Crop/wheat.crp");
  EXPECT_EQ(Cadrillon::resolve_against("plan.mgt", "/data/project"), "/data/project/plan.mgt");
  EXPECT_EQ(Cadrillon::resolve_against("/elsewhere/plan.mgt", "/data/project"), "/elsewhere/plan.mgt");
  // With no folder the name stays relative.
  EXPECT_EQ(Cadrillon::resolve_against("plan.mgt", ""), "plan.mgt");
}

TEST(Rotation_build, EditorsStartFromTheModelFolderWithTheFileAsOneArgument) {
  test_support::Temporary_folder folder;
  // The layout the launcher expects: the suite's root with the model folder in it.
  std::filesystem::create_directories(folder.path() / "Verdano");
  const auto editor = folder.path() / "Verdano" / "Quorvane";
  std::ofstream(editor) << "#!/bin/sh\n";
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  // A program of the same name elsewhere below the suite is never taken.
  std::filesystem::create_directories(folder.path() / "Data");
  // This one may be executed as well, so it can only be passed over for its place, not for its
  // permissions.
  std::ofstream(folder.path() / "Data" / "Vellamour") << "#!/bin/sh\n";
  std::filesystem::permissions(folder.path() / "Data" / "Vellamour", std::filesystem::perms::owner_all);

  const ORVEX::OS::Directory_entry_name_concrete root(folder.path().string(), ORVEX::OS::entry_type_directory);
  const VD::Suite_Directory suite(root);
  std::vector<std::vector<std::string>> started;
  // The replacement records the argument list and reports success, so no process is started.
  Cadrillon::Editor_launcher launcher{&suite, [&](const std::vector<std::string> &argv) {
                                        started.push_back(argv);
                                        return true;
                                      }};
  std::string failure;
  EXPECT_TRUE(launcher.start_editor("Quorvane", "/data/my crop.crp", failure)) << failure;
  ASSERT_EQ(started.size(), 1u);
  // Two elements, although the file name contains a space: the program's full path and the file.
  EXPECT_EQ(started[0], (std::vector<std::string>{editor.string(), "/data/my crop.crp"}));
  EXPECT_FALSE(launcher.start_editor("Vellamour", "/data/plan.mgt", failure));
  // Not part of this suite: said so, with where it would be.
  EXPECT_EQ(failure, "The management editor Vellamour is not part of this suite: it is not installed as " +
                         (folder.path() / "Verdano" / "Vellamour").string() + ".");
  // Still one: the start function is not reached when the program is not found.
  EXPECT_EQ(started.size(), 1u);
  // A default launcher has no suite, and must fail before it looks for a program.
  const Cadrillon::Editor_launcher no_suite;
  EXPECT_FALSE(no_suite.start_editor("Quorvane", "a.crp", failure));
}

}  // namespace
