#include "programs/Sorrivane/engine/report_format_TDF_set.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/testdata/model_output.h"

namespace {

namespace fs = std::filesystem;
using Record = Verdano::Report_formats_parameters;
using Sorrivane::Format_file_type;
// The tests write the descriptions as a console run does.
constexpr ORVEX::Document_save::Waiting console = ORVEX::Document_save::Waiting::with_line;

std::string slurp(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text without the writing program's build date, which changes with
// every build day.
std::string without_build_date(const std::string &text) {
  std::istringstream lines(text);
  std::string kept, line;
  while (std::getline(lines, line))
    if (!line.starts_with("program=")) kept += line + '\n';
  return kept;
}

// A report format with the cases the descriptions tell apart: a calendar
// column, a display date, qualified codes, a crop name, a code no table
// lists, and two soil-profile spreadsheets.
void fill_fixture(Record &record) {
  const uint32_t daily[] = {0x80030001, 0x80030002, 0x80250021, 0x80210004, 0x8021000e};
  const uint32_t season[] = {0x80210000, 0x80210010, 0x89210040, 0x8d250021, 0x8d250001, 0xdeadbeef};
  for (std::size_t i = 0; i < std::size(daily); ++i) record.daily.codes[i + 1] = daily[i];
  for (std::size_t i = 0; i < std::size(season); ++i) record.growing_season.codes[i + 1] = season[i];
  record.daily.count = static_cast<int16_t>(std::size(daily));
  record.growing_season.count = static_cast<int16_t>(std::size(season));
  record.spreadsheets[10] = true;  // water_content
  record.spreadsheets[13] = true;  // salt: no description
  record.spreadsheets[1] = true;   // ammonium
}

class Report_format_TDF_set : public ::testing::Test {
protected:
  fs::path make(int32_t file_type) {
    Record record;
    fill_fixture(record);
    Sorrivane::Report_format_TDF_set set = Sorrivane::build(record, file_type);
    const fs::path format = folder.path() / "plots.FMT";
    EXPECT_TRUE(Sorrivane::write(set, format.string(), console).empty());
    return folder.path() / "plots";
  }
  test_support::Temporary_folder folder;
};

TEST(Report_format_header_text, WordsQuotedPerLineAndQualification) {
  EXPECT_EQ(Sorrivane::header_text("Daytime vapor pressure deficit", 0x89210040),
            R"x("Daytime","vapor","pressure","deficit","")x");
  EXPECT_EQ(Sorrivane::header_text("Above ground biomass_(drywt)", 0x80250021),
            R"x("Above","ground","biomass (drywt)")x");
  EXPECT_EQ(Sorrivane::header_text("Total (above ground) biomass production", 0x8d250021),
            R"x("Total","(above","ground)","biomass","production","")x");
  EXPECT_EQ(Sorrivane::header_text("Nitrogen applied", 0x85520001), R"x("Nitrogen","applied","cum(timestep)")x");
  EXPECT_EQ(Sorrivane::header_text("Say \"hi\"", 0x81000000), R"x("Say","""hi""","avg")x");
}

TEST_F(Report_format_TDF_set, GoldenTextAndExcelSets) {
  for (const auto &[type, name] :
       {std::pair{int32_t{Format_file_type::text}, "text"}, std::pair{int32_t{Format_file_type::Excel}, "Excel"}}) {
    const fs::path made = make(type);
    std::vector<std::string> files;
    for (const auto &entry : fs::directory_iterator(made)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"ammonium.tdf", "daily.tdf", "season.tdf", "water_content.tdf"}))
        << name;
    for (const std::string &file : files) {
      const fs::path golden = fs::path(TESTDATA_DIR) / name / file;
      if (std::getenv("SORRIVANE_REGENERATE")) {
        fs::create_directories(golden.parent_path());
        fs::copy_file(made / file, golden, fs::copy_options::overwrite_existing);
      }
      EXPECT_EQ(without_build_date(slurp(made / file)), without_build_date(slurp(golden))) << name << "/" << file;
    }
    fs::remove_all(made);
  }
}

TEST_F(Report_format_TDF_set, DescriptionsReadBackByTheTabularFormat) {
  const fs::path made = make(Format_file_type::text);
  KD_common_tabular_file_format older;
  ASSERT_TRUE(ORVEX::VV_File((made / "season.tdf").c_str()).get(older));
  EXPECT_EQ(older.format_file_type.get_int32(), Format_file_type::text);
  ASSERT_EQ(older.columns.count(), 6u);
  auto *planting = dynamic_cast<KD_common_tabular_file_format::Column *>(older.column_at(1));
  ASSERT_NE(planting, nullptr);
  EXPECT_EQ(planting->variable_code, 0x80210020u);
  EXPECT_EQ(planting->data_type.get_int32(), ORVEX::Data_type_clad::date);
  EXPECT_EQ(planting->width, 10);
  auto *unknown = dynamic_cast<KD_common_tabular_file_format::Column *>(older.column_at(5));
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->caption, "deadbeef");

  KD_tabular_file_format newest;
  ASSERT_TRUE(ORVEX::VV_File((made / "daily.tdf").c_str()).get(newest));
  ASSERT_EQ(newest.columns.count(), 5u);
  auto *year = dynamic_cast<KD_tabular_file_format::Column *>(newest.column_at(0));
  ASSERT_NE(year, nullptr);
  EXPECT_EQ(year->variable_code, 0x80030001u);
  EXPECT_TRUE(year->is_timestamp());

  KD_common_tabular_file_format profile;
  ASSERT_TRUE(ORVEX::VV_File((made / "water_content.tdf").c_str()).get(profile));
  ASSERT_EQ(profile.columns.count(), 4u + 1u + 48u);
  auto *last = dynamic_cast<KD_common_tabular_file_format::Column *>(profile.column_at(52));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->variable_code, 0xc0111130u);
  EXPECT_EQ(last->caption, "48");
}

TEST_F(Report_format_TDF_set, EmptyFormatMakesTheFolderOnly) {
  Record record;
  Sorrivane::Report_format_TDF_set set = Sorrivane::build(record, Format_file_type::text);
  EXPECT_TRUE(Sorrivane::write(set, (folder.path() / "empty.FMT").string(), console).empty());
  EXPECT_TRUE(fs::is_directory(folder.path() / "empty"));
  EXPECT_TRUE(fs::is_empty(folder.path() / "empty"));
}

TEST_F(Report_format_TDF_set, SecondCreationReplacesItsFilesAndKeepsOthers) {
  const fs::path made = make(Format_file_type::Excel);
  std::ofstream(made / "notes.txt") << "mine";
  std::ofstream(made / "daily.tdf") << "old";
  make(Format_file_type::text);
  EXPECT_EQ(slurp(made / "notes.txt"), "mine");
  EXPECT_NE(slurp(made / "daily.tdf").find("format_file_type=text"), std::string::npos);
}

// A second creation from the same report format changes no description, so
// it writes none: those with a non-ASCII unit (daily.tdf: "m²/m²") keep their
// bytes, time and inode as the others do. A changed one is written once,
// whole, in UTF-8, and no working file stays in the folder or in the
// temporary folder.
TEST_F(Report_format_TDF_set, ACreationThatChangesNothingWritesNothing) {
  test_support::Environment_override environment;
  fs::create_directories(folder.path() / "tmp");
  environment.set("TMPDIR", folder / "tmp");
  const fs::path made = make(Format_file_type::text);
  ASSERT_NE(slurp(made / "daily.tdf").find("units=m\xC2\xB2/m\xC2\xB2\n"), std::string::npos);
  struct Seen {
    std::string bytes;
    fs::file_time_type time;
    ino_t inode;
  };
  const auto seen = [&](const std::string &name) {
    struct stat st {};
    EXPECT_EQ(::stat((made / name).c_str(), &st), 0) << name;
    return Seen{slurp(made / name), fs::last_write_time(made / name), st.st_ino};
  };
  const char *names[] = {"ammonium.tdf", "daily.tdf", "season.tdf", "water_content.tdf"};
  std::map<std::string, Seen> before;
  const fs::file_time_type long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  for (const char *name : names) {
    fs::last_write_time(made / name, long_ago);
    before[name] = seen(name);
  }
  std::ofstream(made / "season.tdf", std::ios::app) << "changed=by hand\n";
  make(Format_file_type::text);
  for (const char *name : names) {
    SCOPED_TRACE(name);
    const Seen after = seen(name);
    EXPECT_EQ(after.bytes, before[name].bytes);
    if (std::string_view(name) == "season.tdf") {
      EXPECT_NE(after.time, long_ago);
      continue;
    }
    EXPECT_EQ(after.time, long_ago);
    EXPECT_EQ(after.inode, before[name].inode);
  }
  std::vector<std::string> listed;
  for (const auto &entry : fs::directory_iterator(made)) listed.push_back(entry.path().filename().string());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, std::vector<std::string>(std::begin(names), std::end(names)));
  EXPECT_TRUE(fs::is_empty(folder.path() / "tmp"));
}

// The descriptions are made from the report format: a link at a
// description's path is replaced (the file it names stays as it was), and a
// file of its name in other letter case stays byte for byte beside it.
TEST_F(Report_format_TDF_set, ADescriptionReplacesALinkAtItsPathAndLeavesAFileOfOtherCase) {
  fs::create_directories(folder.path() / "plots");
  std::ofstream(folder.path() / "outside.tdf") << "OUTSIDE\n";
  fs::create_symlink(folder.path() / "outside.tdf", folder.path() / "plots/daily.tdf");
  std::ofstream(folder.path() / "plots/SEASON.TDF") << "my notes\n";
  const fs::path made = make(Format_file_type::text);
  EXPECT_EQ(slurp(folder.path() / "outside.tdf"), "OUTSIDE\n");
  EXPECT_FALSE(fs::is_symlink(made / "daily.tdf"));
  EXPECT_EQ(slurp(made / "SEASON.TDF"), "my notes\n");
  for (const char *name : {"daily.tdf", "season.tdf"})
    EXPECT_NE(slurp(made / name).find("format_file_type=text"), std::string::npos) << name;
}

TEST_F(Report_format_TDF_set, UnwritableFolderAndFileAreNamed) {
  Record record;
  fill_fixture(record);
  // The folder's place is taken by a file.
  std::ofstream(folder.path() / "blocked") << "x";
  Sorrivane::Report_format_TDF_set set = Sorrivane::build(record, Format_file_type::text);
  std::vector<std::string> failures = Sorrivane::write(set, (folder.path() / "blocked.FMT").string(), console);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("blocked"), std::string::npos);
  // A folder in a description's place is named with its cause.
  fs::create_directories(folder.path() / "taken/daily.tdf");
  Sorrivane::Report_format_TDF_set taken = Sorrivane::build(record, Format_file_type::text);
  failures = Sorrivane::write(taken, (folder.path() / "taken.FMT").string(), console);
  EXPECT_EQ(failures, std::vector<std::string>{"cannot write " + (folder.path() / "taken/daily.tdf").string() +
                                               ": Is a directory"});

  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  // A read-only description is named and left as it was; the others are written.
  const fs::path made = folder.path() / "plots";
  fs::create_directories(made);
  std::ofstream(made / "daily.tdf") << "kept";
  fs::permissions(made / "daily.tdf", fs::perms::owner_read);
  Sorrivane::Report_format_TDF_set again = Sorrivane::build(record, Format_file_type::text);
  failures = Sorrivane::write(again, (folder.path() / "plots.FMT").string(), console);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "cannot write " + (made / "daily.tdf").string() + ": Permission denied");
  EXPECT_EQ(slurp(made / "daily.tdf"), "kept");
  EXPECT_TRUE(fs::exists(made / "season.tdf"));
  fs::permissions(made / "daily.tdf", fs::perms::owner_all);
}

}  // namespace

namespace {

// A small daily output database of ours (written by the tabular convertor
// from a text table) exported through the text and Excel daily.tdf of a
// report format, both read back by outside readers.
TEST_F(Report_format_TDF_set, TheTabularConvertorExportsThroughTheDailyDescriptions) {
  const fs::path work = folder.path();
  tdf_test::write_text(work / "import.TDF",
                       "[format]\ndescription=daily output\ncolumn:count=5\n[data_markers]\nmissing=-99\n"
                       "[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
                       "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
                       "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
                       "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nprecision=2\nvariable_code=85000001\n"
                       "ZEB_record_code=20\n"
                       "[column:4]\nname=lai\ndata_type=float32\nprecision=2\nvariable_code=80210004\n"
                       "ZEB_record_code=20\n"
                       "[column:5]\nname=tavg\ndata_type=float32\nprecision=2\nvariable_code=01870001\n"
                       "ZEB_record_code=20\n");
  tdf_test::write_text(work / "daily.txt",
                       "year\tdoy\tprecip\tlai\ttavg\n2001\t1\t0.5\t1.25\t-3.5\n2001\t2\t3\t1.5\t2\n");
  ASSERT_EQ(tdf_test::run_convertor({"import", (work / "daily.txt").string(), (work / "daily.ZEB").string(),
                                     (work / "import.TDF").string()})
                .result,
            0);
  Record record;
  const uint32_t daily[] = {0x80030001, 0x80030002, 0x85000001, 0x80210004, 0x01870001};
  for (std::size_t i = 0; i < std::size(daily); ++i) record.daily.codes[i + 1] = daily[i];
  record.daily.count = static_cast<int16_t>(std::size(daily));
  for (const auto &[type, name] :
       {std::pair{int32_t{Format_file_type::text}, "text"}, std::pair{int32_t{Format_file_type::Excel}, "excel"}}) {
    Sorrivane::Report_format_TDF_set set = Sorrivane::build(record, type);
    ASSERT_TRUE(Sorrivane::write(set, (work / (std::string(name) + ".FMT")).string(), console).empty());
  }
  // Python reads the descriptions as UTF-8 parameter files.
  const test_support::Program_output parsed = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import configparser, sys\n"
       "for name in sys.argv[1:]:\n"
       "    c = configparser.ConfigParser(interpolation=None, strict=False)\n"
       "    c.read(name, encoding='utf-8')\n"
       "    print(c['column:4']['units_caption'], c['column:5']['units_caption'], c['column_headers']['rows'])\n",
       (work / "text/daily.tdf").string(), (work / "excel/daily.tdf").string()});
  ASSERT_EQ(parsed.status, 0) << "python3 could not read the descriptions";
  EXPECT_EQ(parsed.output, "m\u00B2/m\u00B2 \u00B0C 2\nm\u00B2/m\u00B2 \u00B0C 4\n");

  // The database exported through a description, the table read back by
  // Python: what the script prints.
  const auto exported = [&](const char *table, const char *description, const char *script) {
    const tdf_test::Run run = tdf_test::run_convertor(
        {"export", (work / "daily.ZEB").string(), (work / table).string(), (work / description).string()});
    EXPECT_FALSE(run.error) << run.errors;
    const test_support::Program_output read =
        test_support::run_program({"/usr/bin/python3", "-c", script, (work / table).string()});
    EXPECT_EQ(read.status, 0) << "python3 could not read " << table;
    return read.output;
  };
  // The text table: its caption row, its units row, then one line per day
  // of the record's year; days without a value are left empty, never 0.
  EXPECT_EQ(exported("table.csv", "text/daily.tdf",
                     "import csv, sys\n"
                     "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                     "    for row in list(csv.reader(f))[:5]:\n"
                     "        print('|'.join(field.strip() for field in row))\n"),
            "Year|Day of year|Precipitation cum(timestep)|Leaf area index|Air temperature average avg\n"
            "yr|DOY|mm|m\u00B2/m\u00B2|\u00B0C\n"
            "2001|1|0.50|1.25|-3.50\n"
            "2001|2|3.00|1.50|2.00\n"
            "2001|3|||\n");
  // The workbook, cell by cell (python3-xlrd): the captions on rows 6 to 8
  // (their lines from the bottom), the units on row 9, the days from row 12.
  EXPECT_EQ(exported("table.xls", "excel/daily.tdf",
                     "import sys, xlrd\n"
                     "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                     "for r in range(5, 13):\n"
                     "    print(r + 1, '|'.join(str(s.cell_value(r, c)) for c in range(5)))\n"),
            "6 |Day||Leaf|Air temperature\n"
            "7 |of|Precipitation|area|average\n"
            "8 Year|year|cum(timestep)|index|avg\n"
            "9 yr|DOY|mm|m\u00B2/m\u00B2|\u00B0C\n"
            "10 ||||\n"
            "11 ||||\n"
            "12 2001.0|1.0|0.5|1.25|-3.5\n"
            "13 2001.0|2.0|3.0|1.5|2.0\n");
}

// ---- What the model writes, read through the report formats ----------------

// The model's daily output exported through the text and the Excel daily
// descriptions of a report format, each table read back by an outside
// reader: every row's date parts are the day's and every value is the one
// the model wrote.
TEST(Handover, ReportFormatsExportTheModelsDailyOutputValueByValue) {
  test_support::Temporary_folder folder;
  const fs::path work = folder.path();
  const fs::path daily = model_output::run_stand_in_model(work);
  const auto written = model_output::valid_daily_values(daily);
  const uint32_t values[] = {0x80250021, 0x80210004, 0x85510001};  // biomass, LAI, irrigation
  Record record;
  const uint32_t codes[] = {0x80030001, 0x80030002, 0x80030003, 0x80030004, values[0], values[1], values[2]};
  for (std::size_t i = 0; i < std::size(codes); ++i) record.daily.codes[i + 1] = codes[i];
  record.daily.count = static_cast<int16_t>(std::size(codes));
  const char *const csv_rows =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "    for row in list(csv.reader(f))[2:]:\n"
      "        print(' '.join(field.strip() or 'none' for field in row))\n";
  const struct {
    int32_t type;
    const char *name, *table, *script;
    bool older_units = false;  // the date columns' units "-", as descriptions written before had them
  } forms[] = {
      {Format_file_type::text, "text", "table.csv", csv_rows},
      {Format_file_type::text, "older", "older.csv", csv_rows, true},
      {Format_file_type::Excel, "excel", "table.xls",
       "import sys, xlrd\n"
       "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
       "for r in range(11, s.nrows):\n"
       "    print(' '.join(str(s.cell_value(r, c)) or 'none' for c in range(7)))\n"},
  };
  for (const auto &form : forms) {
    SCOPED_TRACE(form.name);
    Sorrivane::Report_format_TDF_set set = Sorrivane::build(record, form.type);
    const fs::path description = work / form.name / "daily.tdf";
    ASSERT_TRUE(Sorrivane::write(set, (work / (std::string(form.name) + ".FMT")).string(), console).empty());
    if (form.older_units) {
      std::istringstream lines(tdf_test::read_text(description));
      std::string older, section;
      for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("[")) section = line;
        const bool date_part = section == "[column:3]" || section == "[column:4]";
        for (const char *key : {"units=", "units_caption=", "ZEB_units_code="})
          if (date_part && line.starts_with(key)) line = std::string(key) + "-";
        older += line + "\n";
      }
      tdf_test::write_text(description, older);
    }
    const tdf_test::Run run =
        tdf_test::run_convertor({"export", daily.string(), (work / form.table).string(), description.string()});
    ASSERT_FALSE(run.error) << run.errors;
    const test_support::Program_output read =
        test_support::run_program({"/usr/bin/python3", "-c", form.script, (work / form.table).string()});
    ASSERT_EQ(read.status, 0) << "python3 could not read " << form.table;
    std::istringstream rows(read.output);
    std::size_t compared = 0, lines = 0;
    for (std::string line; std::getline(rows, line);) {
      std::istringstream cells(line);
      double year = 0, day_of_year = 0, month = 0, day = 0;
      cells >> year >> day_of_year >> month >> day;
      ++lines;
      const int date = int(year) * 1000 + int(day_of_year);
      const auto calendar =
          std::chrono::year_month_day(std::chrono::sys_days(std::chrono::year(int(year)) / std::chrono::January / 1) +
                                      std::chrono::days(int(day_of_year) - 1));
      EXPECT_EQ(month, double(unsigned(calendar.month()))) << line;
      EXPECT_EQ(day, double(unsigned(calendar.day()))) << line;
      for (const uint32_t variable : values) {
        std::string cell;
        cells >> cell;
        const auto &of_variable = written.at(variable);
        const auto found = of_variable.find(date);
        if (found == of_variable.end()) {
          EXPECT_EQ(cell, "none") << std::hex << variable << std::dec << " " << date;
          continue;
        }
        EXPECT_NEAR(std::stod(cell), found->second, 0.005) << std::hex << variable << std::dec << " " << date;
        ++compared;
      }
    }
    EXPECT_EQ(lines, 365u);
    EXPECT_EQ(compared, 3u * 365u);
  }
}

// A database that holds the model's variables only as date-time series
// (record 0x2C), not as the year series (0x20) the descriptions name: the
// export fails, says for each column what it looked for and what the
// database holds, and leaves the table it would have replaced as it was.
TEST(Handover, AnExportThatMatchesNoRecordFailsAndWritesNoTable) {
  test_support::Temporary_folder folder;
  const fs::path work = folder.path();
  const fs::path daily = work / "daily.ZEB";
  ASSERT_EQ(test_support::run_program(
                {"/usr/bin/python3", "-c",
                 "import sys\n"
                 "sys.path.insert(0, sys.argv[1])\n"
                 "import zeb_struct as z\n"
                 "open(sys.argv[2], 'wb').write(z.BOF + z.stamped_series(0x2C, 2021001, 0, 0x1900, 0x80250021,"
                 " 0x2A820603, [1.0] * 31, [0] * 31))\n",
                 SUITE_SOURCE_DIR "/zeb/library/testdata", daily.string()})
                .status,
            0);
  Record record;
  record.daily.codes[1] = 0x80030001;
  record.daily.codes[2] = 0x80030002;
  record.daily.codes[3] = 0x80250021;  // held as 0x2C
  record.daily.codes[4] = 0x80210004;  // not held at all
  record.daily.count = 4;
  for (const auto &[type, name, table] : {std::tuple{int32_t{Format_file_type::text}, "text", "table.csv"},
                                          std::tuple{int32_t{Format_file_type::Excel}, "excel", "table.xls"}}) {
    SCOPED_TRACE(name);
    Sorrivane::Report_format_TDF_set set = Sorrivane::build(record, type);
    ASSERT_TRUE(Sorrivane::write(set, (work / (std::string(name) + ".FMT")).string(), console).empty());
    tdf_test::write_text(work / table, "an earlier table\n");
    const tdf_test::Run run = tdf_test::run_convertor(
        {"export", daily.string(), (work / table).string(), (work / name / "daily.tdf").string()});
    EXPECT_TRUE(run.error);
    EXPECT_NE(run.errors.find("matches a record of " + daily.string()), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("80250021: no record 0x20; the database holds it as 0x2C"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("80210004: no record 0x20; the database holds no record of it"), std::string::npos)
        << run.errors;
    EXPECT_EQ(tdf_test::read_text(work / table), "an earlier table\n");
    // No working file is left beside it.
    for (const fs::directory_entry &entry : fs::directory_iterator(work))
      EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "daily.ZEB" ||
                  entry.path().filename().string().starts_with("table."))
          << entry.path();
  }
}

}  // namespace
