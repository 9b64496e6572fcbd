#include "VD_suite/forms/older_parameter_file_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "orvex/application/adjunct_directory.h"
#include "orvex/parameters/data_record.h"
#include "platform/forms/application.h"
#include "platform/forms/recent_documents.h"
#include "platform/os/testdata/temporary_folder.h"

namespace VD_suite {
namespace {

namespace fs = std::filesystem;

class Test_record : public Common_parameters_data_record {
public:
  Test_record() : Common_parameters_data_record(1, "test") {}
};

class Test_editor : public forms::Form {
public:
  Test_editor() {
    note.set_name("note");
    add(note);
  }
  forms::Label note{"Cancel"};
};

class Older_parameter_file_form_test : public ::testing::Test {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    document = folder.write("plots.FMT", "[test]\ndescription=Plots\n");
    host.open_document = [this](const std::string &path) {
      opened.push_back(path);
      return true;
    };
  }
  bool bind() { return host.bind_older(editor, record, nullptr, "Test", document, nullptr, true, nullptr, "en"); }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string document;
  Older_parameter_file_form host{{"Sorrivane"}};
  Test_editor editor;
  Test_record record;
  std::vector<std::string> opened;
};

TEST_F(Older_parameter_file_form_test, TranslatesOneCaptionOfEachFormPerTickIntoTheListedOrTypedLanguage) {
  const fs::path program = folder.path() / "Sorrivane";
  fs::create_directories(program);
  std::ofstream(program / "phrases.ANSI") << "L_SAVE_AS,\nen Save as\nuz Saqlash\nxx Sauver\n*/\n"
                                             "L_CANCEL,\nen Cancel\nuz Bekor\nxx Annuler\n*/\n"
                                             "L_NOTES,\nen Notes\nxx Remarques\n*/\n";
  const ORVEX::OS::Directory_entry_name_concrete program_name(program.string(), ORVEX::OS::entry_type_directory);
  ORVEX::OS_FS::Program_directory program_directory(program_name, true);
  host.set_program_directory(&program_directory);
  ASSERT_TRUE(bind());
  ASSERT_TRUE(host.tabsheet_translation.tab_visible());
  auto &languages = host.radiogroup_translation_target_language;
  ASSERT_EQ(languages.count(), 11);
  EXPECT_EQ(languages.item(8), "Uzbek");
  EXPECT_EQ(languages.item(9), "Arabic");
  EXPECT_EQ(languages.item(10), "(Other)");
  languages.click_item(8);
  EXPECT_EQ(host.get_target_language(), "uz");
  host.timer_translation.fire();  // one caption per form and tick
  const auto translated = [&] {
    return (editor.note.caption() == "Bekor") + (host.button_cancel.caption() == "Bekor") +
           (host.button_save_as.caption() == "Saqlash");
  };
  EXPECT_GE(translated(), 1);
  EXPECT_LE(translated(), 2);
  for (int tick = 0; tick < 5; ++tick) host.timer_translation.fire();
  EXPECT_EQ(translated(), 3);
  EXPECT_EQ(host.button_notes_obsolete.caption(), "Notes");

  host.edit_translation_other.set_text("xx");
  languages.click_item(10);  // the code typed beside the list
  EXPECT_EQ(host.get_target_language(), "xx");
  EXPECT_EQ(host.edit_translation_other.text(), "xx");
  for (int tick = 0; tick < 5; ++tick) host.timer_translation.fire();
  EXPECT_EQ(host.button_notes_obsolete.caption(), "Remarques");
}

TEST_F(Older_parameter_file_form_test, ButtonsCarryThisBuildsNamesAndTheirFocusIsNotRemembered) {
  ASSERT_TRUE(bind());
  EXPECT_EQ(host.find_named("ok_button"), &host.button_save_close);
  EXPECT_EQ(host.find_named("cancel_button"), &host.button_cancel);
  EXPECT_EQ(host.find_named("save_as_button"), &host.button_save_as);
  EXPECT_EQ(host.find_named("run_button"), &host.button_run);
  host.settings.active_control = "note";
  host.on_control_focused.raise(host.button_save_close);
  host.on_control_focused.raise(host.button_save_as);
  EXPECT_EQ(host.settings.active_control, "note");
  host.on_control_focused.raise(host.edit_details_URL);
  EXPECT_EQ(host.settings.active_control, "edit_details_URL");
}

TEST_F(Older_parameter_file_form_test, DocumentationButtonsOpenTheProgramsDocumentsAndTheirWebPlaces) {
  // The program's documentation folder: its path without extension.
  const fs::path suite = folder.path() / "suite";
  const fs::path documentation = suite / "bin" / "Sorrivane";
  fs::create_directories(documentation / "manual");
  std::ofstream(documentation / "manual" / "index.htm") << "<html></html>";
  std::ofstream(documentation / "help.pdf") << "%PDF";
  host.set_documentation_program((suite / "bin" / "Sorrivane.exe").string());
  host.connected_to_internet = [] { return true; };
  ASSERT_TRUE(bind());
  EXPECT_TRUE(host.documentation_button_manual.visible());
  EXPECT_TRUE(host.documentation_button_help.visible());
  EXPECT_FALSE(host.documentation_button_FAQ.visible());
  EXPECT_FALSE(host.documentation_button_tutorial.visible());
  EXPECT_FALSE(host.documentation_button_manual_web.visible());
  host.documentation_button_manual.click();
  host.documentation_button_help.click();
  host.documentation_button_FAQ.click();  // nothing to open
  EXPECT_EQ(opened, (std::vector<std::string>{(documentation / "manual" / "index.htm").string(),
                                              (documentation / "help.pdf").string()}));

  opened.clear();
  host.set_web_documentation("https://docs.example.org/VD_suite", suite.string().c_str());
  EXPECT_TRUE(host.documentation_web_label.visible());
  EXPECT_TRUE(host.documentation_button_FAQ_web.visible());
  host.documentation_button_FAQ_web.click();
  host.documentation_button_manual_web.click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://docs.example.org/VD_suite/bin/Sorrivane/FAQ.htm",
                                              "https://docs.example.org/VD_suite/bin/Sorrivane/manual.htm"}));
  host.connected_to_internet = [] { return false; };
  host.setup_older_documentation();
  EXPECT_FALSE(host.documentation_button_FAQ_web.visible());
  host.set_web_documentation(nullptr, nullptr);
  host.connected_to_internet = [] { return true; };
  host.setup_older_documentation();
  EXPECT_FALSE(host.documentation_button_FAQ_web.visible());
}

TEST_F(Older_parameter_file_form_test, RecentFileSelectorListsExistingRecentFilesAndTakesADoubleClickedOne) {
  const std::string older = folder.write("older.FMT", "[test]\n");
  const std::string gone = (folder.path() / "gone.FMT").string();
  for (const std::string &path : {older, gone, document}) platform::forms::add_recent_document(path, "x", "text/plain");
  ORVEX::Smart_file_name chosen("noname.FMT");
  Trecent_file_selector_form listing(chosen, true);
  ASSERT_TRUE(listing.recent_shelllistview.visible());
  ASSERT_EQ(listing.recent_shelllistview.count(), 2);
  EXPECT_EQ(listing.recent_shelllistview.item(0), document);  // used last
  EXPECT_EQ(listing.recent_shelllistview.item(1), older);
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
  host.tabsheet_translation.set_tab_visible(true);
  host.page_control_parameters_etc.choose_page(6);
  ASSERT_TRUE(host.render_png((shots / "translation_page.png").string()));
}

}  // namespace
}  // namespace VD_suite
