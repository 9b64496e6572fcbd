#include "platform/forms/recent_documents.h"

#include <gtest/gtest.h>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// The bookmarks of the list as an outside XML reader sees them: one line
// "href count application" per application entry.
std::string bookmarks_of(const std::string &list) {
  const char *script =
      "import sys, xml.etree.ElementTree as T\n"
      "ns = {'b': 'http://www.freedesktop.org/standards/desktop-bookmarks',"
      " 'm': 'http://www.freedesktop.org/standards/shared-mime-info'}\n"
      "for mark in T.parse(sys.argv[1]).getroot().findall('bookmark'):\n"
      "    for app in mark.findall('info/metadata/b:applications/b:application', ns):\n"
      "        mime = mark.find('info/metadata/m:mime-type', ns).get('type')\n"
      "        print(mark.get('href'), app.get('count'), app.get('name'), mime, bool(mark.get('added')))\n";
  const test_support::Program_output result =
      test_support::run_program({"/usr/bin/python3", "-c", script, list}, {.merge = true, .file = {}});
  EXPECT_EQ(result.status, 0) << result.output;
  return result.output;
}

TEST(Recent_documents, AddedThenMarkedAgainAndOtherEntriesKept) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", (folder.path() / "data/share").string());
  const std::string list = platform::forms::recent_documents_file();
  EXPECT_EQ(list, (folder.path() / "data/share/recently-used.xbel").string());
  ASSERT_TRUE(platform::forms::add_recent_document("/work/a b/x.VD_soil", "editor", "text/plain"));
  EXPECT_EQ(bookmarks_of(list), "file:///work/a%20b/x.VD_soil 1 editor text/plain True\n");
  ASSERT_TRUE(platform::forms::add_recent_document("/work/a b/x.VD_soil", "editor", "text/plain"));
  ASSERT_TRUE(platform::forms::add_recent_document("/work/y.VD_crop", "other", "text/plain"));
  EXPECT_EQ(bookmarks_of(list),
            "file:///work/a%20b/x.VD_soil 2 editor text/plain True\nfile:///work/y.VD_crop 1 other text/plain True\n");
}

TEST(Recent_documents, ADamagedListIsLeftAlone) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder.path().string());
  const std::string list = folder.write("recently-used.xbel", "<xbel><bookmark");
  EXPECT_FALSE(platform::forms::add_recent_document("/work/x.VD_soil", "editor", "text/plain"));
  EXPECT_EQ(test_support::read_file(list), "<xbel><bookmark");
}

}  // namespace
