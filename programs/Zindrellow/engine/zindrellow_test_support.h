#pragma once
// The tests' suite folder with the stand-in model, a base scenario beside
// it, and what the runs leave: the stand-in's record of its runs, the files
// as Python's configparser reads them, the desktop trash.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/application/vd_suite_directory.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"

namespace zindrellow_test {

namespace fs = std::filesystem;

// An environment variable set for the scope of a test, then restored.
class Environment_setting {
public:
  Environment_setting(const char *name, const std::string &value) : name(name) {
    if (const char *old = std::getenv(name)) previous = old;
    had = std::getenv(name) != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~Environment_setting() {
    if (had)
      setenv(name, previous.c_str(), 1);
    else
      unsetenv(name);
  }

private:
  const char *name;
  std::string previous;
  bool had = false;
};

// Every section/key=value that Python's standard INI reader sees.
inline std::string configparser_dump(const std::string &path) {
  const std::string script =
      "import configparser, sys\n"
      "p = configparser.ConfigParser(delimiters=('=',), interpolation=None, strict=False)\n"
      "p.optionxform = str\n"
      "p.read(sys.argv[1], encoding='latin-1')\n"
      "for s in p.sections():\n"
      "    for k, v in p.items(s):\n"
      "        print(s + '/' + k + '=' + v)\n";
  return test_support::run_program({"/usr/bin/python3", "-c", script, path}).output;
}

class Suite_fixture : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(root.path() / "suite/Verdano");
    install_model("verdano_5");
    fs::create_directories(root.path() / "project");
    write_scenario(0x7FF);
    suite = std::make_unique<VD::Suite_Directory>(
        ORVEX::OS::Directory_entry_name_concrete(root / "suite", ORVEX::OS::entry_type_directory));
  }

  void install_model(const std::string &name) {
    fs::create_symlink(STAND_IN_MODEL, root.path() / "suite/Verdano" / name);
  }

  // The base scenario: maize.vdn in project/, with the level mask and an
  // optional adjustment file name (none: the key is not written).
  void write_scenario(uint32_t mask, const std::optional<std::string> &adjustment = std::nullopt) {
    std::ostringstream text;
    text << "[scenario]\ndescription=Maize\n[parameter_filenames]\nsoil=loam.sil\nmanagement=maize.mgs\n"
            "fixed_management=maize.mgs\n[crop_production_function]\nwater=true\nwater_percents="
         << std::hex << mask << std::dec << "\n";
    if (adjustment) text << "irrigation_adjustment=" << *adjustment << "\n";
    text << "[own_section]\nkey=value\n";
    std::ofstream(scenario) << text.str();
  }

  // The stand-in's runs: each its arguments.
  std::vector<std::vector<std::string>> model_runs() const {
    std::vector<std::vector<std::string>> runs;
    std::ifstream in(log_file);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> arguments;
      std::istringstream words(line);
      for (std::string word; std::getline(words, word, '\t');) arguments.push_back(word);
      runs.push_back(arguments);
    }
    return runs;
  }
  // The scenario file names of the runs, in order ("maize.vdn", "0.vdn" ...).
  std::vector<std::string> run_names() const {
    std::vector<std::string> names;
    for (const auto &run : model_runs()) names.push_back(run.size() > 1 ? fs::path(run[1]).filename().string() : "");
    return names;
  }

  std::string water(const std::string &name) const { return (root.path() / "project/maize/CPF/water" / name).string(); }

  // The irrigation of a day in a run's daily output database (the stand-in
  // writes what its management file applies).
  static float irrigation_on(const std::string &database_file, int date) {
    ZEB::Database_file_indexed database(database_file.c_str(), ORVEX::binary_mode_read, false);
    EXPECT_TRUE(database.initialize()) << database_file;
    std::uint32_t units = 0x2043;
    ORVEX::Quality_clad quality(0);
    return database.get_value(0x20, 0x85510001, ZEB::Time_query_single_date(date, 0x1900, ZEB::Time_query::at), units,
                              quality);
  }

  std::string trash_listing() const { return test_support::run_program({"trash-list"}).output; }

  test_support::Temporary_folder root;
  const std::string scenario = root / "project/maize.vdn";
  const std::string log_file = root / "model.log";
  Environment_setting model_log{"ZINDRELLOW_MODEL_LOG", log_file};
  Environment_setting trash_home{"XDG_DATA_HOME", root / "share"};
  std::unique_ptr<VD::Suite_Directory> suite;
};

}  // namespace zindrellow_test
