/*
 * Checks how names are split, composed and qualified by text, nearly all of it without touching
 * the disk; one test uses a temporary folder because a derived parent gets its type from the
 * engine. The table tests build one name per row and stream the row's text into the failure
 * message, so that a failing row can be told from the others.
 */
#include "orvex/OS/directory_entry_name_logical.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/OS/file_system_engine.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::Directory_entry_name_logical;
namespace Logical = ORVEX::OS::Logical_component;

// Turns a null parent into the text "(none)", so that one table column can hold both a parent's
// text and its absence.
std::wstring parent_text(const ORVEX::OS::Directory_entry_name &name) {
  const ORVEX::OS::Directory_entry_name *parent = name.get_parent_directory_name();
  return parent ? parent->w_str() : L"(none)";
}

// Without a '/' the last '\' cuts instead, as in "C:\data\farm.sr". In "out/a..b" the last dot
// follows another one, so the whole "a..b" stays the name. "/farm.st" has "/" as its parent, not
// none.
TEST(Directory_entry_name_logical, SplitsByTheLastSlashAndGivesDottedNamesNoExtension) {
  struct Case {
    const wchar_t *text, *parent, *name, *extension;
  };
  const Case cases[] = {
      {L"C:\\data/sub\\farm.sr", L"C:\\data", L"sub\\farm", L"sr"},  // the last '/' wins over a later '\'
      {L"C:\\data\\farm.sr", L"C:\\data", L"farm", L"sr"},
      {L"/home/user/.profile", L"/home/user", L".profile", L""},
      {L"out/a..b", L"out", L"a..b", L""},
      {L"farm.st", L"(none)", L"farm", L"st"},
      {L"/farm.st", L"/", L"farm", L"st"},
  };
  for (const Case &c : cases) {
    const Directory_entry_name_logical name(c.text);
    EXPECT_EQ(parent_text(name), c.parent) << c.text;
    EXPECT_EQ(name.get_name(), c.name) << c.text;
    EXPECT_EQ(name.get_extension(), c.extension) << c.text;
  }
  // The older names split the first case at the backslash.
  EXPECT_EQ(Directory_entry_name_concrete(L"C:\\data/sub\\farm.sr").get_name(), L"farm");
}

TEST(Directory_entry_name_logical, KeepsQuotesAndLeavesTheParentsTypeToTheEngine) {
  Directory_entry_name_logical name("x");
  name.set_cstr("\"my farm.st\"");
  EXPECT_STREQ(name.c_str(), "\"my farm.st\"");
  EXPECT_EQ(name.get_name(), L"\"my farm");
  const test_support::Temporary_folder folder;
  // A derived parent is no directory until the engine says so.
  const Directory_entry_name_logical missing((folder.path() / "no_such_folder" / "x.sr").string());
  // Ends the test on a null parent, which the next line would dereference.
  ASSERT_NE(missing.get_parent_directory_name(), nullptr);
  EXPECT_NE(missing.get_parent_directory_name()->get_type(), ORVEX::OS::entry_type_directory);
  // The file x.sr is not created here: the type asked for is that of its parent, and that folder
  // does exist.
  const Directory_entry_name_logical present((folder.path() / "x.sr").string());
  EXPECT_EQ(present.get_parent_directory_name()->get_type(), ORVEX::OS::entry_type_directory);
}

TEST(Directory_entry_name_logical, ComposesFromParentsComponentsAndExtensions) {
  const Directory_entry_name_logical folder("/data/stations");
  const Directory_entry_name_logical site(folder, "farm", "st");
  EXPECT_STREQ(site.c_str(), "/data/stations/farm.st");
  EXPECT_EQ(parent_text(site), L"/data/stations");
  EXPECT_STREQ(Directory_entry_name_logical(folder, "farm.ZEB").c_str(), "/data/stations/farm.ZEB");

  // The new name lies beside the site, not below it: the parent is taken from the site's own
  // parent, so only "st" changes to "sr".
  const Directory_entry_name_logical series(site, L"sr", ORVEX::OS::entry_type_file);
  EXPECT_STREQ(series.c_str(), "/data/stations/farm.sr");
  EXPECT_EQ(parent_text(series), L"/data/stations");

  // Component bits of this name: name, extension and dot; root, ancestors and parent.
  EXPECT_STREQ(Directory_entry_name_logical(site, Logical::name | Logical::extension | Logical::dot).c_str(),
               "farm.st");
  EXPECT_STREQ(Directory_entry_name_logical(site, Logical::root | Logical::ancestors | Logical::parent).c_str(),
               "/data/stations");
  // The parent bit gives just the parent's own name, "stations"; "/data" would need the root and
  // ancestors bits, and ".st" the extension and dot bits.
  EXPECT_EQ(site.get_logical_components(Logical::parent | Logical::name, L'/'), L"stations/farm");
}

TEST(Directory_entry_name_logical, IsLocatedWhenQualifiedOrBelowADotFolder) {
  struct Case {
    const char *text;
    bool located, dot_parent;
  };
  const Case cases[] = {
      {"/data/farm.st", true, false}, {"./data/farm.st", true, true}, {"../data/farm.st", true, true},
      {"data/farm.st", false, false}, {"farm.st", false, false},
  };
  // A name may be located in two ways: "/data/farm.st" by its root, with no dot parent, and
  // "./data/farm.st" by its dot folder, with no root. "data/farm.st" has neither.
  for (const Case &c : cases) {
    const Directory_entry_name_logical name(c.text);
    EXPECT_EQ(name.has_dot_parent(), c.dot_parent) << c.text;
    EXPECT_EQ(name.is_located(), c.located) << c.text;
  }
}

}  // namespace
