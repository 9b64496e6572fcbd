/*
 * Runs imports and exports from end to end on small files in a temporary folder and compares what
 * they leave behind with expected values or bytes. A test writes a format description and a text
 * table, hands run_convertor the words of a command, then reads the database through stored_value
 * or the exported table as text. Exports need a database first, so most of them begin with an
 * import, and a few build one directly through the database library to hold an exact location
 * record. Where two code paths must agree, the same words run through the plain convertor and
 * through a derived one, and the two outputs are compared. Workbooks are written and read by
 * Python, so an error shared by the convertor's own reader and writer cannot hide.
 */
#include "convert/tabular/falvenor_convertor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/testdata/written_database.h"

namespace {

using tdf_test::read_text;
using tdf_test::run_convertor;
using tdf_test::stored_value;
using tdf_test::write_text;

// The descriptions spell this code in hexadecimal without a prefix or the leading zero:
// variable_code=5820001 in a column section is 0x05820001 here. A code changed here must be
// changed in the description texts too, or stored_value looks for a variable that no column wrote.
constexpr std::uint32_t precipitation = 0x05820001;
constexpr std::uint32_t max_temperature = 0x02870001;

using tdf_test::daily_TDF;

// A convertor whose text lines are written straight from the rows, as the
// newest build's are; the plain one writes each line through its columns.
class Row_line_convertor : public Falvenor_convertor {
public:
  using Falvenor_convertor::Falvenor_convertor;

protected:
  // The one behaviour this type overrides, so a difference between its table and the plain
  // convertor's comes from how lines are written. Being a derived type, it also makes
  // hooks_see_each_line() true, which is why an import through it would not stand for the plain
  // import; the tests use it for exports.
  bool writes_lines_as_given() const override { return true; }
};

// GoogleTest makes a new fixture object for each test, and with it a new folder. Names such as
// daily.TDF and station.ZEB can therefore be used again in other tests without one test's database
// becoming the starting state of the next.
class Falvenor_convertor_files : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  test_support::Temporary_folder folder;
};

// The path from text to stored value: the marker -99 counts as missing when a field has its text
// and also when a field has its number in another spelling, while a 0 stays a measured 0. Of the
// four days, the second loses its precipitation, the third its temperature and the fourth both.
TEST_F(Falvenor_convertor_files, ImportsATableThroughItsDescriptionWithValuesAndQualities) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("station.txt"),
             "year\tdoy\tprecip\ttmax\n"
             "2001\t1\t0.5\t12.5\n"
             "2001\t2\t-99\t13.0\n"     // the marker's text: missing also for precipitation
             "2001\t3\t0\tNA\n"         // a word in a number column: missing
             "2001\t4\t-99.0\t-99\n");  // the marker's number: missing in every column
  const tdf_test::Run run = run_convertor({"import", path("station.txt"), path("station.ZEB"), path("daily.TDF")});
  // The result and the error flag are separate outcomes and are checked separately. A failed
  // import stops the test here with its error texts, since the values below could not be read from
  // a database that was not written.
  ASSERT_EQ(run.result, 0) << run.errors;
  EXPECT_FALSE(run.error) << run.errors;

  struct Expected {
    std::uint32_t variable;
    // Dates are year times 1000 plus the day of the year, so 2001004 is the fourth day of 2001. A
    // double leaves room for a time of day as the fraction.
    double date;
    bool found;
    float value;
  };
  const Expected expected[] = {
      {precipitation, 2001001, true, 0.5f}, {max_temperature, 2001001, true, 12.5f},
      {precipitation, 2001002, false, 0},   {max_temperature, 2001002, true, 13.0f},
      {precipitation, 2001003, true, 0.0f}, {max_temperature, 2001003, false, 0},
      {precipitation, 2001004, false, 0},   {max_temperature, 2001004, false, 0},
  };
  for (const Expected &e : expected) {
    SCOPED_TRACE(testing::Message() << std::hex << e.variable << std::dec << " on " << e.date);
    const tdf_test::Stored stored = stored_value(path("station.ZEB"), e.variable, e.date);
    // A day without a value is known by its quality, which is at or above quality_not_valid. The
    // value stored beside such a quality is not compared, so the 0 in these rows of the table is
    // only a filler.
    if (!e.found) {
      EXPECT_GE(stored.quality, ORVEX::quality_not_valid);
      continue;
    }
    EXPECT_FLOAT_EQ(stored.value, e.value);
    EXPECT_EQ(stored.quality, ORVEX::quality_measured);
  }
}

// Each column's days go to their records a year at a time: a second import
// replaces the days it gives, a missing field keeps the day held, and of two
// columns of one variable the later one's value stands.
TEST_F(Falvenor_convertor_files, ASecondImportReplacesTheDaysItGivesAcrossYears) {
  write_text(path("daily.TDF"), daily_TDF);
  // 2000 is a leap year, so its day 366 is directly followed by 2001001 and the run of days
  // crosses from one year's record to the next. Day 4 of 2001 is left out so that the second table
  // can add a day between days already held.
  write_text(path("first.txt"),
             "year\tdoy\tprecip\ttmax\n"
             "2000\t365\t1\t10\n2000\t366\t2\t11\n2001\t1\t3\t12\n2001\t2\t4\t13\n"
             "2001\t3\t5\t14\n2001\t5\t6\t15\n");
  // Gives day 2000366 a new precipitation but a missing temperature, and 2001001 the reverse. The
  // database must then hold 20 beside the earlier 11, and the earlier 3 beside 120. On 2001004 the
  // temperature is missing here and absent from the first table, so no value may appear.
  write_text(path("second.txt"),
             "year\tdoy\tprecip\ttmax\n"
             "2000\t366\t20\t-99\n2001\t1\t-99\t120\n2001\t2\t40\t130\n2001\t4\t50\t-99\n");
  std::string same_variable = daily_TDF;
  // Both replacements put in a text of the same length as the one taken out: 21 characters for the
  // code and 8 for the unit, the degree sign being one byte. Code and unit have to change together
  // so that the fourth column becomes precipitation in mm. Should daily_TDF lose one of these
  // texts, replace() throws on the failed search instead of leaving the description unchanged.
  same_variable.replace(same_variable.find("variable_code=2870001"), 21, "variable_code=5820001");
  same_variable.replace(same_variable.rfind("units=\xB0"), 8, "units=mm");
  write_text(path("same.TDF"), same_variable);
  // Each line is one case of two columns writing one variable: 1 and 2 leave 2, a missing value
  // and 3 leave 3, and 4 followed by a missing value leaves 4. A missing field in the later column
  // thus does not wipe out the value of the earlier one.
  write_text(path("same.txt"), "year\tdoy\tprecip\tprecip2\n2001\t1\t1\t2\n2001\t2\t-99\t3\n2001\t3\t4\t-99\n");
  // The order matters, because both tables go into station.ZEB. With second.txt first, the
  // temperature of 2001001 would end as 12 and not as 120.
  for (const char *table : {"first.txt", "second.txt"}) {
    const tdf_test::Run run = run_convertor({"import", path(table), path("station.ZEB"), path("daily.TDF")});
    ASSERT_EQ(run.result, 0) << table << ": " << run.errors;
  }
  const tdf_test::Run run = run_convertor({"import", path("same.txt"), path("same.ZEB"), path("same.TDF")});
  ASSERT_EQ(run.result, 0) << run.errors;

  struct Expected {
    const char *database;
    std::uint32_t variable;
    double date;
    std::optional<float> value;
  };
  const Expected expected[] = {
      {"station.ZEB", precipitation, 2000365, 1},  {"station.ZEB", max_temperature, 2000365, 10},
      {"station.ZEB", precipitation, 2000366, 20}, {"station.ZEB", max_temperature, 2000366, 11},
      {"station.ZEB", precipitation, 2001001, 3},  {"station.ZEB", max_temperature, 2001001, 120},
      {"station.ZEB", precipitation, 2001002, 40}, {"station.ZEB", max_temperature, 2001002, 130},
      {"station.ZEB", precipitation, 2001003, 5},  {"station.ZEB", max_temperature, 2001003, 14},
      {"station.ZEB", precipitation, 2001004, 50}, {"station.ZEB", max_temperature, 2001004, std::nullopt},
      {"station.ZEB", precipitation, 2001005, 6},  {"station.ZEB", max_temperature, 2001005, 15},
      {"same.ZEB", precipitation, 2001001, 2},     {"same.ZEB", precipitation, 2001002, 3},
      {"same.ZEB", precipitation, 2001003, 4},
  };
  for (const Expected &e : expected) {
    SCOPED_TRACE(testing::Message() << e.database << " " << std::hex << e.variable << std::dec << " on " << e.date);
    const tdf_test::Stored stored = stored_value(path(e.database), e.variable, e.date);
    if (!e.value) {
      EXPECT_GE(stored.quality, ORVEX::quality_not_valid);
      continue;
    }
    EXPECT_FLOAT_EQ(stored.value, *e.value);
    EXPECT_EQ(stored.quality, ORVEX::quality_measured);
  }
}

using tdf_test::Convertor_seeing_each_line;

// A line of plain numbers, read straight from its fields, is stored as a
// line read through its fields' entries: marker texts and numbers, words,
// short and long lines, leap days, a day past the year's end, numbers too
// long to be plain, a second import into the database.
TEST_F(Falvenor_convertor_files, PlainLinesWriteTheDatabaseThatLinesReadThroughTheirEntriesWrite) {
  write_text(path("daily.TDF"), daily_TDF);
  // Besides the kinds named above, the lines hold an empty field (2001 day 6), numbers with
  // leading zeros (05 and -007.50), a year 0, a day 0 and a year written 2001.0. No outcome is
  // spelled out for these; what is required is that both ways of reading treat them alike.
  write_text(path("first.txt"),
             "year\tdoy\tprecip\ttmax\n"
             "2000\t59\t0.5\t12.5\n2000\t60\t-99\t-99.0\n2000\t61\t-99.0\t-99\n2000\t62\tNA\t1.25\n"
             "2000\t63\t0\t-0.0\n2000\t64\t3\n2000\t65\t1\t2\t3\n2000\t366\t7.5\t-3\n2001\t366\t8\t9\n"
             "2001\t1\t1234567890.12345\t1.0000000000000001\n2001\t2\t.5\t5.\n2001\t3\t+1\t1e1\n"
             "0\t4\t1\t1\n2001\t0\t2\t2\n2001.0\t5\t3\t3\n2001\t6\t\t4\n2001\t7\t05\t-007.50\n2001\t8\t-99\t1\n");
  write_text(path("second.txt"), "year\tdoy\tprecip\ttmax\n2000\t60\t1\t-99\n2000\t61\t-99\t2\n2001\t7\t3\t4\n");
  // The database's name picks the convertor: plain.ZEB is written by Falvenor_convertor itself,
  // entries.ZEB by the type that looks at each line. Both take the same tables in the same order,
  // so that the second import meets the same records in either database.
  for (const char *database : {"plain.ZEB", "entries.ZEB"})
    for (const char *table : {"first.txt", "second.txt"}) {
      const std::vector<std::string> words{"import", path(table), path(database), path("daily.TDF")};
      const tdf_test::Run run = database == std::string("plain.ZEB") ? run_convertor(words)
                                                                     : run_convertor<Convertor_seeing_each_line>(words);
      ASSERT_EQ(run.result, 0) << database << " " << table << ": " << run.errors;
    }
  const std::string plain = read_text(path("plain.ZEB"));
  // Two empty or nearly empty files would also be equal, so the size is checked before the
  // comparison. The comparison itself sits inside EXPECT_TRUE, which keeps a mismatch from
  // printing two binary databases into the log.
  EXPECT_GT(plain.size(), 1000u);
  EXPECT_TRUE(plain == read_text(path("entries.ZEB")));
  // Two values are also checked by number, as equal files could be wrong in the same way. 2001007
  // had -007.50 from the first table and takes 4 from the second; the precipitation of 2001008 was
  // the marker in the first table and is not touched by the second.
  EXPECT_FLOAT_EQ(stored_value(path("plain.ZEB"), max_temperature, 2001007).value, 4);
  EXPECT_GE(stored_value(path("plain.ZEB"), precipitation, 2001008).quality, ORVEX::quality_not_valid);
}

// Plain lines of consecutive days are kept by column and stored into their
// records a stretch at a time; the databases are those of lines read
// through their entries one by one: random tables of stretches of days
// across years' ends (with a 366th day of a common year now and then),
// gaps, repeated and shuffled days, markers a float holds, does not hold
// or that are no number, marker texts and numbers, words and odd numbers
// between plain lines, precipitation in inches (converted), and a second
// table over the first's database.
TEST_F(Falvenor_convertor_files, KeptLinesWriteTheDatabaseThatLinesReadThroughTheirEntriesWrite) {
  std::string description = daily_TDF;
  // The count and the two sections appended below belong together: columns 5 and 6 are read from
  // the tables only if the count covers them, and table() writes four value fields after year and
  // day to match. The old and the new text have the same 14 characters.
  description.replace(description.find("column:count=4"), 14, "column:count=6");
  const std::string columns = description +
                              "[column:5]\nname=rain\ndata_type=float32\nunits=in\nvariable_code=5820002\n"
                              "[column:6]\nname=tmin\ndata_type=float32\nunits=\xB0"
                              "C\nvariable_code=2870002\n";
  // A fixed seed makes a failing run repeatable. The draws form one sequence shared by field(),
  // table() and the loop over the runs, so one more or one fewer call of random() anywhere changes
  // the tables that follow it.
  std::mt19937_64 random(20261229);
  // Gives one value field. Out of 200 draws, one gives a word, one a number with an exponent, two
  // the text -99, one -99.0 and one -99.9; the others give a number with 0 to 2 decimals. Those
  // numbers run from -10.0 to 25.52 (96 * 0.37 - 10), so they cannot meet a marker by chance. The
  // odd fields are rare enough to leave long runs of plain lines between them.
  const auto field = [&](int line) {
    const std::uint64_t pick = random() % 200;
    if (pick == 0) return std::string("NA");
    if (pick == 1) return std::string("1e1");
    if (pick < 4) return std::string("-99");
    if (pick == 4) return std::string("-99.0");
    if (pick == 5) return std::string("-99.9");
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 3), (line % 97) * 0.37 - 10.0);
    return std::string(text);
  };
  // Builds a table of 12 stretches of days beginning in the given year. The start day is 1 to 300,
  // and between stretches the day moves on by -10 to 29 from the next one due, held at 1 or more.
  // A step back makes the table give some days twice, so the order in which kept lines are stored
  // becomes visible in the database.
  const auto table = [&](int first_year) {
    std::string text = "year\tdoy\tprecip\ttmax\train\ttmin\n";
    int year = first_year, day = 1 + static_cast<int>(random() % 300), line = 0;
    for (int stretch = 0; stretch < 12; ++stretch) {
      std::vector<std::string> lines;
      // A stretch has 1 to 400 days, so it is never empty, which the modulo by lines.size() below
      // depends on. A long one runs over the end of a year.
      const int days = 1 + static_cast<int>(random() % 400);
      for (int d = 0; d < days; ++d, ++line) {
        // Now and then a 366th day of a common year, after its last.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 || random() % 3 == 0;
        // The year turns before the line is written. In a common year, day 366 stays in the table
        // for about one draw in three: 2001 day 366 is then written, and the next day, 367, is
        // past both limits and becomes 2002 day 1. On the other draws, 366 itself becomes 2002 day
        // 1.
        if (day > (leap ? 366 : 365)) {
          ++year;
          day = 1;
        }
        // The day is advanced as it is written, so after the loop it names the first day not yet
        // given. The gap or step back after the stretch is counted from there.
        std::string fields = std::to_string(year) + "\t" + std::to_string(day++);
        for (int c = 0; c < 4; ++c) fields += "\t" + field(line);
        lines.push_back(fields + "\n");
      }
      // Shuffles at most the first 20 lines of a stretch, so one table has both days out of order
      // and a long ordered rest. The bound by days keeps the end iterator inside a shorter
      // stretch; lines holds exactly that many entries at this point.
      if (random() % 4 == 0) std::shuffle(lines.begin(), lines.begin() + std::min<int>(days, 20), random);
      // Appends a copy of a line of the same stretch, so a day comes back after later ones.
      // Passing push_back an element of the vector itself is allowed even when the vector has to
      // grow.
      if (random() % 4 == 0) lines.push_back(lines[random() % lines.size()]);
      for (const std::string &l : lines) text += l;
      // A gap, or a step back.
      day = std::max(1, day + static_cast<int>(random() % 40) - 10);
    }
    return text;
  };
  // Twelve runs give each of the three markers four tables pairs. The field -99.9 is a missing
  // value in the runs where it is the marker and an ordinary number in the others, and the text NA
  // changes between marker and plain word in the same way.
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    // A marker whose number a float holds, one it does not, a word.
    std::string marked = columns;
    // Works on a fresh copy of the description in each run. The search text includes the line's
    // end, so it would no longer be found in a description whose marker had already become -99.9
    // or NA, and replace() would throw.
    marked.replace(marked.find("missing=-99\n"), 12,
                   std::string("missing=") +
                       (run % 3 == 0   ? "-99"
                        : run % 3 == 1 ? "-99.9"
                                       : "NA") +
                       "\n");
    write_text(path("daily.TDF"), marked);
    const int first_year = 1990 + static_cast<int>(random() % 20);
    write_text(path("first.txt"), table(first_year));
    // The second table begins 0 to 2 years after the first, so the two usually share years, and
    // the second import has to change records that already exist as well as add new ones.
    write_text(path("second.txt"), table(first_year + static_cast<int>(random() % 3)));
    // An import adds to a database that is already there, so those of the last run must go first.
    // On the first run there is nothing to remove; remove() then returns false and reports no
    // error.
    std::filesystem::remove(path("plain.ZEB"));
    std::filesystem::remove(path("entries.ZEB"));
    for (const char *database : {"plain.ZEB", "entries.ZEB"})
      for (const char *source : {"first.txt", "second.txt"}) {
        const std::vector<std::string> words{"import", path(source), path(database), path("daily.TDF")};
        const tdf_test::Run done = database == std::string("plain.ZEB")
                                       ? run_convertor(words)
                                       : run_convertor<Convertor_seeing_each_line>(words);
        ASSERT_EQ(done.result, 0) << database << " " << source << ": " << done.errors;
      }
    const std::string plain = read_text(path("plain.ZEB"));
    EXPECT_GT(plain.size(), 10000u);
    // Stops at the first run whose databases differ, and the trace above gives its number. The
    // folder then still holds that run's description and tables, as the next run would write over
    // them.
    ASSERT_TRUE(plain == read_text(path("entries.ZEB")));
  }
}

using tdf_test::rows_by_python_csv;

// Two databases are merged into one table. For each day and column, the later database's value is
// taken where it has one and the earlier one's otherwise: on day 2 of 2001, precipitation comes
// from the second (1.5) and temperature from the first (13.0). The table that already stands at
// the target is replaced.
TEST_F(Falvenor_convertor_files, ExportsTheDatabasesOfAllPeriodsWithTheMissingTextWhereNoValueIs) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("first.txt"),
             "year\tdoy\tprecip\ttmax\n"
             "2001\t1\t0.5\t12.5\n"
             "2001\t2\t-99\t13.0\n");
  write_text(path("second.txt"),
             "year\tdoy\tprecip\ttmax\n"
             "2001\t2\t1.5\t-99\n"  // fills the first database's gap; its own gap keeps the first's value
             "2002\t1\t2.5\t-3.0\n");
  ASSERT_EQ(run_convertor({"import", path("first.txt"), path("first.ZEB"), path("daily.TDF")}).result, 0);
  ASSERT_EQ(run_convertor({"import", path("second.txt"), path("second.ZEB"), path("daily.TDF")}).result, 0);
  write_text(path("table.txt"), "an earlier table\n");

  const tdf_test::Run run =
      run_convertor({"export", path("first.ZEB"), path("second.ZEB"), path("table.txt"), path("daily.TDF")});
  EXPECT_FALSE(run.error) << run.errors;
  const std::string rows = rows_by_python_csv(path("table.txt"));
  // Every day of both periods has a line; days that no database has a value
  // for show the marker, never 0.
  EXPECT_EQ(rows.substr(0, rows.find('\n')), "||Precipitation|Maximum temperature");
  EXPECT_NE(rows.find("\n2001|1|0.5|12.5\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n2001|2|1.5|13.0\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n2001|3|-99|-99\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n2002|1|2.5|-3.0\n"), std::string::npos) << rows;
  // One header row, then a line for each day of 2001 and of 2002, which makes 731 lines though the
  // tables gave three different days.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1 + 365 + 365);  // the records' years
  // Nothing of the working file is left beside the table.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder.path())) ++files;
  // The six are the description, two text tables, two databases and the exported table. A further
  // file written by this test has to be added to the number.
  EXPECT_EQ(files, 6u);
}

// Columns that match the database's records but no value in the export's
// period: header rows alone are no export. The run fails, names the period
// and what the database holds, and leaves the earlier table as it was.
TEST_F(Falvenor_convertor_files, AnExportWithoutAValueInItsPeriodFailsAndWritesNoTable) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("first.txt"),
             "year\tdoy\tprecip\ttmax\n"
             "2001\t1\t0.5\t12.5\n");
  ASSERT_EQ(run_convertor({"import", path("first.txt"), path("first.ZEB"), path("daily.TDF")}).result, 0);
  write_text(path("table.txt"), "an earlier table\n");
  // The period is set on the arguments directly, through the function handed to run_convertor, and
  // not by words of the command. Both years lie far after the single imported day, so the columns
  // match a record while no row has a value.
  const tdf_test::Run run =
      run_convertor({"export", path("first.ZEB"), path("table.txt"), path("daily.TDF")}, [](auto &arguments) {
        arguments.earliest_year = 2030;
        arguments.latest_year = 2031;
      });
  EXPECT_TRUE(run.error);
  // The message gives the span of the stored records, not of the valid values: one imported day,
  // 2001001, yields a range up to 2001365 because the record covers its whole year.
  EXPECT_NE(run.errors.find("error: no value of " + path("first.ZEB") +
                            " lies in the export's period, the years 2030 to 2031 (it holds values of 2001001 to "
                            "2001365); nothing is exported"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(read_text(path("table.txt")), "an earlier table\n");
}

TEST_F(Falvenor_convertor_files, StartsADatabaseNamedByTheCoordinatesOfEachNewLocation) {
  // Latitude, longitude and elevation are columns here, so the station can change from line to
  // line. The columns carry no variable code; they choose the database the line's precipitation
  // goes to.
  write_text(path("points.TDF"),
             "[format]\ncolumn:count=5\n[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=date\ndata_type=date\nunits_caption=YYYYDDD\nunits=date\nrecord_date=true\n"
             "[column:2]\nname=lat\ndata_type=float32\nunits=\xB0latitude\n"
             "[column:3]\nname=lon\ndata_type=float32\nunits=\xB0longitude\n"
             "[column:4]\nname=elev\ncaption=Elevation\ndata_type=float32\nunits=m\n"
             "[column:5]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\nmissing_is_0=true\n");
  // The first and third lines give the same day at different places with different values, 1.0 and
  // 3.0. If the change of place were overlooked, the third line would replace the first and the
  // checks below would fail.
  write_text(path("points.txt"),
             "date\tlat\tlon\telev\tprecip\n"
             "2010001\t12.5\t-30.25\t100\t1.0\n"
             "2010002\t12.50005\t-30.25\t100\t2.0\n"  // within 0.0001: the same station
             "2010001\t-8.1\t30.25\t5\t3.0\n");
  const tdf_test::Run run = run_convertor({"import", path("points.txt"), path("designated.ZEB"), path("points.TDF")});
  ASSERT_EQ(run.result, 0) << run.errors;
  // The files take the folder of the named target but not its name. Each coordinate has four
  // decimals and a hemisphere letter in place of the sign: 12.5 becomes 12.5000N and -30.25
  // becomes 30.2500W.
  const std::string first = path("12.5000N30.2500W.ZEB"), second = path("8.1000S30.2500E.ZEB");
  EXPECT_FLOAT_EQ(stored_value(first, precipitation, 2010001).value, 1.0f);
  EXPECT_FLOAT_EQ(stored_value(first, precipitation, 2010002).value, 2.0f);
  EXPECT_FLOAT_EQ(stored_value(second, precipitation, 2010001).value, 3.0f);
  // missing_is_0: the days of the records that no line gave are 0, measured.
  const tdf_test::Stored filled = stored_value(second, precipitation, 2010100);
  EXPECT_EQ(filled.value, 0.0f);
  EXPECT_EQ(filled.quality, ORVEX::quality_measured);
  // The location is read from the database file and not only inferred from its name. The record
  // may be absent, hence the null check before it is used; ASSERT ends the test there, where
  // EXPECT would go on to dereference it.
  ZEB::Database_file_indexed database(second.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  EXPECT_FLOAT_EQ(database.get_geolocation_record()->get_geolocation().latitude, -8.1f);
}

// Each hour of an hourly table lands on its own hour, in the database of its
// station, with its quality: across midnight and the end of a year too.
TEST_F(Falvenor_convertor_files, ImportsEachHourOfAnHourlyTableOfTwoStationsOnItsOwnHour) {
  namespace hourly = tdf_test::hourly;
  write_text(path("hourly.TDF"), hourly::description);
  write_text(path("hourly.csv"), hourly::table());
  const tdf_test::Run run = run_convertor({"import", path("hourly.csv"), path("designated.ZEB"), path("hourly.TDF")});
  ASSERT_EQ(run.result, 0) << run.errors;
  EXPECT_FALSE(run.error) << run.errors;
  // mismatches() is given the folder and not one database, because the table's two stations end in
  // databases of their own. An empty text means that no hour differed, and a failure prints the
  // text it returned.
  EXPECT_EQ(hourly::mismatches(folder.path()), "");
}

// An hour column gives the time of day; hour 24 is midnight of the next day
// (of the next year on 31 December).
TEST_F(Falvenor_convertor_files, TakesTheTimeOfDayFromAnHourColumn) {
  write_text(path("times.TDF"),
             "[format]\ncolumn:count=3\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=hr\n"
             "[column:1]\nname=date\ndata_type=date\nunits_caption=YYYYDDD\nunits=date\nrecord_date=true\n"
             "[column:2]\nname=hour\ndata_type=int16\nunits=hr\nrecord_date=true\n"
             "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  write_text(path("times.txt"),
             "date\thour\tprecip\n"
             "2011365\t13\t1.5\n"
             "2011365\t24\t2.5\n");
  const tdf_test::Run run = run_convertor({"import", path("times.txt"), path("times.ZEB"), path("times.TDF")});
  ASSERT_EQ(run.result, 0) << run.errors;
  constexpr std::uint32_t hour_step = 0x1800;
  // A time of day is the fraction of a day added to the date: hour 13 of 2011365 is 2011365 + 13 /
  // 24.0, about 2011365.5417. The divisor must be a floating number, since 13 / 24 in integers is
  // 0 and would ask for midnight.
  const auto at = [&](double date_time) {
    return stored_value(path("times.ZEB"), precipitation, date_time, 0x20, hour_step);
  };
  EXPECT_FLOAT_EQ(at(2011365 + 13 / 24.0).value, 1.5f);
  // No line gives hour 0 of this day. A value here would mean that the hour column was ignored or
  // that hour 24 was put at the start of its own day; 2011 has 365 days, so that hour belongs to
  // 2012001.
  EXPECT_GE(at(2011365).quality, ORVEX::quality_not_valid);
  EXPECT_FLOAT_EQ(at(2012001).value, 2.5f);
}

TEST_F(Falvenor_convertor_files, ReadsPreambleFieldsAndPrefersYearAndDayOfYear) {
  // Positions count from 1: in "station 1995" the number begins at the ninth character, and in the
  // second line the name begins at the tenth. A width of 0 takes the rest of the line, from which
  // the blanks at the end are dropped. The third field wants 20 characters from position 7, where
  // its line has only 9.
  write_text(path("preamble.TDF"),
             "[format]\nmetadata_field:count=3\ncolumn:count=5\n[column_headers]\nrows=1\n"
             "[metadata_field:1]\nrow=1\npos=9\nfield=ZEB_location\nlocation_variable=station_number\n"
             "[metadata_field:2]\nrow=2\npos=10\nwidth=0\nfield=ZEB_location\nlocation_variable=station_name\n"
             "[metadata_field:3]\nrow=3\npos=7\nwidth=20\nfield=ZEB_location\nlocation_variable=country_name\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=month\ndata_type=int16\nunits=month\nrecord_date=true\n"
             "[column:3]\nname=day\ndata_type=int16\nunits=day of month\nrecord_date=true\n"
             "[column:4]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:5]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  write_text(path("preamble.txt"),
             "station 1995\n"
             "name:    Hill Farm   \n"
             "land: too short\n"  // shorter than its field: no value
             "year\tmonth\tday\tdoy\tprecip\n"
             "2003\t1\t1\t40\t4.5\n");
  ASSERT_EQ(run_convertor({"import", path("preamble.txt"), path("farm.ZEB"), path("preamble.TDF")}).result, 0);
  // Month and day say 1 January, which would be 2003001, while the day-of-year column says 40. The
  // two disagree on purpose, so the stored date shows which one was used.
  EXPECT_FLOAT_EQ(stored_value(path("farm.ZEB"), precipitation, 2003040).value, 4.5f);  // day 40, not 1 January
  ZEB::Database_file_indexed database(path("farm.ZEB").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  const Geolocation &where = database.get_geolocation_record()->get_geolocation();
  // One field fills two members: the station number as an integer and the station ID as its text.
  EXPECT_EQ(where.station_number, 1995u);
  EXPECT_EQ(where.station_ID, "1995");
  EXPECT_EQ(where.station_name, "Hill Farm");
  EXPECT_EQ(where.country, "");
}

TEST_F(Falvenor_convertor_files, WritesOneTableWithItsOwnHeadersPerYear) {
  // With two year digits in the extension, the target's name gives only the stem: the rows of 1999
  // go to station.99 and those of 2000 to station.00. The name station.txt itself must not appear
  // as a file.
  write_text(path("daily.TDF"), std::string(daily_TDF) + "[identification]\nextension_year_digits=2\n");
  write_text(path("two.txt"), "year\tdoy\tprecip\ttmax\n1999\t365\t1\t2\n2000\t1\t3\t4\n");
  ASSERT_EQ(run_convertor({"import", path("two.txt"), path("two.ZEB"), path("daily.TDF")}).result, 0);
  const tdf_test::Run run = run_convertor({"export", path("two.ZEB"), path("station.txt"), path("daily.TDF")});
  EXPECT_FALSE(run.error) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(path("station.txt")));
  const std::string y1999 = rows_by_python_csv(path("station.99")), y2000 = rows_by_python_csv(path("station.00"));
  EXPECT_EQ(y1999.substr(0, y1999.find('\n')), "||Precipitation|Maximum temperature");
  EXPECT_EQ(y2000.substr(0, y2000.find('\n')), "||Precipitation|Maximum temperature");
  EXPECT_NE(y1999.find("\n1999|365|1.0|2.0\n"), std::string::npos) << y1999;
  // A row of the next year must not slip into the table before it. The two imported days are
  // neighbours across the turn of the year, the place where a table closed one row late would show
  // it.
  EXPECT_EQ(y1999.find("\n2000|"), std::string::npos) << y1999;
  EXPECT_NE(y2000.find("\n2000|1|3.0|4.0\n"), std::string::npos) << y2000;
}

// Every kind of export column, delimited with quoted texts and in fixed
// columns, gives the bytes of the pinned tables: integers, dates, floats of
// every precision and width (ties, negative zero, large values), a column
// that repeats another's name, texts and missing values.
TEST_F(Falvenor_convertor_files, ExportsEveryKindOfColumnAsThePinnedTables) {
  write_text(path("in.TDF"),
             "[format]\ncolumn:count=5\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nprecision=4\nvariable_code=5820001\n"
             "[column:4]\nname=tmax\ndata_type=float32\nunits=\xB0"
             "C\nprecision=4\nvariable_code=2870001\n"
             "[column:5]\nname=tmin\ndata_type=float32\nunits=\xB0"
             "C\nprecision=4\nvariable_code=3870001\n");
  // The values are chosen for the output columns below. 0.25 is a tie in the second precipitation
  // column, which has one decimal; -0.04 rounds to a zero with a minus sign in the temperature
  // column of precision 0. Day 5 is absent altogether, and the line of 2008 brings in a second
  // year.
  write_text(path("in.txt"),
             "year\tdoy\tprecip\ttmax\ttmin\n"
             "2007\t1\t0.25\t-0.04\t-12.5\n"
             "2007\t2\t1234.5678\t0.05\t-0.5\n"
             "2007\t3\t-99\t31.25\t-99\n"
             "2007\t4\t0\t-99\t2.675\n"
             "2007\t6\t98765.4321\t-273.15\t0.125\n"
             "2007\t365\t0.35\t1e-3\t-1e-3\n"
             "2008\t1\t7\t8\t9\n");
  ASSERT_EQ(run_convertor({"import", path("in.txt"), path("in.ZEB"), path("in.TDF")}).result, 0);
  // Shared by the delimited and the fixed layout. For the fixed one, each start is the last start
  // plus the last width (1 + 5 = 6, 6 + 4 = 10, and on to 66), so the columns touch without
  // overlapping. The static text has both quotes and a comma, which the delimited layout has to
  // protect. The last column names a variable that the import never gave, so it has nothing but
  // missing values.
  const std::string columns =
      "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\nstart=1\nwidth=5\n"
      "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\nstart=6\nwidth=4\n"
      "[column:3]\nname=date\ndata_type=date\nunits=date\nunits_caption=YYYYDDD\nrecord_date=true\nstart=10\n"
      "width=8\n"
      "[column:4]\nname=precip\ncaption=Rain fall\ndata_type=float32\nunits=mm\nprecision=2\nwidth=9\n"
      "variable_code=5820001\nstart=18\n"
      "[column:5]\nname=tmax\ndata_type=float32\nunits=\xB0"
      "C\nprecision=0\nvariable_code=2870001\nstart=27\nwidth=6\n"
      "[column:6]\nname=tmin\ndata_type=float64\nunits=\xB0"
      "C\nprecision=3\nvariable_code=3870001\nstart=33\nwidth=10\n"
      "[column:7]\nname=tmax_whole\ndata_type=int32\nunits=\xB0"
      "C\nvariable_code=2870001\nstart=43\nwidth=6\n"
      "[column:8]\nname=precip\ndata_type=float32\nunits=mm\nprecision=1\nvariable_code=5820001\nstart=49\n"
      "width=7\n"
      "[column:9]\nname=site\ndata_type=string\nstatic_text=a \"b\", c\nstart=56\nwidth=10\n"
      "[column:10]\nname=wind\ndata_type=string\nunits=mm\nvariable_code=5830003\nstart=66\nwidth=4\n";
  write_text(path("delimited.TDF"),
             "[format]\ncolumn:count=10\n[data_markers]\nmissing=M\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\ndelimiter_tab=false\n"
             "text_quote_mode=double\n" +
                 columns);
  write_text(path("fixed.TDF"),
             "[format]\ncolumn:count=10\n[data_markers]\nmissing=M\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\ndelimit_mode=fixed\n" +
                 columns);
  // Both ways of writing lines are held to the same two pinned files, so they must agree with each
  // other as well. The second round writes over the tables of the first, which is why each table
  // is compared at once.
  for (const bool from_rows : {false, true})
    for (const std::string name : {"delimited", "fixed"}) {
      SCOPED_TRACE(name + (from_rows ? " from the rows" : ""));
      const std::vector<std::string> words{"export", path("in.ZEB"), path(name + ".txt"), path(name + ".TDF")};
      const tdf_test::Run run = from_rows ? run_convertor<Row_line_convertor>(words) : run_convertor(words);
      ASSERT_FALSE(run.error) << run.errors;
      EXPECT_EQ(read_text(path(name + ".txt")), read_text(std::string(TESTDATA_DIR) + "/pinned_" + name + ".txt"));
    }
}

// Lines written straight from the rows are those written through the
// columns: rows made out of time order (a later database holds earlier
// years), two-digit and offset years, the day of the year in int32, other
// date parts, values that repeat and values that do not, missing values
// and a static text, delimited and in fixed
// columns, to a file and to standard output.
TEST_F(Falvenor_convertor_files, WritesLinesFromTheRowsAsThroughTheColumns) {
  write_text(path("daily.TDF"), daily_TDF);
  std::string later = "year\tdoy\tprecip\ttmax\n", earlier = later;
  // The values follow from the day, so expected lines can be worked out by hand. Day 366 has 366 %
  // 9 = 6, giving 6.25, and 366 * 37 % 1000 - 480 = 62, giving 62.6. Each fifth day of 2004 has no
  // precipitation; 1999 leaves out each third day and has no temperatures at all.
  for (int day = 1; day <= 366; ++day) {
    later += "2004\t" + std::to_string(day) + "\t" + (day % 5 == 0 ? "-99" : std::to_string(day % 9) + ".25") + "\t" +
             std::to_string(day * 37 % 1000 - 480) + "." + std::to_string(day % 10) + "\n";
    if (day <= 365 && day % 3 != 0)
      earlier += "1999\t" + std::to_string(day) + "\t" + std::to_string(day % 4) + ".75\t-99\n";
  }
  write_text(path("later.txt"), later);
  write_text(path("earlier.txt"), earlier);
  ASSERT_EQ(run_convertor({"import", path("later.txt"), path("later.ZEB"), path("daily.TDF")}).result, 0);
  ASSERT_EQ(run_convertor({"import", path("earlier.txt"), path("earlier.ZEB"), path("daily.TDF")}).result, 0);
  const std::string columns =
      "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\nwidth=2\nstart=1\n"
      "[column:2]\nname=doy\ndata_type=int32\nunits=DOY\nrecord_date=true\nstart=3\nwidth=4\n"
      "[column:3]\nname=month\ndata_type=int16\nunits=month\nrecord_date=true\nstart=7\nwidth=3\n"
      "[column:4]\nname=day\ndata_type=int16\nunits=DOM\nrecord_date=true\nstart=10\nwidth=3\n"
      "[column:5]\nname=precip\ndata_type=float32\nunits=mm\nprecision=2\nvariable_code=5820001\nstart=13\n"
      "width=8\n"
      "[column:6]\nname=tmax\ndata_type=float64\nunits=\xB0"
      "C\nprecision=1\nvariable_code=2870001\nstart=21\nwidth=7\n"
      "[column:7]\nname=site\ndata_type=string\nstatic_text=plot 4\nstart=28\nwidth=8\n"
      "[column:8]\nname=year4\ndata_type=int32\nunits=year\nrecord_date=true\nstart=36\nwidth=6\n";
  // Two layouts, with and without a year offset, to a file and to standard output make eight
  // cases, and each is exported once by either convertor. Index 0 of tables holds the one written
  // through the columns, index 1 the one written from the rows.
  for (const std::string layout : {"delimit_mode=fixed\n", "delimiter_comma=true\ndelimiter_tab=false\n"})
    for (const std::string offset : {"", "offset=7"})
      for (const bool to_file : {true, false}) {
        SCOPED_TRACE(layout + offset + (to_file ? " to a file" : " to standard output"));
        write_text(path("out.TDF"),
                   "[format]\ncolumn:count=8\n[data_markers]\nmissing=M\n[column_headers]\nrows=1\n"
                   "[detail_lines]\ntime_step_units=d\n" +
                       layout + columns);
        std::string tables[2];
        for (const bool from_rows : {false, true}) {
          // later.ZEB is named first, so rows of 2004 are made before those of 1999 although the
          // table has to end with 2004. Without out.txt among the words there is no target, and
          // the table goes to standard output.
          std::vector<std::string> words{"export", path("later.ZEB"), path("earlier.ZEB"), path("out.TDF")};
          if (to_file) words.push_back(path("out.txt"));
          if (!offset.empty()) words.insert(words.end(), {"[years]", offset});
          if (!to_file) testing::internal::CaptureStdout();
          const tdf_test::Run run = from_rows ? run_convertor<Row_line_convertor>(words) : run_convertor(words);
          // The captured output is fetched before the assertion below. If that assertion ended the
          // test with the capture still open, a later CaptureStdout would abort the program, as
          // GoogleTest allows one capture at a time.
          tables[from_rows] = to_file ? read_text(path("out.txt")) : testing::internal::GetCapturedStdout();
          ASSERT_FALSE(run.error) << run.errors;
        }
        EXPECT_EQ(std::count(tables[0].begin(), tables[0].end(), '\n'), 1 + 365 + 366);
        EXPECT_EQ(tables[1], tables[0]);
      }
  // out.txt still holds the last case that wrote a file: comma delimited with an offset of 7. The
  // exports to standard output came after it and left it alone. So 2004 appears as 2011, and as 11
  // in the year column of width 2.
  const std::string table = read_text(path("out.txt"));
  EXPECT_EQ(table.substr(table.size() - 43), "\n11,366,12,31,    6.25,   62.6,plot 4,2011\n");
  // A period of date-times within a record's year takes the days from the
  // earliest to the latest.
  ASSERT_FALSE(run_convertor<Row_line_convertor>({"export", path("later.ZEB"), path("out.TDF"), path("part.txt"),
                                                  "[date_times]", "earliest=2004100.5", "latest=2004200.25"})
                   .error);
  // The rows stand at midnight, so the period from 2004100.5 to 2004200.25 begins with day 101,
  // because midnight of day 100 lies before it, and ends with day 200. That makes 100 lines after
  // the header. The description is the comma delimited one left by the loops, here without the
  // offset, hence the year 4.
  const std::string part = read_text(path("part.txt"));
  EXPECT_EQ(std::count(part.begin(), part.end(), '\n'), 1 + 100);
  EXPECT_NE(part.find("\n4,101,4,10,    2.25,  257.1,plot 4,2004\n"), std::string::npos) << part;
  // Day 200 is a multiple of 5, so its precipitation is the marker M, written without the padding
  // that numbers get. The temperature is 200 * 37 % 1000 - 480 = -80.
  const std::string last_line = "\n4,200,7,18,M,  -80.0,plot 4,2004\n";
  EXPECT_EQ(part.substr(part.size() - last_line.size()), last_line) << part;
}

// Each failure is followed by a check of what it must say, and at the end by checks of what it
// must leave alone: the table that an export and an import both named, and x.ZEB, which none of
// the failed imports may have created.
TEST_F(Falvenor_convertor_files, ReportsBadInputsAndKeepsAnEarlierTable) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("table.txt"), "the earlier table\n");
  // A database that does not exist.
  tdf_test::Run run = run_convertor({"export", path("none.ZEB"), path("table.txt"), path("daily.TDF")});
  EXPECT_TRUE(run.error);
  EXPECT_NE(run.errors.find("Unable to find ZEB file to export from:" + path("none.ZEB")), std::string::npos);
  // A table that cannot be read, a description without columns.
  run = run_convertor({"import", path("missing.txt"), path("x.ZEB"), path("daily.TDF")});
  EXPECT_EQ(run.result, 1);
  EXPECT_NE(
      run.errors.find("Unable to determine the file type or open a data source for the file:" + path("missing.txt")),
      std::string::npos);
  // No description is named here, so there are no columns to import into. load_format() warns, and
  // the run ends with result 1 before x.ZEB is made.
  run = run_convertor({"import", path("table.txt"), path("x.ZEB")});
  EXPECT_NE(run.errors.find("warning: Unable to establish columns."), std::string::npos);
  EXPECT_EQ(run.result, 1);
  // A damaged workbook.
  write_text(path("damaged.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "not a workbook");
  run = run_convertor({"import", path("damaged.xls"), path("x.ZEB"), path("daily.TDF")});
  EXPECT_EQ(run.result, 1);
  EXPECT_TRUE(run.error);
  // A target in a folder that does not exist.
  run = run_convertor({"export", path("x.ZEB"), path("no/such/folder/t.txt"), path("daily.TDF")});
  EXPECT_TRUE(run.error);
  // The errors must name the target that could not be written, although the source database does
  // not exist either, as the last check confirms.
  EXPECT_NE(run.errors.find(path("no/such/folder/t.txt")), std::string::npos) << run.errors;
  EXPECT_EQ(read_text(path("table.txt")), "the earlier table\n");
  EXPECT_FALSE(std::filesystem::exists(path("x.ZEB")));
}

TEST_F(Falvenor_convertor_files, ImportsAWorkbookOfTheOutsideWriterInTwoPasses) {
  // A workbook of the 1904 date system: a latitude cell above the column
  // headers, then dates as serial day counts, precipitation and a note.
  const test_support::Program_output made =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import sys, xlwt\n"
                                 "book = xlwt.Workbook()\n"
                                 "book.dates_1904 = True\n"
                                 "sheet = book.add_sheet('Sheet 1')\n"
                                 "sheet.write(0, 0, 'Latitude')\n"
                                 "sheet.write(0, 4, 12.25)\n"
                                 "sheet.write(0, 5, -8.5)\n"
                                 "for c, name in enumerate(['date', 'precip', 'note']):\n"
                                 "    sheet.write(1, c, name)\n"
                                 "for r, (serial, rain) in enumerate([(36891, 0.5), (36892, 7.25), (36893, -99)]):\n"
                                 "    sheet.write(r + 2, 0, serial)\n"
                                 "    sheet.write(r + 2, 1, rain)\n"
                                 "    sheet.write(r + 2, 2, 'checked')\n"
                                 "book.save(sys.argv[1])\n",
                                 path("station.xls")});
  ASSERT_EQ(made.status, 0) << "python3-xlwt could not write the workbook";
  // Rows and columns count from 1 here and from 0 in the script, so row 1, column 5 is the cell
  // written at (0, 4). The location cells lie above the one header row, which puts the column
  // names in row 2 and the first detail line in row 3. The note column has no variable code, so
  // its texts must pass through without being stored.
  write_text(path("book.TDF"),
             "[format]\nmetadata_field:count=2\ncolumn:count=3\n[data_markers]\nmissing=-99\n"
             "[column_headers]\nrows=1\n"
             "[metadata_field:1]\nrow=1\ncol=5\nfield=ZEB_location\nlocation_variable=latitude_decimal_degrees\n"
             "[metadata_field:2]\nrow=1\ncol=6\nfield=ZEB_location\nlocation_variable=longitude_decimal_degrees\n"
             "[column:1]\nname=date\ndata_type=date\nunits=date\nunits_caption=YYYY-MM-DD\nrecord_date=true\n"
             "[column:2]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\n"
             "[column:3]\nname=note\ndata_type=string\n");
  const tdf_test::Run run = run_convertor({"import", path("station.xls"), path("book.ZEB"), path("book.TDF")});
  ASSERT_EQ(run.result, 0) << run.errors;
  EXPECT_FALSE(run.error) << run.errors;
  // Serial 36891 of the 1904 system is 1 January 2005.
  EXPECT_FLOAT_EQ(stored_value(path("book.ZEB"), precipitation, 2005001).value, 0.5f);
  // The date system has to be taken from the workbook. Read as a serial of the 1900 system, 36891
  // would be 31 December 2000, four years and a day too early, and no value would be found on
  // these dates in 2005.
  EXPECT_FLOAT_EQ(stored_value(path("book.ZEB"), precipitation, 2005002).value, 7.25f);
  EXPECT_GE(stored_value(path("book.ZEB"), precipitation, 2005003).quality, ORVEX::quality_not_valid);  // the marker
  ZEB::Database_file_indexed database(path("book.ZEB").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  EXPECT_FLOAT_EQ(database.get_geolocation_record()->get_geolocation().latitude, 12.25f);
  EXPECT_FLOAT_EQ(database.get_geolocation_record()->get_geolocation().longitude, -8.5f);
}

TEST_F(Falvenor_convertor_files, ExportsAWorkbookThatTheOutsideReaderReads) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("w.txt"), "year\tdoy\tprecip\ttmax\n2001\t1\t0.5\t12.5\n2001\t2\t-99\t13.25\n");
  ASSERT_EQ(run_convertor({"import", path("w.txt"), path("w.ZEB"), path("daily.TDF")}).result, 0);
  const tdf_test::Run run = run_convertor({"export", path("w.ZEB"), path("w.xls"), path("daily.TDF")});
  ASSERT_FALSE(run.error) << run.errors;
  const test_support::Program_output cells =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import sys, xlrd\n"
                                 "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_name('Sheet 1')\n"
                                 "for r in range(min(sheet.nrows, 4)):\n"
                                 "    print('|'.join(str(sheet.cell_value(r, c)) for c in range(sheet.ncols)))\n",
                                 path("w.xls")});
  ASSERT_EQ(cells.status, 0) << "python3-xlrd could not read the workbook";
  // Numeric cells come back from Python as floats, hence 2001.0 for a year. The temperature is
  // 13.25 in full, where a text table of the same description rounds to one decimal: a workbook
  // cell holds the number and not its printed form.
  EXPECT_EQ(cells.output,
            "||Precipitation|Maximum temperature\n"
            "2001.0|1.0|0.5|12.5\n"
            "2001.0|2.0|-99|13.25\n"  // the missing marker as text
            "2001.0|3.0|-99|-99\n");
}

// A location record that names its station by key alone holds no place: a
// workbook's latitude, longitude and elevation cells stay empty, never the
// record's "not set" values.
TEST_F(Falvenor_convertor_files, AStationWithoutAPlaceExportsNoCoordinates) {
  {
    // The inner block ends the life of the writing objects before the export opens the same file.
    // finish() comes before that and is checked, because a database that was not completely
    // written would make the export fail for another reason.
    zeb_test::Written_database writing(path("keyed.ZEB").c_str(), zeb_test::Written_database::Start::empty);
    ZEB::Database_file_indexed database(writing.access(), false);
    ASSERT_TRUE(database.initialize());
    Geolocation where;
    where.station_ID = "1018610";
    where.presence = Geolocation::station_ID_present;
    database.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(where));
    const ZEB::Data_record_creation_layout layout(0x20, precipitation, 0x2043, 0x1900, 0x1A00, 0);
    const ZEB::Time_query_single_date query(2007001.0, 0x1900, ZEB::Time_query::at);
    ORVEX::Quality_clad measured(0);
    bool created = false;
    // The single value is needed although the test is about the header cells: an export without a
    // value in its period writes no table.
    database.set_value(1.5f, query, 0x2043, measured, layout, created, false);
    ASSERT_TRUE(database.finish());
  }
  write_text(path("book.TDF"),
             "[format]\nmetadata_field:count=4\ncolumn:count=2\n[column_headers]\nrows=1\n"
             "[metadata_field:1]\nrow=1\ncol=2\nfield=ZEB_location\nlocation_variable=station_ID\n"
             "[metadata_field:2]\nrow=1\ncol=3\nfield=ZEB_location\nlocation_variable=latitude_decimal_degrees\n"
             "[metadata_field:3]\nrow=1\ncol=4\nfield=ZEB_location\nlocation_variable=longitude_decimal_degrees\n"
             "[metadata_field:4]\nrow=1\ncol=5\nfield=ZEB_location\nlocation_variable=elevation_meters\n"
             "[column:1]\nname=date\ndata_type=date\nunits=date\nunits_caption=YYYY-MM-DD\nrecord_date=true\n"
             "[column:2]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  const tdf_test::Run run = run_convertor({"export", path("keyed.ZEB"), path("keyed.xls"), path("book.TDF")});
  ASSERT_FALSE(run.error) << run.errors;
  // The row is padded with empty texts before it is indexed, since cells that were left out may
  // make it shorter than five columns. Indices 1 to 4 are the description's columns 2 to 5. The ID
  // must come back as text; as a number it would print as 1018610.0.
  const test_support::Program_output cells =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import sys, xlrd\n"
                                 "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_name('Sheet 1')\n"
                                 "row = sheet.row_values(0) + [''] * 5\n"
                                 "print('|'.join(str(row[c]) for c in range(1, 5)))\n",
                                 path("keyed.xls")});
  ASSERT_EQ(cells.status, 0) << "python3-xlrd could not read the workbook";
  EXPECT_EQ(cells.output, "1018610|||\n");
}

TEST_F(Falvenor_convertor_files, ExportsThePreambleCaptionRowsAndUnitsRow) {
  {
    zeb_test::Written_database writing(path("farm.ZEB").c_str(), zeb_test::Written_database::Start::empty);
    ZEB::Database_file_indexed database(writing.access(), false);
    ASSERT_TRUE(database.initialize());
    Geolocation where;
    where.set_elevation_meter(100.0f);
    database.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(where));
    const ZEB::Data_record_creation_layout layout(0x20, precipitation, 0x2043, 0x1900, 0x1A00, 0);
    const ZEB::Time_query_single_date query(2007001.0, 0x1900, ZEB::Time_query::at);
    ORVEX::Quality_clad measured(0);
    bool created = false;
    database.set_value(1.5f, query, 0x2043, measured, layout, created, false);
    ASSERT_TRUE(database.finish());
  }
  // Of the three header rows, one is for units, which leaves two for captions. "Mean daily flow"
  // is broken over both, while the short "Year" stands in the lower one, next to the units. The
  // units row shows units_caption where a column has one (yr) and its units otherwise (mm). The
  // elevation of 100 m becomes 328.08 feet with two decimals, and its caption starts at character
  // 12 of the same line.
  write_text(path("layout.TDF"),
             "[format]\nmetadata_field:count=2\ncolumn:count=2\n[data_markers]\nmissing=M\n"
             "[column_headers]\nrows=3\nunits_rows=1\nunits_row_offset=2\nunits_parenthesis=true\n"
             "[metadata_field:1]\nrow=1\npos=1\nfield=static_text\nstatic_text=Station export\n"
             "[metadata_field:2]\nrow=2\npos=1\nprecision=2\ncaption=feet\ncaption_row=2\ncaption_col=12\n"
             "field=ZEB_location\nlocation_variable=elevation_feet\n"
             "[column:1]\nname=year\ncaption=Year\nwidth=2\ndata_type=int16\nunits=year\nunits_caption=yr\n"
             "record_date=true\n"
             "[column:2]\nname=flow\ncaption=Mean daily flow\ndata_type=float32\nunits=mm\nprecision=1\n"
             "variable_code=5820001\n");
  const tdf_test::Run run = run_convertor({"export", path("farm.ZEB"), path("farm.txt"), path("layout.TDF")});
  ASSERT_FALSE(run.error) << run.errors;
  const std::string table = read_text(path("farm.txt"));
  const std::string expected =
      "Station export\n"
      "328.08     feet\n"
      "\tMean daily\n"
      "Year\tflow\n"
      "(yr)\t(mm)\n"
      "7\t1.5\n";  // a two-digit year column shows 2007 as 7
  EXPECT_EQ(table.substr(0, expected.size()), expected) << table;
  EXPECT_NE(table.find("\n7\tM\n"), std::string::npos);  // a day without a value
}

TEST_F(Falvenor_convertor_files, WritesTheTableToStandardOutputWithoutATarget) {
  write_text(path("daily.TDF"), daily_TDF);
  write_text(path("s.txt"), "year\tdoy\tprecip\ttmax\n2001\t1\t0.5\t12.5\n");
  ASSERT_EQ(run_convertor({"import", path("s.txt"), path("s.ZEB"), path("daily.TDF")}).result, 0);
  testing::internal::CaptureStdout();
  const tdf_test::Run run = run_convertor({"export", path("s.ZEB"), path("daily.TDF")});
  const std::string table = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(run.error) << run.errors;
  // Compares the output up to and including the line of day 1. If there were no line for day 2,
  // find() would return npos, adding 1 would give 0, and the comparison would fail against an
  // empty text.
  EXPECT_EQ(table.substr(0, table.find("\n2001\t2\t") + 1),
            "\t\tPrecipitation\tMaximum temperature\n2001\t1\t0.5\t12.5\n");
}

// A table of many blocks of lines is written whole and in order, delimited
// and in fixed columns: to a file as to standard output, which takes each
// line at once.
TEST_F(Falvenor_convertor_files, WritesALongTableToAFileAsToStandardOutput) {
  std::string table = "year\tdoy\tprecip\ttmax\n";
  int days = 0;
  // The simple rule of four is enough for these years, as 2000 was a leap year too. The 30 years
  // have 7 leap years among them, so days ends at 30 * 365 + 7 = 10957.
  for (int year = 1981; year <= 2010; ++year)
    for (int day = 1; day <= (year % 4 == 0 ? 366 : 365); ++day, ++days)
      table += std::to_string(year) + "\t" + std::to_string(day) + "\t" +
               (day % 7 == 0 ? "-99" : std::to_string(day % 13) + ".5") + "\t" + std::to_string(day % 40 - 10) +
               ".25\n";
  write_text(path("long.txt"), table);
  write_text(path("delimited.TDF"), daily_TDF);
  write_text(path("fixed.TDF"),
             "[format]\ncolumn:count=4\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\ndelimit_mode=fixed\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\nstart=1\nwidth=5\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\nstart=6\nwidth=4\n"
             "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nprecision=2\nvariable_code=5820001\n"
             "start=10\nwidth=8\n"
             "[column:4]\nname=tmax\ndata_type=float32\nunits=\xB0"
             "C\nprecision=1\nvariable_code=2870001\nstart=18\nwidth=7\n");
  ASSERT_EQ(run_convertor({"import", path("long.txt"), path("long.ZEB"), path("delimited.TDF")}).result, 0);
  for (const std::string name : {"delimited", "fixed"}) {
    SCOPED_TRACE(name);
    const tdf_test::Run to_file = run_convertor({"export", path("long.ZEB"), path(name + ".out"), path(name + ".TDF")});
    ASSERT_FALSE(to_file.error) << to_file.errors;
    testing::internal::CaptureStdout();
    const tdf_test::Run printed = run_convertor({"export", path("long.ZEB"), path(name + ".TDF")});
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(printed.error) << printed.errors;
    const std::string written = read_text(path(name + ".out"));
    // The table must be longer than 0x20000 bytes (131072), so that it cannot fit in a few small
    // blocks and the joins between blocks are really put to use. A shorter input table could pass
    // the comparison below without doing that.
    EXPECT_GT(written.size(), 0x20000u);
    EXPECT_EQ(written, output);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), days + 1);
  }
  const std::string delimited = read_text(path("delimited.out")), fixed = read_text(path("fixed.out"));
  // Ties of the last decimal round to even.
  EXPECT_NE(delimited.find("\n1981\t1\t1.5\t-9.2\n1981\t2\t2.5\t-8.2\n"), std::string::npos);
  // Day 7 has no precipitation, so the marker stands alone, and its temperature is 7 % 40 - 10
  // with .25 after it, -3.25, rounded to -3.2.
  EXPECT_NE(delimited.find("\n2010\t7\t-99\t-3.2\n"), std::string::npos);
  EXPECT_EQ(delimited.substr(delimited.size() - 19), "\n2010\t365\t1.5\t-5.2\n");
  EXPECT_NE(fixed.find("\n 1981   1    1.50   -9.2\n 1981   2    2.50   -8.2\n"), std::string::npos);
  // In fixed columns the marker starts at the left edge of its column of 8 characters, while
  // numbers are set to the right. The line keeps its full length, so the temperature stays in its
  // place.
  EXPECT_NE(fixed.find("\n 2010   7-99        -3.2\n"), std::string::npos);
  EXPECT_EQ(fixed.substr(fixed.size() - 26), "\n 2010 365    1.50   -5.2\n");
}

// Degrees-minutes-seconds location fields are written as degrees, minutes,
// seconds and hemisphere, in text tables and workbooks, and read back.
TEST_F(Falvenor_convertor_files, WritesDegreesMinutesAndSecondsFieldsAsTheImportReadsThem) {
  {
    zeb_test::Written_database writing(path("site.ZEB").c_str(), zeb_test::Written_database::Start::empty);
    ZEB::Database_file_indexed database(writing.access(), false);
    ASSERT_TRUE(database.initialize());
    Geolocation where;
    where.set_latitude_and_presence(45.5f);
    where.set_longitude_and_presence(-117.179444f);
    database.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(where));
    const ZEB::Data_record_creation_layout layout(0x20, precipitation, 0x2043, 0x1900, 0x1A00, 0);
    const ZEB::Time_query_single_date query(2007001.0, 0x1900, ZEB::Time_query::at);
    ORVEX::Quality_clad measured(0);
    bool created = false;
    database.set_value(1.5f, query, 0x2043, measured, layout, created, false);
    ASSERT_TRUE(database.finish());
  }
  // The fields have both a pos and a col, so one description serves the text table, which places
  // by character, and the workbook, which places by cell.
  const std::string fields =
      "[metadata_field:1]\nrow=1\npos=1\ncol=1\nwidth=0\nprecision=1\nfield=ZEB_location\n"
      "location_variable=latitude_deg_min_sec\n"
      "[metadata_field:2]\nrow=2\npos=1\ncol=1\nwidth=0\nprecision=1\nfield=ZEB_location\n"
      "location_variable=longitude_deg_min_sec\n"
      "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
      "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
      "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nprecision=1\nvariable_code=5820001\n";
  write_text(path("dms.TDF"),
             "[format]\nmetadata_field:count=2\ncolumn:count=3\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\n" +
                 fields);
  ASSERT_FALSE(run_convertor({"export", path("site.ZEB"), path("dms.txt"), path("dms.TDF")}).error);
  const std::string table = read_text(path("dms.txt"));
  // The degree sign is the single byte B0 in a text table. The literals are split after it because
  // a hexadecimal escape takes in the digits that follow, and 30 would become part of it. For the
  // longitude, 0.179444 degrees is 10.76664 minutes, and 0.76664 minutes is 45.998 seconds,
  // written 46.0; the sign becomes the letter W.
  EXPECT_EQ(table.substr(0, table.find("\n2007")),
            "45\xB0"
            "30'0.0\"N\n117\xB0"
            "10'46.0\"W\n\t\t")
      << table;
  ASSERT_FALSE(run_convertor({"export", path("site.ZEB"), path("dms.xls"), path("dms.TDF")}).error);
  const test_support::Program_output cells =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import sys, xlrd\ns = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "print(s.cell_value(0, 0)); print(s.cell_value(1, 0))\n",
                                 path("dms.xls")});
  ASSERT_EQ(cells.status, 0) << "python3-xlrd could not read the workbook";
  EXPECT_EQ(cells.output, "45\u00B030'0.0\"N\n117\u00B010'46.0\"W\n");
  // Both read back to the position (within the tenth of a second written).
  for (const char *name : {"dms.txt", "dms.xls"}) {
    SCOPED_TRACE(name);
    const std::string database = path(std::string(name) + ".ZEB");
    ASSERT_EQ(run_convertor({"import", path(name), database, path("dms.TDF")}).result, 0);
    ZEB::Database_file_indexed read(database.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(read.initialize());
    ASSERT_NE(read.get_geolocation_record(), nullptr);
    // A tenth of a second is about 0.000028 degrees, so the tolerance of 0.0001 covers the
    // rounding of the written text and the float it is stored in. A lost minute or a wrong
    // hemisphere would still be far outside it.
    EXPECT_NEAR(read.get_geolocation_record()->get_geolocation().latitude, 45.5, 1e-4);
    EXPECT_NEAR(read.get_geolocation_record()->get_geolocation().longitude, -117.179444, 1e-4);
  }
}

TEST(Tabular_file_with_TDF_convertor, PlacesTextsOnAPreambleLine) {
  struct Case {
    std::string line;
    std::size_t position;
    std::string text, placed;
  };
  // Positions count from 0. A line that is too short is filled with blanks up to the position;
  // within a line the text replaces as many characters as it has and leaves the rest, so "ab" at 1
  // in "xyzwvu" gives "xabwvu"; at the line's end it is appended.
  const Case cases[] = {
      {"", 5, "abc", "     abc"}, {"xyzw", 1, "abc", "xabc"}, {"xyzwvu", 1, "ab", "xabwvu"}, {"xy", 2, "abc", "xyabc"}};
  // Each case is copied, because place_text changes the line it is given, and the table of cases
  // is const.
  for (Case c : cases) {
    EXPECT_TRUE(ZEB::Tabular_file_with_TDF_convertor::place_text(c.line, c.position, c.text));
    EXPECT_EQ(c.line, c.placed);
  }
  std::string line = "kept";
  // An empty text places nothing: the result is false and the line stays as it was, without any
  // filling by blanks.
  EXPECT_FALSE(ZEB::Tabular_file_with_TDF_convertor::place_text(line, 0, ""));
  EXPECT_EQ(line, "kept");
}

}  // namespace
