/*
 * Checks that the legacy description writes its label after the caller's text and gives its
 * extension as a wide key only.
 */
#include "orvex/OS/legacy_file_type_description.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using legacy::ORVEX::OS::File_type_description;

TEST(legacy_File_type_description, DialogTextIsAppendedAndTheExtensionIsTheWideKey) {
  const File_type_description format("FMT", "Report format", "*.FMT");
  // The text put in beforehand shows whether dialog_text appends or overwrites.
  std::string text = "Files: ";
  EXPECT_STREQ(format.dialog_text(text), "Files: Report format(*.FMT)|*.FMT");

  const File_type_description no_caption("FMT", "", "*.FMT");
  std::string bare;
  EXPECT_STREQ(no_caption.dialog_text(bare), "(*.FMT)|*.FMT");

  std::wstring wide_key;
  EXPECT_STREQ(format.key_wstring(wide_key), L"FMT");
  std::string narrow_key;
  EXPECT_STREQ(format.key_string(narrow_key), "");
  EXPECT_TRUE(format.is_key_wstring(L"FMT"));
}

}  // namespace
