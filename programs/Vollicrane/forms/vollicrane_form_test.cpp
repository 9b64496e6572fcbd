/*
 * Drives the import form through its controls and compares what it lists, which files appear on
 * disk and what it stores in its settings. A fixture builds a small suite in a temporary folder
 * before a test runs; the test then links the convertor it needs, picks a format, queues the
 * answers to the coming dialogs and clicks. The order matters: a dialog answer must be queued
 * before the click that opens the dialog. Results are read afterwards from the status list, the
 * Geolocation page and the files themselves. Several tests also save screenshots of the page they
 * have reached.
 */
#include "programs/Vollicrane/forms/vollicrane_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/process.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace Vollicrane {
namespace {

namespace fs = std::filesystem;

// The fixture plants the suite's folders, one table format, one convertor and one station, then
// builds the form over them. A test that needs another convertor links it into the convert folder
// itself; the one for a missing convertor relies on its not being there.
class TZEB_Vollicrane_form : public ::testing::Test {
protected:
  // The application object has to exist before the first form is built, and one serves the whole
  // suite of tests.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    environment.set("STAND_IN_LOG", folder / "log");
    ZEB_folder = folder.make_folder("suite/ZEB");
    fs::create_directories(folder / "suite/ZEB/convert/formats");
    folder.write("suite/ZEB/convert/formats/daily.TDF", "[format]\n");
    fs::create_symlink(STAND_IN_CONVERTOR, folder / "suite/ZEB/convert/Mossvarrow");
    char line[200];
    // A fixed-width station row: the widths before the last number add up to
    // 6+1+6+30+32+3+26+3+7+7 = 121 characters, so the row fits the buffer with room to spare. A
    // changed width shifts the columns after it, and StationPagesListTheRegionsStations would no
    // longer find station 503000.
    std::snprintf(line, sizeof line, "%-6s %-6s%-30s%-32s%-3s%-26s%3d%7d%7d%.1f", "503000", "99999", "NORTH POINT",
                  "UNITED STATES", "AK", "SOME COUNTY", 1, 6100, -15000, 10.0);
    // Two heading lines stand before the station row, as the table's layout has them.
    folder.write("suite/ZEB/stations/sodstn.txt", std::string("h1\nh2\n") + line + "\n");
    // The form comes last because the folders, the format and the station table must be in place
    // when it is given their paths.
    form = std::make_unique<Vollicrane::TZEB_Vollicrane_form>(ZEB_folder, ZEB_folder + "/convert", settings);
    form->set_client_size(760, 560);
  }
  void shoot(const std::string &name) {
    const fs::path shots = fs::path(SCREENSHOT_DIR) / "Vollicrane";
    fs::create_directories(shots);
    // A failed screenshot is reported but does not stop the test, so the checks after it still
    // run.
    EXPECT_TRUE(form->render_png((shots / (name + ".png")).string()));
  }
  // Copies the status list in display order. An import puts the file's name at index 0 and, for a
  // single file, the outcome or the cause of failure at index 1; the tests index the result on
  // that basis.
  std::vector<std::string> listed() const {
    std::vector<std::string> items;
    for (int i = 0; i < form->imported_files_listbox.count(); ++i)
      items.push_back(form->imported_files_listbox.item(i));
    return items;
  }

  // Members are destroyed in reverse order, so the form goes before the settings it writes to and
  // before the folder that holds its files.
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string ZEB_folder;
  Nimbrel_Settings settings;
  std::unique_ptr<Vollicrane::TZEB_Vollicrane_form> form;
};

TEST_F(TZEB_Vollicrane_form, ImportsTheSelectedFilesAndListsTheOutcome) {
  form->editdir_target_ZEB_output.set_text(folder.make_folder("out"));
  shoot("import_page");
  // Row 14 is a format served by the convertor that SetUp links, so this import can succeed
  // without further preparation.
  form->complex_format_list_box.click_item(14);
  // The two negatives together require the station tab to be visible for this format.
  EXPECT_FALSE(form->station_tabsheet.tab_visible() == false);
  const std::string a = folder.write("in/a.csv", "x"), b = folder.write("in/b.csv", "x");
  forms::Dialog_script dialogs;
  // One dialog returns both files, so the single click below must import the two in the order
  // given here.
  dialogs.expect_open({a, b});
  form->select_and_import_button.click();
  EXPECT_EQ(listed(), (std::vector<std::string>{"a.csv", "b.csv", "Import complete.",
                                                "Click on Geolocation tab and edit the imported ZEB file(s)",
                                                "to specify and/or verify the geolocation parameters."}));
  EXPECT_TRUE(fs::exists(folder / "out/a.zeb"));
  EXPECT_TRUE(fs::exists(folder / "out/b.zeb"));
  // The response file is written beside the sources, in "in", although the databases go to "out".
  EXPECT_EQ(form->response_file, folder / "in/convert.rsp");
  // The stand-in stored a geolocation: no warning.
  EXPECT_FALSE(form->no_geolocation_found_output.visible());
  // The form writes the folder of the chosen files back into the settings object it was given, to
  // be remembered.
  EXPECT_EQ(settings.import_directory, folder / "in");
  // The Geolocation page lists the folder the databases went to.
  EXPECT_EQ(form->output_filelistview.directory(), folder / "out");
  // The count is asserted so that a wrong number of entries ends the test before an item is read.
  ASSERT_EQ(form->output_filelistview.count(), 2);
  EXPECT_EQ(form->output_filelistview.item(0), "a.zeb");
  shoot("import_status_page");
  form->Vollicrane_pages.set_active_page_index(5);
  shoot("geolocation_tabsheet");
}

// The tabular route writes into the database named on its page, new or
// not; the Geolocation page lists the folder it was written to.
TEST_F(TZEB_Vollicrane_form, TheTabularRouteImportsIntoTheDatabaseNamed) {
  fs::create_symlink(STAND_IN_CONVERTOR, folder / "suite/ZEB/convert/Falvenor");
  form->formats_pagecontrol.choose_page(1);
  form->TDF_filelistbox.click_item(0);
  // The three cases are a target folder that agrees with the database's, no target with the
  // database beside the source, and no target with the database in a third folder.
  const struct {
    const char *target, *database;  // the target folder ("" for none) and the database's folder
  } cases[] = {{"out", "out"}, {"", "in"}, {"", "elsewhere"}};
  // The database's folder differs in each round, so a response file left over from the round
  // before would name the wrong path and fail the check below.
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.database);
    const std::string out = folder.make_folder(c.database);
    form->editdir_target_ZEB_output.set_text(*c.target ? folder.make_folder(c.target) : "");
    form->ZEB_file_bar.set_text(out + "/mydb.zeb");
    const std::string data = folder.write("in/data.csv", "x");
    forms::Dialog_script dialogs;
    dialogs.expect_open({data});
    form->select_and_import_button.click();
    // A response file that cannot be read becomes an empty text, which then fails the search with
    // a message instead of dereferencing an empty optional.
    const std::string response = test_support::read_file(folder / "in/convert.rsp").value_or("");
    EXPECT_NE(response.find("ZEB_filename=" + out + "/mydb.zeb\n"), std::string::npos) << response;
    EXPECT_TRUE(fs::exists(out + "/mydb.zeb"));
    // No database named after the source, data.csv, may appear: the name on the page decides.
    EXPECT_FALSE(fs::exists(out + "/data.zeb"));
    EXPECT_EQ(form->output_filelistview.directory(), out);
  }
}

// The Canadian route of all stations puts each station's database into the
// target folder, where the Geolocation page lists it, the values as the
// climate file gives them.
TEST_F(TZEB_Vollicrane_form, TheCanadianImportOfAllStationsWritesIntoTheTargetFolder) {
  // Both variables point into the temporary folder, so the linked program finds its folders there
  // and not in the environment of whoever runs the test.
  environment.set("XDG_DATA_HOME", folder.make_folder("data"));
  environment.set("VD_DRIVE_C", folder.make_folder("c"));
  fs::create_symlink(NORDAVELL_PROGRAM, folder / "suite/ZEB/convert/Nordavell");
  // Station 3012345, 2001, total precipitation (element 12): 5.5 mm every day.
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string lines;
  for (int month = 1; month <= 12; ++month) {
    char head[32];
    // A month's line starts with station, year, month and element: January gives 3012345 2001 01
    // 012 without the blanks, 16 characters.
    std::snprintf(head, sizeof head, "30123452001%02d012", month);
    lines += head;
    // A line has 31 day slots of seven characters whatever the month. February fills 28 slots with
    // 55, which stands for 5.5 mm, and the last 3 with zeros, so the line length stays 16 + 31 * 7
    // = 233.
    for (int day = 1; day <= 31; ++day) lines += day <= days[month - 1] ? "000055 " : "000000 ";
    lines += '\n';
  }
  const std::string source = folder.write("in/daily.txt", lines);
  const std::string out = folder.make_folder("out");
  form->editdir_target_ZEB_output.set_text(out);
  form->complex_format_list_box.click_item(1);
  forms::Dialog_script dialogs;
  dialogs.expect_open({source});
  form->select_and_import_button.click();
  const std::vector<std::string> items = listed();
  ASSERT_GE(items.size(), 2u);
  // On a failure this item holds the cause instead; the file's name is printed along with it.
  EXPECT_EQ(items[1], "Import complete.") << items[0];
  EXPECT_TRUE(fs::exists(folder / "out/3012345.zeb"));
  // The database must not land beside the source, which is where it would be without a target
  // folder taking effect.
  EXPECT_FALSE(fs::exists(folder / "in/3012345.zeb"));
  EXPECT_EQ(form->output_filelistview.directory(), out);
  ASSERT_EQ(form->output_filelistview.count(), 1);
  EXPECT_EQ(form->output_filelistview.item(0), "3012345.zeb");
  form->Vollicrane_pages.set_active_page_index(5);
  shoot("geolocation_canadian");
  const auto values =
      test_support::run_program({"/usr/bin/python3", SUITE_SOURCE_DIR "/zeb/library/testdata/zeb_struct.py", "values",
                                 folder / "out/3012345.zeb"});
  ASSERT_EQ(values.status, 0) << values.output;
  // Only the first line of the script's output is compared. In it 2001001 is the first day of
  // 2001, and 40b00000 is the bit pattern of the float 5.5: 1.375 * 4.
  EXPECT_EQ(values.output.substr(0, values.output.find('\n')), "05820001 1900 2001001 0 40b00000 0");
}

// The Canadian import into a database of another station is refused by the
// convertor, and the list gives the cause the convertor gave, not the summary
// it ends with; the database is left as it was.
TEST_F(TZEB_Vollicrane_form, AnImportTheConvertorRefusesListsWhatTheConvertorSaid) {
  environment.set("XDG_DATA_HOME", folder.make_folder("data"));
  environment.set("VD_DRIVE_C", folder.make_folder("c"));
  fs::create_symlink(NORDAVELL_PROGRAM, folder / "suite/ZEB/convert/Nordavell");
  // A year of total precipitation (element 12) of a station, 5.5 mm a day.
  const auto daily = [](const char *station) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string lines;
    for (int month = 1; month <= 12; ++month) {
      char head[32];
      std::snprintf(head, sizeof head, "%s2001%02d012", station, month);
      lines += head;
      for (int day = 1; day <= 31; ++day) lines += day <= days[month - 1] ? "000055 " : "000000 ";
      lines += '\n';
    }
    return lines;
  };
  const std::string out = folder.make_folder("out");
  form->editdir_target_ZEB_output.set_text(out);
  form->complex_format_list_box.click_item(1);
  forms::Dialog_script dialogs;
  // The first import is a normal one; it exists to produce a database that truly belongs to
  // station 3099999.
  dialogs.expect_open({folder.write("in/other.txt", daily("3099999"))});
  form->select_and_import_button.click();
  // The rename below needs this file, so its absence ends the test here and shows the first list
  // item.
  ASSERT_TRUE(fs::exists(folder / "out/3099999.zeb")) << listed()[0];
  // The other station's database under this station's name.
  fs::rename(folder / "out/3099999.zeb", folder / "out/3012345.zeb");
  // Taken after the rename and before the second import, so the comparison at the end covers just
  // what the refused import did.
  const std::string before = test_support::read_file(folder / "out/3012345.zeb").value_or("");
  // Without clearing, the items of the first import would still stand at the front and items[1]
  // would not be the refusal.
  form->imported_files_listbox.clear();
  dialogs.expect_open({folder.write("in/daily.txt", daily("3012345"))});
  form->select_and_import_button.click();
  const std::vector<std::string> items = listed();
  ASSERT_GE(items.size(), 2u);
  // The whole item is compared: program path, exit status and the convertor's own cause. A change
  // of wording in the convertor or in the form shows up here.
  EXPECT_EQ(items[1], "daily.txt: the convertor " + folder / "suite/ZEB/convert/Nordavell" +
                          " ended with status 1: error: " + folder / "out/3012345.zeb" +
                          ": it holds station 3099999, not station 3012345; the station's records are skipped");
  EXPECT_EQ(test_support::read_file(folder / "out/3012345.zeb").value_or(""), before);
}

// A folder where the response file goes (it binds the superuser too): no
// convertor runs, and the status page lists the file with the whole cause,
// however deep the source's folder.
TEST_F(TZEB_Vollicrane_form, AResponseFileThatCannotBeWrittenIsListedWithItsCause) {
  form->editdir_target_ZEB_output.set_text(folder.make_folder("out"));
  form->complex_format_list_box.click_item(14);
  std::string deep = "in/deep";
  // Eight levels of 38 characters, slash included, after "in/deep" make a relative path of 311
  // characters, long enough to test how the status page shows it.
  for (int level = 0; level < 8; ++level) deep += "/a_folder_of_sources_named_at_length_" + std::to_string(level);
  const struct {
    std::string sources, shot;
  } cases[] = {{"in", "import_status_response_file_failed"}, {deep, "import_status_response_file_failed_deep_path"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.sources);
    const std::string source = folder.write(c.sources + "/a.csv", "x");
    const std::string response = folder.make_folder(c.sources + "/convert.rsp");
    // Both rounds use the same form, so the list is emptied to keep the indexes below valid for
    // the second.
    form->imported_files_listbox.clear();
    forms::Dialog_script dialogs;
    dialogs.expect_open({source});
    form->select_and_import_button.click();
    const std::vector<std::string> items = listed();
    // The exact count shows that the cause stays one item even with the deep path; were it split,
    // the items after it would move.
    ASSERT_EQ(items.size(), 6u);
    // The text before and after the cause is fixed, while the system's own wording between them is
    // left open and only has to be there.
    const std::string said = "a.csv: the response file " + response + " could not be written: ";
    EXPECT_EQ(items[1].substr(0, said.size()), said) << items[1];
    EXPECT_TRUE(items[1].ends_with("; the convertor was not run")) << items[1];
    // The cause itself, not only the frame around it.
    EXPECT_GT(items[1].size(), said.size() + std::string("; the convertor was not run").size()) << items[1];
    EXPECT_EQ(items[3], "1 of 1 files failed.");
    EXPECT_FALSE(fs::exists(folder / "log")) << "a convertor was run";
    EXPECT_FALSE(fs::exists(folder / "out/a.zeb"));
    shoot(c.shot);
  }
}

TEST_F(TZEB_Vollicrane_form, AMissingConvertorIsListedAndCounted) {
  // Row 7 needs the convertor Haskerby, which nothing has linked into the suite's folder.
  form->complex_format_list_box.click_item(7);
  const std::string a = folder.write("in/a.wth", "x");
  forms::Dialog_script dialogs;
  dialogs.expect_open({a});
  form->select_and_import_button.click();
  const std::vector<std::string> items = listed();
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[1], "a.wth: the convertor Haskerby is not part of this suite: it is not installed in " + ZEB_folder);
  // The closing line appears even when the one file failed; the count in the next item is what
  // tells the failure.
  EXPECT_EQ(items[2], "Import complete.");
  EXPECT_EQ(items[3], "1 of 1 files failed.");
  EXPECT_TRUE(form->no_geolocation_found_output.visible());
}

TEST_F(TZEB_Vollicrane_form, StationPagesListTheRegionsStations) {
  form->complex_format_list_box.click_item(2);
  form->Vollicrane_pages.set_active_page_index(2);
  form->import_stations_pagecontrol.choose_page(2);
  EXPECT_TRUE(form->reporting_agency_pagecontrol.visible());
  EXPECT_EQ(form->reporting_agency_pagecontrol.active_page_index(), 1);
  ASSERT_EQ(form->NCDC_state_combobox.count(), 60);
  EXPECT_EQ(form->NCDC_state_combobox.text(), "") << "the state combo starts empty";
  // Entry 1 is the region of the row SetUp wrote, so the station list must then hold exactly that
  // one station.
  form->NCDC_state_combobox.choose(1);
  ASSERT_EQ(form->multi_station_checklistbox.count(), 1);
  form->checkbox_station_select_multiple_all.click();
  // In the list of several stations an identifier is followed by a blank, here even the last one;
  // the field for a single station further down has none.
  EXPECT_EQ(form->station_IDs_edit.text(), "503000 ");
  shoot("station_tabsheet");
  form->import_stations_pagecontrol.choose_page(1);
  form->single_station_combobox.choose(0);
  EXPECT_EQ(form->station_ID_edit.text(), "503000");
  // The agency page "Unknown" hides the lists.
  form->reporting_agency_pagecontrol.choose_page(0);
  EXPECT_FALSE(form->single_station_combobox.visible());
  EXPECT_FALSE(form->multi_station_checklistbox.visible());
  form->Vollicrane_pages.set_active_page_index(1);
  shoot("years_tabsheet");
}

TEST_F(TZEB_Vollicrane_form, HelpOpensTheManualOfTheProgramsFolder) {
  const std::string manual = folder.write("bin/manual/index.html", "page");
  ORVEX::OS_FS::Program_directory program(
      ORVEX::OS::Directory_entry_name_concrete((folder.path() / "bin").string(), ORVEX::OS::entry_type_directory),
      true);
  std::vector<std::string> opened;
  // Replaces the opening of a document by a recorder, so the test sees which file would be opened
  // and starts no viewer.
  form->open_document = [&](const std::string &file) { opened.push_back(file); };
  form->help_button.click();  // no program folder given: nothing
  form->program_directory = &program;
  form->help_button.click();
  // One comparison covers both clicks: an entry from the first, made without a program folder,
  // would make the list too long.
  EXPECT_EQ(opened, std::vector<std::string>{manual});
}

TEST_F(TZEB_Vollicrane_form, ClearingADatabaseAsksFirst) {
  form->formats_pagecontrol.choose_page(1);
  form->TDF_filelistbox.click_item(0);
  // Clicking a row stores the full path of the format file, not the bare name the list shows.
  EXPECT_EQ(form->choices.TDF_filename, ZEB_folder + "/convert/formats/daily.TDF");
  const std::string database = folder.write("old.zeb", "db");
  form->ZEB_file_bar.set_text(database);
  // Naming a file that exists is enough to bring up the box with the clear button; nothing has
  // been imported.
  EXPECT_TRUE(form->existing_database_box.visible());
  form->Vollicrane_pages.set_active_page_index(3);
  shoot("database_tabsheet");
  forms::Dialog_script dialogs;
  dialogs.expect_message(forms::Modal_result::no);
  form->clear_database_button.click();
  EXPECT_TRUE(fs::exists(database));
  // Agreeing leads to two dialogs, the question and then a message to acknowledge, so two answers
  // are queued in that order.
  dialogs.expect_message(forms::Modal_result::yes);
  dialogs.expect_message(forms::Modal_result::ok);
  form->clear_database_button.click();
  EXPECT_FALSE(fs::exists(database));
  // With the file gone the name no longer refers to an existing database, and the box disappears
  // again.
  EXPECT_FALSE(form->existing_database_box.visible());
}

// The argument is stored unchanged in both places: the target holds the path of the database
// itself, not its folder "/data".
TEST_F(TZEB_Vollicrane_form, AZEBArgumentIsTheDatabaseAndTheTargetFolder) {
  form->apply_argument("/data/site.ZEB");
  EXPECT_EQ(form->ZEB_file_bar.text(), "/data/site.ZEB");
  EXPECT_EQ(form->choices.target_output_folder, "/data/site.ZEB");
}

// The remembered database keeps an extension "ZEB" in any letter case; any
// other name gets it.
TEST_F(TZEB_Vollicrane_form, TheRememberedDatabaseKeepsItsExtensionInAnyLetterCase) {
  const struct {
    const char *remembered, *kept;
  } cases[] = {{"/data/X.Zeb", "/data/X.Zeb"},
               {"/data/X.ZEB", "/data/X.ZEB"},
               {"/data/X.zeb", "/data/X.zeb"},
               {"/data/X.txt", "/data/X.zeb"},
               {"/data/X", "/data/X.zeb"}};
  for (const auto &c : cases) {
    Nimbrel_Settings remembered;
    remembered.database = c.remembered;
    // Building the form is the whole action under test: the constructor corrects the name in the
    // settings passed to it. An extension other than ZEB is replaced, not added to, so X.txt
    // becomes X.zeb.
    const Vollicrane::TZEB_Vollicrane_form built(ZEB_folder, ZEB_folder + "/convert", remembered);
    EXPECT_EQ(remembered.database, c.kept) << c.remembered;
  }
}

}  // namespace
}  // namespace Vollicrane
