// What every save of a parameter document holds, whoever calls it: a
// working file that follows nothing planted, no silent overwrite of a file
// another program changed since it was read, values that read back, and the
// document's own lines and line ends kept.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::VV_File;
using test_records::Soil_record;

std::string contents(const std::string &path) { return platform::os::read_file(path).value_or("<none>"); }

struct stat status_of(const std::string &path) {
  struct stat entry {};
  ::lstat(path.c_str(), &entry);
  return entry;
}

TEST(VV_File_save, NothingPlantedBesideTheDocumentIsWrittenThroughOrStopsTheSave) {
  enum class Plant { symbolic_link, hard_link, fifo };
  for (const Plant plant : {Plant::symbolic_link, Plant::hard_link, Plant::fifo}) {
    SCOPED_TRACE(static_cast<int>(plant));
    test_support::Temporary_folder folder;
    const std::string victim = folder.write("victim.txt", "MY FILE\n");
    const std::string path = folder.write("soil.VD_soil", "[soil]\nname=old\n");
    // At the old fixed working name and at one of the door's own tag.
    for (const std::string &name : {path + ".saving", folder / ".soil.VD_soil.savingAAAAAA"}) {
      if (plant == Plant::symbolic_link) std::filesystem::create_symlink(victim, name);
      if (plant == Plant::hard_link) std::filesystem::create_hard_link(victim, name);
      if (plant == Plant::fifo) {
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
      }
    }
    Soil_record record;
    ASSERT_TRUE(VV_File(path.c_str()).get(record));
    record.name = "new";
    ASSERT_TRUE(test_support::write_document(path.c_str(), record));
    EXPECT_EQ(contents(victim), "MY FILE\n");
    EXPECT_TRUE(S_ISREG(status_of(path).st_mode));
    EXPECT_EQ(status_of(path).st_nlink, 1u);
    EXPECT_NE(contents(path).find("name=new\n"), std::string::npos);
  }
}

TEST(VV_File_save, AFileChangedSinceItWasReadIsNotReplacedUnlessTheUserSaysSo) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("soil.VD_soil", "[soil]\nname=mine\npH=6\n");
  Soil_record record;
  ASSERT_TRUE(VV_File(path.c_str()).get(record));
  record.name = "from this window";
  // Another program replaces the file meanwhile, as an editor's save does.
  const std::string other = "[soil]\nname=mine\npH=5.5\n";
  ASSERT_TRUE(platform::os::replace_file(path, other));

  VV_File first(path.c_str());
  EXPECT_FALSE(test_support::write_document(first, record));
  EXPECT_TRUE(first.changed_since_read());
  EXPECT_NE(first.failure().find("changed since it was read"), std::string::npos);
  EXPECT_EQ(contents(path), other);

  VV_File replacing(path.c_str());
  replacing.set_replace_changed_file(true);
  ASSERT_TRUE(test_support::write_document(replacing, record));
  EXPECT_FALSE(replacing.changed_since_read());
  EXPECT_NE(contents(path).find("name=from this window\n"), std::string::npos);

  // After its own save the window's next save is no change of another's;
  // an edit in place (the same file, new bytes) is one.
  record.name = "again";
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  std::string text = contents(path);
  text.replace(text.find("again"), 5, "AGAIN");
  ASSERT_TRUE(platform::os::write_file(path, text));
  record.name = "third";
  VV_File third(path.c_str());
  EXPECT_FALSE(test_support::write_document(third, record));
  EXPECT_TRUE(third.changed_since_read());
  EXPECT_EQ(contents(path), text);
}

// Another program changes the entry at the document's name after it was
// read: a link put in place of the file, the link it was opened through aimed
// at another file, a file in place of that link. The save asks (changed since
// read) and, on Replace, puts the document at the name: it never writes
// through a link into a file that was never read. A document opened through
// a link that still names its file is saved into that file, the link kept.
TEST(VV_File_save, AnEntryPutAtTheDocumentsNameSinceItWasReadIsAChangeAndNoLinkIsWrittenThrough) {
  namespace fs = std::filesystem;
  enum class Opened { as_file, through_link };
  enum class Then { nothing, link_to_victim, file_in_place };
  const struct {
    const char *what;
    Opened opened;
    Then then;
  } cases[] = {
      {"a file, then a link to another file at its name", Opened::as_file, Then::link_to_victim},
      {"through a link, left as it was", Opened::through_link, Then::nothing},
      {"through a link, then the link aimed at another file", Opened::through_link, Then::link_to_victim},
      {"through a link, then a file in the link's place", Opened::through_link, Then::file_in_place},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    test_support::Temporary_folder folder;
    const std::string victim = folder.write("victim.txt", "MY FILE\n");
    const std::string real = folder.write("real.VD_soil", "[soil]\nname=read\n");
    const std::string name = c.opened == Opened::through_link ? folder / "link.VD_soil" : real;
    if (c.opened == Opened::through_link) fs::create_symlink(real, name);
    Soil_record record;
    ASSERT_TRUE(VV_File(name.c_str()).get(record));
    record.name = "new";
    fs::remove(name);
    if (c.then == Then::nothing && c.opened == Opened::through_link) fs::create_symlink(real, name);
    if (c.then == Then::link_to_victim) fs::create_symlink(victim, name);
    if (c.then == Then::file_in_place) folder.write("link.VD_soil", "[soil]\nname=theirs\n");
    const std::string real_before = contents(real);

    VV_File first(name.c_str());
    std::ostringstream errors;
    first.set_errors(errors);
    const bool saved = test_support::write_document(first, record);
    EXPECT_EQ(contents(victim), "MY FILE\n");
    if (c.then == Then::nothing) {
      ASSERT_TRUE(saved) << errors.str();
      EXPECT_TRUE(fs::is_symlink(name));
      EXPECT_NE(contents(real).find("name=new\n"), std::string::npos);
      // Its next save, after its own, is no change of another's.
      record.name = "again";
      ASSERT_TRUE(test_support::write_document(name, record));
      EXPECT_TRUE(fs::is_symlink(name));
      EXPECT_NE(contents(real).find("name=again\n"), std::string::npos);
      continue;
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(first.changed_since_read());
    EXPECT_NE(errors.str().find(name), std::string::npos) << errors.str();
    EXPECT_EQ(fs::is_symlink(name), c.then == Then::link_to_victim);

    VV_File replacing(name.c_str());
    replacing.set_replace_changed_file(true);
    ASSERT_TRUE(test_support::write_document(replacing, record)) << replacing.failure();
    EXPECT_EQ(contents(victim), "MY FILE\n");
    EXPECT_TRUE(S_ISREG(status_of(name).st_mode));
    const std::string saved_text = contents(name);
    EXPECT_NE(saved_text.find("name=new\n"), std::string::npos) << saved_text;
    EXPECT_EQ(saved_text.find("MY FILE"), std::string::npos) << saved_text;
    if (name != real) {
      EXPECT_EQ(contents(real), real_before);
    }
    // The document now at the name is the one the next save compares with.
    record.name = "again";
    ASSERT_TRUE(test_support::write_document(name, record));
    EXPECT_NE(contents(name).find("name=again\n"), std::string::npos);
  }
}

TEST(VV_File_save, ValuesReadBackAsWrittenOrTheSaveIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::string value;
    bool refused;
  } cases[] = {
      {"a #b", true},        // the reader takes "#" as the start of a comment
      {"#start", true},      //
      {"line\nend", true},   // a line end
      {"; note", false},     // ";" inside a value is text
      {"a=b", false},        // the first "=" ends the key
      {"  leading", false},  // blanks after "=" are the value's
      {"Sm\xC3\xB8rrebr\xC3\xB8"
       "d",
       false},  // a non-ASCII letter
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    test_support::Temporary_folder folder;
    const std::string before = "[soil]\nname=old\n";
    const std::string path = folder.write("soil.VD_soil", before);
    Soil_record record;
    ASSERT_TRUE(VV_File(path.c_str()).get(record));
    record.name = c.value;
    VV_File file(path.c_str());
    std::ostringstream errors;
    file.set_errors(errors);
    EXPECT_EQ(test_support::write_document(file, record), !c.refused);
    if (c.refused) {
      EXPECT_EQ(contents(path), before);
      EXPECT_NE(file.failure().find("name"), std::string::npos) << file.failure();
      EXPECT_NE(errors.str().find(path), std::string::npos) << errors.str();
      continue;
    }
    Soil_record again;
    ASSERT_TRUE(VV_File(path.c_str()).get(again));
    EXPECT_EQ(again.name, c.value);
  }
}

// A file whose content get refused (binary data) is no document read, even
// where get answers true for any file it opens: a save of the record writes
// it whole instead of taking the bytes on disk for the document's own.
TEST(VV_File_save, AFileWhoseContentWasRefusedIsNoDocumentRead) {
  using namespace std::string_literals;
  test_support::Temporary_folder folder;
  const std::string binary = "[soil]\nname=Cl\0ay\npH=6.5\n"s;
  const std::string path = folder.write("soil.VD_soil", binary);
  Soil_record record;
  VV_File file(path.c_str());
  file.set_success_once_open(true);
  std::ostringstream errors;
  file.set_errors(errors);
  ASSERT_TRUE(file.get(record));
  ASSERT_TRUE(file.refused_content());
  EXPECT_FALSE(record.ref_state_as_read().seen);
  EXPECT_TRUE(record.ref_state_as_read().file.empty());

  ASSERT_TRUE(test_support::write_document(file, record));
  const std::string saved = contents(path);
  EXPECT_EQ(saved.find('\0'), std::string::npos);
  EXPECT_NE(saved.find("[soil]\n"), std::string::npos) << saved;
}

// A record read only to be followed gets the values a reading for an
// editor gets, and no save of it writes anything (the file stays as it was,
// by whatever file it is saved through).
TEST(VV_File_save, ARecordReadOnlyToBeFollowedHoldsTheValuesAndIsNeverSaved) {
  test_support::Temporary_folder folder;
  const std::string document = "[soil]\nname=Loam\npH=6.5\n";
  const std::string path = folder.write("soil.VD_soil", document);
  for (const bool keep_structure : {false, true}) {
    SCOPED_TRACE(keep_structure ? "structure kept" : "structure deleted");
    Soil_record edited, followed;
    ASSERT_TRUE(VV_File(path.c_str(), keep_structure).get(edited));
    VV_File file(path.c_str(), keep_structure);
    file.read_for_use_only();
    std::ostringstream errors;
    file.set_errors(errors);
    ASSERT_TRUE(file.get(followed));
    EXPECT_EQ(followed.name, edited.name);
    EXPECT_EQ(followed.pH, edited.pH);
    EXPECT_TRUE(followed.ref_state_as_read().file.empty());

    followed.name = "Clay";
    EXPECT_FALSE(test_support::write_document(file, followed));
    EXPECT_EQ(file.failure(), "was read to be followed, not edited");
    EXPECT_NE(errors.str().find(path + " is not saved: it was read to be followed"), std::string::npos) << errors.str();
    VV_File other((folder / "other.VD_soil").c_str());
    other.set_errors(errors);
    EXPECT_FALSE(test_support::write_document(other, followed));
    EXPECT_EQ(other.failure(), "was read to be followed, not edited");
    EXPECT_FALSE(std::filesystem::exists(folder / "other.VD_soil"));
    EXPECT_EQ(contents(path), document);
  }
  // A reading of its own, even one that finds no file, makes the record one a
  // save may write again.
  Soil_record record;
  VV_File followed_file(path.c_str());
  followed_file.read_for_use_only();
  ASSERT_TRUE(followed_file.get(record));
  EXPECT_FALSE(VV_File((folder / "absent.VD_soil").c_str()).get(record));
  record.name = "Silt";
  EXPECT_TRUE(test_support::write_document(folder / "silt.VD_soil", record));
  EXPECT_NE(contents(folder / "silt.VD_soil").find("name=Silt"), std::string::npos);
}

TEST(VV_File_save, AChangedSaveKeepsTheDocumentsOwnLinesAndLineEnds) {
  test_support::Temporary_folder folder;
  const std::string document =
      "; about this soil\r\n[soil]\r\nname=Loam\r\n; my note\r\n# hash\r\nbare line\r\n\r\npH=6.5\r\n"
      "[mine]\r\nkey=1.50\r\n# the end\r\n";
  const std::string path = folder.write("soil.VD_soil", document);
  Soil_record record;
  record.set_preserve_unexpected_entries(true);
  ASSERT_TRUE(VV_File(path.c_str()).get(record));
  record.name = "Clay";
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  const std::string saved = contents(path);
  for (const char *kept : {"; about this soil\r\n[soil]\r\n",
                           "name=Clay\r\n; my note\r\n# hash\r\nbare line\r\n\r\npH=", "key=1.50\r\n# the end\r\n"})
    EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\n" << saved;
  for (std::size_t at = saved.find('\n'); at != std::string::npos; at = saved.find('\n', at + 1))
    EXPECT_EQ(saved[at - 1], '\r') << saved;

  // A second save with the same values writes the same bytes: the lines are
  // not added again.
  const std::string first = saved;
  record.name = "Sand";
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  record.name = "Clay";
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  EXPECT_EQ(contents(path), first);

  // Saved under a new name, the document takes its lines and line ends along.
  const std::string copy = folder / "copy.VD_soil";
  VV_File save_as(copy.c_str());
  save_as.keep_unexpected_entries_of(path);
  ASSERT_TRUE(test_support::write_document(save_as, record));
  EXPECT_EQ(contents(copy), first);
}

}  // namespace
