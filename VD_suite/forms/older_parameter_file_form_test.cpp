/*
 * Exercises the older parameter file form on real files in a temporary folder, with callbacks that
 * record what would otherwise be opened or started. The fixture holds two forms over one editor
 * and one record: host for the report format editor and project_host for the project editor. A
 * test arranges files and callbacks, binds a form, works its controls through public members, then
 * compares captions, files and recorded calls. Arrangement comes before binding because phrases,
 * documentation and details are looked up while a form binds. Expected message boxes are answered
 * by a Dialog_script, so they do not wait for a person.
 */
#include "VD_suite/forms/older_parameter_file_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orvex/application/adjunct_directory.h"
#include "orvex/parameters/data_record.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/recent_documents.h"
#include "platform/os/process.h"
#include "platform/os/testdata/temporary_folder.h"

namespace VD_suite {
namespace {

namespace fs = std::filesystem;

// The smallest record a form can be bound to. Its name "test" equals the "[test]" header of the
// documents written in SetUp, so they are recognised as documents of this record's kind.
class Test_record : public Common_parameters_data_record {
public:
  Test_record() : Common_parameters_data_record(1, "test") {}
};

// An editor with a single control. Its caption "Cancel" is one the translation tests have a phrase
// for, which shows that the editor is translated along with the form around it. The name "note"
// serves as a remembered focus target.
class Test_editor : public forms::Form {
public:
  Test_editor() {
    note.set_name("note");
    add(note);
  }
  forms::Label note{"Cancel"};
};

class Older_parameter_file_form : public ::testing::Test {
protected:
  // Runs once, before the first fixture object exists. The forms are members of the fixture and
  // are constructed before SetUp, so creating the application there would come too late for them.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    // User data kept under the XDG convention goes below this folder. Pointing it into the
    // temporary folder keeps the list of recent documents apart from that of the account running
    // the tests, and lets a test count its entries exactly.
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    document = folder.write("plots.FMT", "[test]\ndescription=Plots\n");
    // Replaces the desktop opener by a recorder that reports success. Tests of the opener messages
    // therefore use the buttons that go through start_program, or a form of their own.
    host.open_document = [this](const std::string &path) {
      opened.push_back(path);
      return true;
    };
    project_document = folder.write("plots.vdp", "[test]\ndescription=Plots\n");
    // Records the program and its first argument as one string, so "xdg-open" with one path
    // becomes "xdg-open path". Further arguments are dropped; a test that compares the whole
    // argument list installs its own callback.
    project_host.start_program = [this](const std::string &program, const std::vector<std::string> &arguments) {
      started.push_back(program + " " + (arguments.empty() ? std::string() : arguments.front()));
      return true;
    };
  }
  // Binds without a details address. The true says that the file name is given, so the form does
  // not ask for one; "en" is the native language, for which phrases must exist before a
  // translation page appears.
  bool bind() { return host.bind_older(editor, record, nullptr, "Test", document, nullptr, true, nullptr, "en"); }
  bool bind_project() {
    // Passes the address by pointer, since the form writes to it as well: giving up the web
    // address in favour of the local page empties this very string.
    return project_host.bind_older(editor, record, &address, "Test", project_document, nullptr, true, nullptr, "en");
  }
  std::string file(const std::string &relative) const {
    // A file that cannot be read gives an empty text, so comparing the result with a text that is
    // not empty also proves that the file exists.
    return test_support::read_file(folder / relative).value_or("");
  }
  // Declared first and therefore destroyed last: the forms and the environment override that refer
  // to paths in this folder are gone before it is.
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string document;
  // The report format editor's build.
  VD_suite::Older_parameter_file_form host{{"Sorrivane"}};
  Test_editor editor;
  Test_record record;
  std::vector<std::string> opened;
  // The project editor's build.
  std::string project_document, address;
  // The same class as host, turned into the project editor's form by its feature set. Tests below
  // rely on the differences, such as details pages inside the form and a translation of all
  // captions in one tick.
  VD_suite::Older_parameter_file_form project_host{{"Kestrane"}, project_editor_host_features};
  std::vector<std::string> started;
};

TEST_F(Older_parameter_file_form, TranslatesOneCaptionOfEachFormPerTickIntoTheListedOrTypedLanguage) {
  const fs::path program = folder.path() / "Sorrivane";
  fs::create_directories(program);
  std::ofstream(program / "phrases.ANSI") << "L_SAVE_AS,\nen Save as\nuz Saqlash\nxx Sauver\n*/\n"
                                             "L_CANCEL,\nen Cancel\nuz Bekor\nxx Annuler\n*/\n"
                                             "L_NOTES,\nen Notes\nxx Remarques\n*/\n";
  const ORVEX::OS::Directory_entry_name_concrete program_name(program.string(), ORVEX::OS::entry_type_directory);
  ORVEX::OS_FS::Program_directory program_directory(program_name, true);
  // Has to be set before bind(), which loads the phrases from this folder and shows the
  // translation page only when it finds some.
  host.set_program_directory(&program_directory);
  ASSERT_TRUE(bind());
  ASSERT_TRUE(host.tabsheet_translation.tab_visible());
  auto &languages = host.radiogroup_translation_target_language;
  // Eleven entries, numbered from 0: "(native)" is 0, Uzbek and Arabic are 8 and 9, and "(Other)"
  // comes last as 10.
  ASSERT_EQ(languages.count(), 11);
  EXPECT_EQ(languages.item(8), "Uzbek");
  EXPECT_EQ(languages.item(9), "Arabic");
  EXPECT_EQ(languages.item(10), "(Other)");
  languages.click_item(8);
  EXPECT_EQ(host.get_target_language(), "uz");
  host.timer_translation.fire();  // one caption per form and tick
  // Counts how many of the three captions with an Uzbek phrase have changed; the bool results add
  // up to a number from 0 to 3.
  const auto translated = [&] {
    return (editor.note.caption() == "Bekor") + (host.button_cancel.caption() == "Bekor") +
           (host.button_save_as.caption() == "Saqlash");
  };
  // After one tick the editor's only label is done, which gives 1. The form has had one caption
  // done as well, which may be a counted button or not, so the sum is 1 or 2 but not yet 3.
  EXPECT_GE(translated(), 1);
  EXPECT_LE(translated(), 2);
  // Five more ticks are enough for the remaining captions of the form. The count is bounded so
  // that a caption that is never reached fails the test instead of hanging it.
  for (int tick = 0; tick < 5; ++tick) host.timer_translation.fire();
  EXPECT_EQ(translated(), 3);
  EXPECT_EQ(host.button_notes_obsolete.caption(), "Notes");

  // The code is typed before "(Other)" is clicked, because the click is what reads it. The field
  // must still hold "xx" afterwards.
  host.edit_translation_other.set_text("xx");
  languages.click_item(10);  // the code typed beside the list
  EXPECT_EQ(host.get_target_language(), "xx");
  EXPECT_EQ(host.edit_translation_other.text(), "xx");
  for (int tick = 0; tick < 5; ++tick) host.timer_translation.fire();
  EXPECT_EQ(host.button_notes_obsolete.caption(), "Remarques");
}

TEST_F(Older_parameter_file_form, ButtonsCarryThisBuildsNamesAndTheirFocusIsNotRemembered) {
  ASSERT_TRUE(bind());
  // The buttons are found under names that differ from their member names, so code that looks
  // controls up by name has to use these.
  EXPECT_EQ(host.find_named("ok_button"), &host.button_save_close);
  EXPECT_EQ(host.find_named("cancel_button"), &host.button_cancel);
  EXPECT_EQ(host.find_named("save_as_button"), &host.button_save_as);
  EXPECT_EQ(host.find_named("run_button"), &host.button_run);
  // Seeds the remembered control, so that a button that wrongly took its place would be noticed:
  // after two button focuses "note" must still stand, and the address field then replaces it.
  host.settings.active_control = "note";
  host.on_control_focused.raise(host.button_save_close);
  host.on_control_focused.raise(host.button_save_as);
  EXPECT_EQ(host.settings.active_control, "note");
  host.on_control_focused.raise(host.edit_details_URL);
  EXPECT_EQ(host.settings.active_control, "edit_details_URL");
}

TEST_F(Older_parameter_file_form, NotesTextAndHtmlOpenTheFolderFilesWithoutSavingTheDocument) {
  // Hides the fixture's recorder of the same name. This one keeps the program and all its
  // arguments as separate words, so a path split at a space or an extra argument would show up.
  std::vector<std::vector<std::string>> started;
  host.start_program = [&started](const std::string &program, const std::vector<std::string> &arguments) {
    started.push_back({program});
    started.back().insert(started.back().end(), arguments.begin(), arguments.end());
    return true;
  };
  ASSERT_TRUE(bind());
  const std::string original = test_support::read_file(document).value_or("");
  // Gives the form something unsaved. If one of the presses saved the document, its text would no
  // longer equal the original read above.
  host.edit_description.set_text("Edited, not saved");
  host.button_notes_obsolete.click();
  host.button_edit_details_text.click();
  host.button_edit_details_HTML.click();
  host.button_cancel.click();
  EXPECT_EQ(test_support::read_file(document).value_or(""), original);
  const std::string notes = (folder.path() / "plots/notes.txt").string();
  const std::string details = (folder.path() / "plots/details.htm").string();
  // The text button and the HTML button open the same page, so details appears twice, in the order
  // of the presses.
  EXPECT_EQ(started,
            (std::vector<std::vector<std::string>>{{"xdg-open", notes}, {"xdg-open", details}, {"xdg-open", details}}));
  // The page did not exist, so the first of the two presses made it with an empty HTML frame. The
  // checks after this one make sure that nothing was put beside the document instead of in its
  // folder "plots".
  EXPECT_EQ(test_support::read_file(details).value_or(""), "<HTML>\n</HTML>\n");
  EXPECT_FALSE(fs::exists(folder.path() / "notes.txt"));
  EXPECT_FALSE(fs::exists(folder.path() / "details.html"));

  // A page already written is opened as it is; without an opener the form
  // names the program and why.
  folder.write("plots/details.htm", "<p>Kept</p>");
  // A folder that does not exist as the whole search path, so that xdg-open cannot be found
  // whatever is installed on the machine.
  environment.set("PATH", (folder.path() / "no programs").string());
  // Starts a real process here, because the cause in the message comes from the failed start and a
  // recorder could not supply it.
  host.start_program = [](const std::string &program, const std::vector<std::string> &arguments) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return platform::os::start_process(argv);
  };
  forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  host.button_edit_details_HTML.click();
  ASSERT_EQ(script.seen.size(), 1u);
  // The box must name the page that was meant as well as the program. The expected cause stops in
  // the middle of its parenthesis, so the rest of the system's wording may vary.
  EXPECT_NE(script.seen[0].text.find(details), std::string::npos) << script.seen[0].text;
  EXPECT_NE(script.seen[0].text.find("xdg-open could not be started (no executable program"), std::string::npos)
      << script.seen[0].text;
  EXPECT_EQ(test_support::read_file(details).value_or(""), "<p>Kept</p>");
  EXPECT_EQ(test_support::read_file(document).value_or(""), original);
}

// The desktop opener starts but cannot open the file: the form says so,
// with the opener's status and the last line it wrote, once it has ended;
// an opener that succeeds is not heard from.
TEST_F(Older_parameter_file_form, AnOpenerThatEndsWithAFailureIsNamedWithItsStatusAndLastLine) {
  ASSERT_TRUE(bind());  // the form's own opener start
  fs::create_directories(folder.path() / "bin");
  const fs::path opener = folder.path() / "bin/xdg-open";
  // The script writes "first line" in each case, then ends quietly with 0 for notes.txt. For other
  // files it writes a second line and ends with 3, so a message that quoted the first line instead
  // of the last would not match.
  std::ofstream(opener) << "#!/bin/sh\necho \"first line\" >&2\n"
                           "case \"$1\" in *notes.txt) exit 0 ;; esac\n"
                           "echo \"no method available for opening $1\" >&2\nexit 3\n";
  fs::permissions(opener, fs::perms::owner_all);
  // The folder with the script comes first, so it is found ahead of an xdg-open installed on the
  // machine.
  environment.set("PATH", (folder.path() / "bin").string() + ":/usr/bin:/bin");
  forms::Dialog_script script;
  // Two answers for three presses: the opener of the notes succeeds and must not produce a box.
  script.expect_message(forms::Modal_result::ok);
  script.expect_message(forms::Modal_result::ok);
  host.button_notes_obsolete.click();  // opened: nothing is said
  host.button_edit_details_text.click();
  host.button_edit_details_HTML.click();
  // The window goes on while the openers run; their ends are heard in the event loop.
  for (int turn = 0; turn < 5000 && script.seen.size() < 2; ++turn) {
    forms::process_messages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::string details = (folder.path() / "plots/details.htm").string();
  const std::string said = "The file " + details +
                           " was not opened: xdg-open ended with status 3: no method available for opening " + details;
  ASSERT_EQ(script.seen.size(), 2u);
  // The box ends its sentence with a full stop and the memo line does not. Comparing the whole
  // memo also proves that the successful opener left no line.
  for (const forms::Dialog_request &request : script.seen) EXPECT_EQ(request.text, said + ".");
  EXPECT_EQ(host.status_memo.text(), said + "\n" + said);
}

// Every opener button of the host, with an opener that fails and with none
// on PATH: each press gives a message and a status memo line naming the
// file or folder and the cause.
TEST_F(Older_parameter_file_form, EveryOpenerButtonSaysAnOpenerThatFailsOrIsMissing) {
  const fs::path documentation = folder.path() / "suite/bin/Sorrivane";
  fs::create_directories(documentation / "manual");
  std::ofstream(documentation / "manual/index.htm") << "<html></html>";
  // Made beforehand, so that the Explore button has an existing folder to open and the files
  // belong to it from the start.
  fs::create_directories(folder.path() / "plots");
  fs::create_directories(folder.path() / "bin");
  const fs::path opener = folder.path() / "bin/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho \"no method available for opening $1\" >&2\nexit 3\n";
  fs::permissions(opener, fs::perms::owner_all);
  // With the host's own opener, its Documentation panel and its details pages.
  VD_suite::Older_host_features features = VD_suite::report_format_editor_host_features;
  features.details_and_notes_pages = true;
  VD_suite::Older_parameter_file_form own{{"Sorrivane"}, features};
  own.set_documentation_program((folder.path() / "suite/bin/Sorrivane.exe").string());
  Test_editor own_editor;
  Test_record own_record;
  ASSERT_TRUE(own.bind_older(own_editor, own_record, nullptr, "Test", document, nullptr, true, nullptr, "en"));
  const std::string plots = (folder.path() / "plots").string(), details = plots + "/details.htm",
                    manual = (documentation / "manual/index.htm").string();
  forms::Button *const buttons[] = {&own.button_windows_explore, &own.button_details_HTML_editor,
                                    &own.button_details_text_editor, &own.documentation_button_manual,
                                    &own.button_notes_obsolete};
  // In the order of the buttons. Both details editors open the same file, so its text is listed
  // twice and must be reported twice.
  const std::string opened[] = {"The folder " + plots, "The file " + details, "The file " + details,
                                "The file " + manual, "The file " + plots + "/notes.txt"};
  // First an opener that starts and fails, which is told later from the event loop, then a search
  // path without one, where the start itself fails. Both causes are the beginning of the text and
  // are searched for, not compared.
  const struct {
    std::string path, cause;
  } openers[] = {
      {(folder.path() / "bin").string() + ":/usr/bin:/bin",
       "xdg-open ended with status 3: no method available for opening "},
      {(folder.path() / "no programs").string(), "the program xdg-open could not be started (no executable program"},
  };
  for (const auto &o : openers) {
    SCOPED_TRACE(o.path);
    environment.set("PATH", o.path);
    // Emptied for each round, since the line count below must be exactly the five presses of this
    // round.
    own.status_memo.clear();
    forms::Dialog_script script;
    for (std::size_t i = 0; i < std::size(buttons); ++i) script.expect_message(forms::Modal_result::ok);
    for (forms::Button *button : buttons) button->click();
    // The window goes on while the openers run; their ends are heard in the event loop.
    for (int turn = 0; turn < 5000 && script.seen.size() < std::size(buttons); ++turn) {
      forms::process_messages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(script.seen.size(), std::size(buttons)) << own.status_memo.text();
    ASSERT_EQ(own.status_memo.line_count(), int(std::size(buttons))) << own.status_memo.text();
    std::vector<std::string> said;
    for (int line = 0; line < own.status_memo.line_count(); ++line) said.push_back(own.status_memo.line(line));
    // The openers are separate processes and may end in any order, so lines are looked up by
    // content. A line found is removed, which makes the two equal details entries need two lines
    // of their own.
    for (const std::string &what : opened) {
      const auto found = std::find_if(said.begin(), said.end(), [&](const std::string &text) {
        return text.starts_with(what + " was not opened: ") && text.find(o.cause) != std::string::npos;
      });
      ASSERT_NE(found, said.end()) << what;
      said.erase(found);
      // Boxes are only checked for presence; their number was already compared with the number of
      // buttons.
      EXPECT_NE(std::find_if(script.seen.begin(), script.seen.end(),
                             [&](const forms::Dialog_request &request) {
                               return request.text.starts_with(what + " was not opened: ");
                             }),
                script.seen.end())
          << what;
    }
  }
}

TEST_F(Older_parameter_file_form, BuildsShowTheirDocumentationControlsAndNoAdvancedBox) {
  // Without an address the field for it stays hidden, which is checked three lines further on.
  ASSERT_TRUE(bind());  // a record without a details address
  EXPECT_FALSE(host.checkbox_advanced_mode.visible());
  EXPECT_FALSE(host.label_version.visible());
  EXPECT_FALSE(host.edit_details_URL.visible());
  EXPECT_TRUE(host.button_notes_obsolete.visible());

  // The biomatter editor's build: the address on the "External editor"
  // page, neither the Documentation panel nor a Notes button.
  VD_suite::Older_parameter_file_form biomatter{{"Malquarrie"}};
  // Features are set before binding, which lays out the pages according to them.
  biomatter.set_features(biomatter_editor_host_features);
  Test_editor biomatter_editor;
  Test_record biomatter_record;
  std::string address = "https://example.org/manure.htm";
  ASSERT_TRUE(biomatter.bind_older(biomatter_editor, biomatter_record, &address, "Test", document, nullptr, true,
                                   nullptr, "en"));
  EXPECT_FALSE(biomatter.Documentation.visible());
  EXPECT_FALSE(biomatter.button_notes_obsolete.visible());
  // Checks the parent and not only the visibility, because the address controls are moved to
  // another page in this configuration.
  EXPECT_EQ(biomatter.edit_details_URL.parent(), &biomatter.tabsheet_details_external);
  EXPECT_EQ(biomatter.details_URL_label.parent(), &biomatter.tabsheet_details_external);
  EXPECT_EQ(biomatter.edit_details_URL.text(), address);
}

TEST_F(Older_parameter_file_form, DocumentationButtonsOpenTheProgramsDocumentsAndTheirWebPlaces) {
  // The program's documentation folder: its path without extension.
  const fs::path suite = folder.path() / "suite";
  const fs::path documentation = suite / "bin" / "Sorrivane";
  fs::create_directories(documentation / "manual");
  std::ofstream(documentation / "manual" / "index.htm") << "<html></html>";
  std::ofstream(documentation / "help.pdf") << "%PDF";
  // The extension is dropped to get the folder: suite/bin/Sorrivane.exe has its documents in
  // suite/bin/Sorrivane.
  host.set_documentation_program((suite / "bin" / "Sorrivane.exe").string());
  // Fixes the answer, so that the result does not depend on the machine's network.
  host.connected_to_internet = [] { return true; };
  ASSERT_TRUE(bind());
  EXPECT_TRUE(host.documentation_button_manual.visible());
  EXPECT_TRUE(host.documentation_button_help.visible());
  // Only the manual and the help exist on disk, so the two other buttons of installed documents
  // stay hidden; the web buttons do too as long as no web place is set.
  EXPECT_FALSE(host.documentation_button_FAQ.visible());
  EXPECT_FALSE(host.documentation_button_tutorial.visible());
  EXPECT_FALSE(host.documentation_button_manual_web.visible());
  host.documentation_button_manual.click();
  host.documentation_button_help.click();
  // A click raised on a hidden button still reaches its handler. It finds no page, so the list of
  // opened files must end after two entries.
  host.documentation_button_FAQ.click();  // nothing to open
  EXPECT_EQ(opened, (std::vector<std::string>{(documentation / "manual" / "index.htm").string(),
                                              (documentation / "help.pdf").string()}));

  opened.clear();
  // The second argument is the local root that the web place mirrors. The documentation folder
  // lies at bin/Sorrivane below it, so that part is appended to the web place, followed by the
  // page's file name.
  host.set_web_documentation("https://docs.example.org/VD_suite", suite.string().c_str());
  EXPECT_TRUE(host.documentation_web_label.visible());
  EXPECT_TRUE(host.documentation_button_FAQ_web.visible());
  host.documentation_button_FAQ_web.click();
  host.documentation_button_manual_web.click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://docs.example.org/VD_suite/bin/Sorrivane/FAQ.htm",
                                              "https://docs.example.org/VD_suite/bin/Sorrivane/manual.htm"}));
  host.connected_to_internet = [] { return false; };
  // The buttons are worked out when this is called, so a changed answer about the connection has
  // no effect until then.
  host.setup_older_documentation();
  EXPECT_FALSE(host.documentation_button_FAQ_web.visible());
  host.set_web_documentation(nullptr, nullptr);
  // Connected again, so that the missing web place is the one remaining reason for the button to
  // be hidden.
  host.connected_to_internet = [] { return true; };
  host.setup_older_documentation();
  EXPECT_FALSE(host.documentation_button_FAQ_web.visible());
}

TEST_F(Older_parameter_file_form, RecentFileSelectorListsExistingRecentFilesAndTakesADoubleClickedOne) {
  const std::string older = folder.write("older.FMT", "[test]\n");
  const std::string gone = (folder.path() / "gone.FMT").string();
  // Three entries go in, but gone.FMT was never written, so two are listed. The last one added
  // comes first, which puts the document ahead of older.FMT.
  for (const std::string &path : {older, gone, document}) platform::forms::add_recent_document(path, "x", "text/plain");
  // Given to the selector by reference: the double click below changes this object, and that is
  // how the choice gets back to the caller.
  ORVEX::Smart_file_name chosen("noname.FMT");
  Trecent_file_selector_form listing(chosen, true);
  ASSERT_TRUE(listing.recent_shelllistview.visible());
  ASSERT_EQ(listing.recent_shelllistview.count(), 2);
  EXPECT_EQ(listing.recent_shelllistview.item(0), document);  // used last
  EXPECT_EQ(listing.recent_shelllistview.item(1), older);
  // The double click acts on the selected item, so the selection is made before the event is
  // raised.
  listing.recent_shelllistview.set_item_index(1);
  listing.recent_shelllistview.on_dbl_click.raise();
  EXPECT_EQ(chosen.text(), older);
  EXPECT_EQ(listing.selected_fileeditbar.filename_edit.text(), older);
  EXPECT_EQ(listing.modal_result(), forms::Modal_result::ok);

  Trecent_file_selector_form plain(chosen);
  EXPECT_FALSE(plain.recent_shelllistview.visible());
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "older_parameter_file_form";
  fs::create_directories(shots);
  ASSERT_TRUE(listing.render_png((shots / "recent_file_selector_with_recent_files.png").string()));
  ASSERT_TRUE(bind());
  // No phrases are loaded in this test, so the page would be hidden and could not be chosen for
  // the picture.
  host.tabsheet_translation.set_tab_visible(true);
  host.page_control_parameters_etc.choose_page(6);
  ASSERT_TRUE(host.render_png((shots / "translation_page.png").string()));
}

TEST_F(Older_parameter_file_form, AScreenshotRunWithoutADocumentSavesTheSelectorAndChoosesNothing) {
  VD_suite::Older_parameter_file_form biomatter{{"Malquarrie"}};
  biomatter.set_features(biomatter_editor_host_features);
  Test_editor biomatter_editor;
  Test_record biomatter_record;
  const fs::path shot = fs::path(SCREENSHOT_DIR) / "older_parameter_file_form" / "selector_of_a_screenshot_run.png";
  // A picture left by an earlier run would satisfy the size check below without anything having
  // been saved.
  fs::remove(shot);
  std::ostringstream errors;
  // The stream is shared with the second form below. The comparison of its whole text at the end
  // also shows that this successful run wrote nothing to it.
  biomatter.set_screenshot(shot.string(), "Malquarrie", errors);
  // Counts the entries of the folder, so that a document or settings file made without being asked
  // for is noticed.
  const auto before = std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
  // No modal form waits: the selector is saved and closed by itself.
  EXPECT_FALSE(
      biomatter.bind_older(biomatter_editor, biomatter_record, nullptr, "Test", "", nullptr, false, nullptr, "en"));
  // Binding reports false although the picture was saved: no document was chosen. Success of the
  // run is told by the status, 0 here.
  EXPECT_EQ(biomatter.screenshot_status(), 0);
  EXPECT_GT(fs::file_size(shot), 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), before);

  // A screenshot that cannot be saved (its folder is a file) is status 1, said with its cause.
  VD_suite::Older_parameter_file_form refused{{"Malquarrie"}};
  refused.set_features(biomatter_editor_host_features);
  // The document is a plain file, so a path below it cannot be reached. This makes the save fail
  // for every user, which removing write permission would not do.
  const std::string unsaved = (fs::path(document) / "s.png").string();
  refused.set_screenshot(unsaved, "Malquarrie", errors);
  EXPECT_FALSE(
      refused.bind_older(biomatter_editor, biomatter_record, nullptr, "Test", "", nullptr, false, nullptr, "en"));
  EXPECT_EQ(refused.screenshot_status(), 1);
  EXPECT_EQ(errors.str(),
            "Malquarrie: cannot save the screenshot " + unsaved + ": it cannot be reached: Not a directory\n");
  EXPECT_FALSE(VD_suite::Older_parameter_file_form{{"Malquarrie"}}.screenshot_status());
}

// ---- The project editor's build (project_host)

TEST_F(Older_parameter_file_form, DetailsThatCannotBeWrittenAreToldWithTheirCause) {
  // A file called "plots" occupies the place where the details folder has to be made, which forces
  // the write to fail.
  folder.write("plots", "a file where the document's folder belongs");
  ASSERT_TRUE(bind_project());
  project_host.details_pages.choose_page(1);
  project_host.details_edit_memo.set_text("<p>Edited</p>");
  // Marks the memo as if a person had typed in it; edits are written when the page is left, here
  // by choosing page 0.
  project_host.details_edit_memo.set_modified(true);
  forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  project_host.details_pages.choose_page(0);
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].text, "The file " + (folder / "plots") +
                                     "/details.htm could not be written: cannot make "
                                     "the folder " +
                                     (folder / "plots") + ": a file of that name is in its place.");
  // The file in the way must survive: the form may report it but not replace it with a folder.
  EXPECT_EQ(file("plots"), "a file where the document's folder belongs");
}

TEST_F(Older_parameter_file_form, TheDetailsSidePagesWriteEditedDetailsAndTheNotesAreKept) {
  folder.write("plots/notes.txt", "Irrigated plots, 2019 to 2021.\n");
  folder.write("plots/details.htm", "<p>Local</p>");
  folder.write("plots/explaination.html", "<p>Why</p>");
  address = "https://example.org/plots.htm";
  ASSERT_TRUE(bind_project());
  // The pages of this build: the notes as the file has them, the external
  // editor page first with the address on it, no Documentation panel and no
  // Explaination page.
  EXPECT_EQ(project_host.notes_memo.text(), "Irrigated plots, 2019 to 2021.\n");
  // Index 2 is the external editor page. It is in front because the document has a web address;
  // giving up the address further down brings page 0 to the front.
  EXPECT_EQ(project_host.details_pages.active_page_index(), 2);
  EXPECT_EQ(project_host.tabsheet_details_external.find_named("edit_details_URL"), &project_host.edit_details_URL);
  EXPECT_EQ(project_host.edit_details_URL.text(), address);
  EXPECT_FALSE(project_host.Documentation.visible());
  EXPECT_FALSE(project_host.tabsheet_explaination.tab_visible());
  EXPECT_TRUE(project_host.tabsheet_status.tab_visible());
  EXPECT_TRUE(started.empty());  // the address opens only on request
  ASSERT_TRUE(project_host.button_open_details_URL.enabled());
  project_host.button_open_details_URL.click();
  EXPECT_EQ(started, (std::vector<std::string>{"xdg-open " + address}));

  // Entering "Edit details" shows the file as an outside editor left it;
  // leaving it writes the edits.
  folder.write("plots/details.htm", "<p>Outside</p>");
  project_host.details_pages.choose_page(1);
  EXPECT_EQ(project_host.details_edit_memo.text(), "<p>Outside</p>");
  project_host.details_edit_memo.set_text("<p>Edited</p>");
  project_host.details_edit_memo.set_modified(true);
  project_host.details_pages.choose_page(0);
  EXPECT_EQ(file("plots/details.htm"), "<p>Edited</p>");
  EXPECT_TRUE(project_host.details_html_viewer.visible());
  // A memo emptied is not written over the file.
  project_host.details_pages.choose_page(1);
  // Empty and marked as modified at the same time, so it is the emptiness alone that keeps the
  // file from being written.
  project_host.details_edit_memo.set_text("");
  project_host.details_edit_memo.set_modified(true);
  project_host.details_pages.choose_page(2);
  EXPECT_EQ(file("plots/details.htm"), "<p>Edited</p>");

  // "View local details" gives up the address for the local page.
  project_host.button_details_local.click();
  EXPECT_EQ(address, "");
  EXPECT_EQ(project_host.edit_details_URL.text(), "");
  EXPECT_EQ(project_host.details_pages.active_page_index(), 0);
  EXPECT_FALSE(project_host.button_open_details_URL.enabled());

  // Save/Close: unchanged notes are left alone, changed ones written once
  // the project_document is saved.
  project_host.button_save_close.click();
  // The memo is not marked as modified, so the file keeps its text to the last line break.
  EXPECT_EQ(file("plots/notes.txt"), "Irrigated plots, 2019 to 2021.\n");
  project_host.notes_memo.set_text("Irrigated plots, 2019 to 2022.");
  project_host.notes_memo.set_modified(true);
  project_host.button_save_close.click();
  EXPECT_EQ(file("plots/notes.txt"), "Irrigated plots, 2019 to 2022.");
}

// A project without a folder of its own yet: the button that explores the folder is hidden until
// the first details are written, and writing them makes the folder.
TEST_F(Older_parameter_file_form, DetailsEditedForANewProjectMakeItsFolder) {
  ASSERT_TRUE(bind_project());
  EXPECT_FALSE(project_host.button_app_explore.visible());
  project_host.page_control_parameters_etc.choose_page(1);  // Details
  project_host.details_pages.choose_page(1);
  project_host.details_edit_memo.set_text("<p>New</p>");
  project_host.details_edit_memo.set_modified(true);
  // The edited memo sits on an inner page that is not left itself. Leaving the outer page must
  // write it all the same.
  project_host.page_control_parameters_etc.choose_page(0);  // leaving the Details page
  EXPECT_EQ(file("plots/details.htm"), "<p>New</p>");
  EXPECT_TRUE(project_host.button_app_explore.visible());
  // Addresses that are not on the web are never opened.
  for (const char *other : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/p"}) {
    // Changing the text alone does not update the button, so page 0 is chosen to bring it up to
    // date. The loop then goes back to page 2, since choosing a page already in front would be no
    // change for the next address.
    project_host.edit_details_URL.set_text(other);
    project_host.details_pages.choose_page(0);
    EXPECT_FALSE(project_host.button_open_details_URL.enabled()) << other;
    // Asked directly as well, since a disabled button alone would not keep other callers from
    // opening the address.
    EXPECT_FALSE(project_host.open_details_URL()) << other;
    project_host.details_pages.choose_page(2);
  }
  EXPECT_TRUE(started.empty());
}

TEST_F(Older_parameter_file_form, ExploreSavesTheDocumentFirstAndThereIsNoAdvancedMode) {
  folder.make_folder("plots");
  ASSERT_TRUE(bind_project());
  EXPECT_FALSE(project_host.checkbox_advanced_mode.visible());
  project_host.set_older_explorer_program("VD_explorer");
  // Changed in the record only. The text can reach the file only if the explorer button saves the
  // document before it starts the program.
  record.description = "Explored";
  project_host.button_app_explore.click();
  EXPECT_NE(file("plots.vdp").find("description=Explored"), std::string::npos) << file("plots.vdp");
  EXPECT_EQ(started, std::vector<std::string>{"VD_explorer " + (folder / "plots")});
}

TEST_F(Older_parameter_file_form, TranslatesEveryCaptionInOneTickAndChoosesTheNativeLanguageBack) {
  const fs::path program = folder.path() / "Kestrane";
  fs::create_directories(program);
  std::ofstream(program / "phrases.ANSI") << "L_SAVE_AS,\nen Save as\nuz Saqlash\n*/\n"
                                             "L_CANCEL,\nen Cancel\nuz Bekor\n*/\n";
  const ORVEX::OS::Directory_entry_name_concrete program_name(program.string(), ORVEX::OS::entry_type_directory);
  ORVEX::OS_FS::Program_directory program_directory(program_name, true);
  project_host.set_program_directory(&program_directory);
  ASSERT_TRUE(bind_project());
  ASSERT_TRUE(project_host.tabsheet_translation.tab_visible());
  project_host.radiogroup_translation_target_language.click_item(8);  // Uzbek
  EXPECT_EQ(project_host.edit_translation_other.text(), "uz");
  // One tick does all three captions here, where the report format editor's form needs several.
  project_host.timer_translation.fire();
  EXPECT_EQ(editor.note.caption(), "Bekor");
  EXPECT_EQ(project_host.button_cancel.caption(), "Bekor");
  EXPECT_EQ(project_host.button_save_as.caption(), "Saqlash");
  EXPECT_TRUE(project_host.timer_translation.enabled());              // the timer goes on
  project_host.radiogroup_translation_target_language.click_item(0);  // (native)
  EXPECT_EQ(project_host.get_target_language(), "en");
  // An empty setting stands for the native language, while the field shows its code. Storing "en"
  // would tie the document to English even where the native language is another one.
  EXPECT_EQ(project_host.settings.language, "");
  EXPECT_EQ(project_host.edit_translation_other.text(), "en");
}

TEST_F(Older_parameter_file_form, TheRunButtonNamesAProgramThatCannotStart) {
  ASSERT_TRUE(bind_project());
  const std::string missing = folder / "Pellakine";
  project_host.set_run_button("Run optimization", missing);
  ASSERT_TRUE(project_host.button_run.visible());
  platform::forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  project_host.button_run.click();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].text, "The program " + missing + " was not started.");
  // The command is shown although the start failed. It consists of the quoted program, two spaces,
  // and the quoted document followed by one space.
  EXPECT_NE(project_host.command_history_memo.text().find("\"" + missing + "\"  \"" + project_document + "\" "),
            std::string::npos);
  // The script has no answer left, so a second box here would be one too many.
  project_host.set_run_button("Run", "/bin/true");
  project_host.button_run.click();  // started: nothing to say
}

// The opposite of the two translation tests: no program folder is set, so binding finds no phrases
// and must leave both the page and its timer off.
TEST_F(Older_parameter_file_form, WithoutPhrasesThereIsNoTranslationPage) {
  ASSERT_TRUE(bind_project());
  EXPECT_FALSE(project_host.tabsheet_translation.tab_visible());
  EXPECT_FALSE(project_host.timer_translation.enabled());
}

}  // namespace
}  // namespace VD_suite
