/*
 * Writes small parameter files to a temporary folder, reads them into records and checks how the
 * version in a file decides which entry moves are applied. The reading tests open the file with
 * VV_File, fill a record through get and compare its variables. One of them also writes the record
 * back and searches the new text, and another test looks at a record that has read nothing. A
 * derived record with its own moves compares the two Changed_entries modes.
 */
#include "orvex/parameters/versioned_parameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "orvex/parameters/testdata/moved_entries_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using test_records::Moved_entries_record;

TEST(Versioned_parameters_data_record, ChangesNewerThanTheFilesVersionApplyInOrder) {
  test_support::Temporary_folder folder;
  struct Case {
    const char *version_section;
    int16_t first, second;
  } cases[] = {
      {"[version]\nmajor=1\nrelease=2\nminor=3\n", 0, 6},  // the file's own version does not apply
      {"", 5, 6},                                          // no version: 0.0.0
      {"[version]\nmajor=1\nrelease=2\nminor=4\n", 0, 0},
  };
  // With 1.2.3 in the file, first=5 is not moved and the variable keeps 0, while second=6 still
  // is; with 1.2.4 neither is moved.
  for (const Case &c : cases) {
    const std::string file = folder.write("moved.txt", std::string(c.version_section) + "[old]\nfirst=5\nsecond=6\n");
    Moved_entries_record record;
    ORVEX::VV_File reader(file.c_str());
    ASSERT_TRUE(reader.get(record));
    EXPECT_EQ(record.first, c.first) << c.version_section;
    EXPECT_EQ(record.second, c.second) << c.version_section;
  }
}

TEST(Versioned_parameters_data_record, AWrittenFileNamesTheWritingProgramsVersion) {
  test_support::Temporary_folder folder;
  const std::string file = folder.write("moved.txt", "[version]\nmajor=1\nrelease=0\nminor=0\n");
  Moved_entries_record record;
  ORVEX::VV_File reader(file.c_str());
  ASSERT_TRUE(reader.get(record));
  // The extra parentheses keep the commas inside the braces from being taken as separators of
  // macro arguments.
  EXPECT_EQ(record.file_version.code(), (ORVEX::Version_number{1, 0, 0}.code()));
  // Saved under another name (a save in place that changes nothing writes
  // nothing).
  const std::string saved = folder.path() / "saved.txt";
  ASSERT_TRUE(test_support::write_document(saved.c_str(), record));
  // A file that can't be read becomes an empty text, so the search below fails and reports it.
  const std::string text = test_support::read_file(saved).value_or("");
  EXPECT_NE(text.find("[version]\nmajor=1\nrelease=2\nminor=5\n"), std::string::npos) << text;
}

TEST(Versioned_parameters_data_record, TheReportFormatEditorsRecordsNameTheirFolderKind) {
  ORVEX::Versioned_parameters_data_record record("format", 1, ORVEX::Version_number{4, 18, 8});
  EXPECT_EQ(record.get_associated_directory_kind(), 1);
  EXPECT_EQ(record.program_version.code(), (ORVEX::Version_number{4, 18, 8}.code()));
  EXPECT_EQ(record.file_version.code(), 0u);
}

}  // namespace

namespace {

// The moved entries record with one more change, into an entry that it does
// not declare ("new" "spare"); it notes that entry's text after the changes.
class Moved_into_undeclared_record : public Moved_entries_record {
public:
  explicit Moved_into_undeclared_record(ORVEX::Changed_entries changed) { changed_entries = changed; }
  // The span points into a static array, so it stays valid after the call.
  std::span<const ORVEX::Section_entry_change> get_section_entry_changes() const override { return changes; }
  bool get_end() override {
    // The base class has to run first, or the lookup below would see the entry before the moves.
    const bool result = Moved_entries_record::get_end();
    const ORVEX::VV_Section *section = find_section("new");
    const ORVEX::VV_abstract_entry *entry = section ? section->find_entry("spare") : nullptr;
    // The text is appended, so one record serves for one reading; a second could give "66" for
    // "6".
    if (entry) entry->append_to_string(spare);
    return result;
  }
  static constexpr ORVEX::Section_entry_change changes[] = {
      {ORVEX::Version_number{1, 2, 3}.code(), "old", "first", "new", "first_moved"},
      {ORVEX::Version_number{1, 2, 3}.code(), "old", "second", "new", "spare"},
  };
  std::string spare;
};

TEST(Versioned_parameters_data_record, ChangesIntoDeclaredEntriesOnlyLeaveAnUndeclaredLineAsTheFileGaveIt) {
  test_support::Temporary_folder folder;
  struct Case {
    ORVEX::Changed_entries changed;
    const char *spare;
  } cases[] = {
      {ORVEX::Changed_entries::any, "6"},
      {ORVEX::Changed_entries::declared_only, "9"},
  };
  // Without a version section the file counts as 0.0.0, so both 1.2.3 moves are due, and second=6
  // meets a spare=9 that the file already holds.
  const std::string file = folder.write("moved.txt", "[old]\nfirst=5\nsecond=6\n[new]\nspare=9\n");
  for (const Case &c : cases) {
    Moved_into_undeclared_record record(c.changed);
    ASSERT_TRUE(ORVEX::VV_File(file.c_str()).get(record));
    EXPECT_EQ(record.first, 5) << c.spare;  // a declared entry takes the value either way
    EXPECT_EQ(record.spare, c.spare);
  }
}

}  // namespace
