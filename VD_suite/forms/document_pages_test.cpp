/*
 * Checks the document pages against real files in a temporary folder: that loading alone writes
 * nothing, that edits reach the disk, and that an address is offered and opened just for http and
 * https. The fixture replaces the opener with one that records each address, so no browser is
 * started.
 */
#include "VD_suite/forms/document_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/os/testdata/temporary_folder.h"

namespace VD_suite {
namespace {

using test_support::read_file;

class Document_pages_test : public ::testing::Test {
protected:
  // The suite-wide setup runs before any fixture object is made, so the application exists when
  // the host and pages members build their controls.
  static void SetUpTestSuite() { platform::forms::ensure_application(); }
  void SetUp() override {
    pages.open_address = [this](const std::string &address) {
      opened.push_back(address);
      return true;
    };
  }
  test_support::Temporary_folder folder;
  Tparameter_file_form host;
  Document_pages pages;
  std::vector<std::string> opened;
};

TEST_F(Document_pages_test, NotesAreShownBeforeTheyCanBeSavedOver) {
  const std::string notes = folder.write("project/notes.txt", "Irrigated plots, 2019 to 2021.\n");
  folder.write("project/status.txt", "Run 3 of 4\n");
  pages.attach(host, folder / "project", "");
  EXPECT_EQ(pages.memo_notes.text(), "Irrigated plots, 2019 to 2021.\n");
  EXPECT_EQ(pages.status_memo.text(), "Run 3 of 4\n");
  std::string error;
  ASSERT_TRUE(pages.save_changes(error));  // unchanged: left alone
  EXPECT_EQ(*read_file(notes), "Irrigated plots, 2019 to 2021.\n");
  pages.memo_notes.set_text("Irrigated plots, 2019 to 2022.");
  ASSERT_TRUE(pages.save_changes(error)) << error;
  EXPECT_EQ(*read_file(notes), "Irrigated plots, 2019 to 2022.");
  // A new project's notes make its folder.
  Document_pages fresh;
  // The folder does not exist yet, so attach finds nothing to load and save_changes has to make
  // it.
  fresh.attach(host, folder / "new", "");
  fresh.memo_notes.set_text("first");
  ASSERT_TRUE(fresh.save_changes(error));
  EXPECT_EQ(*read_file(folder / "new/notes.txt"), "first");
}

TEST_F(Document_pages_test, TheDetailsAddressOpensOnlyOnRequestAndOnlyOnTheWeb) {
  folder.write("project/details.htm", "<html><body>Local</body></html>");
  struct Case {
    const char *address;
    bool offered;
  };
  const Case cases[] = {{"https://example.org/project.htm", true},
                        {"http://example.org/p", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"", false}};
  for (const Case &test : cases) {
    Document_pages page;
    // The copied opener still captures the fixture, so this page's addresses land in opened too.
    page.open_address = pages.open_address;
    opened.clear();
    page.attach(host, folder / "project", test.address);
    EXPECT_TRUE(opened.empty()) << test.address;      // nothing opened by itself
    EXPECT_TRUE(page.details_html_viewer.visible());  // the local page is shown
    EXPECT_EQ(page.button_open_details_URL.visible(), test.offered) << test.address;
    // For a refused address this is false before the opener is reached, which the empty list below
    // confirms.
    EXPECT_EQ(page.open_details_URL(), test.offered) << test.address;
    EXPECT_EQ(opened.size(), test.offered ? 1u : 0u);
  }
}

}  // namespace
}  // namespace VD_suite
