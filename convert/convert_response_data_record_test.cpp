/*
 * Tests the record's starting values, the words applied to it, and the round trip of reading,
 * amending and writing back a file. The word tests go through a helper that supplies the program
 * name and returns the reports as text. The file tests read a small convert.rsp from a temporary
 * folder. What is written there is checked twice, by python3's configparser and by a fresh record.
 */
#include "convert/convert_response_data_record.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// The list is taken by value, so the word inserted in front never reaches the caller. errors is
// replaced on each call, whereas geolocation_given is handed straight through and must be
// initialized by the caller.
int parse(Convert_response_data_record &record, std::vector<const char *> words, bool &geolocation_given,
          std::string &errors) {
  words.insert(words.begin(), "program");
  std::ostringstream stream;
  const int applied =
      record.parse_command_line(static_cast<int>(words.size()), words.data(), geolocation_given, stream);
  errors = stream.str();
  return applied;
}

// The file as Python's configparser reads it: one "section.key=value" line each.
std::string configparser_dump(const std::string &path) {
  // strict=True turns a repeated section or key into a failure, so the exit status also proves
  // that the file has no duplicates. Without optionxform=str the keys would come back in lower
  // case.
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None,strict=True)\n"
      "c.optionxform=str\n"
      "c.read(sys.argv[1])\n"
      "for s in c.sections():\n"
      "  for k,v in c.items(s): print(s+'.'+k+'='+v)\n";
  const test_support::Program_output result = test_support::run_program({"/usr/bin/python3", "-c", script, path});
  EXPECT_EQ(result.status, 0) << "python3 configparser could not read " << path;
  return result.output;
}

TEST(Convert_response_data_record, StartsWithTheDocumentedDefaults) {
  Convert_response_data_record record;
  EXPECT_EQ(record.operation, "");
  EXPECT_EQ(record.units_system, "intrinsic");
  EXPECT_EQ(record.latest_year, 9999);
  // Date-times hold year * 1000 + day of the year, so this is the last moment of day 365 of year
  // 9999.
  EXPECT_DOUBLE_EQ(record.latest_date_time, 9999365.999999);
  EXPECT_TRUE(record.calculate_daily);
  EXPECT_FALSE(record.use_station_name);
}

TEST(Convert_response_data_record, CommandLineWordsAmendTheRecordSectionBySection) {
  struct Case {
    const char *name;
    std::vector<const char *> words;
    int applied;
    bool geolocation_given;
    std::string errors;
  };
  // Only applied key=value words count: in the first case "convert.rsp" and "[years]" add nothing,
  // which leaves 3. Words under an unknown section are dropped without a report, while an unknown
  // key in a known section is reported.
  const std::vector<Case> cases{
      {"operation and years",
       {"convert.rsp", "operation=import", "[years]", "earliest=1990", "latest=2000"},
       3,
       false,
       ""},
      {"geolocation key from convert", {"latitude=45.5"}, 1, true, ""},
      {"unknown section ignores its words", {"[nothing]", "format=x"}, 0, false, ""},
      {"unknown key is reported", {"foo=1"}, 0, false, "Unrecognized parameter:foo=1\n"},
      {"empty value", {"format="}, 1, false, ""},
      {"bracket without close", {"[years", "offset=3"}, 1, false, ""},
  };
  for (const Case &c : cases) {
    Convert_response_data_record record;
    record.format = "before";
    bool given = false;
    std::string errors;
    EXPECT_EQ(parse(record, c.words, given, errors), c.applied) << c.name;
    EXPECT_EQ(given, c.geolocation_given) << c.name;
    EXPECT_EQ(errors, c.errors) << c.name;
    // Holds even where no word was applied, since the change from 0 to 1 does not depend on the
    // words.
    EXPECT_DOUBLE_EQ(record.earliest_date_time, 1.0) << c.name;
  }
  Convert_response_data_record record;
  bool given = false;
  std::string errors;
  // latitude is no key of years, yet it is applied, because the geolocation section is the
  // fallback for the current one.
  parse(record, {"operation=import", "[years]", "earliest=1990", "latest=2000", "latitude=45.5", "format="}, given,
        errors);
  EXPECT_EQ(record.operation, "import");
  EXPECT_EQ(record.earliest_year, 1990);
  EXPECT_EQ(record.latest_year, 2000);
  EXPECT_FLOAT_EQ(record.geolocation.latitude, 45.5f);
  EXPECT_TRUE(record.geolocation.presence & Geolocation::geocoordinate_present);
  // "format" is not a key of section years: it is reported, not applied.
  EXPECT_EQ(errors, "Unrecognized parameter:format=\n");
}

TEST(Convert_response_data_record, WrittenBackFileHoldsEveryDeclaredKeyAndKeepsUndeclaredOnesOfItsSections) {
  test_support::Temporary_folder folder;
  const std::string path =
      folder.write("convert.rsp", "[convert]\r\noperation=import\r\nremark=x\r\n[notes]\r\nsomething=1\r\n");
  Convert_response_data_record record;
  {
    // The block ends this file object before another one is opened on the same path for writing.
    ORVEX::VV_File file(path.c_str(), true);
    ASSERT_TRUE(file.get(record));
  }
  EXPECT_EQ(record.operation, "import");
  bool given = false;
  std::ostringstream errors;
  const char *words[] = {"program", path.c_str(), "[status]", "location_info_imported=true"};
  EXPECT_EQ(record.parse_command_line(4, words, given, errors), 1);
  {
    ORVEX::VV_File file(path.c_str(), true);
    ASSERT_TRUE(test_support::write_record_as_is(file, record));
  }
  const std::string dump = configparser_dump(path);
  // command appears although the input had only operation, since both keys bind one text.
  for (const char *line :
       {"convert.command=import", "convert.operation=import", "convert.remark=x", "convert.units_system=intrinsic",
        "years.latest=9999", "date_times.earliest=1.0000000000", "import.calculate_daily=true",
        "export.allow_16bit_floats=false", "status.location_info_imported=true", "DYRESM.net_radiation_option=0",
        "geolocation.station_name=", "geolocation.wind_measurement_height=2.00000000"})
    EXPECT_NE(dump.find(std::string(line) + "\n"), std::string::npos) << line << " missing from\n" << dump;
  // An undeclared key survives in a declared section, as remark does, but a wholly undeclared
  // section is dropped by this write.
  EXPECT_EQ(dump.find("notes."), std::string::npos) << dump;

  // The written file reads back into a fresh record with the same values.
  Convert_response_data_record again;
  ORVEX::VV_File file(path.c_str(), true);
  ASSERT_TRUE(file.get(again));
  EXPECT_EQ(again.operation, "import");
  EXPECT_TRUE(again.location_info_imported);
  EXPECT_DOUBLE_EQ(again.earliest_date_time, 1.0);
}

// Both keys store into the same string in file order, so import overwrites export.
TEST(Convert_response_data_record, LaterOfCommandAndOperationWins) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("convert.rsp", "[convert]\noperation=export\ncommand=import\n");
  Convert_response_data_record record;
  ORVEX::VV_File file(path.c_str(), true);
  ASSERT_TRUE(file.get(record));
  EXPECT_EQ(record.operation, "import");
}

}  // namespace
