#include "orvex/command/command_options_data_source.h"

#include <gtest/gtest.h>

#include <iostream>

#include <string>
#include <vector>

#include "orvex/command/command_test_support.h"
#include "orvex/parameters/data_record.h"

namespace {

using namespace command_test;
using ORVEX::Command_options_data_source;

TEST(Command_options_data_source, OptionFileLinesSplitAtBlanksAndTabs) {
  Temporary_folder folder;
  const std::string text = "-v --force\t-q\r\n\n  [job]  name=x\t\r\r\n\texport\t\n";
  const std::vector<std::string> words{"-v", "--force", "-q", "[job]", "name=x", "export"};
  const std::string file = folder.write("options.txt", text);
  Command_options_data_source source{ORVEX::OS::Directory_entry_name_concrete(file), std::cerr};
  EXPECT_EQ(texts_of(source.get_words()), words);
  EXPECT_EQ(texts_of(Command_options_data_source::of_lines(text).get_words()), words);

  Command_options_data_source missing{ORVEX::OS::Directory_entry_name_concrete(folder.file("none.txt")), std::cerr};
  EXPECT_TRUE(missing.get_words().is_empty());
}

TEST(Command_options_data_source, FillsAnyRecordThroughItsLineReader) {
  // A record that is no arguments record takes only what its entries declare.
  class Job_record : public ORVEX::Data_record {
  public:
    Job_record() : Data_record("job") {}
    bool expect_structure(bool for_write) override {
      Data_record::expect_structure(for_write);
      expect_int32("runs", runs);
      set_current_section("site");
      expect_string("name", name, 40);
      set_has_structure(true);
      return true;
    }
    int32_t runs = 0;
    std::string name;
  };
  Job_record record;
  const char *argv[] = {"tool", "runs=3", "--verbose", "[site]", "name=Pullman", "[elsewhere]", "runs=9"};
  Command_options_data_source source(7, argv);
  EXPECT_TRUE(source.get(record));
  EXPECT_EQ(record.runs, 3);
  EXPECT_EQ(record.name, "Pullman");
}

// A file names no program: its first word is offered as every other is.
TEST(Command_options_data_source, TheFirstWordOfAFileIsOfferedToTheRecord) {
  Temporary_folder folder;
  const std::string file = folder.write("options.txt", "-f plain\n");
  for (const bool from_file : {true, false}) {
    ORVEX::Arguments arguments;
    read_words(arguments, {});
    if (from_file)
      EXPECT_TRUE(
          Command_options_data_source(ORVEX::OS::Directory_entry_name_concrete(file), std::cerr).get(arguments));
    else
      EXPECT_TRUE(Command_options_data_source::of_lines("-f plain\n").get(arguments));
    EXPECT_TRUE(arguments.force) << from_file;
    EXPECT_EQ(texts_of(arguments.unrecognized_words), std::vector<std::string>{"plain"}) << from_file;
    ASSERT_NE(arguments.get_program_file(), nullptr);
    EXPECT_STREQ(arguments.get_program_file()->c_str(), "tool") << from_file;
  }
}

TEST(Command_options_data_source, DescribesItself) {
  Command_options_data_source source(0, nullptr);
  std::string text = "old";
  EXPECT_STREQ(source.describe(text), "command line options");
  std::string label = "source: ";
  EXPECT_STREQ(source.label_string(label), "source: command line options");
}

}  // namespace
