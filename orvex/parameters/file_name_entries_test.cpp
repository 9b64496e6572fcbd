#include "orvex/parameters/file_name_entries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_checked_entry.h"
#include "orvex/parameters/vv_filename_entry.h"

namespace {

class Scenario_like : public ORVEX::Data_record {
public:
  Scenario_like() : ORVEX::Data_record("scenario") {}
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::Data_record::expect_structure(for_write);
    set_current_section("parameter_filenames");
    expect_int32("LBF_ID", LBF_ID);
    expect_string("location", location, 255);
    expect_directory_entry_name("soil", soil, 128);
    set_current_section("output");
    ORVEX::expect_bounded_directory_entry_name(*this, "report_format", report_format, 128);
    set_current_section("older");
    expect_filename("template", template_file, 128);
    ORVEX::expect_bounded_filename(*this, "bounded", bounded, 128);
    return result;
  }
  int32_t LBF_ID = 0;
  std::string location;
  ORVEX::OS::Directory_entry_name_concrete soil, report_format;
  legacy::ORVEX::File_name template_file, bounded;
};

TEST(file_name_entry_places, AreTheEntriesDeclaredAsFileOrFolderNamesAndNoOther) {
  Scenario_like record;
  record.expect_structure(false);
  const std::set<std::string> expected{"parameter_filenames\nsoil", "output\nreport_format", "older\ntemplate",
                                       "older\nbounded"};
  EXPECT_EQ(ORVEX::file_name_entry_places(record), expected);
}

}  // namespace
