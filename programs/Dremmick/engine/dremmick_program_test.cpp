// The program as the wizards run it: a convert response file and words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "convert/convertor.h"
#include "convert/tabular/tdf_convertor_test_support.h"
#include "convert/testdata/entry_cases.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Dremmick/engine/dremmick_format_convertor.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/time_query.h"
#include "zeb/library/zeb_test_support.h"

namespace {

using tdf_test::read_text;
using tdf_test::stored_value;
using tdf_test::write_text;

// These codes are the ones the format descriptions give as variable_code, written there in
// hexadecimal without the prefix and the leading zero: the text 2870001 in a description selects
// the values stored here under 0x02870001. A changed constant therefore needs the same change in
// the descriptions the tests write.
constexpr std::uint32_t max_temperature = 0x02870001;
constexpr std::uint32_t min_temperature = 0x03870001;
constexpr std::uint32_t precipitation = 0x05820001;
constexpr std::uint32_t solar_radiation = 0x01860201;

// The copy in the source tree, passed explicitly as format_filename. The test that starts the
// program by its bare name leaves that key out and so depends on the copy beside the program
// instead.
const std::string default_format =
    std::string(SUITE_SOURCE_DIR) + "/programs/Dremmick/formats/Dremmick (YEAR JDAY MIN MAX RAIN RAD).tdf";

// Runs the built program as a child process in a temporary folder and judges it by its exit
// status, its output and the files it leaves. GoogleTest builds a new fixture object for every
// test, so no test sees the files of another one.
class Dremmick_program : public ::testing::Test {
public:
  // The expected messages are built with this too, so a file name has to appear in the program's
  // output exactly as the response file gave it.
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  // Writes the response file and runs the program on it (and the words).
  test_support::Program_output run(const std::string &response, const std::vector<std::string> &words = {}) {
    // The response file is replaced before every run. An export that follows an import in the same
    // test thus starts from the text given here and not from the record the import wrote back, and
    // what is read from convert.rsp afterwards belongs to the latest run.
    write_text(path("convert.rsp"), response);
    std::vector<std::string> argv{DREMMICK_PROGRAM, path("convert.rsp")};
    argv.insert(argv.end(), words.begin(), words.end());
    // The temporary folder is also the child's working folder. The test of a relative series name
    // relies on that: it places a decoy series there to show that the site file's own folder is
    // searched first.
    return test_support::run_program(argv, {true, {}}, folder.path().string());
  }
  // Exports the database into the series file through the description.
  test_support::Program_output run_export(const std::string &database, const std::string &series,
                                          const std::string &format) {
    // The database and the series are names inside the temporary folder, while the format is used
    // as it stands, so callers pass a full path for it. No years are given, so a test that needs a
    // known number of rows writes its own response with a [years] section.
    return run("[convert]\noperation=export\nZEB_filename=" + path(database) + "\ntarget_filename=" + path(series) +
               "\nformat_filename=" + format + "\n");
  }
  // Counts the direct entries of the folder, subfolders included as one entry each, without going
  // into them. Tests compare it with the number of files they wrote themselves, which also exposes
  // a leftover whose name they could not foresee.
  std::size_t file_count() const {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder.path())) ++files;
    return files;
  }

protected:
  // The per-user settings of the runs go to a folder of their own.
  void SetUp() override { environment.set("XDG_DATA_HOME", data_home.path().string()); }
  // Two folders, because settings saved among the test's own files would upset file_count().
  // Members are destroyed in reverse order, so the environment override goes before the folder its
  // value names.
  test_support::Temporary_folder folder, data_home;
  test_support::Environment_override environment;
};

// A site file in another column order than the export's, with -99 and a
// radiation of 0, and the series beside it.
void write_pair(const Dremmick_program &test) {
  // The station name carries trailing blanks and the lines end with CR LF. The import has to drop
  // both, since the tests expect the plain name "Farm station" in the database and in the exported
  // site file.
  write_text(test.path("farm.st"),
             "[SITE]\r\nFarm station  \r\n[LAT, LON and ALT]\r\n-27.5 153.0\r\n120\r\n[WEATHER FILES]\r\nfarm.sr\r\n"
             "[FORMAT]\r\nYEAR JDAY MAX MIN RAD RAIN\r\n[END]\r\n");
  // The columns follow the site file: YEAR JDAY MAX MIN RAD RAIN. Each of the four weather columns
  // is -99 on one day: MAX on day 2, MIN and RAD on day 3, RAIN on day 4. Day 2 also has the
  // radiation of 0.
  write_text(test.path("farm.sr"),
             "2003 1 31.5 19.2 24.75 0\n"
             "2003 2 -99 18.5 0 12.5\n"
             "2003 3 29.0 -99 -99 3.2\n"
             "2003 4 30.25 20.0 22.5 -99\n");
}

// Takes the pair through a whole round trip: import, a check of the stored values and records,
// export under another name, and a comparison of the two series by a separate program. The export
// reads the database the import left, so the order of the two runs matters.
TEST_F(Dremmick_program, ImportsASitePairAndExportsItBack) {
  write_pair(*this);
  // The target is the series file here, while other tests name the site file; the import accepts
  // either one of the pair. ZEB_filename contributes only its folder, because the database takes
  // its name from the pair.
  test_support::Program_output ran =
      run("[convert]\r\noperation=import\r\nZEB_filename=" + path("chosen.ZEB") +
          "\r\ntarget_filename=" + path("farm.sr") + "\r\n[export]\r\nallow_16bit_floats=true\r\n");  // no effect here
  ASSERT_EQ(ran.status, 0) << ran.output;
  // The database is named after the series file, in the folder of ZEB_filename.
  const std::string database = path("farm.ZEB");
  ASSERT_TRUE(std::filesystem::exists(database)) << ran.output;
  // The response asked for chosen.ZEB, so finding farm.ZEB in the file shows that the name really
  // used was written back.
  EXPECT_NE(read_text(path("convert.rsp")).find("ZEB_filename=" + database), std::string::npos);

  struct Expected {
    std::uint32_t variable;
    double date;
    float value;
    std::uint8_t quality;
  };
  // Dates are year times 1000 plus the day of the year, so 2003002 is the second day of 2003. A
  // rain of 0 stays 0 with quality 0, but a radiation of 0 is stored as 0.01 with quality 3. A -99
  // is stored as a value with quality 130 and is not left out.
  const Expected expected[] = {{max_temperature, 2003001, 31.5f, 0},    {min_temperature, 2003001, 19.2f, 0},
                               {solar_radiation, 2003001, 24.75f, 0},   {precipitation, 2003001, 0.0f, 0},
                               {max_temperature, 2003002, -99.0f, 130}, {solar_radiation, 2003002, 0.01f, 3},
                               {min_temperature, 2003003, -99.0f, 130}, {solar_radiation, 2003003, -99.0f, 130},
                               {precipitation, 2003004, -99.0f, 130},   {precipitation, 2003002, 12.5f, 0}};
  for (const Expected &e : expected) {
    const tdf_test::Stored stored = stored_value(database, e.variable, e.date);
    // This has to be fatal: if nothing was found, the value and quality compared next would mean
    // nothing. Codes are printed in hexadecimal, and the stream is set back to decimal before the
    // date.
    ASSERT_TRUE(stored.found) << std::hex << e.variable << std::dec << " " << e.date;
    EXPECT_FLOAT_EQ(stored.value, e.value) << std::hex << e.variable << std::dec << " " << e.date;
    EXPECT_EQ(stored.quality, e.quality) << std::hex << e.variable << std::dec << " " << e.date;
  }
  {
    // The inner block ends the reader's life before the export below opens the same database from
    // another process.
    ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(file.initialize());
    const ZEB::Geolocation_record *geolocation = file.get_geolocation_record();
    ASSERT_NE(geolocation, nullptr);
    EXPECT_EQ(geolocation->get_geolocation().station_name, "Farm station");
    EXPECT_FLOAT_EQ(geolocation->get_geolocation().latitude, -27.5f);
    EXPECT_FLOAT_EQ(geolocation->get_geolocation().elevation, 120.0f);
    const ZEB::Generating_application_record *application = file.get_generating_application_record();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->version, 256);
    // rfind with position 0 can only match at the very start, so this tests for a prefix. What
    // follows the opening parenthesis is left free.
    EXPECT_EQ(application->get_text().rfind("Dremmick import/export utility (", 0), 0u);
  }

  // The export writes the series through the default description (the
  // response names none) and the site file beside the series, where the
  // import looks; a site file beside the database stays as it is.
  write_text(path("farm.st"), "mine\n");
  // The span of one whole year decides the number of rows: 2003 is no leap year, so 365 lines are
  // written although only four days hold values. The rest are filled with the missing marker.
  ran = run("[convert]\r\noperation=export\r\nZEB_filename=" + database + "\r\ntarget_filename=" + path("back.sr") +
            "\r\n[years]\r\nearliest=2003\r\nlatest=2003\r\n");
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("Data records written:365"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("Export complete."), std::string::npos) << ran.output;
  // This converter always writes every progress text of the export.
  for (const char *progress : {"Tuplizing database:", "Generating:", "Exporting any preamble, header text fields",
                               "Exporting tabular data", "Extracting tuples", "Data export complete"})
    EXPECT_NE(ran.output.find(progress), std::string::npos) << progress << "\n" << ran.output;
  // Its waits are said on one console line: each ends with a carriage return.
  EXPECT_NE(ran.output.find(".ZEB\n(This may take a few seconds)\r"), std::string::npos) << ran.output;
  // The run of blanks belongs to the expected text: the progress line is padded before its line
  // end, and a changed padding fails here.
  EXPECT_NE(ran.output.find("Exporting tabular data         \n(This may take a few seconds)\r"), std::string::npos)
      << ran.output;
  EXPECT_EQ(read_text(path("farm.st")), "mine\n");
  // The file is compared whole, so the details count: the longitude read as 153.0 comes back as
  // 153, the series is named by the full path given as target_filename, and the [FORMAT] line
  // lists the columns of the export's description, not the order MAX MIN RAD RAIN that was
  // imported.
  EXPECT_EQ(read_text(path("back.st")),
            "[SITE]\r\nFarm station\r\n[LAT, LON and ALT]\r\n-27.5 153 120\r\n[WEATHER FILES]\r\n" + path("back.sr") +
                "\r\n[FORMAT]\r\nYEAR JDAY MIN MAX RAIN RAD\r\n[END]\r\n");

  // Python reads both series as numbers: the exported rows are the input's
  // in the export's column order (a radiation of 0 comes back as the 0.01
  // it was stored as); days without values hold -99.
  const test_support::Program_output compared = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import sys\n"
       "def rows(name):\n"
       "    numbers = [float(x) for x in open(name).read().split()]\n"
       "    return [numbers[i:i + 6] for i in range(0, len(numbers), 6)]\n"
       "given = {(r[0], r[1]): dict(zip(['MAX', 'MIN', 'RAD', 'RAIN'], r[2:])) for r in rows(sys.argv[1])}\n"
       "back = rows(sys.argv[2])\n"
       "assert len(back) == 365, len(back)\n"
       "for r in back:\n"
       "    g = given.get((r[0], r[1]))\n"
       "    want = [g['MIN'], g['MAX'], g['RAIN'], g['RAD'] or 0.01] if g else [-99.0] * 4\n"
       "    assert r[2:] == want, (r, want)\n"
       "print('same')\n",
       path("farm.sr"), path("back.sr")},
      {true, {}});
  // A failed assert in the script ends Python with a nonzero status and a traceback. In the
  // expected row, "or 0.01" replaces only a radiation of 0, since -99 counts as true: day 2 must
  // come back as 18.5 -99 12.5 0.01, and day 3 as -99 29 3.2 -99.
  EXPECT_EQ(compared.status, 0) << compared.output;
  EXPECT_EQ(compared.output, "same\n");
}

// A site file without its place gives a database whose location record
// holds the name alone: its export writes the series but no site file with
// invented coordinates, and says why, as for a database without a record.
TEST_F(Dremmick_program, AnExportWithoutAPlaceWritesNoSiteFile) {
  // The [LAT, LON and ALT] section is left out altogether, which the import accepts without
  // failing. A section that is present but unreadable is covered by another test, where it brings
  // a warning.
  write_text(path("farm.st"),
             "[SITE]\r\nFarm station\r\n[WEATHER FILES]\r\nfarm.sr\r\n"
             "[FORMAT]\r\nYEAR JDAY MAX MIN RAD RAIN\r\n[END]\r\n");
  write_text(path("farm.sr"), "2003 1 31.5 19.2 24.75 0\n2003 2 30.0 18.5 10.0 12.5\n");
  test_support::Program_output ran =
      run("[convert]\noperation=import\nZEB_filename=" + path("x.ZEB") + "\ntarget_filename=" + path("farm.sr") + "\n");
  ASSERT_EQ(ran.status, 0) << ran.output;
  {
    ZEB::Database_file_indexed file(path("farm.ZEB").c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(file.initialize());
    const ZEB::Geolocation_record *location = file.get_geolocation_record();
    ASSERT_NE(location, nullptr);
    // The record exists, so a test for a null pointer is not enough to tell whether there is a
    // place. Code that needs coordinates has to look at this presence bit.
    EXPECT_EQ(location->get_geolocation().presence & Geolocation::geocoordinate_present, 0u);
  }
  ran = run("[convert]\noperation=export\nZEB_filename=" + path("farm.ZEB") + "\ntarget_filename=" + path("back.sr") +
            "\n[years]\nearliest=2003\nlatest=2003\n");
  EXPECT_NE(ran.output.find("Unable to generate ST file.\nPerhaps geolocation data was not stored in the ZEB file"),
            std::string::npos)
      << ran.output;
  // The missing place stops the site file only; the series is still written in full.
  EXPECT_NE(ran.output.find("Data records written:365"), std::string::npos) << ran.output;
  EXPECT_FALSE(std::filesystem::exists(path("back.st"))) << read_text(path("back.st"));
}

// Runs the same import with differing extras and looks at the response file afterwards. It guards
// two things: sections the user did not give must not appear, and lines the user did give must
// survive the rewriting.
TEST_F(Dremmick_program, TheRecordWrittenBackHoldsNo16BitKeyAndGeolocationOnlyWhenGiven) {
  struct Case {
    const char *name;
    std::string response;
    std::vector<std::string> words;
    bool geolocation_written;
    bool sixteen_bit_line;  // the file's own line, kept as it stood
  };
  const std::string convert =
      "[convert]\noperation=import\nZEB_filename=" + path("chosen.ZEB") + "\ntarget_filename=" + path("farm.sr") + "\n";
  const std::vector<Case> cases = {
      {"plain", convert, {}, false, false},
      {"16-bit key in the file", convert + "[export]\nallow_16bit_floats=true\n", {}, false, true},
      {"geolocation in the file", convert + "[geolocation]\nstation_name=Farm\n", {}, true, false},
      {"geolocation as a word", convert, {"latitude=-27.5"}, true, false},
  };
  // The pair is written again for each case but farm.ZEB is left in place, so the first case
  // creates the database and the later ones update it.
  for (const Case &c : cases) {
    write_pair(*this);
    const test_support::Program_output ran = run(c.response, c.words);
    ASSERT_EQ(ran.status, 0) << c.name << "\n" << ran.output;
    const std::string written = read_text(path("convert.rsp"));
    // Both sides are truth values, so one line covers the cases that must have the section and
    // those that must not. A latitude given only as a further word on the command line also counts
    // as given and brings the section into the file.
    EXPECT_EQ(written.find("[geolocation]") != std::string::npos, c.geolocation_written) << c.name << "\n" << written;
    EXPECT_EQ(written.find("allow_16bit_floats=true") != std::string::npos, c.sixteen_bit_line) << c.name;
    // The key may stay if the file had it, but its false value must not be added by the program in
    // any of the cases.
    EXPECT_EQ(written.find("allow_16bit_floats=false"), std::string::npos) << c.name << "\n" << written;
    EXPECT_NE(written.find("ZEB_filename=" + path("farm.ZEB")), std::string::npos) << c.name;
    // Only what the run changed is written: the file's own lines stay.
    EXPECT_NE(written.find("[convert]\noperation=import\nZEB_filename="), std::string::npos) << c.name << "\n"
                                                                                             << written;
  }
}

TEST_F(Dremmick_program, TheDefaultDescriptionIsAFormatDescriptionThatConfigparserReads) {
  // The delimiter is restricted to "=" because configparser also splits at ":" by default, which
  // would cut a key such as column:count in two. Interpolation is off so that a "%" in a value is
  // taken literally, and the encoding is given because a lone byte such as 0xB0 is not valid
  // UTF-8.
  const test_support::Program_output parsed =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import configparser, sys\n"
                                 "p = configparser.ConfigParser(interpolation=None, delimiters=('=',))\n"
                                 "p.read(sys.argv[1], encoding='cp1252')\n"
                                 "n = p.getint('format', 'column:count')\n"
                                 "print(' '.join(p['column:%d' % i]['name'] for i in range(1, n + 1)))\n",
                                 default_format},
                                {true, {}});
  EXPECT_EQ(parsed.status, 0) << parsed.output;
  EXPECT_EQ(parsed.output, "YEAR JDAY MIN MAX RAIN RAD\n");
}

// Four failing imports share one folder, each with its own file names. Every one has to end with
// status 1 and a message naming the file at fault, and the count at the end shows that none left
// anything behind.
TEST_F(Dremmick_program, MissingInputsAreNamedAndMakeNoDatabase) {
  // No site file.
  test_support::Program_output ran =
      run("[convert]\noperation=import\nZEB_filename=" + path("x.ZEB") + "\ntarget_filename=" + path("none.st") + "\n");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("Unable to process st file:" + path("none.st")), std::string::npos) << ran.output;
  // A site file whose series file is missing, and no series beside it.
  write_text(path("lone.st"), "[WEATHER FILES]\nelsewhere.sr\n[FORMAT]\nYEAR JDAY MAX\n");
  ran =
      run("[convert]\noperation=import\nZEB_filename=" + path("x.ZEB") + "\ntarget_filename=" + path("lone.st") + "\n");
  EXPECT_EQ(ran.status, 1);
  // The messages show the order of the search: first the series named in the site file, then the
  // site file's own name with the extension sr. The run fails only when both are missing.
  EXPECT_NE(ran.output.find("Unable to find the sr file specified in the st file:elsewhere.sr"), std::string::npos)
      << ran.output;
  EXPECT_NE(ran.output.find("Trying :" + path("lone.sr")), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("Unable to find the file:" + path("lone.sr")), std::string::npos) << ran.output;
  // Too many column labels.
  write_text(path("wide.st"), "[FORMAT]\nYEAR JDAY MIN MAX RAIN RAD A B C D E\n");
  // The row has eleven numbers for the eleven labels of the site file. The series therefore fits
  // its layout, and the refusal can only come from the number of labels.
  write_text(path("wide.sr"), "2001 1 1 2 3 4 5 6 7 8 9\n");
  ran =
      run("[convert]\noperation=import\nZEB_filename=" + path("x.ZEB") + "\ntarget_filename=" + path("wide.sr") + "\n");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("Unable to process st file:" + path("wide.st")), std::string::npos) << ran.output;
  // A site file of one line beyond 1 MiB (a text without line ends).
  write_text(path("long.st"), "[FORMAT]\nYEAR JDAY MAX\n" + std::string((1u << 20) + 1, 'x') + "\n");
  write_text(path("long.sr"), "2001 1 1\n");
  // The third line holds 2^20 + 1 = 1048577 characters, one more than the limit named in the
  // message, so this case sits directly at the boundary.
  ran =
      run("[convert]\noperation=import\nZEB_filename=" + path("x.ZEB") + "\ntarget_filename=" + path("long.sr") + "\n");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("Unable to process st file:" + path("long.st") + ": line 3 is longer than 1048576 bytes"),
            std::string::npos)
      << ran.output;
  // The count covers more than the three names checked below: a lone.ZEB or a working file with an
  // unknown name would raise it as well.
  EXPECT_EQ(file_count(), 6u);  // convert.rsp, lone.st, wide.st, wide.sr, long.st, long.sr: no database
  EXPECT_FALSE(std::filesystem::exists(path("x.ZEB")));
  EXPECT_FALSE(std::filesystem::exists(path("wide.ZEB")));
  EXPECT_FALSE(std::filesystem::exists(path("long.ZEB")));
}

// Covers inputs that can be opened but give nothing to store. Each must be refused with its
// reason, and a database must not remain, since an empty one would look like a successful import.
TEST_F(Dremmick_program, ASiteOrSeriesThatGivesNoValueIsNamedAndLeavesNoDatabase) {
  // A ZEB database given as the site file.
  write_pair(*this);
  // This import serves only to produce a real database, which is then renamed to db.st and handed
  // in as a site file with binary content.
  ASSERT_EQ(
      run("[convert]\noperation=import\nZEB_filename=" + path("x.ZEB") + "\ntarget_filename=" + path("farm.st") + "\n")
          .status,
      0);
  std::filesystem::rename(path("farm.ZEB"), path("db.st"));
  std::filesystem::remove(path("farm.st"));
  // The series text is kept in memory and the original removed, so that the folder holds just
  // convert.rsp and the files of the cases when they are counted.
  const std::string series = read_text(path("farm.sr"));
  std::filesystem::remove(path("farm.sr"));
  struct Case {
    std::string name, site, series, message;
  };
  // The first three cases fail on the site file although their series is good; the last two have a
  // good site file and a series without a usable value. A series of nothing but -99 is refused,
  // whereas a -99 among real values is stored as missing.
  const std::vector<Case> cases{
      {"empty", "", series, "Unable to process st file:" + path("empty.st") + ": it is empty"},
      {"db", "", series, "Unable to process st file:" + path("db.st") + ": it names no weather element"},
      {"dates", "[FORMAT]\nYEAR JDAY\n", series, "Unable to process st file:" + path("dates.st") + ": it names no"},
      {"blank", "[FORMAT]\nYEAR JDAY MAX\n", "\n",
       "error: nothing was imported from " + path("blank.sr") + ": it holds no value"},
      {"missing", "[FORMAT]\nYEAR JDAY MAX\n", "2003 1 -99\n2003 2 -99\n",
       "error: nothing was imported from " + path("missing.sr") + ": it holds no value"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The db case already has its site file from the renaming above; writing here would replace
    // the database with the empty text of the table.
    if (c.name != "db") write_text(path(c.name + ".st"), c.site);
    write_text(path(c.name + ".sr"), c.series);
    const test_support::Program_output ran = run("[convert]\noperation=import\nZEB_filename=" + path("x.ZEB") +
                                                 "\ntarget_filename=" + path(c.name + ".st") + "\n");
    EXPECT_EQ(ran.status, 1) << ran.output;
    EXPECT_NE(ran.output.find(c.message), std::string::npos) << ran.output;
    EXPECT_FALSE(std::filesystem::exists(path(c.name + ".ZEB")));
  }
  // With five cases this is 1 + 2 * 5 = 11 entries.
  EXPECT_EQ(file_count(), 1u + 2 * cases.size());  // convert.rsp and each pair: no database, no working file
}

// Two faults that must not stop an import: the site file names a series that does not exist, and
// the last row has three of its four columns. The run still ends with status 0 and reports the
// row.
TEST_F(Dremmick_program, FallsBackToTheSeriesBesideTheSiteFileAndWarnsOfARowCutShort) {
  write_text(path("farm.st"), "[WEATHER FILES]\nmoved.sr\n[FORMAT]\nYEAR JDAY MAX MIN\n");
  write_text(path("farm.sr"), "2003 1 30 20\n2003 2 31");
  const test_support::Program_output ran =
      run("[convert]\noperation=import\nZEB_filename=" + path("x.ZEB") + "\ntarget_filename=" + path("farm.st") + "\n");
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find(path("farm.sr") + ": the series ends in the middle of row 2"), std::string::npos)
      << ran.output;
  // The values read before the cut are kept: row 2 gives the maximum of 31, while the minimum that
  // was not reached is marked like any other missing value.
  EXPECT_FLOAT_EQ(stored_value(path("farm.ZEB"), max_temperature, 2003002).value, 31.0f);
  EXPECT_EQ(stored_value(path("farm.ZEB"), min_temperature, 2003002).quality, 130);  // not read
}

TEST_F(Dremmick_program, ARelativeSeriesNameIsFoundBesideTheSiteFileFirstAndABadLocationWarns) {
  // The run's working folder holds a series of the same name that is not the site's.
  std::filesystem::create_directories(path("site"));
  // The third section holds "45 degrees 100", which is not a pair of coordinates. The import must
  // warn and quote the values, and then go on without a place.
  write_text(path("site/ts.st"),
             "[SITE]\nX\n[LAT, LON and ALT]\n45 degrees 100\n[WEATHER FILES]\nts.sr\n"
             "[FORMAT]\nYEAR JDAY MAX\n");
  write_text(path("site/ts.sr"), "2000 1 30\n");
  write_text(path("ts.sr"), "2000 1 99.5\n");
  const test_support::Program_output ran = run("[convert]\noperation=import\nZEB_filename=" + path("x.ZEB") +
                                               "\ntarget_filename=" + path("site/ts.st") + "\n");
  ASSERT_EQ(ran.status, 0) << ran.output;
  // 30 comes from the series in the site folder; 99.5 would mean that the one in the working
  // folder was read. The database lies in the folder of ZEB_filename, not beside the site file.
  EXPECT_FLOAT_EQ(stored_value(path("ts.ZEB"), max_temperature, 2000001).value, 30.0f);
  EXPECT_NE(ran.output.find("warning: " + path("site/ts.st") + ": the [LAT, LON and ALT] values \"45 degrees 100\""),
            std::string::npos)
      << ran.output;
  ZEB::Database_file_indexed database(path("ts.ZEB").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  const ZEB::Geolocation_record *record = database.get_geolocation_record();
  // Either outcome passes: no location record, or a record without coordinates. The pointer is
  // tested first because it may be null.
  EXPECT_FALSE(record && (record->get_geolocation().presence & Geolocation::geocoordinate_present));
}

// A database without geolocation: a maximum temperature of 21.5 on the
// first day of 2005.
void write_bare_database(const std::string &file_name) {
  zeb_test::Written_database writing(file_name.c_str(), zeb_test::Written_database::Start::empty);
  ZEB::Database_file_indexed database(writing.access(), false);
  // A fatal assertion returns only from the function it stands in, and the function must return
  // void for it. After a failure here the calling test goes on, and its own checks fail next.
  ASSERT_TRUE(database.initialize());
  // The unit code 0x0100 goes into the layout and again into set_value() below, so the value is
  // handed over in the unit it is stored in. Keep the two alike when the value is changed.
  const ZEB::Data_record_creation_layout layout(0x20, max_temperature, 0x0100, 0x1900, 0x1A00, 0);
  const ZEB::Time_query_single_date query(2005001.0, 0x1900, ZEB::Time_query::at);
  ORVEX::Quality_clad measured(0);
  bool created = false;
  database.set_value(21.5f, query, 0x0100, measured, layout, created, false);
  ASSERT_TRUE(database.finish());
}

// The first series line shows the whole layout at once: a leading blank for the carriage control,
// commas between the fields, one decimal as the column's precision asks, and -99 for the minimum
// the database does not hold. The numbers stay unquoted under text_quote_mode=double.
TEST_F(Dremmick_program, SeriesLinesFollowTheOlderDelineationAndCarriageControlOfTheDescription) {
  write_bare_database(path("bare.ZEB"));
  // Comma-delimited, quoted texts, FORTRAN carriage control; "position" and
  // "static_text" are keys this converter's columns do not know.
  write_text(path("comma.tdf"),
             "[format]\ncolumn:count=3\nFORTRAN_carriage_control=true\n[data_markers]\nmissing=-99\n"
             "[column_headers]\nrows=0\n"
             "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\ndelimiter_tab=false\ntext_quote_mode=double\n"
             "[column:1]\nname=YEAR\ndata_type=int16\nunits=year\nrecord_date=true\nposition=30\n"
             "[column:2]\nname=MAX\ndata_type=float32\nunits=\xB0"
             "C\nprecision=1\nvariable_code=2870001\n"
             "[column:3]\nname=MIN\ndata_type=float32\nunits=\xB0"
             "C\nprecision=1\nvariable_code=3870001\nstatic_text=none\n");
  const test_support::Program_output ran = run_export("bare.ZEB", "bare.sr", path("comma.tdf"));
  EXPECT_EQ(ran.status, 1) << ran.output;  // no geolocation: no site file
  const std::string series = read_text(path("bare.sr"));
  // Adding 1 keeps the line end in the comparison. If there were no line end at all, npos + 1
  // wraps to 0 and the empty text fails the check.
  EXPECT_EQ(series.substr(0, series.find('\n') + 1), " 2005,21.5,-99\n") << series;
}

// Compares three ways an export can fail, since each has its own message: a database without a
// location, a description that cannot be read, and a database that does not exist. The series of
// the first one is still written, and only its site file is missing.
TEST_F(Dremmick_program, AnExportFromADatabaseWithoutGeolocationFails) {
  write_bare_database(path("bare.ZEB"));
  const test_support::Program_output ran = run_export("bare.ZEB", "bare.sr", default_format);
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("Unable to generate ST file.\nPerhaps geolocation data was not stored in the ZEB file"),
            std::string::npos)
      << ran.output;
  EXPECT_FALSE(std::filesystem::exists(path("bare.st")));
  // The default description separates the fields by blanks.
  EXPECT_NE(read_text(path("bare.sr")).find("2005 1 -99 21.50 -99 -99\n"), std::string::npos)
      << read_text(path("bare.sr"));
  // A format description that cannot be read: the one message names it, the
  // geolocation is not blamed.
  const test_support::Program_output no_format = run_export("bare.ZEB", "other.sr", path("formats/none.tdf"));
  EXPECT_EQ(no_format.status, 1);
  EXPECT_NE(no_format.output.find("Unable to format parameters file:" + path("formats/none.tdf")), std::string::npos)
      << no_format.output;
  EXPECT_EQ(no_format.output.find("geolocation"), std::string::npos) << no_format.output;
  // The run stops at the description, before the site file is tried. A second message about the
  // site file would send the user after the wrong cause.
  EXPECT_EQ(no_format.output.find("Unable to generate ST file"), std::string::npos) << no_format.output;
  // No database at all: the export names it.
  const test_support::Program_output none =
      run("[convert]\noperation=\nZEB_filename=" + path("none.ZEB") + "\ntarget_filename=" + path("none.sr") + "\n");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.output.find("Unable to find ZEB file to export from:" + path("none.ZEB")), std::string::npos)
      << none.output;
  // Here the site file message does appear after the one naming the database, because without an
  // open database there is no location record to write from.
  EXPECT_NE(none.output.find("Unable to generate ST file."), std::string::npos) << none.output;
}

TEST_F(Dremmick_program, StartedByNameItTakesTheDefaultDescriptionBesideItself) {
  write_bare_database(path("bare.ZEB"));
  // The response is written by hand because run() starts the program by its full path. It names no
  // format_filename, which makes the program look for its default description.
  write_text(path("convert.rsp"), "[convert]\noperation=export\nZEB_filename=" + path("bare.ZEB") +
                                      "\ntarget_filename=" + path("bare.sr") + "\n");
  const char *const search = std::getenv("PATH");
  // The program's folder is put in front so that the bare name finds this build before an
  // installed one. getenv returns null for an unset variable, and a null pointer must not be added
  // to a string.
  environment.set("PATH",
                  std::filesystem::path(DREMMICK_PROGRAM).parent_path().string() + ":" + (search ? search : ""));
  const test_support::Program_output ran =
      test_support::run_program({"Dremmick", path("convert.rsp")}, {true, {}}, folder.path().string());
  EXPECT_EQ(ran.output.find("Unable to format parameters file"), std::string::npos) << ran.output;
  // The exit status is no help here, since a bare database yields no site file and the run ends
  // with 1. The line is the one the explicitly named default description gives, which shows that
  // the same layout was found.
  EXPECT_NE(read_text(path("bare.sr")).find("2005 1 -99 21.50 -99 -99\n"), std::string::npos) << ran.output;
}

}  // namespace

namespace {

TEST_F(Dremmick_program, ADailyMeanHumidityColumnShowsTheMeanOfTheExtremesOrTheMissingText) {
  {
    zeb_test::Written_database writing(path("humid.ZEB").c_str(), zeb_test::Written_database::Start::empty);
    ZEB::Database_file_indexed database(writing.access(), false);
    ASSERT_TRUE(database.initialize());
    Geolocation where;
    where.set_elevation_meter(15.0f);
    // With a location record the site file can be written, so the run below is able to end with
    // status 0. The bare database used elsewhere ends with 1.
    database.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(where));
    // Day 1 has both humidity extremes, 90 and 50, and gives (90 + 50) / 2 = 70. Day 2 has only
    // one of them, 95, so its mean must be missing and not 95. The column's own code, 1830001, is
    // not stored at all, so the value shown can only be derived.
    const struct {
      std::uint32_t variable;
      double date;
      float value;
      std::uint32_t units;
    } values[] = {{0x02830001, 2004001, 90, 0x0003},
                  {0x03830001, 2004001, 50, 0x0003},
                  {0x02830001, 2004002, 95, 0x0003},
                  {max_temperature, 2004001, 25, 0x0100}};
    for (const auto &v : values) {
      // The layout is made anew for each value because variable and unit change from row to row.
      const ZEB::Data_record_creation_layout layout(0x20, v.variable, v.units, 0x1900, 0x1A00, 0);
      const ZEB::Time_query_single_date query(v.date, 0x1900, ZEB::Time_query::at);
      ORVEX::Quality_clad measured(0);
      bool created = false;
      database.set_value(v.value, query, v.units, measured, layout, created, false);
    }
    ASSERT_TRUE(database.finish());
  }
  write_text(path("rh.tdf"),
             "[format]\ncolumn:count=4\n[data_markers]\nmissing=-99\n[column_headers]\nrows=0\n"
             "[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=YEAR\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=JDAY\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=RH\ndata_type=float32\nunits=%\nprecision=1\nvariable_code=1830001\n"
             "[column:4]\nname=MAX\ndata_type=float32\nunits=\xB0"
             "C\nprecision=1\nvariable_code=2870001\n");
  const test_support::Program_output ran = run_export("humid.ZEB", "humid.sr", path("rh.tdf"));
  EXPECT_EQ(ran.status, 0) << ran.output;
  const std::string series = read_text(path("humid.sr"));
  // The text is cut before day 4, leaving the three days of interest. Fields are separated by tabs
  // since this description names no delimiter, and the missing text -99 appears without the
  // decimal that the precision gives to real values.
  EXPECT_EQ(series.substr(0, series.find("2004\t4")), "2004\t1\t70.0\t25.0\n2004\t2\t-99\t-99\n2004\t3\t-99\t-99\n")
      << series;
}

// The database as storing each row's values one by one writes it: the
// generating application, the site's location, then every value through the
// value path in row order. A database that exists is updated.
void store_row_by_row(const std::string &database, const std::string &site_text, const std::string &series) {
  std::istringstream site_in(site_text);
  dremmick::Site_description site;
  std::string problem;
  // The site text goes through the same reader the import uses, so the column codes and the
  // location agree with the import's, and a difference in the result can only come from how the
  // values are stored.
  ASSERT_TRUE(dremmick::read_site_text(site_in, site, problem)) << problem;
  Convert_response_data_record response;
  ZEB::Convertor_arguments arguments;
  std::ostringstream quiet;
  // Built only for its version and banner, which have to equal those the program records; no
  // import is run on it.
  const Dremmick_format_convertor convertor(response, arguments, quiet, quiet);
  // The database is opened without Start::empty, unlike in the other helpers, so that a second
  // call adds to what the first one stored.
  zeb_test::Written_database writing(database);
  ZEB::Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  // The sequence of application, location and values must stay that of the import, because the
  // results are compared byte for byte and not by content.
  file.note_generating_application(convertor.get_version(), convertor.get_banner());
  file.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(site.location));
  std::size_t incomplete = 0;
  dremmick::read_series_text(
      series, site,
      [&](std::int32_t date, const dremmick::Series_value &value) {
        const dremmick::Column_codes &codes = site.columns[value.column];
        // Solar radiation has a creation layout of its own; the other variables take theirs from
        // the table of measured weather. The result is dereferenced below, so the site text given
        // to this helper must keep to columns that have a layout.
        const ZEB::Data_record_creation_layout *layout =
            codes.variable_code == solar_radiation
                ? &ZEB::solar_radiation_average_layout()
                : ZEB::measured_weather_creators().find_creation_layout(codes.variable_code);
        const ZEB::Time_query_single_date query(date, ZEB::UT_day, ZEB::Time_query::at);
        ORVEX::Quality_clad quality(value.quality);
        bool created = false;
        file.set_value(value.value, query, codes.units_code, quality, *layout, created, false);
      },
      incomplete);
  ASSERT_TRUE(file.finish());
}

// The import gathers a series' days into runs and stores a run at once;
// the database is the one storing row by row writes, byte for byte, also
// for a day given twice, days going back, a day the year does not hold, a
// day 0, a column read twice, missing values, a row cut short and an update.
TEST_F(Dremmick_program, StoresTheDatabaseThatStoringRowByRowWrites) {
  const std::string site_text =
      "[SITE]\nFarm\n[LAT, LON and ALT]\n-27.5 153.0 120\n[WEATHER FILES]\nfarm.sr\n"
      "[FORMAT]\nYEAR JDAY MAX MIN RAD MAX RAIN\n[END]\n";
  // Makes rows whose values depend on day, year and seed, so a repeated day with another seed
  // usually differs. For day 1 of 2003 with seed 0, wave is (7 + 26039) % 29 = 4 and the row reads
  // 2003 1 22.5 4 12.25 24 4. Waves divisible by 11 or 7 give -99 in the minimum or the second
  // maximum, those divisible by 13 a radiation of 0.
  const auto rows = [](int year, int first, int last, int seed) {
    std::string text;
    for (int day = first; day <= last; ++day) {
      const int wave = (day * 7 + year * 13 + seed) % 29;
      text += std::to_string(year) + " " + std::to_string(day) + " " + std::to_string(18 + wave) + ".5 " +
              (wave % 11 == 0 ? "-99" : std::to_string(wave)) + " " + (wave % 13 == 0 ? "0" : "12.25") + " " +
              (wave % 7 == 0 ? "-99" : std::to_string(20 + wave)) + " " + std::to_string(wave % 5) + "\n";
    }
    return text;
  };
  // After the full year come days 200 to 210 again, day 366 of a year with 365, a step forward to
  // 2004, one back to 2002, day 0 and day 30 again. The last row has four of the seven columns, so
  // it stops after the minimum.
  const std::string first = rows(2003, 1, 365, 0) + rows(2003, 200, 210, 5) + rows(2003, 366, 366, 1) +
                            rows(2004, 1, 60, 2) + rows(2002, 360, 365, 3) + rows(2004, 0, 0, 4) +
                            rows(2004, 30, 30, 6) + "2004 61 25.0 12\n";
  // The update overlaps the first import on purpose: it rewrites days 50 to 60 of 2004, completes
  // day 61 that was cut short, adds days up to 120 and then goes back to the start of 2003.
  const std::string second = rows(2004, 50, 120, 7) + rows(2003, 1, 10, 8);
  write_text(path("farm.st"), site_text);
  // The reference lies in a folder of its own so that both databases can have the same file name.
  std::filesystem::create_directory(path("reference"));
  // Both databases receive both series in the same order, so they share their history when
  // compared. Pointers are used so that the failure text can tell the two passes apart by address.
  for (const std::string *series : {&first, &second}) {
    write_text(path("farm.sr"), *series);
    const test_support::Program_output ran = run("[convert]\noperation=import\nZEB_filename=" + path("farm.ZEB") +
                                                 "\ntarget_filename=" + path("farm.st") + "\n");
    ASSERT_EQ(ran.status, 0) << ran.output;
    store_row_by_row(path("reference/farm.ZEB"), site_text, *series);
    EXPECT_EQ(zeb_test::file_bytes(path("farm.ZEB")), zeb_test::file_bytes(path("reference/farm.ZEB")))
        << (series == &first ? "first import" : "update");
  }
}

// A rerun of the same import leaves the database byte for byte: no second
// record of the generating application, nothing else added.
TEST_F(Dremmick_program, ARerunOfAnImportLeavesTheDatabaseAsItWas) {
  // The sample pair is copied into the temporary folder, because the database is created beside
  // its files and must not land in the source tree.
  for (const char *extension : {"st", "sr"})
    write_text(path(std::string("dremmick_sample.") + extension),
               read_text(std::string(SUITE_SOURCE_DIR) + "/examples/import/dremmick_sample." + extension));
  // The import names the database after its files.
  const std::string response = "[convert]\noperation=import\ntarget_filename=" + path("dremmick_sample.st") + "\n";
  ASSERT_EQ(run(response).status, 0);
  const std::vector<unsigned char> first = zeb_test::file_bytes(path("dremmick_sample.ZEB"));
  // Without this, two unreadable or empty databases would compare as equal and the test would pass
  // for nothing.
  ASSERT_FALSE(first.empty());
  // The second rerun starts from a database that has already been through an update, which catches
  // a change that shows only from then on.
  for (int rerun = 0; rerun < 2; ++rerun) {
    ASSERT_EQ(run(response).status, 0);
    EXPECT_EQ(zeb_test::file_bytes(path("dremmick_sample.ZEB")), first) << "rerun " << rerun + 1;
  }
}

}  // namespace

namespace {

// The tabular import road that the converter carries beside its own reader:
// an hourly comma-separated table of two stations and two days through a
// format description, each hour into its station's database.
TEST_F(Dremmick_program, TheTabularImportTakesAnHourlyTableOfTwoStations) {
  namespace hourly = tdf_test::hourly;
  write_text(path("hourly.TDF"), hourly::description);
  write_text(path("hourly.csv"), hourly::table());
  Convert_response_data_record response;
  response.operation = "import";
  response.ZEB_filename = path("designated.ZEB");
  response.target_filename = path("hourly.csv");
  response.format_filename = path("hourly.TDF");
  ZEB::Convertor_arguments arguments;
  // The arguments are filled before the convertor is built on them, since they are what carries
  // the response's settings to the tabular import.
  take_response(response, arguments);
  std::ostringstream errors;
  {
    Dremmick_format_convertor convertor(response, arguments, errors, errors);
    // The qualified name calls the base class's import and bypasses the override, which would read
    // the table as a site and series pair.
    EXPECT_EQ(convertor.Falvenor_convertor::perform_import(), 0) << errors.str();
    EXPECT_FALSE(convertor.error) << errors.str();
  }
  // The databases are read only after the block above has destroyed the convertor.
  EXPECT_EQ(hourly::mismatches(folder.path()), "");
}

// The per-station road of the same table, its temperatures within the
// validator's ranges: with calculate_daily each station's database holds
// every day's maximum and minimum of its hours, the last day included;
// without it, no daily extremes.
TEST_F(Dremmick_program, ThePerStationTableImportAggregatesEachStationsHoursIntoDays) {
  namespace hourly = tdf_test::hourly;
  // Temperatures rise by half a degree an hour, so a day's minimum is hour 0 and its maximum hour
  // 23. For the second station on the second day that is 5 + 2 = 7 up to 7 + 11.5 = 18.5. The
  // station and day terms make a value stored under the wrong station or day visible.
  const auto temperature = [](std::size_t station, std::size_t day, int hour) {
    return static_cast<float>(station * 5 + day * 2) + static_cast<float>(hour) * 0.5f;
  };
  // Station by station, or day by day with both stations' hours of a day
  // one after the other (a station ends within its day).
  const auto table = [&](bool day_by_day) {
    std::string text = "lat,lon,year,doy,hour,temperature\n";
    const auto row = [&](std::size_t s, std::size_t d, int h) {
      // The date is split into the table's year and doy columns: 2004060 would become 2004 and 60.
      const int date = static_cast<int>(hourly::days[d]);
      std::ostringstream line;
      line << hourly::stations[s].latitude << ',' << hourly::stations[s].longitude << ',' << date / 1000 << ','
           << date % 1000 << ',' << h << ',';
      // Some hours are written as missing. The expected extremes further down take hours 0 and 23
      // as present for every station and day, so the shared list of missing hours must leave those
      // two alone.
      if (hourly::is_missing(s, d, h))
        line << "-99";
      else
        line << temperature(s, d, h);
      text += line.str() + "\n";
    };
    const std::size_t stations = std::size(hourly::stations), days = std::size(hourly::days);
    // One pair of loops serves both orders: the outer index runs over days or stations, and the
    // arguments of row() are swapped to match. Day by day, the station changes after every 24
    // rows, so its hours of one day are followed by another station's before its next day comes.
    for (std::size_t outer = 0; outer < (day_by_day ? days : stations); ++outer)
      for (std::size_t inner = 0; inner < (day_by_day ? stations : days); ++inner)
        for (int h = 0; h < 24; ++h) row(day_by_day ? inner : outer, day_by_day ? outer : inner, h);
    return text;
  };
  write_text(path("hourly.TDF"), hourly::description);
  for (const auto &[daily, day_by_day] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, false}}) {
    SCOPED_TRACE(daily ? "calculate_daily" : "no daily values");
    SCOPED_TRACE(day_by_day ? "day by day" : "station by station");
    // Every variant gets a folder of its own, because the station databases have the same names in
    // all of them and a later run would otherwise update an earlier one's.
    const std::string folder_name = std::string(daily ? "daily" : "plain") + (day_by_day ? "_days" : "");
    std::filesystem::create_directory(path(folder_name));
    write_text(path(folder_name + "/hourly.csv"), table(day_by_day));
    Convert_response_data_record response;
    response.operation = "import";
    response.ZEB_filename = path(folder_name + "/designated.ZEB");
    response.target_filename = path(folder_name + "/hourly.csv");
    response.format_filename = path("hourly.TDF");
    response.calculate_daily = daily;
    ZEB::Convertor_arguments arguments;
    take_response(response, arguments);
    std::ostringstream errors;
    {
      Dremmick_format_convertor convertor(response, arguments, errors, errors);
      // The per-station import is called directly, so the response's operation has no part in
      // choosing it.
      EXPECT_EQ(convertor.import_table(), 0) << errors.str();
      EXPECT_FALSE(convertor.error) << errors.str();
    }
    for (std::size_t s = 0; s < std::size(hourly::stations); ++s)
      for (std::size_t d = 0; d < std::size(hourly::days); ++d) {
        SCOPED_TRACE(testing::Message() << hourly::stations[s].database << " on " << hourly::days[d]);
        const std::string database = path(folder_name + "/" + hourly::stations[s].database);
        const tdf_test::Stored maximum = stored_value(database, max_temperature, hourly::days[d]);
        const tdf_test::Stored minimum = stored_value(database, min_temperature, hourly::days[d]);
        if (!daily) {
          // Without calculate_daily an extreme may be absent or be present with a quality that
          // marks it as not valid; both mean that no daily value was made.
          EXPECT_FALSE(maximum.found && maximum.quality < ORVEX::quality_not_valid);
          continue;
        }
        // The last hour of the day must be included even where the table ends or another station
        // follows at once, which is where an aggregation that waits for the next row would lose
        // it.
        EXPECT_FLOAT_EQ(maximum.value, temperature(s, d, 23));
        EXPECT_LT(maximum.quality, ORVEX::quality_not_valid);
        EXPECT_FLOAT_EQ(minimum.value, temperature(s, d, 0));
        EXPECT_LT(minimum.quality, ORVEX::quality_not_valid);
      }
  }
}

}  // namespace

// Checks the wording and the side effects of a missing description: one message, no general
// reader's message beside it, and no series file started.
TEST_F(Dremmick_program, AMissingFormatDescriptionIsNamedInTheConvertersWordsAndExportsNothing) {
  write_bare_database(path("bare.ZEB"));
  const test_support::Program_output ran = run_export("bare.ZEB", "bare.sr", path("none.tdf"));
  EXPECT_EQ(ran.status, 1) << ran.output;
  EXPECT_NE(ran.output.find("Unable to format parameters file:" + path("none.tdf") + "\n"), std::string::npos)
      << ran.output;
  // Named once, and not in the newest build's words.
  EXPECT_EQ(ran.output.find("Unable to format parameters file:"), ran.output.rfind("Unable to format parameters file:"))
      << ran.output;
  EXPECT_EQ(ran.output.find("cannot read the format description"), std::string::npos) << ran.output;
  EXPECT_FALSE(std::filesystem::exists(path("bare.sr")));
}

// Calls the entry function directly in the test's own process, so no fixture folder or child is
// needed. The cases are those of a shared helper, which is given the program's name and its run
// function.
TEST(Dremmick_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Dremmick", Dremmick::run);
}
