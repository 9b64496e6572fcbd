#include "orvex/application/common_parameters_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "orvex/application/installation_directories.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using legacy::ORVEX::Common_parameters_directory;
using legacy::ORVEX::Directory_name;
using legacy::ORVEX::File_name;
using legacy::ORVEX::Smart_file_name;

// What Python's configparser reads of a key in a section of an .ini file.
std::string configparser_value(const std::string &file, const std::string &section, const std::string &key) {
  const std::string script =
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='latin-1')\n"
      "print(c.get(sys.argv[2], sys.argv[3]), end='')\n";
  const auto python = test_support::run_program({"/usr/bin/python3", "-c", script, file, section, key});
  EXPECT_EQ(python.status, 0) << "this test needs /usr/bin/python3 (package python3) to read " << file;
  return python.output;
}

TEST(Common_parameters_directory, FoldersByModeAndDocuments) {
  test_support::Temporary_folder folder;
  const std::string format = folder.write("data/format.FMT", "[format]\n");
  const std::string odd = folder.write("data/my.run.FMT", "[format]\n");
  const std::string data = folder / "data";
  struct Case {
    std::string file;
    std::uint8_t mode;
    bool create;
    std::string folder, notes, backup;
  };
  const Case cases[] = {
      {format, 1, false, data + "/format", data + "/format/notes.txt", data + "/format/backup"},
      {folder / "data/none.FMT", 1, false, "", "notes.txt", "backup"},
      {folder / "data/none.FMT", 3, false, data, data + "/notes.txt", data + "/backup"},
      {format, 0, false, data + "/", "format.FMT_notes.txt", "format.FMT_backup"},
      {folder / "data/none.FMT", 0, false, "", "none.FMT_notes.txt", "none.FMT_backup"},
      {odd, 2, false, data + "/my.run", data + "/my.run/notes.txt", data + "/my.run/backup.run"},
      {format, 7, false, "", "notes.txt", "backup"},
  };
  for (const Case &c : cases) {
    const Smart_file_name file(c.file);
    const Common_parameters_directory directory(&file, false, c.mode, c.create);
    EXPECT_EQ(directory.text(), c.folder) << c.file << " mode " << int(c.mode);
    File_name notes, backup;
    EXPECT_FALSE(directory.notes_filename(notes, false));
    EXPECT_EQ(notes.text(), c.notes) << c.file << " mode " << int(c.mode);
    directory.backup_filename(backup, false);
    EXPECT_EQ(backup.text(), c.backup) << c.file << " mode " << int(c.mode);
  }

  const Smart_file_name file(format);
  const Common_parameters_directory directory(&file, false, 1, true);
  EXPECT_TRUE(fs::is_directory(data + "/format"));
  File_name name;
  EXPECT_FALSE(directory.details_filename(name, true));
  EXPECT_EQ(name.text(), data + "/format/details.htm");
  folder.write("data/format/details.htm", "<html/>");
  EXPECT_TRUE(directory.details_filename(name, true));
  EXPECT_FALSE(directory.details_filename(name, false));  // existence not asked
  directory.status_filename(name, false);
  EXPECT_EQ(name.text(), data + "/format/status.txt");
  directory.explanation_filename(name, false);
  EXPECT_EQ(name.text(), data + "/format/explaination.html");
  EXPECT_TRUE(directory.get_parameters_filename(name));
  EXPECT_EQ(name.text(), format);
  EXPECT_TRUE(directory.is_associated_with(format.c_str()));
  EXPECT_TRUE(directory.is_associated_with((data + "/format..FMT").c_str()));
  EXPECT_FALSE(directory.is_associated_with((folder / "Data/format.FMT").c_str()));
  EXPECT_EQ(directory.get_image_filename(), nullptr);

  // A file that does not exist yet gets its folder made on request.
  const Smart_file_name future(folder / "data/new.FMT");
  const Common_parameters_directory created(&future, false, 1, true);
  EXPECT_EQ(created.text(), data + "/new");
  EXPECT_TRUE(fs::is_directory(data + "/new"));
}

TEST(Common_parameters_directory, RelativeNamesStayTheCallersAndTheWorkingFolderStays) {
  test_support::Temporary_folder folder;
  folder.write("work/soil.FMT", "[format]\n");
  test_support::Working_folder inside(folder.path() / "work");
  Smart_file_name relative("soil.FMT");
  {
    const Common_parameters_directory directory(&relative, false, 1, false);
    EXPECT_EQ(directory.text(), folder / "work/soil");
  }
  EXPECT_EQ(relative.text(), "soil.FMT");
  EXPECT_EQ(fs::current_path(), folder.path() / "work");
  // An owned name is deleted with the folder (the sanitizer build sees a leak).
  const Common_parameters_directory owning(new Smart_file_name("soil.FMT"), true, 1, false);
  EXPECT_EQ(owning.text(), folder / "work/soil");
}

TEST(Common_parameters_directory, EveryEnclosingFolderIsTested) {
  // A candidate that is applicable only at one folder: found at any depth.
  class Only_at : public Common_parameters_directory {
  public:
    explicit Only_at(std::string wanted)
        : Common_parameters_directory(Directory_name(""), 1, false), wanted(std::move(wanted)) {}
    bool is_applicable() const override { return text() == wanted; }
    std::string wanted;
  };
  for (const char *ancestor : {"/a/b/c/d", "/a/b/c", "/a/b", "/a", "/"}) {
    const Common_parameters_directory start(Directory_name("/a/b/c/d/e"), 1, false);
    Only_at candidate(ancestor);
    EXPECT_TRUE(start.find_enclosing(candidate)) << ancestor;
    EXPECT_EQ(candidate.text(), ancestor);
  }
  const Common_parameters_directory start(Directory_name("/a/b"), 1, false);
  Only_at nowhere("/x");
  EXPECT_FALSE(start.find_enclosing(nowhere));
  EXPECT_EQ(nowhere.text(), "/");
}

TEST(Common_parameters_directory, CopiesAreCompleteOrNothing) {
  test_support::Temporary_folder folder;
  const std::string source = folder.write("format.FMT", "[format]\ndescription=Daily report\r\n[version]\nmajor=4\n");
  const std::string backup = folder / "backup";
  ASSERT_TRUE(legacy::ORVEX::copy_file(source.c_str(), backup.c_str()));
  EXPECT_EQ(configparser_value(backup, "format", "description"), "Daily report");
  EXPECT_EQ(configparser_value(backup, "version", "major"), "4");
  EXPECT_EQ((fs::status(backup).permissions() & fs::perms::owner_write), fs::perms::owner_write);

  const std::string empty = folder.write("empty", "");
  EXPECT_TRUE(legacy::ORVEX::copy_file(empty.c_str(), (folder / "empty_copy").c_str()));
  EXPECT_EQ(fs::file_size(folder / "empty_copy"), 0u);

  // A failure leaves an older backup as it was and is reported.
  EXPECT_FALSE(legacy::ORVEX::copy_file((folder / "missing").c_str(), backup.c_str()));
  EXPECT_FALSE(legacy::ORVEX::copy_file(folder.path().c_str(), backup.c_str()));
  EXPECT_FALSE(legacy::ORVEX::copy_file(source.c_str(), (folder / "no/such/folder/x").c_str()));
  EXPECT_EQ(configparser_value(backup, "format", "description"), "Daily report");

  folder.write("old/format/notes.txt", "notes");
  folder.write("old/format/sub/status.txt", "status");
  const auto before = test_support::folder_snapshot(folder.path() / "old");
  ASSERT_TRUE(legacy::ORVEX::copy_directory_tree((folder / "old/format").c_str(), (folder / "new/a/format").c_str()));
  EXPECT_EQ(test_support::folder_snapshot(folder.path() / "new/a/format"),
            test_support::folder_snapshot(folder.path() / "old/format"));
  EXPECT_EQ(test_support::folder_snapshot(folder.path() / "old"), before);
  EXPECT_FALSE(legacy::ORVEX::copy_directory_tree((folder / "none").c_str(), (folder / "new/b").c_str()));
  EXPECT_TRUE(legacy::ORVEX::make_directory_path((folder / "x/y/z").c_str()));
  EXPECT_TRUE(fs::is_directory(folder.path() / "x/y/z"));
}

TEST(Common_parameters_directory, FolderIconIsADesktopEntry) {
  class With_icon : public Common_parameters_directory {
  public:
    With_icon(const Directory_name &folder, std::string icon)
        : Common_parameters_directory(folder, 1, true), icon(std::move(icon)) {}
    File_name &get_folder_icon_filename(File_name &file, std::int32_t &index) const override {
      index = 3;
      file.set(icon);
      return file;
    }
    std::string icon;
  };
  test_support::Temporary_folder folder;
  const std::string icon = folder.write("icons/format.png", "png");
  const Common_parameters_directory plain(Directory_name(folder / "plain"), 1, true);
  EXPECT_FALSE(plain.write_folder_icon());
  EXPECT_FALSE(fs::exists(folder.path() / "plain/.directory"));
  const With_icon missing(Directory_name(folder / "missing"), folder / "icons/none.png");
  EXPECT_FALSE(missing.write_folder_icon());

  folder.write("format/.directory", "[Desktop Entry]\nComment=kept\r\n");
  const With_icon with_icon(Directory_name(folder / "format"), icon);
  ASSERT_TRUE(with_icon.write_folder_icon());
  const std::string entry = folder / "format/.directory";
  EXPECT_EQ(configparser_value(entry, "Desktop Entry", "Icon"), icon);
  EXPECT_EQ(configparser_value(entry, "Desktop Entry", "Comment"), "kept");
  ASSERT_TRUE(with_icon.write_folder_icon());
  EXPECT_EQ(configparser_value(entry, "Desktop Entry", "Icon"), icon);
}

using legacy::ORVEX::Documentation_directory;
using legacy::ORVEX::Program_directory;
using legacy::ORVEX::Suite_directory;

TEST(Documentation_directory, DocumentsAreFoundInThreeSteps) {
  test_support::Temporary_folder folder;
  const std::string ed = folder.make_folder("S/Ed");
  folder.write("S/Ed/editor.exe", "");
  // Without the adjunct folder the documentation is the executable's folder.
  Program_directory program((folder / "S/Ed/editor.exe").c_str(), false);
  EXPECT_EQ(program.get_documentation().text(), ed);
  EXPECT_EQ(program.get_documentation().get_manual().text(), ed + "/manual.htm");
  EXPECT_EQ(program.get_default_ini().text(), ed + "/editor/default.ini");
  EXPECT_EQ(Documentation_directory(File_name(folder / "S/Ed/editor.exe")).text(), ed + "/editor");
  EXPECT_EQ(Documentation_directory(program).text(), ed);

  folder.write("S/Ed/editor/manual/index.htm", "");
  Documentation_directory documentation(File_name(folder / "S/Ed/editor.exe"));
  EXPECT_EQ(documentation.get_manual().text(), ed + "/editor/manual/index.htm");
  folder.write("S/Ed/editor/help/index.html", "");
  folder.write("S/Ed/editor/help/index.htm", "");
  EXPECT_EQ(documentation.get_help().text(), ed + "/editor/help/index.html");
  documentation.reset();
  folder.write("S/Ed/editor/manual.pdf", "");
  EXPECT_EQ(documentation.get_manual().text(), ed + "/editor/manual.pdf");
  EXPECT_EQ(documentation.get_tutorial().text(), ed + "/editor/tutorial.htm");
  EXPECT_EQ(documentation.get_FAQ().text(), ed + "/editor/FAQ.htm");
  EXPECT_EQ(documentation.get_history().text(), ed + "/editor/history.htm");
  EXPECT_EQ(documentation.explanation_directory().text(), ed + "/editor/explaination");
  File_name page;
  EXPECT_EQ(documentation.manual_filename("format/report.htm#balanceslct", page).text(),
            ed + "/editor/manual/format/report.htm#balanceslct");

  Program_directory with_folder((folder / "S/Ed/editor.exe").c_str(), true);
  EXPECT_EQ(with_folder.get_documentation().text(), ed + "/editor");
  EXPECT_EQ(with_folder.get_application_directory().text(), ed);
  EXPECT_EQ(with_folder.get_suite_directory().text(), ed);
  EXPECT_EQ(with_folder.get_suite_directory().get_common_directory().text(), ed + "/common");
  File_name icon;
  EXPECT_EQ(with_folder.get_application_directory().icon_filename("a.ico", icon).text(), ed + "/Icons/a.ico");
  EXPECT_EQ(with_folder.get_application_directory().get_suite_directory().text(), folder / "S");
}

TEST(Documentation_directory, RelocatedToAWebRootWithSlashes) {
  test_support::Temporary_folder folder;
  folder.write("S/Ed/editor/manual/index.htm", "");
  const std::string local = folder / "S";
  Documentation_directory documentation(File_name(folder / "S/Ed/editor.exe"));
  documentation.relocate("https://example.org/docs", local.c_str());
  EXPECT_EQ(documentation.text(), "https://example.org/docs/Ed/editor");
  EXPECT_EQ(documentation.get_manual().text(), "https://example.org/docs/Ed/editor/manual.htm");
  EXPECT_EQ(documentation.get_help().text(), "https://example.org/docs/Ed/editor/help.htm");
  EXPECT_EQ(documentation.manual_directory().text(), "https://example.org/docs/Ed/editor/manual");

  Documentation_directory windows(File_name(std::string("C:\\S\\Ed\\editor.exe")));
  windows.relocate("W", "c:\\s");
  EXPECT_EQ(windows.text(), "W/Ed/editor");
  EXPECT_EQ(windows.get_manual().text(), "W/Ed/editor/manual.htm");

  Documentation_directory elsewhere(File_name(folder / "S/Ed/editor.exe"));
  elsewhere.relocate("W", "/nowhere");
  EXPECT_EQ(elsewhere.text(), folder / "S/Ed/editor");
  EXPECT_EQ(elsewhere.get_tutorial().text(), folder / "S/Ed/editor/tutorial.htm");
}

TEST(Documentation_directory, SuiteRootIsLocatedUpwards) {
  class Suite_at : public Suite_directory {
  public:
    explicit Suite_at(std::string root) : Suite_directory("Documentation", "Manual", "Icons"), root(std::move(root)) {}
    bool is_valid() const override { return text() == root; }
    std::string root;
  };
  test_support::Temporary_folder folder;
  folder.write("S/Ed/editor.exe", "");
  Suite_at suite(folder / "S");
  EXPECT_TRUE(Suite_directory::locate_root(suite, File_name(folder / "S/Ed/editor.exe")));
  EXPECT_EQ(suite.text(), folder / "S");
  EXPECT_EQ(suite.get_located_from().text(), folder / "S/Ed/editor.exe");
  EXPECT_EQ(suite.get_icons_directory().text(), folder / "S/Icons");

  Suite_at none("/never");
  EXPECT_FALSE(Suite_directory::locate_root(none, File_name(folder / "S/Ed/editor.exe")));
  EXPECT_EQ(none.text(), "/");
  Suite_at missing(folder / "S");
  EXPECT_FALSE(Suite_directory::locate_root(missing, File_name(folder / "gone/x/editor.exe")));

  legacy::ORVEX::Adjunct_directory adjunct{Directory_name(folder / "S/Ed/editor")};
  EXPECT_EQ(adjunct.get_executable().text(), folder / "S/Ed/editor.exe");
  folder.write("S/Ed/editor/default.ini", "");
  folder.write("S/Ed/editor/notes.txt", "");
  folder.write("S/Ed/editor/notes.htm", "");
  File_name found;
  EXPECT_TRUE(adjunct.find_file_named("notes", found));
  EXPECT_EQ(found.text(), folder / "S/Ed/editor/notes.txt");
  EXPECT_TRUE(adjunct.find_file_named("notes", found));  // an existing result stays
  File_name nothing;
  EXPECT_FALSE(adjunct.find_file_named("none", nothing));
}

}  // namespace
