// The translator run on a data set made with Python's json module: the
// management files of every event kind and the scenario files, read back by
// Python's configparser and compared with the data set as jq reads it.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// Amounts are given as JSON strings, not numbers. FE010 and AP010 are not in the translator's
// tables and have to bring out its messages, and "weeding" is a kind it does not translate. The
// second regimen tests the file numbering, and the experiment carries a regimen of its own.
const char *const data_set_script = R"(
import json, sys
event = lambda kind, date, **values: dict(event=kind, date=date, **values)
data = {
  "managements": [
    {"events": [
      event("planting", "19820316", cul_id="IB0035"),
      event("irrigation", "19820401", irval="25"),
      event("automatic_irrigation", "19820402", ireff="0.9", iamt="20", irmdp="30", irthr="0.5", irept="1"),
      event("fertilizer", "19820320", fecd="FE001", feacd="AP009", feamn="100"),
      event("fertilizer", "19820321", fecd="FE010", feacd="AP010", feamn="40"),
      event("tillage", "19820301", tiimp="TI026"),
      event("organic_matter", "19820302", omcd="RE004", omacd="AP005", omamt="80", omh2o="30", om_name="lagoon"),
      event("harvest", "19820715", harm="HM006", habpc="35.7"),
      event("weeding", "19820601")]},
    {"events": [event("fertilizer", "19830320", fecd="FE003", feacd="AP002", feamn="60")]}],
  "experiments": [
    {"exname": "EXP1", "soil_id": "S1", "wst_id": "W1", "sdat": "19820315", "exp_dur": "1", "farea": "25000",
     "management": {"events": [event("tillage", "19820310", tiimp="TI003")]}}]}
with open(sys.argv[1], "w") as out:
    json.dump(data, out, indent=1)
)";

// Only "=" may separate key and value, because keys such as "irrigation:count" contain a colon.
// The optionxform line keeps the case of keys such as NO3_N, and without interpolation a percent
// sign is plain text. Only the value's first word is printed, so "Plow, moldboard" comes back as
// "Plow,".
const char *const configparser_script = R"(
import configparser, sys
p = configparser.ConfigParser(delimiters=('=',), interpolation=None)
p.optionxform = str
p.read(sys.argv[1], encoding='latin-1')
print(p.get(sys.argv[2], sys.argv[3]).split(' ')[0], end='')
)";

// GoogleTest makes a new fixture for each test, so the data set is written and the translator run
// anew each time.
class Translated_project : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test goes on without its data
    // set.
    ASSERT_EQ(test_support::run_program({"/usr/bin/python3", "-c", data_set_script, data_set}).status, 0);
    // The result is kept, not checked, so that a test can examine the exit status and the output
    // itself.
    run = test_support::run_program({OSKAVELL_PROGRAM, data_set, project.string()});
  }
  // The script's exit status is not looked at: a missing file, section or key shows up as a value
  // that differs from the expected one.
  std::string value(const std::filesystem::path &file, const std::string &section, const std::string &key) {
    return test_support::run_program({"/usr/bin/python3", "-c", configparser_script, file.string(), section, key})
        .output;
  }
  // With -r jq prints strings without quotes; the line end it adds is removed so that the text can
  // be compared directly.
  std::string jq(const std::string &filter) {
    std::string text = test_support::run_program({"jq", "-r", filter, data_set}).output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  // Has to stay ahead of the paths below: members are initialized in the order of their
  // declaration, and these paths start from this folder.
  test_support::Temporary_folder folder;
  std::string data_set = (folder.path() / "ace.json").string();
  std::filesystem::path project = folder.path() / "project";
  std::filesystem::path management = project / "Database" / "Management";
  test_support::Program_output run;
};

TEST_F(Translated_project, WritesOneManagementFilePerRegimenAndTheWarnings) {
  EXPECT_EQ(run.status, 0);
  // The whole output is compared, so order and count matter. FE001 brings the first line, FE010
  // with AP010 the next two, and FE003 of the second regimen the last; the other events must print
  // nothing.
  EXPECT_EQ(run.output,
            "Warning: need to lookup the fractions of ammonium and nitrate N in ammonium nitrate\n"
            "The specified fertilizer is not implemented in Verdano:FE010\n"
            "The specified fertilizer application method is not implemented in Verdano:AP010\n"
            "Warning: need to lookup the fractions of ammonium and nitrate N in ammonium nitro sulfate\n");
  const std::filesystem::path first = management / "fixed.mgt";
  const std::filesystem::path second = management / "fixed_2.mgt";
  ASSERT_TRUE(std::filesystem::exists(first));
  ASSERT_TRUE(std::filesystem::exists(second));
  // Values are compared as the file's text. Day 1982091 is 1 April 1982 (31 + 28 + 31 + 1), and
  // the by-product share of 35.7 has to appear as 35 and 64. The fertilization count is 2 because
  // the event with unknown codes is still written.
  const struct {
    const char *section, *key, *expected;
  } rows[] = {{"management", "irrigation:count", "1"},
              {"management", "fertilization:count", "2"},
              {"management", "tillage:count", "1"},
              {"management", "biomatter_application:count", "1"},
              {"management", "harvest:count", "1"},
              {"management", "automatic_irrigation:count", "1"},
              {"irrigation:1", "amount", "25.00000000"},
              {"irrigation:1", "event_date", "1982091"},
              {"automatic_irrigation:1", "depletion_observe_depth", "0.30000001"},
              {"fertilization:1", "ammonium_source", "ammonium_nitrate"},
              {"fertilization:1", "NH4_appl_method", "inject"},
              {"fertilization:1", "NO3_N", "50.00000000"},
              {"fertilization:2", "ammonium_source", "urea"},
              {"fertilization:2", "NH4_N", "40.00000000"},
              {"tillage:1", "dust_mulch", "false"},
              {"biomatter_application:1", "source", "dairy_anaerobic_lagoon_storage_manure"},
              {"biomatter_application:1", "org_N_appl_method", "sprinkler"},
              {"biomatter_application:1", "dry_matter", "70.00000000"},
              {"biomatter_application:1", "name", "lagoon"},
              {"harvest:1", "use", "35"},
              {"harvest:1", "residue", "64"},
              {"harvest:1", "NRCS_field_op", "Harvest,"}};
  // EXPECT lets the loop go on after a mismatch, and the section and key added to the message tell
  // which row it was.
  for (const auto &row : rows) EXPECT_EQ(value(first, row.section, row.key), row.expected) << row.section << row.key;
  // The amounts as jq reads them from the data set.
  EXPECT_EQ(value(first, "irrigation:1", "amount").substr(0, 2), jq(".managements[0].events[1].irval"));
  // Half of 60 is 30, compared with the first two characters of "30.00000000"; this works only
  // while the half has two digits.
  EXPECT_EQ(value(second, "fertilization:1", "NO3_N").substr(0, 2),
            std::to_string(std::stoi(jq(".managements[1].events[0].feamn")) / 2));
  EXPECT_EQ(value(second, "fertilization:1", "ammonium_source"), "ammonium_nitrosulfate");
}

TEST_F(Translated_project, WritesTheExperimentsScenarioAndItsOwnManagement) {
  const std::filesystem::path scenario = project / "Scenarios" / "EXP1";
  EXPECT_EQ(value(scenario / ".Verdano_scenario", "simulation", "start_date"), "1982074");
  // 15 March is day 74 in both years, and the stop comes from the duration of one year. The
  // tillage on 10 March does not move the start forward.
  EXPECT_EQ(value(scenario / ".Verdano_scenario", "simulation", "stop_date"), "1983074");
  EXPECT_EQ(value(scenario / ".Verdano_scenario", "parameter_filenames", "weather"),
            "..\\..\\Database\\Weather\\" + jq(".experiments[0].wst_id") + ".zeb");
  // The numbering starts again in the experiment's own folder, so its regimen is "fixed.mgt"
  // although the project folder already has two files.
  EXPECT_EQ(value(scenario / "Database" / "Management" / "fixed.mgt", "tillage:1", "NRCS_field_op"), "Plow,");
}

}  // namespace
