/*
 * Runs registration, launchers and backup in a temporary folder and has the desktop's own tools
 * (desktop-file-validate, xmllint, xdg-mime, gio) judge what was written. The fixture points HOME
 * and the XDG variables into that folder before each of its tests, so
 * Desktop_folders::current_user() and the tools look in the same place, and puts the old values
 * back afterwards. Its tests fill a Path_table from hostile paths or lay out whole suite folders,
 * call the writers, then read the files back. The environment belongs to the whole process, so two
 * of these tests must not run at once in one process. The plain TESTs at the end need no such
 * environment.
 */
#include "programs/Panterre/engine/freedesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/forms/shell.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"
#include "programs/Panterre/engine/backup.h"

namespace Panterre {
namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a check that
// some text is absent proves something only together with one that finds text in the same file.
std::string read(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A user whose desktop folders are the test's.
class Desktop : public ::testing::Test {
protected:
  // Saves every variable before the first one is changed; a variable added below must join this
  // list, or its test value outlives the test.
  void SetUp() override {
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS",
                             "XDG_DESKTOP_DIR", "XDG_CURRENT_DESKTOP"}) {
      const char *value = std::getenv(name);
      // nullopt stands for a variable that was not set, which TearDown must tell apart from one
      // set to an empty string.
      kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", folder.path().c_str(), 1);
    setenv("XDG_DATA_HOME", folder.make_folder("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.make_folder("config").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (folder / "Desktop").c_str(), 1);
    // The test's own folder comes first, so all_users() settles on it even for a user who may
    // write to /usr/share. The system folder stays in the list for the tools' shared data.
    setenv("XDG_DATA_DIRS", (folder.make_folder("shared") + ":/usr/share").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", folder.make_folder("etc-xdg").c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
  }
  // A variable that had no value is removed rather than set to an empty one. This also undoes what
  // a test itself changed, such as XDG_CURRENT_DESKTOP.
  void TearDown() override {
    for (const auto &[name, value] : kept)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

  // Programs installed with hostile names in a suite folder.
  Path_table installed() {
    Path_table paths;
    // The folder name joins a blank, a percent sign, both kinds of quote, a dollar sign, a
    // backslash and backquotes. Each has a meaning in a program line or a shell, so one missed
    // escape breaks the path.
    const std::string programs = folder.make_folder("opt/VD_suite_4/Verdano/it's 100% \"$HOME\" \\ `x`");
    for (const char *name : {"Kestrane", "Wimbrestal", "Nimbrel", "Glimmerholt", "VD_explorer", "update"}) {
      folder.write("opt/VD_suite_4/Verdano/it's 100% \"$HOME\" \\ `x`/" + std::string(name), "#!/bin/sh\n");
      // match() looks at the file name alone: "Kestrane" fills the slot whose fragment is
      // "Kestrane.exe", and "Nimbrel" the one for "Nimbrel.". The folder VD_suite_4 in the path
      // therefore does not count as the program VD_suite.
      paths.match(programs + "/" + name);
    }
    // A .png takes the slot of the .ico with the same stem, here "project.ico".
    paths.match(folder.write("opt/VD_suite_4/icons/project.png", "png"));
    return paths;
  }

  // The file passes when the tool exits with 0 and its output does not contain "error"; hints and
  // warnings are let through. On a failure the text of the file is shown as well.
  static void validate(const fs::path &file) {
    const auto out = test_support::run_program({"desktop-file-validate", file.string()}, {true, {}});
    EXPECT_EQ(out.status, 0) << file << "\n" << out.output << read(file);
    EXPECT_EQ(out.output.find("error"), std::string::npos) << out.output;
  }

  test_support::Temporary_folder folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
};

// Follows a registration from the written files to the answers of xdg-mime, and then back from the
// entry's program line to the installed path.
TEST_F(Desktop, FileTypesAreRegisteredAndDefault) {
  const Path_table paths = installed();
  const auto result = register_file_types(paths, "4", Desktop_folders::current_user());
  ASSERT_EQ(result.error, "");
  // Programs not installed are listed, the location type goes to the weather generator.
  EXPECT_EQ(result.skipped.size(), 7u);
  EXPECT_NE(result.skipped.front().find(".fmt (Verdano format): its program is not installed"), std::string::npos);
  const fs::path package = folder.path() / "data/mime/packages/verdano-suite-4.xml";
  // With --noout xmllint prints no document, so its output holds just the complaints shown on a
  // failure.
  const auto lint = test_support::run_program({"xmllint", "--noout", package.string()}, {true, {}});
  EXPECT_EQ(lint.status, 0) << lint.output;
  for (const fs::path &file : result.written)
    if (file.extension() == ".desktop") validate(file);

  const std::string document = folder.write("work/field.vdp", "[project]\n");
  folder.write("work/site.loc", "[site]\n");
  // xdg-mime chooses how it answers by the desktop it detects from this variable, which SetUp has
  // cleared; setting it makes the queries below independent of the session the test runs in.
  setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
  const auto type = test_support::run_program({"xdg-mime", "query", "filetype", document});
  EXPECT_EQ(type.output, "application/x-verdano-vdp\n");
  const auto project = test_support::run_program({"xdg-mime", "query", "default", "application/x-verdano-vdp"});
  EXPECT_EQ(project.output, "verdano-suite-4-kestrane.desktop\n");
  const auto site = test_support::run_program({"xdg-mime", "query", "default", "application/x-verdano-loc"});
  EXPECT_EQ(site.output, "verdano-suite-4-nimbrel.desktop\n");

  // The program line gives back the hostile path as one argument.
  const auto command = platform::forms::shell::desktop_entry_command("verdano-suite-4-kestrane.desktop");
  // An assertion and not an expectation, because the next statement dereferences the result.
  ASSERT_TRUE(command);
  EXPECT_EQ(platform::forms::shell::command_with_file(*command, document),
            (std::vector<std::string>{paths[Kestrane_path], document}));
}

// Covers two ways to register nothing, no suite folder at all and a suite folder without a fitting
// program. Both must return 1, and each has its own message.
TEST_F(Desktop, RegistrationWithoutAWindowFailsWhenNothingIsRegistered) {
  Settings settings;
  settings.program_files_folder = folder.make_folder("programs");
  settings.home_folder = folder.path() / "absent";
  std::ostringstream out, errors;
  EXPECT_EQ(register_installed_file_types(settings, out, errors), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(errors.str(), "Panterre: nothing was registered: no suite is installed in " +
                              (folder.path() / "programs/VD_suite_4").string() + " or " +
                              (folder.path() / "absent/VD_suite_4").string() +
                              " (install it with scripts/install, or with an update)\n");
  // A suite folder without any of the file types' programs.
  folder.write("programs/VD_suite_4/ZEB/convert/Perrindal", "#!/bin/sh\n");
  // Both runs write to the same streams, so they are emptied here; otherwise the checks below
  // would also see the first run's message.
  out.str("");
  errors.str("");
  EXPECT_EQ(register_installed_file_types(settings, out, errors), 1);
  EXPECT_NE(errors.str().find("nothing was registered: " + (folder.path() / "programs/VD_suite_4").string() +
                              " holds no program of the suite's file types"),
            std::string::npos)
      << errors.str();
  EXPECT_EQ(out.str().find("complete"), std::string::npos) << out.str();
  // A failed registration must not leave even an empty MIME folder behind.
  EXPECT_FALSE(fs::exists(folder.path() / "data/mime"));
}

// A suite folder as scripts/install lays it out (no release, no control file
// of its own), and one an update made whose last control file listed only the
// scenario editor: the registration finds every program the folder holds.
TEST_F(Desktop, RegistrationFindsEveryProgramOfTheInstalledSuite) {
  const fs::path outside = folder.write("elsewhere/Malquarrie", "#!/bin/sh\n");
  // Lays out the same programs under either suite folder, so both kinds of installation are held
  // to the same expectations.
  const auto lay_out = [&](const std::string &suite) {
    for (const char *program : {"Ambrovel", "Kestrane", "Sorrivane", "Brunnick", "Cadrillon"})
      folder.write(suite + "/Verdano/" + program, "#!/bin/sh\n");
    folder.write(suite + "/ZEB/Nestrival", "#!/bin/sh\n");
    folder.make_folder(suite + "/common/weather");
    // The target is relative to the link's own folder: two steps up from common/weather is the
    // suite folder, then ZEB/Nestrival. The link's name decides the slot, so Nestrival is found as
    // Glimmerholt.
    fs::create_symlink("../../ZEB/Nestrival", folder.path() / suite / "common/weather/Glimmerholt");
    // A link that leads out of the suite is not taken for its program.
    fs::create_symlink(outside, folder.path() / suite / "Verdano/Malquarrie");
  };
  lay_out("plain/VD_suite_4");
  lay_out("updated/VD_suite_4.releases/release-1");
  folder.write("updated/VD_suite_4.releases/release-1/installation/update_control_Verdano_complete.inf",
               "[files]\nfile:count=1\n[file:1]\ntargetdir={PF}\\VD_suite_4\\Verdano\nlocalversion=Ambrovel\n"
               "date=2024/3/1\nurl=https://example.invalid/Ambrovel\nsize=10\nsha256=" +
                   std::string(64, '0') + "\n");
  // The suite folder is itself a link here, resolved from "updated", so the search has to enter
  // the release through it.
  fs::create_directory_symlink("VD_suite_4.releases/release-1", folder.path() / "updated/VD_suite_4");
  for (const char *base : {"plain", "updated"}) {
    SCOPED_TRACE(base);
    // Without this the second round could pass on the package that the first one wrote.
    fs::remove_all(folder.path() / "data/mime");
    Settings settings;
    settings.program_files_folder = folder.path() / base;
    settings.home_folder = folder.path() / "absent";
    std::ostringstream out, errors;
    EXPECT_EQ(register_installed_file_types(settings, out, errors), 0) << errors.str();
    EXPECT_EQ(errors.str(), "");
    EXPECT_NE(out.str().find("File type registration complete\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("Skipped: .vdp"), std::string::npos) << out.str();
    // The only Malquarrie is the link that leads out of the suite, so its type has no program and
    // must be listed as skipped.
    EXPECT_NE(out.str().find("Skipped: .VD_biomatter"), std::string::npos) << out.str();
    const std::string package = read(folder.path() / "data/mime/packages/verdano-suite-4.xml");
    // The closing quote is part of the search, so "rot" is not satisfied by a longer type name
    // that begins with it. The names are lower case, as in "zeb" for the key "ZEB".
    for (const char *type : {"vdp", "fmt", "vdn", "sil", "rot", "zeb"})
      EXPECT_NE(package.find("application/x-verdano-" + std::string(type) + "\""), std::string::npos) << type;
    EXPECT_EQ(package.find("x-verdano-vd-biomatter"), std::string::npos);
    const Layout layout{folder.path() / base};
    const Path_table paths = installed_paths(layout);
    EXPECT_EQ(paths[Kestrane_path], (layout.suite_folder() / "Verdano/Kestrane").string());
    EXPECT_EQ(paths[Glimmerholt_path], (layout.suite_folder() / "common/weather/Glimmerholt").string());
    // An empty string marks a slot for which no program was found.
    EXPECT_EQ(paths[Malquarrie_path], "");
  }
}

// installed() has VD_explorer and Nimbrel but neither VD_suite nor Gorsequin, so the desktop set
// of four splits into two launchers written and two skipped.
TEST_F(Desktop, LauncherSetsSkipWhatHasNoProgram) {
  const Path_table paths = installed();
  const auto desk = add_desktop_launchers(paths, Desktop_folders::current_user());
  ASSERT_EQ(desk.error, "");
  EXPECT_EQ(desk.written.size(), 2u);  // VD explorer and Nimbrel
  EXPECT_EQ(desk.skipped, (std::vector<std::string>{"VD suite: no program installed for it",
                                                    "ZEB tools: no program installed for it"}));
  for (const fs::path &file : desk.written) validate(file);
  EXPECT_NE(read(folder.path() / "Desktop" / "nimbrel.desktop").find("Comment=Synthetic weather data generator"),
            std::string::npos);

  for (int pass = 0; pass < 2; ++pass) {  // a second time replaces the same files
    const auto menu = add_menu_launchers(paths, "4", Desktop_folders::current_user());
    ASSERT_EQ(menu.error, "");
    EXPECT_EQ(menu.written.size(), 5u);  // three launchers, the directory, the menu
  }
  validate(folder.path() / "data/applications/vd-suite-4-update.desktop");
  validate(folder.path() / "data/desktop-directories/vd-suite-4.directory");
  const auto lint = test_support::run_program(
      {"xmllint", "--noout", (folder.path() / "config/menus/applications-merged/vd-suite-4.menu").string()},
      {true, {}});
  EXPECT_EQ(lint.status, 0) << lint.output;

  // "shared" stands first in XDG_DATA_DIRS and is writable. All users have no common desktop
  // folder, so asking for desktop launchers there has to give an error.
  const auto all = Desktop_folders::all_users();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->data_home, folder.path() / "shared");
  EXPECT_NE(add_desktop_launchers(paths, *all).error, "");
}

// A link planted at the name each file once took while it was written (the
// file's name and ".part"): every writer makes its working file anew, so the
// file the link names stays as it was, and each entry is a file of its own
// with the bits of a new file.
TEST_F(Desktop, ALinkAtAWorkingFilesNameIsNotWrittenThrough) {
  const Path_table paths = installed();
  // Runs the three writers in a fixed order and joins their lists, so that two runs can be
  // compared path by path.
  const auto write_all = [&] {
    std::vector<fs::path> written;
    for (const Desktop_result &result : {register_file_types(paths, "4", Desktop_folders::current_user()),
                                         add_desktop_launchers(paths, Desktop_folders::current_user()),
                                         add_menu_launchers(paths, "4", Desktop_folders::current_user())}) {
      EXPECT_EQ(result.error, "");
      written.insert(written.end(), result.written.begin(), result.written.end());
    }
    return written;
  };
  const std::vector<fs::path> first = write_all();
  // The launcher test counts two files on the desktop and five for the menu, which leaves at least
  // three for the registration. The bound keeps the loops below from passing on a short list.
  ASSERT_GE(first.size(), 10u);  // entries of each kind: types, package, launchers, menu
  const std::string mine = folder.write("mine.txt", "MY FILE\n");
  for (const fs::path &file : first) fs::create_symlink(mine, file.string() + ".part");
  EXPECT_EQ(write_all(), first);
  EXPECT_EQ(read(mine), "MY FILE\n");
  for (const fs::path &file : first) {
    // symlink_status does not follow links, so a link left at the entry's place would fail here
    // even if it led to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
    // The mask keeps the nine read, write and execute bits, the part that new_file_mode() is
    // compared with.
    EXPECT_EQ(unsigned(fs::status(file).permissions() & fs::perms::all), platform::os::new_file_mode()) << file;
  }
}

TEST_F(Desktop, LaunchersOfHostileFoldersPassTheValidatorAndStartThroughGio) {
  // A program in each folder the installer may be given; the launcher's
  // program line must reach it through GLib as well.
  for (const std::string name : {"100%done", "%f", "plain", "say \"hi\"", "$HOME", "`id`", "a;b", "two words"}) {
    SCOPED_TRACE(name);
    const fs::path program = fs::path(folder.make_folder("programs/" + name)) / "prog";
    // The script leaves a mark beside itself, named after the path it was started by, so the mark
    // appears only if the program line led to this very file.
    folder.write("programs/" + name + "/prog", "#!/bin/sh\ntouch \"$0.ran\"\n");
    fs::permissions(program, fs::perms::owner_all);
    const fs::path launcher = folder.path() / "launcher.desktop";
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // on disk before the validator and gio read it.
    std::ofstream(launcher) << desktop_entry_text("Test", "", program.string(), "", {}, "");
    validate(launcher);
    const auto launched = test_support::run_program({"gio", "launch", launcher.string()}, {true, {}});
    EXPECT_EQ(launched.status, 0) << "gio (package libglib2.0-bin) is needed: " << launched.output << read(launcher);
    // gio starts the program and does not wait for it.
    test_support::wait_until([&] { return fs::exists(program.string() + ".ran"); });
    EXPECT_TRUE(fs::exists(program.string() + ".ran")) << read(launcher);
  }
}

// The name "%f" must come back as plain text beside the field code %f that follows it. "end\" ends
// in a backslash, which would swallow the closing quote if it were not escaped, and the second
// argument would be lost with it.
TEST(ProgramLine, HostileNamesRoundTrip) {
  for (const std::string name :
       {"/opt/a b/x", "it's", "100%", "%f", "$HOME", "a\\b", "\\\\", "say \"hi\"", "`id`", "tab\there", "end\\"}) {
    const auto arguments =
        platform::forms::shell::split_program_line(platform::forms::shell::quote_program_argument(name) + " %f");
    EXPECT_EQ(arguments, (std::vector<std::string>{name, "%f"})) << name;
  }
}

TEST(FileTypes, TheTailsRowsWin) {
  const auto four = file_types("4");
  // The size is asserted first because the lines below index the list and call back().
  ASSERT_EQ(four.size(), 10u);
  EXPECT_EQ(four[1].key, "loc");
  EXPECT_EQ(four[1].description, "Nimbrel site");
  EXPECT_EQ(four[1].program, Nimbrel_path);
  EXPECT_EQ(four.back().key, "ZEB");
  EXPECT_EQ(file_types("5").size(), 8u);
}

// The installation is a link to a release, as after an update, and the backup must be a real
// folder with the release's content, empty folders included.
TEST(Backup, CopiesTheWholeReleaseIntoTheDaysFolder) {
  test_support::Temporary_folder folder;
  folder.write("r1/Verdano/a", "one");
  folder.make_folder("r1/empty");
  fs::create_directory_symlink("r1", folder.path() / "VD_suite_4");
  std::tm day{};
  // std::tm counts years from 1900 and months from 0, so 124, 2 and 5 mean 5 March 2024. The
  // folder name has no leading zeros: 2024-3-5.
  day.tm_year = 124;
  day.tm_mon = 2;
  day.tm_mday = 5;
  const fs::path backup = backup_folder(folder.path() / "VD_suite_4", day);
  EXPECT_EQ(backup, folder.path() / "VD_suite_4_2024-3-5");
  EXPECT_EQ(copy_installation(folder.path() / "VD_suite_4", backup), std::nullopt);
  folder.write("r1/Verdano/a", "two");
  // A second backup on the same day goes to the same folder and must replace the older file there.
  // nullopt means success, and a missing source gives a value instead.
  EXPECT_EQ(copy_installation(folder.path() / "VD_suite_4", backup), std::nullopt);
  EXPECT_EQ(read(backup / "Verdano/a"), "two");
  EXPECT_TRUE(fs::is_directory(backup / "empty"));
  EXPECT_FALSE(fs::is_symlink(backup));
  EXPECT_TRUE(copy_installation(folder.path() / "missing", folder.path() / "b"));
  EXPECT_EQ(backup_question("/h/VD_suite_4"),
            "There currently exists a VD Suite installation folder:/h/VD_suite_4.\nCreate a backup of the current "
            "installation\n\n ([Yes] is recommended)?");
}

}  // namespace
}  // namespace Panterre
