/*
 * Checks the commands as argument vectors; no viewer is started. The first two tests need nothing
 * but strings. The Associations fixture points HOME and the XDG variables at a temporary folder
 * holding one association and one desktop entry, so that xdg-mime and the entry lookup answer from
 * known data. These variables belong to the whole process, so SetUp keeps their values and
 * TearDown puts them back.
 */
#include "platform/forms/shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace platform::forms::shell {
namespace {

using Arguments = std::vector<std::string>;

TEST(shell, OpensAndExploresWithTheDesktopsOpener) {
  EXPECT_EQ(open_command("/data/soil file.sil"), (Arguments{"xdg-open", "/data/soil file.sil"}));
  // Spaces, ";" and "~" stay inside one argument, since no shell reads the command.
  EXPECT_EQ(explore_command("/data/My folder; rm -rf ~"), (Arguments{"xdg-open", "/data/My folder; rm -rf ~"}));
}

TEST(shell, SplitsProgramLinesAndPlacesTheFileAsOneArgument) {
  struct Case {
    const char *line;
    Arguments command;
  } cases[] = {
      {"gedit %U", {"gedit", "/a b/x.txt"}},
      {"/opt/view --page \"%f\"", {"/opt/view", "--page", "/a b/x.txt"}},  // the quotes group, no quotes kept
      {"\"/opt/my viewer\" -x", {"/opt/my viewer", "-x", "/a b/x.txt"}},   // no field code: the file last
      {"viewer %i %c 100%% %F", {"viewer", "100%", "/a b/x.txt"}},
      {"edit \"say \\\"hi\\\"\" %f %f", {"edit", "say \"hi\"", "/a b/x.txt"}},
  };
  // Each line passes through both steps, the split and the placing of the file, whose name holds a
  // space to show that it is not split again.
  for (const Case &c : cases)
    EXPECT_EQ(command_with_file(split_program_line(c.line), "/a b/x.txt"), c.command) << c.line;
}

// The desktop's associations of a user whose folders are a test's.
class Associations : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      const char *value = std::getenv(name);
      // nullopt marks a variable that was not set, so that TearDown unsets it instead of leaving
      // it empty.
      kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    const auto home = folder_.path();
    std::filesystem::create_directories(home / "config");
    // XDG_DATA_HOME will be "data", and the entry lookup appends "applications" to it.
    std::filesystem::create_directories(home / "data/applications");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    // The system's MIME types; the user's associations come first.
    ::setenv("XDG_DATA_DIRS", "/usr/share", 1);
    std::ofstream(home / "config/mimeapps.list") << "[Default Applications]\ntext/plain=vdtest-viewer.desktop\n";
    // The desktop takes an entry whose program exists; it is never run here.
    std::ofstream(home / "data/applications/vdtest-viewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Viewer\n"
        << "Exec=/bin/true --read-only \"%f\"\n[Desktop Action edit]\nExec=/opt/vd/editor %f\n";
  }
  void TearDown() override {
    for (const auto &[name, value] : kept_)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
  }

  test_support::Temporary_folder folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST_F(Associations, FileTypesOpenWithTheirAssociatedProgram) {
  EXPECT_EQ(mime_type_of("notes.txt"), "text/plain");
  EXPECT_EQ(mime_type_of("field12.no-such-type"), std::nullopt);
  EXPECT_EQ(default_application("text/plain"), "vdtest-viewer.desktop");
  EXPECT_EQ(default_application("application/x-vd-nothing"), std::nullopt);
  // The quotes around %f are gone but the code is still there, and the Exec line of the action
  // group below is not the one taken.
  EXPECT_EQ(desktop_entry_command("vdtest-viewer.desktop"), (Arguments{"/bin/true", "--read-only", "%f"}));
  // A name with a slash is refused before a folder is searched.
  EXPECT_EQ(desktop_entry_command("../vdtest-viewer.desktop"), std::nullopt);
  EXPECT_EQ(viewer_command("/data/my notes.txt"), (Arguments{"/bin/true", "--read-only", "/data/my notes.txt"}));
  // No association: the desktop's opener.
  EXPECT_EQ(viewer_command("/data/field12.no-such-type"), (Arguments{"xdg-open", "/data/field12.no-such-type"}));
}

}  // namespace
}  // namespace platform::forms::shell
