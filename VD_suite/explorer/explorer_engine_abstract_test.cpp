#include "VD_suite/explorer/explorer_engine_abstract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "VD_suite/explorer/vd_contextualization.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/application/profile_strings.h"
#include "orvex/container/unidirectional_list.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::OS::Directory_entry_name_concrete;

std::vector<std::string> names_of(const ORVEX::Container &list) {
  std::vector<std::string> names;
  auto it = list.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    names.push_back(dynamic_cast<const ORVEX::OS::Directory_entry_name &>(*item).c_str());
  return names;
}

class Explorer_engine_abstract : public ::testing::Test {
protected:
  void SetUp() override {
    environment.set("XDG_DATA_HOME", folder / "data");
    environment.set("VD_DRIVE_C", folder / "C");
  }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  test_support::Working_folder stay{fs::current_path()};
};

TEST_F(Explorer_engine_abstract, NumberedSubfoldersTakeTheFirstFreeName) {
  for (const char *name : {"New", "New1", "New2"}) folder.make_folder(std::string("here/") + name);
  VD_suite::Explorer_engine_abstract engine(nullptr, nullptr, nullptr, nullptr);
  engine.set_current_folder(folder / "here");
  auto made = engine.create_subfolder(L"New", false);
  ASSERT_TRUE(made);
  EXPECT_EQ(std::string(made->c_str()), folder / "here/New3");
  EXPECT_TRUE(fs::is_directory(folder / "here/New3"));
  EXPECT_EQ(fs::current_path(), fs::path(folder / "here/New3"));
  // Decorated without an icon: IconFile is written, empty.
  engine.set_current_folder(folder / "here");
  made = engine.create_subfolder(L"New", true);
  ASSERT_TRUE(made);
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(folder / "here/New4/desktop.ini", ".ShellClassInfo", "IconFile"), "");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(folder / "here/New4/desktop.ini", ".ShellClassInfo", "InfoTip"),
            std::nullopt);
}

TEST_F(Explorer_engine_abstract, PasteModes) {
  const std::string source = folder.write("source.VD_soil", "[soil]\nx=1\n");
  const std::string target = folder.write("target.VD_soil", "old contents\n");
  VD_suite::Explorer_engine_abstract engine(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened(target.c_str())));
  EXPECT_EQ(test_support::read_file(target), "[soil]\nx=1\n");

  engine.set_paste_mode(VD_suite::paste_inherit);
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened(target.c_str())));
  EXPECT_EQ(test_support::read_file(target), "[inherit]\n0=" + source + "\n");

  engine.set_paste_mode(VD_suite::paste_hard_link);
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened((folder / "hard").c_str())));
  EXPECT_TRUE(fs::equivalent(folder / "hard", source));
  EXPECT_FALSE(fs::is_symlink(folder / "hard"));
  // An existing target is not replaced by a link.
  EXPECT_FALSE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened(target.c_str())));

  engine.set_paste_mode(VD_suite::paste_symbolic_link);
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened((folder / "soft").c_str())));
  EXPECT_EQ(fs::read_symlink(folder / "soft"), fs::path(source));

  engine.set_paste_mode(VD_suite::paste_shortcut);
  EXPECT_TRUE(engine.paste_paths(ORVEX::OS::widened(source.c_str()), ORVEX::OS::widened((folder / "link").c_str())));
  // A shortcut is the file system engine's: a symbolic link to the source.
  EXPECT_TRUE(fs::is_symlink(folder / "link"));
  EXPECT_TRUE(fs::equivalent(folder / "link", source));
}

TEST_F(Explorer_engine_abstract, TheRecentContextIsWrittenWithoutLosingTheOtherSettings) {
  const Directory_entry_name_concrete explorer(folder / "suite/VD_explorer.exe", ORVEX::OS::entry_type_file);
  const ORVEX::OS_FS::Application_data_directory settings_folder(explorer);
  const std::string settings_file = settings_folder.settings_file().c_str();
  folder.write(fs::path(settings_file).lexically_relative(folder.path()).string(),
               "[position]\ntop=40\nleft=50\nwidth=800\nheight=600\nlanguage=fr\nadvanced=true\n"
               "recent_context=/old\n[other]\nkept=yes\n");
  ORVEX::User_settings settings;  // never loaded by the caller
  VD_suite::Explorer_engine_abstract engine(&settings, &settings_folder, nullptr, nullptr);
  engine.set_current_folder(folder / "project");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "recent_context"), folder / "project");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "width"), "800");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "language"), "fr");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "advanced"), "true");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "other", "kept"), "yes");
  // Changing into a sub-folder keeps the recent context.
  engine.change_directory(L"Scenarios");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(settings_file, "position", "recent_context"), folder / "project");
  EXPECT_EQ(fs::current_path(), fs::path(folder / "project/Scenarios"));
  // The narrow and wide C texts name the sub-folder the same way.
  engine.change_directory_cstr("dry");
  EXPECT_EQ(fs::current_path(), fs::path(folder / "project/Scenarios/dry"));
  engine.change_directory_wide(L"Output");
  EXPECT_EQ(fs::current_path(), fs::path(folder / "project/Scenarios/dry/Output"));
}

TEST_F(Explorer_engine_abstract, ContextFoldersAndDocumentation) {
  folder.make_folder("suite/contexts/soil.context");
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
  folder.write("work/desktop.ini", "[Explorer]\ncontext=" + (folder / "contexts/soil") + "\n");
  std::vector<std::string> opened;
  engine.shell = [&](const ORVEX::OS::Directory_entry_name &document, const std::string &verb) {
    opened.push_back(verb + " " + document.c_str());
    return true;
  };
  engine.set_current_folder(folder / "work");
  EXPECT_TRUE(engine.show_documentation(1));
  EXPECT_TRUE(engine.show_documentation(3));
  EXPECT_FALSE(engine.show_documentation(9));
  EXPECT_EQ(opened, std::vector<std::string>(
                        {"open " + (folder / "contexts/soil/manual.pdf"), "open " + (folder / "suite/tutorial")}));
}

TEST_F(Explorer_engine_abstract, NotesOpenInTheTextEditor) {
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
  auto at = [&](const std::string &relative) { return Directory_entry_name_concrete(folder / relative, 4); };
  const auto a = at("p/Scenarios/A"), b = at("p/Scenarios/B"), g = at("p/Scenarios/G");
  EXPECT_TRUE(rules.is_scenario(&a));
  EXPECT_TRUE(rules.is_scenario(&b));
  EXPECT_FALSE(rules.is_scenario(&g));
  EXPECT_TRUE(rules.is_scenario_parent(&g));
  ORVEX::Unidirectional_list collected;
  EXPECT_EQ(rules.collect_scenarios(g, collected, false), 2u);
  EXPECT_EQ(names_of(collected), std::vector<std::string>({folder / "p/Scenarios/G/A", folder / "p/Scenarios/G/B"}));
  // A scenario holding an output folder: collected, never anything inside its output.
  folder.make_folder("p/Scenarios/G/B/Output/Soil");
  ORVEX::Unidirectional_list again;
  EXPECT_EQ(rules.collect_scenarios(g, again, false), 2u);
  EXPECT_EQ(names_of(again), std::vector<std::string>({folder / "p/Scenarios/G/A", folder / "p/Scenarios/G/B"}));
  ORVEX::Unidirectional_list single;
  EXPECT_EQ(rules.collect_scenarios(b, single, false), 1u);
  VD::Contextualization everything(true);
  EXPECT_TRUE(everything.is_within_scenarios(&a));
}

}  // namespace
