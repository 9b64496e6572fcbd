/*
 * Drives the weather editor window through its own controls against databases in a temporary
 * folder, then reads the files back through the library or byte by byte. In most tests the fixture
 * writes a fresh station database, an editor opens it, cells, buttons and form fields are worked
 * as a user would, and the stored value and quality are compared. Message boxes are answered from
 * a dialog script, so an answer has to be queued before the action that brings the message up.
 * Programs the editor would start are recorded instead of run. Two further tests act as helpers in
 * a process of their own and skip themselves unless an environment variable names their database.
 */
#include "programs/Nestrival/forms/glimmerholt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Nestrival/forms/nestrival_fixture.h"

namespace Nestrival {
namespace {

using forms::Dialog_request;
using forms::Modal_result;
namespace fx = fixture;

// Pictures go below the build's SCREENSHOT_DIR and not into the test's temporary folder, so they
// stay apart from the databases. create_directories accepts a folder that is already there, so
// each test can call this without caring which one ran first.
std::filesystem::path screenshot_folder() {
  const auto folder = std::filesystem::path(SCREENSHOT_DIR) / "Nestrival";
  std::filesystem::create_directories(folder);
  return folder;
}

// Binary mode keeps the bytes as they are on disk, which the before-and-after comparisons rest on.
// A file that cannot be opened gives an empty string and no error. The read takes no lock, and
// flock locks are advisory, so it also works while another process holds the database.
std::string file_bytes(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Glimmerholt : public ::testing::Test {
protected:
  // Runs once before the first test of the suite, since the application has to exist before an
  // editor with its controls is made.
  static void SetUpTestSuite() { forms::ensure_application(); }
  // Each test gets its own freshly written station, so a test may edit, delete or replace the
  // database without affecting the next one.
  void SetUp() override { fx::write_station(database); }
  // An editor on the fixture whose started programs are recorded.
  std::unique_ptr<Nestrival::Glimmerholt> open_editor() {
    // The suite folder is named here but not created. Programs looked up in it are therefore
    // missing until a test puts a file there, which the Analyze and condense tests use to see both
    // outcomes.
    auto editor = std::make_unique<Nestrival::Glimmerholt>(Suite_programs{(folder.path() / "suite").string()}, log);
    // Stands in for starting a process: the arguments are kept and success is reported when the
    // named program exists. xdg-open is a bare name looked up through PATH and not a file path, so
    // the exists check would fail for it and it is let through by name. The lambda holds this, so
    // the editor must not outlive the test object.
    editor->start_program = [this](const std::vector<std::string> &argv) {
      started.push_back(argv);
      return std::filesystem::exists(argv.front()) || argv.front() == "xdg-open";
    };
    // A failure here is recorded but does not end the test, because a fatal assertion cannot be
    // used in a function that returns a value. The editor is returned either way.
    EXPECT_TRUE(editor->open(database.string()));
    return editor;
  }
  // Maps a variable code to its grid column. Column 0 holds the dates, so the document's column i
  // is grid column i + 1: the first element is column 1. Tests going the other way, from grid to
  // document, subtract 1. The result is valid until a column is moved or added.
  int column_of(const Nestrival::Glimmerholt &editor, std::uint32_t variable) const {
    // The casts are there because document() cannot be called on a const editor; nothing is
    // changed through them.
    for (std::size_t i = 0; i < const_cast<Nestrival::Glimmerholt &>(editor).document()->columns().size(); ++i)
      if (const_cast<Nestrival::Glimmerholt &>(editor).document()->columns()[i].variable_code == variable)
        return int(i) + 1;
    // Not a usable column: callers that go on to index with the result check for a value above 0
    // where the variable might be absent.
    return -1;
  }
  // Must stay declared before database, whose initializer calls folder.path(). Members are
  // initialized in the order of their declaration.
  test_support::Temporary_folder folder;
  std::filesystem::path database = folder.path() / "station.ZEB";
  // A stream cannot be copied, so the editors write into this very object. As a member of the test
  // it outlives the editors that are local to a test body.
  std::ostringstream log;
  // One entry per start, program first and its arguments after it. It collects over all editors a
  // test opens through open_editor, so a count after a second editor includes the starts of the
  // first.
  std::vector<std::vector<std::string>> started;
};

TEST_F(Glimmerholt, ShowsEveryDayOfTheYearsWithValuesAndQualityColours) {
  auto editor = open_editor();
  forms::String_grid &grid = editor->grid_data;
  // The fixture covers 2001 to 2003, none of them a leap year, so the grid has 3 × 365 = 1095 day
  // rows below the header rows.
  EXPECT_EQ(grid.row_count(), Nestrival::Glimmerholt::first_day_row + 365 + 365 + 365);
  EXPECT_EQ(grid.cell(0, Nestrival::Glimmerholt::first_day_row), "2001-01-01(001)");
  EXPECT_EQ(grid.cell(0, grid.row_count() - 1), "2003-12-31(365)");
  EXPECT_EQ(grid.cell(0, Nestrival::Glimmerholt::units_row), "Date");
  const int tmax = column_of(*editor, fx::tmax), tmin = column_of(*editor, fx::tmin);
  ASSERT_GT(tmax, 0);
  ASSERT_GT(tmin, 0);
  EXPECT_EQ(grid.cell(tmax, Nestrival::Glimmerholt::description_row), "max. air temperature");
  EXPECT_EQ(grid.cell(tmax, Nestrival::Glimmerholt::code_row), "02870001");
  // Dates are written as year × 1000 + day of the year, so 2001100 is day 100 of 2001, the 10th of
  // April. day_row_of turns such a date into its grid row.
  const int row_2001_100 = editor->day_row_of(2001100);
  EXPECT_EQ(grid.cell(tmax, row_2001_100), "20.000");
  // 0xCCFFCC has the same first and last byte, so it reads the same as RGB and as BGR. The next
  // two colours are the ones that would show a swapped order.
  EXPECT_EQ(grid.cell_color(tmax, row_2001_100), 0xCCFFCCu);  // measured: the ramp's first step (BGR)
  const int gap_row = editor->day_row_of(2002070);            // March 2002: no maximum
  EXPECT_EQ(grid.cell(tmax, gap_row), "0.000");
  EXPECT_EQ(grid.cell_color(tmax, gap_row), 0xCC00FFu);  // missing (#FF00CC as BGR)
  EXPECT_EQ(grid.cell(tmin, gap_row), "12.000");
  // Turns the 0xRRGGBB of quality_rgb into the grid's 0xBBGGRR: red moves down 16 bits, green
  // stays, blue moves up 16 bits. The missing colour shows the pattern: 0xFF00CC gives 0xFF,
  // 0x0000 and 0xCC0000, together 0xCC00FF.
  EXPECT_EQ(grid.cell_color(tmin, gap_row),
            std::uint32_t(quality_rgb(4) >> 16 | (quality_rgb(4) & 0xFF00) | (quality_rgb(4) & 0xFF) << 16));
  EXPECT_EQ(editor->caption(), "ZEB weather editor:" + database.string());
  EXPECT_EQ(editor->button_focus_year_earliest.caption(), "2001");
  EXPECT_EQ(editor->button_focus_year_latest.caption(), "2003");
  EXPECT_EQ(editor->panel_generating_application.caption(), "Created with:fixture writer");
  // The elements already shown are not offered for adding.
  for (int i = 0; i < editor->combobox_elements_available.count(); ++i)
    EXPECT_EQ(editor->combobox_elements_available.item(i).find("max. air temperature"), std::string::npos);
  ASSERT_TRUE(editor->render_png((screenshot_folder() / "editor.png").string()));
}

// Databases as the format's description lays them out, written byte by
// byte: every daily variable gets a column whatever its storage, and an edit
// is kept exactly (a value a 16-bit float cannot hold is stored in 32 bits).
TEST_F(Glimmerholt, EveryDailyVariableIsAColumnAndKeepsItsEditsWhateverItsStorage) {
  // Each record gives its storage code, variable and value, and in the last case also the year.
  // There the storage changes between variables and between years, so 2001 holds the maximum in
  // 0x30 and 2002 holds it in 0x20.
  const struct {
    const char *name;
    std::vector<fx::Raw_series> records;
  } cases[] = {
      {"16-bit and 32-bit variables", {{0x30, fx::tmax, 20.5f}, {0x20, fx::tmin, 10.25f}}},
      {"32-bit only", {{0x20, fx::tmax, 20.5f}, {0x20, fx::tmin, 10.25f}}},
      {"16-bit only", {{0x30, fx::tmax, 20.5f}, {0x30, fx::tmin, 10.25f}}},
      {"one variable in both storages",
       {{0x30, fx::tmax, 20.5f, 2001},
        {0x20, fx::tmin, 10.25f, 2001},
        {0x20, fx::tmax, 20.5f, 2002},
        {0x20, fx::tmin, 10.25f, 2002}}},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.name);
    const auto path = folder.path() / "storage.ZEB";
    // All cases use the same path, so the database and the backup that the previous case's edits
    // left behind are removed first.
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + ".backup");
    fx::write_raw_database(path, each.records);
    {
      forms::Dialog_script dialogs;
      Nestrival::Glimmerholt editor(Suite_programs{}, log);
      ASSERT_TRUE(editor.open(path.string()));
      // Two columns also in the case with four records: a column stands for a variable, not for a
      // record or a storage code.
      ASSERT_EQ(editor.document()->columns().size(), 2u);
      const int tmax = column_of(editor, fx::tmax), tmin = column_of(editor, fx::tmin);
      ASSERT_GT(tmax, 0);
      ASSERT_GT(tmin, 0);
      EXPECT_EQ(editor.grid_data.cell(tmax, Nestrival::Glimmerholt::description_row), "max. air temperature");
      EXPECT_EQ(editor.grid_data.cell(tmax, editor.day_row_of(2001100)), "20.500");
      EXPECT_EQ(editor.grid_data.cell(tmin, editor.day_row_of(2001100)), "10.250");
      // 33.3 has no exact binary form, and a 16-bit float would come back visibly off. The
      // read-back at 32-bit precision below fails if the value was squeezed into the 16-bit
      // record. The -7.5 in the next statement fits either storage, as do the starting values 20.5
      // and 10.25.
      for (const int column : {tmax, tmin}) editor.grid_data.edit_cell(column, editor.day_row_of(2001002), "33.3");
      editor.grid_data.edit_cell(tmax, editor.day_row_of(2001003), "-7.5");
      editor.button_OK.click();
    }
    for (const std::uint32_t variable : {fx::tmax, fx::tmin}) {
      EXPECT_FLOAT_EQ(fx::read_back(path, variable, 2001002).value, 33.3f) << variable;
      EXPECT_EQ(fx::read_back(path, variable, 2001002).quality, 0) << variable;
    }
    EXPECT_FLOAT_EQ(fx::read_back(path, fx::tmax, 2001003).value, -7.5f);
    // The day after the edits still has its starting value, so moving a value to wider storage has
    // not disturbed the neighbouring days of the same variable.
    EXPECT_FLOAT_EQ(fx::read_back(path, fx::tmax, 2001004).value, 20.5f);
    EXPECT_FLOAT_EQ(fx::read_back(path, fx::tmin, 2001004).value, 10.25f);
  }
}

TEST_F(Glimmerholt, ColumnsFollowTheOrderOfTheFilesRecords) {
  using namespace ZEB;
  // Deliberately not sorted by variable code or name order alone: the grid is compared with this
  // array, so the array is both the order in which the records are written and the expected order
  // of the columns.
  const ZEB::Variable_format_0 *in_file_order[] = {&ZEB_STD_VD_max_temperature, &ZEB_STD_VD_min_temperature,
                                                   &ZEB_STD_VD_precipitation,   &ZEB_STD_VD_solar_radiation_sum,
                                                   &ZEB_STD_VD_wind_speed,      &ZEB_STD_VD_max_relative_humidity};
  std::vector<fx::Raw_series> records;
  for (const ZEB::Variable_format_0 *format : in_file_order)
    records.push_back({0x20, format->get_variable_code(), 5.0f, 2001, format->get_preferred_units_code()});
  const auto path = folder.path() / "order.ZEB";
  fx::write_raw_database(path, records);
  forms::Dialog_script dialogs;
  Nestrival::Glimmerholt editor(Suite_programs{}, log);
  ASSERT_TRUE(editor.open(path.string()));
  // Six variables and the date column.
  ASSERT_EQ(editor.grid_data.column_count(), 7);
  for (int column = 1; column <= 6; ++column)
    EXPECT_EQ(editor.grid_data.cell(column, Nestrival::Glimmerholt::description_row),
              in_file_order[column - 1]->description);
}

TEST_F(Glimmerholt, TheFilesOwnVariableDefinitionsComeFirst) {
  // A variable the standard table does not have, defined by the file.
  fx::write_in_place(database, [](ZEB::Database_file_indexed &file) {
    auto definition = std::make_unique<ZEB::Variable_definition_format_0_record>();
    definition->definition = ZEB::Variable_format_0(0x7F000001, 0x0100, -10, 10, -20, 20, "soil surface heat", "");
    file.append_record(std::move(definition), true);
  });
  auto editor = open_editor();
  forms::String_grid &grid = editor->grid_data;
  EXPECT_EQ(grid.cell(1, Nestrival::Glimmerholt::description_row), "soil surface heat");
  // The code row shows the variable code as eight upper-case hexadecimal digits, padded with zeros
  // as in the 02870001 of the maximum temperature.
  EXPECT_EQ(grid.cell(1, Nestrival::Glimmerholt::code_row), "7F000001");
  EXPECT_GT(column_of(*editor, fx::tmax), 1);  // the data records' elements follow
  // The date, the variable defined above and the three elements of the fixture's data records.
  EXPECT_EQ(grid.column_count(), 5);
}

TEST_F(Glimmerholt, AColumnDraggedElsewhereStillWritesItsOwnVariable) {
  auto editor = open_editor();
  forms::String_grid &grid = editor->grid_data;
  const int tmax = column_of(*editor, fx::tmax);
  const int last = grid.column_count() - 1;
  // Without this the drag would go from a column to itself and the rest of the test would prove
  // nothing.
  ASSERT_NE(tmax, last);
  grid.simulate_column_drag(tmax, last);
  EXPECT_EQ(column_of(*editor, fx::tmax), last);
  EXPECT_EQ(grid.cell(last, Nestrival::Glimmerholt::description_row), "max. air temperature");
  // The drag has to reorder the document's columns together with the grid's. If only the grid
  // moved, an edit in the last column would be stored under whichever variable the document still
  // has at that index.
  EXPECT_EQ(editor->document()->columns().at(std::size_t(last - 1)).variable_code, fx::tmax);
  const int row = editor->day_row_of(2001100);
  grid.edit_cell(last, row, "33.5");
  editor->button_OK.click();
  EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmax, 2001100).value, 33.5f);
  // The minimum keeps its fixture value, always 5 below the maximum of the day: for 2001100 that
  // is 20 - 5 = 15. An edit sent to the wrong variable would show up here.
  EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmin, 2001100).value, fx::max_of(2001100) - 5.0f);
}

// A cell that is not one finite number as a whole stores nothing: no NaN is
// stored as a measured value, and "1,5" is not taken for 1.
TEST_F(Glimmerholt, ACellThatIsNoWholeNumberIsRefusedAndNothingIsStored) {
  const std::string before = test_support::read_file(database).value_or("");
  {
    forms::Dialog_script dialogs;
    auto editor = open_editor();
    const int tmax = column_of(*editor, fx::tmax);
    // Texts that a lenient number parser would accept in part or turn into something that is not
    // finite: 1e39 lies above the largest 32-bit float (about 3.4e38), "1,5" stops at the comma,
    // and "12 abc" has a valid start with text after it.
    for (const char *text : {"nan", "inf", "1e39", "1,5", "12 abc"}) {
      SCOPED_TRACE(text);
      // One answer per text, queued before the edit because the message comes up inside edit_cell.
      dialogs.expect_message(Modal_result::ok);
      editor->grid_data.edit_cell(tmax, editor->day_row_of(2001010), text);
    }
    editor->button_OK.click();
  }
  // Compares the whole file, so it also shows that OK on an editor with no accepted change leaves
  // each byte as it was.
  EXPECT_EQ(test_support::read_file(database).value_or(""), before);
}

TEST_F(Glimmerholt, EditsPastesAndQualitiesAreWrittenAndReadBackThroughTheLibrary) {
  {
    forms::Dialog_script dialogs;
    auto editor = open_editor();
    forms::String_grid &grid = editor->grid_data;
    const int tmax = column_of(*editor, fx::tmax);
    // The selected quality is stored with the values typed or pasted from here on, so the order of
    // selection and edit matters. Index 2 is stored as quality 2 and index 4 as quality 4, but
    // index 10 is stored as 130: the index is a place in the list, not the code.
    editor->combobox_quality.set_item_index(2);  // interpolated
    grid.edit_cell(tmax, editor->day_row_of(2001010), "33.5");
    // A block from a spreadsheet: two days of maximum and minimum; an empty
    // cell stores nothing; letters are refused and coloured as not valid.
    editor->combobox_quality.set_item_index(4);  // estimated
    // The paste starts at this cell and fills to the right and down: tabs move from the maximum to
    // the minimum, line ends move to the next day. The three lines land on 2002100, 2002101 and
    // 2002102.
    grid.set_current_cell(tmax, editor->day_row_of(2002100));
    dialogs.expect_message(Modal_result::ok);  // -999 is outside the range
    // Only one message is queued for the whole block. The -999.0 uses it up, while the pasted
    // letters are reported by the cell's colour alone, unlike a bad text typed into a cell, which
    // brings up a message.
    grid.paste("12\t-3.5\r\n\tabc\r\n-999.0\t7\r\n");
    EXPECT_EQ(grid.cell_color(tmax + 1, editor->day_row_of(2002101)), 0x0000FFu);  // quality 128 colour (BGR)
    // "Set quality" with missing on a measured cell stores 0 missing.
    grid.set_selection({tmax, editor->day_row_of(2003050), tmax, editor->day_row_of(2003050)});
    editor->combobox_quality.set_item_index(10);
    editor->button_quality_set.click();
    // An edit in the header rows writes nothing.
    grid.edit_cell(tmax, Nestrival::Glimmerholt::description_row, "renamed");
    editor->button_OK.click();
  }
  // What the file must hold afterwards. The rows marked as unchanged and the day after the Set
  // quality cell catch a write that went one cell too far.
  const struct {
    std::uint32_t variable;
    std::int32_t date;
    float value;
    int quality;
  } expected[] = {
      {fx::tmax, 2001010, 33.5f, 2},
      {fx::tmax, 2002100, 12.0f, 4},
      {fx::tmin, 2002100, -3.5f, 4},
      {fx::tmax, 2002101, fx::max_of(2002101), 0},         // empty pasted cell: unchanged
      {fx::tmin, 2002101, fx::max_of(2002101) - 5.0f, 4},  // refused text: unchanged
      {fx::tmin, 2002102, 7.0f, 4},
      {fx::tmax, 2003050, 0.0f, 130},
      {fx::tmax, 2003051, fx::max_of(2003051), 0},
  };
  for (const auto &day : expected) {
    const fx::Stored stored = fx::read_back(database, day.variable, day.date);
    EXPECT_FLOAT_EQ(stored.value, day.value) << day.date;
    EXPECT_EQ(stored.quality, day.quality) << day.date;
  }
  // -999 lies outside the range of the maximum temperature: not stored.
  EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmax, 2002102).value, fx::max_of(2002102));
}

// While another program reads or writes the database, an edit is refused
// with the file named and Retry and Cancel (Cancel keeps the edit in the
// window and the file as it was), and stored on Retry once that program is
// done; once another
// program has put a new database in its place, nothing is written into
// either: the user is told to open it again. The window never waits.
TEST_F(Glimmerholt, AnEditWaitsForNoOtherProgramAndNeverWritesIntoAReplacedFile) {
  forms::Dialog_script dialogs;
  auto editor = open_editor();
  const int tmax = column_of(*editor, fx::tmax);
  // Another program holding the file with a shared lock until the test
  // lets it go.
  const int status = test_support::with_holder(
      [&] {
        // The descriptor is left open on purpose: a flock lock ends when the last descriptor of
        // its open file is closed, so closing it here would give the lock away at once.
        const int fd = ::open(database.c_str(), O_RDONLY);
        // A shared lock, as a mere reader takes it, is enough to keep the editor from writing.
        return fd >= 0 && ::flock(fd, LOCK_SH) == 0;
      },
      [&](const std::function<void()> &let_go) {
        // Read while the other process holds its lock; the plain read is not stopped by it.
        const std::string before = file_bytes(database);
        // Cancel: the file as it was, the edit in the window.
        dialogs.expect(forms::Dialog_request::Kind::message, [](const forms::Dialog_request &request) {
          EXPECT_EQ(request.caption, "File in use");
          EXPECT_EQ(request.buttons, forms::Message_buttons::retry_cancel);
          return forms::Dialog_answer{Modal_result::cancel, {}};
        });
        editor->grid_data.edit_cell(tmax, editor->day_row_of(2001005), "33");
        // dialogs.seen keeps each message of the test in order, so the later checks look at index
        // 2 for the third one. A fatal assertion in here leaves only this function, not the test.
        ASSERT_EQ(dialogs.seen.size(), 1u);
        EXPECT_NE(
            dialogs.seen[0].text.find("The change was not stored: " + database.string() + " cannot be written now"),
            std::string::npos)
            << dialogs.seen[0].text;
        EXPECT_EQ(file_bytes(database), before);
        // The cell keeps the text as typed, "33" and not "33.000". A value refused for its range
        // goes back to what the file holds instead, since typing it again later would not help.
        EXPECT_EQ(editor->grid_data.cell(tmax, editor->day_row_of(2001005)), "33");
        // Retry once the other program is done stores the value.
        dialogs.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &) {
          // let_go only tells the holder to stop; its lock may still be there when the call
          // returns.
          let_go();
          // Until the holder has let go (its lock is taken and given back here).
          const int fd = ::open(database.c_str(), O_RDWR);
          // Without LOCK_NB this call blocks until the holder's lock is gone. The descriptor has
          // to be closed again before Retry is answered, or the test's own lock would stand in the
          // editor's way.
          EXPECT_EQ(::flock(fd, LOCK_EX), 0);
          ::close(fd);
          return forms::Dialog_answer{Modal_result::retry, {}};
        });
        // Another day than the cancelled edit, so the value stored by Retry and the one still
        // waiting in the window cannot be confused.
        editor->grid_data.edit_cell(tmax, editor->day_row_of(2001004), "32");
      });
  ASSERT_EQ(status, 0);
  // The edit that succeeded on Retry needed no second message: one from the cancelled edit, one
  // from this one.
  EXPECT_EQ(dialogs.seen.size(), 2u);
  EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmax, 2001004).value, 32.0f);
  // The cancelled edit is entered again with a new value now that nobody holds the file, and goes
  // through without a message.
  editor->grid_data.edit_cell(tmax, editor->day_row_of(2001005), "33.5");
  EXPECT_EQ(dialogs.seen.size(), 2u);
  EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmax, 2001005).value, 33.5f);
  // Another program's whole new file put in place (as an import does).
  const std::filesystem::path copy = folder.path() / "import.ZEB";
  // The copy has the very bytes of the database, so the editor cannot notice the exchange from the
  // contents. What changes is which file the name stands for: rename puts another file under the
  // old name in one step.
  std::filesystem::copy_file(database, copy);
  std::filesystem::rename(copy, database);
  const std::string replaced = file_bytes(database);
  dialogs.expect_message(Modal_result::ok);
  // No program holds a lock at this point, so the message comes from the exchanged file and not
  // from a file in use.
  editor->grid_data.edit_cell(tmax, editor->day_row_of(2001006), "34");
  ASSERT_EQ(dialogs.seen.size(), 3u);
  EXPECT_NE(dialogs.seen[2].text.find("another program replaced " + database.string()), std::string::npos)
      << dialogs.seen[2].text;
  EXPECT_EQ(file_bytes(database), replaced);
}

TEST_F(Glimmerholt, AValueOutsideTheRangeIsReportedAndNotStored) {
  forms::Dialog_script dialogs;
  dialogs.expect_message(Modal_result::ok);
  auto editor = open_editor();
  const int tmax = column_of(*editor, fx::tmax);
  editor->grid_data.edit_cell(tmax, editor->day_row_of(2001005), "500");
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_NE(dialogs.seen[0].text.find("outside the range of max. air temperature"), std::string::npos);
  // The refused 500 is taken out of the cell again and the value from the file is shown, so the
  // window does not display something that was never stored.
  EXPECT_EQ(editor->grid_data.cell(tmax, editor->day_row_of(2001005)), "10.500");
  editor->button_OK.click();
  EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmax, 2001005).value, fx::max_of(2001005));
}

TEST_F(Glimmerholt, DeletingWholeYearsAsksThenFreesTheirRecords) {
  {
    forms::Dialog_script dialogs;
    auto editor = open_editor();
    const int tmax = column_of(*editor, fx::tmax);
    // From the first day of 2002 to the last day of 2003 in one column: two whole years, whose
    // records can be freed and not just overwritten with missing values.
    editor->grid_data.set_selection({tmax, editor->day_row_of(2002001), tmax, editor->day_row_of(2003365)});
    dialogs.expect_message(Modal_result::ok);  // the question
    dialogs.expect_message(Modal_result::ok);  // please wait
    dialogs.expect_message(Modal_result::ok);  // records freed
    dialogs.expect_message(Modal_result::ok);  // partial years
    editor->button_delete.click();
    ASSERT_EQ(dialogs.seen.size(), 4u);
    EXPECT_NE(dialogs.seen[0].text.find("2002-01-01(001) to 2003-12-31(365)"), std::string::npos);
    EXPECT_EQ(dialogs.seen[0].buttons, forms::Message_buttons::ok_cancel);
    // 33 is the length of the text compared, up to and including the space after "be". The rest of
    // the message is left open.
    EXPECT_EQ(dialogs.seen[2].text.substr(0, 33), "Full year records intended to be ");
    EXPECT_EQ(dialogs.seen[3].text, "Deleted elements for partial year are marked as missing.");
    // Freeing records ticks the condense box by itself; the delete of part of a year in the next
    // test leaves it unticked.
    EXPECT_TRUE(editor->checkbox_condense.checked());
    // Unticked again, because OK would otherwise look for the condense program, which is not
    // there, and bring up a message that has no answer queued.
    editor->checkbox_condense.set_checked(false);
    editor->button_OK.click();
  }
  ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  // The latest value of the maximum is now the last day of 2001, so the two later years are gone
  // from the 0x20 records. A day in them reads back as missing (130), while the minimum of the
  // same day, which was not selected, keeps its value.
  EXPECT_EQ(file.get_latest_date_time(0x20, fx::tmax), 2001365.0);
  EXPECT_EQ(fx::read_back(database, fx::tmax, 2002200).quality, 130);
  EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmin, 2002200).value, fx::max_of(2002200) - 5.0f);
}

TEST_F(Glimmerholt, DeletingPartOfAYearMarksTheDaysMissingAndACancelledDeleteDoesNothing) {
  {
    forms::Dialog_script dialogs;
    auto editor = open_editor();
    const int tmin = column_of(*editor, fx::tmin);
    // Days 74 to 140 of 2001, 67 of the year's 365, so the record has to stay and the days are
    // marked instead.
    editor->grid_data.set_selection({tmin, editor->day_row_of(2001074), tmin, editor->day_row_of(2001140)});
    dialogs.expect_message(Modal_result::cancel);
    editor->button_delete.click();
    // Checks the document, whose column index is one less than the grid's, before the second
    // attempt: Cancel at the question must leave the values alone.
    EXPECT_FLOAT_EQ(editor->document()->read(std::size_t(tmin - 1), 2001074).value, fx::max_of(2001074) - 5.0f);
    // Three answers, one fewer than for whole years, where a message about the freed records comes
    // in between.
    dialogs.expect_message(Modal_result::ok);
    dialogs.expect_message(Modal_result::ok);
    dialogs.expect_message(Modal_result::ok);
    editor->button_delete.click();
    EXPECT_EQ(dialogs.seen.back().text, "Deleted elements for partial year are marked as missing.");
    EXPECT_FALSE(editor->checkbox_condense.checked());
    editor->button_OK.click();
  }
  EXPECT_EQ(fx::read_back(database, fx::tmin, 2001074).quality, 130);
  EXPECT_EQ(fx::read_back(database, fx::tmin, 2001140).quality, 130);
  // The last selected day is included and the day after it is not: 2001140 is missing, 2001141 is
  // still measured.
  EXPECT_EQ(fx::read_back(database, fx::tmin, 2001141).quality, 0);
}

// Each change is in the file as soon as it is accepted: another reader sees
// it while the editor is still open, before the next change.
TEST_F(Glimmerholt, EveryChangeIsInTheFileBeforeTheNextIsAccepted) {
  forms::Dialog_script dialogs;
  auto editor = open_editor();
  forms::String_grid &grid = editor->grid_data;
  const int tmax = column_of(*editor, fx::tmax), tmin = column_of(*editor, fx::tmin);
  // Each entry makes one change and states what the file must hold right after it. The functions
  // refer to the locals above, so the table is used only while they live.
  const struct {
    const char *change;
    std::function<void()> make;
    std::uint32_t variable;
    std::int32_t date;
    float value;
    int quality;
  } changes[] = {
      {"a typed value", [&] { grid.edit_cell(tmax, editor->day_row_of(2001002), "33"); }, fx::tmax, 2001002, 33.0f, 0},
      {"a second typed value", [&] { grid.edit_cell(tmax, editor->day_row_of(2001003), "-4.5"); }, fx::tmax, 2001003,
       -4.5f, 0},
      {"a pasted value",
       [&] {
         grid.set_current_cell(tmin, editor->day_row_of(2002010));
         grid.paste("7.25");
       },
       fx::tmin, 2002010, 7.25f, 0},
      {"a quality",
       [&] {
         // The last entry of the table, because it leaves the quality box on missing. The typed
         // and pasted values before it expect quality 0, which they get while the box is still
         // where the window opened it.
         editor->combobox_quality.set_item_index(10);  // missing
         grid.set_selection({tmin, editor->day_row_of(2003005), tmin, editor->day_row_of(2003005)});
         editor->button_quality_set.click();
       },
       fx::tmin, 2003005, 0.0f, 130},
  };
  for (const auto &each : changes) {
    each.make();
    // read_back goes to the file by its path and not through the editor's document, while the
    // editor stays open, so it sees what another program would see.
    const fx::Stored stored = fx::read_back(database, each.variable, each.date);
    EXPECT_FLOAT_EQ(stored.value, each.value) << each.change;
    EXPECT_EQ(stored.quality, each.quality) << each.change;
  }
  // Whole years freed by Delete are gone from the file at once too.
  grid.set_selection({tmax, editor->day_row_of(2003001), tmax, editor->day_row_of(2003365)});
  // The same four messages as in the test that deletes whole years: question, wait, freed records,
  // partial years.
  for (int k = 0; k < 4; ++k) dialogs.expect_message(Modal_result::ok);
  editor->button_delete.click();
  ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  EXPECT_EQ(file.get_latest_date_time(0x20, fx::tmax), 2002365.0);
}

// The editor ended by the system right after an edit (no OK, no closing):
// the edit is in the file.
TEST_F(Glimmerholt, AnEditSurvivesTheEditorBeingKilled) {
  // The program starts itself again with a filter that selects the one helper test at the end of
  // the file. Going through /proc/self/exe finds the running executable whatever the working
  // directory or the way it was called.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=Nestrival_killed_editor.EditsThenIsKilled";
  const std::string variable = "NESTRIVAL_KILLED_DATABASE=" + database.string();
  // posix_spawn wants arrays of char pointers closed by a null pointer. The arrays only point into
  // self, filter and variable, so these strings have to live until the call is done.
  std::vector<char *> argv{const_cast<char *>(self.c_str()), const_cast<char *>(filter.c_str()), nullptr};
  std::vector<char *> environment;
  // The child gets the parent's whole environment plus the database name, so settings the
  // application needs are passed on.
  for (char **entry = environ; *entry; ++entry) environment.push_back(*entry);
  environment.push_back(const_cast<char *>(variable.c_str()));
  environment.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environment.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Makes sure the helper reached its last statement. Had it skipped itself or stopped at an
  // assertion, it would have exited normally, and the values below would say nothing about being
  // killed.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmax, 2001002).value, 33.0f);
  EXPECT_FLOAT_EQ(fx::read_back(database, fx::tmin, 2001002).value, -2.5f);
  // The helper chose quality 2 before its second edit, so the quality has to have reached the file
  // with the value.
  EXPECT_EQ(fx::read_back(database, fx::tmin, 2001002).quality, 2);
}

TEST_F(Glimmerholt, TheBackupIsACopyOfTheFileBeforeTheFirstChange) {
  const std::string before = file_bytes(database);
  forms::Dialog_script dialogs;
  auto editor = open_editor();
  // Opening alone makes no backup; it is made by the first edit, and before the database is
  // written, as the comparison with the bytes from before shows.
  EXPECT_FALSE(std::filesystem::exists(database.string() + ".backup"));
  editor->grid_data.edit_cell(column_of(*editor, fx::tmax), editor->day_row_of(2001010), "1");
  EXPECT_EQ(file_bytes(database.string() + ".backup"), before);
}

// A FIFO or a link at the backup's name: the edit is refused with the name
// and what is there (the window meets no exception, and does not wait), the
// cell shows the value the file still holds, and the file the link names
// keeps its bytes.
TEST_F(Glimmerholt, ABackupThatCannotBeMadeIsNamedAndTheEditNotStored) {
  const std::string backup = database.string() + ".backup", mine = (folder.path() / "mine.txt").string();
  // plant puts the obstacle at the backup's name, and kind is how the message must describe it. A
  // FIFO opened for writing blocks until a reader comes, and a link followed on writing would
  // overwrite the user's file.
  const struct {
    const char *what;
    std::function<void()> plant;
    const char *kind;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(backup.c_str(), 0600), 0); }, "a FIFO"},
      {"a link to the user's file", [&] { std::filesystem::create_symlink(mine, backup); }, "a symbolic link"},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    // The stream is a temporary and is closed at the end of the statement, so the text is in the
    // file before the link to it is made. It is written afresh for each case.
    std::ofstream(mine, std::ios::trunc) << "the user's";
    each.plant();
    const std::string before = file_bytes(database);
    forms::Dialog_script dialogs;
    dialogs.expect_message(Modal_result::ok);
    auto editor = open_editor();
    // The refusal depends on the backup being wanted, so the test makes sure that the box is
    // ticked when the window opens.
    ASSERT_TRUE(editor->checkbox_backup.checked());
    const int tmax = column_of(*editor, fx::tmax);
    editor->grid_data.edit_cell(tmax, editor->day_row_of(2001010), "1");
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_NE(dialogs.seen[0].text.find(backup + " is " + each.kind + " (it is left as it is)"), std::string::npos)
        << dialogs.seen[0].text;
    EXPECT_EQ(editor->grid_data.cell(tmax, editor->day_row_of(2001010)), "11.000");
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // binary files.
    EXPECT_TRUE(file_bytes(database) == before) << "the database was written";
    EXPECT_EQ(file_bytes(mine), "the user's");
    // Removes the FIFO or the link itself, not the file the link names. The next case could not
    // create its own entry while this name is taken.
    std::filesystem::remove(backup);
  }
}

// A database another program holds when the window opens it: the window
// names the file as held by another program with Retry and Cancel, never
// waiting. Cancel leaves the window without a document and the file as it
// was; Retry once the other program is done opens it.
TEST_F(Glimmerholt, ADatabaseAnotherProgramHoldsIsNamedAsHeldWithRetryAndCancel) {
  const std::string before = file_bytes(database);
  forms::Dialog_script dialogs;
  // One editor is used for both attempts, so the second one also shows that a cancelled opening
  // leaves the window able to open a file.
  Nestrival::Glimmerholt editor(Suite_programs{}, log);
  const auto is_held_question = [&](const Dialog_request &request) {
    EXPECT_EQ(request.caption, "File in use");
    EXPECT_EQ(request.buttons, forms::Message_buttons::retry_cancel);
    EXPECT_EQ(request.text, "Cannot open " + database.string() +
                                ": it is held by another program (another program is reading or writing it); try "
                                "again once the other program is done.");
  };
  const int status = test_support::with_holder(
      [&] {
        const int fd = ::open(database.c_str(), O_RDWR);
        // An exclusive lock, as a writing program takes it, unlike the shared one in the test of
        // the edit.
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &let_go) {
        dialogs.expect(Dialog_request::Kind::message, [&](const Dialog_request &request) {
          is_held_question(request);
          EXPECT_TRUE(forms::render_message_png(request, (screenshot_folder() / "held_on_opening.png").string()));
          return forms::Dialog_answer{Modal_result::cancel, {}};
        });
        // Cancel makes open return false.
        EXPECT_FALSE(editor.open(database.string()));
        EXPECT_EQ(editor.document(), nullptr);
        EXPECT_TRUE(file_bytes(database) == before) << "the database was written";
        dialogs.expect(Dialog_request::Kind::message, [&](const Dialog_request &request) {
          is_held_question(request);
          let_go();
          // Until the holder has let go (its lock is taken and given back here).
          const int fd = ::open(database.c_str(), O_RDWR);
          EXPECT_EQ(::flock(fd, LOCK_EX), 0);
          ::close(fd);
          return forms::Dialog_answer{Modal_result::retry, {}};
        });
        // The single call brings up the question, gets Retry once the lock is free, and then
        // succeeds without being called again.
        EXPECT_TRUE(editor.open(database.string()));
      });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(dialogs.seen.size(), 2u);
  ASSERT_NE(editor.document(), nullptr);
  EXPECT_EQ(editor.grid_data.cell(column_of(editor, fx::tmax), editor.day_row_of(2001010)), "11.000");
}

TEST_F(Glimmerholt, OkWritesAChangedGeolocationAndLeavesAnUnchangedOne) {
  {
    forms::Dialog_script dialogs;
    auto editor = open_editor();
    editor->button_OK.click();
  }
  {
    ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    ASSERT_NE(file.get_geolocation_record(), nullptr);
    EXPECT_FLOAT_EQ(file.get_geolocation_record()->geolocation.latitude, 50.0f);
  }
  {
    forms::Dialog_script dialogs;
    auto editor = open_editor();
    editor->geolocation_form.latitude_decdeg_edit.set_text("12.5");
    // The form takes a field over when the user leaves it. set_text alone only changes the text,
    // so the exit has to follow it.
    editor->geolocation_form.latitude_decdeg_edit.simulate_exit();
    editor->button_OK.click();
  }
  ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  ASSERT_NE(file.get_geolocation_record(), nullptr);
  EXPECT_FLOAT_EQ(file.get_geolocation_record()->geolocation.latitude, 12.5f);
  // A write of one coordinate must carry the rest of the record with it, so the station's name is
  // checked too.
  EXPECT_EQ(file.get_geolocation_record()->geolocation.station_name, "Fixture station");
}

// An edit of the elevation alone, the rest of the location as stored, is
// written.
TEST_F(Glimmerholt, OkWritesAnElevationEditedAlone) {
  {
    forms::Dialog_script dialogs;
    auto editor = open_editor();
    editor->geolocation_form.elevation_edit.set_text("250.5");
    editor->geolocation_form.elevation_edit.simulate_exit();
    editor->button_OK.click();
  }
  ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  const ZEB::Geolocation_record *stored = file.get_geolocation_record();
  ASSERT_NE(stored, nullptr);
  EXPECT_FLOAT_EQ(stored->geolocation.elevation, 250.5f);
  EXPECT_FLOAT_EQ(stored->geolocation.latitude, 50.0f);
  EXPECT_FLOAT_EQ(stored->geolocation.longitude, -130.0f);
  EXPECT_EQ(stored->geolocation.station_name, "Fixture station");
}

// An elevation the user cleared is stored as not set, not as the old value.
TEST_F(Glimmerholt, AClearedElevationIsStoredAsNotSet) {
  {
    forms::Dialog_script dialogs;
    auto editor = open_editor();
    editor->geolocation_form.elevation_edit.set_text("");
    editor->geolocation_form.elevation_edit.simulate_exit();
    editor->button_OK.click();
  }
  ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  const ZEB::Geolocation_record *stored = file.get_geolocation_record();
  ASSERT_NE(stored, nullptr);
  // not_set is an ordinary number here and not NaN, which would never compare equal. The latitude
  // beside it shows that only the cleared field changed.
  EXPECT_FLOAT_EQ(stored->geolocation.elevation, Geocoordinate::not_set);
  EXPECT_FLOAT_EQ(stored->geolocation.latitude, 50.0f);
}

// The geolocation records of a file, counted from its bytes (code 0x5C).
int geolocation_records(const std::filesystem::path &path) {
  const std::string bytes = file_bytes(path);
  int count = 0;
  // A record is a 6-byte head and a body: two bytes of code and four of length, lowest byte first.
  // The bytes 5C 00 02 00 00 00 give code 0x5C and length 2, so the next record starts 6 + 2 = 8
  // bytes further on. The loop ends when no full head is left.
  for (std::size_t at = 0; at + 6 <= bytes.size();) {
    // The step through uint8_t matters where char is signed: a byte of 0xFF would otherwise widen
    // to 0xFFFFFFFF and spoil the combined length.
    const auto byte = [&](std::size_t k) { return std::uint32_t(std::uint8_t(bytes[at + k])); };
    const std::uint32_t code = byte(0) | byte(1) << 8, length = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
    if (code == 0x5C) ++count;
    at += 6 + length;
  }
  return count;
}

// A database without geolocation: the page shows "not set" and OK writes a
// geolocation only when the user entered some of it.
TEST_F(Glimmerholt, ADatabaseWithoutGeolocationGetsOneOnlyWhenTheUserEntersIt) {
  // Each case fills in a part of the form and names what the file must then hold. Values are
  // compared only when written is true, so the zeros of the first case are never looked at.
  const struct {
    const char *name;
    std::function<void(Geolocation_form &)> enter;
    bool written;
    float latitude, longitude, elevation;
  } cases[] = {
      {"nothing entered", [](Geolocation_form &) {}, false, 0, 0, 0},
      {"decimal degrees",
       [](Geolocation_form &form) {
         form.latitude_decdeg_edit.set_text("12.5");
         form.latitude_decdeg_edit.simulate_exit();
         // 12.5 degrees are 12 degrees and 0.5 × 60 = 30 minutes.
         EXPECT_EQ(form.lat_deg_edit.text(), "12");
         EXPECT_EQ(form.lat_min_edit.text(), "30");
         // Entering a latitude alone gives the untouched longitude this tiny value instead of
         // leaving it blank. It is also what the file gets in the degrees and minutes case, where
         // no longitude is entered.
         EXPECT_EQ(form.longitude_decdeg_edit.text(), "0.00001000");
         form.longitude_decdeg_edit.set_text("-45.25");
         form.longitude_decdeg_edit.simulate_exit();
         EXPECT_EQ(form.long_deg_edit.text(), "45");
         EXPECT_EQ(form.long_dir_combobox.text(), "West");
         // UTM zones are 6 degrees wide and counted from 180 West: (-45.25 + 180) / 6 = 22.46, so
         // 22 whole zones lie to the west and the position is in zone 23.
         EXPECT_EQ(form.utm_zone_edit.text(), "23");
         form.elevation_edit.set_text("250");
         form.elevation_edit.simulate_exit();
       },
       true, 12.5f, -45.25f, 250},
      {"degrees and minutes",
       [](Geolocation_form &form) {
         // Only the last of the two fields is left with an exit, and the form then reads both: 12
         // + 30 / 60 = 12.5. The empty seconds field is filled with zero at the same time.
         form.lat_deg_edit.set_text("12");
         form.lat_min_edit.set_text("30");
         form.lat_min_edit.simulate_exit();
         EXPECT_EQ(form.latitude_decdeg_edit.text(), "12.50000000");
         EXPECT_EQ(form.lat_sec_edit.text(), "0.0000");
       },
       true, 12.5f, 1e-05f, Geocoordinate::not_set},
      {"position without elevation",
       [](Geolocation_form &form) {
         form.latitude_decdeg_edit.set_text("-33.25");
         form.latitude_decdeg_edit.simulate_exit();
         form.longitude_decdeg_edit.set_text("151.5");
         form.longitude_decdeg_edit.simulate_exit();
       },
       true, -33.25f, 151.5f, Geocoordinate::not_set},
      {"elevation only",
       [](Geolocation_form &form) {
         // The elevation does not make a position up in the form, where the latitude stays blank,
         // but the record written needs one and gets 1e-05 for both coordinates.
         form.elevation_edit.set_text("95.5");
         form.elevation_edit.simulate_exit();
         EXPECT_EQ(form.latitude_decdeg_edit.text(), "");  // the position stays not set
       },
       true, 1e-05f, 1e-05f, 95.5f},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.name);
    const auto path = folder.path() / "no_geolocation.ZEB";
    std::filesystem::remove(path);
    // A single temperature series and no geolocation record, which is what makes the page open as
    // not set.
    fx::write_raw_database(path, {{0x20, fx::tmax, 20.0f}});
    {
      forms::Dialog_script dialogs;
      Nestrival::Glimmerholt editor(Suite_programs{}, log);
      ASSERT_TRUE(editor.open(path.string()));
      Geolocation_form &form = editor.geolocation_form;
      // Checked before anything is entered: a missing geolocation must show as blank fields, not
      // as zeros a user could take for a real position.
      for (const forms::Edit *shown : std::initializer_list<const forms::Edit *>{
               &form.latitude_decdeg_edit, &form.longitude_decdeg_edit, &form.lat_deg_edit, &form.lat_sec_edit,
               &form.utm_northing_edit, &form.utm_zone_edit, &form.elevation_edit, &form.screening_height_edit})
        EXPECT_EQ(shown->text(), "") << shown->name();
      if (std::string(each.name) == "nothing entered") {
        ASSERT_TRUE(editor.render_png((screenshot_folder() / "geolocation_not_set.png").string()));
      }
      each.enter(form);
      editor.button_OK.click();
    }
    // Exactly one record, so entering several fields one after the other must not append one for
    // each.
    EXPECT_EQ(geolocation_records(path), each.written ? 1 : 0);
    ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(file.initialize());
    const ZEB::Geolocation_record *stored = file.get_geolocation_record();
    ASSERT_EQ(stored != nullptr, each.written);
    // Nothing to compare when no record was expected; the assertion before it has already made
    // sure that this is the case where none is stored.
    if (!stored) continue;
    EXPECT_FLOAT_EQ(stored->geolocation.latitude, each.latitude);
    EXPECT_FLOAT_EQ(stored->geolocation.longitude, each.longitude);
    EXPECT_FLOAT_EQ(stored->geolocation.elevation, each.elevation);
  }
}

TEST_F(Glimmerholt, ChartsHoldTheFocusedYearOfTheFixture) {
  forms::Dialog_script dialogs;
  auto editor = open_editor();
  forms::Chart &left = editor->chart_temperature_dewpt_ws, &right = editor->chart_humidity_precip;
  ASSERT_EQ(left.series_count(), 7);
  ASSERT_EQ(right.series_count(), 3);
  EXPECT_EQ(left.series_title(0), "Temperature range");
  EXPECT_EQ(left.series_kind(2), forms::Chart::Kind::bar);
  EXPECT_EQ(left.series_axis(3), forms::Chart::Axis::right);
  EXPECT_EQ(right.series_title(2), "Precipitation");
  // Focused on the first day: 365 days of 2001 from x = 1.
  ASSERT_EQ(left.point_count(0), 365u);
  EXPECT_EQ(left.point_x(0, 0), 1.0);
  // Points count from 0 and days from 1, so index 99 is day 100. Series 0 is drawn up to the day's
  // maximum and series 1 up to its minimum, 5 lower.
  EXPECT_FLOAT_EQ(float(left.point_y(0, 99)), fx::max_of(2001100));
  EXPECT_FLOAT_EQ(float(left.point_y(1, 99)), fx::max_of(2001100) - 5.0f);
  ASSERT_EQ(right.point_count(2), 365u);
  // The fixture's precipitation is the date number modulo 7. Index 9 is 2001010, and 2001010 = 7 ×
  // 285858 + 4, so the chart must show 4.
  EXPECT_EQ(right.point_y(2, 9), double(2001010 % 7));
  EXPECT_EQ(left.point_count(3), 365u);  // the clear-sky curve, once
  // Index 171 is day 172, the 21st of June. The station lies at 50 degrees north, so the clear-sky
  // value there must be above that of the 1st of January.
  EXPECT_GT(left.point_y(3, 171), left.point_y(3, 0));
  // Series the fixture has no data for are still there, with their titles and places, but hold no
  // points. The series numbers used above depend on that.
  for (int empty : {2, 4, 5, 6}) EXPECT_EQ(left.point_count(empty), 0u) << empty;
  EXPECT_EQ(right.point_count(0), 0u);
  // Next year: the charts follow.
  editor->button_focus_year_up.click();
  // The same index now stands for 2002100, so the points were replaced and not appended.
  EXPECT_FLOAT_EQ(float(left.point_y(1, 99)), fx::max_of(2002100) - 5.0f);
  ASSERT_TRUE(editor->chart_temperature_dewpt_ws.widget() != nullptr);
  ASSERT_TRUE(editor->render_png((screenshot_folder() / "editor_2002.png").string()));
}

// Maximum 10 and minimum -20 every day: the chart shows a red band from -20
// to 10 (the black minimum area over the red maximum area, both from the
// axis bottom), not red above 0 and black below it.
TEST_F(Glimmerholt, TheTemperatureBandRunsFromTheMinimumToTheMaximumBelowZeroToo) {
  const auto path = folder.path() / "negative.ZEB";
  fx::write_raw_database(path, {{0x20, fx::tmax, 10.0f}, {0x20, fx::tmin, -20.0f}});
  forms::Dialog_script dialogs;
  Nestrival::Glimmerholt editor(Suite_programs{}, log);
  ASSERT_TRUE(editor.open(path.string()));
  ASSERT_TRUE(editor.render_png((screenshot_folder() / "band_below_zero.png").string()));
  const forms::Color red = forms::rgb(255, 0, 0), black = forms::rgb(0, 0, 0);
  const struct {
    double temperature;
    forms::Color expected;
  } cases[] = {{8, red}, {0, red}, {-5, red}, {-17, red}, {-30, black}, {-45, black}, {15, black}, {40, black}};
  for (const auto &point : cases)
    for (const double day : {15.0, 183.0, 350.0})
      EXPECT_EQ(editor.chart_temperature_dewpt_ws.color_at(day, point.temperature), point.expected)
          << "day " << day << ", " << point.temperature << " °C";
}

// The "<- Add element" caption stands beside the combo box, and a click on
// it adds the chosen element (the combo box used to cover it).
TEST_F(Glimmerholt, AClickOnTheAddElementCaptionAddsTheChosenElement) {
  forms::Dialog_script dialogs;
  auto editor = open_editor();
  ASSERT_TRUE(editor->render_png((screenshot_folder() / "add_element.png").string()));
  const std::size_t before = editor->document()->columns().size();
  // element_choice gives the text under which the combo box lists an element, so setting it is the
  // same as picking that entry.
  editor->combobox_elements_available.set_text(element_choice(ZEB::ZEB_STD_VD_wind_speed));
  // Clicks where the caption is drawn, so a control lying over it would be noticed. Raising
  // on_click directly, as the test of a new file does, would pass regardless of the layout.
  editor->panel_add_element.simulate_caption_click();
  ASSERT_EQ(editor->document()->columns().size(), before + 1);
  EXPECT_EQ(editor->document()->columns().back().variable_code, ZEB::ZEB_STD_VD_wind_speed.get_variable_code());
  // The new element goes to the end: document index before, and grid column before + 1 because of
  // the date column.
  EXPECT_EQ(editor->grid_data.cell(int(before) + 1, Nestrival::Glimmerholt::description_row), "wind speed");
}

TEST_F(Glimmerholt, AnalyzeStartsTheWeatherGeneratorAndOpensItsPages) {
  forms::Dialog_script dialogs;
  auto editor = open_editor();
  const std::string generator = (folder.path() / "suite" / "Nimbrel" / "nimbrel").string();
  // The weather generator is not part of this suite: the button says so, and a press while it is missing.
  EXPECT_EQ(editor->button_analyze.hint(),
            "Performs general statistical analysis. Starts the weather generator "
            "nimbrel, which is not part of this suite.");
  dialogs.expect_message(Modal_result::ok);
  editor->button_analyze.click();
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0].text,
            "The weather generator nimbrel is not part of this suite: it is not installed as " + generator + ".");
  // The editor looks for the generator itself before starting anything, so not even a failed start
  // is recorded, and the result pages are not opened either.
  EXPECT_TRUE(started.empty());
  std::filesystem::create_directories(folder.path() / "suite" / "Nimbrel");
  // An ordinary file is enough, without the right to execute it, since the recorder only asks
  // whether it exists.
  std::ofstream(generator) << "#!/bin/sh\n";
  started.clear();
  editor->button_analyze.click();
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0], (std::vector<std::string>{generator, database.string(), "PARAMETERIZE"}));
  // The results are expected in the working directory and not beside the database, in a folder
  // named after the database without its extension: station.ZEB gives station_results.
  const auto results = std::filesystem::current_path() / "station_results";
  EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", (results / "statistical_analysis.htm").string()}));
  EXPECT_EQ(started[2], (std::vector<std::string>{"xdg-open", (results / "validation.htm").string()}));
}

TEST_F(Glimmerholt, TheImportPanelFollowsItsFilesAndStopsAtItsMessage) {
  forms::Dialog_script dialogs;
  auto editor = open_editor();
  EXPECT_FALSE(editor->button_import_file.enabled());
  // The database serves as a source file here only because it exists. Naming a source enables the
  // button, and naming a layout file then hides the raw format panel and leads to another
  // question.
  editor->edit_source_filename.set_text(database.string());
  EXPECT_TRUE(editor->button_import_file.enabled());
  EXPECT_TRUE(editor->panel_format_raw.visible());
  dialogs.expect_message(Modal_result::ok);
  editor->button_import_file.click();
  EXPECT_EQ(dialogs.seen.back().caption, "Continue reading source file?");
  // The editor makes no backup on import, so it promises none.
  EXPECT_EQ(dialogs.seen.back().text.find("backup"), std::string::npos);
  const auto format = folder.path() / "layout.TDF";
  std::ofstream(format) << "[format]\n";
  editor->edit_TDF_filename.set_text(format.string());
  EXPECT_FALSE(editor->panel_format_raw.visible());
  dialogs.expect_message(Modal_result::cancel);
  editor->button_import_file.click();
  EXPECT_EQ(dialogs.seen.back().caption, "Launch ZEB import utility?");
  editor->button_OK.click();
  // file_bytes gives an empty string for a file that does not exist, and this check counts on
  // that.
  EXPECT_EQ(file_bytes(database.string() + ".backup"), "");  // nothing changed: no backup either
}

TEST_F(Glimmerholt, OkWithCondenseStartsTheCondenseProgramOnTheClosedFile) {
  forms::Dialog_script dialogs;
  auto editor = open_editor();
  editor->checkbox_condense.set_checked(true);
  // The condense tool is not part of this suite: while it is missing, the press says so and starts nothing.
  const std::string condense = (folder.path() / "suite" / "ZEB" / "condense").string();
  dialogs.expect_message(Modal_result::ok);
  editor->button_OK.click();
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(dialogs.seen.back().text,
            "The database condense tool condense is not part of this suite: it is not "
            "installed as " +
                condense + ".");
  // OK closes the document even though the tool was missing, so the database can be opened again
  // below.
  EXPECT_EQ(editor->document(), nullptr);
  // A condense tool a user has put there is started on the closed file.
  std::filesystem::create_directories(folder.path() / "suite" / "ZEB");
  std::ofstream(condense) << "#!/bin/sh\n";
  // The new editor is opened before the old one is destroyed. That works because the old one has
  // already given up its document.
  editor = open_editor();
  editor->checkbox_condense.set_checked(true);
  editor->button_OK.click();
  // Still counts from the start of the test: the first OK added nothing, so this one start is the
  // only entry.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{condense, database.string()}));
}

// A database without values, and a name that names nothing yet (the
// wizard's Weather button): a new file of the current year.
class Glimmerholt_new_file : public Glimmerholt, public ::testing::WithParamInterface<bool> {};

// Runs for both values of the parameter: with true the file exists and holds only a description,
// with false there is no file of that name. The editor must treat both alike and ask the same
// thing.
TEST_P(Glimmerholt_new_file, AFileWithoutValuesIsANewFileOfTheCurrentYear) {
  const auto empty = folder.path() / "new.ZEB";
  if (GetParam())
    fx::write_in_place(empty, [](ZEB::Database_file_indexed &file) { file.write_database_description("empty"); });
  forms::Dialog_script dialogs;
  dialogs.expect_message(Modal_result::ok);
  Nestrival::Glimmerholt editor(Suite_programs{}, log);
  ASSERT_TRUE(editor.open(empty.string()));
  EXPECT_EQ(dialogs.seen[0].text, "This appears to be creating/editing a new file");
  const int year = ORVEX::Date_clad_32().get_year();
  // Taken from the year and not fixed, so the row count is right in leap years too. The first row
  // is the 1st of January, year × 1000 + 1.
  EXPECT_EQ(editor.grid_data.row_count(), Nestrival::Glimmerholt::first_day_row + days_in_year(year));
  EXPECT_EQ(editor.grid_data.cell(0, Nestrival::Glimmerholt::first_day_row), date_text(year * 1000 + 1));
  // A standard element can be added and edited.
  editor.combobox_elements_available.set_text(element_choice(ZEB::ZEB_STD_VD_precipitation));
  editor.panel_add_element.on_click.raise();
  // The document started without any element, so the added one is the only column and stands at
  // grid column 1, where the next edit goes.
  ASSERT_EQ(editor.document()->columns().size(), 1u);
  editor.grid_data.edit_cell(1, Nestrival::Glimmerholt::first_day_row, "4.25");
  editor.button_OK.click();
  const fx::Stored stored = fx::read_back(empty, fx::precip, year * 1000 + 1);
  EXPECT_FLOAT_EQ(stored.value, 4.25f);
  EXPECT_EQ(stored.quality, 0);
}

// Bool() supplies false and then true, so the body above runs twice.
INSTANTIATE_TEST_SUITE_P(MadeOrNamedOnly, Glimmerholt_new_file, ::testing::Bool());

TEST_F(Glimmerholt, FilesThatCannotBeEditedAreRefusedWithAMessageAndLeftAlone) {
  const std::string fixture_bytes = file_bytes(database);
  // Returns the path so that a case in the table below can make its file and name it in one
  // expression.
  const auto write = [&](const char *name, const std::string &bytes) {
    const auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  // The fixture with the first record of a code cut to a body of `length`
  // bytes (its length field saying so): a record that frames but cannot be read.
  const auto with_record_cut = [&](std::uint16_t code, std::uint32_t length) {
    std::string bytes = fixture_bytes;
    // Steps over whole records by their length until one has the wanted code and a body longer
    // than the cut. A record that is already as short is passed over.
    for (std::size_t at = 8; at + 6 <= bytes.size();) {
      std::uint16_t found = 0;
      std::uint32_t body = 0;
      std::memcpy(&found, bytes.data() + at, 2);
      std::memcpy(&body, bytes.data() + at + 2, 4);
      if (found == code && body > length) {
        // Cutting a body of 1500 bytes to 40 sets the length field to 40 and erases the 1460 bytes
        // after them, so the next record follows directly. Changing the length alone would make a
        // reader look for the next head in the middle of the old body.
        std::memcpy(bytes.data() + at + 2, &length, 4);
        return bytes.erase(at + 6 + length, body - length);
      }
      at += 6 + body;
    }
    // Reached only when no record matched. The failure is recorded here, because the uncut bytes
    // returned next make a valid database that the editor would open.
    ADD_FAILURE() << "the fixture has no record of code " << code;
    return bytes;
  };
  const auto read_only = write("read_only.ZEB", fixture_bytes);
  // Done after the file has been written, as the owner could not write it afterwards.
  std::filesystem::permissions(read_only, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const auto no_weather = folder.path() / "no_weather.ZEB";
  fx::write_in_place(no_weather, [](ZEB::Database_file_indexed &file) {
    // 0x00FF1234 is a variable code the editor does not know, so the file is a valid database with
    // a value in it and still nothing to show.
    const ZEB::Data_record_creation_layout layout(0x20, 0x00FF1234, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
    ORVEX::Quality_clad quality(0);
    bool created = false;
    file.set_value(1.0f, ZEB::Time_query_single_date(2001001.0, ZEB::UT_day, ZEB::Time_query::at), 0x0100, quality,
                   layout, created, false);
  });
  // Each cause is a part of the message that must appear for the path. Some entries use the comma
  // operator: the left side makes the folder, FIFO, link or file, and the right side is the path
  // that is stored.
  const struct {
    std::filesystem::path path;
    const char *cause;
  } cases[] = {
      {write("text.ZEB", "date,tmax\n2001-01-01,3\n"), "it is not a ZEB database"},
      {write("truncated.ZEB", fixture_bytes.substr(0, fixture_bytes.size() - 100)), "damaged"},
      {write("data_cut.ZEB", with_record_cut(0x20, 40)), "it is damaged: record "},
      {write("data_empty.ZEB", with_record_cut(0x20, 0)), "it is damaged: record "},
      {write("geolocation_empty.ZEB", with_record_cut(0x5C, 0)), "it is damaged: record "},
      {write("empty.ZEB", ""), "the file is empty"},
      // Found only by the letter-case rule, and described as what it is.
      {(write("Cased.ZEB", ""), folder.path() / "cased.zeb"), "the file is empty"},
      {read_only, "it is marked read-only"},
      {folder.path() / "no_such_folder/missing.ZEB", "No such file or directory"},
      {(std::filesystem::create_directory(folder.path() / "folder.ZEB"), folder.path() / "folder.ZEB"),
       "Is a directory"},
      {(::mkfifo((folder.path() / "fifo.ZEB").c_str(), 0600), folder.path() / "fifo.ZEB"), "a FIFO"},
      {(std::filesystem::create_symlink(folder.path() / "nothing.ZEB", folder.path() / "dangling.ZEB"),
        folder.path() / "dangling.ZEB"),
       "it is a link to a file that does not exist"},
      {no_weather, "it holds no weather elements"},
  };
  for (const auto &bad : cases) {
    // Only regular files are read for the comparison. Reading the FIFO would wait for a writer
    // that never comes.
    const bool existed = std::filesystem::is_regular_file(bad.path);
    const std::string bytes = existed ? file_bytes(bad.path) : std::string();
    forms::Dialog_script dialogs;
    dialogs.expect_message(Modal_result::ok);
    Nestrival::Glimmerholt editor(Suite_programs{}, log);
    EXPECT_FALSE(editor.open(bad.path.string())) << bad.path;
    ASSERT_EQ(dialogs.seen.size(), 1u);
    // The path is expected as the user gave it, also for cased.zeb, which the editor finds under a
    // name with other letter case.
    EXPECT_NE(dialogs.seen[0].text.find(bad.path.string()), std::string::npos) << dialogs.seen[0].text;
    EXPECT_NE(dialogs.seen[0].text.find(bad.cause), std::string::npos) << dialogs.seen[0].text;
    EXPECT_EQ(editor.document(), nullptr);
    if (existed) {
      EXPECT_EQ(file_bytes(bad.path), bytes) << bad.path;
    }
    // The editor after the refusal of a database one of whose records cannot be read: no grid of what it could read.
    if (bad.path.filename() == "data_cut.ZEB") {
      ASSERT_TRUE(editor.render_png((screenshot_folder() / "damaged_record_refused.png").string()));
    }
  }
  // A refused opening must not create what was missing: neither the folder of the path nor the
  // target of the dangling link.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "no_such_folder"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "nothing.ZEB"));
  // 16716340 is 0x00FF1234 in decimal, the code written into no_weather.ZEB. The log is shared by
  // the editors of all the cases, so it can be searched once at the end.
  EXPECT_NE(log.str().find("info:Unrecognized varible code:16716340\t"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace Nestrival

namespace Nestrival {
namespace {

// The killed editor of AnEditSurvivesTheEditorBeingKilled: two edits, then
// the process ends at once, as a SIGKILL ends it (nothing is closed).
TEST(Nestrival_killed_editor, EditsThenIsKilled) {
  const char *path = std::getenv("NESTRIVAL_KILLED_DATABASE");
  // Keeps an ordinary run of all tests from killing the whole test program.
  if (!path) GTEST_SKIP() << "only as a child of AnEditSurvivesTheEditorBeingKilled";
  forms::ensure_application();
  forms::Dialog_script dialogs;
  std::ostringstream log;
  Nestrival::Glimmerholt editor(Suite_programs{}, log);
  ASSERT_TRUE(editor.open(path));
  // The same mapping as in the fixture class, repeated because this test has no access to it.
  const auto column_of = [&](std::uint32_t variable) {
    for (std::size_t i = 0; i < editor.document()->columns().size(); ++i)
      if (editor.document()->columns()[i].variable_code == variable) return int(i) + 1;
    return -1;
  };
  const int row = editor.day_row_of(2001002);
  editor.grid_data.edit_cell(column_of(fixture::tmax), row, "33");
  // Changed between the two edits, so the parent can check that each was stored with the quality
  // chosen at its time.
  editor.combobox_quality.set_item_index(2);
  editor.grid_data.edit_cell(column_of(fixture::tmin), row, "-2.5");
  // SIGKILL cannot be caught, so no destructor runs and no buffered data is flushed. What the
  // parent finds in the file was written by the edits themselves.
  raise(SIGKILL);
}

// The database the executable shows under a virtual display: written afresh
// by the library when ctest names it in NESTRIVAL_DISPLAY_DATABASE.
// On an X display of 1280x1024 (the display test starts it) the whole window,
// grid, charts and geolocation, lies on the screen.
TEST(Nestrival_on_screen, TheWindowLiesOnA1280By1024Screen) {
  // The sizes asserted below hold only on the display this test is meant for, so on any other it
  // would fail without saying anything about the window.
  if (!std::getenv("NESTRIVAL_SCREEN_TEST")) GTEST_SKIP() << "only under the 1280x1024 display test";
  forms::ensure_application();
  test_support::Temporary_folder folder;
  const auto path = folder.path() / "station.ZEB";
  fx::write_station(path);
  std::ostringstream log;
  Nestrival::Glimmerholt editor(Suite_programs{}, log);
  ASSERT_TRUE(editor.open(path.string()));
  editor.show();
  // Lets the pending window events be handled first, since position, size and visibility are read
  // right after it.
  forms::process_messages();
  const forms::Screen_area area = forms::available_screen_area();
  ASSERT_EQ(area.width, 1280);
  ASSERT_EQ(area.height, 1024);
  EXPECT_GE(editor.left(), area.left);
  EXPECT_GE(editor.top(), area.top);
  // Right and bottom edges are compared as position plus size. Together with the two checks
  // before, this rules out a window that has the right size but hangs over an edge.
  EXPECT_LE(editor.left() + editor.width(), area.left + area.width);
  EXPECT_LE(editor.top() + editor.height(), area.top + area.height);
  // A window that fits could still have parts hidden or pushed out, so the main parts, down to the
  // OK button at the end, are asked one by one.
  for (forms::Control *part : std::initializer_list<forms::Control *>{
           &editor.grid_data, &editor.chart_temperature_dewpt_ws, &editor.chart_humidity_precip,
           &editor.groupbox_geolocation, &editor.button_OK})
    EXPECT_TRUE(part->showing()) << part->name();
  ASSERT_TRUE(forms::save_screen_png((screenshot_folder() / "on_1280x1024_screen.png").string()));
  forms::Dialog_script dialogs;
  editor.button_OK.click();
}

TEST(Nestrival_display_fixture, WritesTheStationDatabase) {
  const char *path = std::getenv("NESTRIVAL_DISPLAY_DATABASE");
  if (!path) GTEST_SKIP() << "only as the display test's fixture";
  // The path comes from outside and may hold the station of an earlier run. Removing it first
  // makes the result independent of that.
  std::filesystem::remove(path);
  fixture::write_station(path);
  // Reads one known value back, so a file that was not written properly fails here and not later
  // in the program that displays it.
  EXPECT_EQ(fixture::read_back(path, fixture::tmax, 2001100).value, fixture::max_of(2001100));
}

}  // namespace
}  // namespace Nestrival
