// The dates a table import stores from its date columns, each compared with
// the date written here: year, month and day of month about the months' ends
// of a common and of a leap year, and with a day-of-year column beside them,
// which wins. Every layout is read both ways a line can be read: as plain
// numbers and through its fields' entries.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using tdf_test::run_convertor;
using tdf_test::stored_value;
using tdf_test::write_text;

constexpr std::uint32_t precipitation = 0x05820001;

std::string description_of(const std::vector<std::string> &date_columns) {
  std::string text = "[format]\ncolumn:count=" + std::to_string(date_columns.size() + 1) +
                     "\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n";
  for (std::size_t c = 0; c < date_columns.size(); ++c) {
    const std::string number = std::to_string(c + 1);
    text += "[column:" + number + "]\nname=c" + number + "\ndata_type=int16\nunits=" + date_columns[c] +
            "\nrecord_date=true\n";
  }
  const std::string last = std::to_string(date_columns.size() + 1);
  text += "[column:" + last + "]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\n";
  return text;
}

// Imports the lines (each the date columns' fields, a tab and the
// precipitation) under a header line of the columns' names, into
// dates.ZEB of the folder, as plain numbers or through the fields' entries.
struct Imported {
  std::string table, database;
  tdf_test::Run run;
};
Imported import_lines(const std::filesystem::path &folder, const std::vector<std::string> &date_columns,
                      const std::vector<std::string> &lines, bool through_entries) {
  const std::string description = (folder / "dates.TDF").string();
  Imported imported{(folder / "dates.txt").string(), (folder / "dates.ZEB").string(), {}};
  write_text(description, description_of(date_columns));
  std::string text;
  for (std::size_t c = 0; c < date_columns.size(); ++c) text += "c" + std::to_string(c + 1) + "\t";
  text += "precip\n";
  for (const std::string &line : lines) text += line + "\n";
  write_text(imported.table, text);
  const std::vector<std::string> words{"import", imported.table, imported.database, description};
  imported.run = through_entries ? run_convertor<tdf_test::Convertor_seeing_each_line>(words) : run_convertor(words);
  return imported;
}

TEST(Table_import_dates, EachRowIsStoredOnTheDayItsDateColumnsGive) {
  struct Row {
    std::string fields;  // the date columns, tab-separated
    double stored_on;    // YYYYDDD, as a calendar gives it
  };
  struct Layout {
    const char *name;
    std::vector<std::string> columns;
    std::vector<Row> rows;
  } layouts[] = {
      {"year, month and day",
       {"year", "month", "day of month"},
       {{"2003\t1\t31", 2003031},
        {"2003\t2\t28", 2003059},
        {"2003\t3\t1", 2003060},
        {"2004\t1\t31", 2004031},
        {"2004\t2\t29", 2004060},
        {"2004\t3\t1", 2004061},
        {"2004\t12\t31", 2004366}}},
      {"day, month and year in that order",
       {"day of month", "month", "year"},
       {{"1\t2\t2003", 2003032}, {"29\t2\t2004", 2004060}, {"1\t12\t2004", 2004336}}},
      {"year, month, day and day of year: the day of year wins",
       {"year", "month", "day of month", "DOY"},
       {{"2003\t1\t1\t40", 2003040}, {"2004\t3\t1\t59", 2004059}}},
      {"year and day of year, day 366 of a leap year",
       {"year", "DOY"},
       {{"2004\t365", 2004365}, {"2004\t366", 2004366}}},
      {"a year alone: day 1 of the year", {"year"}, {{"2004", 2004001}, {"2005", 2005001}, {"2007", 2007001}}},
  };
  for (const Layout &layout : layouts) {
    for (const bool through_entries : {false, true}) {
      SCOPED_TRACE(std::string(layout.name) + (through_entries ? ", through the entries" : ", plain"));
      test_support::Temporary_folder folder;
      std::vector<std::string> lines;
      for (std::size_t r = 0; r < layout.rows.size(); ++r)
        lines.push_back(layout.rows[r].fields + "\t" + std::to_string(r + 1) + ".5");
      const auto [table, database, run] = import_lines(folder.path(), layout.columns, lines, through_entries);
      ASSERT_EQ(run.result, 0) << run.errors;
      for (std::size_t r = 0; r < layout.rows.size(); ++r) {
        const Row &row = layout.rows[r];
        SCOPED_TRACE(row.fields);
        const tdf_test::Stored stored = stored_value(database, precipitation, row.stored_on);
        EXPECT_FLOAT_EQ(stored.value, static_cast<float>(r + 1) + 0.5f);
        EXPECT_EQ(stored.quality, ORVEX::quality_measured);
        // The days beside it hold nothing of this row.
        for (const double beside : {row.stored_on - 1, row.stored_on + 1}) {
          const tdf_test::Stored next = stored_value(database, precipitation, beside);
          if (next.quality == ORVEX::quality_measured) {
            EXPECT_NE(next.value, stored.value) << beside;
          }
        }
      }
    }
  }
}

// Rows whose date columns name no day: a day beyond its month or year, a
// month beyond 12, year 0 or a negative year, a day below 1, and an hour
// without any year. Each stores nothing (neither on a day of another month
// or year nor over the row before) and is counted in the warning; the valid
// row before them keeps its value.
TEST(Table_import_dates, RowsWithoutAValidDateStoreNothingAndAreCounted) {
  struct Layout {
    const char *name;
    std::vector<std::string> columns;
    std::string valid_row;  // stored on valid_date; empty: none
    double valid_date;
    std::vector<std::string> rows;  // without a valid date
    std::vector<double> not_on;     // where they would be stored if taken as dates
  } layouts[] = {
      {"year, month and day",
       {"year", "month", "day of month"},
       "2005\t1\t1",
       2005001,
       {"2005\t2\t29", "2005\t13\t40", "2005\t4\t31", "2005\t1\t-3", "0\t3\t1", "-2005\t3\t1"},
       {2005060, 2006040, 2005121, 2005060}},
      {"year and day of year",
       {"year", "DOY"},
       "2005\t1",
       2005001,
       {"2005\t366", "2005\t400", "2005\t-3", "0\t3", "-1\t3", "\t3"},
       {2005003, 2006001, 2006035, 2071168}},
      {"a year alone", {"year"}, "2005", 2005001, {"0", "-7"}, {1}},
      {"an hour alone, of no year", {"hr"}, "", 0, {"1", "2"}, {1}},
  };
  for (const Layout &layout : layouts) {
    for (const bool through_entries : {false, true}) {
      SCOPED_TRACE(std::string(layout.name) + (through_entries ? ", through the entries" : ", plain"));
      test_support::Temporary_folder folder;
      std::vector<std::string> lines;
      if (!layout.valid_row.empty()) lines.push_back(layout.valid_row + "\t0.5");
      for (std::size_t r = 0; r < layout.rows.size(); ++r)
        lines.push_back(layout.rows[r] + "\t" + std::to_string(r + 1) + ".5");
      const auto [table, database, run] = import_lines(folder.path(), layout.columns, lines, through_entries);
      ASSERT_EQ(run.result, 0) << run.errors;
      EXPECT_NE(run.errors.find("warning: " + std::to_string(layout.rows.size()) + " rows of " + table + " give no"),
                std::string::npos)
          << run.errors;
      if (!layout.valid_row.empty()) {
        const tdf_test::Stored stored = stored_value(database, precipitation, layout.valid_date);
        EXPECT_FLOAT_EQ(stored.value, 0.5f);
        EXPECT_EQ(stored.quality, ORVEX::quality_measured);
      }
      for (const double date : layout.not_on) {
        if (date != layout.valid_date) {
          EXPECT_GE(stored_value(database, precipitation, date).quality, ORVEX::quality_not_valid) << date;
        }
      }
    }
  }
}

}  // namespace
