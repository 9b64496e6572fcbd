// The five station importers of the convertor framework, run as their users
// run them on a response file, against a station database file that exists
// but is no database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

std::string content_of(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Importer {
  const char *program;
  const char *source;    // in testdata
  const char *database;  // the station database the source makes
};
const Importer importers[] = {
    // A file of one station goes into the database the response names (Perrindal, Mossvarrow).
    {PERRINDAL_PROGRAM, "ST.WTH", "x.zeb"},
    {QUERRASOL_PROGRAM, "querrasol.txt", "111111.ZEB"},
    {GRAVOSSIN_PROGRAM, "gravossin.txt", "012345.ZEB"},
    {ILVANDRA_PROGRAM, "report.txt", "40754.ZEB"},
    {MOSSVARROW_PROGRAM, "074.csv", "x.zeb"},
};

class Station_importers : public ::testing::Test {
protected:
  void SetUp() override { environment.set("XDG_DATA_HOME", folder / "data_home"); }
  // Runs the importer on its source in the folder; its exit status.
  int run(const Importer &importer) {
    const std::string source = folder / importer.source;
    fs::copy_file(std::string(TESTDATA_DIR) + "/" + importer.source, source, fs::copy_options::overwrite_existing);
    const std::string response = folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=" + source +
                                                                 "\nZEB_filename=" + (folder / "x.zeb") + "\n");
    const test_support::Program_output ran = test_support::run_program({importer.program, response}, {true, {}});
    output = ran.output;
    return ran.status;
  }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string output;
};

TEST_F(Station_importers, AnExistingFileThatIsNoDatabaseIsRefusedAndLeftUnchanged) {
  // A whole database of each importer, cut short below.
  std::string whole;
  for (const Importer &importer : importers) {
    SCOPED_TRACE(importer.program);
    // Perrindal's and Mossvarrow's stations share the database's name: each
    // makes its own.
    fs::remove(folder / importer.database);
    ASSERT_EQ(run(importer), 0) << output;
    ASSERT_TRUE(fs::is_regular_file(folder / importer.database)) << output;
    if (whole.empty()) whole = content_of(folder / importer.database);
  }
  ASSERT_GT(whole.size(), 60u);
  struct Damage {
    const char *what;
    std::string content;
    const char *cause;
  } damages[] = {
      {"text", "my notes\n", "it is not a ZEB database"},
      {"cut database", whole.substr(0, 40), "it is damaged"},
      {"empty file", "", "the file is empty"},
  };
  for (const Importer &importer : importers)
    for (const Damage &damage : damages) {
      SCOPED_TRACE(std::string(importer.program) + ", " + damage.what);
      const std::string database = folder.write(importer.database, damage.content);
      EXPECT_EQ(run(importer), 1) << output;
      EXPECT_NE(output.find("Cannot read the ZEB database \"" + database + "\": " + damage.cause), std::string::npos)
          << output;
      EXPECT_EQ(content_of(database), damage.content);
    }
}

}  // namespace

namespace {

// A response file holding sections the record does not declare ([extra])
// beside declared ones, run by importers of both frameworks: every section
// and key is written back as it was, as Python's configparser reads it.
TEST(Response_write_back, EverySectionAndKeyOfTheFileIsWrittenBack) {
  const struct {
    const char *program, *source, *content;
  } runs[] = {
      {HEVRILLON_PROGRAM, "dts.txt", "0201013456 1999 73 250 250 250 250 250 250 250 250 250 250 250 2750\n"},
      {GALVORRAN_PROGRAM, "v.bin", ""},
      {PERRINDAL_PROGRAM, "ABCD.WTH",
       "@ INSI      LAT     LONG  ELEV   TAV   AMP REFHT WNDHT\n"
       "  ABCD   12.340  -56.780    40  21.5  10.0   2.0  10.0\n"
       "@DATE  SRAD  TMAX  TMIN  RAIN\n01001  12.5  25.0  10.0   3.2\n"},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(run.program);
    test_support::Temporary_folder folder;
    test_support::Environment_override environment;
    environment.set("XDG_DATA_HOME", folder / "data_home");
    folder.write(run.source, run.content);
    const std::string response = folder.write(
        "c.rsp", std::string("[convert]\ncommand=import\ntarget_filename=") + (folder / run.source) +
                     "\n\n[years]\nearliest=1999\nlatest=1999\n\n[geolocation]\nstation_name=My station\n\n"
                     "[extra]\nmykey=keep me\n");
    test_support::run_program({run.program, response}, {true, {}}, {}, "/dev/null");
    const auto read = test_support::run_program(
        {"/usr/bin/python3", "-c",
         "import configparser, sys\n"
         "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
         "c.optionxform = str\n"
         "c.read(sys.argv[1])\n"
         "print(c.get('years', 'earliest', fallback='-'), c.get('years', 'latest', fallback='-'), '|',\n"
         "      c.get('geolocation', 'station_name', fallback='-'), '|', c.get('extra', 'mykey', fallback='-'))\n",
         response});
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, "1999 1999 | My station | keep me\n") << content_of(response);
  }
}

}  // namespace
