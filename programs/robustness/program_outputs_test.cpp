// No program writes into one of its inputs or over a file that is no regular
// file, and a failed or refused run leaves every file as it was (bytes and
// mode) and nothing new. A replaced output keeps its mode; a new one has
// 0666 less the umask.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// A daily table of two days and its description: year, day, Tmax.
const char *const daily_TDF =
    "[format]\ndescription=daily weather\ncolumn:count=3\n"
    "[column_headers]\nrows=1\n"
    "[detail_lines]\ntime_step_units=d\n"
    "[column:1]\nname=year\ncaption=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
    "[column:2]\nname=doy\ncaption=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
    "[column:3]\nname=tmax\ncaption=Tmax\ndata_type=float32\nunits=\xB0"
    "C\nprecision=1\nvariable_code=2870001\n";

class Program_outputs : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  std::string path(const std::string &name) const { return folder / name; }

  int run(const std::string &program, const std::vector<std::string> &words) {
    std::vector<std::string> argv{"timeout", "10", program};
    argv.insert(argv.end(), words.begin(), words.end());
    return test_support::run_program(argv, {false, path("errors.txt")}, folder.path().string(), "/dev/null").status;
  }
  std::string errors() const { return test_support::read_file(path("errors.txt")).value_or(""); }

  // Every entry below the folder but the errors file: its kind, mode and bytes.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto &entry : fs::recursive_directory_iterator(folder.path())) {
      const std::string name = fs::relative(entry.path(), folder.path()).string();
      if (name == "errors.txt") continue;
      struct stat st;
      ::lstat(entry.path().c_str(), &st);
      std::string text = std::to_string(st.st_mode);
      if (S_ISREG(st.st_mode))
        text += ":" + std::to_string(std::hash<std::string>()(test_support::read_file(entry.path()).value_or("")));
      entries[name] = text;
    }
    return entries;
  }
  // daily.ZEB, imported from a table of two days.
  void make_database() {
    folder.write("daily.TDF", daily_TDF);
    folder.write("daily.txt", "year\tdoy\ttmax\n2021\t1\t12.5\n2021\t2\t13.5\n");
    ASSERT_EQ(run(PROGRAM_Falvenor_debug, {"import", "daily.TDF", "target_filename=daily.txt"}), 0) << errors();
    ASSERT_TRUE(fs::exists(path("daily.ZEB")));
  }
};

TEST_F(Program_outputs, ARefusedRunLeavesEveryFileAsItWas) {
  make_database();
  ASSERT_EQ(::mkfifo(path("out.fifo").c_str(), 0644), 0);
  folder.make_folder("st");
  fs::copy_file(path("daily.ZEB"), path("st/daily.ZEB"));
  folder.write("convert.rsp", "[convert]\noperation=export\nZEB_filename=" + path("daily.ZEB") + "\nformat_filename=" +
                                  path("daily.TDF") + "\ntarget_filename=" + path("daily.TDF") + "\n");
  // A description cut after its second column still declares three.
  const std::string described = daily_TDF;
  folder.write("cut.TDF", described.substr(0, described.find("[column:3]")));
  folder.write("old.csv", "old\n");
  folder.write("cut.rsp", "[convert]\noperation=export\nZEB_filename=" + path("daily.ZEB") +
                              "\nformat_filename=" + path("cut.TDF") + "\ntarget_filename=" + path("old.csv") + "\n");
  struct Case {
    std::string name, program;
    std::vector<std::string> words;
    std::string message;
  };
  const std::string delta = SUITE_SOURCE_DIR "/examples/adjustments/tmax.delta";
  const Case cases[] = {
      {"target is the source database",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "daily.TDF", "target_filename=daily.ZEB"},
       "are the same file"},
      {"target is the description",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "daily.TDF", "target_filename=daily.TDF"},
       "are the same file"},
      {"target is a FIFO",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "daily.TDF", "target_filename=out.fifo"},
       "not a regular file: a FIFO"},
      {"target is a device",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "daily.TDF", "target_filename=/dev/null"},
       "not a regular file: a device"},
      {"2016: target is the description", PROGRAM_Falvenor_debug_2016, {"convert.rsp"}, "are the same file"},
      {"cut description",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "cut.TDF", "target_filename=old.csv"},
       "gives no [column:3] section"},
      {"2016: cut description", PROGRAM_Falvenor_debug_2016, {"cut.rsp"}, "gives no [column:3] section"},
      {"2014: cut description", PROGRAM_Falvenor, {"cut.rsp"}, "gives no [column:3] section"},
      {"a data file as response file", PROGRAM_Hobrenna, {"daily.txt"}, "is not a convert response file"},
      {"target folder inside the source", PROGRAM_Tindrel, {delta, "st", "st/adj"}, "lies inside"},
      {"a third name", PROGRAM_Tindrel, {delta, "daily.ZEB", "b.ZEB", "c.ZEB"}, "c.ZEB"},
      {"an option that does not exist", PROGRAM_Tindrel, {"--bogus", delta, "daily.ZEB", "b.ZEB"}, "--bogus"},
  };
  for (const Case &c : cases) {
    const auto before = snapshot();
    EXPECT_EQ(run(c.program, c.words), 1) << c.name << "\n" << errors();
    EXPECT_NE(errors().find(c.message), std::string::npos) << c.name << "\n" << errors();
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

TEST_F(Program_outputs, HelpIsAllARunAskingForItDoes) {
  fs::copy_file(SUITE_SOURCE_DIR "/examples/import/salus_sample.wdb.xml", path("salus.wdb.xml"));
  folder.make_folder("a/Output");
  fs::copy_file(SUITE_SOURCE_DIR "/examples/import/salus_sample.wdb.xml", path("a/Output/other.wdb.xml"));
  for (const std::string program : {PROGRAM_Pellivant, PROGRAM_Sarvelin, PROGRAM_Mollrane, PROGRAM_Tindrel})
    for (const std::string help : {"--help", "-h"}) {
      const auto before = snapshot();
      EXPECT_EQ(run(program, {help}), 0) << program << " " << help << "\n" << errors();
      EXPECT_FALSE(errors().empty()) << program << " " << help;
      EXPECT_EQ(snapshot(), before) << program << " " << help;
    }
}

TEST_F(Program_outputs, AReplacedOutputKeepsItsModeAndANewOneTakesTheUmask) {
  make_database();
  const std::string delta = SUITE_SOURCE_DIR "/examples/adjustments/tmax.delta";
  fs::copy_file(path("daily.ZEB"), path("source.ZEB"));
  ::chmod(path("source.ZEB").c_str(), 0600);
  fs::copy_file(path("daily.ZEB"), path("kept.ZEB"));
  ::chmod(path("kept.ZEB").c_str(), 0664);
  const mode_t old_mask = ::umask(022);
  struct Case {
    std::string program;
    std::vector<std::string> words;
    std::string output;
    unsigned mode;
  };
  const Case cases[] = {
      {PROGRAM_Tindrel, {delta, "source.ZEB", "kept.ZEB"}, "kept.ZEB", 0664},
      {PROGRAM_Tindrel, {delta, "source.ZEB", "new.ZEB"}, "new.ZEB", 0644},
      {PROGRAM_Falvenor_debug, {"export", "source.ZEB", "daily.TDF", "target_filename=t.csv"}, "t.csv", 0644},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(run(c.program, c.words), 0) << c.output << "\n" << errors();
    struct stat st;
    ASSERT_EQ(::stat(path(c.output).c_str(), &st), 0) << c.output;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.output;
  }
  ::umask(old_mask);
}

}  // namespace
