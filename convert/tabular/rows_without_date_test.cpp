// Rows a spreadsheet leaves under its data: a row of empty cells, a row of
// delimiters only, a total row with a word in its year cell, a row of day 0;
// and rows whose date is no day: year 0 or a negative year, a day of the
// year beyond its year or below 1. None of them gives a date, so none stores anything: every day holds what
// the data alone gives, day 1 of the data's year too. Comma tables and
// semicolon tables with decimal commas, each line read as plain numbers and
// through its fields' entries.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/tabular/falvenor_convertor.h"
#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using tdf_test::run_convertor;
using tdf_test::stored_value;
using tdf_test::write_text;

constexpr std::uint32_t precipitation = 0x05820001;
constexpr std::uint32_t max_temperature = 0x02870001;

// The daily description (year, day of year, precipitation, maximum
// temperature) with its header and detail lines delimited by the delimiter
// and numbers written with the decimal mark.
std::string description(const std::string &delimiter_key, const std::string &decimal_mark) {
  std::string text = tdf_test::daily_TDF;
  const std::string delimited =
      "delimit_mode=character\ndelimiter_tab=false\n" + delimiter_key + "=true\ndecimal_mark=" + decimal_mark + "\n";
  for (const std::string section : {"[column_headers]\n", "[detail_lines]\n"}) {
    const std::size_t at = text.find(section);
    text.insert(at + section.size(), delimited);
  }
  return text;
}

struct Table {
  const char *name;
  std::string description;
  std::string data;  // the header line and the data rows, days 1 to 4 of 2005
  std::vector<std::pair<const char *, std::string>> undated_rows;
};

TEST(Table_import_rows_without_date, StoreNothingAndLeaveEveryDayAsTheDataAlone) {
  const Table tables[] = {
      {"comma",
       description("delimiter_comma", "."),
       "year,doy,precip,tmax\n2005,1,2.5,20.5\n2005,2,0,21\n2005,3,7.25,19.5\n2005,4,1,22\n",
       {{"a row of empty cells", " , , , \n"},
        {"a row of delimiters only", ",,,\n"},
        {"a total row", "Total,,10.75,\n"},
        {"a total row with a day", "Total,4,10.75,82.5\n"},
        {"a row of day 0", "2005,0,10.75,82.5\n"},
        {"a row of year 0", "0,3,10.75,82.5\n"},
        {"a row of a negative year", "-2005,3,10.75,82.5\n"},
        {"a row of an empty year beside a day", ",3,10.75,82.5\n"},
        {"a row of day 366 of a common year", "2005,366,10.75,82.5\n"},
        {"a row of a day beyond every year", "2005,400,10.75,82.5\n"},
        {"a row of a negative day", "2005,-3,10.75,82.5\n"}}},
      {"semicolon with decimal commas",
       description("delimiter_semicolon", ","),
       "year;doy;precip;tmax\n2005;1;2,5;20,5\n2005;2;0;21\n2005;3;7,25;19,5\n2005;4;1;22\n",
       {{"a row of empty cells", " ; ; ; \n"},
        {"a row of delimiters only", ";;;\n"},
        {"a total row", "Summe;;10,75;\n"},
        {"a total row with a day", "Summe;4;10,75;82,5\n"},
        {"a row of day 0", "2005;0;10,75;82,5\n"},
        {"a row of year 0", "0;3;10,75;82,5\n"},
        {"a row of a negative year", "-2005;3;10,75;82,5\n"},
        {"a row of an empty year beside a day", ";3;10,75;82,5\n"},
        {"a row of day 366 of a common year", "2005;366;10,75;82,5\n"},
        {"a row of a day beyond every year", "2005;400;10,75;82,5\n"},
        {"a row of a negative day", "2005;-3;10,75;82,5\n"}}},
  };
  const float precipitation_of[] = {2.5f, 0, 7.25f, 1}, max_temperature_of[] = {20.5f, 21, 19.5f, 22};
  test_support::Temporary_folder folder;
  const auto path = [&](const std::string &name) { return (folder.path() / name).string(); };
  for (const Table &table : tables)
    for (const bool entries : {false, true})
      for (const auto &[what, row] : table.undated_rows) {
        SCOPED_TRACE(testing::Message() << table.name << ", " << what << (entries ? ", through entries" : ""));
        write_text(path("daily.TDF"), table.description);
        write_text(path("data.csv"), table.data);
        write_text(path("with_rows.csv"), table.data + row + row);
        std::filesystem::remove(path("data.ZEB"));
        std::filesystem::remove(path("with_rows.ZEB"));
        for (const char *name : {"data", "with_rows"}) {
          const std::vector<std::string> words{"import", path(name + std::string(".csv")),
                                               path(name + std::string(".ZEB")), path("daily.TDF")};
          const tdf_test::Run run =
              entries ? run_convertor<tdf_test::Convertor_seeing_each_line>(words) : run_convertor(words);
          ASSERT_EQ(run.result, 0) << run.errors;
          EXPECT_FALSE(run.error) << run.errors;
          if (name == std::string("with_rows"))
            EXPECT_NE(run.errors.find("warning: 2 rows of " + path("with_rows.csv") +
                                      " give no date; nothing of them is stored"),
                      std::string::npos)
                << run.errors;
          else
            EXPECT_EQ(run.errors.find("give no date"), std::string::npos) << run.errors;
        }
        for (const char *database : {"data.ZEB", "with_rows.ZEB"}) {
          for (int day = 1; day <= 4; ++day) {
            const double date = 2005000 + day;
            const tdf_test::Stored rain = stored_value(path(database), precipitation, date);
            const tdf_test::Stored temperature = stored_value(path(database), max_temperature, date);
            EXPECT_FLOAT_EQ(rain.value, precipitation_of[day - 1]) << database << " day " << day;
            EXPECT_EQ(rain.quality, ORVEX::quality_measured) << database << " day " << day;
            EXPECT_FLOAT_EQ(temperature.value, max_temperature_of[day - 1]) << database << " day " << day;
            EXPECT_EQ(temperature.quality, ORVEX::quality_measured) << database << " day " << day;
          }
          // Nothing beyond the data's days: none of the days a row's date
          // would reach if it were carried into the next years.
          for (const std::uint32_t variable : {precipitation, max_temperature})
            for (const double date : {2004366.0, 2005005.0, 2006001.0, 2006035.0, 2071168.0})
              EXPECT_GE(stored_value(path(database), variable, date).quality, ORVEX::quality_not_valid)
                  << database << " " << std::hex << variable << std::dec << " on " << date;
        }
      }
}

}  // namespace
