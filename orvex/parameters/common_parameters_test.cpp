/*
 * Checks the common header by reading and writing small files in a temporary folder, and by
 * declaring a record without any file. The cases cover the date conversion, the build date stamped
 * on a save, values the file does not mention, a long description and a record that replaces the
 * base declarations. Soil_record supplies a full derived record, Bare_record a minimal one.
 */
#include "orvex/parameters/common_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::VV_File;
using test_records::Soil_record;

TEST(Common_parameters, ReadsTheCompilersDateForm) {
  struct Case {
    const char *text;
    int32_t code;
  };
  // The cases cover a day padded with a second blank ("Dec  8"), the first day of a year, and day
  // 366 of a leap year.
  for (const Case &c : {Case{"Jul 11 2022", 2022192}, Case{"Dec  8 2026", 2026342}, Case{"Jan  1 2000", 2000001},
                        Case{"Dec 31 2024", 2024366}}) {
    EXPECT_EQ(Common_parameters::date_code_of_compiler_date(c.text), c.code) << c.text;
  }
  const Common_parameters header(5);
  EXPECT_EQ(header.build_date.get_date32(), Common_parameters::date_code_of_compiler_date(program_build_date_text()));
  // Rules out the code 0 of an unreadable text, which the comparison above would accept if both
  // sides failed alike.
  EXPECT_GT(header.build_date.get_date32(), 2000000);
  EXPECT_EQ(header.get_code(), 5);
  EXPECT_EQ(header.program_date.get_date32(), 0);
}

TEST(Common_parameters_data_record, WritesTheHeaderAndRecordsTheBuildDate) {
  test_support::Temporary_folder folder;
  const std::string path =
      folder.write("soil.VD_soil", "[soil]\ndescription=Clay loam\n[version]\ncode=5\nprogram=1999001\n");
  Soil_record record;
  // Leaves the layers out on both the writing and the reading side, so the two records declare the
  // same structure.
  record.with_layers = false;
  VV_File file(path.c_str());
  ASSERT_TRUE(file.get(record));
  EXPECT_EQ(record.get_description(), "Clay loam");
  EXPECT_EQ(record.version_code, 5u);
  EXPECT_EQ(record.program_date.get_date32(), 1999001);

  // Saved under another name (a save in place that changes nothing writes
  // nothing).
  const std::string saved = folder.path() / "saved.VD_soil";
  VV_File saved_file(saved.c_str());
  ASSERT_TRUE(test_support::write_document(saved_file, record));
  Soil_record read_back;
  read_back.with_layers = false;
  ASSERT_TRUE(saved_file.get(read_back));
  // The date read was 1999001; the saved file must hold the build date that set_start put in its
  // place.
  EXPECT_EQ(read_back.program_date.get_date32(), record.build_date.get_date32());
  const std::string written = test_support::read_file(saved).value_or("");
  // rfind with position 0 matches at the very start of the text, so this also proves that the
  // primary section comes first. The name was not in the source file, yet its line is written,
  // empty.
  EXPECT_EQ(written.rfind("[soil]\ndescription=Clay loam\nname=\n", 0), 0u) << written;
  EXPECT_NE(written.find("\n\n[version]\ncode=5\nprogram=" + std::to_string(record.build_date.get_date32()) +
                         "\n\n[options]\n"),
            std::string::npos)
      << written;
}

TEST(Common_parameters_data_record, AFileWithoutVersionLeavesTheHeaderValues) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("soil.VD_soil", "[soil]\nname=plain\n");
  Soil_record record;
  // Values unlike the defaults (0 for both), so that a reading that reset them would show.
  record.version_code = 9;
  record.program_date.set_date32(2010100);
  ASSERT_TRUE(VV_File(path.c_str()).get(record));
  EXPECT_EQ(record.name, "plain");
  EXPECT_EQ(record.version_code, 9u);
  EXPECT_EQ(record.program_date.get_date32(), 2010100);
}

TEST(Common_parameters_data_record, ADescriptionLongerThanItsWidthIsKeptWhole) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "soil.VD_soil";
  Soil_record record;
  // 304 characters against the declared width of 255; the tail " end" would reveal a cut.
  record.description = std::string(300, 'd') + " end";
  ASSERT_TRUE(test_support::write_document(path.c_str(), record));
  Soil_record read_back;
  ASSERT_TRUE(VV_File(path.c_str()).get(read_back));
  EXPECT_EQ(read_back.description, record.description);
}

// Declares its own entry without calling the base declarations.
class Bare_record : public Common_parameters_data_record {
public:
  Bare_record() : Common_parameters_data_record(0, "bare") {}
  bool setup_parameters(ORVEX::Data_record &record, bool) override {
    record.expect_int32("value", value);
    return true;
  }
  int32_t value = 3;
};

TEST(Common_parameters_data_record, ARecordThatSkipsTheBaseDeclarationsHasNoDescription) {
  Bare_record record;
  // Called directly, so the structure is tested without a reading or a save.
  EXPECT_TRUE(record.expect_structure(true));
  EXPECT_TRUE(record.has_structure());
  const ORVEX::VV_Section *primary = record.find_section("bare");
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(primary->find_entry("description"), nullptr);
  EXPECT_NE(primary->find_entry("value"), nullptr);
  ASSERT_NE(record.find_section("version"), nullptr);
  // The version entries come from expect_structure itself, so overriding setup_parameters does not
  // remove them.
  EXPECT_NE(record.find_section("version")->find_entry("program"), nullptr);
}

}  // namespace
