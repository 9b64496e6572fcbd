// The 2019 build as its users run it: words and file-name keys on the
// command line, text tables and workbooks checked by outside readers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "orvex/command/testdata/entry_cases.h"
#include "orvex/spreadsheet/workbook_Excel_BIFF.h"
#include "platform/os/testdata/file_mode_cases.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Falvenor/engine/falvenor_run.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/independent_values.h"

namespace {

using tdf_test::read_text;
using tdf_test::stored_value;
using tdf_test::write_text;

// The descriptions write the same codes as hexadecimal digits without a prefix:
// variable_code=5820001 is 0x05820001.
constexpr std::uint32_t precipitation = 0x05820001;
constexpr std::uint32_t max_temperature = 0x02870001;

// Year and day of year, precipitation and maximum temperature, tab-separated
// after one header line; "NA" marks a missing value (each value column's
// own marker on import, the description's on export).
const char *const daily_TDF =
    "[format]\ndescription=daily weather\ncolumn:count=4\n"
    "[data_markers]\nmissing=NA\n"
    "[column_headers]\nrows=1\n"
    "[detail_lines]\ntime_step_units=d\n"
    "[column:1]\nname=year\ncaption=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
    "[column:2]\nname=doy\ncaption=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
    "[column:3]\nname=precip\ncaption=Precipitation\ndata_type=float32\nunits=mm\nprecision=1\n"
    "variable_code=5820001\nmissing=NA\n"
    "[column:4]\nname=tmax\ncaption=Maximum temperature\ndata_type=float32\nunits=\xB0"
    "C\nprecision=1\nvariable_code=2870001\nmissing=NA\n";

// Three days that set the traps the tests rely on: a real 0 in each value column, and a missing
// precipitation beside a good temperature. Many expected texts below repeat these rows, so a
// change here has to be carried into them.
const char *const daily_table =
    "year\tdoy\tprecip\ttmax\n"
    "2001\t1\t0.0\t12.5\n"
    "2001\t2\t4.5\t0.0\n"  // 0 degrees is a value, not the marker
    "2001\t3\tNA\t-3.5\n";

class Falvenor_debug_program : public ::testing::Test {
public:
  // Gives the full path for the test's own reading and writing. The program itself runs inside the
  // folder, so the words handed to it can use bare names such as daily.TDF.
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  // Runs the program in the folder; standard error is kept in "errors.txt".
  test_support::Program_output run(const std::vector<std::string> &words) {
    // The program comes first and the words follow unchanged, with no shell to split or expand
    // them. The tests expect errors() to hold what the latest run said: a check for an empty text
    // follows a run that was refused.
    std::vector<std::string> argv{FALVENOR_DEBUG_PROGRAM};
    argv.insert(argv.end(), words.begin(), words.end());
    return test_support::run_program(argv, {false, path("errors.txt")}, folder.path().string());
  }
  std::string errors() const { return read_text(path("errors.txt")); }
  // Writes a workbook in the folder by python3-xlwt: the script fills "book".
  bool make_workbook(const std::string &name, const std::string &script) const {
    // The script is pasted between the creation and the saving of the workbook, so its last line
    // has to end with a newline or the save would join it. The result is true when Python ended
    // with status 0, which also covers a missing xlwt module.
    return test_support::run_program(
               {"/usr/bin/python3", "-c",
                "import sys, xlwt\nbook = xlwt.Workbook()\n" + script + "book.save(sys.argv[1])\n", path(name)})
               .status == 0;
  }
  // Imports the daily table into "daily.ZEB".
  void import_daily() {
    // Names no database, so the import creates daily.ZEB after daily.txt. The assertion at the end
    // leaves this helper alone and not the calling test, which goes on and fails at its next use
    // of the database.
    write_text(path("daily.TDF"), daily_TDF);
    write_text(path("daily.txt"), daily_table);
    ASSERT_EQ(run({"import", "daily.TDF", "target_filename=daily.txt"}).status, 0) << errors();
  }
  // The rows Python's csv module reads from a file (tab-separated unless
  // told), one line of cells joined by "|".
  // The days of a record that hold no value are written missing: only the
  // first lines are compared.
  static std::string csv_cells(const std::string &file, const std::string &delimiter = "\t", int lines = 4) {
    // The number of lines includes the header, so the default of 4 shows the header and the three
    // days of the daily table. A shorter file gives fewer lines. The status is not looked at: a
    // file that Python cannot open shows up as a text that differs from the expected one.
    return test_support::run_program({"/usr/bin/python3", "-c",
                                      "import csv, itertools, sys\n"
                                      "rows = csv.reader(open(sys.argv[1], newline=''), delimiter=sys.argv[2])\n"
                                      "for row in itertools.islice(rows, int(sys.argv[3])):\n"
                                      "    print('|'.join(row))\n",
                                      file, delimiter, std::to_string(lines)})
        .output;
  }

protected:
  test_support::Temporary_folder folder;
};

TEST_F(Falvenor_debug_program, ImportsIntoTheDatabaseNamedAfterTheTable) {
  import_daily();
  // No database was named: it takes the table's name in the working folder.
  ASSERT_TRUE(std::filesystem::exists(path("daily.ZEB")));
  // Dates are the year times 1000 plus the day of the year, so 2001001 is the first day of 2001.
  EXPECT_FLOAT_EQ(stored_value(path("daily.ZEB"), precipitation, 2001001).value, 0.0f);
  EXPECT_FLOAT_EQ(stored_value(path("daily.ZEB"), precipitation, 2001002).value, 4.5f);
  // A missing day may be stored in two ways, as no record or as a record with a quality other than
  // 0. The check fails only when a record is found with quality 0.
  EXPECT_FALSE(stored_value(path("daily.ZEB"), precipitation, 2001003).found &&
               stored_value(path("daily.ZEB"), precipitation, 2001003).quality == 0);
  // The value alone would not prove that 0 degrees was kept as a measurement, so the quality is
  // compared as well.
  const tdf_test::Stored freezing = stored_value(path("daily.ZEB"), max_temperature, 2001002);
  EXPECT_FLOAT_EQ(freezing.value, 0.0f);
  EXPECT_EQ(freezing.quality, 0);
  // The same row has NA for precipitation: a missing cell must not take its neighbour's value with
  // it.
  EXPECT_FLOAT_EQ(stored_value(path("daily.ZEB"), max_temperature, 2001003).value, -3.5f);

  // A named database keeps its name.
  ASSERT_EQ(run({"import", "ZEB_filename=named.ZEB", "format_filename=daily.TDF", "target_filename=daily.txt"}).status,
            0)
      << errors();
  EXPECT_FLOAT_EQ(stored_value(path("named.ZEB"), precipitation, 2001002).value, 4.5f);
}

TEST_F(Falvenor_debug_program, ExportsATextTableThatCsvReads) {
  import_daily();
  // No operation is among the words: a database and a description by themselves are exported.
  const test_support::Program_output exported = run({"daily.ZEB", "daily.TDF", "target_filename=out.txt"});
  ASSERT_EQ(exported.status, 0) << errors();
  // The header shows the captions and not the names, Precipitation instead of precip, and
  // precision=1 writes zero as 0.0. The missing value comes back as the description's NA.
  EXPECT_EQ(csv_cells(path("out.txt")),
            "year|doy|Precipitation|Maximum temperature\n"
            "2001|1|0.0|12.5\n"
            "2001|2|4.5|0.0\n"
            "2001|3|NA|-3.5\n");
  // Without a target the table goes to standard output.
  const test_support::Program_output printed = run({"export", "daily.ZEB", "daily.TDF"});
  ASSERT_EQ(printed.status, 0) << errors();
  // Compared with the whole file, so the table on standard output may not carry a message or a
  // different line end.
  EXPECT_EQ(printed.output, read_text(path("out.txt")));
  // A response file names the same run; "-h" is no option of this tool.
  write_text(path("run.rsp"),
             "[convert]\noperation=export\nZEB_filename=daily.ZEB\nformat_filename=daily.TDF\n"
             "target_filename=again.txt\n");
  // A word the tool does not take is refused by name before anything is read.
  EXPECT_EQ(run({"run.rsp", "-h"}).status, 1);
  EXPECT_NE(errors().find("\"-h\" is no word Falvenor_debug takes"), std::string::npos) << errors();
  // The response file asks for a complete export, so the absence of its target shows that the
  // refused word stopped the run before that request was carried out. The same file alone then
  // succeeds.
  EXPECT_FALSE(std::filesystem::exists(path("again.txt")));
  ASSERT_EQ(run({"run.rsp"}).status, 0) << errors();
  EXPECT_EQ(read_text(path("again.txt")), read_text(path("out.txt")));
  EXPECT_EQ(errors(), "");
  // A plain "-v" writes no progress; level 4 every message, and the period exported.
  ASSERT_EQ(run({"-v", "daily.ZEB", "daily.TDF", "target_filename=out.txt"}).status, 0);
  EXPECT_EQ(errors(), "");
  ASSERT_EQ(run({"--verbose=4", "daily.ZEB", "daily.TDF", "target_filename=out.txt"}).status, 0);
  // The messages are looked for one by one, so their order and the text between them are free. The
  // period is one whole year although the table had three days.
  for (const char *message : {"Tuplizing database:daily.ZEB", "Generating:out.txt", "Exporting tabular data ",
                              "Data export complete", "Exported period: 1 year\n"})
    EXPECT_NE(errors().find(message), std::string::npos) << message;
  // Every day of the year of the records is a row.
  EXPECT_EQ(csv_cells(path("out.txt"), "\t", 400).size(), csv_cells(path("out.txt"), "\t", 366).size());
}

TEST_F(Falvenor_debug_program, WorkbooksBothWays) {
  import_daily();
  // The description's file type makes the target a workbook.
  write_text(path("daily.TDF"), std::string(daily_TDF) + "[format]\nformat_file_type=Excel\n");
  // The description was replaced after the import, with a second [format] section that adds the
  // file type to the first. The database stays as it was imported from text.
  ASSERT_EQ(run({"export", "daily.ZEB", "daily.TDF", "target_filename=out.xls"}).status, 0) << errors();
  // Read with xlrd so that the writer is not judged by its own reader. Numeric cells come back as
  // Python floats, hence 2001.0, while the missing value is a text cell with NA.
  const test_support::Program_output cells =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import sys, xlrd\n"
                                 "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "for r in range(4):\n"
                                 "    print('|'.join(str(sheet.cell_value(r, c)) for c in range(sheet.ncols)))\n",
                                 path("out.xls")});
  ASSERT_EQ(cells.status, 0) << "python3-xlrd could not read the workbook";
  EXPECT_EQ(cells.output,
            "year|doy|Precipitation|Maximum temperature\n"
            "2001.0|1.0|0.0|12.5\n"
            "2001.0|2.0|4.5|0.0\n"
            "2001.0|3.0|NA|-3.5\n");
  // LibreOffice opens it too.
  const test_support::Program_output converted =
      test_support::run_program({"libreoffice", "-env:UserInstallation=file://" + path("profile"), "--headless",
                                 "--convert-to", "csv", "--outdir", path("lo"), path("out.xls")});
  ASSERT_EQ(converted.status, 0);
  EXPECT_EQ(csv_cells(path("lo/out.csv"), ","),
            "year|doy|Precipitation|Maximum temperature\n"
            "2001|1|0|12.5\n"
            "2001|2|4.5|0\n"
            "2001|3|NA|-3.5\n");

  // A workbook made by python3-xlwt imports like the table.
  ASSERT_TRUE(make_workbook("made.xls",
                            "sheet = book.add_sheet('Sheet 1')\n"
                            "for c, name in enumerate(['year', 'doy', 'precip', 'tmax']):\n"
                            "    sheet.write(0, c, name)\n"
                            "for r, row in enumerate([(2002, 10, 1.25, 7.5), (2002, 11, 'NA', 0.0)]):\n"
                            "    for c, value in enumerate(row):\n"
                            "        sheet.write(r + 1, c, value)\n"));
  // The description still has the Excel type from above. The header is row 0 of the sheet and the
  // two days follow it; the database is named after made.xls.
  ASSERT_EQ(run({"import", "daily.TDF", "target_filename=made.xls"}).status, 0) << errors();
  // The description's precision=1 does not round what is read: 1.25 must arrive whole.
  EXPECT_FLOAT_EQ(stored_value(path("made.ZEB"), precipitation, 2002010).value, 1.25f);
  // This row has the text NA in the precipitation cell, so a numeric 0 beside a missing cell has
  // to stay a value with quality 0.
  EXPECT_FLOAT_EQ(stored_value(path("made.ZEB"), max_temperature, 2002011).value, 0.0f);
  EXPECT_EQ(stored_value(path("made.ZEB"), max_temperature, 2002011).quality, 0);
}

TEST_F(Falvenor_debug_program, CommaSeparatedTableWithColumnMarkers) {
  // The fields told apart by commas; each column has a missing marker of its own.
  write_text(path("comma.TDF"),
             "[format]\ncolumn:count=5\n[data_markers]\nmissing=NA\n"
             "[column_headers]\nrows=1\ndelimit_mode=character\ndelimiter_comma=true\ndelimiter_tab=false\n"
             "[detail_lines]\ntime_step_units=d\ndelimit_mode=character\ndelimiter_comma=true\ndelimiter_tab=false\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\nmissing=-99\n"
             "[column:4]\nname=tmax\ndata_type=float32\nunits=\xB0"
             "C\nvariable_code=2870001\nmissing=-99\n"
             "[column:5]\nname=tmin\ndata_type=float32\nunits=\xB0"
             "C\nvariable_code=2880001\n");
  // The number -99.00000001 is nearer to -99 than a float32 can tell, since neighbouring values
  // there are about 0.000008 apart, so it counts as the marker. -98.5 is well clear of it and
  // stays a value.
  write_text(path("comma.txt"),
             "year,doy,precip,tmax,tmin\n"
             "2004,1,-99,-99.00000001,0\n"  // no key: the marker \"missing\", and 0 is a value
             "2004,2,-99.00000001,-98.5,missing\n"
             "2004,3,NA,7.5,-1.5\n");  // the description's marker is not the column's
  ASSERT_EQ(run({"import", "comma.TDF", "target_filename=comma.txt"}).status, 0) << errors();
  // Local to this test, whose description uses this code for the last column. A constant of the
  // same name further down holds a different code.
  constexpr std::uint32_t min_temperature = 0x02880001;
  const std::string zeb = path("comma.ZEB");
  // Folds the two stored forms of a missing day, no record and a record with a quality other than
  // 0, into an empty optional, so that the checks below compare one thing.
  const auto stored = [&](std::uint32_t variable, std::int32_t date) {
    const tdf_test::Stored value = stored_value(zeb, variable, date);
    return value.found && value.quality == 0 ? std::optional<float>(value.value) : std::nullopt;
  };
  EXPECT_EQ(stored(precipitation, 2004001), std::nullopt);
  EXPECT_EQ(stored(max_temperature, 2004001), std::nullopt);
  // A column that names no marker must not take a plain 0 for a missing value.
  EXPECT_EQ(stored(min_temperature, 2004001), std::optional<float>(0.0f));
  // The marker's number makes precipitation missing too.
  EXPECT_EQ(stored(precipitation, 2004002), std::nullopt);
  EXPECT_EQ(stored(max_temperature, 2004002), std::optional<float>(-98.5f));
  EXPECT_EQ(stored(min_temperature, 2004002), std::nullopt);
  // Weaker than its neighbours on purpose of what it compares: the text NA must not turn into a
  // measured 0, and nothing more is asked about how that day is stored.
  EXPECT_NE(stored(precipitation, 2004003), std::optional<float>(0.0f));
  EXPECT_EQ(stored(max_temperature, 2004003), std::optional<float>(7.5f));
  EXPECT_EQ(stored(min_temperature, 2004003), std::optional<float>(-1.5f));
}

// A table as data services write it (by Python's csv module): the marker
// -999 with the decimals, exponent or blanks of its column. The marker is
// each column's own, or only the table's: a column naming none takes it.
TEST_F(Falvenor_debug_program, AMarkerIsMissingHoweverItsNumberIsWritten) {
  // The mark {own} stands in both value columns and is filled in later, so the two descriptions
  // differ in nothing but the markers of their columns.
  const std::string columns =
      "[column_headers]\nrows=1\ndelimit_mode=character\ndelimiter_comma=true\ndelimiter_tab=false\n"
      "[detail_lines]\ntime_step_units=d\ndelimit_mode=character\ndelimiter_comma=true\ndelimiter_tab=false\n"
      "[column:1]\nname=YEAR\ndata_type=int16\nunits=year\nrecord_date=true\n"
      "[column:2]\nname=DOY\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
      "[column:3]\nname=T2M_MAX\ndata_type=float32\nunits=\xB0"
      "C\nvariable_code=2870001\n{own}"
      "[column:4]\nname=PRECTOTCORR\ndata_type=float32\nunits=mm\nvariable_code=5820001\n{own}";
  const auto described = [&](const std::string &own) {
    std::string text = "[format]\nformat_file_type=text\ncolumn:count=4\n[data_markers]\nmissing=-999\n" + columns;
    // The search starts from the beginning after each replacement and ends when no mark is left.
    // The replacement text must therefore not contain the mark itself, or the loop would not end.
    for (std::size_t at; (at = text.find("{own}")) != std::string::npos;) text.replace(at, 5, own);
    return text;
  };
  // The first description repeats -999 in both value columns. The second leaves it to
  // [data_markers], which tests the path where a column takes the table's marker.
  write_text(path("own.TDF"), described("missing=-999\n"));
  write_text(path("table.TDF"), described(""));
  struct Row {
    int day;
    const char *cell;  // in both value columns
    bool missing;
  };
  // Days 2 to 7 write the same number in different ways: -9.99e2 is -999 with an exponent, and
  // days 6 and 7 carry a blank. Days 8 and 9 guard the other side: 0 is a value, and so is -999.5,
  // which is close to the marker but not equal to it.
  const Row rows[] = {{1, "1.5", false},    {2, "-999.0", true},  {3, "-999", true},
                      {4, "-999.00", true}, {5, "-9.99e2", true}, {6, " -999", true},
                      {7, "-999 ", true},   {8, "0", false},      {9, "-999.5", false}};
  std::string script =
      "import csv, sys\nw = csv.writer(open(sys.argv[1], 'w', newline=''))\n"
      "w.writerow(['YEAR', 'DOY', 'T2M_MAX', 'PRECTOTCORR'])\n";
  // The cells are passed as Python texts and not as numbers, so that csv writes the zeros,
  // exponents and blanks exactly as they stand in the table above.
  for (const Row &row : rows)
    script += "w.writerow([2020, " + std::to_string(row.day) + ", '" + row.cell + "', '" + row.cell + "'])\n";
  ASSERT_EQ(test_support::run_program({"/usr/bin/python3", "-c", script, path("power.csv")}).status, 0);
  for (const char *format : {"own.TDF", "table.TDF"}) {
    SCOPED_TRACE(format);
    // The two descriptions write to different databases, own.TDF.ZEB and table.TDF.ZEB, so the
    // second round cannot pass on values left by the first.
    const std::string zeb = std::string(format) + ".ZEB";
    ASSERT_EQ(
        run({"import", std::string("format_filename=") + format, "target_filename=power.csv", "ZEB_filename=" + zeb})
            .status,
        0)
        << errors();
    // The values are read by the test library's independent reader and looked up by variable and
    // date, such as 2020002 for day 2.
    const zeb_test::Independent_values values = zeb_test::independent_values(SUITE_SOURCE_DIR, path(zeb));
    for (const Row &row : rows)
      for (const std::uint32_t variable : {max_temperature, precipitation}) {
        SCOPED_TRACE(testing::Message() << std::hex << variable << std::dec << " on day " << row.day);
        const auto found = values.find({variable, 2020000 + row.day});
        // Stricter than the tests above: a missing day must also have an entry here, marked by its
        // quality. The assertion also keeps the end iterator from being dereferenced below.
        ASSERT_NE(found, values.end());
        if (row.missing) {
          // A quality of 128 or more counts as missing, while a measured value must have exactly
          // 0.
          EXPECT_GE(found->second.quality, 128);
          continue;
        }
        EXPECT_EQ(found->second.quality, 0);
        EXPECT_FLOAT_EQ(found->second.value, static_cast<float>(std::atof(row.cell)));
      }
  }
}

TEST_F(Falvenor_debug_program, WorkbookFieldsOnTheirOwnWorksheet) {
  // The elevation lies on sheet "Station"; the same cell of "Sheet 1" is a header.
  write_text(path("sheets.TDF"),
             "[format]\nformat_file_type=Excel\nmetadata_field:count=3\ncolumn:count=3\n[column_headers]\nrows=1\n"
             "[metadata_field:1]\nrow=1\ncol=2\nfield=ZEB_location\nlocation_variable=elevation_meters\n"
             "worksheet=Station\n"
             "[metadata_field:2]\nrow=2\ncol=2\nfield=ZEB_location\nlocation_variable=latitude_decimal_degrees\n"
             "worksheet=Station\n"
             "[metadata_field:3]\nrow=3\ncol=2\nfield=ZEB_location\nlocation_variable=longitude_decimal_degrees\n"
             "worksheet=Station\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  // Rows and columns of the description count from 1 and those of xlwt from 0: row=1, col=2 is
  // write(0, 1). On Sheet 1 that same cell holds the header doy, so reading the wrong sheet could
  // not give 250.
  ASSERT_TRUE(make_workbook("sheets.xls",
                            "data = book.add_sheet('Sheet 1')\n"
                            "station = book.add_sheet('Station')\n"
                            "station.write(0, 1, 250.0)\n"
                            "station.write(1, 1, 46.5)\n"
                            "station.write(2, 1, -117.25)\n"
                            "for r, row in enumerate([('year', 'doy', 'precip'), (2005, 7, 2.5)]):\n"
                            "    for c, value in enumerate(row):\n"
                            "        data.write(r, c, value)\n"));
  ASSERT_EQ(run({"import", "sheets.TDF", "target_filename=sheets.xls"}).status, 0) << errors();
  // The columns name no sheet and their values lie on the first one, so the fields' worksheet must
  // not carry over to the data.
  EXPECT_FLOAT_EQ(stored_value(path("sheets.ZEB"), precipitation, 2005007).value, 2.5f);
  ZEB::Database_file_indexed database(path("sheets.ZEB").c_str(), ORVEX::binary_mode_read, false);
  // The database is initialized before its location record is asked for, and the pointer is
  // checked before it is used, so a missing record fails the test without ending the whole
  // program.
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  const Geolocation &where = database.get_geolocation_record()->get_geolocation();
  EXPECT_NEAR(where.elevation, 250.0, 1e-3);
  EXPECT_NEAR(where.latitude, 46.5, 1e-5);
  EXPECT_NEAR(where.longitude, -117.25, 1e-5);
}

TEST_F(Falvenor_debug_program, FieldsOnAnotherSheetLeaveTheDataSheetsRowsInPlace) {
  // An elevation on row 5 of sheet "Station"; the data sheet's headers on its first row.
  write_text(path("s.TDF"),
             "[format]\nformat_file_type=Excel\nmetadata_field:count=1\ncolumn:count=3\n[column_headers]\nrows=1\n"
             "[metadata_field:1]\nrow=5\ncol=2\nfield=ZEB_location\nlocation_variable=elevation_meters\n"
             "worksheet=Station\n"
             "[column:1]\nname=year\nsheet=Daily\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\nsheet=Daily\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=precip\nsheet=Daily\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  // Station is the first sheet here, so the data is found through the sheet=Daily of the columns
  // and not by position. The elevation's row=5 is write(4, 1) in xlwt.
  ASSERT_TRUE(make_workbook("s.xls",
                            "st = book.add_sheet('Station')\nda = book.add_sheet('Daily')\n"
                            "st.write(4, 0, 'elevation')\nst.write(4, 1, 250.0)\n"
                            "for c, name in enumerate(['year', 'doy', 'precip']):\n    da.write(0, c, name)\n"
                            "for r in range(1, 9):\n"
                            "    da.write(r, 0, 2005)\n    da.write(r, 1, r)\n    da.write(r, 2, r + 0.5)\n"));
  ASSERT_EQ(run({"import", "format_filename=s.TDF", "target_filename=s.xls", "ZEB_filename=s.ZEB"}).status, 0)
      << errors();
  // All eight days are checked, because a wrong start would show in the first ones: if row 5 of
  // Station also pushed down the start of the data on Daily, the early days would be lost while
  // the later ones still looked right.
  for (int day = 1; day <= 8; ++day) {
    SCOPED_TRACE(day);
    const tdf_test::Stored stored = stored_value(path("s.ZEB"), precipitation, 2005000 + day);
    EXPECT_FLOAT_EQ(stored.value, day + 0.5f);
    EXPECT_EQ(stored.quality, 0);
  }
  ZEB::Database_file_indexed database(path("s.ZEB").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  // Latitude and longitude were not read: no coordinates marked present, and a warning says so.
  EXPECT_EQ(database.get_geolocation_record()->get_geolocation().presence & Geolocation::geocoordinate_present, 0u);
  // The import still ends with status 0: the lack of coordinates is a warning and not a failure.
  EXPECT_NE(errors().find("warning: the station location of s.xls has no latitude and longitude"), std::string::npos)
      << errors();
}

TEST_F(Falvenor_debug_program, TheUnitsRowStandsOnTheSameRowOfItsOwnInTablesAndWorkbooks) {
  // Comma-separated year, day and minimum temperature with captions and units captions.
  const std::string description =
      "[format]\ncolumn:count=3\n[column_headers]\n@rows@delimiter_comma=true\ndelimiter_tab=false\n"
      "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\ndelimiter_tab=false\n"
      "[column:1]\nname=year\ncaption=Year\ndata_type=int16\nunits=year\nunits_caption=yr\nrecord_date=true\n"
      "[column:2]\nname=doy\ncaption=Day\ndata_type=int16\nunits=DOY\nunits_caption=DOY\nrecord_date=true\n"
      "[column:3]\nname=tmin\ncaption=Tmin\nunits_caption=deg C\ndata_type=float32\nunits=\xB0"
      "C\nprecision=1\nvariable_code=3870001\n";
  // Puts the case's header keys in place of the six characters @rows@. A workbook differs by one
  // more [format] section at the end, so both kinds of output are driven by the same header keys.
  const auto with_rows = [&](const std::string &rows, bool workbook) {
    std::string text = description;
    text.replace(text.find("@rows@"), 6, rows);
    return workbook ? text + "[format]\nformat_file_type=Excel\n" : text;
  };
  // The data is imported once with a plain one-line header. The cases below only export it, so
  // their header keys cannot change what is stored.
  write_text(path("t.TDF"), with_rows("rows=1\n", false));
  write_text(path("t.csv"), "year,doy,tmin\n2001,1,1.5\n2001,2,2.5\n");
  ASSERT_EQ(run({"import", "format_filename=t.TDF", "target_filename=t.csv", "ZEB_filename=t.ZEB"}).status, 0)
      << errors();
  struct Case {
    const char *rows;
    const char *expected;  // the header block and the first detail line
  };
  // The offset is the units row's place counted from 0 within the header block. With two rows, 0
  // puts units above captions and 1 below them, and an offset of 5 ends on the last row, the same
  // as 1. With three rows and offset 1 the captions take the last row and the first stays empty,
  // which reads as "||" for three empty cells.
  const Case cases[] = {
      {"rows=2\nunits_rows=1\nunits_row_offset=0\n", "yr|DOY|deg C\nYear|Day|Tmin\n2001|1|1.5\n"},
      {"rows=2\nunits_rows=1\nunits_row_offset=1\n", "Year|Day|Tmin\nyr|DOY|deg C\n2001|1|1.5\n"},
      {"rows=2\nunits_rows=1\nunits_row_offset=5\n", "Year|Day|Tmin\nyr|DOY|deg C\n2001|1|1.5\n"},
      {"rows=3\nunits_rows=1\nunits_row_offset=1\n", "||\nyr|DOY|deg C\nYear|Day|Tmin\n2001|1|1.5\n"},
      {"rows=2\nunits_rows=1\nunits_row_offset=0\nunits_parenthesis=true\n",
       "(yr)|(DOY)|(deg C)\nYear|Day|Tmin\n2001|1|1.5\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rows);
    // Counts the line ends of the expected text, so that both readers fetch exactly the header
    // block and the first day: 3 lines for two header rows, 4 for three.
    const int lines = static_cast<int>(std::count(c.expected, c.expected + std::strlen(c.expected), '\n'));
    write_text(path("u.TDF"), with_rows(c.rows, false));
    ASSERT_EQ(run({"export", "t.ZEB", "format_filename=u.TDF", "target_filename=u.csv"}).status, 0) << errors();
    EXPECT_EQ(csv_cells(path("u.csv"), ",", lines), c.expected);
    write_text(path("ux.TDF"), with_rows(c.rows, true));
    ASSERT_EQ(run({"export", "t.ZEB", "format_filename=ux.TDF", "target_filename=u.xls"}).status, 0) << errors();
    // The script prints whole floats as integers, 2001.0 as 2001, while 1.5 stays as it is. That
    // lets the workbook be compared with the same expected text as the comma-separated table.
    const test_support::Program_output cells = test_support::run_program(
        {"/usr/bin/python3", "-c",
         "import sys, xlrd\n"
         "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
         "def text(v):\n    return str(int(v)) if isinstance(v, float) and v == int(v) else str(v)\n"
         "for r in range(int(sys.argv[2])):\n"
         "    print('|'.join(text(v) for v in s.row_values(r)))\n",
         path("u.xls"), std::to_string(lines)});
    ASSERT_EQ(cells.status, 0) << "python3-xlrd could not read the workbook";
    EXPECT_EQ(cells.output, c.expected);
  }
}

// A compound file of xlwt, its "Workbook" stream alone (a plain BIFF8 record
// stream) and the compound file with the stream named "Book" (as Excel 5 and
// 95 name it) import alike.
TEST_F(Falvenor_debug_program, ImportsWorkbooksOfEveryStreamForm) {
  // Makes three files from one workbook. For book.xls the name field of the directory entry is
  // overwritten in place: 64 bytes of name padded with zeros and 2 bytes of length. The length is
  // 10 because Book and its terminator are five characters of two bytes. The replacement is 66
  // bytes long like the original, so nothing behind it moves. The script ends by opening all three
  // with xlrd, so a badly made file fails here and not as an import error.
  const test_support::Program_output made = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import sys, xlwt, olefile\n"
       "W = sys.argv[1]; wb = xlwt.Workbook(); ws = wb.add_sheet('S')\n"
       "for r, row in enumerate([('year', 'doy', 'tmin'), (2001, 1, 1.5), (2001, 2, -2.25)]):\n"
       "    for c, v in enumerate(row): ws.write(r, c, v)\n"
       "wb.save(W + '/c.xls')\n"
       "open(W + '/plain.xls', 'wb').write(olefile.OleFileIO(W + '/c.xls').openstream('Workbook').read())\n"
       "d = bytearray(open(W + '/c.xls', 'rb').read()); i = d.find('Workbook'.encode('utf-16-le'))\n"
       "d[i:i + 66] = ('Book'.encode('utf-16-le') + b'\\0\\0').ljust(64, b'\\0') + (10).to_bytes(2, 'little')\n"
       "open(W + '/book.xls', 'wb').write(d)\n"
       "for f in ('c', 'plain', 'book'):\n"
       "    import xlrd; assert xlrd.open_workbook(W + '/' + f + '.xls').sheet_by_index(0).cell_value(2, 2) == -2.25\n",
       folder.path().string()});
  ASSERT_EQ(made.status, 0) << "python3 (xlwt, olefile, xlrd) could not make or read the workbooks";
  write_text(path("x.TDF"),
             "[format]\nformat_file_type=Excel\ncolumn:count=3\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=tmin\ndata_type=float32\nunits=\xB0"
             "C\nvariable_code=3870001\n");
  // Plain BIFF5, 7 and 8 record streams of our own writer.
  for (const int version : {5, 7, 8}) {
    ORVEX::Excel_BIFF::Workbook book(path("biff" + std::to_string(version) + ".xls"), 2, version, std::cerr);
    ORVEX::Workbook::Sheet *sheet = book.provide_sheet(std::string("S"));
    const char *captions[] = {"year", "doy", "tmin"};
    // The cell calls take the column first and the row second, the reverse of xlwt's order in the
    // scripts.
    for (std::uint16_t c = 0; c < 3; ++c) sheet->set_text(c, 0, std::string(captions[c]));
    for (std::uint32_t r = 1; r <= 2; ++r) {
      // The dates are written as integer cells and the temperature as a number cell, so the import
      // meets both kinds in one row.
      sheet->set_integer(0, r, 2001);
      sheet->set_integer(1, r, static_cast<std::int32_t>(r));
      sheet->set_number(2, r, r == 1 ? 1.5 : -2.25, 2);
    }
    // The argument of the failure message is the writer's own reason, since the file may not exist
    // to be looked at.
    ASSERT_TRUE(book.save(false)) << book.failure();
  }
  // The same two values are expected from all six files. A database named after each file keeps
  // the results apart.
  for (const char *name : {"c", "plain", "book", "biff5", "biff7", "biff8"}) {
    SCOPED_TRACE(name);
    const std::string base = name;
    ASSERT_EQ(
        run({"import", "format_filename=x.TDF", "target_filename=" + base + ".xls", "ZEB_filename=" + base + ".ZEB"})
            .status,
        0)
        << errors();
    EXPECT_FLOAT_EQ(stored_value(path(base + ".ZEB"), 0x03870001, 2001001).value, 1.5f);
    EXPECT_FLOAT_EQ(stored_value(path(base + ".ZEB"), 0x03870001, 2001002).value, -2.25f);
  }
}

// Workbook numbers are the float32 values' shortest decimals, shown with
// their column's precision.
TEST_F(Falvenor_debug_program, WorkbookNumbersAreTheValuesShownWithTheirPrecision) {
  const std::string description =
      "[format]\nformat_file_type=Excel\ncolumn:count=4\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
      "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
      "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
      "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nprecision=1\nvariable_code=5820001\n"
      "[column:4]\nname=tmax\ndata_type=float32\nunits=\xB0"
      "C\nprecision=3\nvariable_code=2870001\n";
  write_text(path("p.TDF"), description);
  write_text(path("p.txt"), "year\tdoy\tprecip\ttmax\n2001\t1\t4.3\t-0.1\n");
  // The text description is the workbook's without its first section: everything from
  // [column_headers] on is kept, and a new [format] gives the column count without the Excel type.
  // The columns are therefore the same in both.
  write_text(path("ptext.TDF"),
             "[format]\ncolumn:count=4\n" + description.substr(description.find("[column_headers]")));
  ASSERT_EQ(run({"import", "format_filename=ptext.TDF", "target_filename=p.txt", "ZEB_filename=p.ZEB"}).status, 0)
      << errors();
  ASSERT_EQ(run({"export", "p.ZEB", "format_filename=p.TDF", "target_filename=p.xls"}).status, 0) << errors();
  const test_support::Program_output formats = test_support::run_program(
      {"/usr/bin/python3", SUITE_SOURCE_DIR "/orvex/spreadsheet/testdata/formats.py", path("p.xls")});
  ASSERT_EQ(formats.status, 0) << "python3-xlrd could not read the workbook";
  // The pair after each position is the stored number and its format. A float32 4.3 widened
  // directly to a double would read about 4.3000002; the expected number is the double nearest to
  // 4.3. The formats follow the precisions, 0.0 for 1 decimal and 0.000 for 3.
  EXPECT_NE(formats.output.find("1,2 4.2999999999999998 0.0\n1,3 -0.10000000000000001 0.000\n"), std::string::npos)
      << formats.output;  // the doubles nearest 4.3 and -0.1
  const test_support::Program_output converted =
      test_support::run_program({"libreoffice", "-env:UserInstallation=file://" + path("profile"), "--headless",
                                 "--convert-to", "csv", "--outdir", path("lo"), path("p.xls")});
  ASSERT_EQ(converted.status, 0) << "libreoffice could not convert the workbook";
  // The columns have names but no captions, so the header line is four empty cells.
  EXPECT_EQ(csv_cells(path("lo/p.csv"), ",", 2), "|||\n2001|1|4.3|-0.1\n");  // the values, without noise
}

// A failure is said once, not once per row or per pass.
TEST_F(Falvenor_debug_program, AFailureIsReportedOnce) {
  write_text(path("t.TDF"), daily_TDF);
  std::string year = "year\tdoy\tprecip\ttmax\n";
  // A full year of rows, so that a message given once per row would appear 365 times instead of
  // once.
  for (int day = 1; day <= 365; ++day) year += "2001\t" + std::to_string(day) + "\t1.5\t2.5\n";
  write_text(path("y.txt"), year);
  // A file that starts with the signature of a compound file and goes on with 600 zero bytes, so
  // it looks like a workbook and cannot be read as one. The explicit length belongs to the eight
  // signature bytes.
  write_text(path("bad.xls"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));
  write_text(path("x.TDF"), std::string(daily_TDF) + "[format]\nformat_file_type=Excel\n");
  struct Case {
    std::vector<std::string> words;
    const char *message;
  };
  // One failure is on the writing side, where the folder none does not exist, and one on the
  // reading side, where the workbook is damaged.
  const Case cases[] = {
      {{"import", "format_filename=t.TDF", "target_filename=y.txt", "ZEB_filename=none/y.ZEB"},
       "error: cannot write the ZEB database none/y.ZEB"},
      {{"import", "format_filename=x.TDF", "target_filename=bad.xls", "ZEB_filename=bad.ZEB"}, "bad.xls"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run(c.words).status, 1);
    const std::string said = errors();
    ASSERT_NE(said.find(c.message), std::string::npos) << said;
    // The first and the last place of the message are the same only when it occurs once. The line
    // count below also limits repeats in other words.
    EXPECT_EQ(said.find(c.message), said.rfind(c.message)) << said;
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 2) << said;
  }
  // The import that could not read its workbook must not leave an empty database behind.
  EXPECT_FALSE(std::filesystem::exists(path("bad.ZEB")));
}

TEST_F(Falvenor_debug_program, StationLocationFromPreambleTexts) {
  write_text(path("site.TDF"),
             "[format]\nmetadata_field:count=2\ncolumn:count=3\n[column_headers]\nrows=1\n"
             "[metadata_field:1]\nrow=1\npos=10\nwidth=0\nfield=ZEB_location\nlocation_variable=ISO 6709:2008\n"
             "[metadata_field:2]\nrow=2\npos=11\nwidth=0\nfield=ZEB_location\nlocation_variable=elevation_feet\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\n");
  // The positions count from 1: "position " has nine characters, so the coordinates begin at 10,
  // and "elevation " has ten, so the number begins at 11. The header follows the two preamble
  // lines, and the data begins on the fourth line.
  write_text(path("site.txt"),
             "position +4012.22-07500.25/\n"
             "elevation 1000\n"
             "year\tdoy\tprecip\n"
             "2003\t40\t4.5\n");
  ASSERT_EQ(run({"import", "site.TDF", "target_filename=site.txt"}).status, 0) << errors();
  EXPECT_FLOAT_EQ(stored_value(path("site.ZEB"), precipitation, 2003040).value, 4.5f);
  ZEB::Database_file_indexed database(path("site.ZEB").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  const Geolocation &where = database.get_geolocation_record()->get_geolocation();
  // The text +4012.22 is 40 degrees and 12.22 minutes, about 40.2037. Reading it as decimal
  // degrees would be far outside the tolerance.
  EXPECT_NEAR(where.latitude, 40.0 + 12.22 / 60, 1e-4);  // degrees and minutes
  // The minus sign covers degrees and minutes together: -07500.25 is -(75 + 0.25 / 60), about
  // -75.0042, so the minutes are subtracted and not added.
  EXPECT_NEAR(where.longitude, -75.0 - 0.25 / 60, 1e-4);
  EXPECT_NEAR(where.elevation, 304.8, 1e-3);  // 1000 feet
}

TEST_F(Falvenor_debug_program, YearlyFilesOnlyForYearsWithData) {
  write_text(path("daily.TDF"), std::string(daily_TDF) + "[identification]\nextension_year_digits=2\n");
  // The data touches the first day of 1999 and the last of 2001, with nothing in 2000. The year
  // between has to be skipped, while the two years at the ends must come out with their first and
  // last rows.
  write_text(path("gap.txt"), "year\tdoy\tprecip\ttmax\n1999\t1\t1.0\t5.0\n2001\t365\t2.0\t6.0\n");
  ASSERT_EQ(run({"import", "daily.TDF", "target_filename=gap.txt"}).status, 0) << errors();
  ASSERT_EQ(run({"export", "gap.ZEB", "daily.TDF", "target_filename=out.txt"}).status, 0) << errors();
  // With two year digits the extension of the target is replaced by the year: out.txt becomes
  // out.99 for 1999 and out.01 for 2001.
  EXPECT_EQ(csv_cells(path("out.99"), "\t", 2), "year|doy|Precipitation|Maximum temperature\n1999|1|1.0|5.0\n");
  EXPECT_FALSE(std::filesystem::exists(path("out.00")));
  const std::string last_year = csv_cells(path("out.01"), "\t", 400);
  // The expected last row is 17 characters long with its line end, so finding it 17 characters
  // before the end proves that nothing follows it.
  EXPECT_EQ(last_year.rfind("2001|365|2.0|6.0\n"), last_year.size() - 17) << last_year.substr(last_year.size() - 40);
}

TEST_F(Falvenor_debug_program, BadInputIsReportedByNameAndFails) {
  import_daily();
  // A file that must survive: it is the source or the target in most of the cases, and its content
  // is compared after each run.
  write_text(path("kept.txt"), "kept\n");
  struct Case {
    std::vector<std::string> words;
    const char *message;
  };
  const Case cases[] = {
      // Only the exact words run: "Import" opens nothing.
      {{"operation=Import", "daily.TDF", "target_filename=kept.txt"}, "Import"},
      {{"export", "daily.ZEB", "none.TDF", "target_filename=kept.txt"},
       "warning: Unable to find format parameters file:none.TDF"},
      {{"export", "none.ZEB", "daily.TDF", "target_filename=kept.txt"},
       "Unable to find ZEB file to export from:none.ZEB"},
      {{"import", "daily.TDF", "target_filename=none.txt"},
       "Unable to determine the file type or open a data source for the file:none.txt"},
      {{"export", "daily.ZEB", "daily.TDF", "target_filename=no/such/folder/out.txt"}, "no/such/folder/out.txt"},
      // Types the tool has no data source for.
      {{"import", "dBase.TDF", "target_filename=kept.txt"},
       "Unable to determine the file type or open a data source for the file:kept.txt"},
      {{"export", "daily.ZEB", "Lotus123.TDF", "target_filename=kept.txt"},
       "Unable to determine the file type or open a data source for the file:kept.txt"},
  };
  // The descriptions are complete apart from their file type, so the refusal can come from nothing
  // else in them.
  for (const char *type : {"dBase", "Lotus123"})
    write_text(path(std::string(type) + ".TDF"), std::string(daily_TDF) + "[format]\nformat_file_type=" + type + "\n");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.words.back());
    const test_support::Program_output result = run(c.words);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
    // Failed exports must not empty or replace the target, so this looks at the content and not
    // just at the file's existence.
    EXPECT_EQ(read_text(path("kept.txt")), "kept\n");
  }
  // An import that names no database would create one after its table, so kept.ZEB and none.ZEB
  // are the names a failed run could have left.
  EXPECT_FALSE(std::filesystem::exists(path("kept.ZEB")));
  EXPECT_FALSE(std::filesystem::exists(path("none.ZEB")));
  // Nothing half-written is left beside the targets.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder.path())) ++entries;
  // The count includes the files made by the test itself and errors.txt, so a new input file for a
  // case has to be added to it. It also catches temporary files under names that no check could
  // foresee.
  EXPECT_EQ(entries, 7u);  // daily.TDF, daily.txt, daily.ZEB, kept.txt, errors.txt, dBase.TDF, Lotus123.TDF
}

// A format description that cannot be read stops the run at once with one
// line naming it and its cause, and nothing is written; a FIFO never blocks
// (each run is timed).
TEST_F(Falvenor_debug_program, AnUnreadableFormatDescriptionIsNamedWithItsCause) {
  import_daily();
  // Opening a FIFO for reading waits until something opens it for writing, and nothing here does.
  // The link to /dev/zero is the opposite trap, an input that never ends.
  ASSERT_EQ(::mkfifo(path("fifo.TDF").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", path("device.TDF"));
  std::filesystem::create_directory(path("folder.TDF"));
  const struct {
    const char *file, *line;
  } cases[] = {
      {"fifo.TDF", "error: cannot read the format description fifo.TDF: not a regular file: a FIFO\n"},
      {"device.TDF", "error: cannot read the format description device.TDF: not a regular file: a device\n"},
      {"folder.TDF", "error: cannot read the format description folder.TDF: Is a directory\n"},
      {"none.TDF", "warning: Unable to find format parameters file:none.TDF\n"},
  };
  for (const auto &c : cases)
    for (const bool import : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + (import ? " import" : " export"));
      // The timeout command ends a hanging run after 20 seconds with its own status, 124, so the
      // check for status 1 below fails instead of the test waiting for ever.
      std::vector<std::string> words{"timeout", "20", FALVENOR_DEBUG_PROGRAM};
      if (import)
        words.insert(words.end(), {"import", c.file, "target_filename=daily.txt", "ZEB_filename=new.ZEB"});
      else
        words.insert(words.end(), {"export", "daily.ZEB", c.file, "target_filename=out.txt"});
      EXPECT_EQ(test_support::run_program(words, {false, path("errors.txt")}, folder.path().string()).status, 1);
      // The whole error text is compared, so a second line after the named cause would fail too.
      EXPECT_EQ(errors(), c.line);
      EXPECT_FALSE(std::filesystem::exists(path("out.txt")));
      EXPECT_FALSE(std::filesystem::exists(path("new.ZEB")));
    }
}

// A database or description not named is the one of the working folder;
// two are refused by name and nothing is written.
TEST_F(Falvenor_debug_program, FindsTheDatabaseAndTheDescriptionNotNamed) {
  import_daily();
  // Neither file is named. The folder holds one of each kind, which leaves no choice to make.
  ASSERT_EQ(run({"export", "target_filename=out.txt"}).status, 0) << errors();
  EXPECT_EQ(csv_cells(path("out.txt"), "\t", 2), "year|doy|Precipitation|Maximum temperature\n2001|1|0.0|12.5\n");
  std::filesystem::remove(path("out.txt"));
  // A folder or FIFO of the pattern is never taken.
  ASSERT_EQ(::mkfifo(path("fifo.TDF").c_str(), 0600), 0);
  std::filesystem::create_directory(path("folder.ZEB"));
  ASSERT_EQ(run({"export", "target_filename=out.txt"}).status, 0) << errors();
  EXPECT_TRUE(std::filesystem::exists(path("out.txt")));
  std::filesystem::remove(path("out.txt"));
  // An import goes to the database named after its table, not to the one there.
  write_text(path("again.txt"), daily_table);
  ASSERT_EQ(run({"import", "target_filename=again.txt"}).status, 0) << errors();
  // From here on the folder has two databases, again.ZEB and daily.ZEB, which the refusal further
  // down depends on.
  EXPECT_FLOAT_EQ(stored_value(path("again.ZEB"), precipitation, 2001002).value, 4.5f);
  // Two of a kind: named, never picked.
  write_text(path("other.TDF"), daily_TDF);
  // The database is named here, so the two descriptions are the one open question. The FIFO is
  // missing from the expected list although it matches the pattern.
  EXPECT_EQ(run({"export", "daily.ZEB", "target_filename=out.txt"}).status, 1);
  EXPECT_EQ(errors(),
            "error: the working folder holds more than one format description (*.TDF): daily.TDF, other.TDF; "
            "name the one to use\n");
  // The reverse case: the description is named and the databases are in doubt. The folder called
  // folder.ZEB is not listed as a candidate.
  EXPECT_EQ(run({"export", "format_filename=other.TDF", "target_filename=out.txt"}).status, 1);
  EXPECT_EQ(errors(),
            "error: the working folder holds more than one ZEB database (*.ZEB): again.ZEB, daily.ZEB; "
            "name the one to use\n");
  EXPECT_FALSE(std::filesystem::exists(path("out.txt")));
  // Naming both files settles it, with the other candidates still in the folder.
  ASSERT_EQ(run({"export", "daily.ZEB", "other.TDF", "target_filename=out.txt"}).status, 0) << errors();
  // None at all: nothing to export is a failure.
  std::filesystem::create_directory(path("empty"));
  // Runs in an empty folder below, so the database of the folder above must not be found by
  // itself. The description is named by a relative path, which leaves the database as the one
  // thing missing.
  const test_support::Program_output none =
      test_support::run_program({FALVENOR_DEBUG_PROGRAM, "export", "../daily.TDF", "target_filename=out.txt"},
                                {false, path("errors.txt")}, path("empty"));
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(errors(),
            "error: no ZEB database to export from: none is named and the working folder holds none (*.ZEB)\n");
  EXPECT_FALSE(std::filesystem::exists(path("empty/out.txt")));
}

// One rule decides whether a line gave a value column a value, for text
// tables and workbook cells and in all three builds: each case is one day of
// a daily table of minimum temperatures (-99 declared missing).
struct No_value_case {
  // Goes into the failure text, since the days alone would not tell which case broke.
  const char *what;
  const char *field;                       // the text table's field
  // Python source and not a value: it is pasted into the script, so 'n/a' needs its own quotes and
  // None is Python's None.
  const char *xlwt_cell;                   // the workbook's cell as python3-xlwt writes it; empty: none
  std::optional<float> value;              // none: the day holds no measured value
  std::optional<float> libreoffice_value;  // where LibreOffice's copy differs
};

// The position in the list is the day: the first entry is 2001001 and the fifth 2001005. Table,
// workbook and checks all count through this list in the same order, so an entry can be added
// without changing them.
const No_value_case no_value_cases[] = {
    {"an empty field, an absent cell", "", "", {}, {}},
    {"blanks, a BLANK record", "   ", "None", {}, {}},
    {"a text", "n/a", "'n/a'", {}, {}},
    {"a numeric text", " 12.5 ", "'12.5'", 12.5f, {}},
    // LibreOffice keeps the result it computes when it saves its copy.
    {"a formula without a cached number", "=6+7", "xlwt.Formula('6+7')", {}, 13.0f},
    {"the declared marker", "-99", "-99", {}, {}},
    {"0 as a real value", "0", "0.0", 0.0f, {}},
    {"a number", "2.5", "2.5", 2.5f, {}},
};

constexpr std::uint32_t min_temperature = 0x03870001;

std::string minimum_TDF(bool workbook) {
  return std::string("[format]\n") + (workbook ? "format_file_type=Excel\n" : "") +
         "column:count=3\n[data_markers]\nmissing=-99\n"
         "[column_headers]\nrows=1\ndelimiter_comma=true\ndelimiter_tab=false\n"
         "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\ndelimiter_tab=false\n"
         "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
         "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
         "[column:3]\nname=tmin\ndata_type=float32\nunits=\xB0"
         "C\nprecision=1\nvariable_code=3870001\nmissing=-99\n";
}

TEST_F(Falvenor_debug_program, EveryBuildStoresNoValueForAFieldWithoutANumber) {
  write_text(path("t.TDF"), minimum_TDF(false));
  write_text(path("w.TDF"), minimum_TDF(true));
  std::string table = "year,doy,tmin\n";
  std::string cells =
      "sheet = book.add_sheet('Sheet 1')\n"
      "for c, caption in enumerate(['year', 'doy', 'tmin']): sheet.write(0, c, caption)\n";
  int day = 0;
  for (const No_value_case &c : no_value_cases) {
    const std::string row = std::to_string(++day);
    table += "2001," + row + "," + c.field + "\n";
    cells += "sheet.write(" + row + ", 0, 2001)\nsheet.write(" + row + ", 1, " + row + ")\n";
    // For the first case no cell is written at all, which is a different input from the BLANK
    // record of the second case.
    if (*c.xlwt_cell) cells += "sheet.write(" + row + ", 2, " + c.xlwt_cell + ")\n";
  }
  write_text(path("t.csv"), table);
  ASSERT_TRUE(make_workbook("w.xls", cells));
  // LibreOffice's copy of the workbook.
  std::filesystem::create_directory(path("libreoffice"));
  // The copy goes to a folder of its own because it keeps the name w.xls and would otherwise
  // replace its source. It is renamed afterwards, so that its database becomes lo.ZEB and not
  // w.ZEB.
  const test_support::Program_output converted =
      test_support::run_program({"libreoffice", "-env:UserInstallation=file://" + path("profile"), "--headless",
                                 "--convert-to", "xls", "--outdir", path("libreoffice"), path("w.xls")},
                                {true, ""});
  ASSERT_EQ(converted.status, 0) << converted.output;
  std::filesystem::rename(path("libreoffice/w.xls"), path("lo.xls"));

  const struct {
    const char *format, *table, *how;
    bool libreoffice;
  } inputs[] = {{"t.TDF", "t.csv", "text table", false},
                {"w.TDF", "w.xls", "xlwt workbook", false},
                {"w.TDF", "lo.xls", "LibreOffice workbook", true}};
  // The operation is spelled differently: a bare word for the first program, the operation= key
  // for the other two.
  const struct {
    const char *program, *name;
    const char *operation;
  } builds[] = {{FALVENOR_DEBUG_PROGRAM, "2019 build", "import"},
                {FALVENOR_DEBUG_2016_PROGRAM, "2016 build", "operation=import"},
                {FALVENOR_PROGRAM, "2014 build", "operation=import"}};
  for (const auto &input : inputs)
    for (const auto &build : builds) {
      // The 2014 build names the database after the table.
      const std::string database = std::filesystem::path(input.table).stem().string() + ".ZEB";
      // The three builds write to the same database name for one input. Without the removal a
      // build that stored nothing could pass on the values of the one before.
      std::filesystem::remove(path(database));
      const test_support::Program_output ran =
          test_support::run_program({build.program, build.operation, "format_filename=" + path(input.format),
                                     "target_filename=" + path(input.table), "ZEB_filename=" + path(database)},
                                    {false, path("errors.txt")}, folder.path().string());
      ASSERT_EQ(ran.status, 0) << input.how << ", " << build.name << ": " << errors();
      // The count starts again for each run, so that the first case is day 1 once more.
      day = 0;
      for (const No_value_case &c : no_value_cases) {
        const tdf_test::Stored stored = stored_value(path(database), min_temperature, 2001000 + ++day);
        // The copy differs for the formula: xlwt stores no result with it, while LibreOffice saves
        // 6 + 7 as 13.
        const std::optional<float> expected = input.libreoffice && c.libreoffice_value ? c.libreoffice_value : c.value;
        const std::string seen = std::string(input.how) + ", " + build.name + ", " + c.what + ": " +
                                 std::to_string(stored.value) + " quality " + std::to_string(int(stored.quality));
        // A value must be found with quality 0 and compare exactly, which works because 12.5, 0,
        // 2.5 and 13 have no rounding in a float. A day without a value passes when it is absent
        // or has a quality of 128 or more.
        if (expected)
          EXPECT_TRUE(stored.found && stored.quality == 0 && stored.value == *expected) << seen;
        else
          EXPECT_FALSE(stored.found && stored.quality < 128) << seen;
      }
    }
}

TEST_F(Falvenor_debug_program, AnXlsTargetIsAlwaysAWorkbook) {
  import_daily();
  // A description of no file type: the .xls name makes a workbook that the outside readers open.
  ASSERT_EQ(run({"export", "daily.ZEB", "daily.TDF", "target_filename=named.xls"}).status, 0) << errors();
  // Row 1 is the first day, below the header in row 0. A text table under an .xls name would
  // already fail when xlrd opens it.
  const test_support::Program_output cells =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import sys, xlrd\n"
                                 "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "print('|'.join(str(v) for v in sheet.row_values(1)))\n",
                                 path("named.xls")});
  ASSERT_EQ(cells.status, 0) << "python3-xlrd could not read the workbook";
  EXPECT_EQ(cells.output, "2001.0|1.0|0.0|12.5\n");
  const test_support::Program_output converted =
      test_support::run_program({"libreoffice", "-env:UserInstallation=file://" + path("profile"), "--headless",
                                 "--convert-to", "csv", "--outdir", path("lo"), path("named.xls")});
  ASSERT_EQ(converted.status, 0) << "libreoffice could not convert the workbook";
  EXPECT_EQ(csv_cells(path("lo/named.csv"), ",", 2), "year|doy|Precipitation|Maximum temperature\n2001|1|0|12.5\n");

  // So does one of the text file type; under another name it writes its text table.
  write_text(path("text.TDF"), std::string(daily_TDF) + "[format]\nformat_file_type=text\n");
  ASSERT_EQ(run({"export", "daily.ZEB", "text.TDF", "target_filename=text.xls"}).status, 0) << errors();
  // The bytes are looked at directly: these four open a compound file, while a text table would
  // begin with year.
  EXPECT_EQ(read_text(path("text.xls")).substr(0, 4), "\xD0\xCF\x11\xE0");  // a compound file
  ASSERT_EQ(run({"export", "daily.ZEB", "text.TDF", "target_filename=out.txt"}).status, 0) << errors();
  // The same description under a .txt name must give text. The nine characters are two captions
  // with a tab after each.
  EXPECT_EQ(read_text(path("out.txt")).substr(0, 9), "year\tdoy\t");
}

// The mode a written file gets: a new one 0666 less the umask, a replaced one its own.
TEST_F(Falvenor_debug_program, WrittenFilesHaveTheModesOfNewOrReplacedFiles) {
  import_daily();
  struct Writer {
    const char *name;
    std::vector<std::string> words;
    const char *target;
  };
  // One writer for each kind of file the program leaves: text, workbook and database. All of them
  // run against the same list of modes.
  const Writer writers[] = {
      {"text table", {"export", "daily.ZEB", "daily.TDF", "target_filename=out.txt"}, "out.txt"},
      {"workbook", {"export", "daily.ZEB", "daily.TDF", "target_filename=out.xls"}, "out.xls"},
      {"database",
       {"import", "ZEB_filename=out.ZEB", "format_filename=daily.TDF", "target_filename=daily.txt"},
       "out.ZEB"},
  };
  for (const Writer &writer : writers)
    for (const test_support::File_mode_case &c : test_support::file_mode_cases) {
      SCOPED_TRACE(testing::Message() << writer.name << " umask " << std::oct << c.umask << " old "
                                      << c.old_mode.value_or(0));
      // Removes what the previous case left, so that a case without an old mode really creates a
      // new file.
      std::filesystem::remove(path(writer.target));
      if (c.old_mode) {
        // The old file is a real database when the target is one, since the import is told to
        // write to it by name. For the tables a line of text is enough.
        if (std::string(writer.target) == "out.ZEB")
          std::filesystem::copy_file(path("daily.ZEB"), path(writer.target));
        else
          write_text(path(writer.target), "old\n");
        ::chmod(path(writer.target).c_str(), *c.old_mode);
      }
      // The mask belongs to the process and is inherited by the program it starts. It is set after
      // the old file is prepared and restored before the first assertion, which could otherwise
      // leave the test with the changed mask in force.
      const mode_t before = ::umask(c.umask);
      const int status = run(writer.words).status;
      ::umask(before);
      ASSERT_EQ(status, 0) << errors();
      struct stat written {};
      ASSERT_EQ(::stat(path(writer.target).c_str(), &written), 0);
      // Drops the file type from the mode and keeps the permission bits together with the set-id
      // and sticky bits.
      EXPECT_EQ(written.st_mode & 07777, c.expected);
    }
}

TEST_F(Falvenor_debug_program, ADescriptionWithAFaultyLineIsRefusedAndNothingWritten) {
  write_text(path("v.csv"), "year,doy,tmin\n2001,1,1.5\n");
  const std::string sound = minimum_TDF(false);
  const struct {
    const char *what, *line, *replacement, *message;
  } cases[] = {
      {"a data type misspelt", "data_type=float32", "data_type=flaot32", ": line 25: \"data_type=flaot32\""},
      {"a code that is no number", "variable_code=3870001", "variable_code=38x70001",
       ": line 28: \"variable_code=38x70001\""},
      {"a key misspelt", "precision=1", "precison=1", ": line 27: unknown key \"precison\" in [column:3]"},
      {"a units label that names no units",
       "units=\xB0"
       "C",
       "units=deg Kelvin", ": line 26: \"units=deg Kelvin\": the units label names no units"},
  };
  for (const auto &c : cases) {
    std::string text = sound;
    // The search includes the line end, so it finds the complete end of a line and not the start
    // of a longer one. The line end itself is not replaced, and the line numbers in the messages
    // therefore stay those of the sound text.
    text.replace(text.find(std::string(c.line) + "\n"), std::string(c.line).size(), c.replacement);
    write_text(path("bad.TDF"), text);
    const test_support::Program_output ran =
        run({"import", "format_filename=bad.TDF", "target_filename=v.csv", "ZEB_filename=bad.ZEB"});
    EXPECT_EQ(ran.status, 1) << c.what;
    // The file name is joined to the message, so name, line number and offending text have to
    // stand together.
    EXPECT_NE(errors().find(std::string("bad.TDF") + c.message), std::string::npos) << c.what << ": " << errors();
    EXPECT_FALSE(std::filesystem::exists(path("bad.ZEB"))) << c.what;
  }
  // Random bytes, imported and exported: nothing is written.
  std::string bytes;
  // Repeatable bytes instead of random ones. The factor is odd, so 256 steps in a row pass through
  // every byte value, zero bytes and line ends included.
  for (int i = 0; i < 2000; ++i) bytes += static_cast<char>((i * 7919 + 13) % 256);
  write_text(path("garbage.TDF"), bytes);
  EXPECT_EQ(run({"import", "format_filename=garbage.TDF", "target_filename=v.csv", "ZEB_filename=g.ZEB"}).status, 1);
  EXPECT_NE(errors().find("garbage.TDF: line 1: "), std::string::npos) << errors();
  EXPECT_FALSE(std::filesystem::exists(path("g.ZEB")));
  write_text(path("t.TDF"), sound);
  // The sound description must still import. It also provides t.ZEB, so the export that follows
  // can fail only because of its description.
  ASSERT_EQ(run({"import", "format_filename=t.TDF", "target_filename=v.csv", "ZEB_filename=t.ZEB"}).status, 0)
      << errors();
  EXPECT_EQ(run({"export", "t.ZEB", "garbage.TDF", "target_filename=out.txt"}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(path("out.txt")));
  // A UTF-8 degree sign reads as the Latin-1 one: the values keep their units.
  std::string utf8 = sound;
  // The 8 replaced bytes are the six of "units=", the degree sign and the C. In UTF-8 the sign
  // takes two bytes, so the text grows by one.
  utf8.replace(utf8.find("units=\xB0"
                         "C"),
               8,
               "units=\xC2\xB0"
               "C");
  write_text(path("u8.TDF"), utf8);
  ASSERT_EQ(run({"import", "format_filename=u8.TDF", "target_filename=v.csv", "ZEB_filename=u8.ZEB"}).status, 0)
      << errors();
  ZEB::Database_file_indexed database(path("u8.ZEB").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  const ZEB::Time_query_single_date day(2001001, 0x1900, ZEB::Time_query::at);
  std::uint32_t units = 0;
  ORVEX::Quality_clad quality(ORVEX::quality_missing);
  // The value alone would not show a misread degree sign, since 1.5 could be stored under the
  // wrong units. The query therefore returns the units as well, and both are compared.
  EXPECT_FLOAT_EQ(database.get_value(0x20, min_temperature, day, units, quality), 1.5f);
  EXPECT_EQ(units, 0x0100u);
}

// The entry hands its words to the run and its streams to what the run says.
TEST(Falvenor_debug_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsErrorStream) {
  // The entry is called here as a function and not as a program, with words that begin at the
  // operation and hold no program name.
  test_support::expect_entry_cases(Falvenor::run_2019,
                                   {
                                       {{"import", "format_filename=missing.TDF", "target_filename=t.txt"},
                                        1,
                                        "warning: Unable to find format parameters file:missing.TDF"},
                                       {{"export"}, 1, "error: no ZEB database to export from"},
                                   });
}

}  // namespace

namespace {

// What the tool cannot take ends the run before anything is read or
// written: a word it does not take, a response file it cannot read, no
// format description.
TEST_F(Falvenor_debug_program, WhatItCannotTakeIsRefusedByNameBeforeAnythingIsWritten) {
  import_daily();
  // A folder with the right extension, so that the name alone does not make it a response file.
  std::filesystem::create_directory(path("folder.rsp"));
  const struct {
    std::vector<std::string> words;
    const char *said;
  } cases[] = {
      {{"export", "--bogus", "target_filename=o1.csv"}, "\"--bogus\" is no word Falvenor_debug takes"},
      {{"export", "o2.csv"}, "\"o2.csv\" is no word Falvenor_debug takes"},
      {{"import", "v.csv"}, "\"v.csv\" is no word Falvenor_debug takes"},
      {{"--response=nosuch.rsp", "target_filename=o3.csv"}, "response file cannot be read: nosuch.rsp"},
      {{"--response=folder.rsp", "target_filename=o4.csv"}, "response file is not a regular file: folder.rsp"},
  };
  // The table exists, so v.csv is refused for being a bare word and not for being absent. Bare
  // words ending in .ZEB and .TDF are taken elsewhere in these tests; a table needs its
  // target_filename key.
  write_text(path("v.csv"), "x\n");
  for (const auto &c : cases) {
    const test_support::Program_output ran = run(c.words);
    EXPECT_EQ(ran.status, 1) << c.words[1];
    // Standard output is where an export without a target writes its table, so a refusal has to
    // leave it empty.
    EXPECT_EQ(ran.output, "") << c.words[1];
    EXPECT_NE(errors().find(c.said), std::string::npos) << errors();
  }
  for (const char *name : {"o1.csv", "o2.csv", "o3.csv", "o4.csv"}) EXPECT_FALSE(std::filesystem::exists(path(name)));
  // No format description named and none in the working folder.
  std::filesystem::remove(path("daily.TDF"));
  // The database is still in the folder, which leaves the description as the one thing missing.
  EXPECT_EQ(run({"export", "target_filename=o5.csv"}).status, 1);
  EXPECT_NE(errors().find("error: no format description to export with: none is named and the working folder holds "
                          "none (*.TDF)"),
            std::string::npos)
      << errors();
}

// The searches of the working folder go down into its folders as the
// depth and recursion options say.
TEST_F(Falvenor_debug_program, TheDepthOptionsSearchTheFoldersBelow) {
  import_daily();
  std::filesystem::create_directories(path("sub/deeper"));
  // The database now lies two folders down and the description stays at the top. A depth of 2 or
  // an unlimited descent reaches it; a depth of 1 stops in sub, and -d by itself does not make the
  // search descend.
  std::filesystem::rename(path("daily.ZEB"), path("sub/deeper/daily.ZEB"));
  const struct {
    const char *option;
    int status;
  } cases[] = {{"--maxdepth=2", 0}, {"--recursion=descendent", 0}, {"--maxdepth=1", 1}, {"-d", 1}};
  for (const auto &c : cases) {
    // Without this a table from an earlier option would make a failed search look successful.
    std::filesystem::remove(path("o.txt"));
    EXPECT_EQ(run({"export", c.option, "target_filename=o.txt"}).status, c.status) << c.option << ": " << errors();
    EXPECT_EQ(std::filesystem::exists(path("o.txt")), c.status == 0) << c.option;
  }
  // The last option of the list fails, so no table is left, and the next run proves that the files
  // are still there to be found.
  EXPECT_EQ(read_text(path("o.txt")).empty(), true);
  EXPECT_EQ(run({"export", "--maxdepth=2", "target_filename=o.txt"}).status, 0);
  EXPECT_NE(read_text(path("o.txt")).find("2001"), std::string::npos);
}

}  // namespace

namespace {

// Every search option the help offers is taken: the depth-first switch
// alone or with a value, the recursion up and down, the depth limits; a
// value the search cannot take is refused by name, and a search whose
// depth limits left the file out says so.
TEST_F(Falvenor_debug_program, SearchOptionsAreTakenOrRefusedByName) {
  import_daily();
  std::filesystem::create_directories(path("sub/deeper/deepest"));
  std::filesystem::rename(path("daily.ZEB"), path("sub/a.ZEB"));
  // The tree now has daily.TDF at the top, a.ZEB one level down and b.ZEB two levels down. From
  // the top, a limit of 1 sees one database and a limit of 2 would see both.
  std::filesystem::copy_file(path("sub/a.ZEB"), path("sub/deeper/b.ZEB"));
  struct Case {
    std::vector<std::string> words;
    const char *working_folder;  // below the test's folder
    int status;
    // Holds two kinds of text: with status 0 it is the path of the expected table below the test's
    // folder, otherwise a part of the error message.
    std::string message;  // in the errors; for a run that succeeds, the table it writes
  } cases[] = {
      {{"-d=1", "--maxdepth=1"}, ".", 0, "o.csv"},
      {{"--depth", "--maxdepth=1"}, ".", 0, "o.csv"},
      {{"-d", "--maxdepth=1"}, ".", 0, "o.csv"},
      {{"--depth=0", "--recursion=descendent", "--maxdepth=1"}, ".", 0, "o.csv"},
      // Up from sub/deeper: sub/a.ZEB one level up, the description two.
      {{"--recursion=ascendent", "--maxdepth=2", "--mindepth=1"}, "sub/deeper", 0, "sub/deeper/o.csv"},
      {{"--recursion=superdirectory", "--mindepth=1"},
       "sub/deeper/deepest",
       1,
       "the working folder holds more than one ZEB database (*.ZEB): ../b.ZEB, ../../a.ZEB"},
      {{"--maxdepth=abc"}, ".", 1, "--maxdepth=abc: a depth is a whole number from 0 to 255"},
      {{"--maxdepth=-1"}, ".", 1, "--maxdepth=-1: a depth is a whole number from 0 to 255"},
      {{"--mindepth=256"}, ".", 1, "--mindepth=256: a depth is a whole number from 0 to 255"},
      {{"-d=yes"}, ".", 1, "-d=yes: the depth-first switch is 1 or 0"},
      {{"--recursion=sideways"},
       ".",
       1,
       "--recursion=sideways: the recursion is descendent, subdirectory, ascendent or superdirectory"},
      {{"--maxdepth=2", "--mindepth=2"},
       ".",
       1,
       "no format description to export with: none is named and the working folder holds none (*.TDF); the "
       "search's --mindepth leaves out daily.TDF"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    // Builds its own command line instead of using run(), because the working folder changes from
    // case to case. The table lands in that folder, hence sub/deeper/o.csv for the search that
    // starts there.
    std::vector<std::string> argv{FALVENOR_DEBUG_PROGRAM, "export", "target_filename=o.csv"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const test_support::Program_output ran =
        test_support::run_program(argv, {false, path("errors.txt")}, path(c.working_folder));
    EXPECT_EQ(ran.status, c.status) << errors();
    if (c.status == 0) {
      EXPECT_TRUE(std::filesystem::exists(path(c.message))) << errors();
      // Several cases write the same o.csv, so it is removed to make the next one prove its own.
      std::filesystem::remove(path(c.message));
    } else {
      EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
      // A known option with a bad value must be explained as such and not turned away as an
      // unknown word.
      EXPECT_EQ(errors().find("is no word"), std::string::npos) << errors();
    }
  }
}

// Records that do not follow the beginning-of-file record are no database:
// the export names the file and writes no table.
TEST_F(Falvenor_debug_program, AFileThatDoesNotBeginAsADatabaseIsNotExported) {
  import_daily();
  const std::string whole = read_text(path("daily.ZEB"));
  // Cuts the first eight bytes and keeps the rest, so the file still holds the records of a real
  // database but no longer begins like one. The .ZEB name is kept, which leaves the content as the
  // reason for the refusal.
  write_text(path("nobof.ZEB"), whole.substr(8));
  EXPECT_EQ(run({"export", "nobof.ZEB", "daily.TDF", "target_filename=o.txt"}).status, 1);
  EXPECT_NE(errors().find("nobof.ZEB: it is not a ZEB database (it does not begin with the beginning-of-file record)"),
            std::string::npos)
      << errors();
  EXPECT_FALSE(std::filesystem::exists(path("o.txt")));
}

}  // namespace
