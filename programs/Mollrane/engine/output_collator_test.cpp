// The output collators: kinds, the file looked for, the default columns of
// the walk's first database and the export of each database.
#include "programs/Mollrane/engine/output_collator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Mollrane/engine/collator_test_support.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/variable_format.h"

namespace {

namespace fs = std::filesystem;
using collator_test::csv_rows;
using collator_test::make_database;
using collator_test::run_collator;
using Row = std::vector<std::string>;
using ZEB::Output_collator_abstract;

// The suite of the collator class: its walks run the program on trees the tests make.
class Output_collator_2014 : public ::testing::Test {
protected:
  // The first row (the column captions) of a run's table, and the rows.
  std::vector<Row> collate(const std::vector<std::string> &words, int status = 0) {
    const collator_test::Run run = run_collator(start, words);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the rows
    // are still read and returned after a wrong status.
    EXPECT_EQ(run.status, status) << run.errors;
    // Kept in the fixture so that a test can check the messages after it has looked at the rows.
    errors = run.errors;
    return csv_rows(folder.path(), run.output);
  }
  // Has to be declared before start, whose initializer uses its path: members are initialized in
  // the order of declaration.
  test_support::Temporary_folder folder;
  fs::path start = folder.path() / "start";
  std::string errors;
};

// The names with two words pin the precedence: "season_daily.ZEB" must give daily and
// "annual_harvest" must give harvest, so reordering the tests in kind_of() shows up here.
TEST_F(Output_collator_2014, TakesTheKindAndTheFileFromTheDatabaseName) {
  const std::pair<const char *, std::int32_t> kinds[] = {
      {"annual.ZEB", Output_collator_abstract::annual},
      {"season", Output_collator_abstract::season},
      {"seasonal", Output_collator_abstract::season},
      {"harvest.ZEB", Output_collator_abstract::harvest},
      {"daily", Output_collator_abstract::daily},
      {"journal", Output_collator_abstract::daily},
      {"season_daily.ZEB", Output_collator_abstract::daily},
      {"continual", Output_collator_abstract::continual},
      {"annual_harvest", Output_collator_abstract::harvest},
      {"yields.ZEB", Output_collator_abstract::other},
  };
  for (const auto &[name, kind] : kinds) EXPECT_EQ(Output_collator_abstract::kind_of(name), kind) << name;
  EXPECT_EQ(Output_collator_abstract::database_file_name("daily"), "daily.ZEB");
  EXPECT_EQ(Output_collator_abstract::database_file_name("daily.ZEB"), "daily.ZEB");
  EXPECT_EQ(Output_collator_abstract::database_file_name("daily.zeb.bak"), "daily.zeb.bak");
}

// The level stack is empty for a database in the start folder, so the caption "zone" gets no
// column. The 8 columns are the date and the seven standard weather variables, of which windspeed
// is the last.
TEST_F(Output_collator_2014, ADatabaseInTheStartFolderHasNoLevels) {
  make_database(start / "daily.ZEB", {{1.f, 10.f}});
  const std::vector<Row> rows = collate({"-q", "daily.ZEB", "--captions:", "zone"});
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].size(), 8u);
  EXPECT_EQ(rows[0].back(), "windspeed");
}

TEST_F(Output_collator_2014, LevelsBeyondTheCaptionsHaveEmptyCaptionsAndCells) {
  // Output folders, with an extension too, add no level.
  make_database(start / "z" / "r" / "w" / "cell7" / "Output.1" / "daily.ZEB", {{1.f, 10.f}});
  const std::vector<Row> rows = collate({"-q", "daily.ZEB", "--captions:", "zone", "--rotation", "weather"});
  ASSERT_GT(rows.size(), 1u);
  // 12 is the date, seven weather variables and four levels: z, r, w and cell7. The comparisons
  // below start at offset 8, the first level column.
  ASSERT_EQ(rows[0].size(), 12u);
  EXPECT_EQ(Row(rows[0].begin() + 8, rows[0].end()), (Row{"zone", "--rotation", "weather", ""}));
  // The last cell is empty although the folder is cell7, because level values are found through
  // the captions and there are just three of them.
  EXPECT_EQ(Row(rows[1].begin() + 8, rows[1].end()), (Row{"z", "r", "w", ""}));
}

TEST_F(Output_collator_2014, TheKindChoosesTheDateAndVariableColumns) {
  make_database(start / "z1" / "annual.ZEB", {{5.f, 25.f}});
  make_database(start / "z1" / "harvest.ZEB", {{6.f, 26.f}});
  std::vector<Row> rows = collate({"-q", "annual.ZEB", "--captions:", "zone"});
  ASSERT_GT(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "year");
  // The first value given to make_database() lands in the precipitation column and the second in
  // temperature max. The other five variables have no values, so their cells are empty, and the
  // level comes last.
  EXPECT_EQ(rows[1], (Row{"2001", "5.000000", "25.000000", "", "", "", "", "", "z1"}));

  // The harvest kind's columns take no value of these records: its header
  // lines alone, and the run fails.
  rows = collate({"-q", "harvest.ZEB", "--captions:", "zone"}, 1);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (Row{"YYYY-MM-DD(DOY)", "variable", "variable", "zone"}));
  EXPECT_NE(errors.find("no value of the databases named harvest.ZEB matches a column"), std::string::npos) << errors;
}

TEST_F(Output_collator_2014, TheDatabasesOwnDefinitionsNameTheVariableColumns) {
  const fs::path database = start / "z1" / "daily.ZEB";
  make_database(database, {{7.f, 27.f}});
  {
    // The inner block closes the file before the collator reads it.
    zeb_test::Written_database writing(database.c_str());
    ZEB::Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    auto definition = std::make_unique<ZEB::Variable_definition_format_0_record>();
    // The code is that of the standard "temperature max" but the text differs, which shows whose
    // definition named the column.
    definition->definition = ZEB::Variable_format_0(0x02870001, 0x0100, -50, 60, -90, 90, "air maximum", "");
    file.append_record(std::move(definition), true);
    file.finish();
  }
  const std::vector<Row> rows = collate({"-q", "daily.ZEB", "--captions:", "zone"});
  ASSERT_GT(rows.size(), 1u);
  // One definition in the database is enough to put the standard list aside, so the precipitation
  // value 7 has no column and only 27 appears.
  EXPECT_EQ(rows[0], (Row{"YYYY-MM-DD(DOY)", "air maximum", "zone"}));
  EXPECT_EQ(rows[1], (Row{"2001-01-01(001)", "27.000000", "z1"}));
}

// A model's daily output as bytes: one variable's days as a series stamped
// with a year (record 0x20), another's as one stamped with a date-time
// (record 0x2C), each with its definition.
std::string daily_output_of_both_forms() {
  std::string bytes;
  // Appends the value's bytes in the machine's own order. The width comes from the argument's
  // type, which is why the callers spell out types such as std::uint16_t{3}; a plain 3 would write
  // the size of an int.
  const auto put = [&bytes](const auto value) { bytes.append(reinterpret_cast<const char *>(&value), sizeof value); };
  const auto record = [&](std::uint16_t code, const std::function<void()> &body) {
    put(code);
    // A position rather than a pointer, since the appends in body() may move the string's storage.
    const std::size_t length_at = bytes.size();
    put(std::uint32_t{0});
    body();
    // The length covers the body alone, without the 2 bytes of the code and the 4 of the length
    // field. The first record below has a body of 2 bytes, so it stores 2 and takes up 8.
    const auto length = static_cast<std::uint32_t>(bytes.size() - length_at - 4);
    std::memcpy(bytes.data() + length_at, &length, sizeof length);
  };
  // This record has to come first: the collator refuses a database whose records do not follow a
  // beginning-of-file record.
  record(0x40, [&] { put(std::uint16_t{256}); });
  const auto define = [&](std::uint32_t variable, std::uint32_t units, const char *text) {
    record(0x60, [&] {
      put(variable), put(units);
      for (float limit : {0.f, 100.f, 0.f, 100.f}) put(limit);
      // The terminating zero is added by hand, because converting the text to a string leaves it
      // out. For "biomass" the body is 4 + 4 + 16 + 8 = 32 bytes.
      bytes += std::string(text) + '\0';
    });
  };
  // All the values are written first, then one byte for each of them. Three days take 13 + 12 + 3
  // = 28 bytes.
  const auto values = [&](std::uint32_t variable, std::uint32_t units, std::initializer_list<float> days) {
    put(std::uint32_t{0x1900}), put(variable), put(units), put(std::uint8_t{0x40});
    for (float value : days) put(value);
    for (std::size_t i = 0; i < days.size(); ++i) put(std::uint8_t{1});
  };
  define(0x80250021, 0x2A820603, "biomass");
  // The two series records differ in code and stamp: this one has a 2-byte year, the later one an
  // 8-byte double of year and day of year. With the count and the values, the bodies are 32 and 38
  // bytes long.
  record(0x20, [&] {
    put(std::uint16_t{3}), put(std::uint16_t{2021});
    values(0x80250021, 0x2A820603, {1.f, 2.f, 3.f});
  });
  define(0x80210004, 0x28802800, "leaf area index");
  record(0x2C, [&] {
    put(std::uint16_t{3}), put(2021001.0);
    values(0x80210004, 0x28802800, {0.5f, 0.75f, 1.f});
  });
  return bytes;
}

// Both are daily series: each is collated day by day.
TEST_F(Output_collator_2014, DailySeriesStampedWithAYearOrADateTimeAreBothCollated) {
  fs::create_directories(start / "a" / "Output");
  tdf_test::write_text(start / "a" / "Output" / "daily.ZEB", daily_output_of_both_forms());
  const std::vector<Row> rows = collate({"-q", "daily.ZEB", "--captions:", "run"});
  // One header and three days: the two series share their dates, so they must meet in the same
  // rows instead of giving three rows each.
  ASSERT_EQ(rows.size(), 4u) << errors;
  EXPECT_EQ(rows[0], (Row{"YYYY-MM-DD(DOY)", "biomass", "leaf area index", "run"}));
  EXPECT_EQ(rows[1], (Row{"2021-01-01(001)", "1.000000", "0.500000", "a"}));
  EXPECT_EQ(rows[3], (Row{"2021-01-03(003)", "3.000000", "1.000000", "a"}));
}

TEST_F(Output_collator_2014, ADamagedDatabaseIsNamedAndSkipped) {
  make_database(start / "a" / "daily.ZEB", {{1.f, 11.f}});
  fs::create_directories(start / "b");
  // Not empty, so it gets past the size check and is turned down as unreadable content. That is a
  // warning, and the run still has to end with status 0.
  tdf_test::write_text(start / "b" / "daily.ZEB", std::string(300, '\x7f'));
  make_database(start / "c" / "daily.ZEB", {{3.f, 13.f}});
  const std::vector<Row> rows = collate({"-q", "daily.ZEB", "--captions:", "run"});
  EXPECT_NE(errors.find((start / "b" / "daily.ZEB").string()), std::string::npos) << errors;
  // Two databases of 365 days each, as 2001 is no leap year, after the header. Folders are walked
  // in sorted order, so the rows of a come first and those of c last.
  EXPECT_EQ(rows.size(), 1u + 2 * 365);
  EXPECT_EQ(rows[1].back(), "a");
  EXPECT_EQ(rows.back().back(), "c");
}

TEST_F(Output_collator_2014, ALinkBackUpTheTreeIsNotWalkedAgain) {
  make_database(start / "a" / "b" / "daily.ZEB", {{1.f, 11.f}});
  // From start/a the link leads back to start, which is still being walked. If it were followed,
  // the same database would be found again through a/loop/a/b and add more rows than the 365
  // expected.
  fs::create_directory_symlink(start, start / "a" / "loop");
  const std::vector<Row> rows = collate({"-q", "daily.ZEB", "--captions:", "x", "y"});
  EXPECT_EQ(rows.size(), 1u + 365);
}

TEST_F(Output_collator_2014, ADescriptionGetsAColumnForEachLevelCaptionItDoesNotCarry) {
  make_database(start / "z1" / "a" / "daily.ZEB", {{1.f, 11.f}});
  make_database(start / "z2" / "b" / "daily.ZEB", {{2.f, 12.f}});
  // The date as the report format editor writes it: year and day of year.
  const std::string columns =
      "[column:1]\ncaption=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
      "[column:2]\ncaption=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
      "[column:3]\ncaption=tmax\ndata_type=float32\nprecision=1\nvariable_code=2870001\n";
  // The code 2870001 in the columns above is read as hexadecimal, so it selects the 0x02870001
  // variable, and precision=1 prints 11 as "11.0".
  const std::string layout = "[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n";
  tdf_test::write_text(start / "plain.TDF", "[format]\ncolumn:count=3\n" + layout + columns);
  // The same layout with a fourth column that already carries the caption "run"; the collator must
  // fill it and not add another.
  tdf_test::write_text(start / "run.TDF",
                       "[format]\ncolumn:count=4\n" + layout + columns + "[column:4]\ncaption=run\ndata_type=string\n");
  struct Case {
    const char *description;
    std::vector<std::string> captions;
    // first is the first row of z1's database and last the first row of z2's, not the final row of
    // the table.
    Row header, first, last;
  };
  const Case cases[] = {
      {"plain.TDF", {}, {"year", "doy", "tmax"}, {"2001", "1", "11.0"}, {"2001", "1", "12.0"}},
      {"plain.TDF",
       {"zone"},
       {"year", "doy", "tmax", "zone"},
       {"2001", "1", "11.0", "z1"},
       {"2001", "1", "12.0", "z2"}},
      {"plain.TDF",
       {"zone", "run"},
       {"year", "doy", "tmax", "zone", "run"},
       {"2001", "1", "11.0", "z1", "a"},
       {"2001", "1", "12.0", "z2", "b"}},
      // The description's own column of a level keeps its place.
      {"run.TDF",
       {"zone", "run"},
       {"year", "doy", "tmax", "run", "zone"},
       {"2001", "1", "11.0", "a", "z1"},
       {"2001", "1", "12.0", "b", "z2"}},
  };
  for (const Case &c : cases) {
    std::vector<std::string> words{"-q", "daily.ZEB", c.description};
    // With no captions the option is left out altogether; the first case then expects no level
    // columns, though both databases still lie two levels deep.
    if (!c.captions.empty()) words.push_back("--captions:");
    words.insert(words.end(), c.captions.begin(), c.captions.end());
    const std::vector<Row> rows = collate(words);
    ASSERT_EQ(rows.size(), 1u + 2 * 365) << c.description << " " << c.captions.size() << errors;
    EXPECT_EQ(rows[0], c.header) << c.description << " " << c.captions.size();
    EXPECT_EQ(rows[1], c.first) << c.description << " " << c.captions.size();
    // Row 0 is the header and rows 1 to 365 are z1's, so 366 is where z2 begins.
    EXPECT_EQ(rows[366], c.last) << c.description << " " << c.captions.size();
  }
}

TEST_F(Output_collator_2014, ReportsTheFilesADescriptionInherits) {
  make_database(start / "a" / "daily.ZEB", {{1.f, 11.f}});
  tdf_test::write_text(start / "base.TDF",
                       "[format]\ncolumn:count=2\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
                       "[column:1]\ncaption=date\ndata_type=date\nunits=YYYYDDD\nrecord_date=true\n"
                       "[column:2]\ncaption=tmax\ndata_type=float32\nprecision=1\nvariable_code=2870001\n");
  tdf_test::write_text(start / "mine.TDF", "[inherit]\n0=base.TDF\n");
  std::vector<Row> rows = collate({"-q", "daily.ZEB", "mine.TDF"});
  // The resolved path is expected in the error output even though the run is quiet.
  EXPECT_NE(errors.find("resolved:" + (start / "base.TDF").string() + "\n"), std::string::npos) << errors;
  ASSERT_GT(rows.size(), 1u);
  // Both columns come from the inherited file. The database is one level deep, but without
  // captions no level column is added to a description.
  EXPECT_EQ(rows[0], (Row{"date", "tmax"}));

  tdf_test::write_text(start / "mine.TDF", "[inherit]\n0=gone.TDF\n");
  // Run directly and not through collate(), which would expect status 0 and read a table; only the
  // message about the file not found matters here.
  const collator_test::Run run = run_collator(start, {"-q", "daily.ZEB", "mine.TDF"});
  EXPECT_NE(run.errors.find("error: name=gone.TDF\n resolved to=" + (start / "gone.TDF").string() + "\n not found.\n"),
            std::string::npos)
      << run.errors;
}

}  // namespace
