#include "orvex/OS/smart_file_name.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvex/chronometry/legacy_date_time_64.h"
#include "platform/os/process.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using legacy::ORVEX::Directory_entry_name;
using legacy::ORVEX::Directory_name;
using legacy::ORVEX::File_name;
using legacy::ORVEX::File_type_description;
using legacy::ORVEX::Filtered_file_name;
using legacy::ORVEX::Smart_directory_name;

// The result is a string of its own, so it outlives the local buffer that get_name works with.
std::string name_of(const Directory_entry_name &name) {
  std::string buffer;
  return name.get_name(buffer);
}

// Either separator or a drive's ':' ends the folder part, and the extension starts at the last dot
// after it: "my.run.FMT" gives "my.run" and ".FMT".
TEST(File_name, PartsOfTheText) {
  struct Case {
    const char *text;
    const char *name, *extension_with_dot;
  };
  const Case cases[] = {
      {"C:\\data\\report.fmt", "report", ".fmt"},
      {"C:\\a.b\\file", "file", ""},  // a dot in a folder name is no extension
      {"/home/u/soil.sil", "soil", ".sil"},
      {"D:report.FMT", "report", ".FMT"},
      {"my.run.FMT", "my.run", ".FMT"},
      {"noext", "noext", ""},
      {"", "", ""},
  };
  for (const Case &c : cases) {
    const File_name name(c.text);
    EXPECT_EQ(name_of(name), c.name) << c.text;
    EXPECT_EQ(name.copy_extension_with_dot(), c.extension_with_dot) << c.text;
  }
  const File_name report("C:\\data\\report.fmt");
  // The extension may be asked for with or without its dot. An empty argument asks for a name
  // without an extension, so it fails for "report.fmt" and holds for "noext".
  EXPECT_TRUE(report.has_extension(".fmt"));
  EXPECT_TRUE(report.has_extension("fmt"));
  EXPECT_FALSE(report.has_extension("FMT"));
  EXPECT_FALSE(report.has_extension(""));
  EXPECT_TRUE(File_name("noext").has_extension(""));
  EXPECT_FALSE(File_name("noext").has_extension("txt"));
  std::string buffer;
  EXPECT_EQ(report.get_name_with_extension(buffer), "report.fmt");
  Directory_entry_name folder;
  // With true the closing separator is dropped, with false it stays, so that a name can be
  // appended directly.
  report.get_path(folder, true);
  EXPECT_EQ(folder.text(), "C:\\data");
  report.get_path(folder, false);
  EXPECT_EQ(folder.text(), "C:\\data\\");
}

// The dot is added only when the new extension lacks it, and an empty extension removes the old
// one together with its dot. Closing separators are cut before the extension goes on, so
// "a\\b\\\\" becomes "a\\b.FMT", and the dot in "a.b/c" stays because it belongs to the folder.
TEST(File_name, ExtensionsAreReplaced) {
  struct Case {
    const char *text, *extension, *result;
  };
  const Case cases[] = {
      {"noext", "FMT", "noext.FMT"},           {"noext", ".FMT", "noext.FMT"},  {"C:\\x\\y.old", "", "C:\\x\\y"},
      {"C:\\x\\y.old", "new", "C:\\x\\y.new"}, {"a\\b\\\\", "FMT", "a\\b.FMT"}, {"a.b/c", "d", "a.b/c.d"},
  };
  for (const Case &c : cases) {
    File_name name(c.text);
    name.set_extension(c.extension);
    EXPECT_EQ(name.text(), c.result) << c.text << " + " << c.extension;
  }
  File_name star("x.txt");
  // Null is not the same as empty here: it sets the wildcard "*", where "" would leave just "x".
  star.set_extension(nullptr);
  EXPECT_EQ(star.text(), "x.*");
  EXPECT_EQ(File_name("C:\\p\\f", "FMT").text(), "C:\\p\\f.FMT");
  EXPECT_EQ(File_name(File_name("C:\\p\\f.old"), "new").text(), "C:\\p\\f.new");
  // Without a name, the null extension adds no wildcard: the text stays empty.
  EXPECT_EQ(File_name(nullptr, nullptr).text(), "");
  // The flag decides whether the file's extension is cut off on the way to a folder name.
  EXPECT_EQ(Directory_name(File_name("C:\\p\\scenario.FMT"), true).text(), "C:\\p\\scenario");
  EXPECT_EQ(Directory_name(File_name("C:\\p\\scenario.FMT"), false).text(), "C:\\p\\scenario.FMT");

  std::string buffer;
  // In a folder's name a dot is ordinary text, so "my.run" comes back whole where a file name
  // would give "my".
  EXPECT_EQ(Directory_name("C:\\p\\my.run").get_name(buffer), "my.run");

  File_name renamed("C:\\p\\old.FMT");
  // Only the name proper changes; the folder and the extension are kept.
  renamed.rename("new");
  EXPECT_EQ(renamed.text(), "C:\\p\\new.FMT");
  File_name composed;
  // The four parts are drive, folder, name and extension, given here with all their separators,
  // the colon and the dot.
  composed.compose4("C:", "\\p\\", "f", ".x");
  EXPECT_EQ(composed.text(), "C:\\p\\f.x");
}

// With false, is_qualified looks for a separator, even in a relative name such as "a\\b"; with
// true it looks for a drive. "C:x" therefore passes only the second question and "\\x" only the
// first.
TEST(File_name, QualificationAndComponents) {
  struct Case {
    const char *text;
    bool qualified, with_drive;
  };
  const Case cases[] = {
      {"\\x", true, false}, {"a\\b", true, false}, {"C:x", false, true}, {"/a/b", true, false}, {"name", false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(File_name(c.text).is_qualified(false), c.qualified) << c.text;
    EXPECT_EQ(File_name(c.text).is_qualified(true), c.with_drive) << c.text;
  }

  Directory_entry_name rest("C:\\a\\b\\c.txt");
  Directory_entry_name first;
  // The component moves out of the name together with its separator, so the two texts joined again
  // give the original. A name without the separator moves out whole and leaves an empty text
  // behind.
  rest.extract_leading_component(first, '\\');
  EXPECT_EQ(first.text(), "C:\\");
  EXPECT_EQ(rest.text(), "a\\b\\c.txt");
  Directory_entry_name alone("c.txt");
  alone.extract_leading_component(first, '\\');
  EXPECT_EQ(first.text(), "c.txt");
  EXPECT_EQ(alone.text(), "");

  const Directory_name folder("/data/formats");
  // The target's old text is lost when the folder has text of its own.
  File_name target("old");
  EXPECT_EQ(folder.compose_into("notes.txt", target).text(), "/data/formats/notes.txt");
  EXPECT_EQ(Directory_name("/data/").compose_into("x", target).text(), "/data/x");
  target.set("kept/");
  // An empty folder makes the target's present text the base, so compose_into reads its output
  // argument in this one case.
  EXPECT_EQ(Directory_name("").compose_into("x", target).text(), "kept/x");
  File_name moved("C:\\a\\report.FMT");
  // The new path replaces the drive as well as the folders: nothing of "C:\\a\\" remains before
  // "report.FMT".
  moved.set_path(folder);
  EXPECT_EQ(moved.text(), "/data/formats/report.FMT");
}

TEST(File_name, LabelsAndStateFlags) {
  File_name name("/data/report.FMT");
  std::string label;
  // With neither flag set the label is the bare name. The flags are then set one after another and
  // not cleared, so the last label shows both the folder and the extension.
  EXPECT_STREQ(name.label_string(label), "report");
  name.show_extension = true;
  EXPECT_STREQ(name.label_string(label), "report.FMT");
  name.show_qualified = true;
  EXPECT_STREQ(name.label_string(label), "/data/report.FMT");
  // The flags toggle: two calls with true leave the name unchecked.
  EXPECT_TRUE(name.set_checked(true));
  // The return value is the state after the call, which is why the same argument gives true first
  // and false now.
  EXPECT_FALSE(name.set_checked(true));
  EXPECT_FALSE(name.is_checked());
  // False toggles too: the name was not selected, so this call selects it.
  EXPECT_TRUE(name.set_selected(false));
  EXPECT_TRUE(name.is_selected());
  EXPECT_TRUE(name.matches_filter(::ORVEX::Item::filter_selected));
  EXPECT_FALSE(name.matches_filter(::ORVEX::Item::filter_checked));
}

TEST(File_name, RelativeAndAbsoluteNamesLeaveTheWorkingFolder) {
  test_support::Temporary_folder folder;
  folder.make_folder("u/v/w");
  // Three levels below the root leave room for "../..": from u/v/w it reaches u, which gives
  // "/u/a.txt". Neither the files nor the folder "sub" exist, so qualifying works on the text
  // without needing its target.
  const fs::path working = folder.path() / "u/v/w";
  test_support::Working_folder inside(working);
  struct Case {
    const char *text, *result;
  };
  const std::string root = folder.path().string();
  const Case cases[] = {
      {"..\\..\\a.txt", "/u/a.txt"},
      {"../../a.txt", "/u/a.txt"},
      {"./b.txt", "/u/v/w/b.txt"},
      {"sub/c.txt", "/u/v/w/sub/c.txt"},
  };
  for (const Case &c : cases) {
    File_name name(c.text);
    EXPECT_TRUE(name.qualify()) << c.text;
    EXPECT_EQ(name.text(), root + c.result) << c.text;
    // Checked after each name, since one that moved the working folder would also spoil the
    // relative names that follow.
    EXPECT_EQ(fs::current_path(), working) << c.text;
  }
  File_name designated("<database>\\x");
  // A designator in angle brackets is no folder that can be qualified: the call fails and must
  // leave the text as it was.
  EXPECT_FALSE(designated.qualify());
  EXPECT_EQ(designated.text(), "<database>\\x");
  File_name absolute("C:\\u\\a.txt");
  // A name with a drive counts as absolute even on a system without drives, so the working folder
  // is not put before it.
  EXPECT_TRUE(absolute.qualify());
  EXPECT_EQ(absolute.text(), "C:\\u\\a.txt");

  const struct {
    const char *text, *base, *result;
  } relative[] = {
      {"C:\\u\\v\\a.txt", "C:\\u", "v\\a.txt"},  {"D:\\z\\a.txt", "C:\\u", "D:\\z\\a.txt"},
      {"C:\\uu\\a.txt", "C:\\u", "../uu/a.txt"}, {"/p/q/c/f.txt", "/p/q/b", "../c/f.txt"},
      {"/p/f.txt", "/p/q/b", "../../f.txt"},
  };
  for (const auto &c : relative) {
    File_name name(c.text);
    EXPECT_TRUE(name.make_relative_to(Directory_name(c.base))) << c.text;
    EXPECT_EQ(name.text(), c.result) << c.text << " to " << c.base;
  }
  File_name below("x/y.txt");
  // A relative name is understood from the working folder, so with that folder as the base the
  // text does not change.
  EXPECT_TRUE(below.make_relative_to(Directory_name(working.string())));
  EXPECT_EQ(below.text(), "x/y.txt");
  EXPECT_EQ(fs::current_path(), working);
}

TEST(File_name, FileTypesMakeADialogFilter) {
  const File_type_description type("FMT", "Report format", "*.FMT");
  std::string label;
  // The label is one dialog entry: the caption with the filter in brackets, a '|', then the filter
  // itself.
  EXPECT_STREQ(type.label_string(label), "Report format(*.FMT)|*.FMT");
  EXPECT_EQ(type.get_extension(), "FMT");

  // A null filter is made from the extension as "*.FMT", and the name, having no extension,
  // receives the same one.
  Filtered_file_name one("report", "FMT", "Report format", nullptr);
  EXPECT_EQ(one.text(), "report.FMT");
  std::string filter;
  EXPECT_EQ(one.get_filter(filter), "Report format(*.FMT)|*.FMT");
  one.add_file_type("TDF", "Tabular format", "*.TDF");
  // Two kinds are joined with '|', as a dialog filter expects.
  EXPECT_EQ(one.get_filter(filter), "Report format(*.FMT)|*.FMT|Tabular format(*.TDF)|*.TDF");
  std::string extension;
  // The default extension stays that of the first type, although TDF has been added since.
  EXPECT_EQ(one.get_default_extension(extension), "FMT");

  // With name, caption and filter all null the extension has no effect: the text does not become
  // ".FMT", and the default extension is "*".
  Filtered_file_name none(nullptr, "FMT", nullptr, nullptr);
  EXPECT_EQ(none.text(), "");
  EXPECT_EQ(none.get_default_extension(extension), "*");
  // Without a given extension the filter is taken from the name's own: ".sil" leads to "*.sil".
  Filtered_file_name own_extension("a/b.sil", nullptr, "Soil", nullptr);
  EXPECT_EQ(own_extension.text(), "a/b.sil");
  EXPECT_EQ(own_extension.get_filter(filter), "Soil(*.sil)|*.sil");
  Filtered_file_name empty("", nullptr, nullptr, nullptr);
  EXPECT_EQ(empty.text(), "");
  // The file bar's filter: the filters alone, one after another.
  EXPECT_EQ(one.get_filter_text(), "*.FMT*.TDF");
  EXPECT_EQ(empty.get_filter_text(), "");
}

TEST(File_name, ExtensionTestsOfTheSoilEditorsBuild) {
  const File_name soil("x.sil");
  EXPECT_TRUE(soil.has_extension(".sil"));
  EXPECT_TRUE(soil.has_extension("sil"));
  EXPECT_FALSE(soil.has_extension("SIL"));  // letter case counts
  std::string extension;
  EXPECT_EQ(soil.get_extension_text(extension), ".sil");
  // A closing dot with nothing after it is no extension, and neither is a dot in a folder name
  // such as "a.d/x".
  EXPECT_TRUE(soil.has_any_extension());
  EXPECT_FALSE(File_name("x").has_any_extension());
  EXPECT_FALSE(File_name("x.").has_any_extension());
  EXPECT_FALSE(File_name("a.d/x").has_any_extension());
  EXPECT_EQ(File_name("x").get_extension_text(extension), "");
  File_name drive_relative("D:y.sil");
  // A drive is enough for the name to count as qualified, even without a folder: the call succeeds
  // and adds nothing.
  EXPECT_TRUE(drive_relative.qualify());
  EXPECT_EQ(drive_relative.text(), "D:y.sil");
}

// The drive may come with or without its ':', and an empty drive removes the old designator
// including its colon. The kind of separator and a closing one are left as they stand.
TEST(Directory_entry_name, SetDriveReplacesOnlyTheDriveDesignator) {
  struct Case {
    const char *text, *drive, *expected;
  };
  const Case cases[] = {
      {"C:\\Simulation", "D", "D:\\Simulation"},
      {"C:\\Simulation", "D:", "D:\\Simulation"},  // no second ':'
      {"\\Simulation\\Projects", "E", "E:\\Simulation\\Projects"},
      {"C:\\Simulation\\Projects", "", "\\Simulation\\Projects"},
      {"C:\\Data\\list.txt", "F", "F:\\Data\\list.txt"},
      {"C:/Simulation/Projects", "D", "D:/Simulation/Projects"},
      {"C:\\Sim\\", "Z", "Z:\\Sim\\"},
      // Without a folder path the drive and the name remain.
      {"C:name.txt", "D", "D:name.txt"},
      {"name.txt", "D", "D:name.txt"},
  };
  for (const Case &c : cases) {
    Directory_entry_name name(c.text);
    name.set_drive(c.drive);
    EXPECT_EQ(name.text(), c.expected) << c.text << " with drive " << c.drive;
    // The extension is compared with that of a fresh, unedited name, to show that inserting or
    // removing the drive does not shift where it is found.
    EXPECT_EQ(name.copy_extension_with_dot(), Directory_entry_name(c.text).copy_extension_with_dot()) << c.text;
  }
}

// The path keeps its leading and closing separators but not the drive: "C:\\A\\B\\name" gives
// "\\A\\B\\".
TEST(Directory_entry_name, FolderPathLiesBetweenDriveAndName) {
  struct Case {
    const char *text, *expected;
  };
  const Case cases[] = {
      {"C:\\A\\B\\name", "\\A\\B\\"}, {"A\\B", "A\\"},           {"C:/A/", "/A/"},
      {"\\Simulation", "\\"},         {"name.txt", "unchanged"}, {"C:name.txt", "unchanged"},
  };
  for (const Case &c : cases) {
    // The buffer starts with a marker because a name without any separator leaves it untouched; an
    // emptied buffer would fail the last two cases.
    std::string buffer = "unchanged";
    EXPECT_EQ(Directory_entry_name(c.text).get_folder_path(buffer), c.expected) << c.text;
  }
}

// Types add up while the text is replaced: after the first copy the filter lists this name's own
// type, then the other's two in their order.
TEST(Filtered_file_name, CopyFromAppendsTheOthersTypesAndTakesItsText) {
  Filtered_file_name own("mine", "FMT", "Report format", "*.FMT");
  Filtered_file_name other("C:\\Scenarios\\default.vdn", "vdn", "Scenario", "*.vdn");
  other.add_file_type("VD_scenario", "Newer scenario", "*.VD_scenario");
  EXPECT_EQ(&own.copy_from(other), &own);
  EXPECT_EQ(own.text(), "C:\\Scenarios\\default.vdn");
  std::string filter;
  EXPECT_EQ(own.get_filter(filter),
            "Report format(*.FMT)|*.FMT|Scenario(*.vdn)|*.vdn|Newer scenario(*.VD_scenario)|*.VD_scenario");
  // The copies belong to this name: the other may go first.
  {
    Filtered_file_name transient("x", "crp", "Crop", "*.crp");
    own.copy_from(transient);
  }
  // One type of its own, two from the first copy and one from the second.
  EXPECT_EQ(own.get_file_types().count(), 4u);
  EXPECT_EQ(own.text(), "x.crp");
}

// Types added later do not matter to the default caption; a name without any type answers "*".
TEST(Filtered_file_name, DefaultCaptionIsTheFirstTypesCaption) {
  std::string caption;
  EXPECT_EQ(Filtered_file_name("a", "FMT", "Report format", "*.FMT").get_default_caption(caption), "Report format");
  EXPECT_EQ(Filtered_file_name("a", nullptr, nullptr, nullptr).get_default_caption(caption), "*");
}

}  // namespace

namespace shell {

using Path = legacy::ORVEX::Smart_file_name;
using legacy::ORVEX::Smart_directory_name;
namespace fs = std::filesystem;

// A stand-in xdg-open (and lp and editor) first on PATH: each records its
// arguments; the starts are waited for, so that the record is complete.
class Smart_file_name : public ::testing::Test {
protected:
  // The order matters: the scripts exist before PATH names their folder, and the present starter
  // is saved before it is replaced.
  void SetUp() override {
    bin = folder.make_folder("bin");
    for (const char *program : {"xdg-open", "lp", "my-editor"}) {
      const fs::path stand_in = fs::path(bin) / program;
      // The script writes its own path and each argument with a closing NUL, and every start
      // overwrites the record. The stream is a temporary, closed at the end of this statement, so
      // the script is complete before it is run.
      std::ofstream(stand_in) << "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"$RECORD_FILE\"\n";
      fs::permissions(stand_in, fs::perms::owner_all);
    }
    record = folder / "record";
    const char *path = std::getenv("PATH");
    // The old value is copied into the new string before the variable changes, so the pointer from
    // getenv is not used after that.
    environment.set("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
    environment.set("RECORD_FILE", record);
    // An editor set in the user's own environment would otherwise be started in place of the
    // expected opener.
    environment.set("VISUAL", std::nullopt);
    environment.set("EDITOR", std::nullopt);
    kept = legacy::ORVEX::program_starter();
    // Success here means that the program ended with status 0, not just that it could be started.
    legacy::ORVEX::program_starter() = [](const std::vector<std::string> &argv) {
      return platform::os::run_process(argv) == 0;
    };
  }
  // The starter is shared by the whole process, so tests that run later would otherwise keep using
  // this one.
  void TearDown() override { legacy::ORVEX::program_starter() = kept; }

  // The program's file name and its arguments.
  std::vector<std::string> recorded() const {
    // Splitting at NUL keeps blanks and line breaks inside an argument intact. If nothing was
    // started there is no file, and the list is empty.
    std::ifstream in(record, std::ios::binary);
    std::vector<std::string> parts;
    for (std::string part; std::getline(in, part, '\0');) parts.push_back(part);
    if (!parts.empty()) parts[0] = fs::path(parts[0]).filename().string();
    // Reading uses the record up. Left in place, it could pass for the record of a later start
    // that never happened.
    fs::remove(record);
    return parts;
  }

  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string bin, record;
  legacy::ORVEX::Program_starter kept;
};

TEST_F(Smart_file_name, DocumentsOpenWithTheDesktopsPrograms) {
  const std::string page = folder.write("doc/help.htm", "<html/>");
  Path help(page + "#units");
  EXPECT_TRUE(help.exists());
  EXPECT_FALSE(Path(page + "x#units").exists());
  EXPECT_TRUE(help.invoke_viewer());
  EXPECT_EQ(recorded(), (std::vector<std::string>{"xdg-open", "file://" + page + "#units"}));

  // A name with blanks and a semicolon stays one argument.
  const std::string odd = folder.write("a b/n; rm -rf x.txt", "x");
  Path notes(odd);
  // invoke_verb answers 0 for success, while print and the other invoke calls answer true.
  EXPECT_EQ(notes.invoke_verb("open"), 0);
  EXPECT_EQ(recorded(), (std::vector<std::string>{"xdg-open", odd}));
  EXPECT_TRUE(notes.print());
  EXPECT_EQ(recorded(), (std::vector<std::string>{"lp", odd}));
  EXPECT_EQ(notes.invoke_verb("print"), 0);
  EXPECT_EQ(recorded(), (std::vector<std::string>{"lp", odd}));

  // Editing: $VISUAL or $EDITOR with its own arguments, else the opener.
  EXPECT_TRUE(notes.invoke_editor());
  EXPECT_EQ(recorded(), (std::vector<std::string>{"xdg-open", odd}));
  // The variable is split at the blank into program and option; the file name follows as a single
  // argument despite its own blanks.
  environment.set("EDITOR", "my-editor --wait");
  EXPECT_EQ(notes.invoke_verb("edit"), 0);
  EXPECT_EQ(recorded(), (std::vector<std::string>{"my-editor", "--wait", odd}));

  // For a file the folder that holds it is opened, not the file.
  EXPECT_TRUE(notes.invoke_explorer(true));
  EXPECT_EQ(recorded(), (std::vector<std::string>{"xdg-open", folder / "a b"}));
  Smart_directory_name shown(folder / "a b");
  EXPECT_TRUE(shown.invoke_viewer());
  EXPECT_EQ(recorded(), (std::vector<std::string>{"xdg-open", folder / "a b"}));

  // Nothing to start: an error code, no success.
  environment.set("PATH", bin + "/none");
  // No program can be found in a folder that does not exist; the verb form reports this as 2, the
  // viewer form as false.
  EXPECT_EQ(notes.invoke_verb("open"), 2);
  EXPECT_FALSE(notes.invoke_viewer());
}

// Months count from 0 in std::tm, so this is 4 March 2023, day 31 + 28 + 4 = 63 of the year, read
// back as 2023063. The time 5:06:07 reads as 5 * 10000 + 6 * 100 + 7 = 50607.
TEST_F(Smart_file_name, FileDateAndTime) {
  const std::string file = folder.write("f.txt", "x");
  std::tm moment{};
  moment.tm_year = 2023 - 1900;
  moment.tm_mon = 2;
  moment.tm_mday = 4;
  moment.tm_hour = 5;
  moment.tm_min = 6;
  moment.tm_sec = 7;
  // A negative value lets mktime work out whether daylight saving time applies; a fixed one could
  // shift the hour in some zones.
  moment.tm_isdst = -1;
  const std::time_t stamp = std::mktime(&moment);
  const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  const legacy::ORVEX::Date_time_64 read(Path(file).get_file_date_time(), legacy::report_format_editor_rules);
  EXPECT_EQ(read.get_date32(), 2023063);
  EXPECT_EQ(read.get_HHMMSS(), 50607);
  // A missing file gives the value of a new date-time: now.
  const double missing = Path(folder / "none").get_file_date_time();
  // The current time differs from run to run, so only a lower bound can be tested.
  EXPECT_GT(missing, 2020000.0);
}

}  // namespace shell

namespace {

// Only "a" exists at first, so one call has to make both "b" and "c". Calling create again is
// harmless and still reports success.
TEST(Smart_directory_name, CreatesFoldersWithTheirParents) {
  test_support::Temporary_folder folder;
  folder.make_folder("a");
  Smart_directory_name deep(folder / "a/b/c");
  EXPECT_FALSE(deep.exists());
  EXPECT_TRUE(deep.create());
  EXPECT_TRUE(fs::is_directory(folder.path() / "a/b"));
  EXPECT_TRUE(fs::is_directory(folder.path() / "a/b/c"));
  EXPECT_TRUE(deep.create());  // already there

  test_support::Working_folder inside(folder.path());
  // The name "noname" is special: create answers true but makes no folder.
  Smart_directory_name unsaved("noname");
  EXPECT_TRUE(unsaved.create());
  EXPECT_FALSE(fs::exists(folder.path() / "noname"));
  folder.write("file", "x");
  // An ordinary file stands where a parent folder is needed, so creation has to fail.
  Smart_directory_name blocked(folder / "file/sub");
  EXPECT_FALSE(blocked.create());
  EXPECT_EQ(fs::current_path(), folder.path());
}

// Kind 8 lists files, 4 folders, and 5 nothing at all. The filter is an extension without its dot
// and minds letter case, so "two.ansi" is missing under "ANSI". Entries that begin with a dot stay
// out, both the file and the folder. Files come in name order, those of a folder before those of
// its subfolders.
TEST(Smart_directory_name, ListsFilesAndFoldersWithoutChangingTheWorkingFolder) {
  test_support::Temporary_folder folder;
  folder.write("top/one.ANSI", "");
  folder.write("top/two.ansi", "");
  folder.write("top/three.txt", "");
  folder.write("top/.hidden.ANSI", "");
  folder.write("top/sub/file.txt", "");
  folder.write("top/sub/deeper/leaf.ANSI", "");
  folder.make_folder("top/.git");
  const fs::path working = folder.path();
  test_support::Working_folder inside(working);
  const Smart_directory_name top(folder / "top");

  struct Case {
    bool recurse, qualify, keep_extension;
    std::uint8_t kind;
    const char *filter, *base;
    std::vector<std::string> labels;
  };
  const std::string full = folder / "top";
  const Case cases[] = {
      {false, true, true, 8, "ANSI", nullptr, {full + "/one.ANSI"}},
      {false, false, true, 8, nullptr, nullptr, {"one.ANSI", "three.txt", "two.ansi"}},
      {false, false, false, 8, "txt", nullptr, {"three"}},
      {true, false, true, 8, "txt", nullptr, {"three.txt", "sub/file.txt"}},
      {true, false, true, 8, "ANSI", "base", {"base/one.ANSI", "base/sub/deeper/leaf.ANSI"}},
      {false, false, true, 4, nullptr, nullptr, {"sub"}},
      {true, true, true, 4, nullptr, nullptr, {full + "/sub", full + "/sub/deeper"}},
      {false, false, true, 5, nullptr, nullptr, {}},
  };
  for (const Case &c : cases) {
    ::ORVEX::Bidirectional_list list(false, true);
    // A base text is put before the relative labels and need not name a real folder: "base" gives
    // "base/sub/deeper/leaf.ANSI".
    top.list_entries(list, c.recurse, c.qualify, c.keep_extension, true, true, c.kind, c.filter, c.base);
    std::vector<std::string> labels;
    const auto it = list.iterator();
    for (::ORVEX::Item *item = it->first(); item; item = it->next()) {
      std::string label;
      labels.push_back(item->label_string(label));
    }
    EXPECT_EQ(labels, c.labels) << "kind " << int(c.kind) << " filter " << (c.filter ? c.filter : "-")
                                << (c.recurse ? " recursive" : "");
    EXPECT_EQ(fs::current_path(), working);
  }
  // Unlike listing, this call is meant to change the working folder.
  EXPECT_TRUE(top.make_current());
  EXPECT_EQ(fs::current_path(), folder.path() / "top");
}

// The overridden variables make the results independent of the user's own folders. The number 0x02
// has no variable of its own here but lies below the data folder.
TEST(Smart_directory_name, SpecialFolders) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder / "data");
  environment.set("XDG_CONFIG_HOME", folder / "config");
  environment.set("HOME", folder.path().string());
  EXPECT_EQ(Smart_directory_name(0x1C).text(), folder / "data");
  EXPECT_EQ(Smart_directory_name(0x1A).text(), folder / "config");
  EXPECT_EQ(Smart_directory_name(0x28).text(), folder.path().string());
  EXPECT_EQ(Smart_directory_name(0x02).text(), folder / "data/applications");
  Smart_directory_name unknown(folder / "kept");
  // An unknown number is refused and the earlier text survives; -1 in the constructor gives the
  // working folder instead.
  EXPECT_FALSE(unknown.set_special_folder(0x7F));
  EXPECT_EQ(unknown.text(), folder / "kept");
  EXPECT_EQ(Smart_directory_name(-1).text(), fs::current_path().string());
}

TEST(Filtered_file_name, BiomatterEditorsBuildReadsExtensionsWithoutCaseAndNamesItsFirstType) {
  legacy::ORVEX::Smart_file_name shortcut("report.LNK");
  EXPECT_FALSE(shortcut.has_extension("lnk"));  // the older generation compares case
  // The rules are consulted at each comparison, so switching them changes the answer of an
  // existing name. Case no longer counts, but the whole extension must still match: "ln" is not
  // "lnk".
  shortcut.rules = &legacy::ORVEX::biomatter_editor_path_rules;
  for (const char *extension : {"lnk", ".lnk", "LNK"}) EXPECT_TRUE(shortcut.has_extension(extension)) << extension;
  EXPECT_FALSE(shortcut.has_extension("ln"));

  const legacy::ORVEX::Filtered_file_name biomatter("", "VD_biomatter", "Verdano Biomatter", "*.VD_biomatter");
  EXPECT_EQ(biomatter.get_type_description(), "Verdano Biomatter");
  EXPECT_EQ(biomatter.get_type_filter(), "*.VD_biomatter");
  // Without a type both answers are "*", whereas get_filter_text gives an empty text for such a
  // name.
  const legacy::ORVEX::Filtered_file_name untyped("", nullptr, nullptr, nullptr);
  EXPECT_EQ(untyped.get_type_description(), "*");
  EXPECT_EQ(untyped.get_type_filter(), "*");
}

}  // namespace
