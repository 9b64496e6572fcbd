// The line rules of the phenology generation of the library, as options of
// the one parameter-file reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using namespace ORVEX;

// Checks what use_phenology_rules() changes in the reading of a parameter file, and what the
// reader does without it. Each fixture test writes small files into its own temporary folder and
// reads them into a record. It then checks two results: the strings bound by expect_structure(),
// and the raw entries that value() finds in the record's sections. The rules are switched on
// before get(), because get() does the reading. Aliased_record extends the same two-string record
// with an alias and a second section.
class Plain_record : public Data_record {
public:
  Plain_record() : Data_record("main") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    set_current_section("main");
    expect_string("key", key, 80);
    expect_string("name", name, 80);
    set_has_structure(true);
    return true;
  }
  // Answers "(none)" for a missing section or entry, so that a test can tell it from an entry with
  // empty text.
  std::string value(const std::string &section, const std::string &entry_key) const {
    const VV_Section *found = find_section(section);
    const VV_abstract_entry *entry = found ? found->find_entry(entry_key) : nullptr;
    if (!entry) return "(none)";
    std::string text;
    entry->append_to_string(text);
    return text;
  }
  std::string key, name;
};

class VV_File_phenology_rules : public ::testing::Test {
protected:
  std::string write(const std::string &name, const std::string &text) {
    const std::string path = (folder.path() / name).string();
    // Binary mode keeps "\r\n" as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before a test reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  test_support::Temporary_folder folder;
};

TEST_F(VV_File_phenology_rules, HashesAreTextBareLinesAreKeptAndLinesBeforeTheFirstHeaderDropped) {
  const std::string path = write("a.prm", "key=early\n[main]\nkey = v # not a comment\n#one\n#two\r\n");
  Plain_record record;
  // The second argument keeps the sections in the record after the reading; value() looks its
  // entries up there.
  VV_File file(path.c_str(), true);
  file.use_phenology_rules();
  ASSERT_TRUE(file.get(record));
  EXPECT_EQ(record.key, "");  // the line before the header stored nothing
  // The blank before "=" belongs to the key here, so "key " is not the declared "key" and
  // record.key stays empty.
  EXPECT_EQ(record.value("main", "key "), " v # not a comment");
  // A bare line is found under the empty key; of "#one" and "#two" the later one answers, without
  // its carriage return.
  EXPECT_EQ(record.value("main", ""), "#two");

  Plain_record newest;
  VV_File newest_file(path.c_str(), true);
  ASSERT_TRUE(newest_file.get(newest));
  EXPECT_EQ(newest.key, "early");
  // Without the rules "#" starts a comment, and the blank before it goes too: " v # not a comment"
  // becomes " v".
  EXPECT_EQ(newest.value("main", "key "), " v");
}

TEST_F(VV_File_phenology_rules, InheritedFilesAreReadButNotKeptAndCyclesAreRefused) {
  write("base.prm", "[inherit]\n0=top.prm\n[main]\nname=from base\n");
  // The two files inherit each other, so reading top.prm leads to base.prm and back. The second
  // visit is refused with a message, yet get() succeeds with the values of both files.
  const std::string top = write("top.prm", "[inherit]\n0=base.prm\n[main]\nkey=from top\n");
  Plain_record record;
  VV_File file(top.c_str());
  file.use_phenology_rules();
  std::ostringstream errors;
  file.set_errors(errors);
  ASSERT_TRUE(file.get(record));
  const std::string messages = errors.str();
  EXPECT_EQ(record.name, "from base");
  EXPECT_EQ(record.key, "from top");
  EXPECT_NE(messages.find("top.prm"), std::string::npos) << messages;
  EXPECT_NE(messages.find("cycle refused"), std::string::npos) << messages;
  EXPECT_TRUE(record.get_inherit_list().is_empty());
}

TEST_F(VV_File_phenology_rules, AnOpenableFileIsReadWithSuccessEvenWhenItHoldsNothing) {
  const std::string path = write("empty.prm", "");
  Plain_record record;
  VV_File newest(path.c_str());
  EXPECT_FALSE(newest.get(record));
  VV_File older(path.c_str());
  older.use_phenology_rules();
  EXPECT_TRUE(older.get(record));
  // Success under the rules still depends on opening the file, so an absent one fails.
  VV_File missing((folder.path() / "absent.prm").string().c_str());
  missing.use_phenology_rules();
  EXPECT_FALSE(missing.get(record));
}

// An older key name reaches the declared entry through the section's alias;
// the file is written with the actual key only, and the alias belongs to its
// section alone.
class Aliased_record : public Plain_record {
public:
  // The base class has already marked the structure as complete, so the mark is taken back while
  // more is declared. The alias must be added before the current section moves to "other", or it
  // would belong to that section instead of "main".
  bool expect_structure(bool for_write) override {
    Plain_record::expect_structure(for_write);
    set_has_structure(false);
    add_alias("key", "old_key");
    set_current_section("other");
    expect_string("key", other_key, 80);
    set_has_structure(true);
    return true;
  }
  std::string other_key;
};

TEST_F(VV_File_phenology_rules, AnAliasKeyReachesTheEntryOfItsActualKey) {
  const std::string path = write("aliased.prm", "[main]\nold_key=from alias\nname=n\n[other]\nold_key=stays\n");
  for (const bool older_rules : {true, false}) {
    SCOPED_TRACE(older_rules ? "phenology rules" : "newest rules");
    Aliased_record record;
    VV_File file(path.c_str(), true);
    if (older_rules) file.use_phenology_rules();
    ASSERT_TRUE(file.get(record));
    EXPECT_EQ(record.key, "from alias");
    EXPECT_EQ(record.other_key, "");
    EXPECT_EQ(record.value("other", "old_key"), "stays");  // no alias there: an unexpected entry
  }

  // Given twice, the later line wins, under either key.
  const std::string both = write("both.prm", "[main]\nkey=actual\nold_key=alias\n");
  Aliased_record record;
  VV_File file(both.c_str(), true);
  ASSERT_TRUE(file.get(record));
  EXPECT_EQ(record.key, "alias");

  const std::string written = (folder.path() / "written.prm").string();
  VV_File out(written.c_str());
  ASSERT_TRUE(test_support::write_document(out, record));
  const std::optional<std::string> text = test_support::read_file(written);
  ASSERT_TRUE(text);
  // "alias" is the value that the later line, old_key=alias, gave to the entry; it is saved under
  // the actual key.
  EXPECT_NE(text->find("key=alias\n"), std::string::npos) << *text;
  EXPECT_EQ(text->find("old_key"), std::string::npos) << *text;

  ORVEX::VV_Section section("s");
  // The actual key comes first, then its alias. "b" already stands for "a", so giving it to "c" is
  // refused.
  EXPECT_TRUE(section.add_alias("a", "b"));
  EXPECT_FALSE(section.add_alias("c", "b"));
  EXPECT_EQ(section.find_entry("b"), nullptr);  // no entry of the actual key
}

}  // namespace
