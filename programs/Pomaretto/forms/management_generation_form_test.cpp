#include "programs/Pomaretto/forms/management_generation_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Verdano/source/testdata/management_4_9_fixtures.h"
#include "orvex/application/testdata/stand_in_log.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/testdata/heard_dialogs.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
namespace fixtures = management_fixtures;

// A management folder of fixtures, and a stand-in xdg-open first on PATH
// that logs each start.
class Tmanagement_generation_form : public ::testing::Test {
protected:
  // The application has to exist before a form is built, so it is made once here, ahead of the
  // first SetUp.
  static void SetUpTestSuite() { forms::ensure_application(); }
  // The order matters: the files are written before the form is given the folder, so its lists can
  // show them, and the search path is set before a test can press an opener button.
  void SetUp() override {
    folder.write("mgt/base.mgt", fixtures::base_mgt);
    folder.write("mgt/drip.mgt", fixtures::drip_mgt);
    folder.write("mgt/urea.mgt", fixtures::urea_mgt);
    folder.write("mgt/disk.mgt", fixtures::disk_mgt);
    // This file must stay out of the form's lists, which show four names. It still counts as a
    // folder entry, which makes five in the identifier test.
    folder.write("mgt/notes.txt", "not a management file");
    fs::create_directories(folder / "bin");
    fs::copy_file(STAND_IN_PROGRAM, folder / "bin/xdg-open");
    environment.set("PATH", (folder / "bin") + ":" + std::string(::getenv("PATH") ? ::getenv("PATH") : "/usr/bin"));
    environment.set("STAND_IN_LOG", log);
    environment.set("STAND_IN_DELAY", std::nullopt);
    // No program file is created at this path. The tests use it for its folder, where the help
    // button is expected to look for manual.htm.
    form = std::make_unique<Pomaretto::Tmanagement_generation_form>(folder / "bin/Pomaretto");
    form->set_management_directory(management);
  }
  // Names are copied in list order, so a comparison with a vector checks the sorting as well as
  // the content.
  std::vector<std::string> items(const forms::List_box &list) const {
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i) names.push_back(list.item(i));
    return names;
  }
  // A name that is not listed ticks nothing and raises no failure here; a misspelt name shows up
  // only later, as a missing part in the generated file name.
  void tick(forms::File_list &list, const std::string &name) {
    for (int i = 0; i < list.count(); ++i)
      if (list.item(i) == name) list.set_checked(i, true);
  }
  // The example's choices: base template, drip at 1.5 (high), urea, disk.
  void choose_example() {
    // Row 0 of the grid holds the headings, so the first multiplier is typed in row 1: column 0 is
    // the number and column 1 its label. Together the choices give the name
    // base_drip_high_urea_disk.mgt, with the label following the irrigation file it scales.
    form->advfilenameedit_template.set_text(management + "/base.mgt");
    tick(form->filelist_irrigation, "drip.mgt");
    form->stringgrid_irrigation_multiplier.edit_cell(0, 1, "1.5");
    form->stringgrid_irrigation_multiplier.edit_cell(1, 1, "high");
    tick(form->filelist_fertilization, "urea.mgt");
    tick(form->filelist_tillage, "disk.mgt");
    form->edit_generation_identifier.set_text("run1");
  }
  // The form is shown and its pending messages handled before the picture is taken, so that the
  // picture has the finished layout. Pictures go outside the temporary folder and so outlast the
  // test.
  void render(const std::string &name) {
    form->show();
    forms::process_messages();
    const fs::path shots = fs::path(SCREENSHOT_DIR) / "Pomaretto";
    fs::create_directories(shots);
    EXPECT_TRUE(form->render_png((shots / name).string()));
  }

  // Declaration order is relied on: the two paths below are built from this folder, and
  // destruction runs backwards, so the form goes first, then the environment is put back, and the
  // folder goes last.
  test_support::Temporary_folder folder;
  const std::string management = folder / "mgt";
  const std::string log = folder / "runs.log";
  test_support::Environment_override environment;
  std::unique_ptr<Pomaretto::Tmanagement_generation_form> form;
};

// The files were written as base, drip, urea, disk, so the expected order shows that the pages
// sort by name.
TEST_F(Tmanagement_generation_form, EveryPageListsTheManagementFilesOfTheFolder) {
  const std::vector<std::string> expected = {"base.mgt", "disk.mgt", "drip.mgt", "urea.mgt"};
  for (const forms::File_list *list : {&form->filelist_irrigation, &form->filelist_fertilization,
                                       &form->filelist_harvest, &form->filelist_tillage, &form->filelist_residue})
    EXPECT_EQ(items(*list), expected);
  EXPECT_EQ(form->button_explore_management.hint(), management);
  EXPECT_FALSE(form->tabsheet_generated.tab_visible());
  EXPECT_EQ(form->pagecontrol_generation.active_page_index(), 0);
  for (const forms::File_list *list : {&form->filelist_irrigation, &form->filelist_residue})
    EXPECT_TRUE(list->item_has_icon(0));
  EXPECT_EQ(form->listbox_generated.columns(), 2);
  for (const forms::String_grid *grid :
       {&form->stringgrid_irrigation_multiplier, &form->stringgrid_fertilization_multiplier}) {
    EXPECT_NE(grid->hint().find("Insert"), std::string::npos) << grid->hint();
    EXPECT_NE(grid->hint().find("Ctrl+Delete"), std::string::npos) << grid->hint();
  }
  EXPECT_EQ(form->edit_generation_identifier.text(), "{required}");
  EXPECT_EQ(form->advfilenameedit_template.text(), "{optional}");
  EXPECT_FALSE(form->button_clear.visible());
}

TEST_F(Tmanagement_generation_form, WithoutAFolderTheWorkingFolderIsListed) {
  // The working folder has to change before the form is built, because this form is never given a
  // management folder and takes the current one.
  test_support::Working_folder here(management);
  Pomaretto::Tmanagement_generation_form started(folder / "bin/Pomaretto");
  EXPECT_EQ(items(started.filelist_irrigation).size(), 4u);
  // Compared with current_path() and not with the fixture's path, since the system may report the
  // same folder with symbolic links resolved.
  EXPECT_EQ(fs::path(started.button_explore_management.hint()), fs::current_path());
}

TEST_F(Tmanagement_generation_form, GeneratingListsAndCountsTheFilesOnTheGeneratedPage) {
  choose_example();
  render("Tmanagement_generation_form.png");
  form->button_generate.click();
  // One template, one irrigation file at one multiplier, one fertilization file and one tillage
  // file make 1 x 1 x 1 x 1 x 1 = 1 combination. The fertilization multiplier grid is left
  // untouched and adds no label to the name.
  EXPECT_EQ(form->generated_count, 1);
  EXPECT_EQ(items(form->listbox_generated), (std::vector<std::string>{"base_drip_high_urea_disk.mgt"}));
  EXPECT_EQ(form->label_generated_count.caption(), "1");
  EXPECT_EQ(form->button_generate.caption(), "Generate management files");
  EXPECT_TRUE(form->tabsheet_generated.tab_visible());
  // Pages count from 0, so the five choice pages are 0 to 4 and the generated page, hidden until
  // now, is 5.
  EXPECT_EQ(form->pagecontrol_generation.active_page_index(), 5);
  EXPECT_TRUE(fs::is_regular_file(management + "/run1/base_drip_high_urea_disk.mgt"));
  EXPECT_EQ(form->stringgrid_irrigation_multiplier.cell(0, 1), "1.50");
  render("Tmanagement_generation_form_GENERATED.png");
}

// An earlier generation's output chosen as the template, with the same
// identifier and no file ticked: the form names the refusal, and the
// template stays as it was.
TEST_F(Tmanagement_generation_form, ATemplateTheGenerationWouldReplaceIsRefusedByName) {
  // With nothing ticked, the only output is named after the template, base.mgt in folder run1,
  // which is exactly the template's own path. Writing it would overwrite the input being read.
  folder.write("mgt/run1/base.mgt", fixtures::base_mgt);
  const std::string template_file = management + "/run1/base.mgt";
  form->advfilenameedit_template.set_text(template_file);
  form->edit_generation_identifier.set_text("run1");
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::ok);
  form->button_generate.click();
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0].caption, "Management files not generated");
  EXPECT_NE(dialogs.seen[0].text.find("cannot write " + template_file + ": it is the run's input " + template_file +
                                      " (they are the same file)"),
            std::string::npos)
      << dialogs.seen[0].text;
  EXPECT_EQ(form->generated_count, 0);
  EXPECT_TRUE(items(form->listbox_generated).empty());
  // Read in binary and compared whole, so even a truncated or rewritten template would be noticed.
  std::ifstream in(template_file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), fixtures::base_mgt);
}

// The generation uses the multiplier as typed, whatever the cell shows; one
// that scales to no irrigation leaves the irrigation file's events out.
TEST_F(Tmanagement_generation_form, TheMultiplierTypedIsTheOneUsed) {
  // The amounts follow from drip.mgt's 25 and 30: 0.125 gives 3.125 and 3.75, and 2.5 gives 62.5
  // and 75. The cell pads to two decimals but keeps a third, so 2.5 shows as 2.50 and 0.125 stays.
  // At 0 the drip events vanish while the pre-plant event remains.
  struct Case {
    const char *typed, *shown;
    std::vector<const char *> held, absent;
  } cases[] = {
      {"0.125", "0.125", {"ID=first drip", "amount=3.1250000000", "amount=3.7500000000"}, {}},
      {"2.5", "2.50", {"amount=62.5000000000", "amount=75.0000000000"}, {}},
      {"0", "0.00", {"ID=pre-plant"}, {"ID=first drip", "ID=second drip", "ID=automatic"}},
  };
  for (const Case &c : cases) {
    // This types 1.5 again on each pass; the next line replaces it with the case's own multiplier.
    choose_example();
    form->stringgrid_irrigation_multiplier.edit_cell(0, 1, c.typed);
    EXPECT_EQ(form->stringgrid_irrigation_multiplier.cell(0, 1), c.shown);
    if (std::string(c.typed) == "0.125") render("Tmanagement_generation_form_DECIMALS.png");
    // The file name does not depend on the number, only on the label, so each case writes to the
    // same path. Removing the folder first ensures that the text read below comes from this pass.
    // On the first pass there is nothing to remove, which is not an error.
    fs::remove_all(management + "/run1");
    form->button_generate.click();
    std::ifstream in(management + "/run1/base_drip_high_urea_disk.mgt", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const char *line : c.held) EXPECT_NE(written.find(line), std::string::npos) << c.typed << ": " << line;
    for (const char *line : c.absent) EXPECT_EQ(written.find(line), std::string::npos) << c.typed << ": " << line;
  }
}

// The first press meets the placeholder "{required}" still in the field, which counts as no
// identifier. The second meets "..", which as a folder name would lead out of the management
// folder.
TEST_F(Tmanagement_generation_form, AnIdentifierIsRequiredAndMustBeAPlainName) {
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::ok);
  dialogs.expect_message(forms::Modal_result::ok);
  form->button_generate.click();
  EXPECT_EQ(form->label_generated_count.caption(), "0");
  EXPECT_EQ(form->button_generate.caption(), "Generate management files");
  form->edit_generation_identifier.set_text("..");
  form->button_generate.click();
  ASSERT_EQ(dialogs.seen.size(), 2u);
  EXPECT_EQ(dialogs.seen[0].caption, "Generation ID required");
  EXPECT_EQ(dialogs.seen[0].buttons, forms::Message_buttons::ok_cancel);
  EXPECT_EQ(dialogs.seen[1].caption, "Generation ID not usable");
  // The five entries are the four management files and notes.txt, so neither press left a
  // generation folder behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(management), fs::directory_iterator()), 5);
}

TEST_F(Tmanagement_generation_form, RefusedRowsAndAMissingTemplateAreNamedWithNothingWritten) {
  // A float ends near 3.4e38, so 1e39 is refused as a number, while 1e38 fits but times 25 gives
  // 2.5e39, which does not; that message names the file whose amounts overflow. Labels become part
  // of file names, so two equal ones would give two combinations the same name, and a slash would
  // split the name into a path.
  struct Case {
    std::vector<std::pair<std::string, std::string>> rows;  // multiplier, label
    std::string template_name;
    const char *caption, *named;
  } cases[] = {
      {{{"1", "same"}, {"3", "same"}}, "{optional}", "Multiplier label used twice", "\"same\""},
      {{{"nan", "n"}}, "", "Multiplier not a number", "\"nan\""},
      {{{"1e39", "big"}}, "", "Multiplier not a number", "\"1e39\""},
      // A multiplier whose products with drip.mgt's amounts no float holds.
      {{{"1e38", "big"}}, "", "Multiplier too large", "drip.mgt"},
      // A hexadecimal number typed stays as typed, and is refused.
      {{{"0x10", "hex"}}, "", "Multiplier not a number", "\"0x10\""},
      {{{"2", "a/b"}}, "", "Multiplier label not usable", "\"/\""},
      {{}, "nosuch.mgt", "Template not found", "nosuch.mgt"},
  };
  for (const Case &c : cases) {
    // A new form for each case keeps rows, labels and ticks of the previous case from causing the
    // refusal.
    form = std::make_unique<Pomaretto::Tmanagement_generation_form>(folder / "bin/Pomaretto");
    form->set_management_directory(management);
    form->edit_generation_identifier.set_text("g");
    form->advfilenameedit_template.set_text(c.template_name);
    tick(form->filelist_irrigation, "drip.mgt");
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      // The grid starts with two rows, the headings and one multiplier. The second multiplier, at
      // index 1, needs 1 + 2 = 3 rows.
      if (row > 0) form->stringgrid_irrigation_multiplier.set_row_count(int(row) + 2);
      form->stringgrid_irrigation_multiplier.edit_cell(0, int(row) + 1, c.rows[row].first);
      form->stringgrid_irrigation_multiplier.edit_cell(1, int(row) + 1, c.rows[row].second);
    }
    forms::Dialog_script dialogs;
    dialogs.expect_message(forms::Modal_result::ok);
    form->button_generate.click();
    ASSERT_EQ(dialogs.seen.size(), 1u) << c.caption;
    EXPECT_EQ(dialogs.seen[0].caption, c.caption);
    EXPECT_NE(dialogs.seen[0].text.find(c.named), std::string::npos) << dialogs.seen[0].text;
    EXPECT_EQ(form->generated_count, 0) << c.caption;
    // Refusal has to come before the generation folder is created, not just before the first file
    // is written.
    EXPECT_FALSE(fs::exists(management + "/g")) << c.caption;
  }
}

TEST_F(Tmanagement_generation_form, NoClickStartsASecondGenerationWhileOneRuns) {
  choose_example();
  // A second irrigation file doubles the combinations, so the run writes two files.
  tick(form->filelist_irrigation, "base.mgt");
  bool checked = false;
  // Queued before the press, this runs when the generation handles pending messages, and so in the
  // middle of the run. It calls the handler directly because a disabled button would not pass a
  // click on.
  forms::run_after(0, [&] {
    checked = true;
    EXPECT_FALSE(form->button_generate.enabled());
    EXPECT_FALSE(form->pagecontrol_generation.enabled());
    form->button_generateClick();  // ignored: the run in progress goes on
  });
  form->button_generate.click();
  // Without this check the test would pass even if the callback had never run during the press.
  EXPECT_TRUE(checked);
  EXPECT_EQ(form->generated_count, 2);
  EXPECT_EQ(form->listbox_generated.count(), 2);
  EXPECT_TRUE(form->button_generate.enabled());
}

TEST_F(Tmanagement_generation_form, ClearIsOfferedForAnExistingGenerationAndAsksFirst) {
  choose_example();
  form->button_generate.click();
  // Changing the identifier is enough to update the form: the clear button shows only when the
  // folder of the typed name exists, and the explore button's hint follows that folder.
  form->edit_generation_identifier.set_text("run2");
  EXPECT_FALSE(form->button_clear.visible());
  form->edit_generation_identifier.set_text("run1");
  EXPECT_TRUE(form->button_clear.visible());
  EXPECT_EQ(form->button_explore_generated.hint(), management + "/run1");

  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::no);
  form->button_clear.click();
  EXPECT_TRUE(fs::exists(management + "/run1/base_drip_high_urea_disk.mgt"));
  dialogs.expect_message(forms::Modal_result::yes);
  form->button_clear.click();
  // Clearing empties the generation folder but keeps the folder itself, and the source files one
  // level up stay.
  EXPECT_FALSE(fs::exists(management + "/run1/base_drip_high_urea_disk.mgt"));
  EXPECT_TRUE(fs::is_directory(management + "/run1"));
  EXPECT_TRUE(fs::exists(management + "/drip.mgt"));

  // An identifier whose folder does not exist leaves a new empty folder.
  form->edit_generation_identifier.set_text("fresh");
  dialogs.expect_message(forms::Modal_result::yes);
  // The handler is called directly because the button is hidden while this folder does not exist.
  // Once the folder has been made, the button appears.
  form->button_clearClick();
  EXPECT_TRUE(fs::is_directory(management + "/fresh"));
  EXPECT_TRUE(form->button_clear.visible());
}

TEST_F(Tmanagement_generation_form, ExploreAndHelpOpenTheirFoldersAndTheManual) {
  choose_example();
  form->button_generate.click();
  form->button_explore_generated.click();
  form->button_explore_management.click();
  form->BitBtn2.click();
  // The three openers run detached: their lines come in any order.
  std::istringstream text(test_support::stand_in_log(log, 3));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  std::vector<std::string> expected = {"xdg-open [" + management + "/run1] end", "xdg-open [" + management + "] end",
                                       "xdg-open [" + (folder / "bin/manual.htm") + "] end"};
  // Both sides are sorted, so the comparison checks which openers ran with which path and not the
  // order in which they finished.
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);

  // A file manager that cannot start is said so.
  form->explore = [](const std::string &) { return false; };
  // The replaced function reports that nothing started, and the form has to turn that false into a
  // single message.
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::ok);
  form->button_explore_management.click();
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_NE(dialogs.seen[0].text.find("could not be started"), std::string::npos);
}

// The form's own openers, with one that starts and fails and with none on
// PATH: each of Explore (both) and Help gives one message naming its folder
// or file and the cause, the failing opener's status and last line once it
// has ended.
TEST_F(Tmanagement_generation_form, EachOpenerThatFailsOrIsMissingIsSaidOnce) {
  choose_example();
  // Generating first makes the run1 folder exist before the explore button is pressed on it.
  form->button_generate.click();
  std::ofstream(folder / "bin/xdg-open") << "#!/bin/sh\necho \"first line\" >&2\n"
                                            "echo \"xdg-open: no method available for opening $1\" >&2\nexit 3\n";
  const std::string generated = management + "/run1", manual = folder / "bin/manual.htm";
  // The first case finds the failing script, so its messages carry the exit status. The second
  // points PATH at a folder that is never created, so no opener is found and the wording differs
  // between the file manager and the manual.
  const struct {
    std::string path;
    std::vector<std::string> said;
  } openers[] = {
      {(folder / "bin") + ":/usr/bin:/bin",
       {"The folder " + management +
            " was not opened: xdg-open ended with status 3: xdg-open: no method available "
            "for opening " +
            management + ".",
        "The folder " + generated +
            " was not opened: xdg-open ended with status 3: xdg-open: no method available "
            "for opening " +
            generated + ".",
        "The file " + manual +
            " was not opened: xdg-open ended with status 3: xdg-open: no method available for "
            "opening " +
            manual + "."}},
      {folder / "no programs",
       {"The file manager could not be started on " + management + " (no executable program \"xdg-open\" found).",
        "The file manager could not be started on " + generated + " (no executable program \"xdg-open\" found).",
        "The manual " + manual + " could not be opened (no executable program \"xdg-open\" found)."}},
  };
  for (const auto &o : openers) {
    SCOPED_TRACE(o.path);
    // The form was built under another PATH, so this works only because the opener is looked up at
    // each press.
    environment.set("PATH", o.path);
    forms::Dialog_script dialogs;
    // All three answers are queued up front, since a failing opener reports only after it has
    // ended, which may be after its click has returned.
    for (int i = 0; i < 3; ++i) dialogs.expect_message(forms::Modal_result::ok);
    form->button_explore_management.click();
    form->button_explore_generated.click();
    form->BitBtn2.click();
    // The openers end in no fixed order, so the messages are compared sorted, with the count of
    // three given to the helper.
    EXPECT_EQ(test_support::heard_dialogs(dialogs, 3), test_support::sorted(o.said));
  }
}

TEST_F(Tmanagement_generation_form, AMissingManagementFolderGivesAMessage) {
  // Moving from a folder with four files to one that does not exist must empty the lists, not
  // leave the old names in them.
  form->set_management_directory(folder / "gone");
  EXPECT_EQ(form->filelist_irrigation.count(), 0);
  form->edit_generation_identifier.set_text("run1");
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::ok);
  form->button_generate.click();
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0].caption, "Management folder missing");
  // The missing folder must not be created along the way, as making its run1 subfolder with all
  // parents would do.
  EXPECT_FALSE(fs::exists(folder / "gone"));
}

}  // namespace
