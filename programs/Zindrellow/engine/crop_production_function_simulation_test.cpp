#include "programs/Zindrellow/engine/crop_production_function_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>

#include "Verdano/source/scenario.h"
#include "Verdano/source/verdano_scenario_4_14.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/process.h"
#include "programs/Zindrellow/engine/zindrellow_test_support.h"
#include "zeb/library/testdata/model_output.h"

namespace {

namespace fs = std::filesystem;
using Simulation = Zindrellow::Crop_production_function_simulation;
using Zindrellow::CPF_Irrigation_event;
using zindrellow_test::Environment_setting;

class Recorded_progress : public Zindrellow::Progress {
public:
  void set_maximum(int value) override { maximum = value; }
  void step() override { ++steps; }
  int maximum = -1;
  int steps = 0;
};

class Crop_production_function_simulation : public zindrellow_test::Suite_fixture {
protected:
  // A run of the base scenario: whether it succeeded, what it said.
  bool run(Recorded_progress &progress, std::function<void(const std::vector<std::string> &)> after_model = {}) {
    Simulation simulation(scenario, *suite, log);
    if (after_model)
      simulation.run_program = [&](const std::vector<std::string> &argv, const std::string &working_folder) {
        const std::optional<int> status = platform::os::run_process_in(argv, working_folder);
        after_model(argv);
        return status;
      };
    return simulation.run(abort_requested, progress);
  }
  // A simulation whose base run irrigated 25 mm on 2005152 and 12.5 mm on 2005166.
  std::unique_ptr<Simulation> with_two_irrigations() {
    auto simulation = std::make_unique<Simulation>(scenario, *suite, log);
    simulation->irrigation_events.append(new CPF_Irrigation_event(2005152, 25));
    simulation->irrigation_events.append(new CPF_Irrigation_event(2005166, 12.5f));
    return simulation;
  }
  std::ostringstream log;
  bool abort_requested = false;
};

std::vector<std::string> names(std::initializer_list<const char *> list) { return {list.begin(), list.end()}; }

TEST_F(Crop_production_function_simulation, Mask2047RunsTheBaseAndLevels0To100) {
  const std::string folders_file = root / "folders.log";
  zindrellow_test::Environment_setting folders{"ZINDRELLOW_MODEL_FOLDERS", folders_file};
  Recorded_progress progress;
  ASSERT_TRUE(run(progress)) << log.str();
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(run_names(), names({"maize.vdn", "0.vdn", "10.vdn", "20.vdn", "30.vdn", "40.vdn", "50.vdn", "60.vdn",
                                "70.vdn", "80.vdn", "90.vdn", "100.vdn"}));
  EXPECT_EQ(progress.maximum, 11);
  EXPECT_EQ(progress.steps, 11);
  // The model by its full path, the scenario by its full path, NOGRAPH.
  for (const auto &arguments : model_runs()) {
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0], (root.path() / "suite/Verdano/verdano_5").string());
    EXPECT_TRUE(fs::path(arguments[1]).is_absolute());
    EXPECT_EQ(arguments[2], "NOGRAPH");
  }
  EXPECT_EQ(model_runs()[1][1], water("0.vdn"));
  // Each run has its scenario's folder, "<name>/" beside "<name>.vdn", for working folder.
  std::string expected_folders = root / "project/maize\n";
  for (const char *level : {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"})
    expected_folders += water(level) + "\n";
  EXPECT_EQ(test_support::read_file(folders_file).value_or(""), expected_folders);
  // Each variant applied its share of the base run's irrigation.
  struct Day {
    const char *tag;
    int date;
    float amount;
  };
  const Day days[] = {{"100", 2005152, 25}, {"100", 2005166, 12.5f}, {"50", 2005152, 12.5f},    {"50", 2005200, 4},
                      {"0", 2005152, 0},    {"100", 2005170, 0},     {"100", 2005171, 0.00002f}};
  for (const Day &day : days)
    EXPECT_NEAR(irrigation_on(water(std::string(day.tag) + "/Output/daily.zeb"), day.date), day.amount, 1e-7)
        << day.tag << " " << day.date;
  // Each variant's Database folder went to the trash after its run.
  EXPECT_FALSE(fs::exists(water("50/Database")));
  const std::string trash = trash_listing();
  for (const char *tag : {"0", "50", "100"})
    EXPECT_NE(trash.find(water(std::string(tag) + "/Database")), std::string::npos) << trash;
  EXPECT_FALSE(fs::exists(water("110.vdn")));
}

TEST_F(Crop_production_function_simulation, TheMaskChoosesTheLevels) {
  struct Case {
    uint32_t mask;
    std::vector<std::string> runs;
    int maximum;
  };
  const Case cases[] = {
      // Bits above 15 mean nothing.
      {0xFFFF0003u, names({"maize.vdn", "0.vdn", "10.vdn"}), 2},
      {0x8000u, names({"maize.vdn", "150.vdn"}), 1},
      {0x3u, names({"maize.vdn", "0.vdn", "10.vdn"}), 2},
      {0xFFFEu,
       names({"maize.vdn", "10.vdn", "20.vdn", "30.vdn", "40.vdn", "50.vdn", "60.vdn", "70.vdn", "80.vdn", "90.vdn",
              "100.vdn", "110.vdn", "120.vdn", "130.vdn", "140.vdn", "150.vdn"}),
       15},
  };
  for (const Case &c : cases) {
    fs::remove(log_file);
    fs::remove_all(root.path() / "project/maize/CPF");
    write_scenario(c.mask);
    Recorded_progress progress;
    EXPECT_TRUE(run(progress)) << log.str();
    EXPECT_EQ(run_names(), c.runs) << std::hex << c.mask;
    EXPECT_EQ(progress.maximum, c.maximum);
    EXPECT_EQ(progress.steps, c.maximum);
  }
  EXPECT_NEAR(irrigation_on(water("150/Output/daily.zeb"), 2005166), 18.75f, 1e-5);
}

// A mask that selects no level, or that is no base-16 number, runs nothing
// (not even the base) and says so.
TEST_F(Crop_production_function_simulation, AMaskThatSelectsNoLevelOrCannotBeReadRunsNothing) {
  const struct {
    const char *mask;
    std::string said;
  } cases[] = {
      {"0", ": water_percents of [crop_production_function] selects no irrigation level: nothing is run"},
      {"ffff0000", ": water_percents of [crop_production_function] selects no irrigation level: nothing is run"},
      {"zz", ": water_percents=zz of [crop_production_function] is not a hexadecimal mask of levels: nothing is run"},
      // A sign after blanks and digits beyond 32 bits are no mask either.
      {" -3", ": water_percents= -3 of [crop_production_function] is not a hexadecimal mask of levels: nothing is run"},
      {"\t-3",
       ": water_percents=\t-3 of [crop_production_function] is not a hexadecimal mask of levels: nothing is run"},
      {" +3", ": water_percents= +3 of [crop_production_function] is not a hexadecimal mask of levels: nothing is run"},
      {"fffffffffffffffffffff",
       ": water_percents=fffffffffffffffffffff of [crop_production_function] is not a "
       "hexadecimal mask of levels: nothing is run"},
  };
  for (const auto &c : cases) {
    fs::remove(log_file);
    log.str("");
    std::ofstream(scenario) << "[scenario]\ndescription=Maize\n[crop_production_function]\nwater=true\n"
                               "water_percents="
                            << c.mask << "\n";
    Recorded_progress progress;
    EXPECT_FALSE(run(progress)) << c.mask;
    EXPECT_EQ(log.str(), "Zindrellow: " + scenario + c.said + "\n") << c.mask;
    EXPECT_TRUE(run_names().empty()) << c.mask;
  }
}

TEST_F(Crop_production_function_simulation, AbortIsSeenBetweenLevels) {
  struct Case {
    const char *abort_after;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"20.vdn", names({"maize.vdn", "0.vdn", "10.vdn", "20.vdn"})},
      // During the base run: the base run and its irrigation still finish.
      {"maize.vdn", names({"maize.vdn"})},
  };
  for (const Case &c : cases) {
    fs::remove(log_file);
    abort_requested = false;
    Recorded_progress progress;
    EXPECT_TRUE(run(progress, [&](const std::vector<std::string> &argv) {
      if (fs::path(argv[1]).filename() == c.abort_after) abort_requested = true;
    }));
    EXPECT_EQ(run_names(), c.runs) << c.abort_after;
    EXPECT_FALSE(fs::exists(water("30.vdn")));
  }
}

TEST_F(Crop_production_function_simulation, AFixedAdjustmentFileGivesOneVariant) {
  // As a spreadsheet saves it: a byte-order mark, CRLF lines; 2005 300 has no
  // base irrigation, 2005166 and 2005200 are not listed (factor 1).
  std::ofstream(root / "project/fixed.rcl", std::ios::binary) << "\xEF\xBB\xBF"
                                                                 "2005 152 0.5\r\n2005\t300 2\r\n2005 152 3\r\n";
  write_scenario(0x7FF, "fixed.rcl");
  Recorded_progress progress;
  ASSERT_TRUE(run(progress)) << log.str();
  EXPECT_EQ(run_names(), names({"maize.vdn", "fixed_adj.vdn"}));
  EXPECT_EQ(progress.maximum, -1);  // not consulted
  const std::string daily = water("fixed_adj/Output/daily.zeb");
  EXPECT_FLOAT_EQ(irrigation_on(daily, 2005152), 12.5f);  // the first of two listings
  EXPECT_FLOAT_EQ(irrigation_on(daily, 2005166), 12.5f);
  EXPECT_FLOAT_EQ(irrigation_on(daily, 2005200), 8.0f);
  EXPECT_FLOAT_EQ(irrigation_on(daily, 2005300), 0.0f);
  const std::string dump = zindrellow_test::configparser_dump(water("fixed_adj.vdn"));
  EXPECT_NE(dump.find("scenario/description=Maize crop production function fixed_adj% of optimal irrigation amounts"),
            std::string::npos)
      << dump;
}

TEST_F(Crop_production_function_simulation, AnAdjustmentFileReadInPartIsNamedWithItsLine) {
  std::ofstream(root / "project/fixed.rcl") << "2005 152 0.5\n2005 166 0.25\n2005 200 lots\n2005 171 0\n";
  write_scenario(0x7FF, "fixed.rcl");
  Recorded_progress progress;
  EXPECT_FALSE(run(progress));
  EXPECT_NE(log.str().find((root / "project/fixed.rcl") + ": line 3: \"lots\" is not a factor"), std::string::npos)
      << log.str();
  // The two triples before it count; the rest keep their full amount.
  const std::string daily = water("fixed_adj/Output/daily.zeb");
  EXPECT_FLOAT_EQ(irrigation_on(daily, 2005166), 3.125f);
  EXPECT_FLOAT_EQ(irrigation_on(daily, 2005200), 8.0f);
  EXPECT_NEAR(irrigation_on(daily, 2005171), 0.00002f, 1e-9);
}

// The adjustment file is read against the base run: a factor that makes its
// largest irrigation (25 mm on 2005152) no finite amount ends the reading,
// as a date that is no day of a calendar year does; the run fails, naming
// the line, and the unread days keep their full amount.
TEST_F(Crop_production_function_simulation, AnAdjustmentTripleThatGivesNoRealAmountOrDateEndsTheReading) {
  const struct {
    const char *text;
    const char *said;  // none: the file is read whole
    float on_2005152;
  } cases[] = {
      {"2005 152 1e38\n",
       "line 1: \"1e38\" is not a factor: with it the base run's largest irrigation is no finite amount; "
       "only the 0 triples before it are used",
       25},
      {"2005 152 0.5\n2005 166 3.4e38\n", "line 2: \"3.4e38\" is not a factor", 12.5f},
      {"2005 152 1e36\n", nullptr, 2.5e37f},
      {"0 152 0.5\n", "line 1: \"0\" is not a calendar year (1 to 9999); only the 0 triples before it are used", 25},
      {"-2005 152 0.5\n", "line 1: \"-2005\" is not a calendar year", 25},
      // The date key 12886907040 wraps onto 2005152 in 32 bits.
      {"12886907 40 0.5\n", "line 1: \"12886907\" is not a calendar year", 25},
      {"2005 152 0.5\n2005 366 0.5\n", "line 2: \"366\" is not a day of year 2005 (it has 365 days)", 12.5f},
      {"2005 152 0.5\n2004 366 0.5\n", nullptr, 12.5f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    fs::remove_all(root.path() / "project/maize");
    std::ofstream(root / "project/fixed.rcl") << c.text;
    write_scenario(0x7FF, "fixed.rcl");
    log.str("");
    Recorded_progress progress;
    EXPECT_EQ(run(progress), c.said == nullptr) << log.str();
    if (c.said) {
      EXPECT_NE(log.str().find((root / "project/fixed.rcl") + ": " + c.said), std::string::npos) << log.str();
    } else {
      EXPECT_EQ(log.str(), "");
    }
    EXPECT_FLOAT_EQ(irrigation_on(water("fixed_adj/Output/daily.zeb"), 2005152), c.on_2005152);
    const std::string management =
        test_support::read_file(water("fixed_adj/Database/Management/irrigation.mgs")).value_or("");
    EXPECT_EQ(management.find("inf"), std::string::npos) << management;
  }
}

// A level's share of a base irrigation that no float holds (150 % of
// 3e38 mm) writes no variant: said, and the other levels run.
TEST_F(Crop_production_function_simulation, ALevelWhoseShareIsNoFiniteAmountIsNotWritten) {
  Simulation simulation(scenario, *suite, log);
  simulation.irrigation_events.append(new CPF_Irrigation_event(2005152, 3e38f));
  const auto variant = simulation.write_variant(150, nullptr, nullptr);
  EXPECT_FALSE(variant.written);
  EXPECT_NE(log.str().find(water("150/Database/Management/irrigation.mgs") +
                           ": the irrigation of the variant 150 on 2005152: "),
            std::string::npos)
      << log.str();
  EXPECT_NE(log.str().find(" is no finite amount: the variant is not run"), std::string::npos) << log.str();
  EXPECT_FALSE(fs::exists(water("150/Database/Management/irrigation.mgs")));
  log.str("");
  EXPECT_TRUE(simulation.write_variant(100, nullptr, nullptr).written) << log.str();
}

TEST_F(Crop_production_function_simulation, WithoutASoundBaseRunNoVariantIsRun) {
  struct Case {
    const char *name;
    const char *variable;
    const char *value;
    std::string message;
    // The daily output of an earlier run is left in the Output folder first.
    bool earlier_output = false;
  };
  const std::string no_series =
      "Output/daily.zeb: the daily output database holds no irrigation series of the model "
      "(variable 0x85510001 at record 0x20)";
  const Case cases[] = {
      {"failing model", "ZINDRELLOW_MODEL_EXIT", "1", "the model ended with status 1"},
      {"no output", "ZINDRELLOW_MODEL_OUTPUT", "none", "daily.zeb: the base run wrote no daily output"},
      {"truncated output", "ZINDRELLOW_MODEL_OUTPUT", "truncated", "daily.zeb: "},
      {"precipitation only", "ZINDRELLOW_MODEL_OUTPUT", "precipitation", no_series + ": no variant is run"},
      {"16-bit irrigation", "ZINDRELLOW_MODEL_OUTPUT", "float16",
       no_series + "; its series of 16-bit values (record 0x30) is not read: no variant is run"},
      {"an earlier run's output", "ZINDRELLOW_MODEL_OUTPUT", "none",
       "Output/daily.zeb: the base run wrote no daily output: no variant is run", true},
  };
  for (const Case &c : cases) {
    fs::remove(log_file);
    fs::remove_all(root.path() / "project/maize");
    const std::string earlier = root / "project/maize/Output/daily.zeb";
    if (c.earlier_output) {
      ASSERT_EQ(test_support::run_program({STAND_IN_MODEL, scenario, "NOGRAPH"}).status, 0);
      fs::remove(log_file);
    }
    const std::optional<std::string> earlier_text = test_support::read_file(earlier);
    log.str("");
    Environment_setting setting(c.variable, c.value);
    Recorded_progress progress;
    EXPECT_FALSE(run(progress)) << c.name;
    EXPECT_NE(log.str().find(c.message), std::string::npos) << c.name << ": " << log.str();
    EXPECT_EQ(run_names(), names({"maize.vdn"})) << c.name;
    EXPECT_FALSE(fs::exists(water("0.vdn"))) << c.name;
    // The earlier run's output is left as it was.
    if (c.earlier_output) {
      EXPECT_EQ(test_support::read_file(earlier), earlier_text);
      EXPECT_EQ(std::distance(fs::directory_iterator(root.path() / "project/maize/Output"), fs::directory_iterator()),
                3);  // daily.zeb, harvest.htm, season.xls
    }
  }
  // No model installed: said, nothing run or written.
  fs::remove(root.path() / "suite/Verdano/verdano_5");
  fs::remove(log_file);
  log.str("");
  Recorded_progress progress;
  EXPECT_FALSE(run(progress));
  EXPECT_NE(log.str().find("suite/Verdano: the model program (Verdano_5 or Verdano_4) is not installed"),
            std::string::npos)
      << log.str();
  EXPECT_TRUE(model_runs().empty());
  EXPECT_FALSE(fs::exists(water("0.vdn")));
}

TEST_F(Crop_production_function_simulation, TheBaseRunsOwnDailyOutputIsReadInAnyLetterCase) {
  struct Case {
    const char *daily;
    const char *output;
    float level_10_amount;  // 2005152
  };
  const Case cases[] = {
      {"daily.zeb", "", 2.5f},
      {"daily.ZEB", "", 2.5f},
      {"Daily.Zeb", "", 2.5f},
      // A series of zeros is a base run without irrigation: the levels run unirrigated.
      {"daily.zeb", "zeros", 0},
  };
  write_scenario(0x3);
  for (const Case &c : cases) {
    fs::remove(log_file);
    fs::remove_all(root.path() / "project/maize");
    // An earlier run's output of another letter case is not the base run's.
    fs::create_directories(root.path() / "project/maize/Output");
    std::ofstream(root.path() / "project/maize/Output/DAILY.zeb") << "earlier";
    log.str("");
    Environment_setting daily("ZINDRELLOW_MODEL_DAILY", c.daily);
    Environment_setting output("ZINDRELLOW_MODEL_OUTPUT", c.output);
    Recorded_progress progress;
    EXPECT_TRUE(run(progress)) << c.daily << ": " << log.str();
    EXPECT_EQ(run_names(), names({"maize.vdn", "0.vdn", "10.vdn"})) << c.daily;
    EXPECT_FLOAT_EQ(irrigation_on(water(std::string("10/Output/") + c.daily), 2005152), c.level_10_amount) << c.daily;
    EXPECT_FALSE(fs::exists(root.path() / "project/maize/Output/DAILY.zeb"));
  }
}

// Every entry declared as a file or folder name, in [parameter_filenames]
// and in [output], reaches the base's file from the variant's folder, with
// the separator the base wrote; identifiers stay as written.
TEST_F(Crop_production_function_simulation, VariantsMakeFullEveryNameDeclaredAsAFileNameAndNoOther) {
  fs::create_directories(root.path() / "project/Soil");
  std::ofstream(root.path() / "project/Soil/loam.sil") << "[soil]\n";
  std::ofstream(root.path() / "project/daily.fmt") << "daily\n";
  std::ofstream(root.path() / "project/opts.txt") << "options\n";
  std::ofstream(root.path() / "project/maize.vdn")
      << "[scenario]\ndescription=Maize\n"
         "[parameter_filenames]\nLBF_ID=12\nSOIL_ID=5\nsoil=Soil/loam.sil\n"
         "[output]\nreport_format=daily.fmt\noptions=opts.txt\n"
         "[crop_production_function]\nwater=true\nwater_percents=2\n";
  bool ran = false;
  {
    Simulation simulation((root.path() / "project/maize.vdn").string(), *suite, log);
    Recorded_progress progress;
    ran = simulation.run(abort_requested, progress);
  }
  ASSERT_TRUE(ran) << log.str();
  const std::string dump =
      zindrellow_test::configparser_dump((root.path() / "project/maize/CPF/water/10.vdn").string());
  const auto value_of = [&](const std::string &section, const std::string &key) {
    std::smatch found;
    if (!std::regex_search(dump, found, std::regex(section + "/" + key + "=([^\n]*)\n"))) return std::string("<none>");
    return found[1].str();
  };
  // Identifiers stay as written.
  EXPECT_EQ(value_of("parameter_filenames", "LBF_ID"), "12") << dump;
  EXPECT_EQ(value_of("parameter_filenames", "SOIL_ID"), "5") << dump;
  // A file name reaches the base's file from the variant's folder, written
  // with "/" as the base wrote it.
  for (const auto &[section, key, file] :
       {std::tuple{"parameter_filenames", "soil", "Soil/loam.sil"}, std::tuple{"output", "report_format", "daily.fmt"},
        std::tuple{"output", "options", "opts.txt"}}) {
    const std::string name = value_of(section, key);
    EXPECT_EQ(name.find('\\'), std::string::npos) << key << ": " << name;
    EXPECT_TRUE(fs::path(name).is_absolute()) << key << ": " << name;
    EXPECT_TRUE(fs::exists(name) && fs::equivalent(name, root.path() / "project" / file)) << key << ": " << name;
  }
}

// The options' placeholders for no report format and no output options name
// no file: a variant keeps them as the base holds them, or as the record's
// defaults where the base lacks the entry, and never makes them full names;
// a real relative name beside them is made full.
TEST_F(Crop_production_function_simulation, AVariantKeepsThePlaceholdersOfItsOptions) {
  std::ofstream(root.path() / "project/daily.fmt") << "daily\n";
  struct Case {
    const char *output;         // the base's lines of the options
    const char *report_format;  // as the variant's reader reads it
  };
  const Case cases[] = {
      {"", "no_format.fmt"},
      {"[output]\nreport_format=no_format.fmt\noptions=no_options.vd_output_options\n", "no_format.fmt"},
      // The run controller's older files hold them in [simulation].
      {"[simulation]\nreport_format=no_format.fmt\noptions=no_options.vd_output_options\n", "no_format.fmt"},
      {"[output]\nreport_format=daily.fmt\n", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.output);
    std::ofstream(scenario) << "[scenario]\ndescription=Maize\n[parameter_filenames]\nsoil=loam.sil\n"
                            << c.output << "[crop_production_function]\nwater=true\nwater_percents=3\n";
    Simulation simulation(scenario, *suite, log);
    const auto variant = simulation.write_variant(10, nullptr, nullptr);
    ASSERT_TRUE(variant.written) << log.str();
    const std::string written = test_support::read_file(variant.scenario_file).value_or("");
    for (const char *placeholder : {"no_format.fmt", "no_options.vd_output_options"})
      EXPECT_EQ(written.find(std::string("/") + placeholder), std::string::npos) << placeholder << "\n" << written;
    version4_14::Verdano_scenario read;
    ASSERT_TRUE(ORVEX::VV_File(variant.scenario_file.c_str()).get(read));
    EXPECT_EQ(std::string(read.report_format.c_str()),
              c.report_format ? std::string(c.report_format) : root / "project/daily.fmt");
    EXPECT_STREQ(read.output_options.c_str(), "no_options.vd_output_options");
    EXPECT_NE(written.find("\nsoil=" + (root / "project/loam.sil") + "\n"), std::string::npos) << written;
  }
}

TEST_F(Crop_production_function_simulation, ARelativeScenarioNameGivesVariantsFullNames) {
  fs::create_directories(root.path() / "project/farm");
  std::ofstream(root.path() / "project/base.vdn") << "[scenario]\ndescription=base\n";
  std::ofstream(root.path() / "project/farm/maize.vdn")
      << "[inherit]\n0=../base.vdn\n[scenario]\ndescription=Maize\n[crop_production_function]\nwater=true\n"
         "water_percents=2\n";
  const fs::path here = fs::current_path();
  fs::current_path(root.path() / "project/farm");
  bool ran = false;
  {
    Simulation simulation("maize.vdn", *suite, log);
    Recorded_progress progress;
    ran = simulation.run(abort_requested, progress);
  }
  fs::current_path(here);
  ASSERT_TRUE(ran) << log.str();
  const fs::path variant = root.path() / "project/farm/maize/CPF/water/10.vdn";
  const std::string dump = zindrellow_test::configparser_dump(variant.string());
  std::smatch inherited, management;
  ASSERT_TRUE(std::regex_search(dump, inherited, std::regex("inherit/0=([^\n]*)\n"))) << dump;
  EXPECT_TRUE(fs::path(inherited[1].str()).is_absolute()) << dump;
  EXPECT_TRUE(fs::equivalent(inherited[1].str(), root.path() / "project/base.vdn")) << dump;
  for (const char *key : {"management", "fixed_management"}) {
    ASSERT_TRUE(
        std::regex_search(dump, management, std::regex(std::string("parameter_filenames/") + key + "=([^\n]*)\n")))
        << key << dump;
    std::string name = management[1].str();
    std::replace(name.begin(), name.end(), '\\', '/');
    EXPECT_EQ(name, (root / "project/farm/maize/CPF/water/10/Database/Management/irrigation.mgs")) << key;
  }
  // The model applied the level's irrigation: it found the management file.
  EXPECT_FLOAT_EQ(irrigation_on((root / "project/farm/maize/CPF/water/10/Output/daily.zeb"), 2005152), 2.5f);
}

// A variant names each file as the base run used it, from the file that
// names it: a name of the base's own lines by its full name, a name the base
// takes from a file it inherits left to that file (its names are names in
// its own folder), a default never set as the default.
TEST_F(Crop_production_function_simulation, VariantsNameEachFileFromTheFileThatNamesIt) {
  fs::create_directories(root.path() / "project/farm");
  const struct {
    const char *base_output;  // the inherited file's [output] lines
    const char *own_output;   // the scenario's own
    const char *line;         // the variant's report_format line; none: no line
    const char *read;         // as the suite's reader reads the variant
  } cases[] = {
      {"report_format=daily.fmt\noptions=opts.txt\n", "", nullptr, "daily.fmt"},
      {"report_format=daily.fmt\n", "report_format=mine.fmt\n", "farm/mine.fmt", "farm/mine.fmt"},
      {"", "", nullptr, "no_format.fmt"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.base_output) + "|" + c.own_output);
    std::ofstream(root / "project/base.vdn")
        << "[scenario]\ndescription=Base\n[parameter_filenames]\nsoil=Soil/loam.sil\n[output]\n"
        << c.base_output;
    const std::string scenario_file = root / "project/farm/maize.vdn";
    std::ofstream(scenario_file) << "[inherit]\n0=../base.vdn\n[scenario]\ndescription=Maize\n[output]\n"
                                 << c.own_output << "[crop_production_function]\nwater=true\nwater_percents=2\n";
    Simulation simulation(scenario_file, *suite, log);
    const auto variant = simulation.write_variant(10, nullptr, nullptr);
    ASSERT_TRUE(variant.written) << log.str();
    const std::string dump = zindrellow_test::configparser_dump(variant.scenario_file);
    EXPECT_NE(dump.find("inherit/0=" + (root / "project/base.vdn") + "\n"), std::string::npos) << dump;
    const std::size_t line = dump.find("output/report_format=");
    if (c.line) {
      EXPECT_NE(dump.find("output/report_format=" + (root / ("project/" + std::string(c.line))) + "\n"),
                std::string::npos)
          << dump;
    } else {
      EXPECT_EQ(line, std::string::npos) << dump;
    }
    // Neither the report format nor the options from base.vdn, nor its
    // soil, is named from the scenario's folder.
    EXPECT_EQ(dump.find(root / "project/farm/daily.fmt"), std::string::npos) << dump;
    EXPECT_EQ(dump.find(root / "project/farm/opts.txt"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("soil="), std::string::npos) << dump;
    // The suite's reader reads the variant as it reads the base.
    version4_14::Verdano_scenario read, base;
    ASSERT_TRUE(ORVEX::VV_File(variant.scenario_file.c_str()).get(read));
    ASSERT_TRUE(ORVEX::VV_File(scenario_file.c_str()).get(base));
    const std::string expected =
        std::string(c.read).starts_with("farm/") ? root / ("project/" + std::string(c.read)) : c.read;
    EXPECT_EQ(std::string(read.report_format.c_str()), expected);
    EXPECT_EQ(std::string(read.output_options.c_str()), std::string(base.output_options.c_str()));
  }
}

// Every inherited name a variant writes is absolute, with no "." or ".."
// component, whatever form the scenario's line has; the suite's own reader
// reads the variant back, also from a copy elsewhere.
TEST_F(Crop_production_function_simulation, VariantsNameInheritedFilesAbsoluteAndNormalised) {
  fs::create_directories(root.path() / "project/farm/sub");
  const std::string base = root / "project/base.vdn";
  std::ofstream(base) << "[scenario]\ndescription=base\n[own_base]\nkey=inherited\n";
  const std::string farm = root / "project/farm";
  const std::string lines[] = {"../base.vdn", "./../base.vdn", farm + "/../base.vdn", root / "project/./base.vdn",
                               base};
  for (const std::string &line : lines) {
    SCOPED_TRACE(line);
    fs::remove(log_file);
    fs::remove_all(root.path() / "project/farm/maize");
    const std::string scenario_file = farm + "/maize.vdn";
    std::ofstream(scenario_file) << "[inherit]\n0=" << line
                                 << "\n[scenario]\ndescription=Maize\n[crop_production_function]\nwater=true\n"
                                    "water_percents=2\n";
    log.str("");
    Simulation simulation(scenario_file, *suite, log);
    Recorded_progress progress;
    ASSERT_TRUE(simulation.run(abort_requested, progress)) << log.str();
    const std::string variant = farm + "/maize/CPF/water/10.vdn";
    const std::string dump = zindrellow_test::configparser_dump(variant);
    EXPECT_NE(dump.find("inherit/0=" + base + "\n"), std::string::npos) << dump;
    // Read back by the suite's reader, here and from a copy in another folder.
    const std::string copy = root / "copy.vdn";
    fs::copy_file(variant, copy, fs::copy_options::overwrite_existing);
    for (const std::string &file : {variant, copy}) {
      std::ostringstream said;
      ORVEX::VV_File reader(file.c_str());
      reader.set_errors(said);
      version4_14::Verdano_scenario read;
      EXPECT_TRUE(reader.get(read)) << file;
      EXPECT_TRUE(reader.inherited_not_read().empty()) << file << ": " << said.str();
    }
  }
}

// A file the scenario inherits that cannot be read: the run's options may
// lie in it, so nothing is run, with one message naming it and the reader's
// cause.
TEST_F(Crop_production_function_simulation, AnInheritedFileThatCannotBeReadStopsTheRun) {
  std::ofstream(root / "project/words.txt") << "just some words\n";
  const std::string self = fs::path(scenario).filename().string();
  const struct {
    std::string line, said;
  } cases[] = {
      {"0=nosuch.vdn", "the file it inherits, nosuch.vdn (" + (root / "project/nosuch.vdn") + "), does not exist"},
      {"0=words.txt", "the file it inherits, words.txt (" + (root / "project/words.txt") + "), has no [section] lines"},
      {"0=", "an inherit line names no file"},
      {"0=" + self, "the file it inherits, " + self + " (" + scenario + "), inherits itself"},
  };
  for (const auto &c : cases) {
    log.str("");
    std::ofstream(scenario) << "[inherit]\n"
                            << c.line
                            << "\n[scenario]\ndescription=M\n[crop_production_function]\n"
                               "water=true\nwater_percents=2\n";
    Recorded_progress progress;
    EXPECT_FALSE(run(progress)) << c.line;
    EXPECT_EQ(log.str(), "Zindrellow: " + scenario + ": " + c.said + ": nothing is run\n") << c.line;
    EXPECT_TRUE(run_names().empty()) << c.line;
    EXPECT_FALSE(fs::exists(root.path() / "project/maize")) << c.line;
  }
}

// Without the model nothing is made: no scenario folder, no Output.
TEST_F(Crop_production_function_simulation, WithoutTheModelNothingIsMade) {
  fs::remove(root.path() / "suite/Verdano/verdano_5");
  Recorded_progress progress;
  EXPECT_FALSE(run(progress));
  EXPECT_NE(log.str().find("the model program (Verdano_5 or Verdano_4) is not installed there"), std::string::npos)
      << log.str();
  EXPECT_FALSE(fs::exists(root.path() / "project/maize"));
}

// A suite in a folder of its own holding the stand-in model the main job
// installs, with a year of weather in project/w.ZEB. The variants'
// management files go to the trash below the folder after their runs.
struct Stand_in_suite {
  void lay_out() {
    fs::create_directories(root.path() / "suite/Verdano");
    fs::create_directories(root.path() / "project");
    fs::copy_file(SUITE_SOURCE_DIR "/examples/model/Verdano_5", root.path() / "suite/Verdano/Verdano_5");
    ASSERT_EQ(test_support::run_program({"/usr/bin/python3", model_output::zeb_struct, "year", root / "project/w.ZEB"})
                  .status,
              0);
  }
  // A run of the scenario by the suite: whether it succeeded saying
  // nothing.
  testing::AssertionResult runs_quietly(const std::string &scenario, Recorded_progress &progress) {
    const VD::Suite_Directory suite(
        ORVEX::OS::Directory_entry_name_concrete(root / "suite", ORVEX::OS::entry_type_directory));
    bool abort_requested = false;
    std::ostringstream log;
    Simulation simulation(scenario, suite, log);
    const bool succeeded = simulation.run(abort_requested, progress);
    if (succeeded && log.str().empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the run " << (succeeded ? "succeeded" : "failed") << " saying:\n"
                                       << log.str();
  }
  test_support::Temporary_folder root;
  const Environment_setting trash_home{"XDG_DATA_HOME", root / "share"};
};

// The suite's own stand-in model (the one the main job installs) run by the
// level mode end to end: its daily irrigation, read by the run controller,
// gives each level's management file that share of each irrigated day, and
// every variant runs on the base's weather.
TEST(Handover, TheLevelModeRunsWithTheSuitesStandInModel) {
  Stand_in_suite stand_in;
  ASSERT_NO_FATAL_FAILURE(stand_in.lay_out());
  const test_support::Temporary_folder &root = stand_in.root;
  const std::string scenario = root / "project/maize.vdn";
  // The period of the weather: the stand-in refuses one the weather does not cover.
  std::ofstream(scenario) << "[scenario]\ndescription=Maize\n[parameter_filenames]\nweather_database=w.ZEB\n"
                             "[simulation]\nstart_date=2021001\nstop_date=2021365\n"
                             "[crop_production_function]\nwater=true\nwater_percents=6\n";  // levels 10 and 20
  Recorded_progress progress;
  ASSERT_TRUE(stand_in.runs_quietly(scenario, progress));
  // What the stand-in wrote: its irrigated days, by the tests' own ZEB reader.
  const auto written = model_output::valid_daily_values(root.path() / "project/maize/Output/daily.ZEB");
  std::map<int, float> irrigated;
  if (const auto found = written.find(0x85510001); found != written.end())
    for (const auto &[day, amount] : found->second)
      if (amount > 0) irrigated[day] = amount;
  ASSERT_EQ(irrigated.size(), 36u);
  for (const int level : {10, 20}) {
    SCOPED_TRACE(level);
    const std::string folder = root / ("project/maize/CPF/water/" + std::to_string(level));
    std::string dump;
    for (const fs::directory_entry &trashed : fs::directory_iterator(root.path() / "share/Trash/files")) {
      const std::string read = zindrellow_test::configparser_dump(trashed.path() / "Management/irrigation.mgs");
      if (read.find(" simulation " + std::to_string(level) + "% of") != std::string::npos) dump = read;
    }
    EXPECT_NE(dump.find("management/irrigation:count=36\n"), std::string::npos) << dump;
    std::size_t index = 0;
    for (const auto &[day, amount] : irrigated) {
      const std::string section = "irrigation:" + std::to_string(++index) + "/";
      EXPECT_NE(dump.find(section + "event_date=" + std::to_string(day) + "\n"), std::string::npos) << section;
      std::smatch found;
      ASSERT_TRUE(std::regex_search(dump, found, std::regex(section + "amount=([^\n ]*)"))) << section;
      EXPECT_NEAR(std::stod(found[1].str()), amount * level / 100.0, 1e-5) << section;
    }
    // The variant ran on the base's weather: the stand-in wrote its output.
    EXPECT_TRUE(fs::is_regular_file(folder + "/Output/daily.ZEB"));
  }
}

// A folder scenario (the file ".Verdano_scenario", or another name the
// model takes as the file of its folder) runs with the suite's stand-in
// model: its results, its CPF folder and its variants lie in the folder that
// holds it, where the model writes.
TEST(Handover, AFolderScenarioRunsWithItsFoldersOutput) {
  for (const char *name : {".Verdano_scenario", "x.Verdano_scenario"}) {
    SCOPED_TRACE(name);
    Stand_in_suite stand_in;
    ASSERT_NO_FATAL_FAILURE(stand_in.lay_out());
    const test_support::Temporary_folder &root = stand_in.root;
    fs::create_directories(root.path() / "project/s1");
    const std::string scenario = root / ("project/s1/" + std::string(name));
    std::ofstream(scenario) << "[scenario]\ndescription=Folder scenario\n[parameter_filenames]\n"
                               "weather_database=../w.ZEB\n[simulation]\nstart_date=2021001\nstop_date=2021040\n"
                               "[crop_production_function]\nwater=true\nwater_percents=3\n";  // levels 0 and 10
    Recorded_progress progress;
    EXPECT_TRUE(stand_in.runs_quietly(scenario, progress));
    EXPECT_TRUE(fs::is_regular_file(root.path() / "project/s1/Output/daily.ZEB"));
    for (const char *level : {"0", "10"}) {
      const fs::path variant = root.path() / "project/s1/CPF/water" / (std::string(level) + ".vdn");
      EXPECT_TRUE(fs::is_regular_file(variant)) << variant;
      EXPECT_TRUE(fs::is_regular_file(variant.parent_path() / level / "Output/daily.ZEB")) << level;
    }
    // Nothing beside the scenario's folder in the old form's place.
    EXPECT_FALSE(fs::exists(root.path() / "project/s1/x")) << name;
    EXPECT_EQ(progress.steps, 2);
  }
}

TEST_F(Crop_production_function_simulation, ANamedAdjustmentFileThatIsMissingIsSaidAndTheLevelsRun) {
  struct Case {
    std::optional<std::string> adjustment;
    bool said;
  };
  const Case cases[] = {
      {"fixd.rcl", true},
      {std::nullopt, false},  // the record's placeholder
      {"", false},
      {"<Optional (Currently not_selected)>.rcl", false},
  };
  std::ofstream(root / "project/fixed.rcl") << "2005 152 0\n";
  for (const Case &c : cases) {
    fs::remove(log_file);
    fs::remove_all(root.path() / "project/maize");
    write_scenario(0x3, c.adjustment);
    log.str("");
    std::string shown;
    Simulation simulation(scenario, *suite, log);
    simulation.on_message = [&](const std::string &message) { shown += message + "\n"; };
    Recorded_progress progress;
    EXPECT_TRUE(simulation.run(abort_requested, progress)) << log.str();
    EXPECT_EQ(run_names(), names({"maize.vdn", "0.vdn", "10.vdn"}));
    const std::string expected =
        c.said ? (root / "project/fixd.rcl") +
                     ": the irrigation adjustment file the scenario names was not found; the irrigation levels are "
                     "run instead\n"
               : "";
    EXPECT_EQ(shown, expected) << c.adjustment.value_or("(none)");
    EXPECT_EQ(log.str(), expected.empty() ? "" : "Zindrellow: " + expected);
  }
}

// A variant names an irrigation adjustment file only where its base holds
// the key: an unset optional name writes no placeholder into a new file, and
// every reader of the variant finds no adjustment file, as in the base.
TEST_F(Crop_production_function_simulation, AVariantHoldsAnAdjustmentFileNameOnlyWhereTheBaseDoes) {
  struct Case {
    std::optional<std::string> adjustment;
    const char *written;  // the variant's line; none: no line
  };
  const Case cases[] = {
      {std::nullopt, nullptr},
      {"<Optional (Currently not_selected)>.rcl", "<Optional (Currently not_selected)>.rcl"},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.adjustment.value_or("(no key)"));
    write_scenario(0x3, c.adjustment);
    Simulation simulation(scenario, *suite, log);
    const auto variant = simulation.write_variant(10, nullptr, nullptr);
    ASSERT_TRUE(variant.written) << log.str();
    const std::string dump = zindrellow_test::configparser_dump(variant.scenario_file);
    const std::size_t line = dump.find("crop_production_function/irrigation_adjustment=");
    if (!c.written) {
      EXPECT_EQ(line, std::string::npos) << dump;
    } else {
      EXPECT_NE(dump.find(std::string("crop_production_function/irrigation_adjustment=") + c.written + "\n"),
                std::string::npos)
          << dump;
    }
    // The run controller's own reader: the not-selected name, as the base gives it.
    version4_14::Verdano_scenario read;
    ORVEX::VV_File(variant.scenario_file.c_str()).get(read);
    version4_14::Verdano_scenario base;
    ORVEX::VV_File(scenario.c_str()).get(base);
    EXPECT_STREQ(read.CPF_irrigation_adjustment.c_str(), base.CPF_irrigation_adjustment.c_str());
    // The model's scenario class takes no irrigation adjustments from it.
    Verdano::Scenario model;
    ASSERT_TRUE(ORVEX::VV_File(variant.scenario_file.c_str()).get(model));
    EXPECT_TRUE(model.irrigation_adjustments.is_empty());
  }
  // The variant of a variant names no adjustment file either.
  write_scenario(0x3);
  Simulation simulation(scenario, *suite, log);
  const auto variant = simulation.write_variant(10, nullptr, nullptr);
  ASSERT_TRUE(variant.written) << log.str();
  Simulation again(variant.scenario_file, *suite, log);
  const auto second = again.write_variant(20, nullptr, nullptr);
  ASSERT_TRUE(second.written) << log.str();
  EXPECT_EQ(zindrellow_test::configparser_dump(second.scenario_file).find("irrigation_adjustment"), std::string::npos);
}

TEST_F(Crop_production_function_simulation, AFactorOf0WritesNoEventThatDay) {
  const auto simulation = with_two_irrigations();
  ORVEX::Dynamic_array<float> factors(2, 2, 0);
  ORVEX::Dynamic_array<uint32_t> keys(2, 2, 0);
  factors.set(0, 0);
  keys.set(0, 2005152);
  const auto variant = simulation->write_variant(0, &factors, &keys);
  ASSERT_TRUE(variant.written) << log.str();
  const std::string management =
      zindrellow_test::configparser_dump(water("fixed_adj/Database/Management/irrigation.mgs"));
  EXPECT_NE(management.find("management/irrigation:count=1\n"), std::string::npos) << management;
  EXPECT_NE(management.find("irrigation:1/amount=12.50000000\n"), std::string::npos) << management;
  EXPECT_EQ(management.find("2005152"), std::string::npos) << management;
}

// A variant's scenario and management file are this run's new files: a link
// at their path is replaced (the file it names stays as it was), and a file
// of their name in other letter case stays byte for byte beside them.
TEST_F(Crop_production_function_simulation, AVariantReplacesLinksAtItsFilesAndLeavesFilesOfOtherCase) {
  const auto simulation = with_two_irrigations();
  ORVEX::Dynamic_array<float> factors(2, 2, 0);
  ORVEX::Dynamic_array<uint32_t> keys(2, 2, 0);
  factors.set(0, 0.5f);
  keys.set(0, 2005152);
  struct Row {
    const char *tag;
    bool fixed, link;
  } rows[] = {{"50", false, true}, {"50", false, false}, {"fixed_adj", true, true}, {"fixed_adj", true, false}};
  for (const Row &row : rows) {
    const std::string what = std::string(row.tag) + (row.link ? " behind links" : " beside other case");
    fs::remove_all(water(""));
    fs::remove_all(root / "outside");
    const std::string management = std::string(row.tag) + "/Database/Management/";
    fs::create_directories(water(management));
    fs::create_directories(root / "outside");
    std::vector<std::string> kept;
    if (row.link) {
      for (const char *name : {"scenario.vdn", "irrigation.mgs"})
        std::ofstream(kept.emplace_back(root / ("outside/" + std::string(name)))) << "OUTSIDE\n";
      fs::create_symlink(kept[0], water(std::string(row.tag) + ".vdn"));
      fs::create_symlink(kept[1], water(management + "irrigation.mgs"));
    } else {
      for (const std::string &name : {std::string(row.tag) + ".VDN", management + "IRRIGATION.MGS"})
        std::ofstream(kept.emplace_back(water(name))) << "my notes\n";
    }
    const auto variant = simulation->write_variant(50, row.fixed ? &factors : nullptr, row.fixed ? &keys : nullptr);
    EXPECT_TRUE(variant.written) << what << ": " << log.str();
    const std::string kept_text = row.link ? "OUTSIDE\n" : "my notes\n";
    for (const std::string &file : kept)
      EXPECT_EQ(test_support::read_file(file).value_or(""), kept_text) << what << ": " << file;
    for (const std::string &made : {water(std::string(row.tag) + ".vdn"), water(management + "irrigation.mgs")})
      EXPECT_FALSE(fs::is_symlink(made)) << what << ": " << made;
    EXPECT_NE(zindrellow_test::configparser_dump(water(std::string(row.tag) + ".vdn"))
                  .find("scenario/description=Maize crop production function " + std::string(row.tag)),
              std::string::npos)
        << what;
    EXPECT_NE(zindrellow_test::configparser_dump(water(management + "irrigation.mgs"))
                  .find("irrigation:1/amount=12.50000000\n"),
              std::string::npos)
        << what;
  }
}

TEST_F(Crop_production_function_simulation, TheScenarioIsCheckedThroughTheNameRulesThatFindIt) {
  fs::rename(scenario, root / "project/Maize.VDN");  // found only by the letter-case rule
  EXPECT_EQ(Zindrellow::scenario_fault(scenario), std::nullopt);
  EXPECT_EQ(Zindrellow::scenario_fault(root / "project/none.vdn"), "the scenario file does not exist");
  EXPECT_EQ(Zindrellow::scenario_fault(root.path() / "project"), "the scenario cannot be read: Is a directory");
}

TEST_F(Crop_production_function_simulation, AFailingVariantIsNamedAndTheOthersRun) {
  Environment_setting failing("ZINDRELLOW_MODEL_FAIL_LEVEL", "20.vdn");
  // A variant whose scenario file cannot be written is named and not run.
  fs::create_directories(water("30.vdn"));
  Recorded_progress progress;
  EXPECT_FALSE(run(progress));
  EXPECT_NE(log.str().find("status 3 on " + water("20.vdn")), std::string::npos) << log.str();
  EXPECT_NE(log.str().find(water("30.vdn") + ": the variant scenario cannot be written: Is a directory"),
            std::string::npos)
      << log.str();
  const std::vector<std::string> runs = run_names();
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "30.vdn"), 0);
  EXPECT_EQ(runs.size(), 11u);  // the base and ten levels
  EXPECT_EQ(progress.steps, 11);
}

// A folder that cannot be made is named with its cause: the base scenario's
// Output folder (nothing runs), a variant's folders (that variant is not run).
TEST_F(Crop_production_function_simulation, AFolderThatCannotBeMadeIsNamedWithItsCause) {
  fs::create_directories(water(""));
  std::ofstream(water("20")) << "a file in the variant's folder place";
  Recorded_progress progress;
  EXPECT_FALSE(run(progress));
  EXPECT_NE(log.str().find(water("20/Database/Management") +
                           ": the folders of the variant 20 cannot be made: a file of that name is in "
                           "its place"),
            std::string::npos)
      << log.str();
  const std::vector<std::string> runs = run_names();
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "20.vdn"), 0);
  EXPECT_EQ(runs.size(), 11u);  // the base and ten levels

  fs::remove_all(root.path() / "project/maize");
  std::ofstream(root.path() / "project/maize") << "a file in the scenario's folder place";
  log.str("");
  EXPECT_FALSE(run(progress));
  EXPECT_NE(log.str().find((root.path() / "project/maize/Output").string() +
                           ": the scenario's Output folder cannot be made: a file of that name is in its place"),
            std::string::npos)
      << log.str();
}

TEST_F(Crop_production_function_simulation, Verdano5IsRunBeforeVerdano4) {
  fs::remove(root.path() / "suite/Verdano/verdano_5");
  install_model("verdano_4");
  write_scenario(1);  // the base and level 0
  Recorded_progress progress;
  ASSERT_TRUE(run(progress)) << log.str();
  install_model("verdano_5");
  ASSERT_TRUE(run(progress)) << log.str();
  const auto runs = model_runs();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(fs::path(runs[0][0]).filename(), "verdano_4");
  EXPECT_EQ(fs::path(runs[2][0]).filename(), "verdano_5");
}

TEST_F(Crop_production_function_simulation, Level100MatchesTheGoldenManagementFile) {
  const auto simulation = with_two_irrigations();
  const auto variant = simulation->write_variant(100, nullptr, nullptr);
  ASSERT_TRUE(variant.written) << log.str();
  EXPECT_EQ(variant.scenario_file, water("100.vdn"));
  EXPECT_EQ(variant.database_folder, water("100/Database"));
  const std::string management = water("100/Database/Management/irrigation.mgs");
  std::string written = test_support::read_file(management).value_or("");
  EXPECT_NE(written.find("\ndescription=crop production function simulation 100% of optimal irrigation amount\n"),
            std::string::npos)
      << written;
  // The same file as the golden one but for its description and event identifiers.
  written = std::regex_replace(written, std::regex("\ndescription=crop production function simulation [^\n]*\n"),
                               "\ndescription=\n");
  int number = 0;
  std::string numbered;
  std::istringstream lines(written);
  for (std::string line; std::getline(lines, line);)
    numbered += (line == "ID=" ? "ID=irrigation " + std::to_string(++number) : line) + "\n";
  EXPECT_EQ(numbered, test_support::read_file(SUITE_SOURCE_DIR "/Verdano/source/testdata/irrigation.mgs"));
}

TEST_F(Crop_production_function_simulation, VariantScenariosHoldTheChangedOptions) {
  const auto simulation = with_two_irrigations();
  struct Case {
    int level;
    const char *count;
    const char *amount;
  };
  const Case cases[] = {{0, "irrigation:count=0", nullptr},
                        {50, "irrigation:count=2", "irrigation:2/amount=6.25000000"},
                        {150, "irrigation:count=2", "irrigation:1/amount=37.50000000"}};
  for (const Case &c : cases) {
    const auto variant = simulation->write_variant(c.level, nullptr, nullptr);
    ASSERT_TRUE(variant.written) << log.str();
    const std::string tag = std::to_string(c.level);
    const std::string dump = zindrellow_test::configparser_dump(variant.scenario_file);
    std::string management_name = water(tag + "/Database/Management/irrigation.mgs");
    for (const std::string &line :
         {"scenario/description=Maize crop production function " + tag + "% of optimal irrigation amounts\n",
          std::string("submodels/CPF_irrigation_disable=true\n"), std::string("crop_production_function/water=false\n"),
          std::string("crop_production_function/water_percents=0\n"),
          // A full name of this system, with its own separator.
          "parameter_filenames/management=" + management_name + "\n",
          "parameter_filenames/fixed_management=" + management_name + "\n",
          // A relative name of the base, made full: the variant lies in another folder.
          "parameter_filenames/soil=" + (root / "project/loam.sil") + "\n", std::string("own_section/key=value\n")})
      EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
    const std::string management = zindrellow_test::configparser_dump(management_name);
    EXPECT_NE(management.find(std::string("management/") + c.count + "\n"), std::string::npos) << management;
    EXPECT_NE(management.find("management/description=crop production function simulation " + tag +
                              "% of optimal irrigation amount\n"),
              std::string::npos);
    if (c.amount) {
      EXPECT_NE(management.find(c.amount), std::string::npos) << management;
    }
    for (const char *other : {"tillage:count=0", "harvest:count=0", "fertilization:count=0"})
      EXPECT_NE(management.find(other), std::string::npos) << other;
  }
  // The base scenario is left as it was.
  EXPECT_EQ(zindrellow_test::configparser_dump(scenario).find("crop production function"), std::string::npos);
}

// A variant runs the base's period: it holds the date keys the base holds,
// with the base's values, and gains none of the run controller's own keys.
TEST_F(Crop_production_function_simulation, AVariantHoldsTheBasesPeriodUnderTheBasesKeysOnly) {
  const auto written_by_newest_class = [&] {
    Verdano::Scenario newest;
    newest.description = "Maize";
    newest.start_date = 2005001;
    newest.stop_date = 2007365;
    ASSERT_TRUE(test_support::write_document(scenario.c_str(), newest));
  };
  const auto written_as = [&](const char *text) { return [this, text] { std::ofstream(scenario) << text; }; };
  const struct Case {
    const char *base;
    std::function<void()> write;
    std::map<std::string, std::string> dates;  // the variant's date keys and values
    int32_t start, stop;                       // as the model reads the variant
  } cases[] = {
      {"written by the newest scenario class",
       written_by_newest_class,
       {{"start_date", "2005001"}, {"stop_date", "2007365"}},
       2005001,
       2007365},
      {"of the run controller's keys",
       written_as("[scenario]\ndescription=Maize\n[simulation]\nstarting_date=2005001\nending_date=2007365\n"),
       {{"starting_date", "2005001"}, {"ending_date", "2007365"}},
       2005001,
       2007365},
      {"without dates", written_as("[scenario]\ndescription=Maize\n"), {}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.base);
    c.write();
    Simulation simulation(scenario, *suite, log);
    const auto variant = simulation.write_variant(10, nullptr, nullptr);
    ASSERT_TRUE(variant.written) << log.str();
    const std::string dump = zindrellow_test::configparser_dump(variant.scenario_file);
    std::map<std::string, std::string> dates;
    const std::regex date_line("(?:^|\n)simulation/(start_date|stop_date|starting_date|ending_date)=([^\n]*)");
    for (std::sregex_iterator it(dump.begin(), dump.end(), date_line), end; it != end; ++it)
      dates[(*it)[1].str()] = (*it)[2].str();
    EXPECT_EQ(dates, c.dates) << dump;
    Verdano::Scenario model;
    ASSERT_TRUE(ORVEX::VV_File(variant.scenario_file.c_str()).get(model));
    EXPECT_EQ(model.start_date, c.start);
    EXPECT_EQ(model.stop_date, c.stop);
  }
}

TEST_F(Crop_production_function_simulation, TheLastScenarioArgumentWins) {
  struct Case {
    std::vector<std::string> arguments;
    const char *scenario;
  };
  const Case cases[] = {
      {{"/a/first.VDN", "/b/second.Verdano_scenario"}, "/b/second.Verdano_scenario"},
      {{"/a/first.vdn", "scenario", "/p/project.Verdano_project"}, "/a/first.vdn"},
      {{"scenario", "x.txt"}, ""},
      {{"/a/.vdn.bak", "/a/b.VERDANO_SCENARIO"}, "/a/b.VERDANO_SCENARIO"},
      // A folder scenario's file.
      {{"/a/first.vdn", "/p/s1/.Verdano_scenario"}, "/p/s1/.Verdano_scenario"},
      {{"s1/.VERDANO_SCENARIO", "x.txt"}, "s1/.VERDANO_SCENARIO"},
      {{".Verdano_scenario"}, ".Verdano_scenario"},
      {{"/p/s1/.Verdano_scenario.bak"}, ""},
  };
  for (const Case &c : cases) EXPECT_EQ(Zindrellow::scenario_argument(c.arguments), c.scenario);
}

TEST_F(Crop_production_function_simulation, TrashOnlyBelowTheScenarioFolderAndNeverThroughALink) {
  test_support::Temporary_folder tree;
  fs::create_directories(tree.path() / "S/CPF/water/10");
  fs::create_directories(tree.path() / "elsewhere/kept");
  fs::create_symlink(tree.path() / "elsewhere", tree.path() / "S/linked");
  struct Case {
    const char *folder;
    bool moved;
    const char *why;
  };
  const Case cases[] = {
      {"S/linked/kept", false, "is a link"},
      {"S/linked", false, "is a link"},
      {"elsewhere", false, "does not lie below"},
      {"S", false, "does not lie below"},
      {"S/missing", true, ""},
      {"S/CPF", true, ""},
  };
  for (const Case &c : cases) {
    std::string why;
    EXPECT_EQ(Zindrellow::trash_below(tree / "S", tree / c.folder, why), c.moved) << c.folder;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.folder << ": " << why;
  }
  EXPECT_TRUE(fs::exists(tree.path() / "elsewhere/kept"));
  EXPECT_FALSE(fs::exists(tree.path() / "S/CPF"));
  EXPECT_NE(test_support::run_program({"trash-list"}).output.find(tree / "S/CPF"), std::string::npos);
}

}  // namespace
