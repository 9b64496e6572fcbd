#include "programs/Hestramont/forms/hestramont_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/application/zeb_tools_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/process.h"
#include "platform/os/testdata/temporary_folder.h"

namespace Hestramont {
namespace {

namespace fs = std::filesystem;

// SetUp() gives each test its own folder, suite and form, so the log begins absent and runs()
// counts from zero.
class TXexport_form : public ::testing::Test {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    const ORVEX::OS::Directory_entry_name_concrete root(folder / "suite", ORVEX::OS::entry_type_directory);
    suite = std::make_unique<VD::Suite_Directory>(root);
    // The folder tree has to exist before the links below are made: create_symlink makes no parent
    // folders and throws when one is missing. It throws as well when the link already exists, so
    // the format pages must name different convertors.
    fs::create_directories(suite->ZEB().formats_directory().c_str());
    folder.write("suite/ZEB/convert/formats/daily.TDF", "[format]\n");
    for (const Format_page &page : format_pages)
      fs::create_symlink(STAND_IN_CONVERTOR, convertor_of(suite->ZEB(), page.format));
    environment.set("STAND_IN_LOG", folder / "log");
    // Two databases share the folder, which is why the file list of the form is expected to hold 2
    // entries.
    database = folder.write("data/site.ZEB", "db");
    folder.write("data/other.ZEB", "db");
    form = std::make_unique<Hestramont::TXexport_form>(&suite->ZEB());
    // The program is really started and its exit status is real, but the line taken as its
    // standard error comes from convertor_says. The lambda captures this, so a test may change
    // convertor_says after SetUp() and the next run uses the new text.
    form->run_waiting = [this](const std::vector<std::string> &argv) {
      return platform::os::Ended_program{platform::os::run_process(argv), convertor_says};
    };
    // Recording the folder in place of opening it lets a test check both which folder was asked
    // for and how often.
    form->explore_folder = [this](const std::string &shown) { explored.push_back(shown); };
    // Keeping the response file inside the temporary folder lets a test check that it was not left
    // behind, or block its place with a folder.
    form->run.response_file = folder / "convert.rsp";
    form->set_client_size(720, 520);
  }
  // Only the success of the rendering is checked. The picture is for people to look at and is not
  // compared with a reference.
  void shoot(const std::string &name) {
    const fs::path shots = fs::path(SCREENSHOT_DIR) / "Hestramont";
    fs::create_directories(shots);
    EXPECT_TRUE(form->render_png((shots / (name + ".png")).string()));
  }
  // A question's picture, named by the file it is about ("data/site.DLY04":
  // "question_site.DLY04.png").
  void shoot_question(const forms::Dialog_request &request, const std::string &about) {
    const fs::path shots = fs::path(SCREENSHOT_DIR) / "Hestramont";
    fs::create_directories(shots);
    EXPECT_TRUE(forms::render_message_png(
        request, (shots / ("question_" + fs::path(about).filename().string() + ".png")).string()));
  }
  // Counts the lines that are exactly "--", the mark that ends each logged run. The log is opened
  // afresh on each call; while no convertor has run there is no file, the first getline fails and
  // the count is 0.
  int runs() const {
    std::ifstream log(folder / "log");
    int count = 0;
    for (std::string line; std::getline(log, line);) count += line == "--";
    return count;
  }

  // Members are destroyed in reverse order of declaration: the form goes before the suite whose
  // ZEB() it points to, and the folder object goes last. Keep that order when adding members.
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::unique_ptr<VD::Suite_Directory> suite;
  // The full path of data/site.ZEB, as folder.write() returned it.
  std::string database;
  std::unique_ptr<Hestramont::TXexport_form> form;
  // The folders the form asked to show, in order, repeats included.
  std::vector<std::string> explored;
  // The last line the convertor is taken to write on its standard error.
  std::string convertor_says;
};

TEST_F(TXexport_form, TheManualButtonOpensTheManualOfTheProgramsFolder) {
  const std::string manual = folder.write("bin/manual.pdf", "page");
  ORVEX::OS_FS::Program_directory program(
      ORVEX::OS::Directory_entry_name_concrete((folder.path() / "bin").string(), ORVEX::OS::entry_type_directory),
      true);
  std::vector<std::string> opened;
  // The hook takes the place of the viewer, so the test sees the path that would have been opened:
  // the manual in the bin folder given as the program's folder.
  form->open_document = [&](const std::string &file) { opened.push_back(file); };
  form->program_directory = &program;
  form->button_help.click();
  EXPECT_EQ(opened, std::vector<std::string>{manual});
}

TEST_F(TXexport_form, ExportsStayDisabledUntilADatabaseIsChosen) {
  EXPECT_FALSE(form->NOAA_export_button.enabled());
  form->set_database(database);
  EXPECT_TRUE(form->NOAA_export_button.enabled());
  // The prefix is the name of the database without folder and extension, followed by an
  // underscore: data/site.ZEB gives "site_".
  EXPECT_EQ(form->verdano_prefix_edit.text(), "site_");
  EXPECT_EQ(form->checkfilelistbox_ZEB_filenames.count(), 2);
  // A folder that does not exist leaves the list as it is.
  form->directoryedit_multiple_ZEB.set_text(folder / "nowhere");
  EXPECT_EQ(form->checkfilelistbox_ZEB_filenames.count(), 2);
}

// A name typed into the edit is taken as typed, character by character;
// the extension rule is applied when the edit is left or an export starts,
// and the exports are enabled only while the database exists.
TEST_F(TXexport_form, ATypedDatabaseNameIsTakenAsTyped) {
  const std::string lower = folder.write("data/typed.zeb", "db");
  // The four cases are a relative name with no such file, an existing lower-case name that must
  // keep its case, a name without extension that gains ".ZEB" when the edit is left, and a full
  // name with no file behind it.
  const struct {
    std::string typed, left;  // as typed, and as shown once the edit is left
    bool exists;
  } cases[] = {{"site.zeb", "site.zeb", false},
               {folder / "data/typed.zeb", folder / "data/typed.zeb", true},
               {folder / "data/site", folder / "data/site.ZEB", true},
               {folder / "data/nosuch.ZEB", folder / "data/nosuch.ZEB", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    // Clearing first makes each case type into an empty edit and not behind the text of the case
    // before.
    form->set_database({});
    // Typing one character at a time passes through all the unfinished names. A form that
    // completed the name at each key would change the text under the user's hands, and the next
    // check would fail.
    for (const char character : c.typed) form->database_filename_output.edit().type(std::string(1, character));
    EXPECT_EQ(form->database_filename_output.text(), c.typed);
    // For "data/site" the exports are already enabled while the edit still shows the bare name, so
    // the form looks for the file with the extension rule applied and leaves the shown text alone.
    EXPECT_EQ(form->NOAA_export_button.enabled(), c.exists);
    // The exit event is raised by hand, as no focus moves in this test.
    form->database_filename_output.edit().on_exit.raise();
    EXPECT_EQ(form->database_filename_output.text(), c.left);
    EXPECT_EQ(form->choices.database, c.left);
    EXPECT_EQ(form->NOAA_export_button.enabled(), c.exists);
  }
  // A whole name dropped shows its folder's databases and its prefix at once.
  form->set_database({});
  // No exit event is raised here: a dropped name is complete, so the prefix and the folder have to
  // follow from the drop itself.
  form->database_filename_output.drop_files({lower});
  EXPECT_EQ(form->database_filename_output.text(), lower);
  EXPECT_EQ(form->verdano_prefix_edit.text(), "typed_");
  EXPECT_EQ(form->directoryedit_multiple_ZEB.text(), folder / "data");
  // An export started from the edit takes the name with its extension rule.
  form->set_database({});
  // The edit is not left before the click below, so the click alone has to turn "data/site" into
  // "data/site.ZEB".
  for (const char character : folder / "data/site")
    form->database_filename_output.edit().type(std::string(1, character));
  forms::Dialog_script dialogs;
  // The first answer closes the outcome message and the second declines to open the output folder.
  dialogs.expect_message(forms::Modal_result::ok);
  dialogs.expect_message(forms::Modal_result::no);
  form->NOAA_export_button.click();
  EXPECT_EQ(form->database_filename_output.text(), folder / "data/site.ZEB");
  // The newline on both sides makes the match cover a whole logged argument, not a part of a
  // longer path. A missing log reads as empty text and fails the check.
  EXPECT_NE(test_support::read_file(folder / "log").value_or("").find("\n" + (folder / "data/site.ZEB") + "\n"),
            std::string::npos);
}

TEST_F(TXexport_form, EachPressRunsTheConvertorAndSaysTheOutcome) {
  form->set_database(database);
  form->navbar_ZEB_export.set_active_panel_index(3);
  form->export_pages.set_active_page_index(2);
  forms::Dialog_script dialogs;
  // Both presses are scripted in advance, two boxes each, because the boxes are answered while
  // click() is still running.
  for (int press = 0; press < 2; ++press) {
    dialogs.expect_message(forms::Modal_result::ok);
    dialogs.expect_message(forms::Modal_result::yes);
  }
  form->NOAA_export_button.click();
  form->NOAA_export_button.click();
  EXPECT_EQ(runs(), 2);
  // Answering yes shows the folder of the database once for each press, hence the same folder
  // twice.
  EXPECT_EQ(explored, (std::vector<std::string>{folder / "data", folder / "data"}));
  EXPECT_TRUE(form->NOAA_export_button.visible());

  // The exit status for the runs that follow. It stays set to the end of the test, so the quoted
  // refusal further down also ends with status 1.
  environment.set("STAND_IN_STATUS", "1");
  std::string said;
  dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
    // Caption and text are joined by a bar so that one comparison covers both.
    said = request.caption + "|" + request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  // No "Open output directory" after a failure: the script meets no further box.
  form->export_button_Dremmick.click();
  // convertor_says is still empty here, so the sentence ends right after the status, with no colon
  // and no quotation.
  EXPECT_EQ(said, "Export failed|Export failed: the convertor " +
                      std::string(suite->ZEB().Dremmick_executable().c_str()) + " ended with status 1.");
  // Still the two folders from the successful presses: a failed export shows none.
  EXPECT_EQ(explored.size(), 2u);

  // A convertor that says why it refused is quoted in the dialog.
  convertor_says = "Cannot write " + folder / "data/site.sr" + ": it is a folder";
  dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
    said = request.caption + "|" + request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  form->export_button_Dremmick.click();
  EXPECT_EQ(said, "Export failed|Export failed: the convertor " +
                      std::string(suite->ZEB().Dremmick_executable().c_str()) +
                      " ended with status 1: " + convertor_says + ".");
}

// A response file that cannot be written runs no convertor, and the dialog
// says why: here the database's folder holds " #", which the convertors read
// as the start of a comment.
TEST_F(TXexport_form, AResponseFileThatCannotBeWrittenSaysWhyInTheDialog) {
  // The blank before "#" is what matters. Written into the response file, this path would be cut
  // at "data" when read back.
  const std::string misread = folder.write("data #1/site.ZEB", "db");
  form->set_database(misread);
  std::string said;
  forms::Dialog_script dialogs;
  dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
    said = request.caption + "|" + request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  form->export_button_Dremmick.click();
  EXPECT_EQ(said, "Export failed|Export failed: the response file " + (folder / "convert.rsp") +
                      " could not be written: the entry ZEB_filename of [convert] (\"" + misread +
                      "\") would not read back as written: \"#\" at the start or after a blank starts a comment in "
                      "this file; the convertor was not run.");
  // The failure comes before the convertor is started, and no half-written response file stays
  // behind for a later run to pick up.
  EXPECT_EQ(runs(), 0);
  EXPECT_FALSE(fs::exists(folder / "convert.rsp"));
}

// A folder where the response file goes (it binds the superuser too): no
// convertor runs, and the failure message carries the whole cause, however
// deep the response file's folder.
TEST_F(TXexport_form, AResponseFileInTheWayOfAFolderSaysWhyInTheDialog) {
  form->set_database(database);
  // Each level adds 38 characters, so the eight levels make a path of 4 + 8 * 38 = 308 characters
  // before "/convert.rsp", made of short names.
  std::string deep = "work";
  for (int level = 0; level < 8; ++level) deep += "/a_folder_of_exports_named_at_length_" + std::to_string(level);
  std::string long_name = "work/";
  // Each piece adds 25 characters to the 5 of "work/": seven pieces give 180 and the eighth 205,
  // which ends the loop. The single folder name is then 200 characters long, within the 255 that
  // common Linux file systems allow.
  for (int piece = 0; long_name.size() < 200; ++piece)
    long_name += "exports_of_the_station_" + std::to_string(piece) + "_";
  const struct {
    std::string response, shot;
  } cases[] = {{"convert.rsp", "export_response_file_failed"},
               {deep + "/convert.rsp", "export_response_file_failed_deep_path"},
               // One name wider than the box, with nowhere to break it.
               {long_name + "/convert.rsp", "export_response_file_failed_long_name"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.response);
    // A folder is made under the very name the form will try to write as a file, so opening it for
    // writing fails.
    form->run.response_file = folder.make_folder(c.response);
    std::string said;
    forms::Dialog_script dialogs;
    dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
      said = request.caption + "|" + request.text;
      // The picture is taken inside the answer, while the request that describes the box is at
      // hand.
      const fs::path shots = fs::path(SCREENSHOT_DIR) / "Hestramont";
      fs::create_directories(shots);
      EXPECT_TRUE(forms::render_message_png(request, (shots / (c.shot + ".png")).string()));
      return forms::Dialog_answer{forms::Modal_result::ok, {}};
    });
    form->export_button_Dremmick.click();
    const std::string opening =
        "Export failed|Export failed: the response file " + form->run.response_file + " could not be written: ";
    const std::string closing = "; the convertor was not run.";
    // Only the two ends of the message are fixed. The cause between them may differ from system to
    // system, so it is checked only for being there: the whole must be longer than both ends
    // together.
    EXPECT_EQ(said.substr(0, opening.size()), opening) << said;
    EXPECT_TRUE(said.ends_with(closing)) << said;
    EXPECT_GT(said.size(), opening.size() + closing.size()) << said;
    EXPECT_EQ(runs(), 0);
    EXPECT_TRUE(form->export_button_Dremmick.visible());
  }
}

// The database is the name as given ("*.zeb" as the import wizard names
// it, or "*.ZEB"); a name of another extension finds the database whatever
// the case of its extension.
TEST_F(TXexport_form, ExportsTheDatabaseByTheNameGiven) {
  folder.write("data/lower.zeb", "db");
  // Existing names are kept in their own case; "lower.txt" finds lower.zeb and the bare "site"
  // finds site.ZEB. The last case, new.zeb, has no file and is still shown as given.
  const struct {
    std::string chosen, database;
  } cases[] = {
      {folder / "data/lower.zeb", folder / "data/lower.zeb"}, {folder / "data/site.ZEB", folder / "data/site.ZEB"},
      {folder / "data/lower.txt", folder / "data/lower.zeb"}, {folder / "data/site", folder / "data/site.ZEB"},
      {folder / "data/new.zeb", folder / "data/new.zeb"},
  };
  for (const auto &c : cases) {
    form->set_database(c.chosen);
    EXPECT_EQ(form->database_filename_output.text(), c.database) << c.chosen;
  }
  form->set_database(folder / "data/lower.zeb");
  // The log is compared whole below, so it must hold this one run and nothing else. Removing a
  // file that does not exist is no error.
  fs::remove(folder / "log");
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::ok);
  dialogs.expect_message(forms::Modal_result::no);
  form->Wendrassil_export_button.click();
  // The expected log is the name of the convertor, its arguments one to a line, and the closing
  // mark. The lower-case ".zeb" has to reach the convertor unchanged.
  EXPECT_EQ(test_support::read_file(folder / "log").value_or(""),
            "Wendrassil\nexport\n" + (folder / "data/lower.zeb") + "\n0\n9999\n--\n");
}

// The two exports that write "<database>.met" ask before replacing a file,
// naming it; "No" keeps it, runs nothing and says so.
TEST_F(TXexport_form, AsksBeforeAnExportReplacesAFile) {
  form->set_database(database);
  const struct {
    forms::Button *button;
    const char *existing;
  } cases[] = {{&form->Wendrassil_export_button, "data/site.met"},
               {&form->Wendrassil_export_button, "data/site.brk"},
               {&form->NOAA_export_button, "data/site.met"},
               // The Canadian export's element file may be the climate file
               // the database was imported from.
               {&form->CC_export_button, "data/site.DLY04"},
               {&form->CC_export_button, "data/site.windspeed"}};
  for (const auto &c : cases) {
    // Files written for earlier cases would raise a question of their own, so all four outputs are
    // removed and only the one under test is put back.
    for (const char *output : {"data/site.met", "data/site.brk", "data/site.DLY04", "data/site.windspeed"})
      fs::remove(folder / output);
    const std::string existing = folder.write(c.existing, "kept");
    forms::Dialog_script dialogs;
    std::vector<std::string> said;
    const auto answer = [&](forms::Modal_result result) {
      // result is captured by value because the callback runs later, during the click, when the
      // parameter of answer() is gone.
      dialogs.expect(forms::Dialog_request::Kind::message, [&, result](const forms::Dialog_request &request) {
        said.push_back(request.caption + "|" + request.text);
        // The Canadian export's question, as the user sees it.
        if (c.button == &form->CC_export_button && said.size() == 1) shoot_question(request, c.existing);
        return forms::Dialog_answer{result, {}};
      });
    };
    // First round: the replacement is refused, and the second box reports the skipped export.
    answer(forms::Modal_result::no);
    answer(forms::Modal_result::ok);
    const int before = runs();
    c.button->click();
    EXPECT_EQ(runs(), before) << c.existing;
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Replace file|The file " + existing + " exists. Replace it?",
                        "Export skipped|Export skipped: the file " + existing + " exists and was kept."}));
    EXPECT_TRUE(c.button->visible());
    said.clear();
    // Second round: the replacement is accepted, the outcome is acknowledged and the output folder
    // is not opened.
    answer(forms::Modal_result::yes);
    answer(forms::Modal_result::ok);
    answer(forms::Modal_result::no);
    c.button->click();
    EXPECT_EQ(runs(), before + 1) << c.existing;
    // An ASSERT, since the next line indexes said: with fewer than two entries it would read past
    // the end.
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[1], "Export complete|Export complete. Press the [Close] button to exit the export utility");
  }
}

TEST_F(TXexport_form, PagesOfConvertorsNotInThisSuiteSaySo) {
  EXPECT_EQ(form->verdano_outside_note.caption(),
            "Starts the model's text format convertor Verdano, which is not part of this suite.");
  EXPECT_EQ(form->DYRESM_outside_note.caption(), "Starts the convertor Lavinstock, which is not part of this suite.");
  EXPECT_EQ(form->SWAT_outside_note.caption(), "Starts the convertor Tobbenhurst, which is not part of this suite.");
  // The button's hint repeats the note on the page, so the two texts have to be changed together.
  EXPECT_EQ(form->button_export_SWAT.hint(), form->SWAT_outside_note.caption());
  // Pressed while it is missing: said in one message, nothing run.
  const std::string swat = suite->ZEB().SWAT_exporter_executable().c_str();
  fs::remove(swat);
  form->set_database(database);
  form->navbar_ZEB_export.set_active_panel_index(3);
  forms::Dialog_script dialogs;
  std::string said;
  dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
    said = request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  form->button_export_SWAT.click();
  EXPECT_EQ(runs(), 0);
  EXPECT_EQ(said, "Export failed: The convertor Tobbenhurst is not part of this suite: it is not installed as " +
                      (folder / "suite/ZEB/convert/Tobbenhurst") + ".");
}

TEST_F(TXexport_form, TabularExportWithoutADescriptionAsksForOne) {
  form->set_database(database);
  forms::Dialog_script dialogs;
  // One message is expected and acknowledged. Its wording is not checked, only that nothing runs.
  dialogs.expect_message(forms::Modal_result::ok);
  form->export_with_TDF_button.click();
  EXPECT_EQ(runs(), 0);
}

TEST_F(TXexport_form, RendersEveryPanelAndFormatPage) {
  form->set_database(database);
  const char *panels[] = {"instructions", "step_1", "step_2", "step_3"};
  for (int panel = 0; panel < 4; ++panel) {
    form->navbar_ZEB_export.set_active_panel_index(panel);
    // The last panel gets no picture of its own. It stays active after the loop, and the loop
    // below takes it once for each format page.
    if (panel < 3) shoot(std::string("panel_") + panels[panel]);
  }
  for (int page = 0; page < 8; ++page) {
    form->export_pages.set_active_page_index(page);
    // Captions become file names, so "/" and blanks are replaced: a caption "A/B c" gives
    // "format_A_B_c.png". A slash left in would name a folder that does not exist.
    std::string name = format_pages[page].caption;
    for (char &c : name)
      if (c == '/' || c == ' ') c = '_';
    shoot("format_" + name);
  }
}

}  // namespace
}  // namespace Hestramont
