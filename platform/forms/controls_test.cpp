/*
 * Checks the forms library by what its callers can observe: tests build controls as locals, attach
 * lambdas that count or record events, then act either as code (the setters) or as the user
 * (click, choose, scroll_to) and compare counts and state. Calls that block in an event loop of
 * their own, such as show_modal, a file dialog or a program wait, need their answer arranged
 * beforehand, through a Dialog_script or a callback queued just before the call. Widget tests
 * share one application, so a test that changes program-wide state has to put it back. Later
 * groups cover the text encodings, filters, captions and painting that the controls rest on.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/color.h"
#include "platform/forms/comma_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/text.h"
#include "platform/os/testdata/temporary_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <QColor>

namespace platform::forms {
namespace {

// Qt widgets cannot be constructed before the application exists, so tests that make controls use
// this fixture. The plain TEST cases either touch no widget or call ensure_application themselves.
class Forms : public ::testing::Test {
protected:
  // Runs once for the suite, not once per test; the tests after the first find the same
  // application.
  static void SetUpTestSuite() { ensure_application(); }
  // A test that quits leaves the later ones an application that runs again.
  void TearDown() override { resume_application(); }
};

// The event rule of each control for changes made in code, and for the
// user's own actions.
TEST_F(Forms, ProgrammaticChangesRaiseEventsAsVclDoes) {
  // Declared before the controls, so it is destroyed after them: locals go in reverse order.
  Form form;
  Edit edit;
  Memo memo;
  Check_box check("Check");
  Radio_group radio("Radio");
  Combo_box combo(Combo_box::Style::drop_down_list);
  Scroll_bar scroll;
  form.add(edit);
  form.add(memo);
  form.add(check);
  form.add(radio);
  form.add(combo);
  form.add(scroll);
  // Items and range are set before any handler is attached, so nothing raised by the set-up can
  // enter the counts.
  radio.set_items({"a", "b", "c"});
  combo.set_items({"x", "y"});
  scroll.set_range(0, 10);
  int edit_changes = 0, memo_changes = 0, check_clicks = 0, radio_clicks = 0, combo_changes = 0, scrolls = 0;
  edit.on_change = [&] { ++edit_changes; };
  memo.on_change = [&] { ++memo_changes; };
  check.on_click = [&] { ++check_clicks; };
  radio.on_click = [&] { ++radio_clicks; };
  combo.on_change = [&] { ++combo_changes; };
  scroll.on_change = [&] { ++scrolls; };

  // Each value differs from the control's starting one, as the events raised only on a change
  // need: the radio group goes from -1 to 1, the scroll bar from 0 to 4.
  edit.set_text("abc");
  memo.set_text("line");
  check.set_checked(true);
  check.set_checked(true);  // no change, no click
  radio.set_item_index(1);
  combo.set_item_index(1);  // never an event
  scroll.set_position(4);
  EXPECT_EQ(edit_changes, 1);
  EXPECT_EQ(memo_changes, 1);
  EXPECT_EQ(check_clicks, 1);
  EXPECT_EQ(radio_clicks, 1);
  EXPECT_EQ(combo_changes, 0);
  EXPECT_EQ(scrolls, 1);

  // The user's actions.
  check.click();
  // The setter above left the box checked, so the user's click unchecks it and raises the second
  // on_click.
  EXPECT_FALSE(check.checked());
  EXPECT_EQ(check_clicks, 2);
  radio.click_item(2);
  EXPECT_EQ(radio.item_index(), 2);
  EXPECT_EQ(radio_clicks, 2);
  combo.choose(0);
  // The count was still 0 after set_item_index, so this 1 comes from the user's pick alone.
  EXPECT_EQ(combo_changes, 1);
  EXPECT_EQ(combo.item_index(), 0);

  // A guard silences a control.
  {
    // The guard works for as long as it lives, hence the inner block.
    Event_guard guard(edit);
    edit.set_text("quiet");
  }
  // Read after the guard has gone: a count still at 1 shows that the event was dropped, not put
  // off, though the text did change.
  EXPECT_EQ(edit_changes, 1);
  EXPECT_EQ(edit.text(), "quiet");
}

TEST_F(Forms, BoundStepsRunBeforeAndAfterTheFormsHandler) {
  Check_box check;
  std::string order;
  // The main handler is assigned first on purpose: the order of running comes from the slots, not
  // from the order of assignment. A string records the sequence, which counters could not show.
  check.on_click = [&] { order += "handler "; };
  check.on_click.before = [&] { order += "before "; };
  check.on_click.after = [&] { order += "after"; };
  check.click();
  EXPECT_EQ(order, "before handler after");
}

TEST_F(Forms, PageChangesAskBeforeTheyLeaveAPage) {
  Form form;
  Page_control pages;
  Tab_sheet one("One"), two("Two");
  form.add(pages);
  pages.add_page(one);
  pages.add_page(two);
  bool allow = false;
  int changes = 0;
  // The event passes its answer by reference, so what the handler writes into ok decides whether
  // the page changes.
  pages.on_changing = [&](bool &ok) { ok = allow; };
  pages.on_change = [&] { ++changes; };
  pages.choose_page(1);
  // The refused choice leaves page 0 active and raises no on_change, which the total of 1 after
  // the second choice confirms.
  EXPECT_EQ(pages.active_page_index(), 0);
  allow = true;
  pages.choose_page(1);
  EXPECT_EQ(pages.active_page_index(), 1);
  EXPECT_EQ(changes, 1);
  pages.set_active_page_index(0);  // code changes raise nothing
  EXPECT_EQ(changes, 1);
}

// Multi-line tabs: every tab shows whole in rows as the width needs, and a
// click on a tab of any row chooses its page (asking first).
TEST_F(Forms, MultiLineTabsShowEveryTabWhole) {
  Form form;
  Page_control pages;
  // The page control keeps pointers to its sheets, so each sheet needs an address that stays the
  // same while this vector grows.
  std::vector<std::unique_ptr<Tab_sheet>> sheets;
  for (const char *caption :
       {"Import", "Years", "Station selection", "Output database", "Import status", "Geolocation of the databases"})
    sheets.push_back(std::make_unique<Tab_sheet>(caption));
  form.add(pages, 1);
  for (auto &sheet : sheets) pages.add_page(*sheet);
  // Too narrow for the six captions side by side: one row has to scroll, and several rows have to
  // wrap.
  form.set_client_size(320, 300);
  test_support::Temporary_folder folder;
  const std::string shot = (folder.path() / "tabs.png").string();
  // The picture itself is not looked at. Rendering lays the form out, and the row count and tab
  // places are read from that layout.
  ASSERT_TRUE(form.render_png(shot));
  EXPECT_EQ(pages.tab_row_count(), 1);
  pages.set_multi_line(true);
  ASSERT_TRUE(form.render_png(shot));
  // Wrapping must not widen the form to fit the tabs; 330 allows 10 pixels over the 320 asked for.
  EXPECT_LE(form.width(), 330);
  EXPECT_GE(pages.tab_row_count(), 2);
  // Laid out again, the form keeps its size.
  const int width = form.width(), height = form.height();
  ASSERT_TRUE(form.render_png(shot));
  EXPECT_EQ(form.width(), width);
  EXPECT_EQ(form.height(), height);
  for (int i = 0; i < pages.page_count(); ++i) EXPECT_TRUE(pages.tab_shown_whole(i)) << i;
  int asked = 0;
  pages.on_changing = [&](bool &allow) {
    ++asked;
    allow = true;
  };
  // The last tab and then tab 1 are clicked where they are laid out, so a wrong mapping from a
  // place in a row to a page index would show here.
  pages.simulate_tab_click(5);
  EXPECT_EQ(pages.active_page_index(), 5);
  EXPECT_EQ(asked, 1);
  pages.simulate_tab_click(1);
  EXPECT_EQ(pages.active_page_index(), 1);
  // A hidden tab takes no place.
  sheets[0]->set_tab_visible(false);
  EXPECT_FALSE(pages.tab_shown_whole(0));
  pages.set_multi_line(false);
  EXPECT_EQ(pages.tab_row_count(), 1);
}

// Pages and their control can go in either order, as members of a form do:
// a page that goes first leaves the others in place and raises nothing.
TEST_F(Forms, PagesAndTheirControlCanBeDestroyedInEitherOrder) {
  // Held by pointers so that each object can be destroyed at a chosen moment rather than at the
  // end of the scope.
  auto pages = std::make_unique<Page_control>();
  auto one = std::make_unique<Tab_sheet>("One");
  auto two = std::make_unique<Tab_sheet>("Two");
  auto three = std::make_unique<Tab_sheet>("Three");
  pages->add_page(*one);
  pages->add_page(*two);
  pages->add_page(*three);
  int changes = 0, shows = 0;
  pages->on_change = [&] { ++changes; };
  for (Tab_sheet *sheet : {one.get(), two.get(), three.get()}) sheet->on_show = [&] { ++shows; };
  pages->set_active_page_index(1);
  // The hard case: when the current page goes, the tab widget makes another one current, and that
  // change must not reach the handlers from within a destructor.
  two.reset();  // the active page
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(shows, 0);
  ASSERT_EQ(pages->page_count(), 2);
  EXPECT_EQ(&pages->page(0), one.get());
  // Later pages move down: three had index 2 and now has 1.
  EXPECT_EQ(&pages->page(1), three.get());
  three->set_caption("Third");  // the remaining tabs are still this control's
  pages.reset();
  one.reset();
  // The page control is gone by now, so a sheet that still pointed to it would reach freed memory
  // here. That is why the control has to clear the link of the pages that outlive it.
  three->set_tab_visible(false);
  three.reset();
}

TEST_F(Forms, BitButtonKindsGiveTheirCaptionsAndCloseAModalForm) {
  struct Case {
    Bit_button::Kind kind;
    const char *caption;
    Modal_result result;
  };
  // The ampersand marks the keyboard accelerator and is part of the text that caption() returns.
  const Case cases[] = {{Bit_button::Kind::ok, "OK", Modal_result::ok},
                        {Bit_button::Kind::cancel, "Cancel", Modal_result::cancel},
                        {Bit_button::Kind::yes, "&Yes", Modal_result::yes},
                        {Bit_button::Kind::no, "&No", Modal_result::no},
                        {Bit_button::Kind::abort, "Abort", Modal_result::abort},
                        {Bit_button::Kind::retry, "&Retry", Modal_result::retry},
                        {Bit_button::Kind::ignore, "&Ignore", Modal_result::ignore},
                        {Bit_button::Kind::all, "&All", Modal_result::all}};
  for (const Case &c : cases) {
    // A new form, button and script for each kind, so that no modal result carries over from the
    // case before.
    Form form;
    Bit_button button(c.kind);
    form.add(button);
    EXPECT_EQ(button.caption(), c.caption);
    Dialog_script script;
    bool clicked = false;
    button.on_click = [&] { clicked = true; };
    // show_modal does not return until the form closes, so the click is queued first. The script
    // runs this callback once the form is up, and the click sets the result that ends the modal
    // loop.
    script.expect_form([&](Form &shown) {
      EXPECT_EQ(&shown, &form);
      button.click();
    });
    EXPECT_EQ(form.show_modal(), c.result) << c.caption;
    EXPECT_TRUE(clicked);
  }
  // These are the values of VCL's mrOk and mrCancel; code that keeps results as integers would
  // break if the enumerators were renumbered.
  EXPECT_EQ(int(Modal_result::ok), 1);
  EXPECT_EQ(int(Modal_result::cancel), 2);
}

TEST_F(Forms, ClosingAModalFormWithoutAResultGivesCancel) {
  Form form;
  Bit_button close(Bit_button::Kind::close);
  form.add(close);
  Dialog_script script;
  script.expect_form([&](Form &) { close.click(); });
  // The close button ends the loop while the form's result is still none, and show_modal reports
  // that as cancel.
  EXPECT_EQ(form.show_modal(), Modal_result::cancel);
}

TEST_F(Forms, AListOfTwoColumnsFlowsItsItemsIntoTheSecondColumn) {
  Form form;
  List_box list;
  form.add(list);
  std::vector<std::string> names;
  // Forty rows are more than a column 200 pixels high can hold, so the last item has to flow past
  // the first column.
  for (int i = 0; i < 40; ++i) names.push_back("generated_" + std::to_string(i) + ".mgt");
  list.set_items(names);
  list.set_columns(2);
  EXPECT_EQ(list.columns(), 2);
  form.set_client_size(400, 200);
  form.show();
  // Showing the form leaves resize and layout events in the queue; the item rectangles are right
  // only after these have run.
  process_messages();
  // The cast is unchecked: it relies on List_box giving out its QListWidget itself, not a widget
  // wrapped around it.
  auto *view = static_cast<QListWidget *>(list.widget());
  const QRect first = view->visualItemRect(view->item(0));
  const QRect last = view->visualItemRect(view->item(39));
  EXPECT_GT(last.left(), first.left());
  // Measured against the viewport, which leaves out the frame and any scroll bar; 2 pixels allow
  // for rounding.
  EXPECT_NEAR(first.width(), view->viewport()->width() / 2, 2);
  list.set_columns(1);
  process_messages();
  EXPECT_EQ(view->visualItemRect(view->item(39)).left(), first.left());
}

TEST_F(Forms, TheHintHidePauseIsKeptForTheProgram) {
  // The pause belongs to the whole program, so the old value is kept and put back for the tests
  // that follow.
  const int before = hint_hide_pause();
  set_hint_hide_pause(8000);
  EXPECT_EQ(hint_hide_pause(), 8000);
  // A negative pause is stored as 0, neither kept nor ignored.
  set_hint_hide_pause(-1);
  EXPECT_EQ(hint_hide_pause(), 0);
  set_hint_hide_pause(before);
}

TEST_F(Forms, MinimisedWindowsComeBackAndHiddenOnesStayHidden) {
  // The second form is never shown. Restoring has to remember which windows were open, or it would
  // bring this one up too.
  Form shown, hidden;
  shown.show();
  minimize_application();
  EXPECT_TRUE(application_minimized());
  EXPECT_TRUE(shown.widget()->isMinimized());
  EXPECT_FALSE(hidden.widget()->isVisible());
  restore_application();
  EXPECT_FALSE(application_minimized());
  EXPECT_FALSE(shown.widget()->isMinimized());
  EXPECT_TRUE(shown.widget()->isVisible());
  EXPECT_FALSE(hidden.widget()->isVisible());
}

TEST_F(Forms, MessageBoxesGoThroughTheHook) {
  Dialog_script script;
  // The answer is queued before the call, and the script gives it in place of a person. The seen
  // list keeps what was asked, so text and buttons can be checked afterwards.
  script.expect_message(Modal_result::retry);
  EXPECT_EQ(message_box("Failed to save", "Error", Message_buttons::abort_retry_ignore), Modal_result::retry);
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].text, "Failed to save");
  EXPECT_EQ(script.seen[0].buttons, Message_buttons::abort_retry_ignore);

  // The path is only handed back; the test creates no such file.
  script.expect_open({"/tmp/a.sil"});
  File_dialog_options options;
  options.filter = "Soil|*.sil|";
  auto files = open_file_dialog(options);
  ASSERT_TRUE(files);
  EXPECT_EQ(files->front(), "/tmp/a.sil");
}

TEST_F(Forms, AnUnexpectedDialogFailsTheTest) {
  // The macro passes only if its block gives exactly one non-fatal failure containing the text, so
  // the script has to report with EXPECT-like failures and not with fatal ones.
  EXPECT_NONFATAL_FAILURE(
      {
        Dialog_script script;
        message_box("Surprise", "Caption");
      },
      "unexpected dialog: \"Surprise\"");
  // The script's destructor reports the answer that was never used, so its scope has to end inside
  // the macro's block.
  EXPECT_NONFATAL_FAILURE(
      {
        Dialog_script script;
        script.expect_message(Modal_result::ok);
      },
      "expected dialog(s) never came");
}

TEST(Vcl_filter, BecomesQtNameFiltersThatIgnoreCase) {
  struct Case {
    const char *vcl;
    const char *qt;
  };
  // Captions and patterns alternate between bars, and patterns are split at semicolons. Letters
  // become pairs such as [sS] to match either case. Qt reads the patterns from the parentheses, so
  // a caption's own "(*.x)" is dropped before the new one is added, and other parentheses turn
  // into square brackets. A caption without a pattern gives no filter.
  const Case cases[] = {
      {"IBSNAT soil file|*.SOL|", "IBSNAT soil file (*.[sS][oO][lL])"},
      {"Caption(*.x)|*.x|All files (*.*)|*.*|", "Caption (*.[xX]);;All files (*.*)"},
      {"Weather|*.ZEB;*.tdf", "Weather (*.[zZ][eE][bB] *.[tT][dD][fF])"},
      {"Odd (notes)|*.txt|", "Odd [notes] (*.[tT][xX][tT])"},
      {"Dangling|", ""},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(qt_filter(c.vcl), c.qt) << c.vcl;
}

// A pattern that names a dot file shows hidden files, so that the file can
// be chosen; other patterns leave them hidden.
TEST_F(Forms, AFilterForADotFileShowsHiddenFiles) {
  test_support::Temporary_folder folder;
  folder.write("s/.Verdano_scenario", "[scenario]\n");
  for (const auto &[filter, hidden] :
       {std::pair{"Scenario|*.vdn;.Verdano_scenario", true}, std::pair{"Scenario file|*.vdn", false}}) {
    File_dialog_options options;
    options.filter = filter;
    options.initial_folder = folder / "s";
    // Empty means that the callback found no file dialog, which must not pass for a dialog that
    // hides such files.
    std::optional<bool> shows_hidden;
    // Queued first because open_file_dialog blocks; it runs inside the dialog's own event loop.
    // Without the reject the test would hang.
    QTimer::singleShot(0, [&] {
      if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
        shows_hidden = (dialog->filter() & QDir::Hidden) != 0;
        dialog->reject();
      }
    });
    EXPECT_FALSE(open_file_dialog(options));
    EXPECT_EQ(shows_hidden, std::optional<bool>(hidden)) << filter;
  }
}

TEST(Vcl_filter, PatternsMatchWithoutRegardToCase) {
  EXPECT_TRUE(matches_pattern("SOIL.sil", "*.SIL"));
  // "*.*" matches a name without a dot, as in DOS, where an ordinary glob would ask for one.
  EXPECT_TRUE(matches_pattern("noext", "*.*"));
  EXPECT_TRUE(matches_pattern("a1.txt", "a?.t*"));
  // The pattern has to cover the whole name: nothing in it takes the final 2.
  EXPECT_FALSE(matches_pattern("a.sil2", "*.sil"));
  EXPECT_TRUE(matches_any_pattern("x.vdp", "*.vdn;*.VDP"));
  EXPECT_FALSE(matches_any_pattern("x.vd", "*.vdn;*.vdp"));
}

TEST_F(Forms, VclColoursConvertThroughOneHelper) {
  // A Color has red in its lowest byte and blue in its highest, the reverse of the usual RGB
  // notation. So 14483455, which is 0xDCFFFF, gives red 255, green 255 and blue 220.
  EXPECT_EQ(to_qcolor(0x00FF00), QColor(0, 255, 0));      // lime
  EXPECT_EQ(to_qcolor(0x0000FF), QColor(255, 0, 0));      // red
  EXPECT_EQ(to_qcolor(0xFFFF00), QColor(0, 255, 255));    // aqua
  EXPECT_EQ(to_qcolor(14483455), QColor(255, 255, 220));  // focus yellow
  EXPECT_EQ(from_qcolor(QColor(255, 255, 220)), Color(14483455));
  EXPECT_EQ(rgb(192, 192, 192), clSilver);
  // clBtnFace names a system colour rather than holding red, green and blue, so it has to be
  // looked up; clNone stands for no colour and gives an invalid QColor.
  EXPECT_TRUE(to_qcolor(clBtnFace).isValid());
  EXPECT_FALSE(to_qcolor(clNone).isValid());
}

TEST(Comma_text, ReadsQuotedItems) {
  EXPECT_EQ(split_comma_text("maize,wheat"), (std::vector<std::string>{"maize", "wheat"}));
  // Within quotes, blanks and commas are plain text and a doubled quote stands for one.
  EXPECT_EQ(split_comma_text("\"spring wheat\",\"a,b\",\"say \"\"hi\"\"\""),
            (std::vector<std::string>{"spring wheat", "a,b", "say \"hi\""}));
  // Outside quotes a blank separates items just as a comma does, which is why joining has to quote
  // "spring wheat" below.
  EXPECT_EQ(split_comma_text("a b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split_comma_text("a,,b"), (std::vector<std::string>{"a", "", "b"}));
  // Empty text is a list of no items, not of one empty item, whereas two commas in a row do
  // enclose an empty one.
  EXPECT_TRUE(split_comma_text("").empty());
  EXPECT_EQ(join_comma_text({"spring wheat", "a"}), "\"spring wheat\",a");
}

TEST_F(Forms, UpDownOffersEachStepForVeto) {
  Up_down up_down;
  up_down.set_range(0, 9);
  std::vector<Up_down_direction> seen;
  bool allow = true;
  up_down.on_changing_ex = [&](bool &ok, int, Up_down_direction d) {
    seen.push_back(d);
    ok = allow;
  };
  up_down.click(Up_down_direction::up);
  EXPECT_EQ(up_down.position(), 1);
  allow = false;
  up_down.click(Up_down_direction::up);
  EXPECT_EQ(up_down.position(), 1);
  allow = true;
  up_down.set_position(9);
  up_down.click(Up_down_direction::up);  // no wrap
  EXPECT_EQ(up_down.position(), 9);
  // Three clicks, three offers: the refused step and the step past the maximum are offered too,
  // while set_position offers nothing.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Forms, NarrowTextsKeepTheirEncoding) {
  Edit edit;
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the C
  // would become part of the escape.
  edit.set_text(
      "25 \xB0"
      "C");  // Windows-1252 degree sign, not UTF-8
  // A lone B0 byte is not valid UTF-8, so the edit reads it as Windows-1252 and has to give back
  // that one byte, not the two of its UTF-8 form.
  EXPECT_EQ(edit.text(),
            "25 \xB0"
            "C");
  // The encoding is decided anew by each set_text, so the same edit now returns both bytes.
  edit.set_text(
      "25 \xC2\xB0"
      "C");  // UTF-8
  EXPECT_EQ(edit.text(),
            "25 \xC2\xB0"
            "C");
}

TEST_F(Forms, ContainersFindControlsByName) {
  Form form;
  Panel panel;
  Edit edit;
  edit.set_name("soil_edit");
  form.add(panel);
  panel.add(edit);
  // The search goes down through nested containers: the edit sits in the panel, not directly in
  // the form.
  EXPECT_EQ(form.find_named("soil_edit"), &edit);
  EXPECT_EQ(Form::of(edit), &form);
  EXPECT_EQ(form.find_named("nothing"), nullptr);
}

}  // namespace
}  // namespace platform::forms

#include "platform/forms/program_wait.h"

namespace platform::forms {
namespace {

TEST_F(Forms, WaitingForAProgramDisablesTheWindowsAndCanBeCancelled) {
  // Any normal end gives the exit status, even a failing one; nullopt is kept for programs that
  // did not start or did not end by themselves.
  EXPECT_EQ(run_program_waiting({"true"}), 0);
  EXPECT_EQ(run_program_waiting({"false"}), 1);
  EXPECT_EQ(run_program_waiting({"no-such-program-here"}), std::nullopt);
  // In the working folder given; one that is missing starts nothing.
  test_support::Temporary_folder folder;
  // Symbolic links are resolved because pwd -P prints the physical path, and the two are compared
  // as text.
  const std::string here = std::filesystem::canonical(folder.make_folder("here")).string();
  // The argument after the sh script becomes its $0, so the path needs no quoting inside the
  // script.
  EXPECT_EQ(run_program_waiting({"sh", "-c", "test \"$(pwd -P)\" = \"$0\"", here}, here), 0);
  EXPECT_EQ(run_program_waiting({"true"}, folder / "missing"), std::nullopt);

  Form form;
  form.show();
  bool disabled_meanwhile = false;
  // Queued before the blocking call; it can run only because the wait keeps processing events.
  run_after(0, [&] {
    disabled_meanwhile = !form.enabled() && program_wait_under_way();
    cancel_program_wait();
  });
  EXPECT_EQ(run_program_waiting({"sleep", "30"}), std::nullopt);
  EXPECT_TRUE(disabled_meanwhile);
  EXPECT_TRUE(form.enabled());
  form.hide();
}

// A waited-for program's standard error reaches ours unchanged, and the line
// that says why it failed is kept: the first "error:" line, else the last
// that is not empty; its standard output goes to ours and is not kept.
TEST_F(Forms, AToldWaitKeepsTheLineThatSaysWhy) {
  // Cases at the edges: "error:" counts only at the start of a line, so "note: error: inside" is
  // passed over and the last line wins; a last line without a newline still counts; and a carriage
  // return at the end is cut from the kept line but not from what is passed on.
  const struct {
    std::string written;
    std::string kept;
  } cases[] = {
      {"warning: a\nerror: the cause\nsummary\n", "error: the cause"},
      {"error: first\nerror: second\n", "error: first"},
      {"first\nlast", "last"},
      {"last\n\n\n", "last"},
      {"note: error: inside\nsummary\n", "summary"},
      {"error: the cause\r\nsummary\r\n", "error: the cause"},
      {"", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.written);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    // The text travels as $0 and is printed through %s, so percent signs or backslashes in it
    // would not be interpreted. Status 3 cannot be mistaken for success or the common failure 1.
    const platform::os::Ended_program ended =
        run_program_waiting_told({"sh", "-c", "printf 'out\\n'; printf '%s' \"$0\" >&2; exit 3", c.written});
    // Taken before the first check, because gtest prints its failures to standard output and the
    // capture would swallow them.
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.written);
    EXPECT_EQ(output, "out\n");
    EXPECT_EQ(ended.status, 3);
    EXPECT_EQ(ended.last_error_line, c.kept);
  }
  // A long line is kept to its first 4096 bytes; the rest is still passed on.
  ::testing::internal::CaptureStderr();
  // One line without a newline, larger than a pipe usually holds: the reader has to keep draining
  // it while the program runs, or both would wait for each other.
  const platform::os::Ended_program long_line =
      run_program_waiting_told({"sh", "-c", "head -c 100000 /dev/zero | tr '\\0' x >&2"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(100000, 'x'));
  EXPECT_EQ(long_line.status, 0);
  EXPECT_EQ(long_line.last_error_line, std::string(4096, 'x'));
  // In the working folder given; a program that cannot be started tells nothing.
  test_support::Temporary_folder folder;
  const std::string here = std::filesystem::canonical(folder.make_folder("here")).string();
  EXPECT_EQ(run_program_waiting_told({"sh", "-c", "test \"$(pwd -P)\" = \"$0\"", here}, here).status, 0);
  const platform::os::Ended_program missing = run_program_waiting_told({"no-such-program-here"});
  EXPECT_EQ(missing.status, std::nullopt);
  EXPECT_EQ(missing.last_error_line, "");
}

TEST_F(Forms, AWaitMayLeaveTheWindowsEnabledAndAQuitEndsIt) {
  Form form;
  form.show();
  bool enabled_meanwhile = false;
  run_after(0, [&] {
    enabled_meanwhile = form.enabled() && program_wait_under_way();
    quit_application(0);
  });
  // The program is ended, not waited for, and counts as no normal end (its
  // five minutes are far beyond the bound, which a busy machine never nears).
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(run_program_waiting_enabled({"sleep", "300"}), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
  EXPECT_TRUE(enabled_meanwhile);
  // nullopt alone could also mean a cancelled wait or a failed start; this asks about the quit
  // itself.
  EXPECT_TRUE(program_wait_quit());
  // After a quit no program is started, until the application is resumed.
  EXPECT_EQ(run_program_waiting({"true"}), std::nullopt);
  resume_application();
  EXPECT_FALSE(program_wait_quit());
  EXPECT_EQ(run_program_waiting({"true"}), 0);
  form.hide();
}

TEST_F(Forms, AnEmbeddedFormFillsItsContainer) {
  Form host("Host");
  Panel parameters;
  host.add(parameters, 1);
  Form editor("Editor");
  Edit field;
  field.set_name("field");
  editor.add(field);
  editor.embed_in(parameters);
  EXPECT_EQ(editor.parent(), &parameters);
  // Embedding joins the editor to the host's tree, so the host's search reaches its fields.
  // Form::of still stops at the nearest form going up, which is the editor.
  EXPECT_EQ(host.find_named("field"), &field);
  EXPECT_EQ(Form::of(field), &editor);
}

}  // namespace
}  // namespace platform::forms

namespace platform::forms {
namespace {

TEST(Narrow_text, EveryByteComesBackInTheEncodingItWasShownIn) {
  std::string all;
  // Bytes 1 to 255 in order, without NUL. From 0x80 on they do not form valid UTF-8, so the whole
  // string falls back to Windows-1252.
  for (int c = 1; c < 256; ++c) all.push_back(char(c));
  bool utf8 = true;
  const QString shown = to_qstring(all, &utf8);
  EXPECT_FALSE(utf8);
  // The string begins at byte 1, so byte 0x80 stands at index 0x7F, provided each byte became
  // exactly one character.
  EXPECT_EQ(shown.at(0x80 - 1), QChar(0x20AC));  // the euro sign of Windows-1252
  // Windows-1252 leaves a few bytes, such as 0x81, without a character; these have to come back as
  // well.
  EXPECT_EQ(from_qstring(shown, false), all);
  const std::string text =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC";
  const QString typed = to_qstring(text, &utf8);
  EXPECT_TRUE(utf8);
  // The flag set by to_qstring has to be handed to from_qstring, or the text would come back in
  // the other encoding with different bytes.
  EXPECT_EQ(from_qstring(typed, utf8), text);
  // C0 80 would decode to NUL, which is encoded as a single byte, so accepting it would break the
  // round trip.
  EXPECT_FALSE(is_valid_utf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(is_valid_utf8("\xE2\x82"));      // cut short
}

}  // namespace
}  // namespace platform::forms

namespace platform::forms {
namespace {

TEST_F(Forms, RevealingANamedControlShowsItsContainersAndPage) {
  Form form;
  Page_control pages;
  Tab_sheet first("First"), second("Second");
  Group_box group("Soil");
  Edit depth;
  depth.set_name("depth_edit");
  form.add(pages);
  pages.add_page(first);
  pages.add_page(second);
  second.add(group);
  group.add(depth);
  // The edit is out of reach in four ways: its group is hidden and disabled, its tab is hidden,
  // and another page is active. Revealing it has to undo them all.
  group.set_visible(false);
  group.set_enabled(false);
  second.set_tab_visible(false);
  EXPECT_EQ(form.reveal_named_control("depth_edit"), &depth);
  EXPECT_TRUE(group.visible());
  EXPECT_TRUE(group.enabled());
  EXPECT_TRUE(second.tab_visible());
  EXPECT_EQ(pages.active_page_index(), 1);
  EXPECT_EQ(form.reveal_named_control("nothing"), nullptr);
}

}  // namespace
}  // namespace platform::forms

namespace platform::forms {
namespace {

TEST_F(Forms, TheFormHearsWhichControlTookTheFocus) {
  Form form;
  Edit first, second;
  first.set_name("first");
  second.set_name("second");
  form.add(first);
  form.add(second);
  std::vector<std::string> focused;
  form.on_control_focused = [&](Control &control) { focused.push_back(control.name()); };
  int enters = 0, exits = 0;
  first.on_enter = [&] { ++enters; };
  first.on_exit = [&] { ++exits; };
  form.show();
  // Only a control in the active window takes the keyboard focus, so the form is activated and its
  // events processed before set_focus.
  form.widget()->activateWindow();
  process_messages();
  first.set_focus();
  second.set_focus();
  process_messages();
  form.hide();
  // Showing the form may already focus the first edit; set_focus on it then changes nothing, so it
  // is heard once either way.
  EXPECT_EQ(focused, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace platform::forms

#include "platform/forms/caption_translation.h"

namespace platform::forms {
namespace {

TEST_F(Forms, CaptionTranslationComparesExactlyAndCutsLongCaptions) {
  Form form;
  Label empty(""), plain("OK"), amp("&OK"), long_caption(std::string(5000, 'a'));
  Edit typed;
  typed.set_text("OK");
  // The controls are added in the order in which their captions are looked up, with the edit
  // first, so reading it would show up in asked.
  for (Control *c : std::initializer_list<Control *>{&typed, &empty, &plain, &amp, &long_caption}) form.add(*c);
  std::vector<std::string> asked;
  const Caption_lookup lookup = [&](const std::string &caption) -> const char * {
    // Long captions are recorded by their length to keep a failure message readable.
    asked.push_back(caption.size() > 10 ? "long " + std::to_string(caption.size()) : caption);
    if (caption == "&OK") return "&D'accord";
    // The caption of 5000 characters reaches the lookup cut to 4999.
    if (caption == std::string(4999, 'a')) return "cut";
    return nullptr;
  };
  // A call stops at the first caption it can translate. Here the empty one is not asked about,
  // "OK" has no translation and "&OK" has, so the long caption is not reached yet.
  EXPECT_TRUE(translate_first_caption(form, lookup));
  EXPECT_EQ(amp.caption(), "&D'accord");
  EXPECT_EQ(plain.caption(), "OK");
  EXPECT_EQ(typed.text(), "OK");  // edit contents are never read
  EXPECT_EQ(asked, (std::vector<std::string>{"OK", "&OK"}));
  // "&D'accord" has no translation of its own, so the second call passes it and gets to the long
  // caption. A caller can repeat until false, as long as no translation is itself translated
  // again.
  EXPECT_TRUE(translate_first_caption(form, lookup));
  EXPECT_EQ(long_caption.caption(), "cut");
  EXPECT_FALSE(translate_first_caption(form, lookup));
  EXPECT_FALSE(translate_first_caption(form, nullptr));
}

}  // namespace
}  // namespace platform::forms

namespace platform::forms {
namespace {

TEST(Scroll_bar, TheUsersScrollComesBeforeTheChangeAndCodeRaisesOnlyTheChange) {
  ensure_application();
  Scroll_bar bar;
  // The range leaves out 0, so the bar moves to 2002 here, before the handlers are attached.
  bar.set_range(2002, 2004);
  std::vector<std::string> events;
  bar.on_scroll = [&](int position) { events.push_back("scroll " + std::to_string(position)); };
  // Reads the position inside the handler, which shows that it has already changed when on_change
  // runs.
  bar.on_change = [&] { events.push_back("change " + std::to_string(bar.position())); };
  bar.scroll_to(2003);
  bar.scroll_to(2010);  // kept within the range
  bar.set_position(2002);
  // scroll_to(2010) is reported as 2004 by both events: on_scroll gets the position the bar will
  // really take, not the one asked for.
  EXPECT_EQ(events,
            (std::vector<std::string>{"scroll 2003", "change 2003", "scroll 2004", "change 2004", "change 2002"}));
}

TEST(Canvas, MergePenNotOrsThePenWithTheInverseAndPolylinesReachTheirLastPoint) {
  ensure_application();
  Paint_box box;
  box.on_paint = [](Canvas &canvas, int width, int height) {
    canvas.fill_rect(0, 0, width, height / 2, clBlack);
    // At 10 by 10, rows 0 to 4 are black and 5 to 9 blue, so the vertical line crosses both
    // backgrounds.
    canvas.fill_rect(0, height / 2, width, height, clBlue);
    canvas.set_pen(clYellow);
    canvas.set_pen_mode(Pen_mode::merge_pen_not);
    canvas.move_to(2, 0);
    canvas.line_to(2, height);
    // Back to copy before the red lines; in the merging mode red over black would come out white.
    canvas.set_pen_mode(Pen_mode::copy);
    canvas.set_pen(clRed);
    canvas.polyline({{5, 1}, {8, 1}, {8, 4}});
  };
  const Bitmap image = box.paint_bitmap(clSilver, 10, 10);
  EXPECT_EQ(image.pixel(2, 1), clWhite);   // yellow | ~black
  // The inverse of blue is yellow, and yellow OR yellow stays yellow; over black the inverse is
  // white, which takes in any pen.
  EXPECT_EQ(image.pixel(2, 8), clYellow);  // yellow | ~blue
  EXPECT_EQ(image.pixel(3, 1), clBlack);
  EXPECT_EQ(image.pixel(6, 1), clRed);
  EXPECT_EQ(image.pixel(8, 4), clRed);
  EXPECT_EQ(image.pixel(20, 4), clNone);
}

}  // namespace
}  // namespace platform::forms
