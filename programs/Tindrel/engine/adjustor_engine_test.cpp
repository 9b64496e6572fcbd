/*
 * Exercises the adjustment engine end to end on real files in a temporary folder: text files of
 * dated values are read into interpolators, which are queried directly or applied to copies of
 * station databases that are then read back record by record. Two free functions, the choice of
 * element from a file name and the arithmetic on one value, are tested first with tables of cases.
 * The remaining tests share a fixture whose engine writes to a string stream, so the exact
 * messages can be compared as well as the results. Adjustment files must be read before a database
 * is adjusted, because the engine applies only what it already holds.
 */
#include "programs/Tindrel/engine/adjustor_engine.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "programs/Tindrel/engine/tindrel_test_support.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using tindrel_test::read_records;
namespace fs = std::filesystem;
using ZEB::Adjustor_engine;

// The table fixes the precedence of the rules. A csv extension in either case wins over the name,
// so tmax.CSV still selects solar radiation. A name holding both tmin and tmax selects tmax
// although tmin comes first in it. Element names are matched with case, anywhere in the name: Tmax
// gives 0, while news matches through its ws. A leading hexadecimal code works with or without 0x
// and may be followed by other text, as in 5820001_b.
TEST(adjustment_variable_code, FromTheNameOfTheFile) {
  struct Case {
    const wchar_t *name;
    const wchar_t *extension;
    std::uint32_t code;
  };
  const Case cases[] = {
      {L"rain", L"csv", 0x05860201},
      {L"tmax", L"CSV", 0x05860201},
      {L"tmax", L"delta", 0x02870001},
      {L"station_tmin_tmax", L"scale", 0x02870001},
      {L"tmin", L"delta", 0x03870001},
      {L"srad", L"scale", 0x05860201},
      {L"precip", L"delta", 0x05820001},
      {L"rhmax", L"scale", 0x02830001},
      {L"rhmin", L"scale", 0x03830001},
      {L"dpmax", L"delta", 0x02870002},
      {L"dpmin", L"delta", 0x03870002},
      {L"news", L"delta", 0x01A20001},
      {L"Tmax", L"delta", 0},
      {L"2870001", L"delta", 0x02870001},
      {L"0x2870001", L"delta", 0x02870001},
      {L"0X5820001", L"delta", 0x05820001},
      {L"5820001_b", L"delta", 0x05820001},
  };
  // The name is narrowed character by character for the failure message, which suffices because
  // the table's names are plain ASCII.
  for (const Case &c : cases)
    EXPECT_EQ(ZEB::adjustment_variable_code(c.name, c.extension), c.code)
        << std::string(c.name, c.name + std::wcslen(c.name));
}

// The values lie on both sides of the 1e-7 limit: 5e-8 precipitation keeps its value under a delta
// of 1, while 0.0001 becomes 1.0001. Zero does move for temperatures, and the dew point row shows
// that dew points count among them. The last row passes kind 3, neither delta nor scale, and
// expects the value back unchanged.
TEST(adjust_value, DeltaKeepsZeroExceptForTemperaturesAndScaleMultiplies) {
  struct Case {
    float value;
    float adjustment;
    std::int32_t kind;
    std::uint32_t code;
    float expected;
  };
  const Case cases[] = {
      {0.0f, 1.0f, Adjustor_engine::kind_delta, Adjustor_engine::code_precipitation, 0.0f},
      {5e-8f, 1.0f, Adjustor_engine::kind_delta, Adjustor_engine::code_precipitation, 5e-8f},
      {0.0001f, 1.0f, Adjustor_engine::kind_delta, Adjustor_engine::code_precipitation, 1.0001f},
      {0.0f, 2.0f, Adjustor_engine::kind_delta, Adjustor_engine::code_max_temperature, 2.0f},
      {0.0f, -1.0f, Adjustor_engine::kind_delta, Adjustor_engine::code_min_dew_point, -1.0f},
      {10.0f, 0.9f, Adjustor_engine::kind_scale, Adjustor_engine::code_max_relative_humidity, 9.0f},
      {10.0f, 0.9f, 3, Adjustor_engine::code_max_relative_humidity, 10.0f},
  };
  for (const Case &c : cases)
    EXPECT_FLOAT_EQ(ZEB::adjust_value(c.value, c.adjustment, c.kind, c.code), c.expected) << c.value;
}

// Each test gets a new fixture object, hence an engine without interpolators and an empty log;
// within one test both accumulate.
class Adjustor_engine_files : public tindrel_test::Temp_folder {
protected:
  std::int32_t read(const std::string &file, int mode, std::int32_t kind) {
    return engine.read_adjustment_file(Directory_entry_name_concrete(path(file)), mode, kind);
  }
  // Declared before the engine, which keeps a reference to it: members are built in this order and
  // destroyed in reverse, so the stream outlives its user.
  std::ostringstream log;
  Adjustor_engine engine{log};
};

// Pairs are formed from tokens, not lines: the date 2021040 ends one line and its value 4e0 stands
// two lines below, after an empty one. Tabs, repeated blanks and CR LF all separate tokens, and
// exponent notation is accepted.
TEST_F(Adjustor_engine_files, ReadsPlainPairsWhateverTheLayout) {
  write_text("precip.delta", "2021001 2.0\r\n2021032\t3.0  2021040\n\n   4e0\n");
  EXPECT_EQ(read("precip.delta", 0, Adjustor_engine::kind_delta), 3);
  const Adjustor_engine::Interpolator *interpolator = engine.find_interpolator(Adjustor_engine::code_precipitation);
  ASSERT_NE(interpolator, nullptr);
  EXPECT_EQ(interpolator->adjustment_kind, Adjustor_engine::kind_delta);
  // The plain form reads silently; only the comma form echoes its dates.
  EXPECT_EQ(log.str(), "");
}

TEST_F(Adjustor_engine_files, FilesOfOneElementShareTheInterpolatorOfTheFirst) {
  write_text("tmax_a.delta", "2021001 1.0\n");
  write_text("tmax_b.scale", "2021100 5.0\n");
  EXPECT_EQ(read("tmax_a.delta", 0, Adjustor_engine::kind_delta), 1);
  // The linear mode and the scale kind passed here have no effect, since the element already has
  // an interpolator; only the point is added. The order of the files matters too: the first date
  // read becomes the reference date, and add_observation drops earlier ones.
  EXPECT_EQ(read("tmax_b.scale", 1, Adjustor_engine::kind_scale), 1);
  auto *interpolator = engine.find_interpolator(Adjustor_engine::code_max_temperature);
  ASSERT_NE(interpolator, nullptr);
  EXPECT_EQ(interpolator->adjustment_kind, Adjustor_engine::kind_delta);
  // Step (from the first file): the second point takes over after its date.
  EXPECT_EQ(interpolator->get_value_at(ORVEX::Date_clad_32(2021100), false), 1.0f);
  // One day past the second point its value holds. The check on the day itself is what tells the
  // modes apart: 2021100 lies 99 days after the first point, where linear interpolation would
  // already have reached 5.0 but the step still gives 1.0.
  EXPECT_EQ(interpolator->get_value_at(ORVEX::Date_clad_32(2021101), false), 5.0f);
}

TEST_F(Adjustor_engine_files, ReadsTheCommaFormAsSolarRadiationAndEchoesTheDates) {
  // The first line is a header and yields no pair, so two data lines give a count of 2. The mixed
  // line ends and the blank before 1.05 must not disturb the fields.
  write_text("rain.csv", "\"date\",\"scale\"\n\"2021001\",0.95\r\n\"2021032\", 1.05\n");
  EXPECT_EQ(read("rain.csv", 0, Adjustor_engine::kind_scale), 2);
  auto *interpolator = engine.find_interpolator(Adjustor_engine::code_solar_radiation);
  ASSERT_NE(interpolator, nullptr);
  EXPECT_FLOAT_EQ(interpolator->get_value_at(ORVEX::Date_clad_32(2021033), false), 1.05f);
  // Every date is followed by a carriage return alone, so on a terminal each one overwrites the
  // last.
  EXPECT_EQ(log.str(), "2021001\r2021032\r");
}

// The comma form's two fields are read as a CSV reader reads them, so the
// file a spreadsheet saves again (quotation marks dropped, a byte-order mark
// added) gives the same adjustment as the file written with them.
TEST_F(Adjustor_engine_files, TheCommaFormGivesTheSameAdjustmentWithOrWithoutQuotationMarks) {
  // In the unquoted byte-order mark case the literal is split after the mark, because the d and a
  // of date are hexadecimal digits and would otherwise be taken into the last escape.
  const struct {
    const char *form;
    std::string text;
  } cases[] = {
      {"quoted", "\"date\",\"scale\"\n\"2021001\",0.95\n\"2021032\",1.05\n"},
      {"unquoted", "date,scale\n2021001,0.95\n2021032,1.05\n"},
      {"byte-order mark, CR LF",
       "\xEF\xBB\xBF"
       "date,scale\r\n2021001,0.95\r\n2021032,1.05\r\n"},
      {"byte-order mark, quoted", "\xEF\xBB\xBF\"date\",\"scale\"\n\"2021001\",\"0.95\"\n\"2021032\",\"1.05\"\n"},
      {"blanks around the fields", "date,scale\n 2021001 ,\t0.95 \n\t\"2021032\", \"1.05\"\t\n"},
      {"CR CR LF (two CR LF conversions)", "date,scale\r\r\n2021001,0.95\r\r\n2021032,1.05\r\r\n"},
      {"empty spreadsheet rows", "date,scale\n,\n2021001,0.95\r\n,,\r\n , \t,\n2021032,1.05\n,\r\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.form);
    write_text("sun.csv", c.text);
    std::ostringstream shown;
    // A new engine for each case: with a shared one, the points of the earlier layouts would stay
    // in the solar radiation interpolator and could hide a misread file.
    Adjustor_engine fresh{shown};
    EXPECT_EQ(
        fresh.read_adjustment_file(Directory_entry_name_concrete(path("sun.csv")), 0, Adjustor_engine::kind_scale), 2);
    // The echo shows that exactly the two dated rows were taken, in order; the header and the rows
    // of bare commas leave no trace.
    EXPECT_EQ(shown.str(), "2021001\r2021032\r");
    Adjustor_engine::Interpolator *interpolator = fresh.find_interpolator(Adjustor_engine::code_solar_radiation);
    ASSERT_NE(interpolator, nullptr);
    EXPECT_EQ(interpolator->adjustment_kind, Adjustor_engine::kind_scale);
    // The second date is 31 days after the first. Day offset 30 therefore still gives 0.95, and
    // offset 32, past the last point, gives 1.05.
    EXPECT_FLOAT_EQ(interpolator->get_value_at(ORVEX::Date_clad_32(2021001), false), 0.95f);
    EXPECT_FLOAT_EQ(interpolator->get_value_at(ORVEX::Date_clad_32(2021031), false), 0.95f);
    EXPECT_FLOAT_EQ(interpolator->get_value_at(ORVEX::Date_clad_32(2021033), false), 1.05f);
  }
}

TEST_F(Adjustor_engine_files, FaultyFilesEndWithAnErrorNamingTheFileAndTheLine) {
  struct Case {
    const char *file;
    const char *text;
    std::string message;
  };
  const Case cases[] = {
      {"a_tmax.delta", "2021001 1.0\n2021002 abc\n", " line 2: expected a value, found \"abc\""},
      {"b_tmax.delta", "2021001 1.0\nx 2.0\n", " line 2: expected a date (YYYYDDD), found \"x\""},
      {"c_tmax.delta", "2021001 1.0\n2021400 2.0\n", " line 2: expected a date (YYYYDDD), found \"2021400\""},
      {"d_tmax.delta", "\n\n2021001\n", " line 3: the date 2021001 has no value"},
      {"e_tmax.delta", "2021001 1,5\n", " line 1: expected a value, found \"1,5\""},
      {"f_tmax.delta", "2021001 nan\n", " line 1: expected a value, found \"nan\""},
      {"rain.csv", "header\n\"2021001\",0.9\n\"20210x1\",0.9\n",
       " line 3: expected a date (YYYYDDD), found \"\"20210x1\",0.9\""},
      {"sun.csv", "header\n\"2021001\",abc\n", " line 2: expected a value, found \"abc\""},
      {"semicolons.csv", "header\n2021001;0.9\n", " line 2: expected a date and a value, found \"2021001;0.9\""},
      {"three.csv", "header\n2021001,0.9\n2021002,0.9,1\n",
       " line 3: expected a date and a value, found \"2021002,0.9,1\""},
      {"one.csv", "header\n\"2021001\"\n", " line 2: expected a date and a value, found \"\"2021001\"\""},
      {"quotes.csv", "header\n\"2021001,0.9\"\n", " line 2: expected a date and a value, found \"\"2021001,0.9\"\""},
      {"no_comma.csv", "header\n\"2021001\" 0.9\n", " line 2: expected a date and a value, found \"\"2021001\" 0.9\""},
      {"doubled_quotes.csv", "header\n2021001\"\"0.9\n",
       " line 2: expected a date and a value, found \"2021001\"\"0.9\""},
      {"digits.csv", "header\n\"20210 01\",0.9\n", " line 2: expected a date (YYYYDDD), found \"\"20210 01\",0.9\""},
  };
  for (const Case &c : cases) {
    write_text(c.file, c.text);
    log.str("");
    EXPECT_EQ(read(c.file, 0, Adjustor_engine::kind_delta), -1) << c.file;
    const std::string shown = log.str();
    // The comparison starts at the message itself, because in the comma form the dates read before
    // the fault are already on the log, such as 2021001 ahead of the error in rain.csv.
    EXPECT_EQ(shown.substr(shown.find("Adjustment file ")), "Adjustment file " + path(c.file) + c.message + "\n");
  }
  // Nothing of a faulty file is taken.
  EXPECT_EQ(engine.find_interpolator(Adjustor_engine::code_max_temperature), nullptr);
  log.str("");
  EXPECT_EQ(read("missing_tmax.delta", 0, Adjustor_engine::kind_delta), -1);
  EXPECT_EQ(log.str(), "Cannot read adjustment file " + path("missing_tmax.delta") + ": No such file or directory\n");
  // A folder, a name that names no element, a file without pairs.
  fs::create_directories(root / "x.delta");
  // The content is valid, so the name alone can cause the refusal.
  write_text("temperature.delta", "2021001 1.0\n");
  write_text("empty_tmax.delta", " \n\n");
  const std::pair<const char *, std::string> refused[] = {
      {"x.delta", "Cannot read adjustment file " + path("x.delta") + ": Is a directory\n"},
      {"temperature.delta", "Adjustment file " + path("temperature.delta") +
                                ": its name names no element (tmax, tmin, srad, precip, rhmax, rhmin, dpmax, dpmin, "
                                "ws or a hexadecimal variable code)\n"},
      {"empty_tmax.delta", "Adjustment file " + path("empty_tmax.delta") + " holds no date and value\n"},
  };
  for (const auto &[file, message] : refused) {
    log.str("");
    EXPECT_EQ(read(file, 0, Adjustor_engine::kind_delta), -1) << file;
    EXPECT_EQ(log.str(), message);
  }
  // The file without pairs does carry the name of an element, yet it must not leave an
  // interpolator without points behind.
  EXPECT_EQ(engine.find_interpolator(Adjustor_engine::code_max_temperature), nullptr);
}

// One run over a station database of seven records covers a step change within a year, values near
// zero, scaling, and records that are missing wholly or in part. A value with quality 130 is
// missing and keeps both its number and its quality; the others keep quality 5 after adjustment.
TEST_F(Adjustor_engine_files, AdjustsTheCopyAndKeepsMissingValuesMissing) {
  write_station("src/station.ZEB");
  write_text("tmax.delta", "2021001 2.0\n2021032 3.0\n");
  write_text("precip.delta", "2021001 1.0\n");
  write_text("rhmax.scale", "2021001 0.9\n");
  write_text("tmin.delta", "2021001 1.0\n");
  ASSERT_EQ(read("tmax.delta", 0, Adjustor_engine::kind_delta), 2);
  ASSERT_EQ(read("precip.delta", 0, Adjustor_engine::kind_delta), 1);
  ASSERT_EQ(read("rhmax.scale", 0, Adjustor_engine::kind_scale), 1);
  ASSERT_EQ(read("tmin.delta", 0, Adjustor_engine::kind_delta), 1);
  // Taken before the run, so that the source can be compared with its own earlier state.
  const auto before = read_records(path("src/station.ZEB"));
  EXPECT_TRUE(engine.adjust_database(Directory_entry_name_concrete(path("src/station.ZEB")),
                                     Directory_entry_name_concrete(path("dst.ZEB"))));
  // The source is not touched.
  const auto source = read_records(path("src/station.ZEB"));
  // The sizes must agree before the loop below indexes both vectors.
  ASSERT_EQ(source.size(), before.size());
  for (std::size_t r = 0; r < source.size(); ++r) EXPECT_EQ(source[r].values, before[r].values);

  const auto records = read_records(path("dst.ZEB"));
  ASSERT_EQ(records.size(), 7u);
  const auto &tmax = records[0];
  ASSERT_EQ(tmax.values.size(), 365u);
  for (int day = 1; day <= 365; ++day) {
    const std::size_t i = static_cast<std::size_t>(day - 1);
    if (day == 10) {
      EXPECT_EQ(tmax.values[i], 99.0f);
      EXPECT_EQ(tmax.qualities[i], 130);
      continue;
    }
    // The second point, 2021032, is 31 days after the first. A step changes only after the date of
    // its point, so day 32 still gets 2.0 and day 33 is the first to get 3.0.
    EXPECT_EQ(tmax.values[i], static_cast<float>(day % 20) + (day <= 32 ? 2.0f : 3.0f)) << day;
    EXPECT_EQ(tmax.qualities[i], 5) << day;
  }
  const auto &precip = records[1];
  EXPECT_EQ(precip.values, (std::vector<float>{0.0f, 5e-8f, 1.0001f, 2.0f, 3.0f}));
  EXPECT_EQ(precip.qualities, (std::vector<int>{5, 5, 5, 5, 5}));
  // Missing throughout: unchanged.
  EXPECT_EQ(records[2].values, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(records[2].qualities, (std::vector<int>{130, 130, 130}));
  EXPECT_EQ(records[3].values, (std::vector<float>{9.0f, 18.0f}));
  // A second record of the element, with the same interpolator.
  EXPECT_EQ(records[4].values, (std::vector<float>{4.0f, 5.0f, 6.0f}));
  // Its first value missing: the valid values are adjusted, the missing one stays.
  EXPECT_EQ(records[5].values, (std::vector<float>{5.0f, 9.0f, 10.0f}));
  EXPECT_EQ(records[5].qualities, (std::vector<int>{130, 5, 5}));
  // Monthly values: each adjusted once.
  ASSERT_EQ(records[6].values.size(), 12u);
  for (std::size_t month = 0; month < 12; ++month)
    EXPECT_EQ(records[6].values[month], static_cast<float>(month + 1) + 3.0f) << month;

  const std::string shown = log.str();
  // Searching backwards from position 0 can match only at the start, which makes this a test for
  // the opening line of the log.
  EXPECT_EQ(shown.rfind("adjusting: source=" + path("src/station.ZEB") + " target=" + path("dst.ZEB") + "\n", 0), 0u);
  EXPECT_NE(shown.find("\nvariable code:2870001\t"), std::string::npos);
  EXPECT_NE(shown.find("\nvariable code:5820001\t"), std::string::npos);
  // Codes are logged in hexadecimal without the leading zero. The tmin file was read and the run
  // succeeded, but no line appears for that element, whose values are all missing.
  EXPECT_EQ(shown.find("variable code:3870001"), std::string::npos);
}

// Three failures at different stages, each leaving existing databases as they were: a source that
// cannot be opened, a target that is the source, and a target whose folder does not exist.
TEST_F(Adjustor_engine_files, AFailedCopyAdjustsNothing) {
  write_station("old.ZEB");
  write_text("tmax.delta", "2021001 2.0\n");
  ASSERT_EQ(read("tmax.delta", 0, Adjustor_engine::kind_delta), 1);
  const auto before = read_records(path("old.ZEB"));
  // The target exists here, so the check after it shows that a failed source does not cost the
  // user the old target.
  EXPECT_FALSE(engine.adjust_database(Directory_entry_name_concrete(path("missing.ZEB")),
                                      Directory_entry_name_concrete(path("old.ZEB"))));
  EXPECT_EQ(log.str(), "Cannot adjust " + path("missing.ZEB") + ": No such file or directory\n");
  EXPECT_EQ(read_records(path("old.ZEB"))[0].values, before[0].values);
  // Onto itself: refused, the database stays as it was.
  log.str("");
  EXPECT_FALSE(engine.adjust_database(Directory_entry_name_concrete(path("old.ZEB")),
                                      Directory_entry_name_concrete(path("old.ZEB"))));
  EXPECT_EQ(log.str(), "Cannot copy " + path("old.ZEB") + " to " + path("old.ZEB") + ": it is the run's input " +
                           path("old.ZEB") + " (they are the same file)\n");
  EXPECT_EQ(read_records(path("old.ZEB"))[0].values, before[0].values);
  // A target in a missing folder: the cause, and nothing left behind.
  log.str("");
  EXPECT_FALSE(engine.adjust_database(Directory_entry_name_concrete(path("old.ZEB")),
                                      Directory_entry_name_concrete(path("none/new.ZEB"))));
  EXPECT_EQ(log.str(), "Cannot copy " + path("old.ZEB") + " to " + path("none/new.ZEB") +
                           ": it cannot be locked for writing: cannot write in the folder " + path("none") +
                           ": No such file or directory\n");
  // Adjusting a single database does not create the target's folder, whereas the folder form
  // creates its whole target path.
  EXPECT_FALSE(fs::exists(root / "none"));
}

// The extension is recognised in any mixture of cases, other files are left out, and folders are
// reproduced even when they hold no database, like old. Neither out nor out/new exists beforehand.
TEST_F(Adjustor_engine_files, FolderFormBuildsAParallelTree) {
  write_station("src/a.zeb");
  write_station("src/c.Zeb");
  write_station("src/sub/deeper/b.ZEB");
  write_text("src/notes.txt", "notes");
  fs::create_directories(root / "src/old");
  write_text("tmax.delta", "2021001 2.0\n");
  ASSERT_EQ(read("tmax.delta", 0, Adjustor_engine::kind_delta), 1);
  EXPECT_EQ(engine.adjust_directory(Directory_entry_name_concrete(path("src"), ORVEX::OS::entry_type_directory),
                                    Directory_entry_name_concrete(path("out/new"), ORVEX::OS::entry_type_directory)),
            3);
  // Each copy is named as its source, the extension's case kept.
  std::set<std::string> copies;
  // This listing does not descend, so the database in sub/deeper is checked separately. Comparing
  // the whole set would also reveal any working file left beside the copies.
  for (const auto &entry : fs::directory_iterator(root / "out/new"))
    if (entry.is_regular_file()) copies.insert(entry.path().filename().string());
  EXPECT_EQ(copies, (std::set<std::string>{"a.zeb", "c.Zeb"}));
  EXPECT_TRUE(fs::is_regular_file(root / "out/new/sub/deeper/b.ZEB"));
  EXPECT_TRUE(fs::is_directory(root / "out/new/old"));
  EXPECT_FALSE(fs::exists(root / "out/new/notes.txt"));
  // The first day's value is 1 in the source, and the delta of 2 makes it 3.
  EXPECT_EQ(read_records(path("out/new/a.zeb"))[0].values[0], 3.0f);
}

// Output written inside the source would become part of the tree being copied. The source folder
// itself as target is refused with the same message as a folder below it.
TEST_F(Adjustor_engine_files, FolderFormRefusesATargetInsideTheSource) {
  write_station("src/a.ZEB");
  write_text("tmax.delta", "2021001 2.0\n");
  ASSERT_EQ(read("tmax.delta", 0, Adjustor_engine::kind_delta), 1);
  for (const char *target : {"src", "src/out"}) {
    log.str("");
    EXPECT_EQ(engine.adjust_directory(Directory_entry_name_concrete(path("src"), ORVEX::OS::entry_type_directory),
                                      Directory_entry_name_concrete(path(target), ORVEX::OS::entry_type_directory)),
              0);
    EXPECT_NE(log.str().find("lies inside the source folder"), std::string::npos) << target;
  }
  EXPECT_FALSE(fs::exists(root / "src/out/a.ZEB"));
}

// The result 0 is also what a refusal returns; the target folder having been made shows that this
// run was carried out.
TEST_F(Adjustor_engine_files, FolderFormOnAnEmptyFolderAdjustsNothing) {
  fs::create_directories(root / "empty");
  EXPECT_EQ(engine.adjust_directory(Directory_entry_name_concrete(path("empty"), ORVEX::OS::entry_type_directory),
                                    Directory_entry_name_concrete(path("target"), ORVEX::OS::entry_type_directory)),
            0);
  EXPECT_TRUE(fs::is_directory(root / "target"));
}

}  // namespace
