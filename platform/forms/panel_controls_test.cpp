/*
 * Drives the panel controls as a user and as a program would, and checks through both their own
 * methods and the Qt widgets beneath. Several tests depend on C++ destroying locals in reverse
 * order of declaration, which decides whether a container or its children go first. Where real
 * geometry matters, the form is shown and pending events are run before anything is measured.
 */
#include "platform/forms/panel_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QToolBox>
#include <QWidget>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace platform::forms {
namespace {

class Panel_controls : public ::testing::Test {
protected:
  // Qt needs its application object before the first widget is built; once for the whole suite is
  // enough.
  static void SetUpTestSuite() { ensure_application(); }
};

TEST_F(Panel_controls, BusyAnimationMovesOnlyWhileActive) {
  Busy_animation animation;
  auto *bar = static_cast<QProgressBar *>(animation.widget());
  EXPECT_FALSE(animation.active());
  // A still bar has the range 0 to 1, so its maximum lies above its minimum.
  EXPECT_GT(bar->maximum(), bar->minimum());
  animation.set_active(true);
  EXPECT_TRUE(animation.active());
  EXPECT_EQ(bar->maximum(), 0);  // a bar without range moves by itself
  animation.set_active(false);
  EXPECT_GT(bar->maximum(), bar->minimum());
}

TEST_F(Panel_controls, NavigationBarTellsOfTheUsersChangesOnly) {
  Navigation_bar bar;
  // Declared after the bar, the panels are destroyed before it, so at the end of the test they
  // leave a living bar.
  Panel folders("folders"), files("files"), options("options"), finish("finish");
  Label note("note");
  files.add(note);
  EXPECT_EQ(bar.add_panel(folders, "1. Folders"), 0);
  bar.add_panel(files, "2. Files");
  bar.add_panel(options, "3. Options");
  bar.add_panel(finish, "4. Finish");
  int changes = 0;
  bar.on_change = [&] { ++changes; };
  EXPECT_EQ(bar.panel_count(), 4);
  EXPECT_EQ(bar.caption(2), "3. Options");
  EXPECT_EQ(files.parent(), &bar);
  // Moves from panel 0, opened when it was added, to panel 3; the count of changes must stay 0.
  bar.set_active_panel_index(3);
  EXPECT_EQ(bar.active_panel_index(), 3);
  EXPECT_EQ(changes, 0);
  bar.choose_panel(1);
  EXPECT_EQ(bar.active_panel_index(), 1);
  EXPECT_EQ(changes, 1);
  // Neither call changes the page: panel 1 is open already, and the indices end at 3.
  bar.choose_panel(1);  // already open
  bar.choose_panel(7);  // none
  EXPECT_EQ(changes, 1);
  // Revealing a control opens its panel.
  note.set_name("note");
  // The note sits in panel 1, so with panel 0 open the reveal has to switch pages to pass.
  bar.set_active_panel_index(0);
  EXPECT_EQ(bar.reveal_named_control("note"), &note);
  EXPECT_EQ(bar.active_panel_index(), 1);
  bar.set_caption(0, "Folders");
  EXPECT_EQ(static_cast<QToolBox *>(bar.widget())->itemText(0).toStdString(), "Folders");
  // A panel destroyed before the bar, the open one included, is no change of the user's.
  {
    Panel extra("extra");
    bar.add_panel(extra, "5. Extra");
    // The extra panel has index 4. Opening it means that its destruction at the end of the block
    // forces the bar to another page.
    bar.set_active_panel_index(4);
  }
  EXPECT_EQ(bar.panel_count(), 4);
  EXPECT_EQ(changes, 1);
  // And a bar destroyed before its panels raises nothing either.
  {
    Panel first("first"), second("second");
    // Declared after the panels, this bar is destroyed first, while both still exist.
    Navigation_bar short_lived;
    short_lived.add_panel(first, "1");
    short_lived.add_panel(second, "2");
    short_lived.set_active_panel_index(1);
    short_lived.on_change = [&] { ++changes; };
  }
  EXPECT_EQ(changes, 1);
}

TEST_F(Panel_controls, FoldPanelFoldsToItsCaption) {
  Form form;
  Fold_panel panel("panel_creation");
  Edit edit;
  edit.set_name("edit");
  panel.add(edit);
  form.add(panel);
  // isVisible() is true only when the parents are shown as well, so the form must be on screen
  // before the checks.
  form.widget()->show();
  EXPECT_EQ(panel.caption(), "panel_creation");
  EXPECT_FALSE(panel.collapsed());
  EXPECT_TRUE(edit.widget()->isVisible());
  // Taken while open, as the measure that the folded height must fall below.
  const int open_height = panel.widget()->sizeHint().height();
  panel.click_caption();
  EXPECT_TRUE(panel.collapsed());
  EXPECT_FALSE(edit.widget()->isVisible());
  EXPECT_LT(panel.widget()->sizeHint().height(), open_height);
  panel.set_collapsed(false);
  EXPECT_TRUE(edit.widget()->isVisible());
  // Folded again so that the reveal below has something to open.
  panel.set_collapsed(true);
  EXPECT_EQ(form.reveal_named_control("edit"), &edit);  // revealing opens it
  EXPECT_FALSE(panel.collapsed());
}

TEST_F(Panel_controls, ScrollBoxScrollsItsContentsIntoView) {
  Form form;
  Scroll_box box;
  std::vector<std::unique_ptr<Label>> labels;
  // Forty lines need far more than the 120 pixels the box gets, so the last starts out of view.
  for (int i = 0; i < 40; ++i) {
    labels.push_back(std::make_unique<Label>("line " + std::to_string(i)));
    box.add(*labels.back());
  }
  form.add(box, 1);
  box.set_fixed_height(120);
  form.widget()->show();
  // Lets the layout settle; until then the scroll bar's range does not reflect the contents.
  QApplication::processEvents();
  EXPECT_EQ(labels.back()->parent(), &box);
  EXPECT_EQ(box.vertical_position(), 0);
  box.scroll_into_view(*labels.back());
  EXPECT_GT(box.vertical_position(), 0);
  // Scrolling back to the first line must end at exactly 0, the top of the range.
  box.scroll_into_view(*labels.front());
  EXPECT_EQ(box.vertical_position(), 0);
}

TEST_F(Panel_controls, AControlSizedByTheLayoutDoesNotGrowItsForm) {
  Form asking, following;
  List_box asks, follows;
  asking.add(asks, 1);
  following.add(follows, 1);
  // Only this list gets its size from the layout, with 40 as its least height; the other keeps its
  // own wish, which makes its form ask for more.
  follows.set_size_from_layout(80, 40);
  EXPECT_LT(following.preferred_height(), asking.preferred_height());
  following.set_client_size(200, 300);
  following.widget()->show();
  QApplication::processEvents();
  EXPECT_GT(follows.height(), 200);  // the room the form has
  // A height of 10 is less than the list's minimum of 40, and the minimum must win.
  following.set_client_size(200, 10);
  QApplication::processEvents();
  EXPECT_GE(follows.height(), 40);  // never below its minimum
}

}  // namespace
}  // namespace platform::forms
