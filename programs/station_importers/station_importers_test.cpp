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
    {PERRINDAL_PROGRAM, "ST.WTH", "ST.ZEB"},
    {QUERRASOL_PROGRAM, "querrasol.txt", "111111.ZEB"},
    {GRAVOSSIN_PROGRAM, "gravossin.txt", "012345.ZEB"},
    {ILVANDRA_PROGRAM, "report.txt", "40754.ZEB"},
    {MOSSVARROW_PROGRAM, "074.csv", "074.ZEB"},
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
