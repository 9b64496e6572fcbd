/*
 * Checks how sectioned key=value text is parsed into records and how records are saved back to
 * disk. The small records and helpers defined here declare which entries exist; a reader then
 * fills them from a string stream or from a file in a temporary folder, and the tests compare
 * fields, report text and file bytes. Parsing comes first, then inheritance between files, then
 * saving, and finally section aliases. Many saving tests depend on order: a record is read,
 * changed and saved to the same path, because what a save writes depends on the document read and
 * on the file already there.
 */
#include "orvex/parameters/vv_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/common_parameters.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

using test_records::Soil_record;

// A record with a primary section "main" (key "key") and a section "soil"
// (key "name"), declared complete.
class Grammar_record : public Data_record {
public:
  // The expect_ calls declare into the current section, so set_current_section("soil") has to come
  // between the two. The primary section is made current again at the end. Because the structure
  // is built here, tests can hand this record to the parser without any preparing call.
  Grammar_record() : Data_record("main") {
    expect_string("key", key, 80);
    set_current_section("soil");
    expect_string("name", name, 80);
    set_current_section("main");
    set_has_structure(true);
  }
  // The value of an entry as written, or "(none)".
  std::string value(const std::string &section, const std::string &entry_key) const {
    // An unknown section and an unknown key both give "(none)", while a declared entry that was
    // never filled gives "". The grammar cases rely on that difference: an expected "" means that
    // the line was not read, not that the entry does not exist.
    const VV_Section *found = find_section(section);
    const VV_abstract_entry *entry = found ? found->find_entry(entry_key) : nullptr;
    if (!entry) return "(none)";
    std::string text;
    entry->append_to_string(text);
    return text;
  }
  std::string key, name;
};

// The parser gets no file name since the text comes from a stream. The last argument is the switch
// for stopping at the second section, which is off here, so the text is read through to where the
// reader itself ends.
bool read_text(Data_record &record, const std::string &text) {
  std::istringstream in(text);
  VV_File parser(nullptr);
  return parser.read(in, record, false, false);
}

// n must not be negative: the cast to std::size_t would turn -1 into a huge length.
std::string blank_lines(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

// Each case reads a text into a fresh record and looks up one entry, so nothing carries over from
// the case before.
TEST(VV_File, ReadsTheLineGrammar) {
  struct Case {
    std::string text;
    std::string section, key, expected;
  };
  // Blanks around "=" are kept, so "key = value" is found under "key " with the value " value",
  // and trailing blanks stay unless a "#" comment follows them. Twenty blank or comment lines in a
  // row end the reading: after 19 of them name=late is still read, after 20 it is not. An empty
  // "[]" leaves the section before it in force, and keys under [inherit] do not reach the record's
  // own sections.
  const Case cases[] = {
      {"[soil] # comment\nname=x\n", "soil", "name", "x"},
      {" [soil]\nname=x\n", "main", "name", "x"},  // a blank before "[" makes a bare line
      {"key = value\n", "main", "key ", " value"},
      {"key=before any header\n[soil]\n", "main", "key", "before any header"},
      {"key=a=b\n", "main", "key", "a=b"},
      {"key=a#b\n", "main", "key", "a"},
      {"key=trailing  \n", "main", "key", "trailing  "},
      {"key=cut   # comment\n", "main", "key", "cut"},
      {"[soil]\r\nname=crlf\r\n", "soil", "name", "crlf"},
      {"[soil]\nname=no line end", "soil", "name", "no line end"},
      {"[soil]\n" + blank_lines(20) + "name=late\n", "soil", "name", ""},
      {"[soil]\n" + blank_lines(19) + "name=late\n", "soil", "name", "late"},
      {"[soil]\n#1\n#2\n#3\n#4\n#5\n#6\n#7\n#8\n#9\n#10\n#11\n#12\n#13\n#14\n#15\n#16\n#17\n#18\n#19\n#20\nname=late\n",
       "soil", "name", ""},
      {"[soil]\n[]\nname=y\n", "soil", "name", "y"},
      {"[inherit]\nname=base.VD_soil\n[soil]\nname=own\n", "soil", "name", "own"},
  };
  for (const Case &c : cases) {
    Grammar_record record;
    // The result is not checked, because the cases judge the reading by the entry it leaves
    // behind, including those where reading ends early.
    read_text(record, c.text);
    EXPECT_EQ(record.value(c.section, c.key), c.expected) << c.text;
  }
}

// The parser keeps the current section between calls, so the steps form one sequence and cannot be
// reordered: name=x is stored after [soil], yet the same key after [missing] is dropped.
TEST(VV_File, ParseLineAnswersWhatItDidWithTheLine) {
  Grammar_record record;
  VV_File parser(nullptr);
  // With resolving off the name is only collected, so base.VD_soil need not exist for this test.
  parser.set_resolve_inheritance(false);
  struct Step {
    const char *line;
    int code;
  };
  // The codes as these steps show them: 1 for the [inherit] header and for a section the record
  // does not declare, 2 for a line that sets no declared entry (a bare line, an inherited name, an
  // undeclared key), 3 for a header that is accepted, with "[]" among them, and 4 for a declared
  // entry that was set.
  for (const Step &s :
       {Step{"bare", 2}, Step{"[inherit]", 1}, Step{"anything=base.VD_soil", 2}, Step{"[soil]", 3}, Step{"name=x", 4},
        Step{"other=y", 2}, Step{"[]", 3}, Step{"[missing]", 1}, Step{"name=dropped", 2}, Step{"bare", 2}}) {
    EXPECT_EQ(parser.parse_line(record, s.line, false), s.code) << s.line;
  }
  EXPECT_EQ(record.name, "x");
  // An undeclared header does not create a section in the record, which is why the line after it
  // had nowhere to go.
  EXPECT_EQ(record.find_section("missing"), nullptr);
  EXPECT_EQ(record.get_inherit_list().count(), 1u);
}

TEST(VV_File, LineEndsCrlfAndLfReadTheSame) {
  const std::string lf = "[soil]\nname=Clay\npH=6.5\n[options]\nirrigated=true\n";
  std::string crlf;
  // Builds the second text from the first by widening each line end, so that the two inputs cannot
  // differ in anything else.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Soil_record a, b;
  // Soil_record is prepared by hand here because the text goes through read; the tests that go
  // through get make no such call.
  a.get_start();
  b.get_start();
  EXPECT_TRUE(read_text(a, lf));
  EXPECT_TRUE(read_text(b, crlf));
  EXPECT_EQ(a.name, "Clay");
  EXPECT_EQ(b.name, "Clay");
  EXPECT_EQ(b.pH, 6.5f);
  EXPECT_TRUE(b.irrigated);
}

// Reading can be split in two. The first call ends at the [soil] header with name still empty, and
// the second goes on with the same stream, parser and record. The name=2 line still lands in soil,
// so the header at which the first call stopped is not lost in between.
TEST(VV_File, StopsAtTheSecondSectionWhenAsked) {
  Grammar_record record;
  std::istringstream in("[main]\nkey=1\n[soil]\nname=2\n");
  VV_File parser(nullptr);
  EXPECT_TRUE(parser.read(in, record, false, true));
  EXPECT_EQ(record.key, "1");
  EXPECT_EQ(record.name, "");
  EXPECT_TRUE(parser.read(in, record, false, false));
  EXPECT_EQ(record.name, "2");
}

TEST(VV_File, GetFailsForMissingEmptyOrCommentOnlyFiles) {
  test_support::Temporary_folder folder;
  Soil_record record;
  // A marker value: each get below must fail without touching the record, and one comparison at
  // the end covers them all.
  record.name = "unchanged";
  EXPECT_FALSE(VV_File((folder / "missing.VD_soil").c_str()).get(record));
  EXPECT_FALSE(VV_File(folder.write("empty.VD_soil", "").c_str()).get(record));
  EXPECT_FALSE(VV_File(folder.write("comments.VD_soil", "# only\n\n#\n").c_str()).get(record));
  // Binary data is no parameter file, even when a line of it parses.
  EXPECT_FALSE(VV_File(folder.write("zeros.VD_soil", std::string(4096, '\0')).c_str()).get(record));
  // The length is passed because a std::string built from a literal alone ends at its first zero
  // byte. The 17 bytes are 14 of text, the embedded zero, the line end and the literal's own
  // terminator. The [soil] and name lines are well formed, so it is the zero byte that has to make
  // get refuse the file.
  EXPECT_FALSE(VV_File(folder.write("nul.VD_soil", std::string("[soil]\nname=x\n\0\n", 17)).c_str()).get(record));
  const std::string fifo = folder / "fifo.VD_soil";
  // Opening a FIFO for reading waits until somebody opens it for writing. A reader or writer that
  // opened it before looking at the kind of file would hang this test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(VV_File(fifo.c_str()).get(record));
  EXPECT_FALSE(test_support::write_document(fifo.c_str(), record));
  EXPECT_FALSE(VV_File(nullptr).get(record));
  EXPECT_EQ(record.name, "unchanged");
}

TEST(VV_File, WritesEveryEntryKindAsTheGoldenFile) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "every.VD_test";
  test_records::Every_kind_record record;
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  // The two fallbacks differ on purpose: if neither file could be read, "" against "(missing)"
  // still fails the comparison below, where two equal fallbacks would pass.
  const std::string written = test_support::read_file(path).value_or("");
  const std::string golden = test_support::read_file(TESTDATA_DIR "/every_entry_kind.golden").value_or("(missing)");
  EXPECT_EQ(written, golden);

  // And every value reads back.
  test_records::Every_kind_record read_back;
  // The fields are overwritten first, so that the comparisons below cannot be met by the values a
  // fresh record starts with. The texture, for example, is set to 1 here and has to come back as
  // 0, and both flags are set to false and have to come back true.
  read_back.text.clear();
  read_back.i8 = read_back.i16 = 0;
  read_back.i32 = 0;
  read_back.n8 = 0;
  read_back.n16 = 0;
  read_back.n32 = 0;
  read_back.f32 = 0.0f;
  read_back.f64 = 0.0;
  read_back.flag = read_back.verbose = false;
  read_back.date.set_date32(0);
  read_back.texture.value = 1;
  read_back.units.set(0);
  read_back.undescribed_units.set(0);
  ASSERT_TRUE(VV_File(path.c_str()).get(read_back));
  EXPECT_EQ(read_back.text, record.text);
  EXPECT_EQ(std::string(read_back.path.c_str()), "C:\\Simulation\\Database\\base.VD_soil");
  EXPECT_EQ(read_back.i8, record.i8);
  EXPECT_EQ(read_back.i16, record.i16);
  EXPECT_EQ(read_back.i32, record.i32);
  EXPECT_EQ(read_back.n8, record.n8);
  EXPECT_EQ(read_back.n16, record.n16);
  EXPECT_EQ(read_back.n32, record.n32);
  EXPECT_EQ(read_back.f32, record.f32);
  EXPECT_EQ(read_back.f64, record.f64);
  EXPECT_TRUE(read_back.flag);
  EXPECT_TRUE(read_back.verbose);
  EXPECT_EQ(read_back.date.get_date32(), 2022192);
  EXPECT_EQ(read_back.texture.value, 0);
  EXPECT_EQ(read_back.units.get(), 0x2043u);
  EXPECT_EQ(read_back.undescribed_units.get(), 0xFFFFu);
}

// ---- Inheritance -------------------------------------------------------------------

TEST(VV_File, InheritedFilesAreReadInPlaceAndTheFilesOwnLinesWin) {
  test_support::Temporary_folder folder;
  folder.write("base.VD_soil", "[soil]\nname=base\npH=5\n[options]\nirrigated=true\n");
  folder.write("middle.VD_soil", "[inherit]\n0=base.VD_soil\n[soil]\npH=6\n");
  const std::string child =
      folder.write("child.VD_soil", "[inherit]\n0=middle.VD_soil\n1=base.VD_soil\n[soil]\nname=child\n");
  Soil_record record;
  // The order of reading decides the result. The child's first line reads middle, which reads base
  // (pH 5, irrigated) and then sets pH 6; the child's second line reads base again and puts pH
  // back to 5; the child's own section comes last and sets the name. Files reached through middle
  // do not lengthen the child's list.
  ASSERT_TRUE(VV_File(child.c_str()).get(record));
  EXPECT_EQ(record.name, "child");
  EXPECT_EQ(record.pH, 5.0f);  // base is read again after middle, by the child's second line
  EXPECT_TRUE(record.irrigated);
  EXPECT_EQ(record.get_inherit_list().count(), 2u);  // middle, base: each listed once

  // Without resolving, only the names are collected and written back first.
  Soil_record editor_view;
  VV_File own_only(child.c_str());
  // This has to be set before get. The record then holds the child's own lines and the names it
  // inherits from, but no inherited values, so a save does not turn inherited values into the
  // child's own.
  own_only.set_resolve_inheritance(false);
  ASSERT_TRUE(own_only.get(editor_view));
  // 7 is the pH a Soil_record starts with, so neither the 5 of base nor the 6 of middle was read.
  EXPECT_EQ(editor_view.pH, 7.0f);
  EXPECT_FALSE(editor_view.irrigated);
  const std::string saved = folder / "saved.VD_soil";
  ASSERT_TRUE(test_support::write_document(saved.c_str(), editor_view));
  // rfind with position 0 can match only at the very start, so a result of 0 means that the text
  // begins with this prefix. The same idiom is used in the tests below.
  EXPECT_EQ(
      test_support::read_file(saved).value_or("").rfind("[inherit]\n0=middle.VD_soil\n1=base.VD_soil\n[soil]\n", 0),
      0u);
}

// A save numbers the [inherit] lines from the number the file's first line
// had ("1=" in the generator's level files), so an untouched save keeps them.
TEST(VV_File, TheInheritLinesKeepTheirNumbersWhenSaved) {
  test_support::Temporary_folder folder;
  folder.write("base.VD_soil", "[soil]\nname=base\n");
  folder.write("other.VD_soil", "[soil]\nname=other\n");
  for (const std::string first : {"0", "1", "7"}) {
    SCOPED_TRACE(first);
    // The numbers run on by one from the first: with "7" the text is "7=base.VD_soil" and
    // "8=other.VD_soil", and the saved file must begin with exactly these lines.
    const std::string second = std::to_string(std::stoi(first) + 1);
    const std::string text = "[inherit]\n" + first + "=base.VD_soil\n" + second + "=other.VD_soil\n";
    const std::string level = folder.write("level.VD_soil", text);
    Soil_record record;
    VV_File own_only(level.c_str());
    own_only.set_resolve_inheritance(false);
    // Reading is needed before the save, since the starting number comes from the document and not
    // from the list of names alone.
    ASSERT_TRUE(own_only.get(record));
    const std::string saved = folder / "saved.VD_soil";
    ASSERT_TRUE(test_support::write_document(saved.c_str(), record));
    EXPECT_EQ(test_support::read_file(saved).value_or("").rfind(text, 0), 0u)
        << test_support::read_file(saved).value_or("");
  }
}

TEST(VV_File, ARelativeFileNameInheritsFromTheWorkingFolder) {
  test_support::Temporary_folder folder;
  folder.write("base.VD_soil", "[soil]\npH=5.5\n");
  folder.write("child.VD_soil", "[inherit]\n0=base.VD_soil\n[soil]\nname=child\n");
  // The working folder belongs to the whole process, so it is remembered here and put back before
  // anything is asserted about the reading.
  const std::optional<std::string> previous = platform::os::current_directory();
  ASSERT_TRUE(platform::os::change_directory(folder.path().string()));
  Soil_record record;
  const bool read = VV_File("child.VD_soil").get(record);
  // This comes before ASSERT_TRUE(read), because a failed ASSERT leaves the test at once. Later
  // tests would then run in a temporary folder that is meant to go away.
  platform::os::change_directory(previous.value_or("/"));
  ASSERT_TRUE(read);
  EXPECT_EQ(record.name, "child");
  EXPECT_EQ(record.pH, 5.5f);
}

// A cycle costs only the line that closes it. Reading a leads to b, whose line back to a is
// refused and reported under the name that line gives; the rest of b is still read. That is why pH
// is 4 from b while name is "a" from the file itself, and why get still succeeds.
TEST(VV_File, RefusesAnInheritanceCycleNamingTheFile) {
  test_support::Temporary_folder folder;
  folder.write("a.VD_soil", "[inherit]\n0=b.VD_soil\n[soil]\nname=a\n");
  folder.write("b.VD_soil", "[inherit]\n0=a.VD_soil\n[soil]\nname=b\npH=4\n");
  const std::string self = folder.write("self.VD_soil", "[inherit]\n0=self.VD_soil\n[soil]\nname=self\n");

  Soil_record record;
  std::ostringstream stream;
  VV_File file((folder / "a.VD_soil").c_str());
  // The messages arrive in this stream during get, so the stream must live for as long as the file
  // object reports. It is declared first and is therefore destroyed last.
  file.set_errors(stream);
  ASSERT_TRUE(file.get(record));
  const std::string errors = stream.str();
  EXPECT_EQ(record.name, "a");
  EXPECT_EQ(record.pH, 4.0f);
  EXPECT_NE(errors.find("error: name=a.VD_soil\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("cycle refused"), std::string::npos) << errors;

  Soil_record itself;
  std::ostringstream self_errors;
  VV_File self_file(self.c_str());
  self_file.set_errors(self_errors);
  // The shortest cycle, a file naming itself, follows the same rule: the line is reported and the
  // file's own section is still read.
  ASSERT_TRUE(self_file.get(itself));
  EXPECT_NE(self_errors.str().find("error: name=self.VD_soil\n"), std::string::npos);
  EXPECT_EQ(itself.name, "self");
}

TEST(VV_File, ReportsAnInheritedFileThatDoesNotExist) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("child.VD_soil", "[inherit]\n0=missing.VD_soil\n[soil]\nname=child\n");
  Soil_record record;
  std::ostringstream stream;
  VV_File file(path.c_str());
  file.set_errors(stream);
  // A name that cannot be resolved does not make get fail. A caller that needs the inherited
  // values has to ask inherited_not_read afterwards, since the return value does not tell it.
  ASSERT_TRUE(file.get(record));
  const std::string errors = stream.str();
  // The message gives the name as the line wrote it and then the path it was resolved to. The path
  // depends on the temporary folder, so only the text around it is compared.
  EXPECT_EQ(errors.rfind("error: name=missing.VD_soil\n resolved to=", 0), 0u) << errors;
  EXPECT_NE(errors.find("missing.VD_soil\n not found.\n"), std::string::npos) << errors;
  EXPECT_EQ(record.name, "child");
  // The reader keeps the name, so that a caller can refuse what lacks it.
  EXPECT_EQ(file.inherited_not_read(), std::vector<std::string>{"missing.VD_soil"});
}

// An [inherit] line whose file is not read keeps its cause: a file that is
// no parameter document (prose, an empty file) gives the record nothing, so
// it is refused as one that does not exist is.
TEST(VV_File, AnInheritedFileNotReadKeepsItsCause) {
  test_support::Temporary_folder folder;
  folder.write("words.txt", "just some words\n");
  folder.write("empty.VD_soil", "\n\n");
  const std::string child = folder / "child.VD_soil";
  // Relative names are resolved against the folder of the child, so the expected path is the full
  // one; a line that names nothing has an empty path as well. The file empty.VD_soil holds two
  // blank lines, so "is empty" is about content and not about a size of zero.
  const struct {
    std::string line, resolved, cause;
  } cases[] = {
      {"0=words.txt", folder / "words.txt", "has no [section] lines"},
      {"0=empty.VD_soil", folder / "empty.VD_soil", "is empty"},
      {"0=missing.VD_soil", folder / "missing.VD_soil", "does not exist"},
      {"0=child.VD_soil", child, "inherits itself"},
      {"0=", "", "names no file"},
  };
  for (const auto &c : cases) {
    // The child is rewritten for each case at the same path, which lets the "0=child.VD_soil" case
    // point back to the file being read.
    folder.write("child.VD_soil", "[inherit]\n" + c.line + "\n[soil]\nname=child\n");
    Soil_record record;
    std::ostringstream errors;
    VV_File file(child.c_str());
    file.set_errors(errors);
    ASSERT_TRUE(file.get(record)) << c.line;
    EXPECT_EQ(record.name, "child") << c.line;
    // substr(2) cuts the "0=" off the line and leaves the name as written: "0=words.txt" gives
    // "words.txt", and "0=" gives an empty name that is still listed.
    ASSERT_EQ(file.inherited_not_read(), std::vector<std::string>{c.line.substr(2)});
    ASSERT_EQ(file.inherited_failures().size(), 1u) << c.line;
    EXPECT_EQ(file.inherited_failures()[0].resolved, c.resolved) << c.line;
    EXPECT_EQ(file.inherited_failures()[0].cause, c.cause) << c.line;
  }
}

TEST(VV_File, InheritsOnlyFromRegularFiles) {
  test_support::Temporary_folder folder;
  const std::string fifo = folder / "pipe.VD_soil";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The two devices never come to an end and the FIFO has no writer, so the kind of file has to be
  // checked before any reading. A reader that opened them like ordinary files would not return.
  for (const std::string &device : {std::string("/dev/zero"), std::string("/dev/urandom"), fifo}) {
    const std::string path = folder.write("child.VD_soil", "[inherit]\n0=" + device + "\n[soil]\nname=child\n");
    Soil_record record;
    std::ostringstream stream;
    VV_File file(path.c_str());
    file.set_errors(stream);
    ASSERT_TRUE(file.get(record)) << device;
    const std::string errors = stream.str();
    // The fragment stops after "a " because the word that follows names the kind of file, which is
    // not the same for a device and a FIFO.
    EXPECT_NE(errors.find(": not a regular file: a "), std::string::npos) << device << ": " << errors;
    EXPECT_EQ(record.name, "child") << device;
    EXPECT_EQ(file.inherited_not_read(), std::vector<std::string>{device});
  }
  Soil_record record;
  std::ostringstream errors;
  // Named directly, the device makes get fail. Named on an [inherit] line, as above, it is only
  // reported and the rest of the child is still read.
  VV_File device("/dev/zero");
  device.set_errors(errors);
  EXPECT_FALSE(device.get(record));
  EXPECT_EQ(errors.str(), "error: /dev/zero: not a regular file: a device (not read as a parameter file).\n");
}

TEST(VV_File, StopsAtALineLongerThanTheBound) {
  test_support::Temporary_folder folder;
  const std::string path =
      folder.write("long.VD_soil", "[soil]\nname=" + std::string(longest_text_line + 1, 'x') + "\npH=4\n");
  Soil_record record;
  std::ostringstream stream;
  VV_File file(path.c_str());
  file.set_errors(stream);
  EXPECT_FALSE(file.get(record));
  const std::string errors = stream.str();
  EXPECT_NE(errors.find("error: line 2 of "), std::string::npos) << errors;
  EXPECT_NE(errors.find("long.VD_soil is longer than 1048576 bytes"), std::string::npos) << errors;
  EXPECT_NE(record.pH, 4.0f);
  // A long line within the bound is read.
  const std::string name(100000, 'n');
  const std::string within = folder.write("within.VD_soil", "[soil]\nname=" + name + "\npH=4\n");
  Soil_record read;
  ASSERT_TRUE(VV_File(within.c_str()).get(read));
  EXPECT_EQ(read.pH, 4.0f);
}

// ---- Writing -------------------------------------------------------------------------

std::string build_date_code() {
  // The [version] section of a saved file carries the build date as its program number. Computing
  // it here from the same text keeps the expected output right on whatever day the tests are
  // built.
  return std::to_string(Common_parameters::date_code_of_compiler_date(program_build_date_text()));
}

TEST(VV_File, RewritingPreservesWhatNoDeclarationExpects) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("settings.VD_soil",
                                        "[soil]\nname=old\nforeign=keep me\n[other_program]\nsetting=42\n"
                                        "[version]\ncode=3\nprogram=2020001\n");
  Soil_record record;
  record.with_layers = false;
  record.set_preserve_unexpected_entries(true);
  record.name = "new";
  // The record was never read from this file. The undeclared lines therefore have to be collected
  // from the file on disk before it is replaced.
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  // Declared entries come first and take the record's values, so code=3 becomes code=0, and pH and
  // the options appear although the file had none. An undeclared key follows the declared ones of
  // its section, and an undeclared section goes after the declared sections, even though
  // [other_program] stood before [version] in the old file.
  EXPECT_EQ(test_support::read_file(path).value_or(""),
            "[soil]\ndescription=\nname=new\npH=7.00000000\nnumber_layers=0\nforeign=keep me\n\n"
            "[version]\ncode=0\nprogram=" +
                build_date_code() +
                "\n\n"
                "[options]\nirrigated=false\ntexture=sand\n\n"
                "[other_program]\nsetting=42\n\n");

  // Without preserving, what is not declared is gone.
  Soil_record plain;
  plain.with_layers = false;
  ASSERT_TRUE(test_support::write_document(path.c_str(), plain));
  EXPECT_EQ(test_support::read_file(path).value_or("").find("other_program"), std::string::npos);
}

// An optional file name not selected: a save writes its line only where the
// file being replaced holds one (so that clearing a name is saved too), and
// a selected name always.
TEST(VV_File, AnOptionalFileNameNotSelectedIsWrittenOnlyWhereTheFileHeldIt) {
  class Optional_file_record : public Data_record {
  public:
    Optional_file_record() : Data_record("main") {}
    // Entries are declared when the structure is asked for, not in the constructor as in
    // Grammar_record. The base class runs first so that its own declarations are in place, and
    // set_has_structure closes the list.
    bool expect_structure(bool for_write) override {
      Data_record::expect_structure(for_write);
      expect_string("key", key, 80);
      // expect_directory_entry_name returns a more general entry type, so the cast is needed to
      // reach set_not_selected_name. The placeholder given there has to equal the starting value
      // of name, or an untouched record would count as having a file selected.
      auto *entry = dynamic_cast<VV_directory_entry_entry *>(expect_directory_entry_name("adjustment", name, 128));
      if (entry) entry->set_not_selected_name(OS::Directory_entry_name_concrete("<none>"));
      set_has_structure(true);
      return true;
    }
    std::string key = "k";
    OS::Directory_entry_name_concrete name{"<none>"};
  };
  struct Case {
    const char *file;  // the file being replaced; none: a new file
    const char *name;  // the record's name
    bool written;
  };
  const Case cases[] = {
      {nullptr, "<none>", false},
      {"[main]\nkey=k\n", "<none>", false},
      {"[main]\nadjustment=<none>\n", "<none>", true},
      {"[main]\nadjustment=fixed.rcl\n", "<none>", true},  // cleared: the placeholder replaces the name
      {nullptr, "fixed.rcl", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.file ? c.file : "(new)") + " " + c.name);
    test_support::Temporary_folder folder;
    const std::string path = folder / "optional.txt";
    if (c.file) folder.write("optional.txt", c.file);
    Optional_file_record record;
    // Preserving is on, so the old adjustment line could come back as an entry of the replaced
    // file. The checks below make sure that it is replaced and not written a second time.
    record.set_preserve_unexpected_entries(true);
    record.name.set_string(c.name);
    ASSERT_TRUE(test_support::write_document(path.c_str(), record));
    const std::string written = test_support::read_file(path).value_or("");
    const std::string line = "adjustment=" + std::string(c.name) + "\n";
    if (c.written) {
      EXPECT_NE(written.find(line), std::string::npos) << written;
    } else {
      EXPECT_EQ(written.find("adjustment"), std::string::npos) << written;
    }
    // Once only: the name the file held does not stay beside it.
    EXPECT_EQ(written.find("adjustment="), written.rfind("adjustment=")) << written;
    Optional_file_record read;
    ASSERT_TRUE(VV_File(path.c_str()).get(read));
    EXPECT_STREQ(read.name.c_str(), record.name.c_str());
  }
}

// Saved under another name, the entries nobody declares come from the
// document read, and none from the file the new one replaces.
TEST(VV_File, WritingUnderANewNameKeepsTheUnexpectedEntriesOfTheDocumentRead) {
  test_support::Temporary_folder folder;
  const std::string read_from = folder.write("old.VD_soil", "[soil]\nname=old\nforeign=keep me\n[mine]\nx=1\n");
  const std::string replaced = folder.write("replaced.VD_soil", "[soil]\nstale=drop me\n[theirs]\ny=2\n");
  // The first target does not exist and the second holds undeclared entries of its own. In both
  // cases the result must carry the entries of old.VD_soil and none of the target's.
  for (const std::string &target : {folder / "new.VD_soil", replaced}) {
    SCOPED_TRACE(target);
    Soil_record record;
    record.with_layers = false;
    record.set_preserve_unexpected_entries(true);
    VV_File file(target.c_str());
    // This has to be set before the save. The record here was not read from old.VD_soil, so the
    // undeclared entries are taken from the file named in this call.
    file.keep_unexpected_entries_of(read_from);
    ASSERT_TRUE(test_support::write_document(file, record));
    const std::string written = test_support::read_file(target).value_or("");
    EXPECT_NE(written.find("foreign=keep me\n"), std::string::npos) << written;
    EXPECT_NE(written.find("[mine]\nx=1\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("stale"), std::string::npos) << written;
    EXPECT_EQ(written.find("theirs"), std::string::npos) << written;
  }
}

// The value of key in the section of a text, "(none)" without it.
std::string value_in_section(const std::string &text, const std::string &section, const std::string &key) {
  // The key is searched from the header onwards and can be found in a later section, which is why
  // its position is checked against the start of the next header. In "[layer:1]\nnote=a\n" the
  // match for "\nnote=" is at 9, so the value starts at 9 + 4 + 2 = 15 and ends before the line
  // end at 16. Without a closing line end the rest of the text is taken.
  const std::size_t header = text.find("[" + section + "]\n");
  if (header == std::string::npos) return "(none)";
  const std::size_t end = std::min(text.find("\n[", header + 1), text.size());
  const std::size_t line = text.find("\n" + key + "=", header);
  if (line == std::string::npos || line > end) return "(none)";
  const std::size_t value = line + key.size() + 2;
  return text.substr(value, text.find('\n', value) - value);
}

// Rows of a numbered family deleted, moved or added: the keys no
// declaration expects go with their row, not with its number, and a
// deleted row's keys go with it; also at the next save, from the file the
// first one wrote.
// A save that changes nothing of the document it read writes nothing: not
// the defaults of the keys the file lacks, nor the writer's stamp, nor the
// file's time; any change, and a save elsewhere, writes the document.
TEST(VV_File, ASaveThatChangesNothingOfTheDocumentReadWritesNothing) {
  // The text is one the writer would not produce itself: it has comments and lacks the pH. A save
  // that did write would add or drop lines, so comparing the bytes is enough to show it.
  const std::string text =
      "; a soil by hand\n[soil]\nname=loam\n# no pH given\nlayer:count=1\n[layer:1]\nthickness=1\n";
  struct Case {
    const char *name;
    std::function<void(Soil_record &, const std::string &path)> between;  // after the reading
    bool written;
  };
  // What counts is the value at the time of the save, not whether a field was assigned: name set
  // to "clay" and back to "loam" writes nothing. Setting irrigated to true counts although the
  // file has no such key, since the value then differs from what the reading left. With the file
  // removed there is nothing to leave alone, so the save must create it.
  const Case cases[] = {
      {"nothing changed", [](Soil_record &, const std::string &) {}, false},
      {"a value changed", [](Soil_record &soil, const std::string &) { soil.pH = 6.5f; }, true},
      {"a value changed and set back",
       [](Soil_record &soil, const std::string &) {
         soil.name = "clay";
         soil.name = "loam";
       },
       false},
      {"a value the file lacks set", [](Soil_record &soil, const std::string &) { soil.irrigated = true; }, true},
      {"a row deleted", [](Soil_record &soil, const std::string &) { soil.layers.delete_at(0); }, true},
      {"the inherit list changed",
       [](Soil_record &soil, const std::string &) { soil.ref_inherit_list().add_string("base.VD_soil"); }, true},
      {"the file removed since the reading",
       [](Soil_record &, const std::string &path) { std::filesystem::remove(path); }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Temporary_folder folder;
    const std::string path = folder.write("loam.VD_soil", text);
    // An hour back: a rewrite within the clock's step would not show.
    const auto time = std::filesystem::last_write_time(path) - std::chrono::hours(1);
    std::filesystem::last_write_time(path, time);
    Soil_record soil;
    // The reader is a temporary and is gone after this statement, so what the save compares with
    // has to outlive it.
    ASSERT_TRUE(VV_File(path.c_str()).get(soil));
    c.between(soil, path);
    ASSERT_TRUE(test_support::write_document(path.c_str(), soil));
    const std::string saved = test_support::read_file(path).value_or("");
    EXPECT_EQ(saved != text, c.written) << saved;
    if (!c.written) {
      EXPECT_EQ(std::filesystem::last_write_time(path), time);
    }
    // The document saved is the one the next save compares with.
    const std::string once = test_support::read_file(path).value_or("");
    const auto written_time = std::filesystem::last_write_time(path);
    ASSERT_TRUE(test_support::write_document(path.c_str(), soil));
    EXPECT_EQ(test_support::read_file(path).value_or(""), once);
    EXPECT_EQ(std::filesystem::last_write_time(path), written_time);
  }
  // Saved under another name, the untouched document is written whole.
  test_support::Temporary_folder folder;
  const std::string path = folder.write("loam.VD_soil", text);
  Soil_record soil;
  ASSERT_TRUE(VV_File(path.c_str()).get(soil));
  const std::string other = folder.path() / "copy.VD_soil";
  ASSERT_TRUE(test_support::write_document(other.c_str(), soil));
  const std::string copy = test_support::read_file(other).value_or("");
  EXPECT_NE(copy.find("name=loam"), std::string::npos) << copy;
  EXPECT_NE(copy.find("pH="), std::string::npos) << copy;
}

TEST(VV_File, TheUndeclaredKeysOfANumberedRowGoWithTheRow) {
  // Each row has an undeclared note beside its declared thickness, so a note shows which row of
  // the file a written section came from.
  const std::string layers =
      "[soil]\nname=s\nlayer:count=3\n[layer:1]\nthickness=1\nnote=a\n"
      "[layer:2]\nthickness=2\nnote=b\n[layer:3]\nthickness=3\nnote=c\n";
  struct Case {
    const char *name;
    std::function<void(Bidirectional_list &)> change;
    std::vector<std::string> notes;  // of layer:1, layer:2 ... after the save
  };
  // The notes are listed in the order of the rows after the change. Deleting the first row gives
  // b, c, because the old layer:2 is now written as layer:1 and takes its note along. A row that
  // did not come from this file has no note, whatever number it receives.
  const Case cases[] = {
      {"nothing changed", [](Bidirectional_list &) {}, {"a", "b", "c"}},
      {"the first row deleted", [](Bidirectional_list &rows) { rows.delete_at(0); }, {"b", "c"}},
      {"the middle row deleted", [](Bidirectional_list &rows) { rows.delete_at(1); }, {"a", "c"}},
      {"the last row moved to the front",
       [](Bidirectional_list &rows) { rows.prepend(rows.pop_last()); },
       {"c", "a", "b"}},
      {"a row added at the front",
       [](Bidirectional_list &rows) { rows.prepend(new test_records::Layer(9)); },
       {"(none)", "a", "b", "c"}},
      {"a row of another file's record put in front",
       [](Bidirectional_list &rows) {
         test_support::Temporary_folder other_folder;
         const std::string other =
             other_folder.write("other.VD_soil", "[soil]\nlayer:count=1\n[layer:1]\nthickness=7\n");
         Soil_record read;
         EXPECT_TRUE(VV_File(other.c_str()).get(read));
         // The row is taken out of the other record's list before that record is destroyed at the
         // end of the lambda, so it lives on in this one. It was number 1 in its own file, which
         // must not be mistaken for layer:1 of this file.
         rows.prepend(read.layers.pop_first());
       },
       {"(none)", "a", "b", "c"}},
      {"a copy of the first row appended",
       [](Bidirectional_list &rows) {
         // The copy has the same values as the first row but is a row of its own. The note stays
         // with the row that was read and is not doubled, so the fourth section has none.
         rows.append(new test_records::Layer(*static_cast<test_records::Layer *>(rows.get_at(0))));
       },
       {"a", "b", "c", "(none)"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Temporary_folder folder;
    const std::string path = folder.write("layers.VD_soil", layers);
    Soil_record record;
    record.set_preserve_unexpected_entries(true);
    ASSERT_TRUE(VV_File(path.c_str()).get(record));
    ASSERT_EQ(record.layers.count(), 3u);
    c.change(record.layers);
    ASSERT_TRUE(test_support::write_document(path.c_str(), record));
    std::string written = test_support::read_file(path).value_or("");
    for (std::size_t row = 0; row < c.notes.size(); ++row)
      EXPECT_EQ(value_in_section(written, "layer:" + std::to_string(row + 1), "note"), c.notes[row]) << row + 1 << "\n"
                                                                                                     << written;
    // A note that belongs to no remaining row must be gone from the whole file, not merely from
    // the section that carried it.
    for (const char *gone : {"a", "b", "c"}) {
      if (std::find(c.notes.begin(), c.notes.end(), gone) == c.notes.end()) {
        EXPECT_EQ(written.find(std::string("note=") + gone), std::string::npos) << written;
      }
    }
    // The rows are followed from the file this save wrote.
    record.layers.delete_at(0);
    ASSERT_TRUE(test_support::write_document(path.c_str(), record));
    written = test_support::read_file(path).value_or("");
    for (std::size_t row = 1; row < c.notes.size(); ++row)
      EXPECT_EQ(value_in_section(written, "layer:" + std::to_string(row), "note"), c.notes[row]) << written;
    // Where the row just deleted had no note, there is no text to look for.
    if (c.notes[0] != "(none)") {
      EXPECT_EQ(written.find("note=" + c.notes[0] + "\n"), std::string::npos) << written;
    }
  }
}

// Rows read from one file and written into another: that file's sections
// are no rows of the record, and keep their keys by number.
TEST(VV_File, RowsWrittenIntoAFileTheyWereNotReadFromKeepItsKeysByNumber) {
  test_support::Temporary_folder folder;
  const std::string read_from = folder.write("read.VD_soil",
                                             "[soil]\nlayer:count=2\n[layer:1]\nthickness=1\n"
                                             "[layer:2]\nthickness=2\n");
  const std::string other = folder.write("other.VD_soil",
                                         "[soil]\nlayer:count=2\n[layer:1]\nnote=x\n"
                                         "[layer:2]\nnote=y\n");
  Soil_record record;
  record.set_preserve_unexpected_entries(true);
  ASSERT_TRUE(VV_File(read_from.c_str()).get(record));
  // The remaining row was layer:2 in read.VD_soil and is written as layer:1. Its old number means
  // nothing in the other file, so that file's layer:1 keeps note=x and is not given the y of its
  // layer:2.
  record.layers.delete_at(0);
  ASSERT_TRUE(test_support::write_document(other.c_str(), record));
  const std::string written = test_support::read_file(other).value_or("");
  EXPECT_EQ(value_in_section(written, "layer:1", "note"), "x") << written;
  // Only the first digit is compared, because numbers are written with their decimals.
  EXPECT_EQ(value_in_section(written, "layer:1", "thickness").substr(0, 1), "2") << written;
}

TEST(VV_File, RewritingDoesNotCopyLinesOfInheritedFiles) {
  test_support::Temporary_folder folder;
  folder.write("base.VD_soil", "[soil]\nsecret=from base\n[base_only]\nx=1\n");
  const std::string path = folder.write("child.VD_soil", "[inherit]\n0=base.VD_soil\n[soil]\nname=child\n");
  Soil_record record;
  record.with_layers = false;
  record.set_preserve_unexpected_entries(true);
  // secret and [base_only] stand only in base.VD_soil. Either of them turning up in child.VD_soil
  // would mean that inherited lines had been saved as the child's own, and later changes to the
  // base would no longer reach the child.
  VV_File file(path.c_str());
  ASSERT_TRUE(file.get(record));
  ASSERT_TRUE(test_support::write_document(file, record));
  const std::string written = test_support::read_file(path).value_or("");
  EXPECT_EQ(written.rfind("[inherit]\n0=base.VD_soil\n[soil]\n", 0), 0u) << written;
  EXPECT_NE(written.find("name=child\n"), std::string::npos);
  EXPECT_EQ(written.find("secret"), std::string::npos) << written;
  EXPECT_EQ(written.find("base_only"), std::string::npos) << written;
}

// A save that gives the file the bytes it holds leaves the file as it is
// (its other names, its permissions): a rerun changes only what it must. A
// save that changes a byte puts a new file in place.
// A save that would give the file the bytes it holds leaves it as it is (its
// bytes, time, inode and second hard link), whether the record saved is the
// one that wrote the file, one made afresh with the same values (a rerun's
// record, never read from the file), or such a record saved as a program's
// new output; a changed value puts a new file in place.
TEST(VV_File, ASaveOfTheBytesTheFileHoldsLeavesTheFileAsItIs) {
  enum class Saved { same_record, fresh_record, fresh_new_output };
  for (const Saved saved : {Saved::same_record, Saved::fresh_record, Saved::fresh_new_output}) {
    SCOPED_TRACE(static_cast<int>(saved));
    test_support::Temporary_folder folder;
    const std::string path = folder / "same.VD_soil";
    const std::string other_name = folder / "other_name.VD_soil";
    Soil_record first_record;
    first_record.with_layers = false;
    first_record.name = "kept";
    ASSERT_TRUE(test_support::write_document(path, first_record));
    const std::string first = test_support::read_file(path).value_or("");
    // The second name makes a replacement visible. A new file renamed over path would have another
    // inode, the link count would drop from 2 to 1, and other_name would be left holding the old
    // bytes.
    std::filesystem::create_hard_link(path, other_name);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // The file's time set back (for a record that did not read it), so that
    // a file put in place shows.
    auto old_time = std::filesystem::last_write_time(path);
    if (saved != Saved::same_record) {
      old_time -= std::chrono::hours(1);
      std::filesystem::last_write_time(path, old_time);
    }

    Soil_record fresh;
    fresh.with_layers = false;
    fresh.name = "kept";
    Soil_record &record = saved == Saved::same_record ? first_record : fresh;
    ORVEX::VV_File file(path.c_str());
    file.set_new_output(saved == Saved::fresh_new_output);
    // Same bytes, so nothing may be put in place: the content alone would not prove it, hence the
    // checks of inode, time and link count that follow.
    ASSERT_TRUE(test_support::write_document(file, record));
    EXPECT_EQ(test_support::read_file(path).value_or(""), first);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(std::filesystem::last_write_time(path), old_time);
    EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
    EXPECT_TRUE(std::filesystem::equivalent(path, other_name));
    EXPECT_FALSE(std::filesystem::exists(path + ".saving"));

    record.name = "changed";
    ORVEX::VV_File again(path.c_str());
    again.set_new_output(saved == Saved::fresh_new_output);
    ASSERT_TRUE(test_support::write_document(again, record));
    EXPECT_NE(test_support::read_file(path).value_or("").find("name=changed\n"), std::string::npos);
    // The new file has one name only. The second link still refers to the old file, whose bytes
    // are therefore unchanged.
    EXPECT_EQ(std::filesystem::hard_link_count(path), 1u);
    EXPECT_EQ(test_support::read_file(other_name).value_or(""), first);
  }
}

TEST(VV_File, AppendingWritesAfterTheExistingContent) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("log.VD_soil", "[earlier]\nkept=1\n");
  Soil_record record;
  record.with_layers = false;
  record.set_preserve_unexpected_entries(true);  // appending never re-reads the file
  record.name = "appended";
  VV_File log(path.c_str());
  // Unlike a save, appending leaves the earlier bytes where they are and adds the record's text
  // after them, although the record is set to preserve unexpected entries.
  ASSERT_TRUE(test_support::append_document(log, record));
  const std::string written = test_support::read_file(path).value_or("");
  EXPECT_EQ(written.rfind("[earlier]\nkept=1\n[soil]\ndescription=\nname=appended\n", 0), 0u) << written;
  // "[earlier]" and its line end take positions 0 to 9, so the first "kept=1" starts at 10.
  // Searching from 11 skips it and would find only a second copy.
  EXPECT_EQ(written.find("kept=1", 11), std::string::npos);
}

// Stops the program between writing the temporary file and replacing the
// old one, as a crash would.
class Crashing_file : public VV_File {
public:
  using VV_File::VV_File;

protected:
  // std::_Exit ends the process without running destructors or exit handlers, so no cleanup code
  // gets the chance to remove the working file. The status 0 is the one the death test waits for.
  bool before_replace(const std::string &) override { std::_Exit(0); }
};

class Abandoning_file : public VV_File {
public:
  using VV_File::VV_File;

protected:
  // Returning false makes the save give up before the old file is replaced. The path is kept so
  // that the test can check afterwards that this very file was removed.
  bool before_replace(const std::string &temporary_path) override {
    seen_temporary = temporary_path;
    return false;
  }

public:
  std::string seen_temporary;
};

TEST(VV_File, AnInterruptedSaveLeavesTheOriginalIntact) {
  test_support::Temporary_folder folder;
  const std::string original = "[soil]\nname=original\n";
  const std::string path = folder.write("soil.VD_soil", original);
  // EXPECT_EXIT runs the block in a child process, so the exit does not end the test program. What
  // the child did on disk remains and is examined below. If the hook were not reached, the block
  // would finish normally and the expectation would fail.
  EXPECT_EXIT(
      {
        Soil_record record;
        record.name = "interrupted";
        Crashing_file crashing(path.c_str());
        test_support::write_document(crashing, record);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(test_support::read_file(path).value_or(""), original);
  // The name of the working file is matched by its beginning only, so whatever follows ".saving"
  // does not matter. It lies in the same folder as the document.
  const auto working_files = [&] {
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename().string().starts_with(".soil.VD_soil.saving")) found.push_back(entry.path());
    return found;
  };
  const std::vector<std::string> left = working_files();
  ASSERT_EQ(left.size(), 1u) << "the working file is left beside the original";
  EXPECT_NE(test_support::read_file(left[0]).value_or("").find("name=interrupted\n"), std::string::npos);
  // The next save clears what an interrupted one left.
  {
    Soil_record saved;
    saved.name = "next";
    ASSERT_TRUE(test_support::write_document(path.c_str(), saved));
    EXPECT_TRUE(working_files().empty());
    // The successful save has changed the file, so the first content is put back for the second
    // half of the test.
    ASSERT_TRUE(platform::os::write_file(path, original));
  }

  // A save given up before the replacement reports failure and cleans up.
  Soil_record record;
  Abandoning_file abandoning(path.c_str());
  EXPECT_FALSE(test_support::write_document(abandoning, record));
  EXPECT_EQ(test_support::read_file(path).value_or(""), original);
  EXPECT_FALSE(std::filesystem::exists(abandoning.seen_temporary));
}

TEST(VV_File, SavingFailsWithoutAWritableFolderAndNamesItWithTheCause) {
  test_support::Temporary_folder folder;
  const std::string plain = folder.write("plain", "x");
  folder.make_folder("locked");
  // 0500 lets the owner list and enter the folder but not create files in it. The superuser is not
  // held back by this, which is why that case is skipped for such a run.
  ASSERT_EQ(::chmod((folder / "locked").c_str(), 0500), 0);
  struct Case {
    std::string folder, cause;
  } cases[] = {
      {folder / "no_such_folder", "No such file or directory"},
      {plain, "Not a directory"},
      {folder / "locked", "Permission denied"},
  };
  Soil_record record;
  for (const Case &c : cases) {
    if (c.cause == "Permission denied" && test_support::running_as_superuser()) continue;
    EXPECT_FALSE(test_support::write_document((c.folder + "/soil.VD_soil").c_str(), record)) << c.folder;
    // This describes the latest failure, so it is read directly after the failed save. The text
    // must name the folder rather than the file, followed by the system's reason.
    EXPECT_EQ(platform::os::last_failure().text, "cannot write in the folder " + c.folder + ": " + c.cause);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder / "locked"));
  // Without a file name there is nowhere to write, and the save reports failure.
  VV_File unnamed(nullptr);
  EXPECT_FALSE(test_support::write_document(unnamed, record));
}

TEST(VV_File, SavingFailsForAReadOnlyFileAndLeavesItUnchanged) {
  test_support::Temporary_folder folder;
  Soil_record record;
  if (test_support::running_as_superuser()) GTEST_SKIP() << "running as root: file permissions do not stop writing";
  const std::string path = folder.write("read_only.VD_soil", "[soil]\nname=kept\n");
  // The folder stays writable, and replacing a file by renaming needs rights on the folder only.
  // The save therefore has to look at the rights of the file itself, or it would replace a
  // read-only document.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  EXPECT_FALSE(test_support::write_document(path.c_str(), record));
  EXPECT_EQ(test_support::read_file(path).value_or(""), "[soil]\nname=kept\n");
}

TEST(VV_File, SavingKeepsTheAccessRightsOfTheReplacedFile) {
  test_support::Temporary_folder folder;
  namespace fs = std::filesystem;
  const std::string path = folder.write("shared.VD_soil", "[soil]\nname=old\n");
  // Group write with nothing for others is not what a usual umask of 022 gives a new file. The
  // rights can match after the save only if they were carried over from the file that was
  // replaced.
  const fs::perms rights =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write;
  fs::permissions(path, rights, fs::perm_options::replace);
  Soil_record record;
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, rights);
}

TEST(VV_File, SavingThroughASymbolicLinkReplacesTheLinkedFile) {
  test_support::Temporary_folder folder;
  const std::string target = folder.write("real.VD_soil", "[soil]\nname=old\n");
  const std::string link = folder / "link.VD_soil";
  std::filesystem::create_symlink(target, link);
  Soil_record record;
  record.name = "through link";
  ASSERT_TRUE(test_support::write_document(link.c_str(), record));
  // The link has to stay a link. Renaming the new file onto the link's own path would replace it
  // and leave the real file with its old content.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_NE(test_support::read_file(target).value_or("").find("name=through link\n"), std::string::npos);
}

// A program's new output is no document saved back: a link at its path is
// replaced by the file and the file it named stays byte for byte; a file
// whose name differs only in letter case stays too. An editor's save (the
// default) writes through the link and to the file found in other case.
TEST(VV_File, ANewOutputReplacesALinkAtItsPathAndTakesNoFileOfOtherCase) {
  namespace fs = std::filesystem;
  const struct {
    bool new_output;
    const char *what;
  } cases[] = {{true, "a new output"}, {false, "a document saved back"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    test_support::Temporary_folder folder;
    const std::string outside = folder.write("outside.sil", "OUTSIDE\n");
    const std::string link = folder / "100.sil";
    fs::create_symlink(outside, link);
    // The new-output branch expects 200.SIL and 200.sil to exist side by side, so this test needs
    // a file system that tells letter case apart.
    const std::string other_case = folder.write("200.SIL", "my soil\n");
    Soil_record record;
    record.name = "generated";
    for (const std::string &path : {link, folder / "200.sil"}) {
      VV_File file(path.c_str());
      // The flag has to be set before the save, since it decides which file on disk is taken as
      // the target.
      file.set_new_output(c.new_output);
      ASSERT_TRUE(test_support::write_document(file, record)) << path;
    }
    if (c.new_output) {
      EXPECT_FALSE(fs::is_symlink(link));
      EXPECT_NE(test_support::read_file(link).value_or("").find("name=generated\n"), std::string::npos);
      EXPECT_EQ(test_support::read_file(outside).value_or(""), "OUTSIDE\n");
      // The rights are those of a newly created file. They are not taken from the file the link
      // pointed to, in contrast to a save that replaces a document.
      EXPECT_EQ(fs::status(link).permissions() & fs::perms::mask,
                static_cast<fs::perms>(platform::os::new_file_mode()));
      EXPECT_EQ(test_support::read_file(other_case).value_or(""), "my soil\n");
      EXPECT_NE(test_support::read_file(folder / "200.sil").value_or("").find("name=generated\n"), std::string::npos);
    } else {
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_NE(test_support::read_file(outside).value_or("").find("name=generated\n"), std::string::npos);
      EXPECT_NE(test_support::read_file(other_case).value_or("").find("name=generated\n"), std::string::npos);
      // The save went to the file found as 200.SIL, so no second file may appear under the name
      // that was asked for.
      EXPECT_FALSE(fs::exists(folder / "200.sil"));
    }
  }
}

}  // namespace
}  // namespace ORVEX

namespace ORVEX {
namespace {

// An older file's section read as declared ones: "simulation" holds keys of
// "output" and "submodels" beside its own; "initialize" is no section of the
// record and reads as "initial_residue".
class Aliased_sections_record : public Data_record {
public:
  // alias_section takes the name used in the older file first and the declared section second. One
  // old name may lead to several sections, as "simulation" does here, and repeating a known pair
  // returns false. Each alias is set up next to the declarations of its actual section, and the
  // primary section is made current again at the end.
  Aliased_sections_record() : Data_record("simulation") {
    expect_int32("starting_date", starting_date);
    set_current_section("output");
    alias_section("simulation", "output");
    expect_bool("run_time_graph", run_time_graph, VV_bool_entry::form_true_false);
    set_current_section("submodels");
    alias_section("simulation", "submodels");
    EXPECT_FALSE(alias_section("simulation", "submodels"));  // known already
    expect_int32("hourly", hourly);
    set_current_section("initial_residue");
    alias_section("initialize", "initial_residue");
    expect_float32("surface_biomass", surface_biomass);
    set_current_section("simulation");
    set_has_structure(true);
  }
  int32_t starting_date = 0, hourly = 0;
  bool run_time_graph = true;
  float surface_biomass = 0;
};

TEST(VV_File, AliasedSectionsAreReadAsTheirActualSections) {
  // Fields a text does not mention keep their starting values 0, true and 0, so
  // run_time_graph=false in the first case can only come from the alias. When a key is given under
  // both names, the later line wins: 5 then 3 gives 3, and 3 then 5 gives 5. The alias works in
  // one direction, so starting_date under [output] leaves the field at 0.
  const struct {
    const char *text;
    int32_t starting_date, hourly;
    bool run_time_graph;
    float surface_biomass;
  } cases[] = {
      {"[simulation]\nstarting_date=2003001\nrun_time_graph=false\nhourly=5\n", 2003001, 5, false, 0},
      {"[simulation]\nhourly=5\n[submodels]\nhourly=3\n", 0, 3, true, 0},
      {"[submodels]\nhourly=3\n[simulation]\nhourly=5\n", 0, 5, true, 0},
      {"[initialize]\nsurface_biomass=2.5\n", 0, 0, true, 2.5f},
      // The actual sections' keys are not read as those of the alias.
      {"[output]\nstarting_date=2003001\n", 0, 0, true, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    Aliased_sections_record record;
    ASSERT_TRUE(read_text(record, c.text));
    EXPECT_EQ(record.starting_date, c.starting_date);
    EXPECT_EQ(record.hourly, c.hourly);
    EXPECT_EQ(record.run_time_graph, c.run_time_graph);
    EXPECT_FLOAT_EQ(record.surface_biomass, c.surface_biomass);
  }
  // An undeclared key of the alias stays in it; none goes to another section.
  Aliased_sections_record record;
  record.set_preserve_unexpected_entries(true);
  ASSERT_TRUE(read_text(record, "[simulation]\nhourly=5\nequilibration=30\n[initialize]\nleft=1\n"));
  EXPECT_NE(record.find_section("simulation")->find_entry("equilibration"), nullptr);
  // hourly stood under [simulation] in the text but belongs to submodels, so it must not remain as
  // an undeclared entry of simulation as well. A save would otherwise write it in two places.
  EXPECT_EQ(record.find_section("simulation")->find_entry("hourly"), nullptr);
  EXPECT_NE(record.find_section("initial_residue")->find_entry("left"), nullptr);
  // The old name does not become a section of the record. Even its undeclared key "left" is held
  // by initial_residue.
  EXPECT_EQ(record.find_section("initialize"), nullptr);
}

}  // namespace
}  // namespace ORVEX
