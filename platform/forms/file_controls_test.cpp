/*
 * Exercises the file controls, and a few basic controls beside them, on real files in a temporary
 * folder. Dialog answers come from a script, and the programs that the shell views would start are
 * recorded by a replaced start_program, so no test waits for a user or opens anything on the
 * desktop. Events are counted to tell a user's action from a change made by code.
 */
#include "platform/forms/file_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/temporary_folder.h"

namespace platform::forms {
namespace {

class File_controls : public ::testing::Test {
protected:
  // Qt needs its application object before the first widget is created, so it is set up ahead of
  // the tests.
  static void SetUpTestSuite() { ensure_application(); }
  // GoogleTest builds a new fixture for each test, so files written by one do not show up in the
  // next.
  test_support::Temporary_folder folder;
};

// Of the four entries two remain: c.txt does not fit the mask, and d.zeb fits but is a folder.
TEST_F(File_controls, FileListShowsMatchingFilesSortedWithoutRegardToCase) {
  folder.write("b.ZEB", "x");
  folder.write("a.zeb", "x");
  folder.write("c.txt", "x");
  std::filesystem::create_directory(folder.path() / "d.zeb");  // a folder is not listed
  File_list list(true);
  int changes = 0;
  list.on_change = [&] { ++changes; };
  // No folder is set yet, so this relisting finds nothing; the rows appear with set_directory.
  list.set_mask("*.zeb");
  list.set_directory(folder.path().string());
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(0), "a.zeb");
  EXPECT_EQ(list.item(1), "b.ZEB");
  EXPECT_FALSE(list.checked(0));
  EXPECT_EQ(changes, 0);  // relisting is not a user's change
  EXPECT_EQ(std::filesystem::path(list.path(1)), std::filesystem::path(folder.path() / "b.ZEB"));
  list.click_check(1);
  EXPECT_TRUE(list.checked(1));
  EXPECT_FALSE(list.item_has_icon(0));
  list.set_show_icons(true);
  EXPECT_TRUE(list.item_has_icon(0));
  EXPECT_TRUE(list.item_has_icon(1));
  EXPECT_FALSE(list.item_has_icon(2));
}

TEST_F(File_controls, ADoubleClickOnAFileNameIsTheFileEditsOwn) {
  File_name_edit file("Crop");
  int double_clicks = 0;
  file.on_dbl_click = [&] { ++double_clicks; };
  // Raised on the inner edit, to show that the outer control passes it on.
  file.edit().on_dbl_click.raise();
  EXPECT_EQ(double_clicks, 1);
}

TEST_F(File_controls, FileAndFolderEditsBrowseThroughTheDialogHook) {
  File_name_edit file("Weather file");
  file.dialog.filter = "Weather|*.ZEB|";
  int changes = 0;
  file.on_change = [&] { ++changes; };
  // Each expectation is added just before the browse call that it answers.
  Dialog_script script;
  script.expect(Dialog_request::Kind::open_file, [](const Dialog_request &request) {
    EXPECT_EQ(request.file->filter, "Weather|*.ZEB|");
    return Dialog_answer{Modal_result::ok, {"/data/a.ZEB"}};
  });
  file.browse();
  EXPECT_EQ(file.text(), "/data/a.ZEB");
  script.expect_open({});  // cancelled: nothing changes
  file.browse();
  EXPECT_EQ(file.text(), "/data/a.ZEB");
  file.drop_files({"/x/one.ZEB", "/x/two.ZEB"});
  EXPECT_EQ(file.text(), "/x/two.ZEB");
  // One change from the confirmed dialog, none from the cancelled one and two from the two dropped
  // files.
  EXPECT_EQ(changes, 3);

  Folder_edit folder_edit;
  script.expect(Dialog_request::Kind::folder, [](const Dialog_request &request) {
    EXPECT_EQ(request.text, "Select Directory");
    return Dialog_answer{Modal_result::ok, {"/data"}};
  });
  folder_edit.browse();
  EXPECT_EQ(folder_edit.text(), "/data");
}

TEST_F(File_controls, HtmlViewShowsLocalPages) {
  Html_view view;
  // A missing page must be refused; the existing one after it is then loaded and read back as
  // plain text.
  EXPECT_FALSE(view.navigate(folder / "missing.htm"));
  EXPECT_TRUE(view.navigate(folder.write("details.htm", "<html><body><p>Station details</p></body></html>")));
  EXPECT_NE(view.plain_text().find("Station details"), std::string::npos);
}

TEST_F(File_controls, TimersMenusAndActionsRunTheirHandlers) {
  Timer timer;
  timer.set_interval(300);
  int ticks = 0;
  timer.on_timer = [&] { ++ticks; };
  timer.fire();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timer.interval(), 300);

  Popup_menu menu;
  int chosen = -1;
  menu.add_item("Open", [&] { chosen = 0; });
  menu.add_item("Rename", [&] { chosen = 1; });
  menu.click(1);
  EXPECT_EQ(chosen, 1);

  Label owner;
  Action cut(owner, "Cut", 16472);
  int cuts = 0;
  cut.on_execute = [&] { ++cuts; };
  cut.execute();
  EXPECT_EQ(cuts, 1);
}

// Setters called by the program stay silent, while click_item and click_check act for the user.
// Three setter calls leave the count at 0, and the two clicks bring it to 2.
TEST_F(File_controls, ListSettersRaiseNoEvents) {
  List_box list;
  Check_list_box checks;
  list.set_items({"a", "b"});
  checks.set_items({"a", "b"});
  int clicks = 0;
  list.on_click = [&] { ++clicks; };
  checks.on_click_check = [&] { ++clicks; };
  list.set_item_index(1);
  checks.set_checked(0, true);
  checks.set_item_index(1);
  EXPECT_EQ(clicks, 0);
  list.click_item(0);
  checks.click_check(1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(File_controls, ShellListMenuOpensAndRenamesOnly) {
  folder.write("a.xls", "x");
  folder.write("b.htm", "x");
  Shell_list_view view;
  std::vector<std::vector<std::string>> started;
  // Records the arguments and reports success in place of starting a program.
  view.start_program = [&](const std::vector<std::string> &argv) {
    started.push_back(argv);
    return true;
  };
  view.set_root(folder.path().string());
  ASSERT_EQ(view.context_menu().count(), 2);
  const std::string a = (folder.path() / "a.xls").string();
  view.select(a);
  view.context_menu().click(0);  // Open
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", a}}));

  struct Case {
    const char *name;
    bool renamed;
  };
  // The order matters: "c.xls" is the one name that succeeds and it takes a.xls away, so it comes
  // last. Before that, "b.htm" fails because the name is taken, and the others fail as names.
  const Case cases[] = {{"", false}, {"b.htm", false}, {"sub/c.xls", false}, {"..", false}, {"c.xls", true}};
  for (const Case &c : cases) EXPECT_EQ(view.rename(a, c.name), c.renamed) << c.name;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "c.xls"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "a.xls"));
  EXPECT_EQ(test_support::read_file((folder.path() / "b.htm").string()), "x");  // never replaced
  // The name "d" is free and well formed, so here the failure comes from the file system: there is
  // no such entry to rename.
  EXPECT_FALSE(view.rename((folder.path() / "missing").string(), "d"));
}

TEST_F(File_controls, ShellTreeMenuOpensTheSelectedFolder) {
  std::filesystem::create_directories(folder.path() / "water/10");
  Shell_tree_view tree;
  std::vector<std::vector<std::string>> started;
  tree.start_program = [&](const std::vector<std::string> &argv) {
    started.push_back(argv);
    return true;
  };
  tree.set_root((folder.path() / "water").string());
  ASSERT_EQ(tree.context_menu().count(), 2);
  const std::string ten = (folder.path() / "water/10").string();
  // Opening works on the current entry, so the folder has to be selected before the menu is
  // clicked.
  tree.select(ten);
  tree.context_menu().click(0);  // Open
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", ten}}));
  // Off at first, since the model starts read-only and the view does not drag.
  EXPECT_FALSE(tree.drag_drop());
  tree.set_drag_drop(true);
  EXPECT_TRUE(tree.drag_drop());
}

TEST_F(File_controls, ShellViewsListNamesInNaturalOrder) {
  // Created out of order, with a padded number and mixed case, so that neither the order of
  // creation nor plain text order gives the expected list.
  for (const char *name : {"100", "20", "0", "9", "010", "b", "A10", "a9", "fixed_adj"})
    std::filesystem::create_directories(folder.path() / "water" / name);
  // A file whose number would put it between "0" and "9"; it is expected last because folders come
  // first.
  std::ofstream(folder.path() / "water/1.vdn") << "x";
  Shell_tree_view tree;
  tree.set_root((folder.path() / "water").string());
  // "010" counts as 10 and falls between "9" and "20"; "a9" precedes "A10" because case is ignored
  // and 9 is less than 10. The call itself waits for the listing, so the test needs no delay.
  EXPECT_EQ(tree.listed_names(),
            (std::vector<std::string>{"0", "9", "010", "20", "100", "a9", "A10", "b", "fixed_adj", "1.vdn"}));
  tree.select((folder.path() / "water/20").string());
  EXPECT_EQ(tree.selected_path(), (folder.path() / "water/20").string());
  Shell_list_view list;
  list.set_root((folder.path() / "water").string());
  // Both views sort through the same proxy class, so their lists must agree.
  EXPECT_EQ(list.listed_names(), tree.listed_names());
  list.select((folder.path() / "water/100").string());
  EXPECT_EQ(list.selected_paths(), (std::vector<std::string>{(folder.path() / "water/100").string()}));
}

}  // namespace
}  // namespace platform::forms
