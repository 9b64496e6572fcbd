/*
 * Runs the explorer's engine and the scenario rules against real files below a temporary folder,
 * then checks the disk, the process's working folder and the reported messages. Most tests build
 * the engine with null pointers and pass a settings or program folder only where the case depends
 * on it. State carries over inside a test: the current folder, the paste mode and the files made
 * by earlier steps decide what later steps meet, so the order of the calls matters. Starting a
 * program is replaced by a callback that records what would have been started.
 */
#include "VD_suite/explorer/explorer_engine_abstract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "VD_suite/explorer/vd_contextualization.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/application/profile_strings.h"
#include "orvex/container/unidirectional_list.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/written_database.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::OS::Directory_entry_name_concrete;

// Keeps the list's own order, so the comparisons below check the order of the results as well as
// their names. An item that is no directory entry name makes the reference cast throw
// std::bad_cast, which fails the test; an empty list gives an empty vector.
std::vector<std::string> names_of(const ORVEX::Container &list) {
  std::vector<std::string> names;
  auto it = list.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    names.push_back(dynamic_cast<const ORVEX::OS::Directory_entry_name &>(*item).c_str());
  return names;
}

// The fixture shares its name with the engine, so the tests have to write
// VD_suite::Explorer_engine_abstract for the class under test; the bare name would mean the
// fixture.
class Explorer_engine_abstract : public ::testing::Test {
protected:
  // Runs before the test body builds an engine, so the settings and the folders of drive C are
  // looked up below the temporary folder instead of in the user's own.
  void SetUp() override {
    environment.set("XDG_DATA_HOME", folder / "data");
    environment.set("VD_DRIVE_C", folder / "C");
  }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  // Declared last and so destroyed first, while the temporary folder still exists: the engine
  // moves the process's working folder into that tree, and the other members are taken down only
  // after this one.
  test_support::Working_folder stay{fs::current_path()};
};

TEST_F(Explorer_engine_abstract, NumberedSubfoldersTakeTheFirstFreeName) {
  // With New, New1 and New2 taken, the candidates New, New1 and New2 are passed over and New3 is
  // the first free one.
  for (const char *name : {"New", "New1", "New2"}) folder.make_folder(std::string("here/") + name);
  VD_suite::Explorer_engine_abstract engine(nullptr, nullptr, nullptr, nullptr);
  engine.set_current_folder(folder / "here");
  auto made = engine.create_subfolder(L"New", false);
  // Stops the test here when no folder was made, since the next line dereferences the result.
  ASSERT_TRUE(made);
  EXPECT_EQ(std::string(made->c_str()), folder / "here/New3");
  EXPECT_TRUE(fs::is_directory(folder / "here/New3"));
  // The new folder is entered as well as made, and the engine's current folder is the process's
  // working folder.
  EXPECT_EQ(fs::current_path(), fs::path(folder / "here/New3"));
  // Decorated without an icon: IconFile is written, empty.
  engine.set_current_folder(folder / "here");
  // Creating New3 also entered it, hence the return to "here" first: otherwise the search would
  // start inside New3, where plain New is free. Back in "here", New3 is now taken too and the
  // result is New4.
  made = engine.create_subfolder(L"New", true);
  ASSERT_TRUE(made);
  // An empty value and a missing key are different answers: IconFile is there with no text, while
  // InfoTip was not written at all and reads as nullopt.
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(folder / "here/New4/desktop.ini", ".ShellClassInfo", "IconFile"), "");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(folder / "here/New4/desktop.ini", ".ShellClassInfo", "InfoTip"),
            std::nullopt);
}

TEST_F(Explorer_engine_abstract, PasteModes) {
  const std::string source = folder.write("source.VD_soil", "[soil]\nx=1\n");
  const std::string target = folder.write("target.VD_soil", "old contents\n");
  VD_suite::Explorer_engine_abstract engine(nullptr, nullptr, nullptr, nullptr);
  // No mode has been set yet, so this is the default, paste_copy, which replaces the contents of
  // an existing target.
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened(target.c_str())));
  EXPECT_EQ(test_support::read_file(target), "[soil]\nx=1\n");

  engine.set_paste_mode(VD_suite::paste_inherit);
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened(target.c_str())));
  // The target holds no data of the source, just a reference: key 0 of the section [inherit] names
  // the source by its full path. The earlier copy in the target is replaced.
  EXPECT_EQ(test_support::read_file(target), "[inherit]\n0=" + source + "\n");

  engine.set_paste_mode(VD_suite::paste_hard_link);
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened((folder / "hard").c_str())));
  EXPECT_TRUE(fs::equivalent(folder / "hard", source));
  // fs::equivalent follows links and would hold for a symbolic link too, so this second check is
  // what tells the hard link apart.
  EXPECT_FALSE(fs::is_symlink(folder / "hard"));
  // An existing target is not replaced by a link.
  EXPECT_FALSE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened(target.c_str())));

  engine.set_paste_mode(VD_suite::paste_symbolic_link);
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened((folder / "soft").c_str())));
  // Compares the link's stored text, not merely the file it reaches: the link holds the source's
  // full path, so it does not depend on the folder it lies in.
  EXPECT_EQ(fs::read_symlink(folder / "soft"), fs::path(source));

  engine.set_paste_mode(VD_suite::paste_shortcut);
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened((folder / "link").c_str())));
  // A shortcut is the file system engine's: a symbolic link to the source.
  EXPECT_TRUE(fs::is_symlink(folder / "link"));
  EXPECT_TRUE(fs::equivalent(folder / "link", source));
}

namespace {

// A station database holding only its location record, made anew.
void write_station(const std::string &path, const std::string &identifier, float latitude, float longitude) {
  zeb_test::Written_database writing(path, zeb_test::Written_database::Start::empty);
  ZEB::Database_file_indexed file(writing.access(), false);
  // A fatal assertion in a helper returns from the helper only; the calling test goes on, and
  // would then fail on its own checks.
  ASSERT_TRUE(file.initialize());
  Geolocation location;
  location.station_ID = identifier;
  location.latitude = latitude;
  location.longitude = longitude;
  // The flags state which fields of the location count as given; both are needed, as the refusals
  // expected below name the station and its coordinates.
  location.presence = Geolocation::geocoordinate_present | Geolocation::station_ID_present;
  // The file takes over the record through the unique_ptr; finish() comes after it, once the
  // record is in.
  file.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location));
  ASSERT_TRUE(file.finish());
}

}  // namespace

// A database pasted as a copy is the source's station, put in place whole:
// over a new name or its own station's database it is the source's bytes,
// and nothing else is left beside it (a database that holds them already
// keeps its inode); a target of another station, by key or by place, also
// through a link, the source itself and a source that is no database are
// refused by name and every file is left as it was.
TEST_F(Explorer_engine_abstract, ADatabasePastedAsACopyNeverReplacesAnotherStation) {
  // The text file bears the .ZEB extension on purpose: its refusal must come from its contents, as
  // its name alone would pass for a database.
  const std::string a = folder / "src/a.ZEB", text = folder.write("src/notes.ZEB", "no database\n");
  folder.make_folder("dst");
  write_station(a, "A", 45.5f, -118.25f);
  write_station(folder / "dst/same.ZEB", "A", 45.5f, -118.25f);
  write_station(folder / "dst/other.ZEB", "B", 44.25f, -116.75f);
  // The same identifier at another place, so comparing identifiers alone would let this paste
  // through. The expected message also fixes the number format: 46.6f, which a float cannot hold
  // exactly, must read 46.6, and -117.0f must read -117.
  write_station(folder / "dst/moved.ZEB", "A", 46.6f, -117.0f);
  // The link's text is relative and resolves in dst, so it reaches dst/other.ZEB; the refusal
  // names the link as the target but describes station B behind it.
  fs::create_symlink("other.ZEB", folder / "dst/link.ZEB");
  const std::string other_station = "it holds station B at 44.25, -116.75, not station A at 45.5, -118.25";
  struct Case {
    std::string source, target;
    std::string refusal;  // empty: pasted
    bool left = false;    // it holds the source's bytes already: its inode stays
  };
  // The cases share one tree and run in this order, so dst/new.ZEB from the first is present in
  // the later snapshots; no two cases have the same target.
  const Case cases[] = {
      {a, folder / "dst/new.ZEB", ""},
      {a, folder / "dst/same.ZEB", "", true},
      {a, folder / "dst/other.ZEB",
       "Cannot paste " + a + " as " + (folder / "dst/other.ZEB") + ": " + other_station + "; it is left as it was"},
      {a, folder / "dst/moved.ZEB",
       "Cannot paste " + a + " as " + (folder / "dst/moved.ZEB") +
           ": it holds station A at 46.6, -117, not station A at 45.5, -118.25; it is left as it was"},
      {a, folder / "dst/link.ZEB",
       "Cannot paste " + a + " as " + (folder / "dst/link.ZEB") + ": " + other_station + "; it is left as it was"},
      {a, a,
       "Cannot paste " + a + " as " + a + ": it is the run's input " + a +
           " (they are the same file); it is left as it was"},
      {text, folder / "dst/notes.ZEB",
       "Cannot paste " + text + ": it is not a ZEB database (it does not begin with the beginning-of-file record)"},
  };
  VD_suite::Explorer_engine_abstract engine(nullptr, nullptr, nullptr, nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.target);
    // Taken anew for each case, so that files pasted by earlier cases count as part of the
    // starting state.
    const auto before = test_support::folder_snapshot(folder.path());
    // Must be read before the paste, since afterwards the two files are equal in any successful
    // case. It is checked only for those: pasting the source onto itself also has equal bytes, yet
    // is refused.
    const bool held = test_support::read_file(c.target) == test_support::read_file(a);
    // The keyword struct is required, because the function stat hides the type of that name. For a
    // target that does not exist yet the call fails and the entry stays zeroed, which is harmless
    // as the inode is compared only when c.left is set.
    struct stat old_entry {};
    ::stat(c.target.c_str(), &old_entry);
    const bool pasted = engine.paste_paths(ORVEX::OS::widened(c.source.c_str()), ORVEX::OS::widened(c.target.c_str()));
    EXPECT_EQ(engine.paste_failure(), c.refusal);
    if (c.refusal.empty()) {
      EXPECT_TRUE(pasted);
      EXPECT_EQ(test_support::read_file(c.target), test_support::read_file(a));
      struct stat new_entry {};
      ::stat(c.target.c_str(), &new_entry);
      EXPECT_EQ(held, c.left);
      if (c.left) {
        // A file put in place by renaming a new one over it would have another inode, so an equal
        // number shows that the file already there was kept.
        EXPECT_EQ(new_entry.st_ino, old_entry.st_ino);
      }
      auto expected = before;
      // The snapshot maps paths below the folder to checksums. For dst/new.ZEB this adds one
      // entry, for dst/same.ZEB it sets the value already there; a leftover temporary file would
      // show up as an extra entry and fail the comparison.
      expected[fs::path(c.target).lexically_relative(folder.path()).string()] = test_support::checksum(a);
      EXPECT_EQ(test_support::folder_snapshot(folder.path()), expected);
    } else {
      EXPECT_FALSE(pasted);
      EXPECT_EQ(test_support::folder_snapshot(folder.path()), before);
    }
  }
}

// A file pasted as a copy replaces a link at the target's name, never the
// file the link names; a FIFO there is refused without waiting on it.
TEST_F(Explorer_engine_abstract, AFilePastedAsACopyNeverWritesThroughWhatIsAtItsName) {
  const std::string source = folder.write("source.VD_soil", "[soil]\nx=1\n");
  const std::string mine = folder.write("mine.txt", "mine\n");
  fs::create_symlink(mine, folder / "linked.VD_soil");
  // Opening a FIFO for writing normally blocks until a reader opens it, and nothing reads this
  // one, so a paste that simply opened its target would hang the test.
  ASSERT_EQ(::mkfifo((folder / "fifo.VD_soil").c_str(), 0600), 0);
  VD_suite::Explorer_engine_abstract engine(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(
      engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened((folder / "linked.VD_soil").c_str())));
  EXPECT_FALSE(fs::is_symlink(folder / "linked.VD_soil"));
  EXPECT_EQ(test_support::read_file(folder / "linked.VD_soil"), "[soil]\nx=1\n");
  // Together with the two checks before it, this shows that the link itself was replaced by a
  // regular file and that the file it named kept its contents.
  EXPECT_EQ(test_support::read_file(mine), "mine\n");
  EXPECT_FALSE(
      engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened((folder / "fifo.VD_soil").c_str())));
  EXPECT_EQ(engine.paste_failure(), "Cannot paste " + source + " as " + (folder / "fifo.VD_soil") +
                                        ": it cannot be written: not a regular file: a FIFO");
  EXPECT_EQ(fs::status(folder / "fifo.VD_soil").type(), fs::file_type::fifo);
}

TEST_F(Explorer_engine_abstract, TheRecentContextIsWrittenWithoutLosingTheOtherSettings) {
  const Directory_entry_name_concrete explorer(folder / "suite/VD_explorer.exe", ORVEX::OS::entry_type_file);
  const ORVEX::OS_FS::Application_data_directory settings_folder(explorer);
  const std::string settings_file = settings_folder.settings_file().c_str();
  // folder.write takes a path below the temporary folder, so the full settings path is made
  // relative again; this works on the text alone and does not need the file to exist.
  folder.write(fs::path(settings_file).lexically_relative(folder.path()).string(),
               "[position]\ntop=40\nleft=50\nwidth=800\nheight=600\nlanguage=fr\nadvanced=true\n"
               "recent_context=/old\n[other]\nkept=yes\n");
  ORVEX::User_settings settings;  // never loaded by the caller
  // The engine does not own the settings or their folder, so both are declared before it and
  // outlive it.
  VD_suite::Explorer_engine_abstract engine(&settings, &settings_folder, nullptr, nullptr);
  engine.set_current_folder(folder / "project");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "recent_context"), folder / "project");
  // The caller's settings object was never loaded, so writing it straight out would lose these
  // values; they survive because the engine reads the file before it writes. The section "other"
  // checks the same for entries outside "position".
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "width"), "800");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "language"), "fr");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "advanced"), "true");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "other", "kept"), "yes");
  // Changing into a sub-folder keeps the recent context.
  engine.change_directory(L"Scenarios");
  // The move wrote the settings again, but without a new recent context: it still names project,
  // not project/Scenarios.
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "recent_context"), folder / "project");
  EXPECT_EQ(fs::current_path(), fs::path(folder / "project/Scenarios"));
  // The narrow and wide C texts name the sub-folder the same way.
  engine.change_directory_cstr("dry");
  // Names are taken from the current folder, so the moves add up: Scenarios, then dry, then
  // Output, each made when it is missing.
  EXPECT_EQ(fs::current_path(), fs::path(folder / "project/Scenarios/dry"));
  engine.change_directory_wide(L"Output");
  EXPECT_EQ(fs::current_path(), fs::path(folder / "project/Scenarios/dry/Output"));
}

TEST_F(Explorer_engine_abstract, ContextFoldersAndDocumentation) {
  folder.make_folder("suite/contexts/soil.context");
  // One level deeper than the Explorer folder, so the search has to descend; "plain" lacks the
  // .context ending and must not be listed. The expected list also fixes the order: the program's
  // folder comes before the suite's usual ones.
  folder.make_folder("C/VD_Suite_5/Explorer/deep/weather.context");
  folder.make_folder("C/VD_Suite_5/Explorer/plain");
  ORVEX::OS_FS::Program_directory program(Directory_entry_name_concrete(folder / "suite", 4), false);
  VD_suite::Explorer_engine_abstract engine(nullptr, nullptr, &program, nullptr);
  EXPECT_TRUE(engine.load_contexts());
  EXPECT_EQ(names_of(engine.get_context_files()),
            std::vector<std::string>(
                {folder / "suite/contexts/soil.context", folder / "C/VD_Suite_5/Explorer/deep/weather.context"}));

  // The documents of the folder's context first, then the explorer's own.
  folder.write("contexts/soil/manual.pdf", "x");
  // This key ties the work folder to its context folder, from which the documents are taken first.
  folder.write("work/desktop.ini", "[Explorer]\ncontext=" + (folder / "contexts/soil") + "\n");
  std::vector<std::string> opened;
  // Stands in for the desktop's shell, so no program starts; returning true reports a successful
  // start to the engine.
  engine.shell = [&](const ORVEX::OS::Directory_entry_name &document, const std::string &verb) {
    opened.push_back(verb + " " + document.c_str());
    return true;
  };
  engine.set_current_folder(folder / "work");
  EXPECT_TRUE(engine.show_documentation(1));
  // Kind 1 found manual.* in the context folder. Nothing there matches kind 3, so the explorer
  // program's own tutorial is opened instead. Kind 9 lies outside 0 to 6: it returns false and
  // adds nothing to the list.
  EXPECT_TRUE(engine.show_documentation(3));
  EXPECT_FALSE(engine.show_documentation(9));
  EXPECT_EQ(opened, std::vector<std::string>(
                        {"open " + (folder / "contexts/soil/manual.pdf"), "open " + (folder / "suite/tutorial")}));
}

TEST_F(Explorer_engine_abstract, NotesOpenInTheTextEditor) {
  // The value holds a program and an option; it must be split at the space into separate
  // arguments, with the full path of the notes file added last.
  environment.set("VISUAL", "my-editor --wait");
  VD_suite::Explorer_engine_abstract engine(nullptr, nullptr, nullptr, nullptr);
  std::vector<std::string> started;
  engine.start = [&](const std::vector<std::string> &argv, const std::string &) {
    started = argv;
    return true;
  };
  engine.set_current_folder(folder / "p");
  EXPECT_TRUE(engine.edit_notes());
  EXPECT_EQ(started, std::vector<std::string>({"my-editor", "--wait", folder / "p/notes.txt"}));
}

// The scenario rules over a project tree.
TEST(VD_Contextualization, ScenariosAreRecognisedAndCollected) {
  test_support::Temporary_folder folder;
  folder.make_folder("p/Scenarios/A");
  folder.make_folder("p/Scenarios/B/Output/Soil");
  folder.make_folder("p/Scenarios/G/A");
  folder.make_folder("p/Scenarios/G/B");
  VD::Contextualization rules;
  // Returns the name by value, so the results are kept in named variables below: the rules take
  // pointers to them. The 4 marks the entry as a folder.
  auto at = [&](const std::string &relative) { return Directory_entry_name_concrete(folder / relative, 4); };
  const auto a = at("p/Scenarios/A"), b = at("p/Scenarios/B"), g = at("p/Scenarios/G");
  EXPECT_TRUE(rules.is_scenario(&a));
  EXPECT_TRUE(rules.is_scenario(&b));
  // G holds the scenarios A and B, which makes it a parent of scenarios and not one itself; B,
  // which holds an Output folder, still counts as a scenario.
  EXPECT_FALSE(rules.is_scenario(&g));
  EXPECT_TRUE(rules.is_scenario_parent(&g));
  ORVEX::Unidirectional_list collected;
  EXPECT_EQ(rules.collect_scenarios(g, collected, false), 2u);
  EXPECT_EQ(names_of(collected), std::vector<std::string>({folder / "p/Scenarios/G/A", folder / "p/Scenarios/G/B"}));
  // A scenario holding an output folder: collected, never anything inside its output.
  folder.make_folder("p/Scenarios/G/B/Output/Soil");
  ORVEX::Unidirectional_list again;
  // The count stays 2 although G/B now has folders below it, as neither Output nor Soil is taken
  // for a further scenario. A fresh list keeps the earlier results out of the comparison.
  EXPECT_EQ(rules.collect_scenarios(g, again, false), 2u);
  EXPECT_EQ(names_of(again), std::vector<std::string>({folder / "p/Scenarios/G/A", folder / "p/Scenarios/G/B"}));
  ORVEX::Unidirectional_list single;
  // Starting from a scenario instead of a parent gives a count of one, although B has Output/Soil
  // below it.
  EXPECT_EQ(rules.collect_scenarios(b, single, false), 1u);
  VD::Contextualization everything(true);
  EXPECT_TRUE(everything.is_within_scenarios(&a));
}

}  // namespace
