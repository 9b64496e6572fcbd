#include "programs/Tarvessin/forms/tarvessin_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/parameters/testdata/written_document.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarvessin/engine/testdata/station_database.h"

namespace Tarvessin {
namespace {

namespace fs = std::filesystem;

// Gives the file's bytes as they are: binary mode keeps the CR LF ends that the save tests
// compare. A file that can't be opened gives an empty string, the same as an empty file, so a test
// that must tell the two apart has to check that the file exists.
std::string read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture has the same name as the form under test and hides it within this unnamed namespace.
// That is why the editor member is declared with the qualified name Tarvessin::TTarvessin_form;
// unqualified, it would name the fixture itself.
class TTarvessin_form : public ::testing::Test {
protected:
  // Runs once, before the first fixture is constructed. The host and the editor are members, so
  // the application has to be there before any test object is made.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    // Points the user data folder into the temporary folder, so that a run neither reads nor
    // changes the data of the user who runs the tests.
    environment.set("XDG_DATA_HOME", folder / "data");
    // Only the path is set here. No file stands there until a test writes one or a save or a start
    // makes it.
    response_file = folder / "run.rsp";
    fs::create_directories(folder / "targets");
  }
  // The host is bound first because it loads the record from the response file; the editor then
  // binds its controls to the values loaded. A test that replaces the engine's run by run_waiting
  // can set it before or after this call, but before the start button is clicked.
  void bind(const std::string &engine = STAND_IN_ENGINE) {
    const std::vector<VD_suite::File_type_description> types{
        {"ZEB_response", ZEB_database_interpolate_data_record::file_type_caption(), "*.rsp"}};
    // A failed ASSERT leaves only this helper, not the test that called it: the editor would then
    // stay unbound while the test goes on.
    ASSERT_TRUE(host.bind_to(editor, record, response_file, &types, &editor.page_control(), true, nullptr, "en"));
    editor.bind(record, host, engine);
  }
  // Create mode in the target folder, for one point (0) or for multiple
  // points (1).
  void create_in_the_target_folder(int single_or_multiple) {
    editor.edit_target_directory.set_text(folder / "targets");
    // Page 1 of this control creates new files; page 0 works on files already there. The pages
    // chosen after it lie inside page 1.
    editor.pagecontrol_target_ZEB.choose_page(1);
    editor.pagecontrol_target_generate_single_or_multiple.choose_page(single_or_multiple);
  }
  // Create mode for one point (page 0: at a coordinate, 1: at the midpoint
  // of two databases) in the target folder.
  void create_for_one_point(int page) {
    create_in_the_target_folder(0);
    editor.pagecontrol_target_point_creation_mode.choose_page(page);
  }
  // Create mode for multiple points (page 0: the grid, 1: a dBase table)
  // in the target folder, runs not shown.
  void create_for_multiple_points(int page) {
    create_in_the_target_folder(1);
    editor.pagecontrol_target_multiple_location.choose_page(page);
    editor.show_interpolation_checkbox.set_checked(false);
  }
  std::vector<std::string> arguments() const {
    std::vector<std::string> lines;
    std::istringstream text(read(response_file + ".arguments"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string response_file;
  ZEB_database_interpolate_data_record record;
  VD_suite::Tparameter_file_form host{{"Tarvessin"}};
  // Declared last, so destroyed first: the form holds pointers to the record and to the host, and
  // both must outlive it.
  Tarvessin::TTarvessin_form editor;
};

TEST_F(TTarvessin_form, UpdatesEveryTargetNotExcluded) {
  // Three targets for the three outcomes: a.ZEB is excluded, b.ZEB succeeds, and the run for
  // c_fail.ZEB fails.
  for (const char *name : {"a.ZEB", "b.ZEB", "c_fail.ZEB"}) std::ofstream(fs::path(folder / "targets") / name) << "old";
  bind();
  editor.edit_target_directory.set_text(folder / "targets");
  // Set in the record behind the form's back, so Update has to carry it into the list. A start
  // takes the exclusions from the lines left unselected, and a list not refreshed would still show
  // a.ZEB as selected.
  record.excluded_target_ZEB_filenames = {"a.ZEB"};
  editor.Update();  // as a loaded response file shows it
  editor.pagecontrol_target_ZEB.choose_page(0);
  editor.pagecontrol_target_copy_or_update.choose_page(1);
  // Choosing a page is itself an edit: the page number goes straight into the record.
  EXPECT_EQ(record.copy_or_update_mode, 1);
  editor.show_interpolation_checkbox.set_checked(false);
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::ok);  // the failed target is reported
  editor.start_interpolation_button.click();
  // The engine ran for b and c, each with the response file twice.
  EXPECT_EQ(arguments(), (std::vector<std::string>{response_file, response_file, response_file, response_file}));
  // Read back into a separate record, to see what the file holds and not what the form remembers.
  // The target named there is the last one run, although that run failed.
  ZEB_database_interpolate_data_record saved;
  ASSERT_TRUE(saved.read(response_file));
  EXPECT_EQ(saved.target_ZEB_filename, folder / "targets/c_fail.ZEB");
  EXPECT_EQ(saved.excluded_target_ZEB_filenames, std::vector<std::string>{"a.ZEB"});
  // Only the success is checked.
  ASSERT_EQ(editor.target_ZEB_files_check_listbox.count(), 3);
  // A line's check mark and its selection are two states. The selection says which targets to run;
  // the check mark says which run succeeded. So a.ZEB (not run) and c_fail.ZEB (failed) are both
  // unchecked.
  EXPECT_FALSE(editor.target_ZEB_files_check_listbox.checked(0));
  EXPECT_TRUE(editor.target_ZEB_files_check_listbox.checked(1));
  EXPECT_FALSE(editor.target_ZEB_files_check_listbox.checked(2));
}

// A target that the user leaves unselected in the list is excluded, saved
// so and left alone; one selected again is updated again.
TEST_F(TTarvessin_form, LeavesDeselectedTargetsAlone) {
  for (const char *name : {"a.ZEB", "b.ZEB", "c.ZEB"}) std::ofstream(fs::path(folder / "targets") / name) << "old";
  bind();
  std::vector<std::string> ran;
  // Stands in for the engine with status 0 and no error line. It takes the name from the record,
  // which works because the form puts each target into the record before it starts that run.
  editor.run_waiting = [&](const std::vector<std::string> &) -> platform::os::Ended_program {
    ran.push_back(fs::path(record.target_ZEB_filename).filename().string());
    return {0, {}};
  };
  editor.edit_target_directory.set_text(folder / "targets");
  editor.pagecontrol_target_ZEB.choose_page(0);
  editor.pagecontrol_target_copy_or_update.choose_page(1);
  editor.show_interpolation_checkbox.set_checked(false);
  auto &list = editor.target_ZEB_files_check_listbox;
  ASSERT_EQ(list.count(), 3);
  // A list newly filled from the folder has every line selected, so without any action of the user
  // all the targets are run.
  for (int i = 0; i < list.count(); ++i) EXPECT_TRUE(list.selected(i)) << i;
  // Chosen by name and not by position, so this step doesn't depend on the order of the list; the
  // checks below do expect it to be a, b, c.
  for (int i = 0; i < list.count(); ++i) list.set_selected(i, list.item(i) != "b.ZEB");
  editor.start_interpolation_button.click();
  EXPECT_EQ(ran, (std::vector<std::string>{"a.ZEB", "c.ZEB"}));
  EXPECT_EQ(record.excluded_target_ZEB_filenames, std::vector<std::string>{"b.ZEB"});
  ZEB_database_interpolate_data_record saved;
  ASSERT_TRUE(saved.read(response_file));
  EXPECT_EQ(saved.excluded_target_ZEB_filenames, std::vector<std::string>{"b.ZEB"});
  // The run must leave the user's selection as it was: b.ZEB still shows as unselected.
  EXPECT_FALSE(list.selected(1));

  ran.clear();
  // The second start must build the exclusions anew. If it added to the old ones, b.ZEB would stay
  // excluded beside c.ZEB and only a.ZEB would run.
  list.set_selected(1, true);
  list.set_selected(2, false);
  editor.start_interpolation_button.click();
  EXPECT_EQ(ran, (std::vector<std::string>{"a.ZEB", "b.ZEB"}));
  EXPECT_EQ(record.excluded_target_ZEB_filenames, std::vector<std::string>{"c.ZEB"});
}

// The points grid as the user fills it: every column typed, and a paste of
// more rows than the grid shows adds rows.
TEST_F(TTarvessin_form, PointsAreTypedAndPastedIntoTheGrid) {
  bind();
  std::vector<std::string> ran;
  editor.run_waiting = [&](const std::vector<std::string> &) -> platform::os::Ended_program {
    // Notes the file name and the station name together, which shows where the columns go: the
    // first column names the target file, the fifth becomes the station name.
    ran.push_back(fs::path(record.target_ZEB_filename).filename().string() + " " + record.geolocation.station_name);
    return {0, {}};
  };
  create_for_multiple_points(0);
  auto &grid = editor.generate_points_grid;
  const char *typed[] = {"T1", "46.7", "-117.1", "800", "typed"};
  // Row 0 holds the headings, so the first point is in row 1. The cells are filled by edit_cell,
  // as typing does, and not by set_cell.
  for (int c = 0; c < 5; ++c) grid.edit_cell(c, 1, typed[c]);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.cell(c, 1), typed[c]) << c;
  std::string rows;
  // Each row has five cells parted by tabs. The "1" before the row number keeps the latitude from
  // being 0: row 0 gives "10", where a plain "0" would mark no point and the row would not be run.
  for (int r = 0; r < 25; ++r) rows += "P" + std::to_string(r) + "\t1" + std::to_string(r) + "\t20\t0\tpasted\n";
  grid.set_current_cell(0, 2);
  // 25 rows of 5 cells make 125 cells pasted. Starting at row 2 they reach row 26, so with the
  // heading row the grid must grow to 27 rows, and the last one, P24, is in row 26.
  EXPECT_EQ(grid.paste(rows), 125);
  EXPECT_EQ(grid.row_count(), 27);
  EXPECT_EQ(grid.cell(0, 26), "P24");
  editor.start_interpolation_button.click();
  // One typed point and 25 pasted ones, run in the order of the rows.
  ASSERT_EQ(ran.size(), 26u);
  EXPECT_EQ(ran.front(), "T1.ZEB typed");
  EXPECT_EQ(ran.back(), "P24.ZEB pasted");
}

// A dBase run: the bar shows 0 to the table's records and advances once per record.
TEST_F(TTarvessin_form, DBaseRunAdvancesTheProgressBar) {
  const std::string table = folder / "points.dbf";
  // The table is made by a script at test time. The option -B keeps Python from writing its
  // bytecode cache into the source tree.
  const test_support::Program_output made = test_support::run_program(
      {"/usr/bin/python3", "-B", SUITE_SOURCE_DIR "/programs/Tarvessin/engine/testdata/make_points_dbf.py", table});
  ASSERT_EQ(made.status, 0) << "make_points_dbf.py needs python3-dbfread: " << made.output;
  bind();
  std::vector<int> positions;
  editor.run_waiting = [&](const std::vector<std::string> &) -> platform::os::Ended_program {
    // Looked at during the run, since the bar is hidden again once the start returns.
    EXPECT_TRUE(editor.progress_bar.visible());
    positions.push_back(editor.progress_bar.position());
    return {0, {}};
  };
  create_for_multiple_points(1);
  editor.filenameedit_points_table.set_text(table);
  // The field names are put into the record directly, without going through the four combo boxes.
  record.ID_field = "SITE";
  record.latitude_field = "LAT";
  record.longitude_field = "LON";
  record.elevation_field = "ELEV";
  editor.start_interpolation_button.click();
  // Records 1 and 3 are points; the second is at 0, 0.
  EXPECT_EQ(positions, (std::vector<int>{0, 2}));
  // The bar ends at 3, the table's full count, and keeps that position although it is no longer
  // visible.
  EXPECT_EQ(editor.progress_bar.position(), 3);
  EXPECT_FALSE(editor.progress_bar.visible());
}

TEST_F(TTarvessin_form, CreatesTargetsForGridPoints) {
  bind();
  create_for_multiple_points(0);
  // Used for a point without an ID only: the first row below becomes p10.50000_20.25000.ZEB, which
  // is the prefix, the latitude and the longitude with five decimals each.
  record.target_ZEB_filename_prefix = "p";
  // One row for each case: no ID, so the name comes from the prefix and the coordinates; a
  // latitude so near 0 that it counts as 0; an ID with a slash, which becomes "_" in the file name
  // (X/1 gives X_1.ZEB); and a latitude that is no number.
  const std::vector<std::vector<std::string>> rows{{"", "10.5", "20.25", "100", "first"},
                                                   {"skip", "0.000005", "20", "0", ""},
                                                   {"X/1", "-1", "2", "0", "second"},
                                                   {"P3", "abc", "2", "", ""}};
  // Shifted by one for the heading row, so the "row 2" and "row 4" of the message are the grid's
  // own row numbers.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 5; ++c) editor.generate_points_grid.set_cell(c, int(r) + 1, rows[r][std::size_t(c)]);
  editor.show_interpolation_checkbox.set_checked(true);
  forms::Dialog_script dialogs;
  // The refused rows are gathered and told in one message, although row 3 runs between them: a bad
  // row doesn't stop the rows after it.
  dialogs.expect(forms::Dialog_request::Kind::message, [](const forms::Dialog_request &request) {
    EXPECT_EQ(request.text,
              "The interpolation failed for:\n"
              "row 2: a latitude or longitude of 0 marks no point; not run\n"
              "row 4: latitude \"abc\" is no number; not run");
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  editor.start_interpolation_button.click();
  EXPECT_TRUE(fs::exists(folder / "targets/p10.50000_20.25000.ZEB"));
  EXPECT_TRUE(fs::exists(folder / "targets/X_1.ZEB"));
  // Two points run with two arguments each; the two refused rows never reached the engine.
  EXPECT_EQ(arguments().size(), 4u);
  // The rows not run are named on the status page too.
  EXPECT_NE(host.status_memo.text().find("row 4: latitude \"abc\" is no number; not run"), std::string::npos)
      << host.status_memo.text();
  // "Show interpolation run": the run's outcome on the status page.
  EXPECT_NE(host.status_memo.text().find("Exit status: 0"), std::string::npos);
  EXPECT_NE(host.command_history_memo.text().find("\"" + std::string(STAND_IN_ENGINE) + "\" \"" + response_file),
            std::string::npos);
}

// The midpoint page's target name, as shown or as typed, names the target.
TEST_F(TTarvessin_form, TheMidpointTargetIsTheNameOnItsPage) {
  for (const auto &[name, latitude] : {std::pair{"s00.ZEB", 46.0f}, std::pair{"s01.ZEB", 47.0f}}) {
    // Two stations on the same meridian, one degree of latitude apart, so that a midpoint between
    // them exists.
    const Geolocation location = tarvessin_test::station_at(latitude, -117.0f);
    tarvessin_test::write_database(folder / name, &location);
  }
  bind();
  create_for_one_point(1);
  editor.show_interpolation_checkbox.set_checked(false);
  editor.edit_between_1.set_text(folder / "s00.ZEB");
  editor.edit_between_2.set_text(folder / "s01.ZEB");
  // Filled in by the form once both databases are named: their file names without the extension,
  // joined by "_".
  EXPECT_EQ(editor.edit_single_target_name.text(), "s00_s01");
  // The first pass, with the empty string, leaves the proposed name alone; the second types
  // another. Each pass makes a file that isn't there yet, so the only message to answer is the one
  // about the result and no question about overwriting comes up.
  for (const char *typed : {"", "mymid"}) {
    SCOPED_TRACE(typed);
    if (*typed) editor.edit_single_target_name.set_text(typed);
    forms::Dialog_script dialogs;
    dialogs.expect_message(forms::Modal_result::ok);  // "Success"
    editor.start_interpolation_button.click();
    EXPECT_TRUE(fs::exists(fs::path(folder / "targets") / (std::string(*typed ? typed : "s00_s01") + ".ZEB")));
  }
  EXPECT_FALSE(fs::exists(folder / "targets/Midpoint between_s00 and s01.ZEB"));

  // Run again onto the target now there: the question names it, and No runs nothing.
  const std::string target = folder / "targets/mymid.ZEB";
  // Kept to show that answering No leaves the target byte for byte as it was. The second pass
  // above has made this file.
  const std::string before = test_support::read_file(target).value_or("");
  forms::Dialog_script dialogs;
  dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
    EXPECT_EQ(request.caption, "File already exists");
    EXPECT_EQ(request.text, "Overwrite/update existing ZEB file?\n" + target);
    EXPECT_EQ(request.buttons, forms::Message_buttons::yes_no);
    // The picture is made inside the handler, while the question is being asked and its request is
    // at hand.
    const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tarvessin";
    fs::create_directories(shots);
    EXPECT_TRUE(forms::render_message_png(request, (shots / "overwrite_question.png").string()));
    return forms::Dialog_answer{forms::Modal_result::no, {}};
  });
  editor.start_interpolation_button.click();
  EXPECT_EQ(test_support::read_file(target).value_or(""), before);
}

TEST_F(TTarvessin_form, ReportsAMissingEngine) {
  // A path in the temporary folder where no file has been made, so the engine can't be found.
  bind(folder / "no_engine");
  create_for_one_point(0);
  // The station ID names the target of a point run, so this run gets as far as looking for the
  // engine.
  record.geolocation.station_ID = "here";
  forms::Dialog_script dialogs;
  // Three messages are expected in this order: the engine's path not found, the run not started,
  // and then the general failure of the target. The tests with rfind(..., 0) compare only the
  // beginning of a text, as more may follow it.
  dialogs.expect(forms::Dialog_request::Kind::message, [](const forms::Dialog_request &request) {
    EXPECT_EQ(request.caption.rfind("Could not find the interpolator engine:", 0), 0u);
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  dialogs.expect(forms::Dialog_request::Kind::message, [](const forms::Dialog_request &request) {
    EXPECT_EQ(request.caption, "Interpolator engine not found");
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  dialogs.expect(forms::Dialog_request::Kind::message, [](const forms::Dialog_request &request) {
    EXPECT_EQ(request.text.rfind("Failure (perhaps there were no proximate stations", 0), 0u);
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  editor.start_interpolation_button.click();
}

// A refused point run is said in the engine's own words, with its target.
TEST_F(TTarvessin_form, ARefusedPointRunSaysTheEnginesCause) {
  bind();
  create_for_one_point(0);
  record.geolocation.station_ID = "fail_H1";
  std::string said;
  forms::Dialog_script dialogs;
  dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
    said = request.caption + "|" + request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  editor.start_interpolation_button.click();
  const std::string target = folder / "targets/fail_H1.ZEB";
  // The message is put together from "Failure: ", the last line the engine wrote on its standard
  // error, and the target on a line of its own.
  EXPECT_EQ(said, "Interpolation completed|Failure: Cannot write the target database " + target +
                      ": it holds another station; it is left as it was\n" + target);
}

// The Help tab: a kind's button shows when its sub-folder exists and opens
// the kind's page, "<kind>.HTML" when none is found.
TEST_F(TTarvessin_form, HelpButtonsOpenTheKindPages) {
  const std::string program_folder = folder / "Tarvessin";
  // The help folder stays empty while the tutorial folder gets an index page, so the two buttons
  // take the two different ways to a page.
  fs::create_directories(program_folder + "/help");
  fs::create_directories(program_folder + "/tutorial");
  std::ofstream(program_folder + "/tutorial/index.html") << "<html></html>";
  const ORVEX::OS::Directory_entry_name_concrete program_name(program_folder, ORVEX::OS::entry_type_directory);
  ORVEX::OS_FS::Program_directory program(program_name, true);
  program.set_documentation_kinds(ORVEX::OS_FS::folder_documentation_kinds);
  host.set_program_directory(&program);
  std::vector<std::string> opened;
  // Takes the place of opening a document, so no viewer starts during the test; true reports that
  // the page was opened.
  host.open_document = [&](const std::string &path) {
    opened.push_back(path);
    return true;
  };
  bind();
  EXPECT_TRUE(host.documentation_button_help.visible());
  EXPECT_TRUE(host.documentation_button_tutorial.visible());
  EXPECT_FALSE(host.documentation_button_FAQ.visible());
  EXPECT_FALSE(host.documentation_button_manual.visible());
  EXPECT_EQ(host.documentation_button_help.hint(), program_folder + "/help");
  host.documentation_button_help.click();
  host.documentation_button_tutorial.click();
  // For the empty help folder the path lies beside the folder and not in it, and is handed on
  // although no such file was made here.
  EXPECT_EQ(opened, (std::vector<std::string>{program_folder + "/help.HTML", program_folder + "/tutorial/index.html"}));
}

// The response file as Tarvessin writes one, then amended by hand with CR
// LF ends: a "#" and a ";" comment, a line without "=" and a blank line.
std::string amended_response_file(const std::string &path) {
  // The text starts from what the record itself writes, so the fixture follows the writer's own
  // layout and only the added lines are fixed here.
  ORVEX::Document_save door = test_support::fixture_door();
  ZEB_database_interpolate_data_record own;
  own.target_directory = "targets";
  own.source_ZEB_filenames = {"stations/north.ZEB"};
  EXPECT_TRUE(own.write(door, path));
  std::istringstream lines(read(path));
  std::string text = "# my interpolation\r\n";
  bool first = true;
  for (std::string line; std::getline(lines, line); first = false) {
    // getline has taken off the LF, so each line gets its CR LF end here. The lines added by hand
    // go in once, after the first line written.
    text += line + "\r\n";
    if (first) text += "; a note of mine\r\nbare words\r\n\r\n";
  }
  // The source list must stand before another section, or a save that moved it to the end of the
  // file would go unnoticed. If the list isn't found, the position is npos, which is less than
  // nothing, and the check fails as well.
  const std::size_t sources = text.find("[source_ZEB_filenames]\r\n0=stations/north.ZEB\r\n");
  EXPECT_LT(sources, text.find("[geolocation]")) << "the sources are not between other sections:\n" << text;
  return text + "# the end\r\n";
}

// Save and Save as from the window go through the response file's own
// writer: an untouched save writes nothing, a changed value changes only its
// line, every other line (the unchanged source list in its place too) stays
// byte for byte.
TEST_F(TTarvessin_form, SavesTheResponseFileKeepingTheUsersLines) {
  const std::string written = amended_response_file(response_file);
  std::ofstream(response_file, std::ios::binary | std::ios::trunc) << written;
  // Two days back, so any write shows in the file time even where the file system keeps coarse
  // times. Comparing the bytes alone would miss a save that writes the same text again.
  const fs::file_time_type long_ago = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(response_file, long_ago);
  bind();
  ASSERT_EQ(record.source_ZEB_filenames.size(), 1u);

  ASSERT_TRUE(host.save());
  EXPECT_EQ(read(response_file), written);
  EXPECT_EQ(fs::last_write_time(response_file), long_ago) << "the untouched save wrote the file";

  ASSERT_EQ(record.target_mode, 0);
  editor.pagecontrol_target_ZEB.choose_page(1);
  ASSERT_EQ(record.target_mode, 1);
  ASSERT_TRUE(host.save());
  std::string changed = written;
  const std::size_t at = changed.find("target_mode=0\r\n");
  ASSERT_NE(at, std::string::npos);
  // The 13 characters are "target_mode=0" without the line end, so the CR LF stays in place in the
  // expected text.
  changed.replace(at, 13, "target_mode=1");
  EXPECT_EQ(read(response_file), changed);

  // Saved under another name, the new file is this one with the next change.
  const std::string other = folder / "other.rsp";
  // Back to the first mode, so the record again holds the values of the original text. The new
  // file must therefore equal that text, comments and bare lines included, while the file saved
  // before keeps target_mode=1.
  editor.pagecontrol_target_ZEB.choose_page(0);
  {
    forms::Dialog_script dialogs;
    dialogs.expect(forms::Dialog_request::Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{forms::Modal_result::ok, {other}};
    });
    ASSERT_TRUE(host.save_as());
  }
  EXPECT_EQ(read(other), written);
  EXPECT_EQ(read(response_file), changed);
}

// A response file written by hand, with few keys: an untouched Save/Close
// leaves its bytes and its time (no default added, -28.6 not rewritten), and
// a changed value changes only its own line.
TEST_F(TTarvessin_form, AnUntouchedSaveCloseWritesNothingAndAChangeOnlyItsLine) {
  const std::string written =
      "[ZEB_database_interpolate]\r\ntarget_mode=1\r\nwithin_radius=75\r\n[geolocation]\r\nlatitude=-28.6\r\n"
      "longitude=153.10\r\n";
  std::ofstream(response_file, std::ios::binary) << written;
  const fs::file_time_type long_ago = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(response_file, long_ago);
  bind();
  // Going through the pages shows their controls with the loaded values; that alone must not count
  // as a change or rewrite any value.
  editor.pagecontrol_main.choose_page(2);
  editor.pagecontrol_main.choose_page(0);
  host.save_and_close();
  EXPECT_EQ(read(response_file), written);
  EXPECT_EQ(fs::last_write_time(response_file), long_ago) << "the untouched save wrote the file";

  editor.edit_within_radius.set_text("80");
  // Setting the text changes only what the edit shows; update_value carries it into the record, as
  // the next check confirms.
  editor.edit_within_radius.update_value();
  ASSERT_EQ(record.within_radius, 80);
  ASSERT_TRUE(host.save());
  std::string changed = written;
  changed.replace(changed.find("within_radius=75"), 16, "within_radius=80");
  EXPECT_EQ(read(response_file), changed);
}

// Save as into a sibling folder: the target and source folders and the
// source databases named relative to the file read go on naming the same
// folders and files from the new file's folder, for the engine and for the
// window.
TEST_F(TTarvessin_form, SaveAsIntoAnotherFolderRebasesTheFolderAndFileNames) {
  for (const char *made : {"stations", "sources", "B"}) fs::create_directories(folder / made);
  std::ofstream(folder / "stations/north.ZEB") << "db";
  // The names are relative to the folder of this file. After the save into B, "targets" has to
  // become "../targets" to mean the same folder.
  std::ofstream(response_file, std::ios::binary)
      << "[ZEB_database_interpolate]\ntarget_directory=targets\nsource_directory=sources\nsource_mode=1\n"
         "[source_ZEB_filenames]\n0=stations/north.ZEB\n";
  bind();
  const std::string other = folder / "B/run.rsp";
  {
    forms::Dialog_script dialogs;
    dialogs.expect(forms::Dialog_request::Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{forms::Modal_result::ok, {other}};
    });
    ASSERT_TRUE(host.save_as());
  }
  const std::string saved = read(other);
  for (const char *line :
       {"target_directory=../targets\n", "source_directory=../sources\n", "0=../stations/north.ZEB\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
  // In a record the names are complete paths, made from the relative ones in the file. The same
  // check thus serves for the new file read afresh and for the window's own record after the save.
  const auto expect_the_same_names = [&](const ZEB_database_interpolate_data_record &names) {
    EXPECT_EQ(names.target_directory, folder / "targets");
    EXPECT_EQ(names.source_directory, folder / "sources");
    EXPECT_EQ(names.source_ZEB_filenames, std::vector<std::string>{folder / "stations/north.ZEB"});
  };
  ZEB_database_interpolate_data_record back;
  ASSERT_TRUE(back.read(other));
  expect_the_same_names(back);
  expect_the_same_names(record);
  // Saved again into the new file, untouched: nothing changes.
  const fs::file_time_type long_ago = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(other, long_ago);
  ASSERT_TRUE(host.save());
  EXPECT_EQ(read(other), saved);
  EXPECT_EQ(fs::last_write_time(other), long_ago);
}

// A target whose name holds "#" (a comment in the engine's response file)
// is refused by name before a run starts, the window says why, and the
// others run; the response file never names it.
TEST_F(TTarvessin_form, ATargetTheEngineWouldMisreadIsRefusedByNameAndNotRun) {
  for (const char *name : {"a.ZEB", "b#1.ZEB"}) std::ofstream(fs::path(folder / "targets") / name) << "old";
  bind();
  std::vector<std::string> ran;
  editor.run_waiting = [&](const std::vector<std::string> &) -> platform::os::Ended_program {
    ran.push_back(fs::path(record.target_ZEB_filename).filename().string());
    // Checked during the run as well as at the end, since a name written for a moment and then
    // replaced would be gone by then.
    EXPECT_EQ(read(response_file).find("b#1"), std::string::npos);
    return {0, {}};
  };
  editor.edit_target_directory.set_text(folder / "targets");
  editor.pagecontrol_target_ZEB.choose_page(0);
  editor.pagecontrol_target_copy_or_update.choose_page(1);
  editor.show_interpolation_checkbox.set_checked(false);
  std::string said;
  forms::Dialog_script dialogs;
  dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
    said = request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  editor.start_interpolation_button.click();
  EXPECT_EQ(ran, std::vector<std::string>{"a.ZEB"});
  const std::string target = folder / "targets/b#1.ZEB";
  // The message gives the target first and then the reason, with the entry and the section that
  // would not read back. With "#" starting a comment, the engine would see the name cut off after
  // "b".
  EXPECT_EQ(said, "The interpolation failed for:\n" + target +
                      ": not run, as the interpolator would misread its response file: the entry target_ZEB_filename "
                      "of [ZEB_database_interpolate] (\"" +
                      target + "\") would not read back as written: \"#\" starts a comment in this file");
  EXPECT_EQ(read(response_file).find("b#1"), std::string::npos);
}

// A save that fails writes nothing and says why in one message: a value
// the engine would misread, by its entry, and a file that cannot be written
// (its folder a file), by the cause.
TEST_F(TTarvessin_form, AFailedSaveSaysWhyOnceAndWritesNothing) {
  bind();
  // A first good save, so there is a file whose bytes can be compared after each failure.
  ASSERT_TRUE(host.save());
  const std::string before = read(response_file);
  std::ofstream(folder / "plain") << "a file, no folder";
  // A path that can't be made, because "plain" is a file and not a folder.
  const std::string inside_a_file = folder / "plain/run.rsp";
  struct Case {
    const char *what;
    std::string target_directory, saved_as, said;
  } cases[] = {
      {"a value with a comment", folder / "site #2", response_file,
       "The response file " + response_file +
           " is not saved: the entry target_directory of [ZEB_database_interpolate] (\"" + (folder / "site #2") +
           "\") would not read back as written: \"#\" starts a comment in this file."},
      {"saved into a file", folder / "targets", inside_a_file,
       "The response file " + inside_a_file + " is not saved: cannot be written: cannot write in the folder " +
           (folder / "plain") + ": Not a directory."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew in each case: the second one puts a good folder back, so that only the place of the
    // file is wrong there and the cause of the first case doesn't show again.
    editor.edit_target_directory.set_text(c.target_directory);
    // The save takes its path from the dialog's file name, so a new place is given without a save
    // dialog to answer.
    host.save_dialog.file_name = c.saved_as;
    forms::Dialog_script dialogs;
    dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "Unable to save");
      EXPECT_EQ(request.text, c.said);
      return forms::Dialog_answer{forms::Modal_result::ok, {}};
    });
    EXPECT_FALSE(host.save());
    // Holds in both cases: the earlier response file keeps its bytes even when the failed save was
    // meant for another path.
    EXPECT_EQ(read(response_file), before);
    EXPECT_EQ(read(folder / "plain"), "a file, no folder");
  }
}

// A file that is no response file, confirmed to be replaced, is replaced by
// the record whole: none of its lines are kept.
TEST_F(TTarvessin_form, AFileOfAnotherKindConfirmedToBeReplacedIsWrittenWhole) {
  std::ofstream(response_file, std::ios::binary) << "Dear user,\nthis is a letter.\n";
  {
    forms::Dialog_script dialogs;
    dialogs.expect_message(forms::Modal_result::ok);  // "Unable to load"
    // The binding goes through although the file could not be loaded: the ASSERT in the helper
    // expects bind_to to return true after the message.
    bind();
  }
  {
    forms::Dialog_script dialogs;
    // The save asks before it writes over a file it could not read as a response file; only a Yes
    // lets it go on.
    dialogs.expect_message(forms::Modal_result::yes);  // "Replace the file?"
    ASSERT_TRUE(host.save());
  }
  const std::string saved = read(response_file);
  EXPECT_EQ(saved.find("letter"), std::string::npos) << saved;
  // Reading it back shows that the result is a complete response file, not just one without the
  // letter's text.
  ZEB_database_interpolate_data_record back;
  EXPECT_TRUE(back.read(response_file)) << saved;
}

TEST_F(TTarvessin_form, RendersEveryPageToScreenshots) {
  bind();
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Tarvessin";
  fs::create_directories(shots);
  // One picture: the pages to choose, from the outermost control inwards, and the name of the file
  // to write.
  struct Shot {
    std::vector<std::pair<forms::Page_control *, int>> pages;
    const char *file;
  };
  auto &e = editor;
  const Shot shots_to_take[] = {
      {{{&e.pagecontrol_main, 0}}, "sources.png"},
      {{{&e.pagecontrol_main, 1}, {&e.pagecontrol_target_ZEB, 0}, {&e.pagecontrol_target_copy_or_update, 0}},
       "targets_copy.png"},
      {{{&e.pagecontrol_main, 1}, {&e.pagecontrol_target_ZEB, 0}, {&e.pagecontrol_target_copy_or_update, 1}},
       "targets_update.png"},
      {{{&e.pagecontrol_main, 1}, {&e.pagecontrol_target_ZEB, 0}, {&e.pagecontrol_target_copy_or_update, 2}},
       "targets_copy_or_update_instructions.png"},
      {{{&e.pagecontrol_main, 1},
        {&e.pagecontrol_target_ZEB, 1},
        {&e.pagecontrol_target_generate_single_or_multiple, 0},
        {&e.pagecontrol_target_point_creation_mode, 0}},
       "targets_at_coordinate.png"},
      {{{&e.pagecontrol_main, 1},
        {&e.pagecontrol_target_ZEB, 1},
        {&e.pagecontrol_target_generate_single_or_multiple, 0},
        {&e.pagecontrol_target_point_creation_mode, 1}},
       "targets_at_midpoint.png"},
      {{{&e.pagecontrol_main, 1},
        {&e.pagecontrol_target_ZEB, 1},
        {&e.pagecontrol_target_generate_single_or_multiple, 0},
        {&e.pagecontrol_target_point_creation_mode, 2}},
       "targets_point_instructions.png"},
      {{{&e.pagecontrol_main, 1},
        {&e.pagecontrol_target_ZEB, 1},
        {&e.pagecontrol_target_generate_single_or_multiple, 1},
        {&e.pagecontrol_target_multiple_location, 0}},
       "targets_grid_points.png"},
      {{{&e.pagecontrol_main, 1},
        {&e.pagecontrol_target_ZEB, 1},
        {&e.pagecontrol_target_generate_single_or_multiple, 1},
        {&e.pagecontrol_target_multiple_location, 1}},
       "targets_dBase_points.png"},
      {{{&e.pagecontrol_main, 1},
        {&e.pagecontrol_target_ZEB, 1},
        {&e.pagecontrol_target_generate_single_or_multiple, 1},
        {&e.pagecontrol_target_multiple_location, 2}},
       "targets_multiple_instructions.png"},
      {{{&e.pagecontrol_main, 1},
        {&e.pagecontrol_target_ZEB, 1},
        {&e.pagecontrol_target_generate_single_or_multiple, 2}},
       "targets_generate_instructions.png"},
      {{{&e.pagecontrol_main, 1}, {&e.pagecontrol_target_ZEB, 2}}, "targets_instructions.png"},
      {{{&e.pagecontrol_main, 2}}, "options.png"},
  };
  for (const Shot &shot : shots_to_take) {
    // The controls keep their pages from one shot to the next, so each shot names every page on
    // the way to the one it shows and doesn't rely on the shot before it.
    for (const auto &[control, page] : shot.pages) control->choose_page(page);
    // The host is drawn and not the editor alone, so the pictures show the form in its frame. The
    // first one that fails ends the test, with its file name in the message.
    ASSERT_TRUE(host.render_png((shots / shot.file).string())) << shot.file;
  }
}

}  // namespace
}  // namespace Tarvessin
