#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "orvex/chronometry/local_clock.h"
#include "orvex/quality/quality.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Fenwarrow/engine/export_engine.h"
#include "zeb/library/binary_data_record.h"
#include "zeb/library/database_file.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"

namespace {

namespace fs = std::filesystem;
using ZEB::Binary_data_record_clad;
using ZEB::Data_record_creation_layout;

constexpr std::uint32_t kg_per_ha = 0x2A820603;
constexpr std::uint32_t mm = 0x2043;

struct Value {
  float value;
  std::int32_t quality;
};

// A season database written by our ZEB library.
class Season_writer {
public:
  explicit Season_writer(const std::string &path)
      : folder_made(fs::create_directories(fs::path(path).parent_path())), writing(path), file(writing.access(), true) {
    file.initialize();
  }
  ~Season_writer() {
    file.finish();
    writing.commit();
  }
  void season(double start, double stop, std::uint32_t application = 0) {
    file.append_record(std::make_unique<ZEB::Period_record>("season", 0x3F, start, stop, application, 0), false);
  }
  // A daily series of the variable starting at the date.
  void series(std::uint32_t variable, std::uint32_t units, double date, std::initializer_list<Value> values,
              bool allow_float16 = false) {
    const Data_record_creation_layout layout(0x28, variable, units, ZEB::UT_day, 0, 0);  // date-stamped
    auto record = std::make_unique<Binary_data_record_clad>(layout, date, allow_float16);
    std::int32_t index = 0;
    for (const Value &v : values) {
      ORVEX::Quality_clad quality(v.quality);
      record->set_at(index++, v.value, quality, true);
    }
    file.append_record(std::move(record), false);
  }

private:
  bool folder_made;
  zeb_test::Written_database writing;
  ZEB::Database_file file;
};

const char *full_scenario =
    "[version]\n"
    "major=4\n"
    "release=17\n"
    "minor=2\n"
    "[experiment]\n"
    "suite_id=S1\n"
    "exname=Trial \"north\", plot 3\n"
    "trt_name=irrigated\n"
    "rotation=3\n"
    "run#=7\n"
    "fe_count=2\n"
    "fe_#=9\n"
    "sdat=20100507\n"
    "pdate=2010-05-08\n"
    "hwah=12345.67\n"
    "cwah=1234567\n"
    "fl_lat=-33.5\n"
    "crid_text=MAZ\n"
    "EXNAME=ignored\n"
    "[inherit]\n"
    "1=../missing.Verdano_scenario\n";

const char *second_scenario =
    "[verion]\n"
    "major=5\n"
    "release=0\n"
    "minor=1\n"
    "[experiment]\n"
    "suite_id=a,b\n"
    "exname=second\n";

class Fenwarrow_tree : public ::testing::Test {
protected:
  test_support::Temporary_folder tree;
  void SetUp() override {
    tree.write("a/.Verdano_scenario", full_scenario);
    {
      Season_writer writer(tree / "a/Output/season.ZEB");
      writer.season(2005001, 2005200);
      writer.season(2005150, 2005365);
      writer.season(2005001, 2005365, 5);
      writer.series(0x8D250001, kg_per_ha, 2005160, {{12345.67f, 0}, {999.0f, 130}});
      writer.series(0x8D250021, kg_per_ha, 2005170, {{1234567.0f, 0}});
      writer.series(0x82210031, 0x28802800, 2005180, {{3.5f, 0}, {4.25f, 1}}, true);  // float16
      writer.series(0x80210022, 0, 2005100, {{2005123.4f, 0}});
      writer.series(0x8D000001, mm, 2005190, {{55.0f, 130}});  // missing: no value
      writer.series(0x8D020002, mm, 2005195, {{321.5f, 0}});
    }
    tree.write("b/.Verdano_scenario", second_scenario);
    {
      Season_writer writer(tree / "b/Output/season.ZEB");
      writer.season(2006001, 2006300);
      writer.series(0x8D000001, mm, 2006100, {{400.0f, 0}});
    }
    tree.write("c/.Verdano_scenario", second_scenario);  // no output
    tree.write(".svn/d/.Verdano_scenario", second_scenario);
    fs::create_directories(tree.path() / ".svn/d/Output");
    fs::copy_file(tree / "b/Output/season.ZEB", tree / ".svn/d/Output/season.ZEB");
    // A cut season database.
    tree.write("e/.Verdano_scenario", second_scenario);
    fs::create_directories(tree.path() / "e/Output");
    std::ifstream whole(tree / "a/Output/season.ZEB", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    tree.write("e/Output/season.ZEB", bytes.substr(0, bytes.size() - 7));
    // A scenario file that is no parameter file.
    tree.write("f/.Verdano_scenario", std::string("\x00\x01\x02", 3));
    fs::create_directories(tree.path() / "f/Output");
    fs::copy_file(tree / "b/Output/season.ZEB", tree / "f/Output/season.ZEB");
  }

  // The cells of the table by "row:column", read by Python's csv module.
  std::map<std::string, std::string> cells(const std::string &table, std::string &shape) {
    const test_support::Program_output read =
        test_support::run_program({"/usr/bin/python3", std::string(TESTDATA_DIR) + "/acmo_cells.py", table});
    EXPECT_EQ(read.status, 0);
    std::map<std::string, std::string> found;
    std::istringstream lines(read.output);
    std::string line;
    while (std::getline(lines, line)) {
      const std::size_t equals = line.find('=');
      if (line.rfind("rows ", 0) == 0 || line.rfind("fields ", 0) == 0)
        shape += line + "\n";
      else if (line.rfind("unmarked ", 0) == 0 || line.rfind("not a date ", 0) == 0)
        ADD_FAILURE() << "the ACMO tools read " << table << " so: " << line;
      else if (equals != std::string::npos)
        found[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return found;
  }
};

TEST_F(Fenwarrow_tree, WritesOneRowPerScenarioWithSeasonResults) {
  const std::string table = tree / "out.CSV";
  std::ostringstream out, log;
  EXPECT_EQ(Fenwarrow::run({table, tree.path().string()}, out, log), 0) << log.str();
  std::string shape;
  std::map<std::string, std::string> cell = cells(table, shape);
  EXPECT_EQ(shape, "rows 4\nfields 58 58 58 58\n");
  const std::map<std::string, std::string> expected = {
      {"2:SUITE_ID", "S1"},
      {"2:EXNAME", "Trial \"north\", plot 3"},
      {"2:TRT_NAME", "irrigated"},
      {"2:RUN#", "7"},
      {"2:ROTATION", "3"},
      {"2:FE_#", "2"},
      {"2:SDAT", "2010-05-07"},
      {"2:PDATE", "2010-05-08"},
      {"2:HWAH", "12345.7"},
      {"2:CWAH", "1.23457e+06"},
      {"2:FL_LAT", "-33.5"},
      {"2:CRID_text", ""},
      {"2:CROP_MODEL", "Verdano"},
      {"2:MODEL_VER", "4.17.2"},
      {"2:HWAH_S", "12345.7"},
      {"2:CWAH_S", "1.23457e+06"},
      {"2:ADAT_S", "2005-05-03"},
      {"2:MDAT_S", "Date omitted"},
      {"2:HADAT_S", "2005-06-09"},
      {"2:LAIX_S", "3.5"},
      {"2:PRCP_S", ""},
      {"2:ETCP_S", "321.5"},
      {"2:NUCM_S", ""},
      {"3:SUITE_ID", "a,b"},
      {"3:MODEL_VER", "5.0.1"},
      {"3:ROTATION", "0"},
      {"3:SDAT", "Date omitted"},
      {"3:HWAH_S", ""},
      {"3:HADAT_S", "Date omitted"},
      {"3:PRCP_S", "400"},
  };
  for (const auto &[key, value] : expected) EXPECT_EQ(cell[key], value) << key;
  const std::string messages = log.str();
  EXPECT_NE(messages.find("warn: " + (tree / "c/.Verdano_scenario") + ": skipped"), std::string::npos) << messages;
  EXPECT_NE(messages.find("warn: " + (tree / "e/Output/season.ZEB") + ": skipped"), std::string::npos) << messages;
  EXPECT_NE(messages.find("warn: " + (tree / "f/.Verdano_scenario") + ": skipped, it is not a parameter file"),
            std::string::npos)
      << messages;
  EXPECT_EQ(messages.find(".svn"), std::string::npos) << messages;
  EXPECT_FALSE(fs::exists(tree.path() / "missing.Verdano_scenario"));
}

TEST_F(Fenwarrow_tree, ScenarioFoldersNamedAreExportedInTheirOrder) {
  const std::string table = tree / "two.csv";
  std::ostringstream out, log;
  EXPECT_EQ(Fenwarrow::run({tree / "b", tree / "a", table}, out, log), 0) << log.str();
  std::string shape;
  std::map<std::string, std::string> cell = cells(table, shape);
  EXPECT_EQ(shape, "rows 4\nfields 58 58 58 58\n");
  EXPECT_EQ(cell["2:SUITE_ID"], "a,b");
  EXPECT_EQ(cell["3:SUITE_ID"], "S1");
}

// Season results stored as a one-element vector are exported as stored, as
// are single values.
TEST_F(Fenwarrow_tree, AOneElementVectorIsExportedAsItsValue) {
  test_support::Temporary_folder vectors;
  vectors.write("s/.Verdano_scenario", "[scenario]\n");
  std::string bytes;
  const auto put = [&bytes](const auto &field) { bytes.append(reinterpret_cast<const char *>(&field), sizeof field); };
  const auto record = [&](std::uint16_t code, const std::string &body) {
    put(code);
    put(static_cast<std::uint32_t>(body.size()));
    bytes += body;
  };
  const auto body = [](auto... fields) {
    std::string text;
    ((text.append(reinterpret_cast<const char *>(&fields), sizeof fields)), ...);
    return text;
  };
  record(0x40, body(std::uint16_t{256}));
  record(0x5B, body(std::uint32_t{0x0F}, 2021001.0, 2021365.0) + std::string("2021", 5));
  // Season precipitation as a one-value vector: count, date, step, variable, units, attribute, value.
  record(0x18, body(std::uint16_t{1}, std::uint32_t{2021200}, std::uint32_t{0x1900}, std::uint32_t{0x8D000001},
                    std::uint32_t{mm}, std::uint8_t{0}, 156.0f));
  // Anthesis as a single value: date, variable, units, attribute, value.
  record(0x08,
         body(std::uint32_t{2021200}, std::uint32_t{0x80210022}, std::uint32_t{0x1001}, std::uint8_t{0}, 2021200.0f));
  fs::create_directories(vectors.path() / "s/Output");
  vectors.write("s/Output/season.ZEB", bytes);
  const std::string table = vectors / "v.csv";
  std::ostringstream out, log;
  EXPECT_EQ(Fenwarrow::run({table, vectors / "s"}, out, log), 0) << log.str();
  std::string shape;
  std::map<std::string, std::string> cell = cells(table, shape);
  EXPECT_EQ(cell["2:PRCP_S"], "156");
  EXPECT_EQ(cell["2:ADAT_S"], "2021-07-19");
}

// A scenario file <name>.vdn has its results in <name>/Output beside it; a
// folder that both forms claim is exported for neither.
TEST_F(Fenwarrow_tree, BothScenarioFormsAreExportedAndAFolderClaimedTwiceIsNamed) {
  test_support::Temporary_folder project;
  project.write("Scenarios/k2.vdn", "[experiment]\nexname=from the vdn\n");
  project.write("Scenarios/w/.Verdano_scenario", "[experiment]\nexname=from the folder\n");
  project.write("Scenarios/both.VDN", "[experiment]\nexname=clash\n");
  project.write("Scenarios/both/.Verdano_scenario", "[experiment]\nexname=clash\n");
  for (const char *folder : {"Scenarios/k2", "Scenarios/w", "Scenarios/both"}) {
    Season_writer writer(project / (std::string(folder) + "/Output/season.ZEB"));
    writer.season(2006001, 2006300);
    writer.series(0x8D000001, mm, 2006100, {{400.0f, 0}});
  }
  struct Case {
    std::vector<std::string> sources;
    std::vector<std::string> exnames;  // by row
  } cases[] = {
      {{project / "Scenarios"}, {"from the vdn", "from the folder"}},
      {{project / "Scenarios/k2"}, {"from the vdn"}},
      {{project / "Scenarios/k2.vdn"}, {"from the vdn"}},
      // The folder's name split as the system takes it: its file beside it.
      {{project / "Scenarios\\k2"}, {"from the vdn"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sources.front());
    const std::string table = project / "t.csv";
    std::vector<std::string> words{table};
    words.insert(words.end(), c.sources.begin(), c.sources.end());
    std::ostringstream out, log;
    EXPECT_EQ(Fenwarrow::run(words, out, log), 0) << log.str();
    std::string shape;
    std::map<std::string, std::string> cell = cells(table, shape);
    EXPECT_EQ(shape.substr(0, shape.find('\n')), "rows " + std::to_string(2 + c.exnames.size()));
    for (std::size_t row = 0; row < c.exnames.size(); ++row)
      EXPECT_EQ(cell[std::to_string(row + 2) + ":EXNAME"], c.exnames[row]) << row;
    EXPECT_EQ(cell[std::to_string(c.exnames.size() + 2) + ":EXNAME"], "");
    if (c.sources.front() == project / "Scenarios") {
      EXPECT_NE(log.str().find("warn: " + (project / "Scenarios/both") + ": skipped"), std::string::npos) << log.str();
    }
  }
}

// Scenario file names are split as the target's is: a dot that begins the
// name or follows another starts no extension (a..vdn and .vdn are no
// scenarios), a name with either separator is split at its folder; the
// search and the command line take the same files.
TEST(Fenwarrow_entries, ScenarioNamesAreSplitAsTheTargetIs) {
  test_support::Temporary_folder project;
  project.write("p/a..vdn", "[experiment]\nexname=doubled\n");
  project.write("p/.vdn", "[experiment]\nexname=leading\n");
  project.write("p/a.VDN", "[experiment]\nexname=upper\n");
  project.write("p/c.d.vdn", "[experiment]\nexname=dotted\n");
  project.write("p/x/a.vdn", "[experiment]\nexname=x\n");
  project.write("p/x/y/a.vdn", "[experiment]\nexname=y\n");
  // Each scenario's output, and one where a..vdn's would be were its extension "vdn".
  for (const char *folder : {"p/a.", "p/a", "p/c.d", "p/x/a", "p/x/y/a"}) {
    Season_writer writer(project / (std::string(folder) + "/Output/season.ZEB"));
    writer.season(2006001, 2006300);
    writer.series(0x8D000001, mm, 2006100, {{400.0f, 0}});
  }
  struct Case {
    std::string source;
    int status;
    std::vector<std::string> exnames;  // by row
    std::string message;
  } cases[] = {
      {project / "p", 0, {"upper", "dotted", "x", "y"}, ""},
      {project / "p/c.d.vdn", 0, {"dotted"}, ""},
      {project / "p/a..vdn", 1, {}, "p/a..vdn: not a .csv table, refusing to replace it"},
      {project / "p/.vdn", 1, {}, "p/.vdn: not a .csv table, refusing to replace it"},
      {project / "p/a.VDN", 0, {"upper"}, ""},
      {project / "p\\x\\a.vdn", 0, {"x"}, ""},
      {project / "p/x/y\\a.vdn", 0, {"y"}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.source);
    const std::string table = project / "t.csv";
    fs::remove(table);
    std::ostringstream out, log;
    EXPECT_EQ(Fenwarrow::run({table, c.source}, out, log), c.status) << log.str();
    // Neither a..vdn nor .vdn is taken for a scenario, nor named as one skipped.
    if (c.status == 0) {
      EXPECT_EQ(log.str().find("a..vdn"), std::string::npos) << log.str();
      EXPECT_EQ(log.str().find(".vdn:"), std::string::npos) << log.str();
      const test_support::Program_output read =
          test_support::run_program({"/usr/bin/python3", std::string(TESTDATA_DIR) + "/acmo_cells.py", table});
      for (std::size_t row = 0; row < c.exnames.size(); ++row)
        EXPECT_NE(read.output.find(std::to_string(row + 2) + ":EXNAME=" + c.exnames[row] + "\n"), std::string::npos)
            << read.output;
      EXPECT_EQ(read.output.find(std::to_string(c.exnames.size() + 2) + ":EXNAME="), std::string::npos) << read.output;
    } else {
      EXPECT_NE(log.str().find(c.message), std::string::npos) << log.str();
      EXPECT_FALSE(fs::exists(table));
    }
  }
}

// A name holding a backslash, as a folder listing gives it or as it exists
// when written on the command line, is that entry, split at its last slash:
// "p/x\a.vdn" is the scenario "x\a" in "p", "p/x\y/z.vdn" the scenario
// "z" in the folder "x\y". Neither is ever taken for the entry its
// backslash read as a separator would name ("p/x/a.vdn", "p/x/y/z.vdn",
// scenarios of their own here). The readers of the scenario and of its
// results take a backslash for a separator, so such a scenario with results
// is named as skipped, never exported from another's files.
TEST(Fenwarrow_entries, NamesHoldingABackslashAreTheEntriesTheyName) {
  test_support::Temporary_folder project;
  project.write("p/x/a.vdn", "[experiment]\nexname=x\n");
  project.write("p/x/y/z.vdn", "[experiment]\nexname=y\n");
  project.write("p/x\\a.vdn", "[experiment]\nexname=named a\n");
  project.write("p/x\\y/z.vdn", "[experiment]\nexname=named z\n");
  for (const char *folder : {"p/x/a", "p/x/y/z"}) {
    Season_writer writer(project / (std::string(folder) + "/Output/season.ZEB"));
    writer.season(2006001, 2006300);
    writer.series(0x8D000001, mm, 2006100, {{400.0f, 0}});
  }
  // Our writer, too, takes a backslash for a separator.
  fs::create_directories(project / "p/x\\y/z/Output");
  fs::copy_file(project / "p/x/y/z/Output/season.ZEB", project / "p/x\\y/z/Output/season.ZEB");
  const std::string no_output =
      "warn: " + (project / "p/x\\a.vdn") + ": skipped, the scenario has no season output (Output/season.ZEB)\n";
  const std::string unreadable = "warn: " + (project / "p/x\\y/z.vdn") + ": skipped, the name " +
                                 (project / "p/x\\y/z.vdn") +
                                 " holds a backslash, which the readers take for a folder separator\n";
  struct Case {
    std::string source;
    int status;
    std::vector<std::string> exnames;  // by row
    std::vector<std::string> messages;
  } cases[] = {
      {project / "p", 0, {"x", "y"}, {no_output, unreadable}},
      {project / "p/x\\a.vdn", 1, {}, {no_output}},
      {project / "p/x\\y/z.vdn", 1, {}, {unreadable}},
      {project / "p/x\\y", 1, {}, {unreadable}},
      {project / "p/x\\y/", 1, {}, {unreadable}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.source);
    const std::string table = project / "t.csv";
    fs::remove(table);
    std::ostringstream out, log;
    EXPECT_EQ(Fenwarrow::run({table, c.source}, out, log), c.status) << log.str();
    for (const std::string &message : c.messages) EXPECT_NE(log.str().find(message), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("no such file"), std::string::npos) << log.str();
    if (c.status != 0) {
      EXPECT_NE(log.str().find("error: no scenario was exported"), std::string::npos) << log.str();
      EXPECT_FALSE(fs::exists(table));
      continue;
    }
    const test_support::Program_output read =
        test_support::run_program({"/usr/bin/python3", std::string(TESTDATA_DIR) + "/acmo_cells.py", table});
    EXPECT_NE(read.output.find("rows " + std::to_string(2 + c.exnames.size()) + "\n"), std::string::npos)
        << read.output;
    for (std::size_t row = 0; row < c.exnames.size(); ++row)
      EXPECT_NE(read.output.find(std::to_string(row + 2) + ":EXNAME=" + c.exnames[row] + "\n"), std::string::npos)
          << read.output;
  }
}

// A scenario whose file names no experiment is named by its own name: the
// folder's for a folder scenario, the file's without ".vdn" for a file.
TEST(Fenwarrow_rows, AScenarioWithoutMetadataIsNamedByItsOwnName) {
  test_support::Temporary_folder project;
  project.write("Scenarios/base/.Verdano_scenario", "[scenario]\n");
  project.write("Scenarios/rainfed.vdn", "[scenario]\n");
  project.write("Scenarios/named/.Verdano_scenario", "[experiment]\nexname=trial\n");
  for (const char *folder : {"Scenarios/base", "Scenarios/rainfed", "Scenarios/named"}) {
    Season_writer writer(project / (std::string(folder) + "/Output/season.ZEB"));
    writer.season(2006001, 2006300);
    writer.series(0x8D000001, mm, 2006100, {{400.0f, 0}});
  }
  const std::string table = project / "t.csv";
  std::ostringstream out, log;
  ASSERT_EQ(Fenwarrow::run({table, project / "Scenarios"}, out, log), 0) << log.str();
  const test_support::Program_output read =
      test_support::run_program({"/usr/bin/python3", std::string(TESTDATA_DIR) + "/acmo_cells.py", table});
  for (const char *cell : {"2:EXNAME=rainfed\n", "3:EXNAME=base\n", "4:EXNAME=trial\n"})
    EXPECT_NE(read.output.find(cell), std::string::npos) << cell << read.output;
}

// Runs the export of the words (the table first) and expects it to warn of
// nothing and to write one row of each name, in order, each of 400 mm.
void expect_rows(const std::vector<std::string> &words, const std::vector<std::string> &exnames) {
  std::ostringstream output, log;
  ASSERT_EQ(Fenwarrow::run(words, output, log), 0) << log.str();
  EXPECT_EQ(log.str().find("warn"), std::string::npos) << log.str();
  const test_support::Program_output read =
      test_support::run_program({"/usr/bin/python3", std::string(TESTDATA_DIR) + "/acmo_cells.py", words.front()});
  EXPECT_NE(read.output.find("rows " + std::to_string(2 + exnames.size()) + "\n"), std::string::npos) << read.output;
  for (std::size_t row = 0; row < exnames.size(); ++row) {
    const std::string cell = std::to_string(row + 2) + ":EXNAME=" + exnames[row] + "\n";
    EXPECT_NE(read.output.find(cell), std::string::npos) << cell << read.output;
    EXPECT_NE(read.output.find(std::to_string(row + 2) + ":PRCP_S=400\n"), std::string::npos) << read.output;
  }
}

// A generated tree's folders hold season results and no scenario file of
// their own: each is a run of the nearest scenario above it, named by its
// path below that scenario's folder, beside ordinary scenarios.
TEST(Fenwarrow_rows, RunsOfAGeneratedTreeAreRowsOfTheScenarioAboveThem) {
  test_support::Temporary_folder project;
  project.write("Scenarios/base/.Verdano_scenario", "[scenario]\n");
  project.write("Scenarios/study/out/.Verdano_scenario", "[experiment]\nexname=the template\n");
  project.write("Scenarios/study/out/clay/46.52N117.48W.ZEB", "not run");
  for (const char *folder :
       {"Scenarios/base", "Scenarios/study/out/loam", "Scenarios/study/out/28.00S031.00E/maize/loam"}) {
    Season_writer writer(project / (std::string(folder) + "/Output/season.ZEB"));
    writer.season(2006001, 2006300);
    writer.series(0x8D000001, mm, 2006100, {{400.0f, 0}});
  }
  const std::string out = project / "Scenarios/study/out";
  struct Case {
    std::vector<std::string> sources;
    std::vector<std::string> exnames;  // by row
  } cases[] = {
      {{project / "Scenarios"}, {"base", "28.00S031.00E/maize/loam", "loam"}},
      {{out}, {"28.00S031.00E/maize/loam", "loam"}},
      {{out + "/28.00S031.00E"}, {"28.00S031.00E/maize/loam"}},
      {{out + "/loam"}, {"loam"}},
      {{out + "/loam/", out + "/28.00S031.00E/maize/loam"}, {"loam", "28.00S031.00E/maize/loam"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sources.front());
    const std::string table = project / "t.csv";
    std::vector<std::string> words{table};
    words.insert(words.end(), c.sources.begin(), c.sources.end());
    expect_rows(words, c.exnames);
  }
}

// A run controller writes its variants of a scenario into the scenario's
// folder under one set of names ("CPF/water/10.vdn"), copies of the
// scenario's own file: each is named by its folder's path below the searched
// folder, so the variants of two scenarios give rows of their own.
TEST(Fenwarrow_rows, ScenariosInAnotherScenariosFolderAreNamedByTheirPathBelowTheSearch) {
  test_support::Temporary_folder project;
  project.write("Scenarios/dry.vdn", "[experiment]\nexname=dry trial\n");
  project.write("Scenarios/rainfed.vdn", "[scenario]\n");
  project.write("Scenarios/folder/.Verdano_scenario", "[scenario]\n");
  std::vector<std::string> runs{"Scenarios/dry", "Scenarios/rainfed", "Scenarios/folder"};
  for (const char *base : {"dry", "rainfed", "folder"})
    for (const char *variant : {"0", "10"}) {
      const std::string name = std::string("Scenarios/") + base + "/CPF/water/" + variant;
      project.write(name + ".vdn", std::string(base) == "dry" ? "[experiment]\nexname=dry trial\n" : "[scenario]\n");
      runs.push_back(name);
    }
  for (const std::string &folder : runs) {
    Season_writer writer(project / (folder + "/Output/season.ZEB"));
    writer.season(2006001, 2006300);
    writer.series(0x8D000001, mm, 2006100, {{400.0f, 0}});
  }
  struct Case {
    std::string source;
    std::vector<std::string> exnames;  // by row
  } cases[] = {
      {project / "Scenarios",
       {"dry trial", "rainfed", "dry/CPF/water/0", "dry/CPF/water/10", "folder", "folder/CPF/water/0",
        "folder/CPF/water/10", "rainfed/CPF/water/0", "rainfed/CPF/water/10"}},
      {project / "Scenarios/folder", {"folder"}},
      {project / "Scenarios/rainfed/CPF", {"0", "10"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.source);
    expect_rows({project / "t.csv", c.source}, c.exnames);
  }
}

// A ".vdn" entry that is no regular file is passed over with its kind
// named, and never waited on (the program runs under a time limit).
TEST(Fenwarrow_entries, AVdnThatIsNoRegularFileIsPassedOverWithItsKind) {
  test_support::Temporary_folder project;
  project.write("p/k2/Output/season.ZEB", "");
  ASSERT_EQ(::mkfifo((project / "p/k2.vdn").c_str(), 0600), 0);
  struct Case {
    std::string source;
    std::string message;
  } cases[] = {
      {project / "p/k2", "warn: " + (project / "p/k2.vdn") + ": skipped, not a regular file: a FIFO"},
      {project / "p/k2.vdn", "error: " + (project / "p/k2.vdn") + ": not a regular file: a FIFO"},
      {project / "p", "error: no scenario"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.source);
    const test_support::Program_output ran = test_support::run_program(
        {"/usr/bin/timeout", "20", FENWARROW_PROGRAM, project / "x.csv", c.source}, {true, {}});
    EXPECT_EQ(ran.status, 1) << ran.output;  // 124 when killed waiting
    EXPECT_NE(ran.output.find(c.message), std::string::npos) << ran.output;
    EXPECT_EQ(ran.output.find("source directory defaults"), std::string::npos) << ran.output;
    EXPECT_FALSE(fs::exists(project / "x.csv"));
  }
}

// The target is told by its extension, split by the program's rule.
TEST(Scenario_export_engine_Arguments, TheTargetIsToldByTheExtensionOfTheSlashFirstSplit) {
  struct Case {
    const char *word;
    bool target;
  } cases[] = {
      {"out.csv", true},   {"out.CSV", true},       {"runs/a\\table.csv", true}, {"x/.csv", false},
      {"x/a..csv", false}, {"x/table.csv.", false}, {"x/a.csv.txt", false},
  };
  for (const Case &c : cases) {
    std::ostringstream log;
    const Verdano::Scenario_export_engine::Arguments arguments({c.word}, "csv", log);
    EXPECT_EQ(arguments.target_file.has_value(), c.target) << c.word;
  }
}

ORVEX::Local_clock_reading nine_o_five() { return {2016, 3, 4, 9, 5, 33}; }
ORVEX::Local_clock_reading midnight() { return {2016, 3, 4, 0, 0, 0}; }

TEST_F(Fenwarrow_tree, TheDefaultNameFollowsTheClock) {
  std::ostringstream out, log;
  ORVEX::set_local_clock_source(nine_o_five);
  EXPECT_EQ(Fenwarrow::run({tree.path().string()}, out, log), 0) << log.str();
  ORVEX::set_local_clock_source(midnight);
  EXPECT_EQ(Fenwarrow::run({tree.path().string()}, out, log), 0) << log.str();
  ORVEX::set_local_clock_source(nullptr);
  EXPECT_TRUE(fs::exists(tree.path() / "ACMO_2016-03-04T9-05-33.csv"));
  EXPECT_TRUE(fs::exists(tree.path() / "ACMO_2016-03-04.csv"));
}

TEST_F(Fenwarrow_tree, FaultsAreNamedAndLeaveFilesAlone) {
  std::ostringstream out, log;
  // Another existing file is never taken as the table to replace.
  EXPECT_EQ(Fenwarrow::run({tree / "a/.Verdano_scenario", tree.path().string()}, out, log), 1);
  EXPECT_NE(log.str().find("error: " + (tree / "a/.Verdano_scenario") + ": not a .csv table"), std::string::npos)
      << log.str();
  std::ifstream kept(tree / "a/.Verdano_scenario");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), full_scenario);
  // A named scenario is exported alone, and no folder is said to be searched.
  log.str("");
  EXPECT_EQ(Fenwarrow::run({tree / "named.csv", tree / "b"}, out, log), 0) << log.str();
  EXPECT_EQ(log.str().find("source directory defaults"), std::string::npos) << log.str();
  // A target whose folder is missing is refused before any scenario is read,
  // its folder split from its name as the writer splits it ("x\\a.csv" lies in "x").
  for (const char *name : {"y/a.csv", "x\\a.csv"}) {
    log.str("");
    EXPECT_EQ(Fenwarrow::run({tree / name, tree / "b"}, out, log), 1) << name;
    EXPECT_EQ(log.str(), "error: cannot write " + (tree / name) + ": its folder does not exist\n") << name;
  }
  fs::create_directories(tree.path() / "x");
  EXPECT_EQ(Fenwarrow::run({tree / "x\\a.csv", tree / "b"}, out, log), 0) << log.str();
  EXPECT_TRUE(fs::is_regular_file(tree.path() / "x/a.csv"));
  // An unwritable target.
  log.str("");
  EXPECT_EQ(Fenwarrow::run({tree / "no/such/folder/out.csv", tree.path().string()}, out, log), 1);
  EXPECT_NE(log.str().find("error: cannot write " + (tree / "no/such/folder/out.csv")), std::string::npos) << log.str();
  // No scenario: a message, status 1, and an old table kept as it was.
  test_support::Temporary_folder empty;
  log.str("");
  EXPECT_EQ(Fenwarrow::run({empty / "t.csv", empty.path().string()}, out, log), 1);
  EXPECT_NE(log.str().find("error: no scenario"), std::string::npos) << log.str();
  EXPECT_FALSE(fs::exists(empty / "t.csv"));
  const std::string old_table = empty.write("old.csv", "old\n");
  EXPECT_EQ(Fenwarrow::run({old_table, empty.path().string()}, out, log), 1);
  EXPECT_EQ(test_support::read_file(old_table).value_or(""), "old\n");
}

}  // namespace
