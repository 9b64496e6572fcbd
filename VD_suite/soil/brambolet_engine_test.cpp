/*
 * Runs the engine's argument record and initialize against real points tables in a temporary
 * working folder. The fixture makes the tables with a Python script, copies the chosen ones into a
 * run folder and feeds option words through the command line reader. The tests then look at the
 * providers created, the patterns registered and the validity of the record. Working folder and
 * global argument pointer are process-wide state, so the fixture puts both back after each test.
 */
#include "VD_suite/soil/brambolet_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "CanSIS/NSDB/nsdb_soil_provider.h"
#include "USDA/NRCS/soil_generator.h"
#include "orvex/command/command_options_data_source.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Supplies the one pure virtual method, get_soil_database, so that the engine can be instantiated.
class Test_engine : public VD::Brambolet_engine {
public:
  using VD::Brambolet_engine::Brambolet_engine;
  VD::Soil_database &get_soil_database() override { return store; }
  Verdano::Soil_database store{".", std::cerr};
};

class Brambolet_engine : public testing::Test {
protected:
  void SetUp() override { saved = fs::current_path(); }
  void TearDown() override {
    fs::current_path(saved);
    // The records are local to the test bodies and are gone by now, so the global pointer must not
    // keep pointing at one.
    ORVEX::global_arguments = nullptr;
  }
  // Makes a run folder holding the named tables the working folder (the
  // arguments take their start folder from it when made).
  void enter(const std::vector<std::string> &tables) {
    const auto made =
        test_support::run_program({"/usr/bin/python3", "-B", std::string(TESTDATA_DIR) + "/make_points_tables.py",
                                   (folder / "all"), SUITE_SOURCE_DIR});
    ASSERT_EQ(made.status, 0) << "make_points_tables.py needs /usr/bin/python3 and python3-dbfread";
    fs::create_directories(folder / "run");
    // Only the named tables reach the run folder; the full set stays in "all", outside the working
    // folder.
    for (const std::string &table : tables) fs::copy_file(folder.path() / "all" / table, folder.path() / "run" / table);
    fs::current_path(folder / "run");
  }
  // Reads the words as a command line.
  void read(VD::Brambolet_engine::Arguments &arguments, std::vector<std::string> words) {
    ORVEX::global_arguments = &arguments;
    arguments.prepare();
    // Takes the place of the program name in argv[0]. It has to be inserted before the pointers
    // are gathered, because inserting moves the strings they point into.
    words.insert(words.begin(), "engine");
    std::vector<const char *> argv;
    for (const std::string &word : words) argv.push_back(word.c_str());
    ORVEX::Command_options_data_source(static_cast<int>(argv.size()), argv.data()).get(arguments);
  }
  test_support::Temporary_folder folder;
  fs::path saved;
};

TEST_F(Brambolet_engine, TablesKeyedByMUKEYOrPOLY_IDGetTheirProviders) {
  enter({"survey.DBF", "canada.DBF"});
  VD::Brambolet_engine::Arguments arguments;
  read(arguments, {"--tabular=none"});
  ASSERT_TRUE(arguments.valid);
  std::ostringstream log, errors;
  Test_engine engine(arguments, log, errors);
  EXPECT_TRUE(engine.initialize());
  // The casts count providers by their concrete type: survey.DBF should bring one survey generator
  // and canada.DBF one Canadian provider.
  int survey = 0, canadian = 0;
  for (const auto &provider : engine.get_providers()) {
    survey += dynamic_cast<USDA_NRCS::STATSGO2_SSURGO::Soil_generator *>(provider.get()) != nullptr;
    canadian += dynamic_cast<CanSIS::NSDB::Soil_provider *>(provider.get()) != nullptr;
  }
  EXPECT_EQ(survey, 1);
  EXPECT_EQ(canadian, 1);
  // The repeated position is not kept, so its key is not registered.
  EXPECT_TRUE(arguments.inclusion.is_included_path("100", false, false));
  EXPECT_TRUE(arguments.inclusion.is_included_path("200", false, false));
  EXPECT_FALSE(arguments.inclusion.is_included_path("300", false, false));
  EXPECT_TRUE(arguments.inclusion.is_included_path("1", false, false));
}

TEST_F(Brambolet_engine, MapUnitKeysOfTheOptionAreIncludedAndNoPointsWithoutKeysFails) {
  enter({});
  VD::Brambolet_engine::Arguments with_keys;
  std::ostringstream errors;
  with_keys.set_errors(errors);
  // No table is present, so the record can be valid only through its keys. "8" is the last value
  // of the list and has no separator after it.
  read(with_keys, {"--MUKEY=7,8", "--tabular=none"});
  EXPECT_TRUE(with_keys.valid);
  EXPECT_TRUE(with_keys.inclusion.is_included_path("8", false, false));
  ORVEX::global_arguments = nullptr;

  VD::Brambolet_engine::Arguments without;
  without.set_errors(errors);
  // With neither points nor keys the check must fail and say why on the error stream.
  read(without, {"--tabular=none"});
  EXPECT_FALSE(without.valid);
  EXPECT_NE(errors.str().find("A points file or cell dimension must be specified"), std::string::npos) << errors.str();
}

}  // namespace
