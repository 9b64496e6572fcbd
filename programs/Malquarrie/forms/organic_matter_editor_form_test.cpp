/*
 * Drives the biomatter editor through its controls and checks the record, the captions and the
 * files on disk afterwards. The fixture copies a sample document into a temporary folder and ties
 * editor, record and host window together; a test then calls bind to open a document before it
 * looks at the controls. Modal windows are answered by a Dialog_script, which has to exist before
 * the call that opens them. Programs the host would start are recorded in started instead of being
 * run. The last test goes through the program's entry without the fixture.
 */
#include "programs/Malquarrie/forms/organic_matter_editor_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/recent_documents.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Malquarrie/forms/entry.h"

namespace Malquarrie {
namespace {

namespace fs = std::filesystem;
using Verdano::fast_cycling_pool;
using Verdano::ligneous_pool;
using Verdano::single_pool;

// Binary mode keeps the bytes as they are, so comparing two results compares the files exactly. A
// file that cannot be opened gives an empty string, not an error; a comparison with expected text
// then fails by itself.
std::string slurp(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// GoogleTest builds a new fixture object for each test, so the folder, record and list of started
// programs are never shared between tests.
class Malquarrie_form : public ::testing::Test {
protected:
  // Runs once, before the first fixture object is built, so the application is there when the host
  // and editor members are constructed.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    // Points the recent-documents list into the temporary folder: tests that add or damage entries
    // leave the user's own list alone.
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    document = folder.path() / "dairy.VD_biomatter";
    fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "programs/Malquarrie/testdata/dairy.VD_biomatter", document);
    original = slurp(document);
    host.set_features(VD_suite::biomatter_editor_host_features);
    host.set_recent_file_kind("*.VD_biomatter", false);
    // Stands in for launching: it stores the program name followed by its arguments as one entry
    // and reports success, so a test can compare the whole command.
    host.start_program = [this](const std::string &program, const std::vector<std::string> &arguments) {
      std::vector<std::string> argv{program};
      argv.insert(argv.end(), arguments.begin(), arguments.end());
      started.push_back(argv);
      return true;
    };
    editor.bind_to(record, host);
  }
  // Opens a document through the host as the program does. An empty name with given set to false
  // makes the host ask with the recent-file selector; the result is false when that ends without a
  // document.
  bool bind(const std::string &name, bool given = true) {
    return host.bind_older(editor, record, &record.details_URL,
                           Verdano::Biomass_decomposition_parameters::get_type_label(), name, nullptr, given, nullptr,
                           nullptr);
  }
  // Reports in the fixed order single, multiple, so that tests can compare the result with a
  // literal list; with neither panel shown it is empty.
  std::vector<std::string> panels_visible() const {
    std::vector<std::string> shown;
    if (editor.panel_single.visible()) shown.push_back("single");
    if (editor.panel_multiple_pools.visible()) shown.push_back("multiple");
    return shown;
  }

  // Declared first and therefore destroyed last: the files stay in place until the host and the
  // editor are gone.
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  fs::path document;
  std::string original;
  VD_suite::Older_parameter_file_form host{{"Malquarrie"}};
  Tform_organic_matter_editor editor;
  Verdano::Biomass_decomposition_parameters record;
  std::vector<std::vector<std::string>> started;
};

TEST_F(Malquarrie_form, ARelativeDocumentNameIsQualifiedWithoutChangingTheWorkingFolder) {
  fs::create_directories(folder.path() / "a/b");
  test_support::Working_folder inside(folder.path() / "a/b");
  Biomass_decomposition_parameters_filename name("../x.VD_biomatter");
  // From a/b the ".." drops b, so "../x.VD_biomatter" becomes a/x.VD_biomatter below the temporary
  // folder, while the process stays in a/b.
  name.qualify();
  EXPECT_EQ(name.text(), (folder.path() / "a/x.VD_biomatter").string());
  EXPECT_EQ(fs::current_path(), folder.path() / "a/b");
  Biomass_decomposition_parameters_filename placeholder("<Currently not selected>");
  placeholder.qualify();
  EXPECT_EQ(placeholder.text(), "<Currently not selected>");
  EXPECT_EQ(Biomass_decomposition_parameters_filename("").text(), "");
  EXPECT_EQ(name.get_type_filter(), "*.VD_biomatter");
  // The extension is compared without regard to case and given without its dot.
  EXPECT_TRUE(name.has_extension("vd_BIOMATTER"));
}

// Opening only reads. The document must keep its bytes, and the companion folder "dairy", where
// details and notes are kept, must not appear before something is edited.
TEST_F(Malquarrie_form, OpensTheFileTitledByItsNameAndWritesNothingUnasked) {
  ASSERT_TRUE(bind(document.string()));
  EXPECT_EQ(forms::application_title(), "manure: dairy");
  EXPECT_EQ(host.edit_description.text(), "dairy fresh manure");
  EXPECT_EQ(editor.edit_nitrogen.panel_caption.caption(), "Nitrogen percent of dry weight biomass");
  EXPECT_EQ(editor.edit_carbon.panel_units.caption(), "%");
  EXPECT_FALSE(editor.edit_carbon.help_button.visible());
  // Parsed with stod where only the number matters; the fraction two lines further on is compared
  // as text because its three decimals are part of the check.
  EXPECT_EQ(std::stod(editor.edit_carbon.edit_field.text()), 35);
  EXPECT_EQ(std::stod(editor.edit_ligneous_decomposition_days.text()), 700);
  EXPECT_EQ(editor.edit_fast_biomass_fraction.text(), "0.500");
  EXPECT_EQ(panels_visible(), std::vector<std::string>{"multiple"});
  EXPECT_EQ(editor.label_cycle_fraction.caption(), "Decomposition cycle fraction of biomass");
  EXPECT_EQ(editor.listbox_source.count(), 19);
  EXPECT_TRUE(host.tabsheet_status.tab_visible());
  EXPECT_TRUE(host.tabsheet_explaination.tab_visible());
  EXPECT_EQ(slurp(document), original);
  EXPECT_FALSE(fs::exists(folder.path() / "dairy"));
}

TEST_F(Malquarrie_form, ACommonSourceKeepsThePoolChoice) {
  for (const bool pools : {false, true}) {
    SCOPED_TRACE(pools ? "separate pools" : "one pool");
    // The name has no file behind it and nothing is saved here, so both rounds start from a new
    // document and the second inherits nothing from the first.
    ASSERT_TRUE(bind((folder.path() / "new.VD_biomatter").string()));
    record.cycling_pools = pools;
    // The record was changed behind the editor's back; Update brings the controls in line with it
    // before the click.
    editor.Update();
    editor.listbox_source.click_item(16);  // wheat straw
    // EXPECT_FLOAT_EQ allows for rounding to float, in which 0.6 has no exact value. The control's
    // text is parsed as a double below and can be compared directly.
    EXPECT_FLOAT_EQ(record.nitrogen, 0.6f);
    EXPECT_FLOAT_EQ(record.carbon, 6);
    EXPECT_EQ(record.cycling_pools, pools);
    EXPECT_EQ(std::stod(editor.edit_nitrogen.edit_field.text()), 0.6);
    EXPECT_EQ(std::stod(editor.edit_single_decomposition_days.text()), 555);
    EXPECT_EQ(editor.edit_slow_biomass_fraction.text(), "0.333");
    EXPECT_EQ(panels_visible(), std::vector<std::string>{pools ? "multiple" : "single"});
  }
}

TEST_F(Malquarrie_form, ASourceClickWithoutSelectionChangesNothing) {
  ASSERT_TRUE(bind(document.string()));
  editor.listbox_source.set_item_index(-1);
  // The handler is called directly, as no item can be clicked while the index is -1. The values
  // from the file, 35 and 700, must survive.
  editor.listbox_sourceClick();
  EXPECT_FLOAT_EQ(record.carbon, 35);
  EXPECT_FLOAT_EQ(record.days_to_50_percent_decomposition[ligneous_pool], 700);
}

// Unticking is a choice of model, not a deletion: the pool values vanish from view but stay in the
// record and go into the file, so ticking the box again later loses nothing.
TEST_F(Malquarrie_form, UntickedPoolsAreHiddenAndStillWritten) {
  ASSERT_TRUE(bind(document.string()));
  editor.checkbox_separate_pools.click();
  EXPECT_FALSE(record.cycling_pools);
  EXPECT_EQ(panels_visible(), std::vector<std::string>{"single"});
  EXPECT_EQ(editor.label_cycle_fraction.caption(), "");
  ASSERT_TRUE(host.save());
  // Reading back into a second record checks what reached the file, not what the bound record
  // still holds in memory.
  Verdano::Biomass_decomposition_parameters again;
  ORVEX::VV_File reader(document.c_str());
  ASSERT_TRUE(reader.get(again));
  EXPECT_FALSE(again.cycling_pools);
  EXPECT_FLOAT_EQ(again.fraction_of_biomass[fast_cycling_pool], 0.5f);
  EXPECT_FLOAT_EQ(again.days_to_50_percent_decomposition[ligneous_pool], 700);
}

// A name without a file is a valid document: the controls show the preset, and the file is not
// created by opening it.
TEST_F(Malquarrie_form, ANewDocumentShowsTheStartUpPreset) {
  ASSERT_TRUE(bind((folder.path() / "new.VD_biomatter").string()));
  EXPECT_EQ(std::stod(editor.edit_nitrogen.edit_field.text()), 1.6);
  EXPECT_EQ(std::stod(editor.edit_carbon.edit_field.text()), 16);
  EXPECT_EQ(std::stod(editor.edit_single_decomposition_days.text()), 30);
  EXPECT_EQ(panels_visible(), std::vector<std::string>{"single"});
  EXPECT_FALSE(fs::exists(folder.path() / "new.VD_biomatter"));
}

TEST_F(Malquarrie_form, TheRememberedControlRevealsItsPoolBlock) {
  // Names a control inside the block that a one-pool document hides. Restoring the focus has to
  // reveal that block, so both panels show for a while.
  host.settings.active_control = "edit_fast_biomass_fraction";
  ASSERT_TRUE(bind((folder.path() / "new.VD_biomatter").string()));  // one pool
  host.restore_active_control();
  EXPECT_EQ(panels_visible(), (std::vector<std::string>{"single", "multiple"}));
  // The first click ticks the box and the second unticks it; after that the panels follow the
  // record again and the revealed block is hidden.
  editor.checkbox_separate_pools.click();
  editor.checkbox_separate_pools.click();
  EXPECT_EQ(panels_visible(), std::vector<std::string>{"single"});
}

TEST_F(Malquarrie_form, DetailsShowTheLocalPageAndTheAddressOnlyAsALink) {
  fs::create_directories(folder.path() / "dairy");
  // The temporary stream closes at the end of this statement, so the page is complete on disk
  // before bind looks for it.
  std::ofstream(folder.path() / "dairy/details.htm") << "<html><body>Local details</body></html>";
  ASSERT_TRUE(bind(document.string()));
  EXPECT_TRUE(host.details_html_viewer.visible());
  EXPECT_FALSE(host.details_URL_panel.visible());
  EXPECT_NE(host.details_edit_memo.text().find("Local details"), std::string::npos);

  // The flag opens is both the result expected of open_details_URL and whether a program start is
  // recorded.
  struct Case {
    const char *address;
    bool opens;
  };
  for (const Case &c : {Case{"https://example.org/dairy.htm", true}, Case{"HTTP://example.org/x", true},
                        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}}) {
    SCOPED_TRACE(c.address);
    // Emptied for each address, otherwise the start recorded for the first one would fail the
    // checks of the next.
    started.clear();
    record.details_URL = c.address;
    host.edit_details_URL.Update();
    ASSERT_TRUE(host.load_details());
    EXPECT_TRUE(host.details_URL_panel.visible());
    EXPECT_TRUE(started.empty());                     // never loaded by itself
    EXPECT_TRUE(host.details_html_viewer.visible());  // the local page stays in the viewer
    EXPECT_EQ(host.open_details_URL(), c.opens);
    if (c.opens) {
      EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", c.address}}));
    } else {
      EXPECT_TRUE(started.empty());
    }
  }
}

TEST_F(Malquarrie_form, DetailsAreWrittenOnLeavingTheirPageAndNotesOnSaveClose) {
  ASSERT_TRUE(bind(document.string()));
  // The details page is the last but one; counting from the end keeps this right when editor pages
  // are added in front.
  const int details = host.page_control_parameters_etc.page_count() - 2;
  host.page_control_parameters_etc.choose_page(details);
  host.details_edit_memo.set_text("<html>Edited</html>");
  // Set explicitly, so the write does not depend on whether set_text marks the memo as changed.
  host.details_edit_memo.set_modified(true);
  // Leaving the page is what writes the file, without any save. The folder "dairy" did not exist
  // before, so it is created on the way.
  host.page_control_parameters_etc.choose_page(0);
  EXPECT_EQ(slurp(folder.path() / "dairy/details.htm"), "<html>Edited</html>");

  host.notes_memo.set_text("Sampled in May");
  host.notes_memo.set_modified(true);
  host.button_save_close.click();
  EXPECT_EQ(slurp(folder.path() / "dairy/notes.txt"), "Sampled in May");
  // The saved file joins the desktop's recent documents.
  const auto recent = forms::recent_documents();
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front(), document.string());
}

TEST_F(Malquarrie_form, NotesThatCannotBeWrittenAreTold) {
  ASSERT_TRUE(bind(document.string()));
  // A regular file takes the name the companion folder needs, so "dairy/notes.txt" cannot be
  // created and the write is certain to fail.
  std::ofstream(folder.path() / "dairy") << "a file where the folder should be";
  host.notes_memo.set_text("Sampled in May");
  host.notes_memo.set_modified(true);
  forms::Dialog_script script;
  // The message must name the full path of the file that failed. The script answers it with OK, as
  // nobody is there to close the dialog.
  script.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
    EXPECT_NE(request.text.find((folder.path() / "dairy/notes.txt").string()), std::string::npos) << request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  EXPECT_FALSE(host.save_notes());
  EXPECT_TRUE(host.notes_memo.modified());  // kept for another try
}

TEST_F(Malquarrie_form, WithoutADocumentTheSelectorListsRecentBiomatterFiles) {
  // Two of the three match "*.VD_biomatter": the upper-case extension of b counts, the soil file
  // does not. Hence the count of 2 below.
  std::vector<fs::path> files{folder.path() / "a.VD_biomatter", folder.path() / "b.VD_BIOMATTER",
                              folder.path() / "c.VD_soil"};
  for (const fs::path &file : files) {
    fs::copy_file(document, file);
    ASSERT_TRUE(forms::add_recent_document(file.string(), "test", "text/plain"));
  }
  {  // Cancel: no document, nothing written.
    forms::Dialog_script script;
    script.expect_form([&](forms::Form &form) {
      // Casting to a reference throws std::bad_cast if some other form opens, so a wrong window
      // cannot pass unnoticed.
      auto &selector = dynamic_cast<VD_suite::Trecent_file_selector_form &>(form);
      EXPECT_TRUE(selector.cancel_button.visible());
      EXPECT_FALSE(selector.label_existing.visible());
      EXPECT_EQ(selector.selected_fileeditbar.panel_caption.caption(), "label");
      EXPECT_EQ(selector.recent_shelllistview.count(), 2);
      selector.cancel_button.click();
    });
    EXPECT_FALSE(bind("", false));
  }
  EXPECT_EQ(slurp(document), original);
  EXPECT_FALSE(fs::exists(folder.path() / "dairy"));

  forms::Dialog_script script;
  script.expect_form([&](forms::Form &form) {
    auto &selector = dynamic_cast<VD_suite::Trecent_file_selector_form &>(form);
    // ASSERT_EQ returns from the lambda only, not from the test; the ASSERT_TRUE around bind is
    // what stops the test itself.
    ASSERT_EQ(selector.recent_shelllistview.count(), 2);
    selector.choose_recent(files[0].string());
  });
  ASSERT_TRUE(bind("", false));
  EXPECT_EQ(host.file_name(), files[0].string());
  // The chosen file is a copy of the dairy document, so its carbon value of 35 shows that it was
  // really read.
  EXPECT_FLOAT_EQ(record.carbon, 35);
}

TEST_F(Malquarrie_form, ADamagedRecentListGivesAnEmptySelector) {
  fs::create_directories(folder.path() / "data");
  // The XML breaks off inside an attribute. Such a list must count as empty and still let the
  // selector open.
  std::ofstream(folder.path() / "data/recently-used.xbel") << "<?xml version=\"1.0\"?><xbel><bookmark href=";
  forms::Dialog_script script;
  script.expect_form([&](forms::Form &form) {
    auto &selector = dynamic_cast<VD_suite::Trecent_file_selector_form &>(form);
    EXPECT_EQ(selector.recent_shelllistview.count(), 0);
    selector.ok_button.click();  // OK on no name: no document
  });
  EXPECT_FALSE(bind("", false));
}

// The checks cover only that rendering succeeds; the pictures go to SCREENSHOT_DIR, outside the
// temporary folder, so they can be looked at after the run.
TEST_F(Malquarrie_form, RendersTheFormsToScreenshots) {
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Malquarrie";
  fs::create_directories(shots);
  ASSERT_TRUE(bind(document.string()));
  ASSERT_TRUE(host.render_png((shots / "host_three_pools.png").string()));
  editor.checkbox_separate_pools.click();
  ASSERT_TRUE(host.render_png((shots / "host_one_pool.png").string()));
  host.page_control_parameters_etc.set_active_page_index(host.page_control_parameters_etc.page_count() - 2);
  ASSERT_TRUE(host.render_png((shots / "host_details.png").string()));
  fs::copy_file(document, folder.path() / "a.VD_biomatter");
  ASSERT_TRUE(forms::add_recent_document((folder.path() / "a.VD_biomatter").string(), "test", "text/plain"));
  // Declared before the selector that is built on it, so it also outlives it.
  ORVEX::Smart_file_name chosen("");
  VD_suite::Trecent_file_selector_form selector(chosen, true);
  // With the help folder the program passes: its "?" button shows.
  selector.setup("*.VD_biomatter", false, host.documentation_program().get_documentation().text().c_str());
  EXPECT_TRUE(selector.selected_fileeditbar.help_button.visible());
  ASSERT_TRUE(selector.render_png((shots / "recent_file_selector.png").string()));
  // The details address is edited on the "External editor" page.
  host.details_pages.set_active_page_index(2);
  EXPECT_TRUE(host.edit_details_URL.visible());
  ASSERT_TRUE(host.render_png((shots / "host_details_external.png").string()));
}

// Runs the whole program start without the fixture, so it sets up its own folder and environment.
TEST(Malquarrie_entry, WithoutADocumentTheSelectorsCancelEndsWithStatusOneWritingNothing) {
  forms::ensure_application();
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
  // Data, configuration, home and working folder all lie in the temporary folder, so a stray file
  // written to one of them makes the emptiness check fail.
  environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
  environment.set("HOME", folder.path().string());
  test_support::Working_folder inside(folder.path());
  forms::Dialog_script script;
  script.expect_form([](forms::Form &form) {
    auto &selector = dynamic_cast<VD_suite::Trecent_file_selector_form &>(form);
    EXPECT_TRUE(selector.cancel_button.visible());
    EXPECT_FALSE(selector.label_existing.visible());
    selector.cancel_button.click();
  });
  std::ostringstream errors;
  EXPECT_EQ(VD_suite::run_parameter_editor(start, {"Malquarrie"}, errors, errors), 1);
  EXPECT_EQ(errors.str(), "");
  // The text after << is evaluated only on failure, when the folder has an entry; so the iterator
  // is dereferenced only when there is something to name.
  EXPECT_TRUE(fs::is_empty(folder.path())) << fs::directory_iterator(folder.path())->path();
}

}  // namespace
}  // namespace Malquarrie
