/*
 * Drives the rotation editor and its planting event dialog through their real controls and checks
 * the rotation record, the saved file and the messages shown. A test fills the record, calls
 * bind() to join record, host form and editor, queues answers in a Dialog_script, then clicks. The
 * answers must be queued before the click, because a dialog opens and is answered inside that
 * click. The dialog tests further down skip the editor and bind a Tplanting_event_form straight to
 * a Sowing_event, so there each change shows in the event at once. All fixtures derive from one
 * class, which gives each test its own temporary folder.
 */
#include "programs/Cadrillon/forms/cadrillon_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orvex/application/vd_suite_directory.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"

namespace Cadrillon {
namespace {

namespace fs = std::filesystem;
using forms::Dialog_script;
using Verdano::Sowing_event;

// Binary mode keeps the line ends as they were written. A file that does not exist yet gives an
// empty string rather than an error, and the test that waits for a started program's record polls
// on exactly that.
std::string read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates the folder on first use; create_directories accepts one that is already there, so every
// test that draws can call this in any order.
fs::path screenshot_folder() {
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Cadrillon";
  fs::create_directories(shots);
  return shots;
}

// The fixture has the same name as the form it tests, so inside this namespace the form must be
// written Cadrillon::TCadrillon_form. The member order matters: destruction runs backwards, so the
// editor and the host go before the rotation record they are bound to.
class TCadrillon_form : public ::testing::Test {
protected:
  // Runs before the first fixture object is built, so the application exists by the time the host
  // and editor members construct their controls.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    // Points the per-user data folder into the temporary folder, so that a run neither reads nor
    // changes the data of the user who starts it. Only the Rotation folder is created here; the
    // rotation file itself does not exist until a test writes it.
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    fs::create_directories(folder.path() / "Rotation");
    rotation_file = (folder.path() / "Rotation" / "plan.rot").string();
  }
  // Call this after the record is filled and after any change to rotation_file. The host is bound
  // before the editor, the same order as in the program's own start. The assertion leaves only
  // this helper when it fails, so the calling test would go on with an editor that was not bound.
  void bind() {
    const std::vector<VD_suite::File_type_description> types{
        {"rot", Verdano::Rotation_parameters::type_label(), rotation_file_patterns}};
    ASSERT_TRUE(host.bind_to(editor, rotation, rotation_file, &types, nullptr, true, nullptr, "en"));
    editor.bind_to(rotation, host);
  }
  // Dates are year * 1000 + day of the year: 2001100 is day 100 of 2001, and 0 means no date. The
  // event is allocated here, handed to the container and not deleted by the tests; the returned
  // pointer lets a caller set further fields, such as ID or checked.
  Sowing_event *add(int32_t date, const char *crop) {
    auto *event = new Sowing_event();
    event->synchronization.mode.set(Synchronization_mode_clad::actual_date);
    event->synchronization.set_date32(date);
    event->sowing_operation().crop.set_cstr(crop);
    rotation.sowing_events.append(event);
    return event;
  }
  // The index must be below count() and the event there must be a Sowing_event, as the result of
  // the cast is dereferenced without a check.
  Sowing_event &sowing(uint32_t index) { return *dynamic_cast<Sowing_event *>(rotation.sowing_events.get_at(index)); }
  // Lists the dates in container order, not sorted, so that comparing the result also checks the
  // order the editor left.
  std::vector<int32_t> dates() {
    std::vector<int32_t> result;
    for (uint32_t i = 0; i < rotation.sowing_events.count(); ++i)
      result.push_back(sowing(i).synchronization.get_date32());
    return result;
  }
  // Drives the next planting event form.
  static void expect_planting_form(Dialog_script &script,
                                   std::function<void(Cadrillon::Tplanting_event_form &)> drive) {
    // The lambda runs later, when the form opens, so it holds its own copy of drive; the parameter
    // is gone by then. If another kind of form opens, the assertion ends this lambda only, and the
    // form is left without a click.
    script.expect_form([drive](forms::Form &form) {
      auto *dialog = dynamic_cast<Cadrillon::Tplanting_event_form *>(&form);
      ASSERT_NE(dialog, nullptr);
      drive(*dialog);
    });
  }

  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string rotation_file;
  Verdano::Rotation_parameters rotation;
  VD_suite::Tparameter_file_form host{{"Cadrillon"}};
  Cadrillon::TCadrillon_form editor;
};

// The script answers forms in the order they open. The date button is clicked while the planting
// form is still being driven, so the calendar is the second form and its answer is queued second.
TEST_F(TCadrillon_form, AddWithOkAddsAndSortsWithCancelNot) {
  add(2099100, "late.crp");
  bind();
  Dialog_script script;
  expect_planting_form(script, [](Cadrillon::Tplanting_event_form &dialog) {
    dialog.planting_date_button.click();  // the calendar, answered below
    dialog.fileedit_crop.set_text("early.crp");
    dialog.button_OK.click();
  });
  script.expect_form([](forms::Form &calendar) {
    // A cast to a reference throws when the form is of another type, so a wrong form cannot pass
    // unnoticed here.
    auto &form = dynamic_cast<Plexadane::TAutoCalendar_form &>(calendar);
    form.today_button.click();
  });
  editor.button_planting.click();
  ASSERT_EQ(rotation.sowing_events.count(), 2u);
  // The 2099 event was there first but now stands at index 1: the new sowing carries today's date
  // and was sorted in front of it. The crop stays "early.crp" although "Relative" is checked,
  // because only absolute names are converted.
  EXPECT_EQ(dates()[1], 2099100);
  EXPECT_STREQ(sowing(0).sowing_operation().crop.c_str(), "early.crp");
  // A bound rather than an exact value, since the date depends on the day of the run. It still
  // tells a real date from 0, the value of an undated event.
  EXPECT_GT(dates()[0], 2020000);
  EXPECT_EQ(editor.listbox_rotation.count(), 2);

  expect_planting_form(script, [](Cadrillon::Tplanting_event_form &dialog) { dialog.button_cancel.click(); });
  editor.button_planting.click();
  EXPECT_EQ(rotation.sowing_events.count(), 2u);
}

TEST_F(TCadrillon_form, TheProgramsPathGivesTheTemperatureCaption) {
  for (const auto &[path, caption] :
       {std::pair{"/opt/VD_Suite_4/Verdano/Cadrillon", "5 day mean temperature required for sowing"},
        std::pair{"/home/me/.local/share/vd_suite_4/Verdano/Cadrillon", "5 day mean temperature required for sowing"},
        std::pair{"/opt/VD_Suite_5/Verdano/Cadrillon", "15 day mean temperature required for sowing"},
        std::pair{"/usr/local/bin/Cadrillon", "15 day mean temperature required for sowing"}}) {
    // These locals hide the fixture's members of the same names. Each path needs a new host,
    // because a host takes its version from the first path only. A path that names no suite, such
    // as /usr/local/bin, is expected to give the version 5 caption.
    Verdano::Rotation_parameters rotation;
    VD_suite::Tparameter_file_form host{{"Cadrillon"}};
    host.derive_suite_version(path);
    host.derive_suite_version("/opt/VD_Suite_5/x");  // once: a later path changes nothing
    Cadrillon::TCadrillon_form editor;
    const std::vector<VD_suite::File_type_description> types{
        {"rot", Verdano::Rotation_parameters::type_label(), rotation_file_patterns}};
    ASSERT_TRUE(host.bind_to(editor, rotation, rotation_file, &types, nullptr, true, nullptr, "en"));
    editor.bind_to(rotation, host);
    std::string shown;
    // Reads the caption before the form is shown; the scripted answer then only has to close it
    // with Cancel.
    editor.on_planting_form = [&](Cadrillon::Tplanting_event_form &dialog) {
      shown = dialog.edit_temperature_days.Description_label();
    };
    Dialog_script script;
    script.expect_form(
        [](forms::Form &form) { dynamic_cast<Cadrillon::Tplanting_event_form &>(form).button_cancel.click(); });
    editor.button_planting.click();
    EXPECT_EQ(shown, caption) << path;
  }
}

// The same edit is made twice, first cancelled and then confirmed. The dialog writes to the event
// it is bound to as soon as a control changes, so the first half proves that the editor keeps
// those writes away from the rotation until OK.
TEST_F(TCadrillon_form, EditWithCancelChangesNothingAndOkCommits) {
  add(2001100, "wheat.crp");
  add(2002100, "maize.crp");
  bind();
  Dialog_script script;
  editor.listbox_rotation.set_item_index(0);
  expect_planting_form(script, [](Cadrillon::Tplanting_event_form &dialog) {
    dialog.checkbox_relative.set_checked(false);
    dialog.fileedit_crop.set_text("barley.crp");
    dialog.radiogroup_mode.click_item(1);
    dialog.button_cancel.click();
  });
  editor.button_edit.click();
  EXPECT_STREQ(sowing(0).sowing_operation().crop.c_str(), "wheat.crp");
  // Item 1 of the mode group had set the mode to min_temp_req in the dialog, so fixed_date here
  // shows that the mode was dropped along with the crop name.
  EXPECT_EQ(sowing(0).sowing_operation().mode.get(), Sowing_date_mode_labeled::fixed_date);

  editor.listbox_rotation.set_item_index(0);
  expect_planting_form(script, [](Cadrillon::Tplanting_event_form &dialog) {
    dialog.checkbox_relative.set_checked(false);
    dialog.fileedit_crop.set_text("barley.crp");
    dialog.button_OK.click();
  });
  editor.button_edit.click();
  EXPECT_STREQ(sowing(0).sowing_operation().crop.c_str(), "barley.crp");
  // The description is composed when OK is clicked. The management name was never touched, so its
  // default, noname.mgt, appears in it.
  EXPECT_EQ(sowing(0).sowing_operation().description, "crop:barley.crp | management:noname.mgt");
}

TEST_F(TCadrillon_form, BuildRepeatsEverySowingWhenNoneIsHighlighted) {
  add(2001100, "a.crp");
  add(2003100, "b.crp");
  rotation.years = 4;
  rotation.end_year = 2012;
  bind();
  editor.button_build.click();
  // With 4 years in the rotation, 2001 repeats in 2005 and 2009, and 2003 in 2007 and 2011. The
  // next steps, 2013 and 2015, lie past the end year 2012. The day of the year stays 100, and the
  // copies of both sowings come out interleaved by date.
  EXPECT_EQ(dates(), (std::vector<int32_t>{2001100, 2003100, 2005100, 2007100, 2009100, 2011100}));
  EXPECT_EQ(editor.listbox_rotation.count(), 6);
  editor.button_sort.click();
  EXPECT_EQ(editor.listbox_rotation.count(), 6);

  // Years 0 is refused with a message; nothing is added.
  rotation.years = 0;
  Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  editor.button_build.click();
  EXPECT_EQ(rotation.sowing_events.count(), 6u);
}

TEST_F(TCadrillon_form, HintsStayEightSeconds) { EXPECT_EQ(forms::hint_hide_pause(), 8000); }

// An event with date 0 has no year to count on from. Build must therefore add nothing and show one
// message that contains the event's ID, so the user can find the event.
TEST_F(TCadrillon_form, BuildLeavesAnUndatedSowingAndNamesIt) {
  add(0, "wheat.crp")->ID = "undated";
  rotation.years = 1;
  rotation.end_year = 2026;
  bind();
  Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  editor.button_build.click();
  EXPECT_EQ(rotation.sowing_events.count(), 1u);
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_NE(script.seen[0].text.find("undated"), std::string::npos) << script.seen[0].text;
}

// Opening or reading a folder as a file fails with the system's "Is a directory", which gives a
// cause with a known text. Binding still has to succeed, as bind() asserts it, and the user must
// see a single message.
TEST_F(TCadrillon_form, AnUnreadableRotationGivesOneMessageWithFileAndCause) {
  fs::create_directories(rotation_file);  // a folder of the rotation's name
  Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  bind();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_NE(script.seen[0].text.find(rotation_file + " is not a"), std::string::npos) << script.seen[0].text;
  EXPECT_NE(script.seen[0].text.find("cannot be read (Is a directory)"), std::string::npos) << script.seen[0].text;
}

// Covers the whole path from an empty record to the file: the file does not exist at the start,
// the sowing comes from the dialog, and the saved text must hold both the event count and the
// description composed on OK.
TEST_F(TCadrillon_form, WritesTheRotationItEdits) {
  bind();
  Dialog_script script;
  expect_planting_form(script, [](Cadrillon::Tplanting_event_form &dialog) {
    dialog.checkbox_relative.set_checked(false);
    dialog.fileedit_crop.set_text("wheat.crp");
    dialog.fileedit_management.set_text("plan.mgt");
    dialog.button_OK.click();
  });
  editor.button_planting.click();
  ASSERT_TRUE(host.save());
  const std::string text = read(rotation_file);
  EXPECT_NE(text.find("sowing:count=1"), std::string::npos) << text;
  EXPECT_NE(text.find("description=crop:wheat.crp | management:plan.mgt"), std::string::npos) << text;
}

// ---- The planting event form

class Tplanting_event_form : public TCadrillon_form {};

// A default event has the fixed mode and the noname files. Both radio groups are bound to the same
// mode, so a click on item 1 of the first must also move the second to its item 1, the choice for
// min_temp_req.
TEST_F(Tplanting_event_form, NewSowingOpensFixedWithDelayConditionsHidden) {
  Sowing_event event;
  Cadrillon::Tplanting_event_form dialog;
  dialog.bind_to_sowing_event(&event, folder.path().string(), 5);
  EXPECT_EQ(dialog.fileedit_crop.text(), "noname.crp");
  EXPECT_EQ(dialog.fileedit_management.text(), "noname.mgt");
  EXPECT_FALSE(dialog.groupbox_delay_conditions.visible());
  dialog.radiogroup_mode.click_item(1);
  EXPECT_TRUE(dialog.groupbox_delay_conditions.visible());
  EXPECT_EQ(event.sowing_operation().mode.get(), Sowing_date_mode_labeled::min_temp_req);
  EXPECT_EQ(dialog.radiogroup_temperature_evaluation_mode.item_index(), 1);
  dialog.radiogroup_mode.click_item(0);
  EXPECT_FALSE(dialog.groupbox_delay_conditions.visible());
}

TEST_F(Tplanting_event_form, TemperatureCaptionFollowsTheSuiteVersion) {
  for (const auto &[version, caption] : {std::pair{std::uint16_t{4}, "5 day mean temperature required for sowing"},
                                         std::pair{std::uint16_t{5}, "15 day mean temperature required for sowing"}}) {
    Sowing_event event;
    Cadrillon::Tplanting_event_form dialog;
    dialog.bind_to_sowing_event(&event, "", version);
    EXPECT_EQ(dialog.edit_temperature_days.Description_label(), caption) << version;
  }
}

TEST_F(Tplanting_event_form, RelativeOnAndOff) {
  const std::string document_folder = (folder.path() / "Rotation").string();
  const std::string crop = (folder.path() / "Crop" / "wheat.crp").string();
  const std::string management = (folder.path() / "Rotation" / "plan.mgt").string();
  Sowing_event event;
  // Set before binding, so the dialog opens with this full name as stored. It is converted only
  // once the crop name changes, which shows that one edit handles both names.
  event.sowing_operation().management.set_cstr(management.c_str());
  Cadrillon::Tplanting_event_form dialog;
  dialog.bind_to_sowing_event(&event, document_folder, 5);
  // Typing a full name with "Relative" checked turns both names relative.
  dialog.fileedit_crop.set_text(crop);
  EXPECT_STREQ(event.sowing_operation().crop.c_str(), "../Crop/wheat.crp");
  // A file in the document folder itself gets a leading "./", which marks the name as relative
  // when the box is unchecked later.
  EXPECT_STREQ(event.sowing_operation().management.c_str(), "./plan.mgt");
  EXPECT_EQ(dialog.fileedit_crop.text(), "../Crop/wheat.crp");
  // Unchecked: both become full names under the document folder.
  dialog.checkbox_relative.click();
  EXPECT_FALSE(dialog.checkbox_relative.checked());
  EXPECT_STREQ(event.sowing_operation().crop.c_str(), crop.c_str());
  EXPECT_STREQ(event.sowing_operation().management.c_str(), management.c_str());
  EXPECT_EQ(dialog.fileedit_management.text(), management);
  dialog.button_OK.click();
  // Only the file parts go into the description, even though both stored names are full paths at
  // this point.
  EXPECT_EQ(event.sowing_operation().description, "crop:wheat.crp | management:plan.mgt");
}

TEST_F(Tplanting_event_form, EditorsGetTheResolvedFileAsOneArgumentWithoutWaiting) {
  // A suite with stand-in editors of ours, which record their arguments.
  const fs::path suite_root = folder.path() / "suite";
  fs::create_directories(suite_root / "Verdano");
  // Only the crop editor is put into the suite, so the second half of the test can check what
  // happens when the management editor is absent.
  fs::copy_file(STAND_IN_EDITOR, suite_root / "Verdano" / "Quorvane");
  const fs::path record = folder.path() / "arguments.txt";
  environment.set("STAND_IN_RECORD", record.string());
  const ORVEX::OS::Directory_entry_name_concrete root(suite_root.string(), ORVEX::OS::entry_type_directory);
  const VD::Suite_Directory suite(root);

  Sowing_event event;
  event.sowing_operation().crop.set_cstr("../Crop/my wheat.crp");
  Cadrillon::Tplanting_event_form dialog;
  dialog.launcher.suite = &suite;
  dialog.bind_to_sowing_event(&event, (folder.path() / "Rotation").string(), 5);
  dialog.button_edit_crop.click();
  std::string recorded;
  // The editor is started without waiting for it to end, so its record appears some time after the
  // click; reading it once would be a race.
  test_support::wait_until([&] { return !(recorded = read(record)).empty(); });
  // "../Crop/my wheat.crp" is resolved against the Rotation folder. The space in the name must not
  // split it: one argument gives one recorded line.
  EXPECT_EQ(recorded, (folder.path() / "Crop" / "my wheat.crp").string() + "\n");

  // The management editor is not installed: said so, and the buttons say both are not part of this suite.
  Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  dialog.button_edit_management.click();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_NE(script.seen[0].text.find("The management editor Vellamour is not part of this suite"), std::string::npos)
      << script.seen[0].text;
  // The hint is a fixed text set when the form is built, so it reads the same here although this
  // suite does contain Quorvane.
  EXPECT_EQ(dialog.button_edit_crop.hint(), "Starts the crop editor Quorvane, which is not part of this suite.");
  EXPECT_EQ(dialog.button_edit_management.hint(),
            "Starts the management editor Vellamour, which is not part of this suite.");
}

TEST_F(Tplanting_event_form, FileDialogsOfferTheExtensionsOfBothGenerations) {
  Cadrillon::Tplanting_event_form dialog;
  EXPECT_EQ(dialog.fileedit_crop.dialog.filter, "Crop (*.crp;*.VD_crop)|*.crp;*.VD_crop|");
  EXPECT_EQ(dialog.fileedit_management.dialog.filter, "Management (*.mgt;*.VD_management)|*.mgt;*.VD_management|");
  const VD_suite::File_type_description rotation{"rot", "Verdano rotation", rotation_file_patterns};
  EXPECT_EQ(rotation.extension(), "rot");  // what a name typed without one gets
  EXPECT_EQ(rotation.filter_text(), "Verdano rotation (*.rot;*.VD_rotation)|*.rot;*.VD_rotation|");
}

TEST_F(Tplanting_event_form, ADoubleClickOnAFileNameStartsItsEditorOnTheFile) {
  const fs::path suite_root = folder.path() / "suite";
  fs::create_directories(suite_root / "Verdano");
  for (const char *editor : {"Quorvane", "Vellamour"}) fs::copy_file(STAND_IN_EDITOR, suite_root / "Verdano" / editor);
  const ORVEX::OS::Directory_entry_name_concrete root(suite_root.string(), ORVEX::OS::entry_type_directory);
  const VD::Suite_Directory suite(root);
  Sowing_event event;
  event.sowing_operation().crop.set_cstr("/data/wheat.crp");
  event.sowing_operation().management.set_cstr("/data/plan.mgt");
  Cadrillon::Tplanting_event_form dialog;
  std::vector<std::vector<std::string>> started;
  dialog.launcher.suite = &suite;
  // Replaces the launch itself, so no process runs and the argument list can be checked directly,
  // program first and file second.
  dialog.launcher.start = [&](const std::vector<std::string> &argv) {
    started.push_back(argv);
    return true;
  };
  dialog.bind_to_sowing_event(&event, (folder.path() / "Rotation").string(), 5);
  dialog.fileedit_crop.edit().on_dbl_click.raise();
  dialog.fileedit_management.edit().on_dbl_click.raise();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], (std::vector<std::string>{(suite_root / "Verdano" / "Quorvane").string(), "/data/wheat.crp"}));
  EXPECT_EQ(started[1], (std::vector<std::string>{(suite_root / "Verdano" / "Vellamour").string(), "/data/plan.mgt"}));
}

// The example project's rotation sows on its own date, as the list shows it.
TEST_F(TCadrillon_form, TheExampleRotationShowsItsSowingOnItsDate) {
  rotation_file = (folder.path() / "Rotation" / "example.VD_rotation").string();
  fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "examples/projects/example/example.VD_rotation", rotation_file);
  // Reads the file into the record before bind(), just as other tests fill the record by hand
  // first.
  ORVEX::VV_File file(rotation_file.c_str());
  ASSERT_TRUE(file.get(rotation));
  bind();
  auto &list = editor.listbox_rotation;
  ASSERT_EQ(list.count(), 1);
  // rfind with position 0 matches only at the start of the text, so this is a "starts with" check;
  // what follows in the row is left open.
  EXPECT_EQ(list.item(0).rfind("2021-01-10 (actual date) Sowing::Crop:(../Crop/example.VD_crop)", 0), 0u)
      << list.item(0);
  ASSERT_TRUE(host.render_png((screenshot_folder() / "example_rotation.png").string()));
}

// ---- The newer package's controls

class TQXAutoContainerCheckListBox : public TCadrillon_form {};

// Rows 1 and 3 of five are deleted together. Going from the front, removing row 1 would shift c4
// into row 3 and delete it instead of c3; from the back, c0, c2 and c4 remain.
TEST_F(TQXAutoContainerCheckListBox, CheckClickSetsCheckedAndDeleteGoesFromTheBack) {
  for (int i = 0; i < 5; ++i) add(2001100 + i, ("c" + std::to_string(i) + ".crp").c_str());
  bind();
  auto &list = editor.listbox_rotation;
  ASSERT_EQ(list.count(), 5);
  EXPECT_NE(list.item(0).find("Crop:(c0.crp)"), std::string::npos) << list.item(0);
  list.click_check(2);
  EXPECT_FALSE(sowing(2).checked);
  EXPECT_EQ(list.count(), 5);
  list.click_check(2);
  EXPECT_TRUE(sowing(2).checked);

  for (int row = 0; row < 5; ++row) list.set_selected(row, row == 1 || row == 3);
  editor.button_deleteClick();
  ASSERT_EQ(rotation.sowing_events.count(), 3u);
  EXPECT_STREQ(sowing(0).sowing_operation().crop.c_str(), "c0.crp");
  EXPECT_STREQ(sowing(1).sowing_operation().crop.c_str(), "c2.crp");
  EXPECT_STREQ(sowing(2).sowing_operation().crop.c_str(), "c4.crp");

  // Nothing highlighted: nothing deleted. Unbound: empty, nothing deleted.
  for (int row = 0; row < list.count(); ++row) list.set_selected(row, false);
  editor.button_deleteClick();
  EXPECT_EQ(rotation.sowing_events.count(), 3u);
  Plexadane::TQXAutoContainerCheckListBox unbound;
  unbound.bind_to(nullptr);
  unbound.delete_selected();
  EXPECT_EQ(unbound.count(), 0);
}

class TQXAutoCalendarForm : public TCadrillon_form {};

// 2004060 is 31 days of January plus 29, so 29 February of a leap year. Typing 12 as the day of
// the month gives day 31 + 12 = 43. A typed value is taken when the field is left, hence
// simulate_exit after each text.
TEST_F(TQXAutoCalendarForm, CancelRestoresTheBoundDate) {
  Sowing_event event;
  event.synchronization.set_date32(2004060);
  Cadrillon::Tplanting_event_form dialog;
  dialog.bind_to_sowing_event(&event, "", 5);
  Dialog_script script;
  script.expect_form([](forms::Form &calendar) {
    auto &form = dynamic_cast<Plexadane::TQXAutoCalendarForm &>(calendar);
    EXPECT_EQ(form.edit_DOM.text(), "29");  // 29 February 2004
    form.edit_DOM.set_text("12");
    form.edit_DOM.simulate_exit();
    EXPECT_EQ(form.DOY_edit.text(), "43");
    form.year_intedit.set_text("1999");
    form.year_intedit.simulate_exit();
    EXPECT_NE(form.date_text_output.text().find("1999"), std::string::npos) << form.date_text_output.text();
    form.select_month(7);
    ASSERT_TRUE(form.render_png((screenshot_folder() / "calendar.png").string()));
    form.cancel_button.click();
  });
  dialog.planting_date_button.click();
  // Day, year and month were all changed in the calendar, so an unchanged date proves that Cancel
  // undoes every one of them.
  EXPECT_EQ(event.synchronization.get_date32(), 2004060);
}

// The relative flag may change how the calendar presents itself, here by adding a hint, but "no
// date" must store 0 in both cases.
TEST_F(TQXAutoCalendarForm, NoDateClearsTheDateWithTheRelativeFlagOnAndOff) {
  for (const bool relative : {false, true}) {
    Sowing_event event;
    event.synchronization.set_date32(2004060);
    Plexadane::TQXAutoDateButton button;
    button.bind_to(&event.synchronization, relative);
    Dialog_script script;
    script.expect_form([relative](forms::Form &calendar) {
      auto &form = dynamic_cast<Plexadane::TQXAutoCalendarForm &>(calendar);
      EXPECT_TRUE(form.nodate_button.visible()) << relative;
      EXPECT_FALSE(form.DOM_calendar.visible());
      EXPECT_EQ(form.panel_DOM.caption(), "Day of month");
      EXPECT_EQ(form.hint().empty(), !relative);
      form.nodate_button.click();
    });
    button.click();
    EXPECT_EQ(event.synchronization.get_date32(), 0) << relative;
  }
}

// ---- Screenshots

TEST_F(TCadrillon_form, RendersEveryFormToScreenshots) {
  add(2001280, "Crop/wheat.crp");
  // One unchecked row, so the picture shows both states of the check boxes.
  add(2002110, "maize.crp")->checked = false;
  bind();
  ASSERT_TRUE(host.render_png((screenshot_folder() / "Cadrillon_form.png").string()));
  Sowing_event event;
  event.sowing_operation().crop.set_cstr("../Crop/wheat.crp");
  Cadrillon::Tplanting_event_form dialog;
  dialog.bind_to_sowing_event(&event, "", 5);
  ASSERT_TRUE(dialog.render_png((screenshot_folder() / "planting_event_fixed.png").string()));
  dialog.radiogroup_mode.click_item(1);
  ASSERT_TRUE(dialog.render_png((screenshot_folder() / "planting_event_conditional.png").string()));
  // Both modes fit a screen of 1024 x 768 with room for the window's frame.
  EXPECT_LE(dialog.width(), 1000);
  // Measured after the switch to conditional mode, when the delay conditions are visible and the
  // form needs the most room.
  EXPECT_LE(dialog.height(), 700);
  // The top panel stays about two rows of controls high.
  EXPECT_LE(editor.panel_edit.height(), 100);
}

}  // namespace
}  // namespace Cadrillon
