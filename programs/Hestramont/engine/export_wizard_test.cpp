/*
 * Checks what an export hands to its convertor and how it reports failures, using real processes
 * but no window. The fixture builds a suite tree in a temporary folder and links one logging
 * program under each convertor's name; the tests then compare that program's log, the response
 * file and the returned failure with what is expected. The program takes its log path and exit
 * status from environment variables, so these have to be set before a run. Tests that expect no
 * run look for a missing log, so a log left by an earlier export has to be removed first.
 */
#include "programs/Hestramont/engine/export_wizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/application/vd_suite_directory.h"
#include "orvex/application/zeb_tools_directory.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/temporary_folder.h"

namespace Hestramont {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so a file can be compared with what was written to it.
// A file that cannot be opened gives an empty string, not an error.
std::string read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A suite tree whose convert folder holds the stand-in under every
// convertor's name; the wizard's current folder is a temporary one.
class TXexport_form : public ::testing::Test {
protected:
  void SetUp() override {
    const ORVEX::OS::Directory_entry_name_concrete root(folder / "suite", ORVEX::OS::entry_type_directory);
    suite = std::make_unique<VD::Suite_Directory>(root);
    // The folder has to exist before the links are made: create_symlink throws when the parent
    // folder is missing.
    fs::create_directories(suite->ZEB().convert_directory().c_str());
    // create_symlink also throws when the name is taken, so two formats that gave the same
    // convertor name would fail here.
    for (const Format_page &page : format_pages)
      fs::create_symlink(STAND_IN_CONVERTOR, convertor_of(suite->ZEB(), page.format));
    log = folder / "log";
    environment.set("STAND_IN_LOG", log);
    environment.set("STAND_IN_STATUS", std::nullopt);
    // "site.ZEB" gives the prefix "site_", which the response file test expects under
    // export/prefix.
    choices.database = folder.write("data/site.ZEB", "db");
    choices.prefix = default_prefix(choices.database);
    // The default name "convert.rsp" is relative and would land in the folder the tests are
    // started from.
    run.response_file = folder / "work/convert.rsp";
    fs::create_directories(folder / "work");
  }
  // Gives the lines before the first "--", or all lines when there is none: the program's file
  // name, then one argument a line. Since reading stops at the first "--", the tests remove the
  // log before each run whose arguments they check. Without a log the list is empty.
  std::vector<std::string> last_run() const {
    std::vector<std::string> lines;
    std::istringstream text(read(log));
    for (std::string line; std::getline(text, line);) {
      if (line == "--") break;
      lines.push_back(line);
    }
    return lines;
  }
  // Reads the file with a configparser, not with the record that wrote it, so a mistake made alike
  // in writing and reading still shows. The keys of the map are "section/key", such as
  // "years/latest".
  std::map<std::string, std::string> response_values() const {
    const test_support::Configparser_values values = test_support::read_with_configparser(run.response_file);
    EXPECT_EQ(values.status, 0);
    return values.values;
  }

  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::unique_ptr<VD::Suite_Directory> suite;
  std::string log;
  Export_choices choices;
  // The last line the convertor is taken to write on its standard error.
  std::string convertor_says;
  // The exit status comes from the real process, but the last line comes from convertor_says,
  // which is read at each call, so a test can change it between runs. The second service,
  // show_command, stays empty: export_format has to work without it.
  Export_run run{{[this](const std::vector<std::string> &argv) {
                    return platform::os::Ended_program{platform::os::run_process(argv), convertor_says};
                  },
                  {}}};
};

TEST_F(TXexport_form, PositionalFormatsRunExportDatabaseAndTheYears) {
  for (const Export_format format : {Export_format::Wendrassil, Export_format::NOAA, Export_format::Canadian}) {
    fs::remove(log);
    const std::string convertor = convertor_of(suite->ZEB(), format);
    EXPECT_EQ(run.export_format(format, convertor, choices), std::nullopt);
    EXPECT_EQ(last_run(), (std::vector<std::string>{fs::path(convertor).filename().string(), "export", choices.database,
                                                    "0", "9999"}));
  }
  // The positional formats pass everything in their arguments, so none of the three runs above may
  // leave a response file.
  EXPECT_FALSE(fs::exists(run.response_file));
  // Text that is no number becomes 0 and does not fall back to 9999. Only the arguments are built
  // here, so "x" need not name a program.
  choices.start_year_text = "1990";
  choices.end_year_text = "not a year";
  EXPECT_EQ(positional_arguments("x", choices),
            (std::vector<std::string>{"x", "export", choices.database, "1990", "0"}));
}

TEST_F(TXexport_form, ResponseFileFormatsWriteTheirTargetsAndOptions) {
  const std::string data = (folder.path() / "data").string();
  // These two files are never created: their names are only written to the response file. The
  // quotes in the second name test the list's quoting, where each name is enclosed in quotes and a
  // quote inside is doubled, so say "b".ZEB becomes "say ""b"".ZEB".
  choices.checked_databases = {data + "/a.ZEB", data + "/say \"b\".ZEB"};
  choices.TDF_filename = folder / "formats/daily.TDF";
  // Two kinds of index are set here. Subformat 2 and SWAT version 1 are looked up and written as
  // "DPTR" and "2000", while the two DYRESM options are written as the numbers themselves.
  choices.Verdano_subformat = 2;
  choices.vapor_pressure_calculation = 1;
  choices.net_radiation_option = 2;
  choices.SWAT_version = 1;
  // Each case lists just the keys particular to its format. The target is the database's path with
  // another extension, except for SWAT, whose file is named after SWAT_name in the same folder.
  struct Case {
    Export_format format;
    std::vector<std::pair<std::string, std::string>> values;
  } cases[] = {
      {Export_format::Verdano, {{"convert/target_filename", data + "/site.loc"}, {"convert/subformat", "DPTR"}}},
      {Export_format::DYRESM,
       {{"convert/target_filename", data + "/site.met"},
        {"DYRESM/vapor_pressure_calculation", "1"},
        {"DYRESM/net_radiation_option", "2"}}},
      {Export_format::Dremmick, {{"convert/target_filename", data + "/site.sr"}}},
      {Export_format::SWAT,
       {{"convert/target_filename", data + "/SWAT.pcp"},
        {"convert/subformat", "2000"},
        {"convert/ZEB_filenames", "\"" + data + "/a.ZEB\",\"" + data + "/say \"\"b\"\".ZEB\""}}},
      {Export_format::tabular,
       {{"convert/target_filename", data + "/site.txt"}, {"convert/format_filename", choices.TDF_filename}}},
  };
  for (const Case &c : cases) {
    fs::remove(log);
    const std::string convertor = convertor_of(suite->ZEB(), c.format);
    EXPECT_EQ(run.export_format(c.format, convertor, choices), std::nullopt);
    EXPECT_EQ(last_run(), (std::vector<std::string>{fs::path(convertor).filename().string(), run.response_file}));
    const std::map<std::string, std::string> values = response_values();
    // A missing key makes at() throw, which fails the test, so keys expected to be empty must
    // still be present.
    for (const auto &[key, value] : c.values) EXPECT_EQ(values.at(key), value) << key;
    EXPECT_EQ(values.at("convert/command"), "export");
    EXPECT_EQ(values.at("convert/operation"), "export");
    EXPECT_EQ(values.at("convert/ZEB_filename"), choices.database);
    EXPECT_EQ(values.at("convert/station_ID_filter"), "");
    EXPECT_EQ(values.at("years/earliest"), "0");
    EXPECT_EQ(values.at("years/latest"), "9999");
    EXPECT_EQ(values.at("export/prefix"), "site_");
    // It reads back through the record.
    Convert_response_data_record again;
    ORVEX::VV_File file(run.response_file.c_str(), true);
    // ASSERT ends the test here on failure, since the record would hold nothing worth checking.
    ASSERT_TRUE(file.get(again));
    EXPECT_EQ(again.operation, "export");
    EXPECT_EQ(again.prefix, "site_");
  }
}

TEST_F(TXexport_form, FailuresAreSaidAndNoDatabaseRunsNothing) {
  environment.set("STAND_IN_STATUS", "4");
  const std::string convertor = convertor_of(suite->ZEB(), Export_format::Dremmick);
  EXPECT_EQ(run.export_format(Export_format::Dremmick, convertor, choices),
            "the convertor " + convertor + " ended with status 4");
  // A convertor that says why it refused is quoted, positional or not.
  convertor_says = "Cannot write " + folder / "data/site.sr" + ": it is a folder";
  // One format of each kind, as the response file and the positional command are built in
  // different ways but have to report a refusal alike.
  for (const Export_format format : {Export_format::Dremmick, Export_format::NOAA}) {
    const std::string refusing = convertor_of(suite->ZEB(), format);
    EXPECT_EQ(run.export_format(format, refusing, choices),
              "the convertor " + refusing + " ended with status 4: " + convertor_says);
  }
  // Emptied so that the next failure has no last line to quote.
  convertor_says.clear();
  EXPECT_EQ(completion_text("x"), "Export failed: x.");
  // The runs above wrote a log. With it gone, the check at the end covers the two exports below.
  fs::remove(log);
  // This removes the link and not the program behind it, so the other formats can still run.
  fs::remove(convertor);
  EXPECT_EQ(run.export_format(Export_format::Dremmick, convertor, choices),
            "the convertor " + convertor + " could not be started or did not end normally");
  // Default choices have an empty database. The NOAA convertor is present, so the refusal comes
  // from the missing database alone.
  Export_choices none;
  EXPECT_EQ(run.export_format(Export_format::NOAA, convertor_of(suite->ZEB(), Export_format::NOAA), none),
            "no database was chosen");
  EXPECT_FALSE(fs::exists(log));
}

TEST_F(TXexport_form, AnUnwritableResponseFileRunsNothing) {
  if (test_support::running_as_superuser()) GTEST_SKIP() << "access rights do not bind the superuser";
  folder.write("work/convert.rsp", "[convert]\noperation=import\n");
  // Without write access to the folder, no file can be created in it or renamed into it, even
  // though convert.rsp itself stays writable.
  fs::permissions(folder / "work", fs::perms::owner_write, fs::perm_options::remove);
  const std::optional<std::string> failure =
      run.export_format(Export_format::Dremmick, convertor_of(suite->ZEB(), Export_format::Dremmick), choices);
  // Restored before ASSERT_TRUE, which may leave the test early, so that the temporary folder can
  // be emptied.
  fs::permissions(folder / "work", fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("could not be written"), std::string::npos);
  EXPECT_FALSE(fs::exists(log));
}

// A database in a folder whose name holds " #" (the convertors' comment):
// the response file is not written (the one there, from an earlier export,
// is left as it was), no convertor runs, and the failure says why.
TEST_F(TXexport_form, ADatabaseNameTheConvertorWouldMisreadRunsNothingAndSaysWhy) {
  choices.database = folder.write("data #1/site.ZEB", "db");
  const std::string before = "[convert]\nZEB_filename=old.ZEB # mine\n";
  // The earlier file holds a " #" of its own, so the comparison below also shows that it was not
  // read and written anew.
  folder.write("work/convert.rsp", before);
  const std::optional<std::string> failure =
      run.export_format(Export_format::Dremmick, convertor_of(suite->ZEB(), Export_format::Dremmick), choices);
  EXPECT_EQ(failure, "the response file " + run.response_file + " could not be written: the entry ZEB_filename of " +
                         "[convert] (\"" + choices.database +
                         "\") would not read back as written: \"#\" at the start or after a blank starts a comment " +
                         "in this file; the convertor was not run");
  EXPECT_EQ(completion_text(failure), "Export failed: " + *failure + ".");
  EXPECT_EQ(read(run.response_file), before);
  EXPECT_FALSE(fs::exists(log));
}

}  // namespace
}  // namespace Hestramont
