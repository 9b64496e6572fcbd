/*
 * Checks the record against real files in a temporary folder: a text is put there or written by a
 * record, read back, and compared as member values or as file text. Two kinds of rule are covered,
 * what a text means once read (defaults, hexadecimal mask, list order, names resolved in the
 * file's folder) and what a write leaves in the file. Tests that write pass a fixture door to the
 * record. An outside INI parser and a golden file keep the format from being judged by the
 * record's own reader alone.
 */
#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/testdata/written_document.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Binary, so that line ends and trailing blanks count in comparisons. A file that cannot be opened
// gives an empty text instead of an error; a write is therefore asserted before its text is
// compared.
std::string read_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folder of one test, with names taken relative to it. A name may hold a subfolder, as in
// "sub/run.rsp", but the subfolder has to be made first, because opening a stream creates no
// folders.
struct Files {
  std::string path(const std::string &name) const { return (temporary.path() / name).string(); }
  void write_text(const std::string &name, const std::string &text) const {
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before a record reads it.
    std::ofstream(path(name), std::ios::binary) << text;
  }
  test_support::Temporary_folder temporary;
};

}  // namespace

// A fresh record writes the defaults: the golden file, without list keys.
TEST(ZEB_database_interpolate_data_record, FreshRecordWritesTheGoldenFile) {
  ORVEX::Document_save door = test_support::fixture_door();
  const Files files;
  ZEB_database_interpolate_data_record record;
  ASSERT_TRUE(record.write(door, files.path("fresh.rsp")));
  // The comparison is of bytes: a changed default, entry order or line end in the writer fails
  // here until the golden file agrees.
  EXPECT_EQ(read_text(files.path("fresh.rsp")), read_text(fs::path(TESTDATA_DIR) / "fresh.rsp"));
}

// Lists keep every name, in key order, past a thousand; empty keys are skipped.
TEST(ZEB_database_interpolate_data_record, ListsKeepEveryNameInOrder) {
  ORVEX::Document_save door = test_support::fixture_door();
  const Files files;
  ZEB_database_interpolate_data_record record;
  // Absolute names, so reading resolves nothing and the two lists can be compared as they are.
  for (int i = 0; i < 1500; ++i) record.source_ZEB_filenames.push_back("/data/s" + std::to_string(i) + ".ZEB");
  record.excluded_target_ZEB_filenames = {"a.ZEB", "b.ZEB", "c.ZEB"};
  ASSERT_TRUE(record.write(door, files.path("many.rsp")));
  ZEB_database_interpolate_data_record back;
  ASSERT_TRUE(back.read(files.path("many.rsp")));
  EXPECT_EQ(back.source_ZEB_filenames, record.source_ZEB_filenames);
  // These names are relative and still come back unchanged: exclusions are not resolved in the
  // file's folder, unlike the sources.
  EXPECT_EQ(back.excluded_target_ZEB_filenames, record.excluded_target_ZEB_filenames);

  // Written again after reading: the same keys once, not twice.
  ASSERT_TRUE(back.write(door, files.path("again.rsp")));
  // The record that read 1500 sources writes the same bytes into a new file, so reading adds
  // nothing to the lists or values that a write would show.
  EXPECT_EQ(read_text(files.path("again.rsp")), read_text(files.path("many.rsp")));

  // Keys out of order, with a hole and with an empty value. The order is by number: 0, 2, 10 gives
  // first, third, fourth, whereas an order by text would put 10 before 2. Key 1 is empty and
  // leaves no blank name in the list.
  files.write_text("gaps.rsp",
                   "[source_ZEB_filenames]\r\n2=third.ZEB\r\n0=first.ZEB\r\n1=\r\n10=fourth.ZEB\r\n"
                   "[excluded_target_ZEB_filenames]\r\n1=\r\n");
  ZEB_database_interpolate_data_record gaps;
  ASSERT_TRUE(gaps.read(files.path("gaps.rsp")));
  EXPECT_EQ(gaps.source_ZEB_filenames,
            (std::vector<std::string>{files.path("first.ZEB"), files.path("third.ZEB"), files.path("fourth.ZEB")}));
  // A list whose only key is empty is an empty list, not a list of one empty name.
  EXPECT_TRUE(gaps.excluded_target_ZEB_filenames.empty());
}

// Relative names are names in the response file's folder, and are written
// back as they were written; a name changed since is written as it is.
TEST(ZEB_database_interpolate_data_record, RelativeNamesAreInTheFilesFolderAndWrittenBackAsWritten) {
  ORVEX::Document_save door = test_support::fixture_door();
  const Files files;
  // The response file lies one folder below the temporary one, so that "../targets" has a place to
  // lead to and names resolved in the wrong folder would show.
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
  // The parent step is folded away: "../targets" seen from sub becomes targets beside sub, with no
  // ".." left in the name.
  EXPECT_EQ(record.target_directory, (files.temporary.path() / "targets").string());
  // An absolute name is taken as it stands, whatever the folder of the response file.
  EXPECT_EQ(record.source_directory, "/data/stations");
  EXPECT_EQ(record.points_dbf_filename, (sub / "pts.dbf").string());
  EXPECT_EQ(record.source_ZEB_filenames, (std::vector<std::string>{(sub / "st/a.ZEB").string(), "/data/b.ZEB"}));

  // This value was not resolved from any text of the file, so it has no text as written to go back
  // to and is written as it is; the other names return to their relative texts.
  record.source_directory = "changed";
  ASSERT_TRUE(record.write(door, files.path("sub/run.rsp")));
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
  // One text and the members expected after reading it. A member the text does not mention is
  // expected at its default: mask 0xFFFF, mode 1 (inverse_distance), an empty column name, lapse
  // true.
  struct Case {
    const char *text;
    std::uint32_t mask;
    int mode;
    const char *latitude_field;
    bool lapse;
  };
  // The mask has no prefix and is hexadecimal: "ff" gives 255. The column key that is read is
  // latidude_field, and the other spelling leaves the member empty. A byte order mark before the
  // first section does not hide that section, and both "false" and "off" clear the flag.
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
  // 4 has only bit 2 set, so the result is the code of element 2 alone.
  EXPECT_EQ(selected_variable_codes(4), std::vector<std::uint32_t>{0x02870001});
  // Bit 0 belongs to the entry without a variable code, so a mask of 1 selects as little as a mask
  // of 0.
  EXPECT_TRUE(selected_variable_codes(1).empty());
  EXPECT_TRUE(selected_variable_codes(0).empty());
  // Sixteen bits are set and bit 0 gives nothing, which leaves 15 codes; the first is that of bit
  // 1.
  EXPECT_EQ(selected_variable_codes(0xFFFF).size(), 15u);
  EXPECT_EQ(selected_variable_codes(0xFFFF).front(), 0x05820001u);
  // The table has 27 entries, bits 0 to 26. Bits 27 to 31 have no element and must not be looked
  // up, and bit 0 gives none, hence 26.
  EXPECT_EQ(selected_variable_codes(0xFFFFFFFF).size(), 26u);
}

// An outside INI reader takes the file as written.
TEST(ZEB_database_interpolate_data_record, PythonConfigparserReadsIt) {
  ORVEX::Document_save door = test_support::fixture_door();
  const Files files;
  const char *python = "/usr/bin/python3";
  // A machine without the interpreter fails the test instead of passing over it.
  ASSERT_TRUE(fs::exists(python)) << "this test needs " << python << " (package python3)";
  ZEB_database_interpolate_data_record record;
  record.interpolation_mode.set(Interpolation_mode_labeled::nearest);
  record.selected_elements = 0x1C;
  record.source_ZEB_filenames = {"/d/one.ZEB", "/d/two words.ZEB"};
  // 10.5 is exact in a float, so the printed number does not depend on rounding.
  record.geolocation.latitude = 10.5f;
  ASSERT_TRUE(record.write(door, files.path("outside.rsp")));
  // The parser lower-cases keys by default; optionxform=str keeps them as they stand in the file.
  // The raw parser also leaves percent signs in values alone.
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.RawConfigParser()\n"
      "c.optionxform=str\n"
      "c.read(sys.argv[1])\n"
      "s=c['ZEB_database_interpolate']\n"
      "print(s['interpolation_mode'],s['selected_elements'],s['within_radius'],"
      "c['source_ZEB_filenames']['1'],float(c['geolocation']['latitude']),c['include_data']['end_year'])\n";
  // After "-c" and the script, the file's path is the script's sys.argv[1].
  const test_support::Program_output out = test_support::run_program({python, "-c", script, files.path("outside.rsp")});
  ASSERT_EQ(out.status, 0) << out.output;
  // The mask 0x1C is expected as "1c", in lower case and without a prefix, and the mode as its
  // label instead of its number.
  EXPECT_EQ(out.output, "nearest 1c 50 /d/two words.ZEB 10.5 9999\n");
}

// The entries that hold file and folder names are declared as names (so
// that a save into another folder re-bases them), and read as they were
// read as plain texts: blanks kept, an empty value empty, "#" after the
// comment gone.
TEST(ZEB_database_interpolate_data_record, NamesAreDeclaredAsNamesAndReadAsTheyStand) {
  ORVEX::Document_save door = test_support::fixture_door();
  ZEB_database_interpolate_data_record declared;
  // The lists are filled first because a numbered entry is declared for each name they hold: two
  // sources give the places 0 and 1.
  declared.source_ZEB_filenames = {"a.ZEB", "b.ZEB"};
  declared.excluded_target_ZEB_filenames = {"c.ZEB"};
  declared.expect_structure(true);
  const std::set<std::string> places = ORVEX::file_name_entry_places(declared);
  // A place is the section and the key with a line break between them. The exclusion is absent
  // although one is set: it is not declared as a file name, so a save into another folder leaves
  // it alone.
  EXPECT_EQ(places, (std::set<std::string>{"ZEB_database_interpolate\ntarget_ZEB_filename",
                                           "ZEB_database_interpolate\ntarget_directory",
                                           "ZEB_database_interpolate\nsource_directory", "recent\npoints_dbf_filename",
                                           "source_ZEB_filenames\n0", "source_ZEB_filenames\n1"}));

  const Files files;
  const fs::path folder = files.temporary.path();
  // The blank after "my targets" and the one before "lead.ZEB" belong to the names. The blank
  // before "#" goes with the comment.
  files.write_text("old.rsp",
                   "[ZEB_database_interpolate]\r\ntarget_directory=my targets \r\nsource_directory=\r\n"
                   "target_ZEB_filename=/data/one site.ZEB # the last run's\r\n"
                   "[source_ZEB_filenames]\r\n0=two words.ZEB\r\n1= lead.ZEB\r\n[recent]\r\npoints_dbf_filename=\r\n");
  ZEB_database_interpolate_data_record record;
  ASSERT_TRUE(record.read(files.path("old.rsp")));
  EXPECT_EQ(record.target_directory, (folder / "my targets ").string());
  // An empty name stays empty and does not become the folder itself.
  EXPECT_EQ(record.source_directory, "");
  EXPECT_EQ(record.target_ZEB_filename, "/data/one site.ZEB");
  // The key is present with no value, which replaces the default points.dbf.
  EXPECT_EQ(record.points_dbf_filename, "");
  EXPECT_EQ(record.source_ZEB_filenames,
            (std::vector<std::string>{(folder / "two words.ZEB").string(), (folder / " lead.ZEB").string()}));
  // Written back unchanged: every line as it stands; written whole, the
  // names' lines too.
  const std::string before = read_text(files.path("old.rsp"));
  ORVEX::Response_file file(files.path("old.rsp"), ZEB_database_interpolate_data_record::response_file_rules());
  std::ostringstream errors;
  ASSERT_TRUE(file.load(errors));
  // Has to come before write_back, which tells what changed from the values remembered here.
  // Nothing is changed in between, so the file must keep its bytes.
  record.remember_values(file);
  ASSERT_TRUE(record.write_back(door, file)) << file.failure();
  EXPECT_EQ(read_text(files.path("old.rsp")), before);
  ASSERT_TRUE(record.write(door, files.path("old.rsp")));
  const std::string whole = read_text(files.path("old.rsp"));
  // Each old line is looked for on its own instead of comparing the whole text. getline leaves the
  // carriage return on the line, so the line ends are checked as well.
  std::istringstream lines(before);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(whole.find(line + "\n"), std::string::npos) << line;
}

// Saved into a sibling folder as the window's Save as does (names re-based,
// then written keeping the lines of the file read), the new file's names
// reach the files the old one's reached; the record goes on naming them,
// and a later save into the new file keeps them.
TEST(ZEB_database_interpolate_data_record, ASaveIntoAnotherFolderRebasesItsNames) {
  ORVEX::Document_save door = test_support::fixture_door();
  const Files files;
  const fs::path A = files.temporary.path() / "A", B = files.temporary.path() / "B";
  for (const char *made : {"A/targets", "A/st", "A/stations", "B"})
    fs::create_directories(files.temporary.path() / made);
  files.write_text("A/stations/north.ZEB", "db");
  files.write_text("A/run.rsp",
                   "# mine\n[ZEB_database_interpolate]\ntarget_directory=targets\nsource_directory=st\n"
                   "[source_ZEB_filenames]\n0=stations/north.ZEB\n1=/elsewhere/south.ZEB\n");
  ZEB_database_interpolate_data_record record;
  ASSERT_TRUE(record.read(files.path("A/run.rsp")));
  // Comes before the write, while the names' texts are still relative to A. Three entries change:
  // the two folders and the first source; the absolute second source needs no new text.
  const std::vector<std::pair<std::string, std::string>> changed =
      ORVEX::rebase_file_names(record, A.string(), B.string());
  EXPECT_EQ(changed.size(), 3u);
  ORVEX::Response_file file(files.path("B/run.rsp"), ZEB_database_interpolate_data_record::response_file_rules());
  // The lines come from A's file while the writing goes to B, which is how the user's "# mine"
  // reaches the new file.
  file.keep_lines_of(files.path("A/run.rsp"));
  ASSERT_TRUE(record.write(door, file)) << file.failure();
  const std::string written = read_text(files.path("B/run.rsp"));
  for (const char *line : {"# mine\n", "target_directory=../A/targets\n", "source_directory=../A/st\n",
                           "0=../A/stations/north.ZEB\n", "1=/elsewhere/south.ZEB\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << written;
  // Used for a record read from B's file and for the one that was saved: "../A/targets" seen from
  // B and the name held in memory must both be A/targets.
  const auto expect_A_names = [&](const ZEB_database_interpolate_data_record &names) {
    EXPECT_EQ(names.target_directory, (A / "targets").string());
    EXPECT_EQ(names.source_directory, (A / "st").string());
    EXPECT_EQ(names.source_ZEB_filenames,
              (std::vector<std::string>{(A / "stations/north.ZEB").string(), "/elsewhere/south.ZEB"}));
  };
  ZEB_database_interpolate_data_record back;
  ASSERT_TRUE(back.read(files.path("B/run.rsp")));
  expect_A_names(back);
  expect_A_names(record);
  // The record's names are names in B now: written again there, nothing changes.
  ASSERT_TRUE(record.write(door, files.path("B/run.rsp")));
  EXPECT_EQ(read_text(files.path("B/run.rsp")), written);
  // Saving into B must leave A's file with its own relative texts.
  EXPECT_EQ(read_text(files.path("A/run.rsp")).find("../"), std::string::npos);
}

// A value the engine would misread is refused before a run starts: "#"
// starts a comment anywhere in the response file.
TEST(ZEB_database_interpolate_data_record, AValueWithACommentCharacterIsRefusedByName) {
  ORVEX::Document_save door = test_support::fixture_door();
  const Files files;
  ZEB_database_interpolate_data_record record;
  // A fresh record holds nothing that a file would cut short.
  EXPECT_EQ(record.unreadable_value(), std::nullopt);
  record.target_ZEB_filename = "/data/site#1/a.ZEB";
  // Only the record is asked here, before any file exists. The text names the entry, its section
  // and the value, so the user can find what to change.
  const std::optional<std::string> refusal = record.unreadable_value();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(*refusal,
            "the entry target_ZEB_filename of [ZEB_database_interpolate] (\"/data/site#1/a.ZEB\") would not read back "
            "as written: \"#\" starts a comment in this file");
  EXPECT_FALSE(record.write(door, files.path("run.rsp")));
  // The refusal comes before anything is written, so not even an empty file is left behind.
  EXPECT_FALSE(fs::exists(files.path("run.rsp")));
}
