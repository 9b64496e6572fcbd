/*
 * Checks the list of recent documents against readers other than the code under test: Python's XML
 * parser and GLib's bookmark code, both run as separate programs. Each test points XDG_DATA_HOME
 * at a temporary folder, so the user's own list is not touched. The tests cover adding and marking
 * again, refusing a damaged list, and the order and filtering of what is read.
 */
#include "platform/forms/recent_documents.h"

#include <gtest/gtest.h>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// The bookmarks of the list as an outside XML reader sees them: one line
// "href count application" per application entry.
std::string bookmarks_of(const std::string &list) {
  // The script looks elements up by namespace address, not by prefix, so it also proves that the
  // prefixes are declared in the written file. The final True says that the added stamp is there.
  const char *script =
      "import sys, xml.etree.ElementTree as T\n"
      "ns = {'b': 'http://www.freedesktop.org/standards/desktop-bookmarks',"
      " 'm': 'http://www.freedesktop.org/standards/shared-mime-info'}\n"
      "for mark in T.parse(sys.argv[1]).getroot().findall('bookmark'):\n"
      "    for app in mark.findall('info/metadata/b:applications/b:application', ns):\n"
      "        mime = mark.find('info/metadata/m:mime-type', ns).get('type')\n"
      "        print(mark.get('href'), app.get('count'), app.get('name'), mime, bool(mark.get('added')))\n";
  // With -c, Python puts the first argument after the script in sys.argv[1], which is the list's
  // path.
  const test_support::Program_output result =
      test_support::run_program({"/usr/bin/python3", "-c", script, list}, {.merge = true, .file = {}});
  // Does not stop the helper: the output is still returned, and shown if the script failed.
  EXPECT_EQ(result.status, 0) << result.output;
  return result.output;
}

TEST(Recent_documents, AddedThenMarkedAgainAndOtherEntriesKept) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  // Neither data nor data/share exists yet, so the first add has to make both folders.
  environment.set("XDG_DATA_HOME", (folder.path() / "data/share").string());
  const std::string list = platform::forms::recent_documents_file();
  EXPECT_EQ(list, (folder.path() / "data/share/recently-used.xbel").string());
  ASSERT_TRUE(platform::forms::add_recent_document("/work/a b/x.VD_soil", "editor", "text/plain"));
  // The space in the path must be stored as %20, and a first use counts as 1.
  EXPECT_EQ(bookmarks_of(list), "file:///work/a%20b/x.VD_soil 1 editor text/plain True\n");
  // The same path and application again must raise the count to 2 without a second bookmark.
  ASSERT_TRUE(platform::forms::add_recent_document("/work/a b/x.VD_soil", "editor", "text/plain"));
  // A different file and application, to show that the first bookmark keeps its count of 2.
  ASSERT_TRUE(platform::forms::add_recent_document("/work/y.VD_crop", "other", "text/plain"));
  EXPECT_EQ(bookmarks_of(list),
            "file:///work/a%20b/x.VD_soil 2 editor text/plain True\nfile:///work/y.VD_crop 1 other text/plain True\n");
}

TEST(Recent_documents, ADamagedListIsLeftAlone) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder.path().string());
  // The bookmark tag is never closed, so the text does not parse as XML.
  const std::string list = folder.write("recently-used.xbel", "<xbel><bookmark");
  EXPECT_FALSE(platform::forms::add_recent_document("/work/x.VD_soil", "editor", "text/plain"));
  // A refused add must leave the file as it was, to the byte.
  EXPECT_EQ(test_support::read_file(list), "<xbel><bookmark");
}

// GLib's bookmark-file code on a list (the desktop's own reader and writer).
test_support::Program_output glib_bookmarks(const std::vector<std::string> &arguments) {
  // TESTDATA_DIR is a macro that must be defined when this test is compiled.
  std::vector<std::string> argv{"/usr/bin/python3", std::string(TESTDATA_DIR) + "/glib_bookmarks.py"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return test_support::run_program(argv, {.merge = true, .file = {}});
}

TEST(Recent_documents, ListsAsTheDesktopWritesThemGiveTheirLocalFilesLastUsedFirst) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder.path().string());
  const std::string list = platform::forms::recent_documents_file();
  // Addresses and stamps alternate, and are deliberately out of order: the web address has the
  // latest stamp, 1700000300, yet must not appear. Of the local files soil has 1700000200, plots
  // 1700000000 and the accented name 1600000000, which gives the order expected below.
  const auto written = glib_bookmarks({"write", list, "file:///home/user/a%20b/plots.FMT", "1700000000",
                                       "https://example.org/web.FMT", "1700000300", "file:///home/user/soil.VD_soil",
                                       "1700000200", "file:///home/user/%C3%A9t%C3%A9.FMT", "1600000000"});
  ASSERT_EQ(written.status, 0) << written.output;
  EXPECT_EQ(platform::forms::recent_documents(),
            (std::vector<std::string>{"/home/user/soil.VD_soil", "/home/user/a b/plots.FMT",
                                      "/home/user/\xC3\xA9t\xC3\xA9.FMT"}));
  // What we add reads in GLib, the other entries kept, and comes first.
  ASSERT_TRUE(platform::forms::add_recent_document("/work/new.FMT", "editor", "text/plain"));
  // GLib reports the bookmarks in file order, so the new one, appended to the root, comes last
  // here.
  const auto read = glib_bookmarks({"read", list});
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(read.output,
            "file:///home/user/a%20b/plots.FMT\nhttps://example.org/web.FMT\nfile:///home/user/soil.VD_soil\n"
            "file:///home/user/%C3%A9t%C3%A9.FMT\nfile:///work/new.FMT\n");
  // The same file comes first in our reading, since it was stamped with the current time and the
  // others carry older stamps.
  EXPECT_EQ(platform::forms::recent_documents().front(), "/work/new.FMT");
}

TEST(Recent_documents, AMissingOrDamagedListHoldsNoFiles) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder.path().string());
  // The folder is still empty at this point, so this is the case of the missing list.
  EXPECT_TRUE(platform::forms::recent_documents().empty());
  // Four texts: nothing at all, a tag cut short, a wrong root element, and a good list behind a
  // byte order mark. In the last, "soon" is no date and the other bookmarks have no stamp, so they
  // stay in list order; the second /a is a duplicate and the bookmark without href is skipped,
  // leaving /a and /b.
  for (const char *text : {"", "<xbel><bookmark href=\"file:///a\"", "<other><bookmark href=\"file:///a\"/></other>",
                           "\xEF\xBB\xBF<?xml version=\"1.0\"?><xbel><bookmark href=\"file:///a\" visited=\"soon\"/>"
                           "<bookmark href=\"file:///b\"/><bookmark href=\"file:///a\"/><bookmark/></xbel>"}) {
    folder.write("recently-used.xbel", text);
    const auto files = platform::forms::recent_documents();
    // Only the last text contains the closing xbel tag, which tells the readable list from the
    // three that must give no files.
    if (std::string(text).find("</xbel>") == std::string::npos)
      EXPECT_TRUE(files.empty()) << text;
    else
      EXPECT_EQ(files, (std::vector<std::string>{"/a", "/b"}));  // each once; unreadable stamps in list order
  }
}

}  // namespace
