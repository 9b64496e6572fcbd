// The generator end to end over trees the tests make: the scenario tree,
// links, batch files and scripts, the Quentrel route, and bad input.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/application/suite_directory.h"
#include "orvex/command/command_test_support.h"
#include "orvex/command/record_walk.h"
#include "orvex/command/testdata/entry_cases.h"
#include "orvex/dbase/generic_data_record.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/file_size_limit.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/generator/engine/generator_test_support.h"
#include "programs/generator/engine/scenarios_generator_engine.h"

namespace {

namespace fs = std::filesystem;
using command_test::read_file;

// A tree: Scenarios/project with an inner Database (Soil), an outer one at
// the top (Rotation, Weather), a template and the recognition file.
class Generator_tree : public ::testing::Test {
protected:
  void SetUp() override {
    saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The searches of the path end at the test's folder.
    ::setenv("HOME", folder.path.c_str(), 1);
    // The generator in the build belongs to no suite: it uses the installed one.
    installed_suite = folder.path / "suite";
    fs::create_directories(installed_suite / "Verdano");
    ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(installed_suite.wstring());
    project = folder.path / "Scenarios" / "project";
    folder.write("Scenarios/project/Database/Soil/s1.VD_soil", "[soil]\nname=s1\n");
    folder.write("Scenarios/project/Database/Soil/s2.VD_soil", "[soil]\nname=s2\n");
    folder.write("Database/Rotation/r1.VD_rotation", "[rotation]\nname=r1\n");
    folder.write("Database/Rotation/r2.VD_rotation", "[rotation]\nname=r2\n");
    folder.write("Database/Weather/46.52N117.48W.ZEB", std::string("ZEB\0\1", 5));
    folder.write("Database/Weather/46.50N117.60W.ZEB", std::string("ZEB\0\2", 5));
    folder.write("Scenarios/project/template/.Verdano_scenario", "[scenario]\nname=template\n");
    folder.write("Scenarios/project/template/46.52N117.48W.VD_geocoordinate", "[geocoordinate]\n");
    folder.write("Scenarios/project/levels.seclusion", "Soil\nRotation\nWeather\n");
  }
  void TearDown() override {
    ::setenv("HOME", saved_home.c_str(), 1);
    ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(L"");
  }

  // Runs the generator in the project folder (or `from`); its exit status.
  // What the program says on the error stream it is given, and what the
  // library parts write to the log, go into errors.
  int run(const std::vector<std::string> &words, std::string *errors = nullptr, const fs::path &from = {}) {
    command_test::Working_folder in(from.empty() ? project : from);
    command_test::No_console_input no_input;
    command_test::Capture log(std::clog);
    std::ostringstream out, err;
    const int status = generator::run(words, out, err);
    if (errors) *errors = err.str() + log.str();
    return status;
  }

  // Every entry below the folder, relative, sorted.
  static std::vector<std::string> listing(const fs::path &root) {
    std::vector<std::string> entries;
    for (const auto &entry : fs::recursive_directory_iterator(root))
      entries.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  static std::map<std::string, std::string> snapshot(const fs::path &root) { return generator_test::snapshot(root); }

  command_test::Temporary_folder folder;
  fs::path project;
  std::string saved_home;
  fs::path installed_suite;
};

const std::string model_5 = "cmd.exe /c \"C:\\Program Files (x86)\\VD_Suite_5\\Verdano\\Verdano_5.exe\"";

TEST_F(Generator_tree, SoilTimesRotationTreeWithLinksBatchFilesAndScripts) {
  std::string errors;
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0);
  const fs::path out = project / "out";
  // No model in the suite yet: said once for the whole run, naming where it was looked for.
  const std::string missing =
      "warn: the model is not installed in the generator's suite: " + (installed_suite / "Verdano/Verdano_5").string() +
      " does not exist";
  EXPECT_NE(errors.find(missing), std::string::npos) << errors;
  EXPECT_EQ(errors.find("warn: the model"), errors.rfind("warn: the model")) << errors;
  std::vector<std::string> expected{".Verdano_scenario", "46.52N117.48W.VD_geocoordinate", "Database", "Database_2",
                                    "scenarios.txt"};
  for (const char *script : {"run_V4.bat", "run_V4.sh", "run_V5.bat", "run_V5.sh"}) expected.push_back(script);
  for (const std::string s : {"s1", "s2"}) {
    expected.push_back(s);
    for (const std::string r : {"r1", "r2"}) {
      expected.push_back(s + "/" + r);
      expected.push_back(s + "/" + r + "/46.52N117.48W.ZEB");
      expected.push_back(s + "/" + r + "/" + r + ".VD_rotation");
      for (const char *script : {"run_V4.bat", "run_V4.sh", "run_V5.bat", "run_V5.sh"})
        expected.push_back(s + "/" + r + "/" + script);
    }
    for (const char *script : {"run_V4.bat", "run_V4.sh", "run_V5.bat", "run_V5.sh"})
      expected.push_back(s + "/" + script);
    expected.push_back(s + "/" + s + ".VD_soil");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing(out), expected);

  // The links are parameter files that inherit the database files, through
  // the target's one absolute link per Database folder outside it.
  EXPECT_EQ(fs::read_symlink(out / "Database"), project / "Database");
  EXPECT_EQ(fs::read_symlink(out / "Database_2"), folder.path / "Database");
  EXPECT_EQ(read_file((out / "s1/s1.VD_soil").string()), "[inherit]\n1=..\\Database\\Soil\\s1.VD_soil\n");
  EXPECT_EQ(read_file((out / "s2/r2/r2.VD_rotation").string()),
            "[inherit]\n1=..\\..\\Database_2\\Rotation\\r2.VD_rotation\n");
  ORVEX::Generic_data_record soil("soil");
  ORVEX::VV_File link((out / "s2/s2.VD_soil").string().c_str(), true);
  ASSERT_TRUE(link.get(soil));
  std::string name;
  ORVEX::for_each_section(soil, [&](const ORVEX::VV_Section &section) {
    ORVEX::for_each_entry_of(section, [&](ORVEX::VV_abstract_entry &entry) {
      std::string key;
      if (std::string(entry.get_key(key)) == "name") entry.append_to_string(name);
      return true;
    });
    return true;
  });
  EXPECT_EQ(name, "s2");

  // Batch files: CRLF, PUSHD/model/POPD per folder, the model line alone in leaves.
  EXPECT_EQ(read_file((out / "s1/r1/run_V5.bat").string()), model_5 + "\r\n");
  EXPECT_EQ(read_file((out / "s1/run_V5.bat").string()),
            "PUSHD \"r1\"\r\n" + model_5 + "\r\nPOPD \r\nPUSHD \"r2\"\r\n" + model_5 + "\r\nPOPD \r\n");
  std::string target_batch;
  for (const char *folder_name : {"s1\\r1", "s1\\r2", "s1", "s2\\r1", "s2\\r2", "s2", "."})
    target_batch += std::string("PUSHD \"") + folder_name + "\"\r\n" + model_5 + "\r\nPOPD \r\n";
  EXPECT_EQ(read_file((out / "run_V5.bat").string()), target_batch);
  EXPECT_NE(read_file((out / "run_V4.bat").string()).find("VD_Suite_4\\Verdano\\Verdano_4.exe\""), std::string::npos);

  // The link to the weather database is a relative symbolic link that
  // open() follows, as does ls -L and the file-system engine's shortcut resolution.
  const fs::path weather_link = out / "s1/r1/46.52N117.48W.ZEB";
  const fs::path database = folder.path / "Database/Weather/46.52N117.48W.ZEB";
  EXPECT_TRUE(fs::is_symlink(weather_link));
  EXPECT_EQ(fs::read_symlink(weather_link), fs::path("../../Database_2/Weather/46.52N117.48W.ZEB"));
  EXPECT_EQ(read_file(weather_link.string()), std::string("ZEB\0\1", 5));
  EXPECT_EQ(test_support::run_program({"ls", "-L", weather_link.string()}).status, 0);
  auto &engine = ORVEX::OS::get_file_system_engine();
  const auto resolved = engine.resolve_shortcut(
      ORVEX::OS::Directory_entry_name_concrete(weather_link.string(), ORVEX::OS::entry_type_file));
  ASSERT_TRUE(resolved);
  EXPECT_TRUE(fs::equivalent(resolved->c_str(), database));

  // The scripts pass shellcheck and start the model once per folder, without arguments.
  EXPECT_EQ(test_support::run_program({"shellcheck", "-s", "sh", (out / "run_V5.sh").string(),
                                       (out / "s1/run_V4.sh").string(), (out / "s1/r1/run_V5.sh").string()})
                .status,
            0);
  const fs::path model = installed_suite / "Verdano/Verdano_5";
  folder.write("suite/Verdano/Verdano_5",
               "#!/bin/sh\necho \"$(pwd) $#\" >> \"" + (folder.path / "model.log").string() + "\"\n");
  fs::permissions(model, fs::perms::owner_exec, fs::perm_options::add);
  // The scripts start the suite's model, by no fixed path.
  for (const char *script : {"run_V5.sh", "s1/r1/run_V5.sh"}) {
    const std::string text = read_file((out / script).string());
    EXPECT_NE(text.find("model='" + model.string() + "'\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("VD_DRIVE_C"), std::string::npos) << text;
  }
  EXPECT_NE(read_file((out / "run_V4.sh").string()).find("model='" + (installed_suite / "Verdano/Verdano_4").string()),
            std::string::npos);
  // The target's and the level folders' scripts run the model only in the
  // scenarios below them, and succeed when every run did.
  EXPECT_EQ(test_support::run_program({"sh", (out / "run_V5.sh").string()}, {}, "/").status, 0);
  std::string expected_log;
  for (const char *folder_name : {"s1/r1", "s1/r2", "s2/r1", "s2/r2"})
    expected_log += (out / folder_name).string() + " 0\n";
  EXPECT_EQ(read_file((folder.path / "model.log").string()), expected_log);
  fs::remove(folder.path / "model.log");
  EXPECT_EQ(test_support::run_program({"sh", (out / "s2/run_V5.sh").string()}, {}, "/").status, 0);
  EXPECT_EQ(read_file((folder.path / "model.log").string()),
            (out / "s2/r1").string() + " 0\n" + (out / "s2/r2").string() + " 0\n");
}

TEST_F(Generator_tree, TreeCopiedAloneOrWithItsProjectRunsAndAFailedRunFailsTheScript) {
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}), 0);
  const fs::path model = installed_suite / "Verdano/Verdano_5";
  const fs::path log = folder.path / "model.log";
  // The stand-in model reads the scenario's soil and weather links; it fails in s2/r2.
  folder.write("suite/Verdano/Verdano_5",
               "#!/bin/sh\nset -e\ngrep -q '^1=' ../*.VD_soil\ncat ./*.ZEB > /dev/null\n"
               "case \"$PWD\" in */s2/r2) exit 3;; esac\necho \"$PWD\" >> '" +
                   log.string() + "'\n");
  fs::permissions(model, fs::perms::owner_exec, fs::perm_options::add);
  folder.make_folder("staged");
  folder.make_folder("copy");
  ASSERT_EQ(
      test_support::run_program({"cp", "-a", (project / "out").string(), (folder.path / "staged").string()}).status, 0);
  ASSERT_EQ(test_support::run_program({"cp", "-a", (folder.path / "Database").string(),
                                       (folder.path / "Scenarios").string(), (folder.path / "copy").string()})
                .status,
            0);
  for (const fs::path &tree : {folder.path / "staged/out", folder.path / "copy/Scenarios/project/out"}) {
    SCOPED_TRACE(tree.string());
    for (const auto &entry : fs::recursive_directory_iterator(tree))  // no link dangles
      EXPECT_TRUE(fs::exists(entry.path())) << entry.path();
    ORVEX::Generic_data_record rotation("rotation");
    ORVEX::VV_File link((tree / "s1/r2/r2.VD_rotation").string().c_str(), true);
    EXPECT_TRUE(link.get(rotation));
    EXPECT_EQ(read_file((tree / "s2/r1/46.52N117.48W.ZEB").string()), std::string("ZEB\0\1", 5));
    fs::remove(log);
    EXPECT_EQ(test_support::run_program({"sh", (tree / "run_V5.sh").string()}, {}, "/").status, 1);
    EXPECT_EQ(read_file(log.string()),
              (tree / "s1/r1").string() + "\n" + (tree / "s1/r2").string() + "\n" + (tree / "s2/r1").string() + "\n");
    EXPECT_EQ(test_support::run_program({"sh", (tree / "s1/run_V5.sh").string()}, {}, "/").status, 0);
  }
}

TEST_F(Generator_tree, AbsoluteLinksNameTheDatabaseFilesByTheirFullPaths) {
  std::string log;
  ASSERT_EQ(run({"--help"}, &log), 0);
  EXPECT_NE(log.find("--absolute"), std::string::npos) << log;
  ASSERT_EQ(run({"--target=abs", "--template=template", "--recognition=levels.seclusion", "--absolute"}), 0);
  const fs::path out = project / "abs";
  EXPECT_EQ(read_file((out / "s1/r1/r1.VD_rotation").string()),
            "[inherit]\n1=" + (folder.path / "Database/Rotation/r1.VD_rotation").string() + "\n");
  EXPECT_EQ(fs::read_symlink(out / "s1/r1/46.52N117.48W.ZEB"), folder.path / "Database/Weather/46.52N117.48W.ZEB");
  EXPECT_FALSE(fs::exists(fs::symlink_status(out / "Database")));
}

TEST_F(Generator_tree, RerunAddsOnlyMissingLinksAndChangesNoInput) {
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}), 0);
  const fs::path out = project / "out";
  fs::remove(out / "s2/r1/r1.VD_rotation");
  { std::ofstream(out / "s1/s1.VD_soil", std::ios::app) << "kept=1\n"; }
  const std::vector<std::string> before = listing(folder.path / "Database");
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}), 0);
  EXPECT_NE(read_file((out / "s1/s1.VD_soil").string()).find("kept=1"), std::string::npos);
  EXPECT_EQ(listing(folder.path / "Database"), before);
  EXPECT_EQ(read_file((folder.path / "Database/Rotation/r1.VD_rotation").string()), "[rotation]\nname=r1\n");
  EXPECT_EQ(read_file((project / "template/.Verdano_scenario").string()), "[scenario]\nname=template\n");
  EXPECT_FALSE(fs::exists(out / "s1/s1/s1.VD_soil"));
}

// A rerun over the tree it made changes nothing that is in place and makes
// again, where it belongs, what is gone; no level folder lands below another
// level's scenario folder.
TEST_F(Generator_tree, RerunRemakesWhatIsGoneWhereItBelongsAndSucceedsOnACompleteTree) {
  folder.write("Scenarios/project/soil.seclusion", "Soil\n");
  struct Case {
    const char *name;
    const char *recognition;
    std::function<void(const fs::path &out)> change;
  };
  const std::vector<Case> cases{
      {"a complete tree of one level", "soil.seclusion", [](const fs::path &) {}},
      {"a complete tree of three levels", "levels.seclusion", [](const fs::path &) {}},
      {"a level folder removed", "levels.seclusion", [](const fs::path &out) { fs::remove_all(out / "s2"); }},
      {"a scenario folder removed", "levels.seclusion", [](const fs::path &out) { fs::remove_all(out / "s1/r2"); }},
      {"a level file's link replaced by a symbolic link", "levels.seclusion",
       [](const fs::path &out) {
         fs::remove(out / "s2/s2.VD_soil");
         fs::create_symlink("../Database/Soil/s2.VD_soil", out / "s2/s2.VD_soil");
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(project / "out");
    const std::vector<std::string> words{"--target=out", "--template=template",
                                         std::string("--recognition=") + c.recognition};
    std::string errors;
    ASSERT_EQ(run(words, &errors), 0) << errors;
    auto complete = snapshot(project / "out");
    c.change(project / "out");
    if (std::string(c.name).find("symbolic") != std::string::npos)
      complete["s2/s2.VD_soil"] = snapshot(project / "out")["s2/s2.VD_soil"];  // the user's link stays
    EXPECT_EQ(run(words, &errors), 0) << errors;
    EXPECT_EQ(snapshot(project / "out"), complete) << errors;
    EXPECT_EQ(errors.find("error"), std::string::npos) << errors;
  }
  // A file where a level folder goes: named, and the tree left as it is.
  fs::remove_all(project / "out/s2");
  folder.write("Scenarios/project/out/s2", "not a folder");
  const auto before = snapshot(project / "out");
  std::string errors;
  EXPECT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 1);
  EXPECT_NE(errors.find("cannot create the folder " + (project / "out/s2").string() +
                        ": a file of that name is in its place"),
            std::string::npos)
      << errors;
  EXPECT_EQ(snapshot(project / "out"), before);
}

// A rerun leaves each run file that holds the bytes it would write as it is:
// its time, its inode, its second hard link, and makes no working file
// beside it (the folders of such files keep their time); a run file the user
// changed is put in place anew, and its other name keeps the user's bytes.
TEST_F(Generator_tree, ARerunLeavesEveryRunFileOfTheSameBytesAsItIs) {
  const std::vector<std::string> words{"--target=out", "--template=template", "--recognition=levels.seclusion"};
  ASSERT_EQ(run(words), 0);
  const fs::path out = project / "out";
  // The target's own files and those of a level and of a scenario folder.
  const std::vector<std::string> run_files{"run_V5.sh",       "run_V4.bat",    "scenarios.txt",
                                           "s1/r1/run_V5.sh", "s2/run_V4.bat", "s1/run_V5.bat"};
  const std::set<std::string> changed{"run_V4.bat", "s1/run_V5.bat"};
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::create_directories(folder.path / "other_names");
  std::map<std::string, std::string> generated;
  std::map<std::string, ino_t> inodes;
  for (std::size_t i = 0; i < run_files.size(); ++i) {
    const fs::path file = out / run_files[i];
    generated[run_files[i]] = read_file(file.string());
    if (changed.contains(run_files[i])) std::ofstream(file, std::ios::app) << "rem mine\n";
    fs::create_hard_link(file, folder.path / "other_names" / std::to_string(i));
    fs::last_write_time(file, long_ago);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    inodes[run_files[i]] = status.st_ino;
  }
  // Folders that hold no changed run file.
  const std::vector<fs::path> untouched_folders{out / "s1/r1", out / "s2"};
  for (const fs::path &untouched : untouched_folders) fs::last_write_time(untouched, long_ago);
  std::string errors;
  ASSERT_EQ(run(words, &errors), 0) << errors;
  for (const fs::path &untouched : untouched_folders) EXPECT_EQ(fs::last_write_time(untouched), long_ago) << untouched;
  for (std::size_t i = 0; i < run_files.size(); ++i) {
    SCOPED_TRACE(run_files[i]);
    const fs::path file = out / run_files[i];
    const bool was_changed = changed.contains(run_files[i]);
    EXPECT_EQ(read_file(file.string()), generated[run_files[i]]);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_ino == inodes[run_files[i]], !was_changed);
    EXPECT_EQ(fs::hard_link_count(file), was_changed ? 1u : 2u);
    if (!was_changed) {
      EXPECT_EQ(fs::last_write_time(file), long_ago);
    }
    EXPECT_EQ(read_file((folder.path / "other_names" / std::to_string(i)).string()),
              generated[run_files[i]] + (was_changed ? "rem mine\n" : ""));
  }
}

// What the parameter-file reader says of a decode file goes to the error
// stream the program is given.
TEST_F(Generator_tree, TheReadersMessageOfADamagedDecodeFileGoesToTheGivenStream) {
  folder.write("Scenarios/project/bad.decode", std::string("[decode]\nx=1\0\n", 15));
  std::string errors;
  // The run fails: a decode file refused is no decode file read.
  EXPECT_EQ(
      run({"--target=out", "--template=template", "--recognition=levels.seclusion", "--decode=bad.decode"}, &errors),
      1);
  EXPECT_NE(errors.find("error: decode file cannot be read: " + (project / "bad.decode").string()), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("error: " + (project / "bad.decode").string() +
                        " holds a NUL byte (binary data is not read as a parameter file)."),
            std::string::npos)
      << errors;
}

// A run refused for an entry that is no regular file where a run file goes
// rewrites no run file: the target's are checked before anything is written,
// and a scenario folder's stops the run before any file is replaced.
TEST_F(Generator_tree, ARunFileThatIsNoRegularFileStopsTheRunBeforeAnyRunFileIsReplaced) {
  const std::vector<std::string> words{"--target=out", "--template=template", "--recognition=levels.seclusion"};
  for (const char *fifo : {"run_V5.sh", "s1/r2/run_V4.sh"}) {
    SCOPED_TRACE(fifo);
    fs::remove_all(project / "out");
    ASSERT_EQ(run(words), 0);
    // A rotation more: every level folder's run files change.
    folder.write("Database/Rotation/r3.VD_rotation", "[rotation]\nname=r3\n");
    fs::remove(project / "out" / fifo);
    ASSERT_EQ(::mkfifo((project / "out" / fifo).c_str(), 0644), 0);
    const auto before = snapshot(project / "out");
    std::string errors;
    EXPECT_EQ(run(words, &errors), 1);
    EXPECT_NE(errors.find("cannot write " + (project / "out" / fifo).string() + ": a FIFO is in its place"),
              std::string::npos)
        << errors;
    EXPECT_EQ(snapshot(project / "out"), before);
    fs::remove(folder.path / "Database/Rotation/r3.VD_rotation");
  }
}

// Links in the Database folders are followed: a linked level folder and
// linked databases in a real one; a link that cannot be followed is named
// and skipped. The tree's own links to the Database folders are no level.
TEST_F(Generator_tree, LinksInTheDatabaseFoldersAreFollowedAndThoseThatCannotBeAreNamed) {
  fs::rename(folder.path / "Database/Weather", folder.path / "archive");
  const fs::path weather = folder.path / "Database/Weather";
  struct Case {
    const char *name;
    std::function<void()> lay_out;
    std::vector<std::string> named;  // links named on the error stream
  };
  const std::vector<Case> cases{
      {"the Weather folder a link", [&] { fs::create_directory_symlink(folder.path / "archive", weather); }, {}},
      {"the databases links in a real folder",
       [&] {
         fs::create_directory(weather);
         for (const char *name : {"46.52N117.48W.ZEB", "46.50N117.60W.ZEB"})
           fs::create_symlink(folder.path / "archive" / name, weather / name);
         fs::create_symlink(folder.path / "archive/46.52N117.48W.ZEB", weather / "another name.ZEB");
         fs::create_symlink(folder.path / "nothing.ZEB", weather / "dangling.ZEB");
         fs::create_symlink("loop.ZEB", weather / "loop.ZEB");
         fs::create_directory_symlink("..", weather / "up");
       },
       {"warn: the link " + (weather / "dangling.ZEB").string() + " cannot be followed: No such file or directory",
        "warn: the link " + (weather / "loop.ZEB").string() + " cannot be followed: Too many levels of symbolic links",
        "warn: the link " + (weather / "up").string() + " leads back to " + (folder.path / "Database").string()}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(weather);
    fs::remove_all(project / "out");
    c.lay_out();
    std::string errors;
    ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
    for (const char *leaf : {"s1/r1", "s2/r2"})
      EXPECT_EQ(read_file((project / "out" / leaf / "46.52N117.48W.ZEB").string()), std::string("ZEB\0\1", 5));
    for (const std::string &named : c.named) {
      EXPECT_NE(errors.find(named), std::string::npos) << errors;
      EXPECT_EQ(errors.find(named), errors.rfind(named)) << "named once: " << errors;
    }
    EXPECT_EQ(errors.find("no weather link"), std::string::npos) << errors;
    // A rerun finds no level in the tree's own links.
    ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
    EXPECT_FALSE(fs::exists(project / "out/s1/r1/Database"));
    EXPECT_FALSE(fs::exists(project / "out/Database/Database"));
  }
  // A recognized level without a file says so once; a folder without a geocoordinate too.
  fs::remove_all(weather);
  fs::create_directory(weather);
  fs::remove(project / "template/46.52N117.48W.VD_geocoordinate");
  fs::remove_all(project / "out");
  std::string errors;
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
  const std::string empty = "warn: the scenario level Weather has no file to combine in " + weather.string();
  EXPECT_NE(errors.find(empty), std::string::npos) << errors;
  EXPECT_EQ(errors.find(empty), errors.rfind(empty)) << errors;
}

// The target's scenarios.txt names the scenario folders its run_V5.sh runs,
// in the same order; a failed run leaves the list it found.
TEST_F(Generator_tree, TheScenarioListNamesTheFoldersTheTargetsScriptRuns) {
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}), 0);
  const fs::path out = project / "out";
  std::string from_script;
  std::istringstream script(read_file((out / "run_V5.sh").string()));
  for (std::string line; std::getline(script, line);)
    if (line.starts_with("(cd -- '")) from_script += line.substr(8, line.find('\'', 8) - 8) + "\n";
  EXPECT_EQ(from_script, "s1/r1\ns1/r2\ns2/r1\ns2/r2\n");
  EXPECT_EQ(read_file((out / "scenarios.txt").string()), from_script);
  EXPECT_EQ(fs::status(out / "scenarios.txt").permissions() & fs::perms::owner_exec, fs::perms::none);
  // Each line names a scenario folder from the target.
  std::istringstream list(read_file((out / "scenarios.txt").string()));
  for (std::string leaf; std::getline(list, leaf);) EXPECT_TRUE(fs::exists(out / leaf / "run_V5.sh")) << leaf;
  // A rotation more, and a run that fails: the old list stays.
  folder.write("Database/Rotation/r3.VD_rotation", "[rotation]\nname=r3\n");
  folder.write("Scenarios/project/out/s2/r3", "not a folder");
  EXPECT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}), 1);
  EXPECT_EQ(read_file((out / "scenarios.txt").string()), from_script);
  fs::remove(out / "s2/r3");
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}), 0);
  EXPECT_EQ(read_file((out / "scenarios.txt").string()), "s1/r1\ns1/r2\ns1/r3\ns2/r1\ns2/r2\ns2/r3\n");
}

// A rerun after the database lost an item: the folder an earlier run made
// for it is named, kept as it is and neither walked nor run; only the
// database's items are scenarios. Also with an item added at the same time.
TEST_F(Generator_tree, ARerunLeavesTheFolderOfAnItemTheDatabaseLostAsItIs) {
  struct Case {
    const char *added;  // a soil added before the rerun, or none
    const char *expected_list;
  };
  for (const Case &c : {Case{nullptr, "s1/r1\ns1/r2\n"}, Case{"s3", "s1/r1\ns1/r2\ns3/r1\ns3/r2\n"}}) {
    SCOPED_TRACE(c.added ? c.added : "none added");
    fs::remove_all(project / "out");
    folder.write("Scenarios/project/Database/Soil/s2.VD_soil", "[soil]\nname=s2\n");
    fs::remove(project / "Database/Soil/s3.VD_soil");
    ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}), 0);
    const fs::path out = project / "out";
    const std::map<std::string, std::string> left = snapshot(out / "s2");
    fs::remove(project / "Database/Soil/s2.VD_soil");
    if (c.added) folder.write("Scenarios/project/Database/Soil/" + std::string(c.added) + ".VD_soil", "[soil]\n");
    std::string errors;
    ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
    EXPECT_NE(errors.find("warn: " + (out / "s2").string() + ": an earlier run generated it"), std::string::npos)
        << errors;
    EXPECT_EQ(read_file((out / "scenarios.txt").string()), c.expected_list);
    const std::string script = read_file((out / "run_V5.sh").string());
    EXPECT_EQ(script.find("s2/"), std::string::npos) << script;
    EXPECT_NE(script.find("(cd -- 's1/r1' && \"$model\") || status=1"), std::string::npos) << script;
    EXPECT_EQ(read_file((out / "run_V5.bat").string()).find("\"s2\""), std::string::npos);
    EXPECT_EQ(snapshot(out / "s2"), left);
    EXPECT_FALSE(fs::exists(out / "s2/s1"));
  }
}

// A rerun after the user added a folder of their own beside the folders an
// earlier run generated: that folder is the leaf now, and the generated ones,
// no longer run, are each named.
TEST_F(Generator_tree, ARerunNamesTheGeneratedFoldersThatAUserFolderBesideThemLeftUnrun) {
  const std::vector<std::string> words{"--target=out", "--template=template", "--recognition=levels.seclusion"};
  const fs::path out = project / "out";
  const auto unrun = [&](const char *name) {
    return "warn: " + (out / name).string() + ": an earlier run generated it in " + out.string() +
           ", which is no leaf of the tree now; it is no longer run and is left as it is\n";
  };
  std::string errors;
  ASSERT_EQ(run(words, &errors), 0) << errors;
  ASSERT_EQ(run(words, &errors), 0) << errors;
  EXPECT_EQ(errors.find("no leaf"), std::string::npos) << "a plain rerun: " << errors;
  folder.write("Scenarios/project/out/my_notes/n.txt", "hi\n");
  const std::map<std::string, std::string> generated = snapshot(out / "s1");
  for (const char *turn : {"the rerun after the folder was added", "the next rerun"}) {
    SCOPED_TRACE(turn);
    ASSERT_EQ(run(words, &errors), 0) << errors;
    for (const char *name : {"s1", "s2"}) {
      EXPECT_NE(errors.find(unrun(name)), std::string::npos) << errors;
      EXPECT_EQ(errors.find(unrun(name)), errors.rfind(unrun(name))) << "named once: " << errors;
    }
    EXPECT_EQ(errors.find("my_notes/s1: an earlier"), std::string::npos) << errors;
    EXPECT_EQ(read_file((out / "scenarios.txt").string()),
              "my_notes/s1/r1\nmy_notes/s1/r2\nmy_notes/s2/r1\nmy_notes/s2/r2\n");
    EXPECT_EQ(snapshot(out / "s1"), generated);
  }
}

// The target is the template, lies in it or is a link to it, or the template
// would be copied into itself (--template first copies it into the start
// folder): refused by name, once, and nothing is written, no lock file either.
TEST_F(Generator_tree, ATargetInTheTemplateIsRefusedBeforeAnythingIsWritten) {
  fs::create_directories(project / "template/sub");
  fs::create_directory_symlink("template", project / "linked");
  const std::string in_template = " lies in the template folder " + (project / "template").string() + ", which";
  const struct {
    const char *name;
    std::vector<std::string> words;
    fs::path from;
    std::string message;
  } cases[] = {
      {"the template itself",
       {"--target=template", "--template=template"},
       project,
       "error: the target " + (project / "template").string() + in_template},
      {"a new folder in it",
       {"--target=template/new", "--template=template"},
       project,
       "error: the target " + (project / "template/new").string() + in_template},
      {"a link to it",
       {"--target=linked", "--template=template"},
       project,
       "error: the target " + (project / "linked").string() + in_template},
      {"a folder in it through the link",
       {"--target=linked/sub", "--template=template"},
       project,
       "error: the target " + (project / "linked/sub").string() + in_template},
      {"copied into its own folder",
       {"--template=..", "--target=../../out"},
       project / "template/sub",
       "error: the template would be copied into " + (project / "template/sub").string() +
           ", which lies in the template folder " + (project / "template").string()},
  };
  const std::map<std::string, std::string> before = snapshot(folder.path);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words = c.words;
    words.push_back("--recognition=levels.seclusion");
    std::string errors;
    EXPECT_EQ(run(words, &errors, c.from), 1) << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_EQ(errors.find("error: "), errors.rfind("error: ")) << "one error: " << errors;
    EXPECT_EQ(snapshot(folder.path), before);
  }
}

// The project's stand-in model, started by the scripts in each scenario
// folder, finds the scenario above it and the weather link nearest it.
TEST_F(Generator_tree, TheStandInModelRunsInEveryGeneratedScenarioFolder) {
  const std::string zeb_struct = std::string(SUITE_SOURCE_DIR) + "/zeb/library/testdata/zeb_struct.py";
  for (const char *name : {"46.52N117.48W.ZEB", "46.50N117.60W.ZEB"})
    ASSERT_EQ(test_support::run_program(
                  {"/usr/bin/python3", zeb_struct, "year", (folder.path / "Database/Weather" / name).string()})
                  .status,
              0);
  fs::copy_file(std::string(SUITE_SOURCE_DIR) + "/examples/model/Verdano_5", installed_suite / "Verdano/Verdano_5");
  folder.write("Scenarios/project/soil_rotation.seclusion", "Soil\nRotation\n");
  struct Case {
    const char *name;
    const char *recognition;
    std::string weather;  // the database the runs read
  };
  const std::vector<Case> cases{
      {"a weather level", "levels.seclusion", "46.52N117.48W.ZEB"},
      {"the template's weather", "soil_rotation.seclusion", "46.50N117.60W.ZEB"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(project / "out");
    folder.write(
        "Scenarios/project/template/.Verdano_scenario",
        "[scenario]\n[parameter_filenames]\nweather_database=..\\..\\..\\Database\\Weather\\46.50N117.60W.ZEB\n");
    std::string errors;
    ASSERT_EQ(run({"--target=out", "--template=template", std::string("--recognition=") + c.recognition}, &errors), 0)
        << errors;
    const test_support::Program_output ran =
        test_support::run_program({"sh", (project / "out/run_V5.sh").string()}, {true, {}}, "/");
    EXPECT_EQ(ran.status, 0) << ran.output;
    std::istringstream list(read_file((project / "out/scenarios.txt").string()));
    int leaves = 0;
    for (std::string leaf; std::getline(list, leaf); ++leaves) {
      SCOPED_TRACE(leaf);
      const fs::path output = project / "out" / leaf / "Output";
      EXPECT_TRUE(fs::is_regular_file(output / "daily.ZEB"));
      EXPECT_NE(read_file((output / "schedule.txt").string()).find(c.weather + ", days 2021001"), std::string::npos)
          << read_file((output / "schedule.txt").string());
    }
    EXPECT_EQ(leaves, 4);
  }
}

TEST_F(Generator_tree, WithoutADatabaseOfItsNameAFolderLinksTheNearestWeatherWithinTheLimit) {
  const std::string leaf = (project / "out/s1/r1").string();
  struct Case {
    const char *name;
    std::vector<std::string> databases;
    std::string linked;  // the database the link reads; empty: no link
    std::string said;    // on standard error about the folder's weather; empty: nothing
  };
  const std::vector<Case> cases{
      {"its own", {"46.52N117.48W.ZEB", "46.50N117.60W.ZEB"}, "46.52N117.48W.ZEB", ""},
      // Named in another letter case or form, or more finely, at the point's
      // own place: its own database, without a word.
      {"its own in lower case", {"46.50N117.60W.ZEB", "46.52N117.48W.zeb"}, "46.52N117.48W.zeb", ""},
      {"its own in the signed form", {"46.50N117.60W.ZEB", "+46.52-117.48.ZEB"}, "+46.52-117.48.ZEB", ""},
      {"its own place more finely", {"+46.5201-117.4799.ZEB"}, "+46.5201-117.4799.ZEB", ""},
      {"beside it more coarsely",
       {"+46.5-117.5.ZEB"},
       "+46.5-117.5.ZEB",
       "; " + leaf + " takes the weather of another point, " +
           (folder.path / "Database/Weather/+46.5-117.5.ZEB").string() + ", 2.7 km away\n"},
      // 46.50N117.60W is about 9 km from 46.52N117.48W.
      {"a neighbour within the limit, a far one listed last",
       {"46.50N117.60W.ZEB", "50.00N100.00W.ZEB"},
       "46.50N117.60W.ZEB",
       "warn: no weather database is named 46.52N117.48W.ZEB; " + leaf + " takes the weather of another point, " +
           (folder.path / "Database/Weather/46.50N117.60W.ZEB").string() + ", 9.4 km away\n"},
      {"a nearer one",
       {"46.50N117.60W.ZEB", "46.53N117.47W.ZEB", "50.00N100.00W.ZEB"},
       "46.53N117.47W.ZEB",
       "46.53N117.47W.ZEB, 1.3 km away\n"},
      {"only one beyond the limit",
       {"10.00S030.00E.ZEB"},
       "",
       "warn: no weather database is named 46.52N117.48W.ZEB, and the nearest named by a geocoordinate, " +
           (folder.path / "Database/Weather/10.00S030.00E.ZEB").string() +
           ", is 14924.4 km away (beyond 100 km); no weather link in " + leaf + "\n"},
      {"none named by a geocoordinate",
       {"station.ZEB"},
       "",
       "warn: no weather database is named 46.52N117.48W.ZEB or named by a geocoordinate; no weather link in " + leaf +
           "\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder.path / "Database/Weather");
    for (const std::string &database : c.databases) folder.write("Database/Weather/" + database, database);
    fs::remove_all(project / "out");
    std::string errors;
    ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
    const fs::path link = project / "out/s1/r1/46.52N117.48W.ZEB";
    if (c.linked.empty())
      EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    else
      EXPECT_EQ(fs::read_symlink(link).filename(), c.linked);
    if (c.said.empty()) {
      EXPECT_EQ(errors.find("weather"), std::string::npos) << errors;
    } else {
      EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
      // Named once.
      std::size_t named = 0;
      for (std::size_t at = errors.find(leaf); at != std::string::npos; at = errors.find(leaf, at + 1))
        named += errors.compare(at + leaf.size(), 1, "/") != 0;
      EXPECT_EQ(named, 1u) << errors;
    }
  }
}

// A file beside the weather databases that sorts before them (notes, a
// copy kept) leaves the level the weather level: no folder is made for it,
// and it is named once.
TEST_F(Generator_tree, AFileThatIsNoDatabaseBesideTheWeatherDatabasesIsLeftOutAndNamedOnce) {
  struct Case {
    const char *name;
    std::vector<std::string> files;  // in the Weather folder
    std::string left_out;            // the file that is no database
    std::string linked;              // the database the link reads
  };
  const std::vector<Case> cases{
      {"notes", {"00_notes.txt", "46.52N117.48W.ZEB"}, "00_notes.txt", "46.52N117.48W.ZEB"},
      {"a copy of the point's own, beside a neighbour's",
       {"46.52N117.48W.zeb.bak", "46.53N117.47W.ZEB"},
       "46.52N117.48W.zeb.bak",
       "46.53N117.47W.ZEB"},
      {"one without an extension, beside one in lower case",
       {"46.52N117.48W", "46.52N117.48W.zeb"},
       "46.52N117.48W",
       "46.52N117.48W.zeb"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder.path / "Database/Weather");
    for (const std::string &file : c.files) folder.write("Database/Weather/" + file, file);
    fs::remove_all(project / "out");
    std::string errors;
    ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
    for (const std::string s : {"s1", "s2"})
      for (const std::string r : {"r1", "r2"}) {
        const fs::path scenario = project / "out" / s / r;
        std::error_code no_link;
        EXPECT_EQ(fs::read_symlink(scenario / "46.52N117.48W.ZEB", no_link).filename(), c.linked) << scenario;
        for (const auto &entry : fs::directory_iterator(scenario))
          EXPECT_FALSE(fs::is_directory(fs::symlink_status(entry.path()))) << entry.path();
      }
    const std::string said = "warn: " + (folder.path / "Database/Weather" / c.left_out).string() +
                             " is no weather database and is left out\n";
    EXPECT_NE(errors.find(said), std::string::npos) << errors;
    EXPECT_EQ(errors.find(said), errors.rfind(said)) << errors;
    EXPECT_EQ(errors.find("no weather link"), std::string::npos) << errors;
    // A rerun makes no folder for it either, and takes no scenario folder for one it left.
    errors.clear();
    ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
    for (const auto &entry : fs::recursive_directory_iterator(project / "out"))
      EXPECT_NE(entry.path().filename().string(), fs::path(c.left_out).stem().string()) << entry.path();
    EXPECT_EQ(errors.find("left as it is"), std::string::npos) << errors;
  }
}

TEST_F(Generator_tree, RowsWithoutCoordinatesAreNamedByTheirIDsAndUnplainNamesAreWarnedOf) {
  fs::remove(project / "template/46.52N117.48W.VD_geocoordinate");
  const std::string names =
      generator_test::write_dbf(project / "names.dbf", "ID:C:12:0,MUKEY:C:10:0", "north,s1;south,s1;east,s2");
  const std::string cells = generator_test::write_dbf(project / "cells.dbf", "ID:N:12:0,MUKEY:C:10:0",
                                                      "467311717,*;455011750,../Soil/s1;465211748,s1");
  const std::string check = "import dbfread,sys; print(len(list(dbfread.DBF(sys.argv[1]))))";
  for (const std::string &table : {names, cells})
    ASSERT_EQ(test_support::run_program({"/usr/bin/python3", "-c", check, table}, {true, {}}).output, "3\n");
  std::string errors;
  ASSERT_EQ(run({"--target=out1", "--recognition=levels.seclusion", "names.dbf"}, &errors), 0) << errors;
  for (const char *name : {"north", "south", "east"}) EXPECT_TRUE(fs::is_directory(project / "out1" / name)) << name;
  EXPECT_TRUE(fs::exists(project / "out1/east/s2.VD_soil"));
  EXPECT_EQ(errors.find("duplicate geocoordinates"), std::string::npos) << errors;
  ASSERT_EQ(run({"--target=out2", "--recognition=levels.seclusion", "cells.dbf"}, &errors), 0) << errors;
  for (const char *value : {"*", "../Soil/s1"})
    EXPECT_NE(errors.find(std::string("warn: the MUKEY value \"") + value + "\" is no plain file name; not linked in "),
              std::string::npos)
        << errors;
  EXPECT_TRUE(fs::exists(project / "out2/46.52N117.48W/s1.VD_soil"));
}

TEST_F(Generator_tree, AResponseFileOfAnAncestorFolderIsNamedWithWhatItSet) {
  folder.write("Scenarios/x.response", "--target=hijacked\n");
  std::string errors;
  ASSERT_EQ(run({"--target=out", "--recognition=levels.seclusion"}, &errors), 0) << errors;
  const std::string told =
      "info: response file applied: " + (folder.path / "Scenarios/x.response").string() + ": --target=hijacked\n";
  EXPECT_NE(errors.find(told), std::string::npos) << errors;
  EXPECT_EQ(errors.find(told), errors.rfind(told)) << "named once: " << errors;
}

TEST_F(Generator_tree, HelpAndTrialWriteNothing) {
  std::string log;
  for (const char *help : {"-h", "--help", "-help"}) {
    EXPECT_EQ(run({"--target=out", "--template=template", help}, &log), 0) << help;
    EXPECT_NE(log.find("All arguments are optional and there is no fixed order."), std::string::npos);
    EXPECT_FALSE(fs::exists(project / "out"));
  }
  for (const char *trial : {"--trial", "--dry-run", "-trial"}) {
    EXPECT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion", trial}, &log), 0);
    EXPECT_NE(log.find("disabled for trial"), std::string::npos);
    EXPECT_FALSE(fs::exists(project / "out")) << trial;
  }
}

TEST_F(Generator_tree, BadInputIsNamedAndNothingIsWritten) {
  folder.write("Scenarios/project/damaged.dbf", "not a table");
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"--target=out", "--template=missing", "--recognition=levels.seclusion"}, "dir: missing"},
      {{"--target=out", "--recognition=none.seclusion"}, "recognition file not found: none.seclusion"},
      {{"--target=out", "--recognition=levels.seclusion", "--decode=none.decode"}, "none.decode"},
      {{"--target=out", "--recognition=levels.seclusion", "absent.dbf"}, "absent.dbf"},
      {{"--target=out", "--recognition=levels.seclusion", "damaged.dbf"}, "damaged.dbf"},
      {{"--target=out", "--recognition=levels.seclusion", "--unknown=1"}, "--unknown=1"},
  };
  for (const auto &[words, message] : cases) {
    std::string errors;
    EXPECT_EQ(run(words, &errors), 1) << message;
    EXPECT_NE(errors.find(message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(project / "out/s1")) << message;
  }
  // Nothing recognized: no scenario folder, so the run fails.
  fs::remove(project / "damaged.dbf");
  std::string errors;
  EXPECT_EQ(run({"--target=empty"}, &errors), 1);
  EXPECT_NE(errors.find("no scenario folder was generated"), std::string::npos) << errors;
}

// A recognition file or points table that cannot serve is named with its
// cause before anything is made: no template copy, no batch file.
TEST_F(Generator_tree, UnusableRecognitionFileOrPointsTableIsNamedBeforeAnythingIsMade) {
  folder.write("Scenarios/project/empty.seclusion", "");
  folder.write("Scenarios/project/nul.seclusion", std::string("Soil\0\0", 6));
  folder.write("Scenarios/project/blank.seclusion", "\n \n");
  fs::create_directories(project / "folder.seclusion");
  ASSERT_EQ(::mkfifo((project / "fifo.seclusion").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", project / "device.seclusion");
  generator_test::write_dbf(project / "none.dbf", "ID:N:10:0,MUKEY:C:8:0", "");
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"--recognition=empty.seclusion"}, "empty.seclusion: is empty"},
      {{"--recognition=nul.seclusion"}, "nul.seclusion: is damaged"},
      {{"--recognition=blank.seclusion"}, "blank.seclusion: names no scenario level"},
      {{"--recognition=folder.seclusion"}, "folder.seclusion: Is a directory"},
      {{"--recognition=fifo.seclusion"}, "fifo.seclusion: not a regular file: a FIFO"},
      {{"--recognition=device.seclusion"}, "device.seclusion: not a regular file: a device"},
      {{"--recognition=levels.seclusion", "none.dbf"}, "no points loaded from geocoordinate file"},
  };
  for (const auto &[words, message] : cases) {
    std::vector<std::string> all{"--target=out", "--template=template"};
    all.insert(all.end(), words.begin(), words.end());
    std::string errors;
    EXPECT_EQ(run(all, &errors), 1) << message;
    EXPECT_NE(errors.find(message), std::string::npos) << message << "\n" << errors;
    EXPECT_EQ(errors.find("option not recognized"), std::string::npos) << message << "\n" << errors;
    EXPECT_FALSE(fs::exists(project / "out")) << message;
  }
}

// A recognition file not found is named with the target folder as typed.
TEST_F(Generator_tree, RecognitionFileNotFoundNamesTheTargetAsTyped) {
  std::string errors;
  EXPECT_EQ(run({"--target=../outside", "--recognition=levels.seclusion"}, &errors), 1);
  EXPECT_NE(errors.find("levels.seclusion (sought in ../outside and its parent folders)"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("option not recognized"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(folder.path / "Scenarios/outside")) << errors;
}

// Without a target the run generates in the working folder: its databases
// and template, named or not, are inputs, and nothing is written into them.
TEST_F(Generator_tree, DatabasesAndTemplateAreNoLeavesOfTheTarget) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "the template named" : "the template not named");
    const auto inputs = [&] { return std::make_pair(snapshot(project / "Database"), snapshot(project / "template")); };
    const auto before = inputs();
    std::vector<std::string> words{"--recognition=levels.seclusion"};
    if (named) words.push_back("--template=template");
    std::string errors;
    run(words, &errors);
    EXPECT_EQ(inputs(), before) << errors;
    // The soils, present in the target, are no level files: the rotations are.
    EXPECT_TRUE(fs::exists(project / "r1/r1.VD_rotation")) << errors;
    for (const std::string name : {"r1", "r2", "Database_2", "run_V4.bat", "run_V4.sh", "run_V5.bat", "run_V5.sh"})
      fs::remove_all(project / name);
  }
}

// A run that generates nothing, or fails on the way, leaves every file as it
// was: nothing in the template, named or not, nothing of the template copy,
// no batch file, and what was there before with its bytes and mode.
TEST_F(Generator_tree, AFailedRunLeavesEveryFileAsItWas) {
  // Every third byte flipped: one line naming no level.
  std::string damaged = "Soil\nRotation\nWeather\n";
  for (std::size_t i = 1; i < damaged.size(); i += 3) damaged[i] = static_cast<char>(damaged[i] ^ 0xA5);
  folder.write("Scenarios/project/damaged.seclusion", damaged);
  folder.write("Scenarios/project/kept/run_V5.bat", "the user's own\r\n");
  folder.write("Scenarios/project/kept/s2", "a file where a scenario folder goes");
  const std::string levels = "the Database folders hold Rotation, Soil, Weather";
  const struct {
    const char *name;
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {"no word at all", {}, "no scenario level is recognized (" + levels},
      {"the template named, no level recognized", {"--template=template"}, "no scenario level is recognized"},
      {"a damaged recognition file",
       {"--target=out", "--template=template", "--recognition=damaged.seclusion"},
       (project / "damaged.seclusion").string() + " names none of the scenario levels (" + levels},
      {"a folder that cannot be made",
       {"--target=kept", "--template=template", "--recognition=levels.seclusion"},
       "cannot create the folder " + (project / "kept/s2").string() + ": a file of that name is in its place"},
      {"a target below folders not there yet, no level recognized",
       {"--target=new/deep/out", "--template=template", "--recognition=damaged.seclusion"},
       "names none of the scenario levels"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = snapshot(folder.path);
    std::string errors;
    EXPECT_EQ(run(c.words, &errors), 1);
    EXPECT_NE(errors.find("error: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_EQ(snapshot(folder.path), before);
  }
}

// A tree large enough to have its run files written by several threads
// gets every one of them; when they cannot be written (here: longer than
// the process may write), the run fails, names each, and leaves the tree as
// it was.
TEST_F(Generator_tree, ALargeTreeGetsEveryRunFileAndOnesThatCannotBeWrittenLeaveItAsItWas) {
  for (int s = 0; s < 60; ++s)
    folder.write("Scenarios/project/Database/Soil/m" + std::to_string(s) + ".VD_soil", "[soil]\n");
  const std::vector<std::string> words{"--target=out", "--template=template", "--recognition=levels.seclusion"};
  const auto before = snapshot(folder.path);
  std::string errors;
  ASSERT_EQ(run(words, &errors), 0) << errors;
  const fs::path out = project / "out";
  for (int s = 0; s < 60; ++s)
    for (const char *rotation : {"r1", "r2"}) {
      const fs::path leaf = out / ("m" + std::to_string(s)) / rotation;
      SCOPED_TRACE(leaf.string());
      EXPECT_EQ(read_file((leaf / "run_V5.bat").string()), model_5 + "\r\n");
      EXPECT_NE(read_file((leaf / "run_V4.sh").string()).find("\n\"$model\" || status=1\nexit \"$status\"\n"),
                std::string::npos);
    }
  const std::string top = read_file((out / "run_V5.sh").string());
  EXPECT_NE(top.find("(cd -- 'm59/r2' && \"$model\") || status=1\n"), std::string::npos) << top;

  fs::remove_all(out);
  // Scripts are longer than 200 bytes, the links and batch files shorter.
  {
    const test_support::File_size_limit limit(200);
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(run(words, &errors), 1);
  }
  for (const char *script : {"m0/r1/run_V5.sh", "m31/r2/run_V4.sh", "m59/r2/run_V4.sh", "run_V4.sh"})
    EXPECT_NE(errors.find("error: cannot write " + (out / script).string() + ": "), std::string::npos) << errors;
  EXPECT_EQ(snapshot(folder.path), before);
}

// Outputs get the umask's permission bits (a script the execute bits it
// allows), and a rerun writes through no link planted where it writes.
TEST_F(Generator_tree, OutputsTakeTheUmasksModesAndNoLinkIsWrittenThrough) {
  const mode_t saved_umask = ::umask(027);
  std::string errors;
  EXPECT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
  const fs::path out = project / "out";
  const auto mode = [](const fs::path &file) { return static_cast<unsigned>(fs::status(file).permissions()); };
  for (const char *leaf : {"s1/r1/", "s2/", ""}) {
    SCOPED_TRACE(leaf);
    EXPECT_EQ(mode(out / leaf / "run_V5.sh"), 0750u);
    EXPECT_EQ(mode(out / leaf / "run_V4.bat"), 0640u);
  }
  EXPECT_EQ(mode(out / "s1/s1.VD_soil"), 0640u);
  // A rerun over the tree (its leaves are the ultimates): links beside the
  // scripts it replaces and in place of one.
  folder.write("outside.txt", "outside\n");
  const fs::path outside = folder.path / "outside.txt";
  for (const char *planted : {"s1/r1/run_V5.bat.partial", "run_V5.sh.partial"})
    fs::create_symlink(outside, out / planted);
  fs::remove(out / "s1/r1/run_V4.sh");
  fs::create_symlink(outside, out / "s1/r1/run_V4.sh");
  EXPECT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
  ::umask(saved_umask);
  EXPECT_EQ(read_file(outside.string()), "outside\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "s1/r1/run_V4.sh")));
  EXPECT_NE(read_file((out / "s1/r1/run_V4.sh").string()).find("#!/bin/sh"), std::string::npos);
  EXPECT_EQ(mode(out / "s1/r1/run_V4.sh") & 0111u, 0110u);
}

// A folder below the target whose name (or a part of it) is no plain name
// is named and left out of the run files; the plain ones stay in them.
TEST_F(Generator_tree, UnplainFolderNamesAreLeftOutOfTheRunFiles) {
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}), 0);
  const fs::path out = project / "out";
  fs::create_directories(out / "s2" / "odd&name");
  std::string errors;
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0) << errors;
  // The folder of s2's batch file: named and left out.
  EXPECT_NE(errors.find("warn: the folder name is no plain name, left out of run_V5: odd&name"), std::string::npos)
      << errors;
  EXPECT_EQ(read_file((out / "s2/run_V5.bat").string()).find("odd&name"), std::string::npos);
  EXPECT_NE(read_file((out / "s2/run_V5.bat").string()).find("PUSHD \"r2\""), std::string::npos);
  const std::string script = read_file((out / "run_V5.sh").string());
  EXPECT_EQ(script.find("odd&name"), std::string::npos) << script;
  EXPECT_NE(script.find("(cd -- 's1/r1' && \"$model\") || status=1"), std::string::npos) << script;
  EXPECT_EQ(read_file((out / "run_V5.bat").string()).find("odd&name"), std::string::npos);
}

TEST_F(Generator_tree, UnplainDatabaseNamesAreSkippedAndNamed) {
  folder.write("Scenarios/project/Database/Soil/a&b.VD_soil", "[soil]\n");
  folder.write("Scenarios/project/Database/Soil/q\"x.VD_soil", "[soil]\n");
  std::string errors;
  ASSERT_EQ(run({"--target=out", "--recognition=levels.seclusion"}, &errors), 0);
  EXPECT_NE(errors.find("a&b.VD_soil"), std::string::npos);
  EXPECT_FALSE(fs::exists(project / "out/a&b"));
  EXPECT_FALSE(fs::exists(project / "out/q\"x"));
  EXPECT_EQ(read_file((project / "out/run_V5.bat").string()).find('&'), std::string::npos);
}

using generator_test::write_dbf;

TEST_F(Generator_tree, PredefinedScenariosFromIDsWithMUKEYAndACROPDecode) {
  fs::remove(project / "template/46.52N117.48W.VD_geocoordinate");
  folder.make_folder("Scenarios/project/template/wheat");
  folder.make_folder("Scenarios/project/template/barley");
  const std::string table = write_dbf(project / "points.dbf", "ID:N:10:0,MUKEY:C:8:0,SOILAREA:N:8:2,CROP:N:2:0",
                                      "465211748,s1,2.50,1;465011760,s2,1.00,2;465211748,s2,9.00,1");
  // An outside reader sees the table as written.
  const std::string check =
      "import dbfread,sys; r=list(dbfread.DBF(sys.argv[1])); "
      "sys.exit(0 if len(r)==3 and r[0]['ID']==465211748 and r[1]['MUKEY']=='s2' else 1)";
  ASSERT_EQ(test_support::run_program({"/usr/bin/python3", "-c", check, table}).status, 0);
  folder.write("Scenarios/project/crop.decode", "[CROP]\n1=wheat\n");
  std::string log;
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion", "--decode=crop.decode",
                 "points.dbf", "-v"},
                &log),
            0);
  const fs::path cell = project / "out/wheat/46.52N117.48W";
  EXPECT_EQ(read_file((cell / "s1.VD_soil").string()), "[inherit]\n1=..\\..\\Database\\Soil\\s1.VD_soil\n");
  EXPECT_TRUE(fs::is_symlink(cell / "s2/r1/46.52N117.48W.ZEB"));
  // CROP 2 has no translation: not simulated; barley matches no decoded value.
  EXPECT_FALSE(fs::exists(project / "out/wheat/46.50N117.60W"));
  EXPECT_FALSE(fs::exists(project / "out/barley/46.52N117.48W"));
  EXPECT_NE(log.find("info: Not to be simulated:"), std::string::npos);
  EXPECT_NE(log.find("warn: duplicate geocoordinates found, unique=2"), std::string::npos);
}

TEST_F(Generator_tree, QuentrelCellsWithPredominantSoilsAndNearestWeather) {
  folder.write("Database/Rotation/wheat.VD_rotation", "[rotation]\n");
  folder.write("Database/Rotation/barley.rot", "[rotation]\n");
  fs::remove(folder.path / "Database/Rotation/r1.VD_rotation");
  fs::remove(folder.path / "Database/Rotation/r2.VD_rotation");
  folder.write("Database/Soil/1001.VD_soil", "[soil]\n");
  folder.write("Database/Soil/1002.VD_soil", "[soil]\n");
  folder.write("Database/Soil/1003.VD_soil", "[soil]\n");
  folder.write("Database/Weather/historical/46.50N117.50W.ZEB", "ZEB");
  folder.write("Database/Weather/historical/46.50N117.60W.ZEB", "ZEB");
  folder.write("Database/Weather/historical/45.00N110.00W.ZEB", "ZEB");
  folder.make_folder("Scenarios/project/historical_1980");
  write_dbf(project / "cells.dbf", "LAT:N:8:3,LON:N:9:3,MUKEY:C:6:0,SOILAREA:N:8:2",
            "46.521,-117.481,1001,2.00;46.524,-117.479,1002,5.00;46.527,-117.484,1003,1.00;45.000,-110.000,1001,1.00");
  std::string log;
  ASSERT_EQ(run({"--target=out", "--template=historical_1980", "-Quentrel", "cells.dbf"}, &log), 0) << log;
  const fs::path out = project / "out";
  for (const char *rotation : {"barley", "wheat"}) {
    const fs::path cell = out / rotation / "46.52N117.48W";
    EXPECT_TRUE(fs::exists(cell / "1002.VD_soil")) << rotation;
    EXPECT_FALSE(fs::exists(cell / "1001.VD_soil"));
    EXPECT_FALSE(fs::exists(cell / "1003.VD_soil"));
    EXPECT_TRUE(fs::is_symlink(cell / "46.50N117.50W.ZEB"));
    EXPECT_EQ(read_file((cell / "46.50N117.50W.ZEB").string()), "ZEB");
    // A weather point at the cell itself is linked.
    EXPECT_TRUE(fs::is_symlink(out / rotation / "45.00N110.00W/45.00N110.00W.ZEB"));
  }
  // Without a Weather folder nothing is generated: exit 1, and the template
  // copy made for it is removed.
  fs::remove_all(folder.path / "Database/Weather");
  folder.write("Scenarios/project/historical_1980/notes.txt", "period notes\n");
  EXPECT_EQ(run({"--target=out2", "--template=historical_1980", "--Quentrel", "cells.dbf"}, &log), 1);
  EXPECT_FALSE(fs::exists(project / "out2")) << log;
}

TEST(Scenarios_generator_arguments, QuentrelFlagAfterOneOrTwoDashes) {
  std::ostringstream said;
  for (const char *word : {"-Quentrel", "--Quentrel"}) {
    VD::Scenarios_generator_engine::Arguments arguments(said, said, said);
    EXPECT_TRUE(arguments.take_word(word));
    EXPECT_TRUE(arguments.Quentrel);
  }
}

TEST(Scenarios_generator_arguments, AccessibleResponseFilePrevailsAndDecodeCounts) {
  command_test::Temporary_folder folder;
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", folder.path.c_str(), 1);
  folder.write("run/a.response", "--verbose=4\n");
  folder.write("run/crop.decode", "[CROP]\n1=wheat\n[empty]\n");
  folder.write("run/empty.decode", "[CROP]\n");
  {
    command_test::Working_folder in(folder.path / "run");
    std::ostringstream said;
    VD::Scenarios_generator_engine::Arguments arguments(said, said, said);
    const char *words[] = {"generator", "--verbose=1"};
    ORVEX::Command_options_data_source source(2, words);
    command_test::Capture log(std::clog);
    source.get(arguments);
    EXPECT_EQ(arguments.verbosity, 4);
    EXPECT_TRUE(arguments.take_word("--decode=crop.decode"));
    EXPECT_EQ(arguments.decoded_section_count, 1);
    VD::Scenarios_generator_engine::Arguments empty(said, said, said);
    EXPECT_TRUE(empty.take_word("--decode=empty.decode"));
    EXPECT_EQ(empty.decoded_section_count, 0);
  }
  ::setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace

namespace {

TEST_F(Generator_tree, TemplateNamedThroughTheContextPrefix) {
  ASSERT_EQ(run({"--target=out", "--template=~CONTEXT:/template", "--recognition=levels.seclusion"}), 0);
  EXPECT_EQ(read_file((project / "out/.Verdano_scenario").string()), "[scenario]\nname=template\n");
  std::string errors;
  EXPECT_EQ(run({"--target=out2", "--template=$HOME:/template"}, &errors), 1);
  EXPECT_NE(errors.find("environment variable substitution"), std::string::npos);
  EXPECT_FALSE(fs::exists(project / "out2"));
}

}  // namespace

namespace {

TEST_F(Generator_tree, QuentrelFuturePathwaysTakeWeatherFromThePathwayFolder) {
  folder.write("Database/Soil/1001.VD_soil", "[soil]\n");
  folder.write("Database/Weather/future/RCP4.5/46.50N117.50W.ZEB", "ZEB");
  folder.make_folder("Database/Weather/future/RCP4.5/modelA");
  folder.make_folder("Database/Weather/future/RCP4.5/modelB");
  folder.make_folder("Database/Weather/future/RCP8.5");
  folder.make_folder("Scenarios/project/Historical");
  write_dbf(project / "cells.dbf", "LAT:N:8:3,LON:N:9:3,MUKEY:C:6:0,SOILAREA:N:8:2", "46.521,-117.481,1001,2.00");
  std::string log;
  ASSERT_EQ(run({"--target=out", "--template=Historical", "-Quentrel", "cells.dbf"}, &log), 0) << log;
  for (const char *rotation : {"r1", "r2"})
    for (const char *model : {"modelA", "modelB"}) {
      const fs::path cell = project / "out" / rotation / "RCP4.5" / model / "46.52N117.48W";
      EXPECT_TRUE(fs::exists(cell / "1001.VD_soil")) << cell;
      EXPECT_NE(fs::read_symlink(cell / "46.50N117.50W.ZEB").string().find("future/RCP4.5/46.50N117.50W.ZEB"),
                std::string::npos);
    }
  EXPECT_FALSE(fs::exists(project / "out/r1/RCP8.5"));
}

}  // namespace

namespace {

TEST_F(Generator_tree, UnwritableTargetIsNamedAndFails) {
  folder.write("Scenarios/project/blocked", "a file where the target's parent should be");
  std::string errors;
  EXPECT_EQ(run({"--target=blocked/out", "--recognition=levels.seclusion"}, &errors), 1);
  EXPECT_NE(errors.find("error: " + (project / "blocked/out").string() +
                        ": it cannot be locked for writing: cannot write in the folder " +
                        (project / "blocked").string() + ": Not a directory; nothing is generated\n"),
            std::string::npos)
      << errors;
  // Folders not there yet above the target are made, and the tree is generated below them.
  ASSERT_EQ(run({"--target=new/deep/out", "--template=template", "--recognition=levels.seclusion"}, &errors), 0)
      << errors;
  EXPECT_EQ(read_file((project / "new/deep/out/scenarios.txt").string()), "s1/r1\ns1/r2\ns2/r1\ns2/r2\n");
}

}  // namespace

namespace {

TEST_F(Generator_tree, CoordinateFieldNamesFoldersInTheTablesNotation) {
  fs::remove(project / "template/46.52N117.48W.VD_geocoordinate");
  write_dbf(project / "points.dbf", "COORDINATE:C:20:0,MUKEY:C:8:0", "+46.52-117.48,s1;46.50N117.60W,s2");
  std::string log;
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion", "points.dbf"}, &log), 0)
      << log;
  EXPECT_TRUE(fs::is_directory(project / "out/+46.52-117.48")) << log;
  EXPECT_TRUE(fs::is_directory(project / "out/46.50N117.60W")) << log;
}

TEST_F(Generator_tree, GridOverTheExtentWordsAndTheTablePrompt) {
  fs::remove(project / "template/46.52N117.48W.VD_geocoordinate");
  write_dbf(project / "points.dbf", "COORDINATE:C:20:0,MUKEY:C:8:0", "+46.52-117.48,s1");
  std::string log;
  // 4.4 km by about 4.6 km in cells of 2 km: two rows of two points. The
  // end of input answers the question about the table with N.
  ASSERT_EQ(run({"--target=out", "--template=template", "--recognition=levels.seclusion", "points.dbf", "+46.50-117.50",
                 "+46.54-117.44", "2km"},
                &log),
            0)
      << log;
  EXPECT_NE(log.find("prompt: use also the table file (Y/N) ?"), std::string::npos);
  std::vector<std::string> points;
  for (const auto &entry : fs::directory_iterator(project / "out"))
    if (entry.is_directory() && !entry.is_symlink()) points.push_back(entry.path().filename().string());
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points.size(), 4u) << log;
  EXPECT_FALSE(fs::exists(project / "out/+46.52-117.48"));  // the table was not used
  for (const std::string &point : points) EXPECT_EQ(point.substr(0, 4), "46.5") << point;

  // A spacing far too fine for the extent is refused before anything is made.
  EXPECT_EQ(run({"--target=fine", "--recognition=levels.seclusion", "+10-010", "+50+030", "1m"}, &log), 1);
  EXPECT_NE(log.find("error: the grid of 0.001 km over the extent would have more than"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(project / "fine"));
}

TEST(Scenarios_generator_arguments, ExtentPointsThenTheSpacing) {
  struct Case {
    std::vector<std::string> words;
    std::vector<bool> taken;
    float radius_km;
  };
  const Case cases[] = {
      {{"+46.00-118.00/", "+47.00-117.00/", "5km"}, {true, true, true}, 5.0f},
      {{"5km"}, {false}, 0.0f},  // tried as the first extent point
      {{"46.0N118.0W", "-05.5+010.25", "250m"}, {true, true, true}, 0.25f},
      {{"+46-118", "+47-117", "km", "fivekm"}, {true, true, false, false}, 0.0f},
  };
  std::ostringstream said;
  for (const Case &c : cases) {
    VD::Scenarios_generator_engine::Arguments arguments(said, said, said);
    for (std::size_t i = 0; i < c.words.size(); ++i)
      EXPECT_EQ(arguments.take_word(c.words[i]), c.taken[i]) << c.words[i];
    EXPECT_FLOAT_EQ(arguments.radius_km, c.radius_km) << c.words.front();
  }
  VD::Scenarios_generator_engine::Arguments arguments(said, said, said);
  arguments.take_word("+46.00-118.00/");
  arguments.take_word("+47.00-117.00/");
  EXPECT_FLOAT_EQ(arguments.extent.first_point.latitude, 46.0f);
  EXPECT_FLOAT_EQ(arguments.extent.second_point.longitude, -117.0f);
  EXPECT_FALSE(arguments.has_grid());
  arguments.take_word("10km");
  EXPECT_TRUE(arguments.has_grid());
}

TEST(Scenarios_generator_arguments, AnyTableOfThePathIsChosenByNumber) {
  command_test::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("HOME", folder.path.string());
  folder.write("a.dbf", "");
  folder.write("run/b.DBF", "");
  folder.write("run/c.dbf", "");
  command_test::Working_folder in(folder.path / "run");
  std::ostringstream log;
  struct Case {
    std::string answers;
    bool quiet;
    std::optional<fs::path> chosen;
  };
  const Case cases[] = {
      {"9\nx\n2\n", false, folder.path / "run/b.DBF"},  // outermost first: a, b, c
      {"0\n", false, std::nullopt},
      {"", false, std::nullopt},  // the end of input answers 0
      {"", true, folder.path / "run/c.dbf"},
  };
  for (const Case &c : cases) {
    std::ostringstream prompts;
    VD::Scenarios_generator_engine::Arguments arguments(prompts, log, log);
    std::istringstream answers(c.answers);
    arguments.answers = &answers;
    arguments.quiet = c.quiet;
    arguments.get_end();
    const std::string asked = prompts.str();
    EXPECT_EQ(arguments.points_file, c.chosen) << c.answers;
    EXPECT_EQ(asked.find("Enter file number (enter 0 if none of these)") != std::string::npos, !c.quiet);
  }
  EXPECT_NE(log.str().find("Multiple potential dbf tables found\n1\t" + (folder.path / "a.dbf").string() + "\n2\t"),
            std::string::npos);
  fs::remove(folder.path / "a.dbf");
  fs::remove(folder.path / "run/b.DBF");
  VD::Scenarios_generator_engine::Arguments one(log, log, log);
  one.get_end();
  EXPECT_EQ(one.points_file, folder.path / "run/c.dbf");
  EXPECT_NE(log.str().find("info: presuming the one file found contains point geocoordinates"), std::string::npos);
}

// The entry hands its words to the run and its streams to what the run says.
TEST(Generator_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsErrorStream) {
  test_support::expect_entry_cases(
      generator::run,
      {
          {{"--bogus"}, 1, "error: option not recognized: --bogus"},
          {{"stray"}, 1, "error: option not recognized: stray"},
          {{"--recognition=missing.seclusion"}, 1, "error: recognition file not found: missing.seclusion"},
          {{"--help"}, 0, "All arguments are optional and there is no fixed order."},
      });
}

}  // namespace
