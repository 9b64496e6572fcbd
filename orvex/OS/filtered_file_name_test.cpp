/*
 * Checks how a default extension, caption and filter shape a file name and its descriptions. Cases
 * that depend on whether a file exists work in a temporary folder, the rest use plain names.
 * Labels and composed names are appended to the caller's text, so the checks start from empty
 * strings.
 */
#include "orvex/OS/filtered_file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::Filtered_file_name;
using ORVEX::OS::File_type_description;

std::wstring full_composition(const Filtered_file_name &name) {
  std::wstring text;
  return name.append_full_name_to(text);
}

std::string default_extension(const Filtered_file_name &name) {
  std::string text;
  return name.get_default_extension(text);
}

TEST(Filtered_file_name, MissingFileTakesTheDefaultExtension) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "noname";
  const Filtered_file_name name(path.c_str(), "sil", "Soil file", "*.sil");
  // The narrow text stays as typed; only the extension and the composed name gain "sil".
  EXPECT_STREQ(name.c_str(), path.c_str());
  const std::wstring composed = full_composition(name);
  // "/noname.sil" is 11 characters long; the folder part in front of it is left out of the
  // comparison.
  EXPECT_EQ(composed.substr(composed.size() - 11), L"/noname.sil");
  EXPECT_EQ(name.get_extension(), L"sil");
  EXPECT_EQ(default_extension(name), "sil");
  // The fatal check stops the test before get_at(0) is dereferenced on an empty list.
  ASSERT_EQ(name.get_file_types().count(), 1u);
  std::string label;
  EXPECT_STREQ(name.get_file_types().get_at(0)->label_string(label), "Soil file(*.sil)|*.sil");
}

TEST(Filtered_file_name, ExistingFileKeepsItsExtension) {
  test_support::Temporary_folder folder;
  const std::string sil = folder.write("data/field.sil", "x");
  const std::string txt = folder.write("data/field.txt", "x");
  const std::string missing_txt = folder / "data/other.txt";
  struct Case {
    std::string path;
    const wchar_t *extension;
  };
  // The two existing files keep sil and txt; the missing other.txt changes to sil although it was
  // typed with txt.
  for (const Case &c : {Case{sil, L"sil"}, Case{txt, L"txt"}, Case{missing_txt, L"sil"}}) {
    SCOPED_TRACE(c.path);
    const Filtered_file_name name(c.path.c_str(), "sil", nullptr, nullptr);
    EXPECT_EQ(name.get_extension(), c.extension);
    EXPECT_STREQ(name.c_str(), c.path.c_str());
  }
}

TEST(Filtered_file_name, DefaultsWithoutExtensionCaptionOrFilter) {
  // With a null extension "fmt" comes from the name, and the null filter becomes "*.fmt".
  const Filtered_file_name format("report.fmt", nullptr, "Report format", nullptr);
  EXPECT_EQ(default_extension(format), "fmt");
  std::string label;
  EXPECT_STREQ(format.get_file_types().get_at(0)->label_string(label), "Report format(*.fmt)|*.fmt");

  // A default extension alone registers no description.
  const Filtered_file_name plain("report.fmt", "fmt", nullptr, nullptr);
  EXPECT_TRUE(plain.get_file_types().is_empty());
  EXPECT_EQ(default_extension(plain), "***");

  const Filtered_file_name empty(nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ(empty.c_str(), "");
  EXPECT_EQ(default_extension(empty), "***");
}

TEST(Filtered_file_name, DefaultCaptionIsTheFirstDescriptionsCaption) {
  std::string caption;
  EXPECT_EQ(ORVEX::Filtered_file_name("a", "DBF", "Polygon attribute table", "*.DBF").get_default_caption(caption),
            "Polygon attribute table");
  EXPECT_EQ(ORVEX::Filtered_file_name("a", "DBF", nullptr, nullptr).get_default_caption(caption), "*");
}

TEST(File_type_description, LabelAndKey) {
  const File_type_description no_caption("sil", "", "*.sil");
  std::string label;
  EXPECT_STREQ(no_caption.label_string(label), "(*.sil)|*.sil");
  EXPECT_TRUE(no_caption.is_key_wstring(L"sil"));
  EXPECT_FALSE(no_caption.is_key_wstring(L"SIL"));

  Filtered_file_name kinds("x", "crp", "Crop", "*.crp");
  kinds.add_file_type("sil", "Soil", "*.sil");
  // The second description is found by its extension, so the lookup reaches past the default one.
  const auto *found = dynamic_cast<const File_type_description *>(kinds.get_file_types().find_wstring(L"sil"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->caption, L"Soil");
  EXPECT_EQ(ORVEX::OS::Extension("gz"), L"gz");
}

}  // namespace
