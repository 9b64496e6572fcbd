#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Files {
  std::string path(const std::string &name) const { return (temporary.path() / name).string(); }
  void write_text(const std::string &name, const std::string &text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  test_support::Temporary_folder temporary;
};

}  // namespace

// A fresh record writes the defaults: the golden file, without list keys.
TEST(ZEB_database_interpolate_data_record, FreshRecordWritesTheGoldenFile) {
  const Files files;
  ZEB_database_interpolate_data_record record;
  ASSERT_TRUE(record.write(files.path("fresh.rsp")));
  EXPECT_EQ(read_text(files.path("fresh.rsp")), read_text(fs::path(TESTDATA_DIR) / "fresh.rsp"));
}

// Lists keep every name, in key order, past a thousand; empty keys are skipped.
TEST(ZEB_database_interpolate_data_record, ListsKeepEveryNameInOrder) {
  const Files files;
  ZEB_database_interpolate_data_record record;
  for (int i = 0; i < 1500; ++i) record.source_ZEB_filenames.push_back("/data/s" + std::to_string(i) + ".ZEB");
  record.excluded_target_ZEB_filenames = {"a.ZEB", "b.ZEB", "c.ZEB"};
  ASSERT_TRUE(record.write(files.path("many.rsp")));
  ZEB_database_interpolate_data_record back;
  ASSERT_TRUE(back.read(files.path("many.rsp")));
  EXPECT_EQ(back.source_ZEB_filenames, record.source_ZEB_filenames);
  EXPECT_EQ(back.excluded_target_ZEB_filenames, record.excluded_target_ZEB_filenames);

  // Written again after reading: the same keys once, not twice.
  ASSERT_TRUE(back.write(files.path("again.rsp")));
  EXPECT_EQ(read_text(files.path("again.rsp")), read_text(files.path("many.rsp")));

  files.write_text("gaps.rsp",
                   "[source_ZEB_filenames]\r\n2=third.ZEB\r\n0=first.ZEB\r\n1=\r\n10=fourth.ZEB\r\n"
                   "[excluded_target_ZEB_filenames]\r\n1=\r\n");
  ZEB_database_interpolate_data_record gaps;
  ASSERT_TRUE(gaps.read(files.path("gaps.rsp")));
  EXPECT_EQ(gaps.source_ZEB_filenames,
            (std::vector<std::string>{files.path("first.ZEB"), files.path("third.ZEB"), files.path("fourth.ZEB")}));
  EXPECT_TRUE(gaps.excluded_target_ZEB_filenames.empty());
}

// Relative names are names in the response file's folder, and are written
// back as they were written; a name changed since is written as it is.
TEST(ZEB_database_interpolate_data_record, RelativeNamesAreInTheFilesFolderAndWrittenBackAsWritten) {
  const Files files;
  fs::create_directories(files.temporary.path() / "sub");
  const std::string text =
      "[ZEB_database_interpolate]\ntarget_ZEB_filename=mid.ZEB\ntarget_directory=../targets\n"
      "source_directory=/data/stations\n[source_ZEB_filenames]\n0=st/a.ZEB\n1=/data/b.ZEB\n"
      "[recent]\npoints_dbf_filename=pts.dbf\n";
  files.write_text("sub/run.rsp", text);
  ZEB_database_interpolate_data_record record;
  ASSERT_TRUE(record.read(files.path("sub/run.rsp")));
  const fs::path sub = files.temporary.path() / "sub";
  EXPECT_EQ(record.target_ZEB_filename, (sub / "mid.ZEB").string());
  EXPECT_EQ(record.target_directory, (files.temporary.path() / "targets").string());
  EXPECT_EQ(record.source_directory, "/data/stations");
  EXPECT_EQ(record.points_dbf_filename, (sub / "pts.dbf").string());
  EXPECT_EQ(record.source_ZEB_filenames, (std::vector<std::string>{(sub / "st/a.ZEB").string(), "/data/b.ZEB"}));

  record.source_directory = "changed";
  ASSERT_TRUE(record.write(files.path("sub/run.rsp")));
  const std::string written = read_text(files.path("sub/run.rsp"));
  for (const char *line : {"target_ZEB_filename=mid.ZEB\n", "target_directory=../targets\n",
                           "source_directory=changed\n", "0=st/a.ZEB\n", "points_dbf_filename=pts.dbf\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << written;
  // Still resolved after the write.
  EXPECT_EQ(record.target_ZEB_filename, (sub / "mid.ZEB").string());
}

// Values as files give them: hexadecimal mask, labels, the misspelt column key.
TEST(ZEB_database_interpolate_data_record, ReadsTheFileForms) {
  const Files files;
  struct Case {
    const char *text;
    std::uint32_t mask;
    int mode;
    const char *latitude_field;
    bool lapse;
  };
  const Case cases[] = {
      {"[ZEB_database_interpolate]\nselected_elements=4\n", 4, 1, "", true},
      {"[ZEB_database_interpolate]\nselected_elements=ff\ninterpolation_mode=nearest\n", 0xFF, 0, "", true},
      {"[points_table]\nlatitude_field=LAT\n", 0xFFFF, 1, "", true},
      {"[points_table]\nlatidude_field=LAT\n", 0xFFFF, 1, "LAT", true},
      {"\xEF\xBB\xBF[ZEB_database_interpolate]\r\nestimate_environmental_lapse_rate_adjustment=false\r\n", 0xFFFF, 1,
       "", false},
      {"[ZEB_database_interpolate]\nestimate_environmental_lapse_rate_adjustment=off\n", 0xFFFF, 1, "", false},
  };
  for (const Case &c : cases) {
    files.write_text("case.rsp", c.text);
    ZEB_database_interpolate_data_record record;
    record.read(files.path("case.rsp"));
    EXPECT_EQ(record.selected_elements, c.mask) << c.text;
    EXPECT_EQ(record.interpolation_mode.get(), c.mode) << c.text;
    EXPECT_EQ(record.latitude_field, c.latitude_field) << c.text;
    EXPECT_EQ(record.estimate_environmental_lapse_rate_adjustment, c.lapse) << c.text;
  }
}

TEST(selected_variable_codes, BitsSelectElements) {
  EXPECT_EQ(selected_variable_codes(4), std::vector<std::uint32_t>{0x02870001});
  EXPECT_TRUE(selected_variable_codes(1).empty());
  EXPECT_TRUE(selected_variable_codes(0).empty());
  EXPECT_EQ(selected_variable_codes(0xFFFF).size(), 15u);
  EXPECT_EQ(selected_variable_codes(0xFFFF).front(), 0x05820001u);
  EXPECT_EQ(selected_variable_codes(0xFFFFFFFF).size(), 26u);
}

// An outside INI reader takes the file as written.
TEST(ZEB_database_interpolate_data_record, PythonConfigparserReadsIt) {
  const Files files;
  const char *python = "/usr/bin/python3";
  ASSERT_TRUE(fs::exists(python)) << "this test needs " << python << " (package python3)";
  ZEB_database_interpolate_data_record record;
  record.interpolation_mode.set(Interpolation_mode_labeled::nearest);
  record.selected_elements = 0x1C;
  record.source_ZEB_filenames = {"/d/one.ZEB", "/d/two words.ZEB"};
  record.geolocation.latitude = 10.5f;
  ASSERT_TRUE(record.write(files.path("outside.rsp")));
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.RawConfigParser()\n"
      "c.optionxform=str\n"
      "c.read(sys.argv[1])\n"
      "s=c['ZEB_database_interpolate']\n"
      "print(s['interpolation_mode'],s['selected_elements'],s['within_radius'],"
      "c['source_ZEB_filenames']['1'],float(c['geolocation']['latitude']),c['include_data']['end_year'])\n";
  const test_support::Program_output out = test_support::run_program({python, "-c", script, files.path("outside.rsp")});
  ASSERT_EQ(out.status, 0) << out.output;
  EXPECT_EQ(out.output, "nearest 1c 50 /d/two words.ZEB 10.5 9999\n");
}
