/*
 * Checks how Format_option declares its options, derives the file type and interface from a target
 * name and hands them on, in both its forms. The fixture covers the form bound to path
 * discoveries, with a temporary folder as start directory. The prefixed tests need no folder and
 * fill the option directly, through a record entry or from a command line.
 */
#include "orvex/spreadsheet/workbook_format_option.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/command/arguments.h"
#include "orvex/command/command_options_data_source.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Discovery = ORVEX::OS::FS::Path_discovery_cowl;
using Option = ORVEX::Workbook_instantiation::Format_option;

// Holds a target and a format discovery with an option bound to both. The option keeps pointers to
// them, so they are declared before it and destroyed after it.
class Workbook_format_option : public ::testing::Test {
protected:
  void SetUp() override {
    arguments.start_directory =
        ORVEX::OS::Directory_entry_name_concrete(folder.path().string(), ORVEX::OS::entry_type_directory);
    ORVEX::global_arguments = &arguments;
    parameters.entry_kinds = ORVEX::OS::FS::Path_discovery_parameters::kind_files;
    parameters.check_existence = 1;
  }
  // The global pointer leads to a member of this fixture and would dangle after the test if it
  // were not reset.
  void TearDown() override { ORVEX::global_arguments = nullptr; }
  // The target discovery names `file` (absent, so it is the primary entry).
  void name_target(const char *file) {
    target.filename = file;
    target.discover();
  }
  test_support::Temporary_folder folder;
  ORVEX::Arguments arguments;
  ORVEX::OS::FS::Path_discovery_parameters parameters;
  Discovery target{parameters, "target", Discovery::Profile::console};
  Discovery format{parameters, "format", Discovery::Profile::console};
  Option option{target, format};
};

// Each row runs get_end on a discovery and option of its own. An empty file type takes its default
// from the name, and only the Excel default touches the interface: "series.txt" keeps "BIFF3",
// while "station.xls" turns "biff" into "Marlo". With "excel" given, "biff" stays and just gets
// its capitals.
TEST_F(Workbook_format_option, DefaultsFromTheTargetNameAndNormalisedWords) {
  struct Case {
    const char *file, *filetype, *interface, *want_filetype, *want_interface;
  } cases[] = {
      {"station.xls", "", "", "Excel", "Marlo"},
      {"station.xls", "", "biff", "Excel", "Marlo"},  // the file type's default replaces it
      {"station.xls", "excel", "biff", "Excel", "BIFF"},
      {"series.txt", "", "BIFF3", "text", "BIFF3"},
      {"series.dat", "", "", "text", ""},
      {"update.csv", "", "", "text", ""},  // "update" holds "dat"
      {"STATION.XLS", "", "", "", ""},     // letters compared exactly
      {"station.csv", "excel", "Com", "Excel", "Com"},
      {"station.csv", "", "marlo", "", "Marlo"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.filetype + " " + c.interface);
    Discovery named(parameters, "target", Discovery::Profile::console);
    named.filename = c.file;
    named.discover();
    Option choice(named, format);
    choice.filetype = c.filetype;
    choice.interface = c.interface;
    EXPECT_TRUE(choice.get_end());
    EXPECT_EQ(choice.filetype, c.want_filetype);
    EXPECT_EQ(choice.interface, c.want_interface);
  }
}

// The first get_end finds no primary entry and leaves both texts empty, so the second call can
// still fill them in. prefer_Excel is tested before the words "dat" and "txt", so "series.txt"
// becomes Excel here.
TEST_F(Workbook_format_option, PreferExcelAndNoTarget) {
  EXPECT_TRUE(option.get_end());
  EXPECT_EQ(option.filetype, "");
  EXPECT_EQ(option.interface, "");
  EXPECT_FALSE(option.instantiation_arguments().target.has_value()) << "text to standard output";
  name_target("series.txt");
  option.prefer_Excel = true;
  option.get_end();
  EXPECT_EQ(option.filetype, "Excel");
  EXPECT_EQ(option.interface, "Marlo");
  const ORVEX::Workbook_instantiation::Arguments made = option.instantiation_arguments();
  ASSERT_TRUE(made.target.has_value());
  EXPECT_EQ(*made.target, "series.txt");
  EXPECT_EQ(made.format_name, "Excel");
  EXPECT_EQ(made.interface_name, "Marlo");
}

// The discovery is named "target", so the words starting "--target_" go to the section current at
// the call, "options", and the plain words to "main".
TEST_F(Workbook_format_option, DeclaresPrefixedKeysThenPlainOnesInThePrimarySection) {
  ORVEX::Data_record record("main");
  record.set_current_section("options");
  ASSERT_TRUE(option.expect_structure(record));
  // This check has to come before the next line, which changes the current section.
  EXPECT_NE(record.get_current_section()->find_entry("filetype"), nullptr) << "the primary section stays current";
  EXPECT_NE(record.set_current_section("options")->find_entry("--target_filetype"), nullptr);
  EXPECT_NE(record.get_current_section()->find_entry("--target_interface"), nullptr);
  EXPECT_EQ(record.get_current_section()->find_entry("filetype"), nullptr);
  EXPECT_NE(record.set_current_section("main")->find_entry("filetype"), nullptr);
  EXPECT_NE(record.get_current_section()->find_entry("interface"), nullptr);
}

}  // namespace

namespace {

// With an empty prefix the words shrink to "--filename" and its like, and the section is the
// record's primary one, "main".
TEST(Workbook_format_option_prefixed, DeclaresTheThreeOptionsInThePrefixSection) {
  for (const char *prefix : {"target", ""}) {
    ORVEX::Data_record record("main");
    Option option(prefix);
    ASSERT_TRUE(option.expect_structure(record));
    const std::string section = *prefix ? prefix : "main";
    const std::string words = *prefix ? std::string("--") + prefix + "_" : "--";
    ORVEX::VV_Section *declared = record.find_section(section);
    ASSERT_NE(declared, nullptr) << section;
    for (const char *name : {"filename", "filetype", "interface"})
      EXPECT_NE(declared->find_entry(words + name), nullptr) << words << name;
    // The values a command line gives reach the option.
    declared->add_entry(words + "filename", "flows.xls", false);
    option.get_end();
    EXPECT_EQ(option.filename, "flows.xls");
    EXPECT_EQ(option.filetype, "Excel");
    EXPECT_EQ(option.interface, "Marlo");
  }
}

// The rows with a file and no type test the search for "xls". A given type ends that search at
// once, so the other rows test the capitals alone.
TEST(Workbook_format_option_prefixed, NormalisesAsTheChoiceTableSays) {
  struct Case {
    const char *file, *filetype, *interface, *want_filetype, *want_interface;
  } cases[] = {
      {"out.xls", "", "BIFF5", "Excel", "Marlo"},        // the interface is overwritten
      {"OUT.XLS", "", "", "", ""},                       // letters compared exactly
      {"folder.xls/out.txt", "", "", "Excel", "Marlo"},  // "xls" anywhere in the name
      {"out.dat", "", "", "", ""},                       // no text default in this form
      {"", "EXCEL", "biff5", "EXCEL", "biff5"},          // neither corrected
      {"", "excel", "com", "Excel", "COM"},
      {"", "excel", "marlo", "Excel", "Marlo"},
      {"", "text", "biff", "text", "BIFF"},
  };
  for (const Case &c : cases) {
    Option option("target");
    option.filename = c.file;
    option.filetype = c.filetype;
    option.interface = c.interface;
    EXPECT_TRUE(option.get_end());
    EXPECT_EQ(option.filetype, c.want_filetype) << c.file << " " << c.filetype;
    EXPECT_EQ(option.interface, c.want_interface) << c.file << " " << c.interface;
  }
  Option option("target");
  // get_end is not called here: instantiation_arguments takes the fields as they stand, and an
  // empty filename leaves the target unset.
  option.format_filename = "daily.tdf";
  const ORVEX::Workbook_instantiation::Arguments made = option.instantiation_arguments();
  EXPECT_FALSE(made.target.has_value()) << "no file: standard output";
  EXPECT_EQ(made.format_file.value_or(""), "daily.tdf");
}

}  // namespace

namespace {

// A tool's record holding the prefixed options, filled from a command line.
class Tool_record : public ORVEX::Data_record {
public:
  explicit Tool_record(Option &option) : Data_record("tool"), option(option) {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    option.expect_structure(*this);
    // The option's declaration leaves "target" as the current section; without this step "--other"
    // would land there.
    set_current_section("tool");
    expect_string("--other", other, 100);
    set_has_structure(true);
    return true;
  }
  // Borrowed: the option must outlive the record, whose entries fill its strings.
  Option &option;
  std::string other;
};

// The section words say where the options after them belong. As the file type is given, the name
// "flows.txt" is not searched, and the interface "biff" survives to become "BIFF".
TEST(Workbook_format_option_prefixed, CommandLineWordsOfThePrefixSectionFillTheOptions) {
  Option option("target");
  Tool_record record(option);
  const char *words[] = {
      "tool",   "[target]", "--target_filename=flows.txt", "--target_filetype=excel", "--target_interface=biff",
      "[tool]", "--other=x"};
  ORVEX::Command_options_data_source(7, words).get(record);
  option.get_end();
  EXPECT_EQ(option.filename, "flows.txt");
  EXPECT_EQ(option.filetype, "Excel");
  EXPECT_EQ(option.interface, "BIFF");
  EXPECT_EQ(record.other, "x");
}

}  // namespace
