// The response-file door: what the reader is given, and a write-back that
// changes only the lines of the values the run changed.
#include "orvex/parameters/response_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"

namespace {

using Comments = ORVEX::Response_file::Comments;

class Run_record : public ORVEX::Data_record {
public:
  Run_record() : ORVEX::Data_record("run") {}
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::Data_record::expect_structure(for_write);
    set_current_section("run");
    expect_string("target", target, 255);
    expect_int16("offset", offset);
    set_current_section("extra");
    expect_string("note", note, 255);
    set_current_section(get_primary_section_name());
    return result;
  }
  std::string target;
  int16_t offset = 0;
  std::string note;
};

// The file read into a record through the door, as a program does.
struct Opened {
  ORVEX::Response_file door;
  Run_record record;
  std::ostringstream errors;
  Opened(const std::string &path, ORVEX::Response_file::Rules rules) : door(path, rules) {
    EXPECT_TRUE(door.load(errors)) << errors.str();
    ORVEX::VV_File reader(nullptr, true);
    ORVEX::VV_Data_source::Line_rules line_rules;
    line_rules.comments = false;
    line_rules.empty_lines_end_reading = false;
    line_rules.bare_lines_kept = true;
    reader.set_line_rules(line_rules);
    std::istringstream text(door.text_for_reader());
    record.get_start();
    reader.read(text, record, false, false);
    door.remember_values(record);
  }
};

std::string blank_lines(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

TEST(Response_file, TheReaderGetsTheLinesWithoutTheirCommentsByTheRule) {
  struct Case {
    Comments comments;
    const char *line;
    const char *read;
  } cases[] = {
      {Comments::after_blank, "a=b#c", "a=b#c"},    {Comments::after_blank, "a=b #c", "a=b"},
      {Comments::after_blank, "a=b\t#c", "a=b"},    {Comments::after_blank, "#c", ""},
      {Comments::after_blank, " #c", ""},           {Comments::after_blank, "a=b  #c #d", "a=b"},
      {Comments::after_blank, "a=b#c #d", "a=b#c"}, {Comments::after_blank, "a=b\r", "a=b"},
      {Comments::after_blank, "a=b #c\r", "a=b"},   {Comments::after_blank, "a=##", "a=##"},
      {Comments::anywhere, "a=b#c", "a=b"},         {Comments::anywhere, "a=b #c", "a=b"},
      {Comments::none, "a=b #c\r", "a=b #c"},       {Comments::none, "\xEF\xBB\xBF[run]", "[run]"},
  };
  test_support::Temporary_folder folder;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    const std::string path = folder.write("r.rsp", std::string(c.line) + "\n");
    ORVEX::Response_file door(path, {c.comments});
    std::ostringstream errors;
    ASSERT_TRUE(door.load(errors));
    EXPECT_EQ(door.text_for_reader(), std::string(c.read) + "\n");
  }
}

TEST(Response_file, AWriteBackChangesOnlyTheLinesOfChangedValues) {
  struct Case {
    const char *name;
    std::string before;
    void (*change)(Run_record &);
    std::string after;
  };
  const auto none = [](Run_record &) {};
  const auto target = [](Run_record &r) { r.target = "new.csv"; };
  const auto note = [](Run_record &r) { r.note = "added"; };
  const Case cases[] = {
      {"unchanged", "# mine\n[run]\nbare words\n=value\n\ntarget=a.csv # why\n[user]\nk=1\nk=2\n", none,
       "# mine\n[run]\nbare words\n=value\n\ntarget=a.csv # why\n[user]\nk=1\nk=2\n"},
      {"changed in its own line, comment kept", "[run]\n# mine\ntarget=a.csv # why\nbare\n", target,
       "[run]\n# mine\ntarget=new.csv # why\nbare\n"},
      {"a key given twice: the later line", "[run]\ntarget=a.csv\ntarget=b.csv\noffset=1\n", target,
       "[run]\ntarget=a.csv\ntarget=new.csv\noffset=1\n"},
      {"CR LF kept, an entry the file lacks added at its section's end", "[run]\r\noffset=1\r\n\r\n[user]\r\nk=1",
       target, "[run]\r\noffset=1\r\ntarget=new.csv\r\n\r\n[user]\r\nk=1"},
      {"a section the file lacks, added at the end", "[run]\ntarget=a.csv\n# the end\n", note,
       "[run]\ntarget=a.csv\n# the end\n[extra]\nnote=added\n"},
      {"a last line without its end", "[run]\ntarget=a.csv", note, "[run]\ntarget=a.csv\n[extra]\nnote=added\n"},
      {"lines after twenty empty lines: kept, not read, not changed",
       "[run]\ntarget=a.csv\n" + blank_lines(20) + "target=late.csv\n[user]\nk=1\n", target,
       "[run]\ntarget=new.csv\n" + blank_lines(20) + "target=late.csv\n[user]\nk=1\n"},
      {"a new section goes before the unread lines", "[run]\ntarget=a.csv\n" + blank_lines(20) + "[extra]\n", note,
       "[run]\ntarget=a.csv\n[extra]\nnote=added\n" + blank_lines(20) + "[extra]\n"},
      {"leading blanks and a byte-order mark", "\xEF\xBB\xBF[run]\n  target=a.csv\n", target,
       "\xEF\xBB\xBF[run]\n  target=new.csv\n"},
  };
  test_support::Temporary_folder folder;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write("r.rsp", c.before);
    ORVEX::Response_file::Rules rules{Comments::after_blank};
    rules.leading_blanks_skipped = true;
    Opened opened(path, rules);
    c.change(opened.record);
    EXPECT_EQ(opened.door.text_with_changes(opened.record), c.after);
    ASSERT_TRUE(opened.door.write_back(opened.record, opened.errors)) << opened.errors.str();
    EXPECT_EQ(platform::os::read_file(path).value_or(""), c.after);
    // A second run reads what the first wrote, and changes nothing more.
    Opened again(path, rules);
    EXPECT_EQ(again.door.text_with_changes(again.record), c.after);
  }
}

TEST(Response_file, AWriteBackThatChangesNothingWritesNothing) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("r.rsp", "[run]\ntarget=a.csv\n");
  Opened opened(path, {});
  // A file the write-back replaced would be a new one: a mark on the old
  // one's name shows it was left alone.
  ASSERT_TRUE(platform::os::write_file(path, "[run]\ntarget=a.csv\n# marked\n"));
  ASSERT_TRUE(opened.door.write_back(opened.record, opened.errors));
  EXPECT_EQ(platform::os::read_file(path).value_or(""), "[run]\ntarget=a.csv\n# marked\n");
}

// A record a program filled on its own, written over the user's file: only
// the values that differ from the file's text are written, each in its line.
TEST(Response_file, ARecordFilledElsewhereChangesOnlyTheLinesOfValuesThatDiffer) {
  struct Case {
    const char *name;
    std::string before;
    std::vector<std::string> dropped;
    std::string after;
  };
  const Case cases[] = {
      {"the same values: nothing written",
       "# mine\r\n[run]\r\nbare\r\ntarget=a.csv # why\r\noffset=3\r\n[extra]\r\nnote=n\r\n",
       {},
       ""},
      {"a differing value in its own line, the later of two, comments and CR LF kept",
       "# mine\r\n[run]\r\ntarget=old.csv\r\nbare\r\ntarget=b.csv # "
       "why\r\noffset=3\r\n[extra]\r\nnote=n\r\n[user]\r\nk=1\r\n",
       {},
       "# mine\r\n[run]\r\ntarget=old.csv\r\nbare\r\ntarget=a.csv # "
       "why\r\noffset=3\r\n[extra]\r\nnote=n\r\n[user]\r\nk=1\r\n"},
      {"keys the file lacks added at their section's end, and a section",
       "[run]\ntarget=a.csv\n[user]\nk=1\n",
       {},
       "[run]\ntarget=a.csv\noffset=3\n[user]\nk=1\n[extra]\nnote=n\n"},
      {"a section dropped first, its lines with it",
       "[run]\ntarget=a.csv\noffset=3\n[user]\nk=1\n[extra]\nnote=n\nold=1\n[user2]\nk=2\n",
       {"user", "extra"},
       "[run]\ntarget=a.csv\noffset=3\n[user2]\nk=2\n[extra]\nnote=n\n"},
      {"a section to drop that gives the record's values stays in its place",
       "[run]\ntarget=a.csv\noffset=3\n[extra]\n# mine\nnote=n\n[user]\nk=1\n",
       {"extra"},
       ""},
  };
  test_support::Temporary_folder folder;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write("r.rsp", c.before);
    // A file the writer replaced would be a new one: a mark on the old one's
    // name shows it was left alone.
    const auto identity = platform::os::file_identity(path);
    Run_record record;
    record.target = "a.csv";
    record.offset = 3;
    record.note = "n";
    record.expect_structure(true);
    ORVEX::Response_file door(path, {Comments::after_blank});
    std::ostringstream errors;
    ASSERT_TRUE(door.write_record(record, errors, c.dropped)) << errors.str();
    if (c.after.empty()) {
      EXPECT_EQ(platform::os::read_file(path).value_or(""), c.before);
      EXPECT_EQ(platform::os::file_identity(path), identity) << "the file was replaced";
    } else {
      EXPECT_EQ(platform::os::read_file(path).value_or(""), c.after);
    }
  }
  // No file: it is made, and read back with the record's values.
  const std::string made = (std::filesystem::path(folder.path()) / "new.rsp").string();
  Run_record record;
  record.target = "made.csv";
  record.expect_structure(true);
  ORVEX::Response_file door(made, {});
  std::ostringstream errors;
  ASSERT_TRUE(door.write_record(record, errors)) << errors.str();
  Opened back(made, {});
  EXPECT_EQ(back.record.target, "made.csv");
  // What is no regular file is not written through.
  ORVEX::Response_file folder_door(folder.path().string(), {});
  EXPECT_FALSE(folder_door.write_record(record, errors));
}

// Saved under another name, the file written takes the lines of the
// document it came from; with none to keep, the record is written whole.
TEST(Response_file, ARecordWrittenUnderAnotherNameKeepsTheLinesOfTheFileItCameFrom) {
  test_support::Temporary_folder folder;
  const std::string source = folder.write("from.rsp", "# mine\r\n[run]\r\nbare\r\ntarget=old.csv\r\noffset=3\r\n");
  const std::string target = folder.write("to.rsp", "# theirs\n[run]\ntarget=a.csv\n[user]\nk=1\n");
  Run_record record;
  record.target = "a.csv";
  record.offset = 3;
  record.expect_structure(true);
  std::ostringstream errors;
  ORVEX::Response_file door(target, {Comments::after_blank});
  door.keep_lines_of(source);
  ASSERT_TRUE(door.write_record(record, errors)) << errors.str();
  EXPECT_EQ(platform::os::read_file(target).value_or(""),
            "# mine\r\n[run]\r\nbare\r\ntarget=a.csv\r\noffset=3\r\n[extra]\r\nnote=\r\n");
  EXPECT_EQ(platform::os::read_file(source).value_or(""), "# mine\r\n[run]\r\nbare\r\ntarget=old.csv\r\noffset=3\r\n");

  record.expect_structure(true);
  ORVEX::Response_file whole(source, {Comments::after_blank});
  whole.keep_lines_of("");
  ASSERT_TRUE(whole.write_record(record, errors)) << errors.str();
  const std::string written = platform::os::read_file(source).value_or("");
  EXPECT_EQ(written.find("mine"), std::string::npos) << written;
  Opened back(source, {});
  EXPECT_EQ(back.record.target, "a.csv");
  EXPECT_EQ(back.record.offset, 3);
}

// A window's save never waits: while another program holds the file,
// nothing is written and the door says the file is held.
TEST(Response_file, AWriteThatMustNotWaitLeavesAHeldFileAsItWas) {
  test_support::Temporary_folder folder;
  const std::string text = "# mine\n[run]\ntarget=old.csv\n";
  const std::string path = folder.write("r.rsp", text);
  Run_record record;
  record.target = "a.csv";
  bool held = false, written = true;
  const int status = test_support::with_holder(
      [&] {
        const int fd = ::open(path.c_str(), O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &) {
        record.expect_structure(true);
        ORVEX::Response_file door(path, {Comments::after_blank});
        door.set_lock_without_waiting(true);
        std::ostringstream errors;
        written = door.write_record(record, errors);
        held = door.held_by_another_program();
      });
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(written);
  EXPECT_TRUE(held);
  EXPECT_EQ(platform::os::read_file(path).value_or(""), text);
}

TEST(Response_file, TheReadingStopsAfterTwentyEmptyLinesAndSaysWhere) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("r.rsp", "[run]\ntarget=a.csv\n" + blank_lines(20) + "target=late.csv\n");
  Opened opened(path, {});
  EXPECT_EQ(opened.record.target, "a.csv");
  EXPECT_EQ(opened.door.first_unread_line(), 23u);
  std::ostringstream said;
  opened.door.report_where_reading_stopped(said);
  EXPECT_NE(said.str().find("the reading stopped at line 23"), std::string::npos) << said.str();
  // Twenty empty lines at the end miss nothing: nothing to say.
  const std::string trailing = folder.write("t.rsp", "[run]\ntarget=a.csv\n" + blank_lines(25));
  Opened whole(trailing, {});
  EXPECT_EQ(whole.door.first_unread_line(), 0u);
  // Without the rule the whole file is read.
  ORVEX::Response_file::Rules all;
  all.empty_lines_end_reading = false;
  Opened read_on(path, all);
  EXPECT_EQ(read_on.record.target, "late.csv");
}

}  // namespace

namespace {

TEST(Response_file, TheLinesARecordDoesNotDeclareAreItsWordsWithTheirNumbers) {
  test_support::Temporary_folder folder;
  const std::string path =
      folder.write("r.rsp",
                   "early word\n[run]\n  word one  \ntarget=a.csv\nbogus=1 # why\n# only a note\n[user]\nk=1\n"
                   "[extra]\nnote=x\n");
  Opened opened(path, {Comments::anywhere});
  std::vector<std::pair<uint32_t, std::string>> found;
  for (const auto &line : opened.door.undeclared_lines(opened.record, "run"))
    found.emplace_back(line.number, line.word);
  // Lines without "=", blanks around them off, and keys the record's sections do not declare (the
  // record makes [user] as it reads it); declared keys, headers, comments and blank lines are none.
  const std::vector<std::pair<uint32_t, std::string>> expected{
      {1, "early word"}, {3, "word one"}, {5, "bogus=1"}, {8, "k=1"}};
  EXPECT_EQ(found, expected);
}

}  // namespace
