/*
 * Checks that report format records survive the way through a file, by writing small texts into a
 * temporary folder, reading them into a record, saving it and looking at both the members and the
 * saved text. The fixture supplies the helpers for these steps, and a test often reads its own
 * output back into a second record. Damaged input, keys unknown to the record and a foreign INI
 * parser are covered as well. The last test needs no files and looks at the variable tables and
 * the default file name.
 */
#include "Verdano/source/report_formats_parameters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Record = Verdano::Report_formats_parameters;
using Accumulation_mode = Accumulation_mode_labeled;

// Has the same name as the class under test, which the tests therefore reach through the alias
// Record. googletest builds a new fixture for each test, so no record or folder object is carried
// over.
class Report_formats_parameters : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  std::string write_text(const std::string &name, const std::string &text) {
    // Binary mode keeps the "\r\n" and "\n" of the test texts as they are. The unnamed stream
    // closes at the end of the statement, so the file is complete before its path is returned.
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  static bool read(Record &record, const std::string &file) {
    ORVEX::VV_File reader(file.c_str());
    return reader.get(record);
  }
  bool read_text(Record &record, const std::string &text) { return read(record, write_text("in.FMT", text)); }
  static bool save(Record &record, const std::string &file) {
    ORVEX::VV_File writer(file.c_str());
    return test_support::write_document(writer, record);
  }
  static std::string slurp(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  test_support::Temporary_folder folder;
};

// Pins the defaults, the order of the keys and the annotation texts all at once: changing one of
// them means changing the golden file too.
TEST_F(Report_formats_parameters, UnchangedRecordIsWrittenAsTheGoldenFile) {
  Record record;
  ASSERT_TRUE(save(record, path("new.FMT")));
  const std::string golden = slurp(std::string(TESTDATA_DIR) + "/unchanged.FMT");
  // slurp returns an empty string for a file it cannot open, and two empty texts would compare
  // equal below.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(slurp(path("new.FMT")), golden);
}

TEST_F(Report_formats_parameters, ReadWriteReadKeepsEveryValue) {
  Record first;
  // The input mixes forms that must all be accepted: "\r\n" line ends, values with and without
  // their annotation, and a mode name in lower case.
  ASSERT_TRUE(read_text(first,
                        "[format]\r\ndescription=Plots A\r\ncreate_TDF=false\r\n"
                        "[daily]\r\naccumulation_mode=ANNUAL Mode de l'accumulation\r\nlines=40 Lines per page\r\n"
                        "count=2\r\n1=8d250001\r\n2=80030001\r\n"
                        "[annual]\r\naccumulation_mode=growth_period\r\n"
                        "[growing_season]\r\naccumulation_mode=NONE\r\n"
                        "[profile_print]\r\ncount=1\r\n1=2000032 (2000/2/1)\r\n"));
  EXPECT_EQ(first.description, "Plots A");
  EXPECT_FALSE(first.create_TDF);
  EXPECT_EQ(first.daily.accumulation_mode.get(), Accumulation_mode_labeled::ANNUAL);
  EXPECT_EQ(first.annual.accumulation_mode.get(), Accumulation_mode_labeled::GROWTH_PERIOD);
  EXPECT_EQ(first.growing_season.accumulation_mode.get(), Accumulation_mode_labeled::NONE);
  EXPECT_EQ(first.daily.lines, 40);
  EXPECT_EQ(first.daily.codes[1], 0x8d250001u);
  // The date number is the year times 1000 plus the day of the year: day 32 of 2000 comes right
  // after the 31 days of January, hence 2000/2/1.
  EXPECT_EQ(first.profile_dates[1].get_date32(), 2000032);
  ASSERT_TRUE(save(first, path("once.FMT")));
  const std::string once = slurp(path("once.FMT"));
  EXPECT_NE(once.find("1=8d250001\n"), std::string::npos);
  EXPECT_NE(once.find("1=2000032 (2000/2/1)\n"), std::string::npos);

  Record second;
  ASSERT_TRUE(read(second, path("once.FMT")));
  ASSERT_TRUE(save(second, path("twice.FMT")));
  // Compared with the first saved text, not the input, because the input names only some keys
  // while a save writes them all.
  EXPECT_EQ(slurp(path("twice.FMT")), once);
}

TEST_F(Report_formats_parameters, AccumulationModeSurvivesItsAnnotation) {
  // Every mode written with its annotation reads back as that mode.
  for (int32_t mode = Accumulation_mode_labeled::NONE; mode <= Accumulation_mode_labeled::CONTINUOUS; ++mode) {
    Record written;
    written.daily.accumulation_mode.set(mode);
    ASSERT_TRUE(save(written, path("mode.FMT")));
    Record back;
    // Starts from a mode other than the expected one, so a read that leaves the member untouched
    // fails: NONE starts from 3, the others from 0.
    back.daily.accumulation_mode.set(Accumulation_mode_labeled::NONE == mode ? 3 : 0);
    ASSERT_TRUE(read(back, path("mode.FMT")));
    EXPECT_EQ(back.daily.accumulation_mode.get(), mode);
  }
}

TEST_F(Report_formats_parameters, BoolTextsAsTheyAreFound) {
  const struct {
    const char *text;
    bool value;
  } cases[] = {{"On", true},   {"TRUE", true}, {"1", true},    {"f", false}, {"", false},
               {"off", false}, {"0", false},   {"yes", false}, {"t", true}};
  for (const auto &c : cases) {
    Record record;
    // Set to the opposite first, so the text itself must cause the value. This shows that "yes"
    // and the empty text are read as false and not skipped.
    record.daily.paginate = !c.value;
    ASSERT_TRUE(read_text(record, std::string("[daily]\npaginate=") + c.text + "\n"));
    EXPECT_EQ(record.daily.paginate, c.value) << c.text;
  }
}

TEST_F(Report_formats_parameters, CountsFollowTheSlots) {
  Record record;
  // Three codes but a count of 2: two are used; the next write counts three.
  ASSERT_TRUE(read_text(record, "[annual]\ncount=2\n1=80030001\n2=85000001\n3=85510001\n"));
  EXPECT_EQ(record.annual.used_count(), 2);
  ASSERT_TRUE(save(record, path("out.FMT")));
  EXPECT_NE(slurp(path("out.FMT")).find("[annual]\nheader=true"), std::string::npos);
  Record back;
  ASSERT_TRUE(read(back, path("out.FMT")));
  EXPECT_EQ(back.annual.count, 3);

  // A 0 inside the count: the written report has its codes together in
  // slots 1 to count, none left behind it.
  ASSERT_TRUE(read_text(record, "[annual]\ncount=2\n1=85000001\n2=0\n3=85510001\n5=deadbeef\n"));
  ASSERT_TRUE(save(record, path("gap.FMT")));
  ASSERT_TRUE(read(back, path("gap.FMT")));
  EXPECT_EQ(back.annual.count, 3);
  // Compares slots 1 to 4; the 0 at the end shows that the code from slot 5 was moved and not
  // copied.
  EXPECT_EQ((std::vector<uint32_t>(back.annual.codes.begin() + 1, back.annual.codes.begin() + 5)),
            (std::vector<uint32_t>{0x85000001, 0x85510001, 0xdeadbeef, 0}));

  // A count above 100 is used as 100; a negative one as none.
  ASSERT_TRUE(read_text(record, "[annual]\ncount=250\n[daily]\ncount=-4\n"));
  // The text lists no codes at all: used_count answers from count alone and does not look at the
  // slots.
  EXPECT_EQ(record.annual.used_count(), 100);
  EXPECT_EQ(record.daily.used_count(), 0);
}

TEST_F(Report_formats_parameters, HundredVariablesAndCodesNoTableLists) {
  Record record;
  const auto daily = Verdano::daily_variables();
  // The daily table has 98 rows and row 0 is not offered, so rows 1 to 97 fill slots 1 to 97 and
  // leave three slots for the special cases.
  for (int slot = 1; slot <= 97; ++slot) record.daily.codes[slot] = daily[slot].code;
  record.daily.codes[98] = 0xdeadbeef;  // listed by no table
  record.daily.codes[99] = 0x8d250001;
  record.daily.codes[100] = 0x8d250001;  // twice in one report
  ASSERT_TRUE(save(record, path("full.FMT")));
  const std::string text = slurp(path("full.FMT"));
  // The test never sets count, so the 100 comes from the save. It includes the repeated code, as
  // only zeros are dropped.
  EXPECT_NE(text.find("count=100\n1=80030001\n"), std::string::npos);
  EXPECT_NE(text.find("98=deadbeef\n99=8d250001\n100=8d250001\n"), std::string::npos);
  Record back;
  ASSERT_TRUE(read(back, path("full.FMT")));
  EXPECT_EQ(back.daily.used_count(), 100);
  EXPECT_EQ(back.daily.codes[98], 0xdeadbeefu);
  EXPECT_EQ(Verdano::find_report_variable(daily, 0xdeadbeef), nullptr);
}

TEST_F(Report_formats_parameters, ProfileDates) {
  Record record;
  EXPECT_TRUE(record.add(32));  // year 0: the same day every year
  EXPECT_TRUE(record.add(2000032));
  EXPECT_TRUE(record.add(32));  // already listed: unchanged
  // Three calls to add but two different dates, so slot 3 is still free.
  EXPECT_EQ(record.profile_dates[3].get_date32(), 0);
  ASSERT_TRUE(save(record, path("dates.FMT")));
  const std::string text = slurp(path("dates.FMT"));
  EXPECT_NE(text.find("[profile_print]\ntime_step=1 Soil profile spreadsheet time step (days)\n"), std::string::npos);
  EXPECT_NE(text.find("count=2\n1=32 ("), std::string::npos);
  EXPECT_NE(text.find("2=2000032 (2000/2/1)\n3=0 (Date omitted)\n"), std::string::npos);

  // A date listed twice in a file goes from both slots.
  ASSERT_TRUE(read_text(record, "[profile_print]\n1=2001100\n2=2001100 (x)\n3=2001101\n"));
  EXPECT_TRUE(record.contains(2001100));
  EXPECT_TRUE(record.remove(2001100));
  EXPECT_FALSE(record.contains(2001100));
  EXPECT_TRUE(record.contains(2001101));

  // Dates in slots that leave a gap are written together from slot 1, so
  // that a reader of slots 1 to count finds them all.
  ASSERT_TRUE(read_text(record, "[profile_print]\ncount=2\n2=2000032 (2000/2/1)\n3=2000060 (2000/2/29)\n"));
  ASSERT_TRUE(save(record, path("gap.FMT")));
  EXPECT_NE(slurp(path("gap.FMT")).find("count=2\n1=2000032 (2000/2/1)\n2=2000060 (2000/2/29)\n3=0 ("),
            std::string::npos)
      << slurp(path("gap.FMT"));
  Record back;
  ASSERT_TRUE(read(back, path("gap.FMT")));
  EXPECT_EQ(back.profile_date_count, 2);
  EXPECT_EQ(back.profile_dates[1].get_date32(), 2000032);
  EXPECT_EQ(back.profile_dates[2].get_date32(), 2000060);

  record.clear();
  // Days 2001001 to 2001100 take slots 1 to 100, so the next new date must be refused.
  for (int32_t day = 1; day <= 100; ++day) ASSERT_TRUE(record.add(2001000 + day));
  EXPECT_FALSE(record.add(2001200));
  EXPECT_FALSE(record.contains(2001200));
}

TEST_F(Report_formats_parameters, KeysOfANewerBuildSurviveASave) {
  const std::string file =
      write_text("newer.FMT", "[format]\nfuture_key=7\n[daily]\ncount=1\n1=80030001\n[extra]\na=b\n");
  Record record;
  ASSERT_TRUE(read(record, file));
  // A changed value proves that the file was really rewritten, since the save goes to the same
  // path the record was read from.
  record.daily.header = false;
  ASSERT_TRUE(save(record, file));
  const std::string text = slurp(file);
  EXPECT_NE(text.find("future_key=7"), std::string::npos);
  EXPECT_NE(text.find("[extra]\na=b"), std::string::npos);
  EXPECT_NE(text.find("header=false"), std::string::npos);
}

TEST_F(Report_formats_parameters, WrittenFileReadsWithConfigparser) {
  Record record;
  record.description = "Plots A";
  record.growing_season.codes[1] = 0x8d250001;
  record.add(2000032);
  ASSERT_TRUE(save(record, path("cp.FMT")));
  const std::string script = path("cp.py");
  // Only "=" separates key and value here, and optionxform keeps the case of the keys.
  // configparser raises an error for a section or key that occurs twice, so repeated slot numbers
  // would also fail this test.
  std::ofstream(script) << "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None, delimiters=('=',))\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1])\n"
                           "print(c['format']['description'])\n"
                           "print(c['growing_season']['1'], c['growing_season']['count'])\n"
                           "print(c['profile_print']['1'])\n"
                           "print(c['daily']['accumulation_mode'])\n"
                           "print(len(c.sections()))\n";
  const test_support::Program_output run = test_support::run_program({"/usr/bin/python3", script, path("cp.FMT")});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "Plots A\n8d250001 1\n2000032 (2000/2/1)\nCONTINUOUS Mode de l'accumulation\n7\n");
}

TEST_F(Report_formats_parameters, DamagedFilesReadWithoutHarm) {
  const char *const texts[] = {
      "[daily]\ncount=99999\n1=zzzz\n2=\n",     "[profile_print]\n1=(2000/2/1)\n2=-5\n3=9999999999\n",
      "[daily]\naccumulation_mode=SOMETIMES\n", "[daily\n1=8d25",
      "\xef\xbb\xbf[annual]\r\n1=85000001\r\n",
  };
  for (const char *text : texts) {
    Record record;
    // The result of the read is left unchecked on purpose: whether or not it succeeds, the record
    // must stay within its limits and be fit to save.
    read_text(record, text);
    EXPECT_LE(record.daily.used_count(), 100) << text;
    ASSERT_TRUE(save(record, path("after.FMT"))) << text;
  }
  Record mode;
  read_text(mode, "[daily]\naccumulation_mode=SOMETIMES\n");
  // A new record starts with CONTINUOUS, so the unknown word did change the mode, to NONE.
  EXPECT_EQ(mode.daily.accumulation_mode.get(), Accumulation_mode_labeled::NONE);
  Record bom;
  // The text starts with a UTF-8 byte order mark, which must not hide the section heading that
  // follows it.
  read_text(bom, "\xef\xbb\xbf[annual]\r\n1=85000001\r\n");
  EXPECT_EQ(bom.annual.codes[1], 0x85000001u);
}

TEST(Report_variable_tables, SizesAndTellingRows) {
  // The sizes include row 0, so each report offers one variable fewer: 97 for the daily one.
  EXPECT_EQ(Verdano::growing_season_variables().size(), 91u);
  EXPECT_EQ(Verdano::annual_variables().size(), 42u);
  EXPECT_EQ(Verdano::daily_variables().size(), 98u);
  const Verdano::Report_variable *lai = Verdano::find_report_variable(Verdano::daily_variables(), 0x80210004);
  ASSERT_NE(lai, nullptr);
  EXPECT_STREQ(lai->units_text, "(m2/m2)");
  EXPECT_EQ(lai->units_code, 0x28802800u);
  EXPECT_EQ(lai->width, 7);
  EXPECT_EQ(lai->decimals, 2);
  const Verdano::Report_variable *planting =
      Verdano::find_report_variable(Verdano::growing_season_variables(), 0x80210020);
  ASSERT_NE(planting, nullptr);
  EXPECT_STREQ(planting->units_text, "YYYY.DDD");
  Verdano::FMT_filename name;
  EXPECT_EQ(name.get_name(true), "noname.FMT");
}

}  // namespace
