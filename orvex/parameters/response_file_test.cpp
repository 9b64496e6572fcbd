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
#include "orvex/parameters/testdata/written_document.h"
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
      {"a byte-order mark before a key line", "\xEF\xBB\xBFtarget=a.csv\n[user]\nk=1\n", target,
       "\xEF\xBB\xBFtarget=new.csv\n[user]\nk=1\n"},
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
    ASSERT_TRUE(test_support::fixture_door().write_back(opened.door, opened.record, opened.errors))
        << opened.errors.str();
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
  ASSERT_TRUE(test_support::fixture_door().write_back(opened.door, opened.record, opened.errors));
  EXPECT_EQ(platform::os::read_file(path).value_or(""), "[run]\ntarget=a.csv\n# marked\n");
}

// A response file reached through a link: the write-back changes the file
// read, and the link stays a link to it.
TEST(Response_file, AWriteBackThroughALinkChangesTheFileItNames) {
  test_support::Temporary_folder folder;
  const std::string shared = folder.write("shared/r.rsp", "# notes\r\n[run]\r\ntarget=a.csv\r\n");
  const std::string link = folder / "r.rsp";
  std::filesystem::create_symlink("shared/r.rsp", link);
  Opened opened(link, {});
  opened.record.target = "new.csv";
  ASSERT_TRUE(test_support::fixture_door().write_back(opened.door, opened.record, opened.errors))
      << opened.errors.str();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(platform::os::read_file(shared).value_or(""), "# notes\r\n[run]\r\ntarget=new.csv\r\n");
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
    ASSERT_TRUE(test_support::fixture_door().write_record(door, record, errors, c.dropped)) << errors.str();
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
  ASSERT_TRUE(test_support::fixture_door().write_record(door, record, errors)) << errors.str();
  Opened back(made, {});
  EXPECT_EQ(back.record.target, "made.csv");
  // What is no regular file is not written through.
  ORVEX::Response_file folder_door(folder.path().string(), {});
  EXPECT_FALSE(test_support::fixture_door().write_record(folder_door, record, errors));
  // A new file whose folder is a file: the cause is said once, after the
  // file's name.
  folder.write("plain", "x");
  const std::string below = (std::filesystem::path(folder.path()) / "plain" / "r.rsp").string();
  ORVEX::Response_file below_door(below, {});
  std::ostringstream said;
  EXPECT_FALSE(test_support::fixture_door().write_record(below_door, record, said));
  EXPECT_NE(said.str().find(below + " cannot be written: "), std::string::npos) << said.str();
  EXPECT_EQ(said.str().find("cannot be written: cannot be written"), std::string::npos) << said.str();
  EXPECT_EQ(below_door.failure().find("cannot be written"), std::string::npos) << below_door.failure();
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
  ASSERT_TRUE(test_support::fixture_door().write_record(door, record, errors)) << errors.str();
  EXPECT_EQ(platform::os::read_file(target).value_or(""),
            "# mine\r\n[run]\r\nbare\r\ntarget=a.csv\r\noffset=3\r\n[extra]\r\nnote=\r\n");
  EXPECT_EQ(platform::os::read_file(source).value_or(""), "# mine\r\n[run]\r\nbare\r\ntarget=old.csv\r\noffset=3\r\n");

  record.expect_structure(true);
  ORVEX::Response_file whole(source, {Comments::after_blank});
  whole.keep_lines_of("");
  ASSERT_TRUE(test_support::fixture_door().write_record(whole, record, errors)) << errors.str();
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
  std::string cause;
  const int status = test_support::with_holder(
      [&] {
        const int fd = ::open(path.c_str(), O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &) {
        record.expect_structure(true);
        ORVEX::Response_file door(path, {Comments::after_blank});
        std::ostringstream errors;
        written = test_support::fixture_door(ORVEX::Document_save::Waiting::never).write_record(door, record, errors);
        held = door.held_by_another_program();
        cause = door.failure();
      });
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(written);
  EXPECT_TRUE(held);
  EXPECT_EQ(cause, "another program is reading or saving it");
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

// Where the blanks before a key are skipped, a line of blanks and tabs
// alone is an empty line too, and twenty of them end the reading; where
// they are kept, such a line is text and the reading goes on.
TEST(Response_file, LinesOfBlanksAloneAreEmptyWhereLeadingBlanksAreSkipped) {
  struct Case {
    const char *name;
    const char *line;  // each of the lines between the two keys, without its end
    int count;
    bool leading_blanks_skipped;
    bool stops;
  };
  const Case cases[] = {
      {"twenty lines of blanks", "  ", 20, true, true},         {"twenty lines of tabs", "\t\t", 20, true, true},
      {"twenty lines of both", " \t ", 20, true, true},         {"nineteen lines of blanks", "  ", 19, true, false},
      {"blanks, rules that keep them", "  ", 20, false, false}, {"tabs, rules that keep them", "\t", 20, false, false},
  };
  test_support::Temporary_folder folder;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "[run]\ntarget=a.csv\n";
    for (int i = 0; i < c.count; ++i) (text += c.line) += '\n';
    text += "target=late.csv\n";
    const std::string path = folder.write("r.rsp", text);
    ORVEX::Response_file::Rules rules;
    rules.leading_blanks_skipped = c.leading_blanks_skipped;
    Opened opened(path, rules);
    EXPECT_EQ(opened.record.target, c.stops ? "a.csv" : "late.csv");
    EXPECT_EQ(opened.door.first_unread_line(), c.stops ? static_cast<uint32_t>(c.count + 3) : 0u);
    std::ostringstream said;
    opened.door.report_where_reading_stopped(said);
    if (c.stops) {
      EXPECT_NE(said.str().find("the reading stopped at line 23, after 20 empty lines"), std::string::npos)
          << said.str();
      EXPECT_NE(said.str().find("a line of blanks and tabs alone counts as empty"), std::string::npos) << said.str();
    } else {
      EXPECT_EQ(said.str(), "");
    }
    // The lines the reading left are kept as written.
    EXPECT_EQ(opened.door.text_as_read(), text);
  }
  // Where the blanks are kept, the warning says nothing of them.
  const std::string path = folder.write("e.rsp", "[run]\ntarget=a.csv\n" + blank_lines(20) + "target=late.csv\n");
  Opened kept(path, {});
  std::ostringstream said;
  kept.door.report_where_reading_stopped(said);
  EXPECT_NE(said.str().find("after 20 empty lines"), std::string::npos) << said.str();
  EXPECT_EQ(said.str().find("blanks and tabs"), std::string::npos) << said.str();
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

namespace {

// Every value a run or a window writes is read back by the file's rules
// before anything is written: one that would not read back as written is
// refused by its entry's name and the reason, and the file is left as it
// was (or not made); every other value reads back as written.
TEST(Response_file, AValueThatWouldNotReadBackIsRefusedByNameAndNothingIsWritten) {
  struct Rule_set {
    const char *name;
    ORVEX::Response_file::Rules rules;
  };
  ORVEX::Response_file::Rules none, anywhere{Comments::anywhere}, after_blank{Comments::after_blank};
  after_blank.leading_blanks_skipped = true;
  const Rule_set rule_sets[] = {{"no comments", none}, {"# anywhere", anywhere}, {"# after a blank", after_blank}};
  struct Case {
    const char *name;
    std::string value;
    bool reads_back[3];            // by the rule sets above
    const char *reason = nullptr;  // of a refusal, by every rule set that refuses it
  };
  const Case cases[] = {
      {"a # in a name", "site#1/a.csv", {true, false, true}, "\"#\""},
      {"a # at the value's start", "#1.csv", {true, false, true}, "\"#\""},
      {"a # after a blank", "my site #1.csv", {true, false, false}, "\"#\""},
      {"a # after a tab", "my site\t#1.csv", {true, false, false}, "\"#\""},
      {"a ;", ";a.csv;b", {true, true, true}},
      {"an =", "a=b.csv", {true, true, true}},
      {"a leading blank", "  a.csv", {true, true, true}},
      {"a non-ASCII letter", "Z\xC3\xBCrich \xC3\xA9t\xC3\xA9.csv", {true, true, true}},
      {"a line end", "a.csv\nb.csv", {false, false, false}, "a line end"},
      {"a carriage return at the end", "a.csv\r", {false, false, false}, "carriage return"},
      {"a carriage return inside", "a\rb.csv", {true, true, true}},
  };
  enum class How { write_back, write_record_over_the_file, write_record_into_a_new_file };
  const std::string before = "# mine\n[run]\ntarget=old.csv\noffset=1\n";
  test_support::Temporary_folder folder;
  for (const Case &c : cases)
    for (std::size_t r = 0; r < std::size(rule_sets); ++r)
      for (const How how : {How::write_back, How::write_record_over_the_file, How::write_record_into_a_new_file}) {
        SCOPED_TRACE(std::string(c.name) + ", " + rule_sets[r].name + ", way " + std::to_string(int(how)));
        const ORVEX::Response_file::Rules rules = rule_sets[r].rules;
        const std::string path = (folder.path() / "r.rsp").string();
        std::filesystem::remove(path);
        if (how != How::write_record_into_a_new_file) folder.write("r.rsp", before);
        std::ostringstream errors;
        bool written = false;
        std::string failure;
        if (how == How::write_back) {
          Opened opened(path, rules);
          opened.record.target = c.value;
          written = test_support::fixture_door().write_back(opened.door, opened.record, errors);
          failure = opened.door.failure();
        } else {
          Run_record record;
          record.target = c.value;
          record.expect_structure(true);
          ORVEX::Response_file door(path, rules);
          written = test_support::fixture_door().write_record(door, record, errors);
          failure = door.failure();
        }
        if (c.reads_back[r]) {
          ASSERT_TRUE(written) << errors.str();
          EXPECT_TRUE(failure.empty()) << failure;
          Opened back(path, rules);
          EXPECT_EQ(back.record.target, c.value);
        } else {
          EXPECT_FALSE(written);
          EXPECT_EQ(failure.rfind("the entry target of [run] (", 0), 0u) << failure;
          EXPECT_NE(failure.find("would not read back as written: "), std::string::npos) << failure;
          if (c.reason) {
            EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
          }
          EXPECT_NE(errors.str().find(path), std::string::npos) << errors.str();
          if (how == How::write_record_into_a_new_file) {
            EXPECT_FALSE(std::filesystem::exists(path)) << "a file was made";
          } else {
            EXPECT_EQ(platform::os::read_file(path).value_or(""), before);
          }
        }
      }
}

// A record whose keys the file's lines cannot hold.
class Key_record : public ORVEX::Data_record {
public:
  explicit Key_record(std::string key) : ORVEX::Data_record("run"), key(std::move(key)) {}
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::Data_record::expect_structure(for_write);
    set_current_section("run");
    expect_string(key, value, 255);
    return result;
  }
  std::string key, value = "a.csv";
};

TEST(Response_file, AKeyThatWouldNotReadBackIsRefused) {
  struct Case {
    const char *key;
    bool leading_blanks_skipped;
    bool reads_back;
    const char *reason;
  };
  const Case cases[] = {
      {"a=b", false, false, "\"=\" in its key"}, {" target", true, false, "skips the blanks"},
      {" target", false, true, nullptr},         {"#target", false, false, "\"#\""},
      {"[target]", false, false, "header"},
  };
  test_support::Temporary_folder folder;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    const std::string path = folder.write("r.rsp", "[run]\nother=1\n");
    ORVEX::Response_file::Rules rules{Comments::after_blank};
    rules.leading_blanks_skipped = c.leading_blanks_skipped;
    Key_record record(c.key);
    record.expect_structure(true);
    ORVEX::Response_file door(path, rules);
    std::ostringstream errors;
    EXPECT_EQ(test_support::fixture_door().write_record(door, record, errors), c.reads_back) << door.failure();
    if (c.reads_back) continue;
    EXPECT_NE(door.failure().find(c.reason), std::string::npos) << door.failure();
    EXPECT_EQ(platform::os::read_file(path).value_or(""), "[run]\nother=1\n");
  }
}

// A value written into a line that keeps its comment reads back only when
// the comment leaves it whole: blanks at its end would go with the comment.
TEST(Response_file, AValueBeforeAKeptCommentMustKeepItsBlanks) {
  test_support::Temporary_folder folder;
  const std::string before = "[run]\ntarget=a.csv # why\n";
  const std::string path = folder.write("r.rsp", before);
  Opened opened(path, {Comments::after_blank});
  opened.record.target = "b.csv ";
  EXPECT_FALSE(test_support::fixture_door().write_back(opened.door, opened.record, opened.errors));
  EXPECT_NE(opened.door.failure().find("the blanks at its end"), std::string::npos) << opened.door.failure();
  EXPECT_EQ(platform::os::read_file(path).value_or(""), before);
  opened.record.target = "b.csv";
  ASSERT_TRUE(test_support::fixture_door().write_back(opened.door, opened.record, opened.errors))
      << opened.errors.str();
  EXPECT_EQ(platform::os::read_file(path).value_or(""), "[run]\ntarget=b.csv # why\n");
}

// A numbered list, one key per name.
class List_record : public ORVEX::Data_record {
public:
  List_record() : ORVEX::Data_record("run") {}
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::Data_record::expect_structure(for_write);
    set_current_section("run");
    expect_string("target", target, 255);
    set_current_section("list");
    for (std::size_t i = 0; i < names.size(); ++i) expect_string(std::to_string(i), names[i], 255);
    set_current_section(get_primary_section_name());
    return result;
  }
  std::string target;
  std::vector<std::string> names;
};

// A list written back whole when it changed (a name fewer leaves no old
// line behind), and left in its place with its comments when it did not.
TEST(Response_file, AWriteBackWritesAChangedListWholeAndLeavesAnUnchangedOne) {
  test_support::Temporary_folder folder;
  const std::string before = "[list]\n# mine\n0=a.ZEB\n1=b.ZEB\n[run]\ntarget=t.ZEB\n";
  const std::string path = folder.write("r.rsp", before);
  ORVEX::Response_file door(path, {Comments::anywhere});
  std::ostringstream errors;
  ASSERT_TRUE(door.load(errors));
  List_record record;
  record.target = "t.ZEB";
  record.names = {"a.ZEB", "b.ZEB"};
  record.expect_structure(true);
  door.remember_values(record);
  record.target = "u.ZEB";
  ASSERT_TRUE(test_support::fixture_door().write_back(door, record, errors, {"list"})) << errors.str();
  EXPECT_EQ(platform::os::read_file(path).value_or(""), "[list]\n# mine\n0=a.ZEB\n1=b.ZEB\n[run]\ntarget=u.ZEB\n");

  record.delete_structure();
  record.names = {"b.ZEB"};
  record.expect_structure(true);
  ASSERT_TRUE(test_support::fixture_door().write_back(door, record, errors, {"list"})) << errors.str();
  EXPECT_EQ(platform::os::read_file(path).value_or(""), "[run]\ntarget=u.ZEB\n[list]\n0=b.ZEB\n");
}

}  // namespace
