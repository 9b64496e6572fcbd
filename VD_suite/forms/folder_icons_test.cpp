// The folder icons the suite installs (VD_suite/icons, into the suite's Icons
// folder), read by the toolkit's own icon reader as a desktop reads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/layout_controls.h"

namespace {

namespace fs = std::filesystem;

TEST(Folder_icons, EachBundledIconReadsAsAnIconOfThirtyTwoOrSixteenPixels) {
  platform::forms::ensure_application();
  std::set<std::string> icons;
  for (const auto &entry : fs::directory_iterator(fs::path(SUITE_SOURCE_DIR) / "VD_suite/icons"))
    if (entry.path().extension() == ".ico") icons.insert(entry.path().string());
  EXPECT_EQ(icons.size(), 13u);  // one per folder kind of the explorer's context table
  for (const std::string &icon : icons) {
    platform::forms::Image image;
    ASSERT_TRUE(image.load(icon)) << icon;
    EXPECT_TRUE(image.picture_width() == 32 || image.picture_width() == 16) << icon << image.picture_width();
    EXPECT_EQ(image.picture_height(), image.picture_width()) << icon;
  }
  // A file that is no icon is not read as one: the check can fail.
  platform::forms::Image not_an_icon;
  EXPECT_FALSE(not_an_icon.load(std::string(SUITE_SOURCE_DIR) + "/VD_suite/icons/make_icons.py"));
}

}  // namespace
