// The older syntax of parameter files (the management schedule generator's):
// count keys, element names, leading blanks, lines without "=", and the text
// forms of floats and dates.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/versioned_parameters.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/validate/valid_number.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using namespace ORVEX;

// An element with one entry. Its value starts at 0, which in the tests marks an element that was
// made but not filled from the file.
class Element : public Item {
public:
  bool setup_structure(Data_record &record, bool) override {
    record.expect_int32("value", value);
    return true;
  }
  int32_t value = 0;
};

// A family whose elements beyond the list are made as they are read.
class Element_sections : public VV_container_enumerated_section {
public:
  Element_sections(Bidirectional_list &elements, bool one_based)
      : VV_container_enumerated_section("event", elements, one_based) {}
  bool setup_element_structure(Data_record &record, bool for_write, uint16_t index) override {
    // Turns the section index into a list position: one-based index 1 and zero-based index 0 both
    // give position 0.
    const uint32_t position = is_one_based() ? index - 1u : index;
    Item *item = item_at(position);
    // Null means the list is too short, so the element is made, appended and announced to the base
    // class before its entries are set up.
    if (!item) {
      item = new Element();
      container.append(item);
      appended_at(position);
    }
    return item->setup_structure(record, for_write);
  }
};

class Older_record : public Versioned_parameters_data_record {
public:
  // factor is built from factor_value, which is declared before it and so already holds 0.5; the
  // two must keep that order.
  explicit Older_record(bool one_based = true)
      : Versioned_parameters_data_record("main", Version_number{4, 9, 2}),
        one_based(one_based),
        factor(factor_value, 0, "factor", 3, 0.5f, 0, 1, 0, 1, "0-1", nullptr, nullptr) {
    header = Header::GUI_and_options;
    use_older_text_forms(true);
    set_preserve_unexpected_entries(true);
  }
  bool setup_parameters(Data_record &record, bool for_write) override {
    Versioned_parameters_data_record::setup_parameters(record, for_write);
    record.expect_float32("amount", amount);
    record.expect_date("when", when);
    record.expect_valid_float32(factor);
    record.expect_string("note", note, 255);
    // Ownership of the family passes to the record; the pointer kept here lets the tests ask for
    // the count and is null before setup.
    family = record.expect_enumerated_section(std::make_unique<Element_sections>(elements, one_based));
    return true;
  }
  // The span looks into changes without copying, so that vector must be filled before the reading
  // and left alone while the span is in use.
  std::span<const Section_entry_change> get_section_entry_changes() const override { return changes; }

  bool one_based;
  float amount = 0;
  Date_clad_32 when{0};
  float factor_value = 0.5f;
  Valid_float32 factor;
  std::string note;
  std::string renamed;
  Bidirectional_list elements{false, true};
  VV_enumerated_section *family = nullptr;
  std::vector<Section_entry_change> changes;
};

void read(Older_record &record, const std::string &text) {
  std::istringstream stream(text);
  record.get_start();
  VV_File reader(nullptr, true);
  reader.set_line_rules(VV_Data_source::older_syntax_rules());
  reader.read(stream, record, false, false);
  record.get_end();
}

// Collects the element values in list order, so index 0 is the first element in either numbering.
std::vector<int32_t> values(const Older_record &record) {
  std::vector<int32_t> found;
  for_each_item(record.elements, [&](Item *item) { found.push_back(static_cast<Element *>(item)->value); });
  return found;
}

// What the record writes, through a file as a save makes it.
std::string written(Older_record &record) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "out.mgt";
  VV_File file(path.c_str(), true);
  file.set_line_rules(VV_Data_source::older_syntax_rules());
  EXPECT_TRUE(test_support::write_document(file, record));
  return platform::os::read_file(path).value_or("");
}

// sections names those that must exist after the reading; it need not name the whole family, as in
// the case that checks event:3 alone.
struct Count_case {
  const char *name;
  const char *text;
  bool one_based;
  uint16_t count;
  std::vector<const char *> sections;
};

// The texts have a count and no element sections, yet the sections can be found afterwards: the
// count key itself creates them. A later, lower count does not take them away, so 3 followed by 1
// stays 3.
TEST(VV_File_older_syntax, CountKeysOfEveryFormDeclareTheElementsAtOnce) {
  const std::vector<Count_case> cases = {
      {"plural key, zero-based", "[main]\nevents=3\n", false, 3, {"event:0", "event:1", "event:2"}},
      {"plural key, one-based", "[main]\nevents=3\n", true, 3, {"event:1", "event:2", "event:3"}},
      {"_count key", "[main]\nevent_count=2\n", true, 2, {"event:1", "event:2"}},
      {":count key", "[main]\nevent:count=2\n", true, 2, {"event:1", "event:2"}},
      {"a lower count later", "[main]\nevent:count=3\nevents=1\n", true, 3, {"event:3"}},
  };
  for (const Count_case &c : cases) {
    Older_record record(c.one_based);
    read(record, c.text);
    ASSERT_NE(record.family, nullptr) << c.name;
    EXPECT_EQ(record.family->get_count(), c.count) << c.name;
    for (const char *section : c.sections)
      EXPECT_NE(record.find_section(section), nullptr) << c.name << ": " << section;
  }
}

// The text has events and [event_1], and the save turns them into event:count and [event:1], so
// the plural key must be gone.
TEST(VV_File_older_syntax, ASaveWritesTheCountUnderItsColonKey) {
  Older_record record;
  read(record, "[main]\nevents=2\n[event_1]\nvalue=7\n[event_2]\nvalue=8\n");
  EXPECT_EQ(values(record), (std::vector<int32_t>{7, 8}));
  const std::string text = written(record);
  EXPECT_NE(text.find("event:count=2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[event:1]\nvalue=7\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("events="), std::string::npos) << text;
}

// The record's family is event, so things matches no count key; it is kept as an undeclared entry,
// and the family stays empty.
TEST(VV_File_older_syntax, ACountKeyOfNoFamilyStaysAnEntryOfItsOwn) {
  Older_record record;
  read(record, "[main]\nthings=4\n");
  EXPECT_EQ(record.family->get_count(), 0);
  EXPECT_NE(written(record).find("things=4\n"), std::string::npos);
}

// The count must come first for an element section to fill an element. Here [event:1] is met while
// none is declared, so the later events=1 makes an element with value 0, and the 5 survives as a
// kept entry that the save writes.
TEST(VV_File_older_syntax, ElementsBeforeTheirCountAreKeptButNotTaken) {
  Older_record record;
  read(record, "[event:1]\nvalue=5\n[main]\nevents=1\n");
  ASSERT_EQ(values(record).size(), 1u);
  EXPECT_EQ(values(record)[0], 0);
  EXPECT_NE(written(record).find("[event:1]\nvalue=5\n"), std::string::npos);
}

struct Line_case {
  const char *name;
  const char *text;
  const char *note;    // the value read into "note"
  const char *output;  // a line the save writes
};

TEST(VV_File_older_syntax, LinesAreReadAsThisSyntaxSays) {
  const std::vector<Line_case> cases = {
      {"indented key", "[main]\n   \tnote=x\n", "x", "note=x\n"},
      {"trailing blanks kept", "[main]\nnote=x  \n", "x  ", "note=x  \n"},
      {"two equals signs", "[main]\nnote=a=b\n", "a=b", "note=a=b\n"},
      {"a hash is no comment", "[main]\nnote=x # y\n", "x # y", "note=x # y\n"},
      {"lines without = kept as they stand", "[main]\n# first\nnote=x\n# second\n", "x", "# first\n"},
      {"the second of them too", "[main]\n# first\nnote=x\n# second\n", "x", "# second\n"},
      {"[inherit] is a section like any other", "[inherit]\n0=base.mgt\n[main]\nnote=x\n", "x",
       "[inherit]\n0=base.mgt\n"},
  };
  for (const Line_case &c : cases) {
    Older_record record;
    read(record, c.text);
    EXPECT_EQ(record.note, c.note) << c.name;
    const std::string text = written(record);
    EXPECT_NE(text.find(c.output), std::string::npos) << c.name << ":\n" << text;
    // A kept line has no key, so written like an ordinary entry it would become "=# first"; this
    // checks that no such sign is put before it.
    EXPECT_EQ(text.find("=# "), std::string::npos) << c.name << ":\n" << text;
  }
}

// The counts lie just around twenty, where the importers' rules end the reading, and far above it.
TEST(VV_File_older_syntax, EmptyLinesInARowNeverEndTheReading) {
  for (const int empty : {19, 20, 21, 500}) {
    Older_record record;
    read(record, "[main]\n" + std::string(empty, '\n') + "note=after\n");
    EXPECT_EQ(record.note, "after") << empty;
  }
}

TEST(VV_File_older_syntax, FloatsAndDatesHaveTheirOlderTextForms) {
  Older_record record;
  record.amount = 12.5f;
  record.when.set_date32(2021032);
  const std::string text = written(record);
  EXPECT_NE(text.find("amount=12.5000000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("factor=0.500"), std::string::npos) << text;
  const std::size_t date = text.find("when=2021032 (");
  ASSERT_NE(date, std::string::npos) << text;
  // The parentheses must close the line: the first closing one followed by a newline has to stand
  // directly before the end of the date's line, whatever the text inside.
  EXPECT_EQ(text.find(")\n", date), text.find('\n', date) - 1) << text;

  Older_record again;
  read(again, text);
  // The number before the parentheses gives the date back, and the text after it does not disturb
  // the reading.
  EXPECT_EQ(again.when.get_date32(), 2021032);
  EXPECT_FLOAT_EQ(again.amount, 12.5f);
}

// The file says 4.1.0, but the save writes the record's own 4.9.2; top and advanced, in contrast,
// come from the file.
TEST(VV_File_older_syntax, TheHeaderHasVersionGUIAndOptionsOfTheWritingProgram) {
  Older_record record;
  read(record, "[version]\nmajor=4\nrelease=1\nminor=0\n[GUI]\ntop=10\n[options]\nadvanced=true\n");
  EXPECT_EQ(record.GUI.top, 10);
  EXPECT_TRUE(record.advanced);
  const std::string text = written(record);
  for (const char *part : {"[version]\nmajor=4\nrelease=9\nminor=2\n", "[GUI]\ntop=10\nleft=0\nwidth=0\nheight=0\n",
                           "activepageindex=0\n", "[options]\nadvanced=true\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(text.find("details_URL"), std::string::npos) << text;
}

// The rename carries version 4.9.2. A file of 4.8.2 is older, so remark from [old] moves to note
// in main; in a file of 4.9.2 itself it does not. Release 10 shows that releases compare as
// numbers, since as text 10 would come before 9.
TEST(VV_File_older_syntax, RenamesApplyOnlyToFilesOlderThanTheirVersion) {
  for (const auto &[release, moved] : {std::pair{8, true}, std::pair{9, false}, std::pair{10, false}}) {
    Older_record record;
    record.changes = {{Version_number{4, 9, 2}.code(), "old", "remark", "main", "note"}};
    read(record, "[version]\nmajor=4\nrelease=" + std::to_string(release) + "\nminor=2\n[old]\nremark=moved\n");
    EXPECT_EQ(record.note, moved ? "moved" : "") << release;
  }
}

}  // namespace
