/*
 * Runs the generator inside a temporary folder and compares its status, records and log with
 * expected text. The fixture fills the folder with a script, makes it the working folder and hands
 * each word list to Yarnovel::run in this process; one test starts the built program instead, and
 * the last one calls the soil store directly. Relative names such as cal.txt and the soil files of
 * a run therefore meet in that folder. Helpers split text into lines and values, or damage a copy
 * of an input at a known place.
 */
#include "programs/Yarnovel/engine/soil_database_to_vic.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Verdano/source/soil_texture_hydraulics.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/named_like_input.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Yarnovel/engine/yarnovel_program.h"

namespace {

namespace fs = std::filesystem;

// log and errors hold the same text, since the program gets a single stream for both; a test picks
// the name that tells what it looks for.
struct Run_result {
  int status;
  std::string data, log, errors;
};

// A run folder made by testdata/make_fixtures.py; runs are made inside it.
class Soil_database_to_VIC : public testing::Test {
protected:
  void SetUp() override {
    const auto made =
        test_support::run_program({"/usr/bin/python3", "-B", std::string(TESTDATA_DIR) + "/make_fixtures.py",
                                   folder.path().string(), SUITE_SOURCE_DIR});
    ASSERT_EQ(made.status, 0) << "make_fixtures.py needs /usr/bin/python3 and python3-dbfread";
    saved = fs::current_path();
    fs::current_path(folder.path());
  }
  // Going back comes before the members are destroyed, so the process no longer stands in the
  // temporary folder when folder's destructor runs.
  void TearDown() override { fs::current_path(saved); }

  Run_result run(const std::vector<std::string> &words) {
    std::ostringstream data, log;
    const int status = Yarnovel::run(words, data, log);
    // The program's errors, and those of the libraries below, go to its log
    // stream.
    return {status, data.str(), log.str(), log.str()};
  }

  test_support::Temporary_folder folder;
  fs::path saved;
};

// A last line without a newline counts like one with it, empty lines are kept, and a carriage
// return stays at the end of its line.
std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> fields(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST_F(Soil_database_to_VIC, WritesEveryCellAndTheSoilFilesAndARerunLoadsTheIndexes) {
  const Run_result first = run({"VIC=cal.txt", "layers=5", "--tabular=tabular"});
  ASSERT_EQ(first.status, 0) << first.errors << first.log;
  const std::vector<std::string> records = lines_of(first.data);
  ASSERT_EQ(records.size(), 4u) << first.log;
  // Two latitude rows, the first with a record far from every cell: one line of marks per row (between
  // the lines that name each record read).
  const std::string marks = std::regex_replace(first.log, std::regex("\ncell: [^\n]*\n"), "");
  // Five records are read. The first latitude has two near a cell and one far from all, the second
  // has two near, which gives ++- and ++ and a count of 4.
  EXPECT_NE(marks.find("\n++-\n++\ncorresponding points:4\n"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("cells missing:1\n"), std::string::npos) << first.log;

  // Cells 1 and 2 carry map unit 100's soil (3.25 m deep), cell 4 only calibrated values.
  const std::vector<std::string> cell1 = fields(records[0]), cell3 = fields(records[2]), cell4 = fields(records[3]);
  EXPECT_EQ(cell1[1], "1");
  // Index of the first layer's thickness: nine single values at 0 to 8, four blocks of one value
  // per layer starting with expt at 9, then one single value. With five layers that is 9 + 20 + 1
  // = 30, so the deepest layer is at 34.
  const std::size_t dz = 9 + 4 * 5 + 1;
  EXPECT_EQ(cell1[dz + 4], "2.8500");
  EXPECT_EQ(cell3[dz + 1], "0.0500");  // bedrock: a profile of 0.3 m
  EXPECT_EQ(cell4[9], "11.0000");      // the calibrated expt
  EXPECT_EQ(cell4[dz], "0.1000");

  // The header goes to the log and not to the data, so it is cut out up to its line end and given
  // to the checking script as a file beside the records.
  const std::size_t header_at = first.log.find("enable\tgridcel");
  ASSERT_NE(header_at, std::string::npos);
  std::ofstream(folder / "header.txt") << first.log.substr(header_at, first.log.find('\n', header_at) - header_at);
  std::ofstream(folder / "out.txt") << first.data;
  const auto checked =
      test_support::run_program({"/usr/bin/python3", "-B", std::string(TESTDATA_DIR) + "/check_output.py",
                                 folder.path().string(), folder / "100.sil", folder / "200.sil"});
  EXPECT_EQ(checked.status, 0) << "check_output.py (Python csv and configparser) failed";
  // Map unit 200 ends on bedrock: one layer, no filler, impermeable.
  EXPECT_EQ(checked.output, "4\n100.sil 4 false\n200.sil 1 true\n");

  Smart_soil_parameters soil;
  ORVEX::VV_File file((folder / "100.sil").c_str());
  ASSERT_TRUE(file.get(soil));
  EXPECT_EQ(soil.number_layers, 4);
  // Four layers with the deepest at index 4: the layer arrays count from 1.
  EXPECT_NEAR(soil.thickness[4], 2.45f, 1e-5f);
  EXPECT_FLOAT_EQ(soil.sand[2], 20.0f);
  EXPECT_EQ(soil.description, "Alpha");

  // Works with the indexes that the first run left in the folder: the log must speak of loading
  // and not of indexing, and the records must come out identical.
  const Run_result second = run({"VIC=cal.txt", "layers=5", "--tabular=tabular"});
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.log.find("Loading"), std::string::npos);
  EXPECT_EQ(second.log.find("Indexing"), std::string::npos);
  EXPECT_EQ(second.data, first.data);
}

TEST_F(Soil_database_to_VIC, FailuresEndWithStatusOneAndSayWhy) {
  // The failed opening is logged first, the header follows, and the count of 0 records then ends
  // the run. No layers word is given, so the default of 3 applies.
  const Run_result missing = run({"VIC=none.txt", "--tabular=tabular"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("error: unable to open none.txt"), std::string::npos) << missing.errors;
  EXPECT_NE(missing.log.find("enable\tgridcel"), std::string::npos);  // the header is still written
  EXPECT_TRUE(missing.data.empty());

  const Run_result short_zone = run({"VIC=cal.txt", "--UTMzone=10N", "--tabular=tabular"});
  EXPECT_EQ(short_zone.status, 1);
  EXPECT_NE(short_zone.errors.find("--UTMzone=10N is too short"), std::string::npos) << short_zone.errors;
}

TEST_F(Soil_database_to_VIC, ASoilFileThatCannotBeWrittenIsNamedWithItsCauseAndFailsTheRun) {
  // A folder at the file's path blocks the write whatever rights the tests run with, which a
  // read-only file would not do for root.
  fs::create_directory(folder / "100.sil");
  const Run_result run_result = run({"VIC=cal.txt", "layers=5", "--tabular=tabular"});
  EXPECT_EQ(run_result.status, 1) << run_result.errors;
  EXPECT_NE(run_result.errors.find("unable to write soil file: " + (folder / "100.sil") + ": Is a directory"),
            std::string::npos)
      << run_result.errors;
  EXPECT_TRUE(fs::is_directory(folder / "100.sil"));
  // The other map unit's file is written whole, nothing is left beside.
  Smart_soil_parameters soil;
  ORVEX::VV_File file((folder / "200.sil").c_str());
  EXPECT_TRUE(file.get(soil));
  for (const auto &entry : fs::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().string().find(".saving"), std::string::npos) << entry.path();
}

// The soil files are new outputs: a link at a soil file's path is replaced
// by the file (the file it named stays as it was), and a file whose name
// differs only in letter case is left byte for byte beside the new one.
TEST_F(Soil_database_to_VIC, ASoilFileReplacesALinkAtItsPathAndLeavesAFileOfOtherCase) {
  const std::string outside = folder.write("outside.txt", "OUTSIDE\n");
  fs::create_symlink(outside, folder / "100.sil");
  // Needs a file system that tells letter case apart; otherwise 200.SIL and 200.sil would be one
  // file.
  const std::string other_case = folder.write("200.SIL", "my soil\n");
  const Run_result run_result = run({"VIC=cal.txt", "layers=5", "--tabular=tabular"});
  EXPECT_EQ(run_result.status, 0) << run_result.errors;
  EXPECT_EQ(test_support::read_file(outside).value_or(""), "OUTSIDE\n");
  EXPECT_FALSE(fs::is_symlink(folder / "100.sil"));
  EXPECT_EQ(test_support::read_file(other_case).value_or(""), "my soil\n");
  for (const char *made : {"100.sil", "200.sil"}) {
    Smart_soil_parameters soil;
    ORVEX::VV_File file((folder / made).c_str());
    EXPECT_TRUE(file.get(soil)) << made;
  }
}

// A map unit's soil file that is one of the run's inputs (the calibrated
// file by any name the two share, the cell table) is refused by name before
// anything is written: no record, no soil file, every file as it was.
TEST_F(Soil_database_to_VIC, ASoilFileNamedLikeAnInputIsRefusedBeforeAnythingIsWritten) {
  const std::string calibrated = test_support::read_file(folder / "cal.txt").value_or("");
  // Built from the working folder, as the program builds it, because the message is compared
  // letter by letter and the temporary folder's own path may be spelled differently, for example
  // through a link.
  const fs::path output = fs::current_path() / "100.sil";
  const auto refused = [&](const std::string &what, const std::vector<std::string> &words, const std::string &input) {
    const auto before = test_support::folder_snapshot(folder.path());
    const Run_result result = run(words);
    EXPECT_EQ(result.status, 1) << what << ": " << result.errors;
    EXPECT_NE(result.errors.find("error: the soil file " + output.string() + " of map unit 100 is not written: " +
                                 test_support::same_file_refusal(input) + "; it is left as it was\n"),
              std::string::npos)
        << what << ": " << result.errors;
    EXPECT_TRUE(result.data.empty()) << what;
    EXPECT_EQ(test_support::folder_snapshot(folder.path()), before) << what;
  };
  for (const test_support::Named_like_input &c : test_support::named_like_input_cases) {
    const std::string input = test_support::plant_named_like(c, output, folder / "calibrated.txt", calibrated);
    refused(c.what, {"VIC=" + input, "layers=5", "--tabular=tabular"}, input);
    // Clears the three names a case may have planted, so that the next one starts without them. A
    // name that does not exist is no error for fs::remove.
    for (const fs::path &planted :
         {output, folder.path() / "calibrated.txt", test_support::in_other_letter_case(output)})
      fs::remove(planted);
  }
  // The hard link makes 100.sil and the cell table one file under two names. No table is named on
  // the command line, so the refusal must also cover a table the run found by itself.
  fs::create_hard_link(folder / "cells.DBF", output);
  refused("the cell table", {"VIC=cal.txt", "layers=5", "--tabular=tabular"}, folder / "cells.DBF");
}

TEST_F(Soil_database_to_VIC, ANamedPointsTableThatCannotBeReadFailsTheRunBeforeAnythingIsConverted) {
  // Opening a FIFO for reading normally waits for a writer, so a run that opened it like a plain
  // file would hang here instead of failing.
  ASSERT_EQ(::mkfifo((folder / "fifo.dbf").c_str(), 0600), 0);
  fs::create_directory(folder / "folder.dbf");
  folder.write("empty.dbf", "");
  struct Case {
    const char *table, *cause;
  } cases[] = {
      {"missing.dbf", "No such file or directory"},
      {"fifo.dbf", "not a regular file: a FIFO"},
      {"folder.dbf", "Is a directory"},
      {"empty.dbf", "empty, or no dBase table"},
  };
  for (const Case &c : cases) {
    const Run_result refused = run({"VIC=cal.txt", "--tabular=tabular", c.table});
    EXPECT_EQ(refused.status, 1) << c.table << ": " << refused.errors;
    EXPECT_NE(refused.errors.find(std::string("unable to read the dBase points table ") + c.table + ": " + c.cause),
              std::string::npos)
        << refused.errors;
    EXPECT_TRUE(refused.data.empty()) << c.table;
    EXPECT_FALSE(fs::exists(folder / "100.sil")) << c.table;
    EXPECT_FALSE(fs::exists(folder / "200.sil")) << c.table;
  }
}

TEST_F(Soil_database_to_VIC, ALayerCountOutsideOneToTwentyIsRefusedAsTyped) {
  // 256 and 261 would be 0 and 5 in eight bits, 5x starts with a good number, and from_chars finds
  // no number at the start of the empty value or of the one with a leading blank.
  for (const char *value : {"0", "21", "256", "261", "300", "-1", "5x", "", " 5"}) {
    const std::string word = std::string("layers=") + value;
    const Run_result refused = run({"VIC=cal.txt", word, "--tabular=tabular"});
    EXPECT_EQ(refused.status, 1) << word;
    EXPECT_NE(refused.errors.find("error: " + word + " is outside 1 to 20"), std::string::npos) << refused.errors;
    EXPECT_TRUE(refused.data.empty()) << word;
  }
  for (const char *word : {"layers=1", "layers=20"})
    EXPECT_EQ(run({"VIC=cal.txt", word, "--tabular=tabular"}).status, 0);
}

// Replaces the value at the field (from 0) of the line (from 1) of the text.
std::string with_field(const std::string &text, std::size_t line_number, std::size_t field, const std::string &value) {
  // at() throws for a line or field that is not there, so a wrong index ends the test at once. The
  // altered line comes back with single blanks between its values.
  std::vector<std::string> lines = lines_of(text);
  std::vector<std::string> words = fields(lines.at(line_number - 1));
  words.at(field) = value;
  std::string line;
  for (const std::string &word : words) line += (line.empty() ? "" : " ") + word;
  lines[line_number - 1] = line;
  std::string joined;
  for (const std::string &each : lines) joined += each + "\n";
  return joined;
}

// The dBase table with its header's record count set, or cut after the records kept and some bytes.
std::string dBase_with_count(const std::string &table, uint32_t count) {
  std::string bytes = table;
  // The count lies in bytes 4 to 7, lowest byte first: 2 becomes 02 00 00 00, and 258 would become
  // 02 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[4 + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
  return bytes;
}
std::string dBase_cut(const std::string &table, uint32_t records, uint32_t extra) {
  // Reads two bytes, lowest first. Going through unsigned char matters where char is signed: a
  // byte of 0xE1 would otherwise count as -31 and not 225.
  const auto u16 = [&](std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(table[at]) | static_cast<unsigned char>(table[at + 1])
                                                                             << 8);
  };
  // Byte 8 starts the header's length and byte 10 that of one record, so records = 2 and extra =
  // 10 keep the header, two whole records and ten bytes of the third.
  return table.substr(0, u16(8) + records * u16(10) + extra);
}

TEST_F(Soil_database_to_VIC, DamagedInputsAreNamedAndEitherDroppedOrFailTheRun) {
  const std::string calibrated = test_support::read_file(folder / "cal.txt").value_or("");
  const std::string cells = test_support::read_file(folder / "cells.DBF").value_or("");
  // The same records with each one's values over two lines.
  std::string spanning;
  for (const std::string &line : lines_of(calibrated)) {
    const std::vector<std::string> words = fields(line);
    for (std::size_t i = 0; i < words.size(); ++i)
      spanning += words[i] + (i == 20 || i + 1 == words.size() ? "\n" : " ");
  }
  std::string crlf;
  for (const std::string &line : lines_of(calibrated)) crlf += line + "\r\n";
  struct Case {
    const char *name;
    std::string VIC, cells, tabular;
    int status;
    std::vector<std::string> messages;
    std::size_t records;  // VIC records written
  };
  // The largest size_t, which no line count reaches; it marks the cases where the number of
  // records is left open.
  constexpr std::size_t unchecked = ~std::size_t{0};
  // Records 1, 2, 4 and 5 lie near cells and record 3 does not, so the full output is four records
  // and dropping 2, 4 or 5 leaves three. Where the run is refused before converting, the count is
  // 0.
  const std::vector<Case> cases{
      {"damaged number",
       with_field(calibrated, 2, 9, "x12"),
       cells,
       "tabular",
       0,
       {"error: calibrated VIC record 2 of VIC.txt is cut short or damaged (expt) on line 2, dropped"},
       3},
      {"damaged run flag",
       with_field(calibrated, 4, 0, "x"),
       cells,
       "tabular",
       0,
       {"error: calibrated VIC record 4 of VIC.txt is cut short or damaged (run) on line 4, dropped"},
       3},
      {"cut inside the last record",
       calibrated.substr(0, calibrated.size() - 40),
       cells,
       "tabular",
       0,
       {"error: calibrated VIC record 5 of VIC.txt is cut short or damaged (", ") on line 5, dropped"},
       3},
      {"damaged first record",
       with_field(calibrated, 1, 9, "x12"),
       cells,
       "tabular",
       1,
       {"error: calibrated VIC record 1 of VIC.txt is damaged (expt) and spans lines from line 1: reading stopped"},
       0},
      {"damaged number in records over two lines",
       with_field(spanning, 3, 9, "x12"),
       cells,
       "tabular",
       1,
       {"error: calibrated VIC record 2 of VIC.txt is damaged (expt) and spans lines from line 3: reading stopped",
        "error: the run could not start"},
       0},
      {"records over two lines", spanning, cells, "tabular", 0, {}, 4},
      {"a byte-order mark and CRLF lines", "\xEF\xBB\xBF" + crlf, cells, "tabular", 0, {}, 4},
      {"cell table cut inside its third record",
       calibrated,
       dBase_cut(cells, 2, 10),
       "tabular",
       1,
       {"cells.DBF: the file ends inside its records: it holds 2 whole records of the 4 its header counts",
        "error: the run could not start"},
       0},
      {"cell table cut short",
       calibrated,
       cells.substr(0, 40),
       "tabular",
       1,
       {"cells.DBF", "error: the run could not start"},
       0},
      {"cell table counting fewer records than it holds",
       calibrated,
       dBase_with_count(cells, 2),
       "tabular",
       1,
       {"cells.DBF: it holds more records than the 2 its header counts", "error: the run could not start"},
       0},
      {"missing tabular folder",
       calibrated,
       cells,
       "nosuch",
       1,
       {"error: no survey tables in the tabular folder nosuch (unable to open nosuch/mapunit.txt)",
        "error: the run could not start"},
       0},
      // A survey table that cannot be read whole fails the run, named.
      {"damaged component table",
       calibrated,
       cells,
       "tabular_damaged",
       1,
       {"tabular_damaged/comp.txt line ", "error: a survey table could not be read whole (named above)"},
       unchecked},
      {"component table a FIFO",
       calibrated,
       cells,
       "tabular_fifo",
       1,
       {"error: unable to read survey table tabular_fifo/comp.txt: not a regular file: a FIFO",
        "error: a survey table could not be read whole (named above)"},
       unchecked},
  };
  // Copies of the tabular folder: comp.txt with every 7th byte flipped, and a FIFO in its place.
  for (const char *copy : {"tabular_damaged", "tabular_fifo"})
    fs::copy(folder.path() / "tabular", folder.path() / copy, fs::copy_options::recursive);
  std::string component = test_support::read_file(folder / "tabular/comp.txt").value_or("");
  // Changes bytes 1, 8, 15 and so on. XOR with a value other than zero always alters the byte, so
  // the damage takes hold at each of them.
  for (std::size_t i = 1; i < component.size(); i += 7) component[i] = static_cast<char>(component[i] ^ 0xA5);
  std::ofstream(folder / "tabular_damaged/comp.txt", std::ios::binary | std::ios::trunc) << component;
  fs::remove(folder.path() / "tabular_fifo/comp.txt");
  ASSERT_EQ(::mkfifo((folder.path() / "tabular_fifo/comp.txt").c_str(), 0600), 0);
  // The cases share one folder, so VIC.txt and cells.DBF are written anew each time while other
  // files left by earlier cases stay. The records are therefore counted in the data stream.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder / "VIC.txt", std::ios::binary | std::ios::trunc) << c.VIC;
    std::ofstream(folder / "cells.DBF", std::ios::binary | std::ios::trunc) << c.cells;
    const Run_result result = run({"VIC=VIC.txt", "--tabular=" + c.tabular});
    EXPECT_EQ(result.status, c.status) << result.errors;
    for (const std::string &message : c.messages)
      EXPECT_NE(result.errors.find(message), std::string::npos) << message << "\n" << result.errors;
    if (c.records != unchecked) {
      EXPECT_EQ(lines_of(result.data).size(), c.records) << result.errors;
    }
  }
}

TEST_F(Soil_database_to_VIC, StartedByNameItTakesTheSurveyShortcutBesideItself) {
  // The copy in bin is started as a program of its own without --tabular, so the survey folder has
  // to come from the shortcut placed beside it.
  const fs::path bin = folder.path() / "bin";
  fs::create_directory(bin);
  fs::copy_file(YARNOVEL_PROGRAM, bin / "Yarnovel");
  std::ofstream(bin / "STATSGO2-tabular.url")
      << "[InternetShortcut]\r\nWorkingDirectory=" << (folder / "tabular") << "\r\n";
  test_support::Environment_override environment;
  const char *const search = std::getenv("PATH");
  // bin comes first, so Yarnovel resolves to the copy even if another is installed. The new value
  // is put together before set is called, while the pointer from getenv still holds.
  environment.set("PATH", bin.string() + ":" + (search ? search : ""));
  const std::string errors = folder / "errors.txt";
  const test_support::Program_output ran =
      test_support::run_program({"Yarnovel", "VIC=cal.txt", "layers=5"}, {false, errors});
  EXPECT_EQ(ran.status, 0) << test_support::read_file(errors).value_or("");
  EXPECT_EQ(lines_of(ran.output).size(), 4u) << ran.output;
}

TEST_F(Soil_database_to_VIC, MapUnitKeysThatAreNoPlainFileNamesAreNotStored) {
  Smart_soil_parameters soil;
  Verdano::Soil_database store(folder.path().string(), std::cerr);
  // The store has std::cerr as its log; capturing keeps the expected refusals out of the test
  // output, and the captured text is dropped.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.set_soil("../escape", soil));
  EXPECT_FALSE(store.set_soil("a/b", soil));
  testing::internal::GetCapturedStderr();
  // The key ../escape would land in the folder's parent as escape.sil, so that is where a stray
  // file is looked for.
  EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escape.sil"));
  // The same soil under a plain key is stored, which shows that the two refusals came from the key
  // and not from the soil or the folder.
  EXPECT_TRUE(store.set_soil("12345", soil));
  EXPECT_TRUE(fs::exists(folder / "12345.sil"));
}

}  // namespace
