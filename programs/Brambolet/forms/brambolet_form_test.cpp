/*
 * Drives the conversion form through its controls and checks what becomes visible, which files are
 * written and which messages appear. Each test gets a new form over a temporary folder that takes
 * the place of drive C and holds a STATSGO fixture. Dialogs are answered by a script, which has to
 * be set up before the action that raises them. The two outward hooks are replaced, so opened
 * folders are recorded and an unexpected program start fails the test.
 */
#include "programs/Brambolet/forms/brambolet_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "USDA/NRCS/statsgo_test_support.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace Brambolet {
namespace {

namespace fs = std::filesystem;
using Kind = forms::Dialog_request::Kind;

// A set keeps the comparison independent of the order in which the directory is listed.
std::set<std::string> files_in(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Must match the message in check_STATSGO_folder letter for letter.
std::string missing_state_text() {
  return "This directory does not contain the subdirectory and file spatiallayer.dbf";
}

class TBrambolet_form : public ::testing::Test {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    environment.set("VD_DRIVE_C", folder.path().string());
    form = make_form();
  }
  // The default STATSGO folder does not exist: the form says so once.
  std::unique_ptr<Brambolet::TBrambolet_form> make_form() {
    // The script must be in place before construction, since the constructor itself raises the
    // message.
    forms::Dialog_script dialogs;
    dialogs.expect_message(forms::Modal_result::ok);
    auto made = std::make_unique<Brambolet::TBrambolet_form>(folder / "suite/bin/Brambolet", output, errors);
    EXPECT_EQ(dialogs.seen.at(0).text, missing_state_text());
    EXPECT_EQ(dialogs.seen.at(0).caption, "layer.dbf file not found");
    made->explore_folder = [this](const std::string &explored) { this->explored.push_back(explored); };
    // No test should launch a real program by accident; the one that starts the explorer puts its
    // own function here.
    made->start_program = [](const std::vector<std::string> &) {
      ADD_FAILURE() << "no program may start";
      return false;
    };
    return made;
  }
  // A destination and the STATSGO fixture chosen on the form.
  void choose_folders() {
    // The state is still the constructor's "WA", so setting the STATSGO folder runs the check,
    // finds the subfolder and shows the conversion controls without a message.
    form->set_destination_folder(destination);
    form->STATSGO_directory_edit.set_text(STATSGO_folder);
  }

  // Members are destroyed in reverse order: the form goes first, while the streams it refers to
  // still exist, and the temporary folder goes last.
  test_support::Temporary_folder folder;
  test_support::Working_folder stay{fs::current_path()};
  test_support::Environment_override environment;
  std::string STATSGO_folder = statsgo_test::make_STATSGO_folder(folder);
  std::string destination = folder.make_folder("Database/Soil");
  std::ostringstream output, errors;
  std::vector<std::string> explored;
  std::unique_ptr<Brambolet::TBrambolet_form> form;
};

TEST_F(TBrambolet_form, StartsOnTheDefaultDestinationAndMovesToTheChosenOne) {
  EXPECT_EQ(form->destitation_directory_edit.text(), "C:\\Simulation\\Database\\Soil");
  EXPECT_FALSE(form->STATSGO_groupbox_database_found.visible());
  // The first form was built while the default destination was missing. A second one, built after
  // the folder is made, shows that the constructor moves into it.
  form.reset();
  const std::string default_folder = folder.make_folder("Simulation/Database/Soil");
  form = make_form();
  EXPECT_EQ(fs::current_path(), fs::path(default_folder));
  form->set_destination_folder(destination);
  EXPECT_EQ(form->destitation_directory_edit.text(), destination);
  EXPECT_EQ(fs::current_path(), fs::path(destination));
}

TEST_F(TBrambolet_form, TheSurveyControlsShowOnlyForATwoLetterStateWithItsFolder) {
  form->STATSGO_edit_state.set_text("W");
  form->STATSGO_directory_edit.set_text(STATSGO_folder);  // state "W": hidden, no message
  EXPECT_FALSE(form->STATSGO_groupbox_database_found.visible());
  // Changing the state alone repeats the check with the folder set before.
  form->STATSGO_edit_state.set_text("WA");
  EXPECT_TRUE(form->STATSGO_groupbox_database_found.visible());
  forms::Dialog_script dialogs;
  // Two answers are needed because each change to a two-letter state without a folder raises its
  // own message.
  dialogs.expect_message(forms::Modal_result::ok);
  dialogs.expect_message(forms::Modal_result::ok);
  form->STATSGO_edit_state.set_text("OR");
  form->STATSGO_edit_state.set_text("ID");
  EXPECT_FALSE(form->STATSGO_groupbox_database_found.visible());
  ASSERT_EQ(dialogs.seen.size(), 2u);
  EXPECT_EQ(dialogs.seen[1].text, missing_state_text());
}

TEST_F(TBrambolet_form, TheSelectionModesShowTheirControls) {
  choose_folders();
  EXPECT_FALSE(form->STATSGO_groupbox_datum_selection.visible());  // all map units
  EXPECT_TRUE(form->STATSGO_button_convert.visible());
  // Aggregation is chosen first so that the reset to 0 made by mode 2 can be seen.
  form->STATSGO_radiobutton_aggregation_option.click_item(1);
  form->STATSGO_radiobutton_mapunit_selection_mode.click_item(2);
  EXPECT_EQ(form->STATSGO_radiobutton_aggregation_option.item_index(), 0);
  EXPECT_FALSE(form->STATSGO_radiobutton_aggregation_option.visible());
  EXPECT_TRUE(form->STATSGO_sequence_groupbox.visible());
  EXPECT_TRUE(form->STATSGO_groupbox_mapunit.visible());
  EXPECT_FALSE(form->STATSGO_button_convert.visible());
  form->edit_STATSGO_sequence.set_text("3");
  // Setting the text does not update sequence_number; leaving the edit does, and only then does
  // the convert button come back.
  form->edit_STATSGO_sequence.simulate_exit();
  EXPECT_EQ(form->sequence_number, 3);
  EXPECT_TRUE(form->STATSGO_button_convert.visible());
  form->STATSGO_radiobutton_mapunit_selection_mode.click_item(1);
  EXPECT_FALSE(form->STATSGO_sequence_groupbox.visible());
  EXPECT_TRUE(form->STATSGO_radiobutton_aggregation_option.visible());
  form->STATSGO_radiobutton_mapunit_selection_mode.click_item(0);
  EXPECT_FALSE(form->STATSGO_groupbox_datum_selection.visible());
}

TEST_F(TBrambolet_form, ConversionsWriteIntoTheDestinationAndOpenIt) {
  choose_folders();
  // Mode 0 without aggregation writes one file for each converted component, named by map unit and
  // sequence number.
  form->STATSGO_button_convert.click();
  EXPECT_EQ(files_in(destination),
            (std::set<std::string>{"WA001_01.sil", "WA001_02.sil", "WA001_03.sil", "WA002_01.sil", "WA002_02.sil",
                                   "WA003_01.sil", "WA004_01.sil", "WA005_01.sil"}));
  // Empties the destination so that the next listing shows only what the aggregated run writes.
  for (const auto &entry : fs::directory_iterator(destination)) fs::remove(entry.path());
  form->STATSGO_radiobutton_mapunit_selection_mode.click_item(1);
  form->STATSGO_radiobutton_aggregation_option.click_item(1);
  // The map unit edit still holds the constructor's WA001, so the whole unit ends up in the single
  // file WA001.sil.
  form->STATSGO_button_convert.click();
  EXPECT_EQ(files_in(destination), std::set<std::string>{"WA001.sil"});
  form->STATSGO_edit_mapunit.set_text("WA003");  // rock outcrop: nothing converted, still opened
  form->STATSGO_button_convert.click();
  // Three clicks give three openings, including the run that produced no soil.
  EXPECT_EQ(explored, (std::vector<std::string>{destination, destination, destination}));
  EXPECT_NE(output.str().find("WA003 has no soil profile"), std::string::npos);
}

TEST_F(TBrambolet_form, ADamagedTableIsToldInAMessageAndGivesNoSoil) {
  // LAYER.dbf cut inside its third record.
  const std::string LAYER = STATSGO_folder + "/WA/SPATIAL/LAYER.dbf";
  const std::string table = *test_support::read_file(LAYER);
  // Reads a 16-bit number with its low byte first. Without the casts to unsigned char, a byte of
  // 0x80 or more could turn negative and spoil the sum.
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(table[at]) | static_cast<unsigned char>(table[at + 1])
                                                                                << 8);
  };
  // A dBASE header holds its own length at byte 8 and the record length at byte 10. With a header
  // of 161 bytes and records of 50, the cut would fall at 161 + 100 + 10 = 271, ten bytes into the
  // third record. The temporary stream closes at the end of the statement, so the shortened file
  // is complete before the form reads it.
  std::ofstream(LAYER, std::ios::binary | std::ios::trunc) << table.substr(0, u16(8) + 2 * u16(10) + 10);
  choose_folders();
  form->STATSGO_radiobutton_mapunit_selection_mode.click_item(1);
  form->STATSGO_radiobutton_aggregation_option.click_item(1);
  form->STATSGO_edit_mapunit.set_text("WA001");
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::ok);
  form->STATSGO_button_convert.click();
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_NE(dialogs.seen.at(0).text.find("A STATSGO table is missing or damaged"), std::string::npos);
  // The message box speaks of a table in general; the path of the damaged one is found in the
  // error stream.
  EXPECT_NE(errors.str().find(LAYER), std::string::npos) << errors.str();
  EXPECT_TRUE(files_in(destination).empty());
}

TEST_F(TBrambolet_form, AMissingDestinationStopsAConversionWithAMessage) {
  choose_folders();
  // Choosing a missing folder raises no message by itself. The script is set up only afterwards,
  // so the one message it answers belongs to the conversion.
  form->set_destination_folder(folder / "no such folder");
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::ok);
  form->STATSGO_button_convert.click();
  EXPECT_NE(dialogs.seen.at(0).text.find(folder / "no such folder"), std::string::npos);
  EXPECT_TRUE(explored.empty());
  EXPECT_TRUE(files_in(destination).empty());
  EXPECT_EQ(fs::current_path(), fs::path(destination));  // the working folder stays where it was
}

TEST_F(TBrambolet_form, TheICASAPageImportsTheChosenFileIntoTheDestination) {
  choose_folders();
  const std::string soils = std::string(SUITE_SOURCE_DIR) + "/programs/Brambolet/engine/testdata/three_profiles.SOL";
  forms::Dialog_script dialogs;
  // Dialogs are answered in the order they are scripted: the first click receives the soil file
  // and the second a cancelled dialog, so the three files all come from the first.
  dialogs.expect(Kind::open_file, [&](const forms::Dialog_request &request) {
    EXPECT_EQ(request.file->default_extension, "SOL");
    EXPECT_EQ(request.file->filter, "IBSNAT soil file|*.SOL|IBSNAT formatted file (containing soil units)|*.*");
    return forms::Dialog_answer{forms::Modal_result::ok, {soils}};
  });
  dialogs.expect_open({});  // cancelled: nothing happens
  form->IBSNAT_import_button.click();
  form->IBSNAT_import_button.click();
  EXPECT_EQ(files_in(destination), (std::set<std::string>{"IBWA000001.SIL", "IBWA000002.SIL", "IBWA000003.SIL"}));
}

TEST_F(TBrambolet_form, ExploreStartsTheSuitesExplorerWithExactlyTheDestination) {
  const std::string recorded = folder / "explorer_arguments";
  // The script writes each argument followed by a zero byte. A path cannot contain that byte, so
  // the arguments can be told apart whatever characters they hold.
  const std::string stand_in = folder.write(
      "suite/VD_explorer", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > " + recorded + "\n");
  fs::permissions(stand_in, fs::perms::owner_all);
  // A shell would split or expand this name; its arrival unchanged shows that the path is handed
  // over as a plain argument.
  const std::string odd = folder.make_folder("Soil \"quoted\" & $HOME");
  form->set_destination_folder(odd);
  // run_process gives back the exit status, so the script has finished and its record is complete
  // before it is read below.
  form->start_program = [](const std::vector<std::string> &argv) { return platform::os::run_process(argv) == 0; };
  form->button_explore.click();
  EXPECT_EQ(test_support::read_arguments(recorded), std::vector<std::string>{odd});
  EXPECT_EQ(form->explorer_command().front(), folder / "suite/VD_explorer.exe");
}

TEST_F(TBrambolet_form, RendersTheFormAndItsSurveyPage) {
  choose_folders();
  // Mode 2 brings up the map unit and sequence boxes, so they show in the picture of the survey
  // page.
  form->STATSGO_radiobutton_mapunit_selection_mode.click_item(2);
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Brambolet";
  fs::create_directories(shots);
  EXPECT_TRUE(form->render_png((shots / "brambolet_form.png").string()));
  // Pages count from 0 in the order they were added, which makes STATSGO number 2.
  form->format_page_control.set_active_page_index(2);
  EXPECT_TRUE(form->render_png((shots / "brambolet_form_STATSGO.png").string()));
}

}  // namespace
}  // namespace Brambolet
