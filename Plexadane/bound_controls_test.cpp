/*
 * Plays the user's part against the bound controls: a test binds a control to a local variable,
 * then types, clicks, chooses or leaves the field through the forms layer, and checks both what is
 * shown and what is stored. The moment of storing matters as much as the value, so many tests look
 * at the variable before and after the step that should write it. Modal dialogs are answered by a
 * Dialog_script, whose answers must be queued before the call that opens the dialog. File tests
 * also swap the global program starter for one that records each start, and put it back
 * afterwards. Profile tests run the same steps under different Bar_profile values and compare the
 * outcomes.
 */
#include "Plexadane/bound_controls.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item_string.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/process.h"

namespace Plexadane {
namespace {

namespace fs = std::filesystem;

// Base of the tests that create controls; the forms application has to exist before the first
// control does.
class Bound : public ::testing::Test {
protected:
  // Runs once per suite, not per test. File_bar inherits it, so a full run calls it for both
  // suites, and ensure_application has to tolerate the second call.
  static void SetUpTestSuite() { forms::ensure_application(); }
};

// A plain TEST: the filter works on a string and an int alone and needs no forms application.
TEST(filter_number_text, KeepsDigitsALeadingMinusAndTheFirstPoint) {
  struct Case {
    const char *typed;
    int caret;
    bool point;
    const char *kept;
    int kept_caret;
  };
  // In the first row "a" and the second "." go, two characters, so the caret moves from 7 to 5. In
  // "--1" the caret stands at 1, before the dropped second "-", and still moves back to 0: each
  // dropped character counts, also one behind the caret. A comma is no decimal point, so "3,4"
  // becomes "34" rather than 3.4.
  const Case cases[] = {
      {"12a.3.4", 7, true, "12.34", 5},  // the letter and the second point dropped
      {"-5-", 3, false, "-5", 2},       {"1.5", 3, false, "15", 2}, {"--1", 1, true, "-1", 0},
      {" 7", 2, true, "7", 1},          {"1e5", 3, true, "15", 2},  {"3,4", 3, true, "34", 2},
  };
  for (const Case &c : cases) {
    std::string text = c.typed;
    int caret = c.caret;
    filter_number_text(text, caret, c.point);
    EXPECT_EQ(text, c.kept) << c.typed;
    EXPECT_EQ(caret, c.kept_caret) << c.typed;
  }
}

TEST_F(Bound, NumericEditsFollowEveryKeystrokeAndShowWithoutRounding) {
  TAutoFloat32Edit edit;
  // Two decimals without any binding: the edit starts with precision 2 and shows zero while it has
  // no variable.
  EXPECT_EQ(edit.text(), "0.00");  // unbound
  float value = 0.123456f;
  edit.bind_to(&value, 2, nullptr);
  EXPECT_EQ(edit.text(), "0.12");
  EXPECT_FLOAT_EQ(value, 0.123456f);  // showing does not round the stored value
  // Emptied first so that the typed characters make up the whole text instead of joining the
  // "0.12" shown before.
  edit.set_text("");
  edit.type("12a.3.4");
  EXPECT_EQ(edit.text(), "12.34");
  EXPECT_EQ(edit.caret(), 5);
  EXPECT_FLOAT_EQ(value, 12.34f);

  TAutoInt16Edit int_edit;
  EXPECT_EQ(int_edit.text(), "0");
  std::int16_t number = 7;
  int_edit.bind_to(&number, nullptr);
  int_edit.set_text("");
  // Typed one key at a time, as the filter runs after each: a lone "-" must survive as the start
  // of a number, "5" makes it "-5", and the last "-" is no longer at position 0 and is dropped.
  int_edit.type("-");
  int_edit.type("5");
  int_edit.type("-");
  EXPECT_EQ(int_edit.text(), "-5");
  EXPECT_EQ(number, -5);
  int_edit.set_text("70000");  // beyond 16 bits: the low 16 bits
  // 70000 - 65536 = 4464; the text is neither refused nor clamped to 32767.
  EXPECT_EQ(number, std::int16_t(70000 - 65536));
}

TEST_F(Bound, EditsPaintFocusAndDisabledColours) {
  forms::Form form;
  TAutoFloat32Edit edit;
  form.add(edit);
  float value = 1;
  edit.bind_to(&value, 1, nullptr);
  // Set after binding, so white is the colour in force when the focus arrives, and thus the one
  // the edit must save and bring back.
  edit.set_color(forms::clWhite);
  edit.simulate_enter();
  EXPECT_EQ(edit.color(), focus_color);
  edit.set_text("2.5");
  edit.simulate_exit();
  EXPECT_EQ(edit.color(), forms::clWhite);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // Disabling paints silver without touching the saved colour, which is how enabling can return to
  // white two lines on.
  edit.set_enabled(false);
  EXPECT_EQ(edit.color(), disabled_color);
  edit.set_enabled(true);
  EXPECT_EQ(edit.color(), forms::clWhite);
}

TEST_F(Bound, HelpURLsKeepTheLastGivenAndIgnoreAnAnchorForExistence) {
  TAutoStringEdit edit;
  std::string text;
  edit.bind_to(&text, "first.htm");
  edit.bind_to(&text, "second.htm");
  ASSERT_TRUE(edit.get_help_URL());
  EXPECT_EQ(edit.get_help_URL()->text(), "second.htm");
  // A null URL means "no new one" and not "none", so rebinding without help cannot clear the
  // earlier page.
  edit.bind_to(&text, nullptr);
  EXPECT_EQ(edit.get_help_URL()->text(), "second.htm");

  const fs::path page = fs::temp_directory_path() / "plexadane_help.htm";
  std::ofstream(page) << "<html></html>";
  EXPECT_TRUE(ORVEX::Smart_file_name(page.string() + "#top").exists_ignoring_anchor());
  // Only the part from "#" on is ignored. Here the name left to test ends in ".htmx", which was
  // not created, so the answer must be false.
  EXPECT_FALSE(ORVEX::Smart_file_name(page.string() + "x#top").exists_ignoring_anchor());
  fs::remove(page);
}

TEST_F(Bound, StringEditWritesBackOnLeavingMemoOnEveryChange) {
  forms::Form form;
  TAutoStringEdit edit;
  TAutoMemo memo;
  form.add(edit);
  form.add(memo);
  std::string name = "maize", notes = "old";
  edit.bind_to(&name, nullptr);
  memo.bind_to(&notes, nullptr);
  EXPECT_EQ(edit.text(), "maize");
  // Changing the text alone must leave name as it was; the string edit stores on leaving, unlike
  // the memo below.
  edit.set_text("wheat");
  EXPECT_EQ(name, "maize");
  edit.simulate_enter();
  EXPECT_EQ(edit.color(), focus_color);
  edit.simulate_exit();
  EXPECT_EQ(name, "wheat");
  // The form's enter and exit handlers run after the edit's own work: on
  // leaving, the value is stored already.
  std::vector<std::string> seen;
  // The handler notes the variable and the colour at the moment it runs, which exposes the order
  // of the steps and not just their end result.
  edit.on_enter = [&] { seen.push_back("enter " + name + (edit.color() == focus_color ? " lit" : "")); };
  edit.on_exit = [&] { seen.push_back("exit " + name); };
  edit.simulate_enter();
  edit.set_text("barley");
  edit.simulate_exit();
  // On entering, name is still "wheat" but the focus colour is already on. On leaving, "barley" is
  // already stored when the handler runs, so a form may read the variable in on_exit.
  EXPECT_EQ(seen, (std::vector<std::string>{"enter wheat lit", "exit barley"}));
  memo.set_text("new notes");
  EXPECT_EQ(notes, "new notes");
  // A control is not told when its variable changes, so the new text appears only with Update.
  notes = "changed behind";
  memo.Update();
  EXPECT_EQ(memo.text(), "changed behind");
}

TEST_F(Bound, CheckBoxAndRadioGroupStoreBeforeTheFormsHandler) {
  TAutoCheckBox check;
  EXPECT_EQ(check.state(), forms::Check_state::grayed);  // unbound
  bool flag = true;
  check.bind_to(&flag, nullptr);
  EXPECT_TRUE(check.checked());
  // Starts true, so a false afterwards can only come from the handler reading flag after the click
  // was stored.
  bool seen = true;
  check.on_click = [&] { seen = flag; };
  check.click();
  EXPECT_FALSE(flag);
  EXPECT_FALSE(seen);
  // Once bound, a click from unchecked checks it (never the grayed state).
  check.click();
  EXPECT_TRUE(flag);
  EXPECT_EQ(check.state(), forms::Check_state::checked);

  TAutoRadioGroup radio;
  radio.set_items({"a", "b", "c", "d"});
  EXPECT_EQ(radio.item_index(), -1);
  // With one_based the byte counts from 1: 3 shows item 2, and clicking item 0 stores 1.
  std::int8_t byte = 3;
  radio.bind_to(&byte, true, nullptr);
  EXPECT_EQ(radio.item_index(), 2);
  radio.click_item(0);
  EXPECT_EQ(byte, 1);
}

TEST_F(Bound, BitCheckListMapsItemsOntoBitsModulo32) {
  TAutoBitCheckListBox list;
  // 5 is binary 101, so items 0 and 2 are checked; checking item 1 adds bit 1 and gives 7.
  std::uint32_t bits = 5;
  // The closing null ends the list of labels: bind_to gets no count.
  const char *labels[] = {"one", "two", "three", nullptr};
  list.bind_to(&bits, labels, nullptr);
  EXPECT_TRUE(list.checked(0));
  EXPECT_FALSE(list.checked(1));
  EXPECT_TRUE(list.checked(2));
  list.click_check(1);
  EXPECT_EQ(bits, 7u);
}

TEST_F(Bound, SdfControlsReadCommaTextChoices) {
  TAutoComboBoxSDF combo;
  std::string crop = "oats";
  // The quotes hold "spring barley" together as one choice, and are not part of the text that is
  // stored. The text yields three choices.
  const std::string choices = "maize,wheat,\"spring barley\"";
  combo.bind_to(&crop, &choices, nullptr);
  EXPECT_EQ(combo.count(), 3);
  // A bound value outside the choices is still shown and kept; it is not replaced by the first
  // choice.
  EXPECT_EQ(combo.text(), "oats");
  combo.choose(2);
  EXPECT_EQ(crop, "spring barley");

  TAutoSDFListBox list;
  const std::string two = "maize,wheat";
  // "wheat" occurs inside "buckwheat" and so gets selected, while "maize" occurs nowhere in it.
  const std::string picked = "buckwheat";
  list.bind_to(&picked, &two, nullptr);
  EXPECT_FALSE(list.selected(0));
  EXPECT_TRUE(list.selected(1));  // a substring search, as the list always did
}

// An enumeration with a gap: the empty third label ends the list for the controls, so "rice"
// behind it is never offered and the count is 2, not 4.
struct Crop : public Enum_abstract {
  static constexpr const char *labels[] = {"maize", "wheat", "", "rice", nullptr};
  Crop() : Enum_abstract(labels) {}
  std::int32_t value = 0;
  std::int32_t get_int32() const override { return value; }
  // Stores whatever it is given, without a range check, and answers the stored value.
  std::int32_t set_int32(std::int32_t v) override { return value = v; }
};

TEST_F(Bound, LabelledEnumComboStopsAtTheFirstEmptyLabelAndStoresAfterTheHandler) {
  TAutoLabeledEnumComboBox combo;
  Crop crop;
  combo.bind_to(&crop, nullptr);
  EXPECT_EQ(combo.count(), 2);
  // -1 is no value of crop, so it would show that the handler never ran. The default profile
  // stores after the handler, which therefore still sees 0 while crop ends at 1.
  std::int32_t seen = -1;
  combo.on_change = [&] { seen = crop.value; };
  combo.choose(1);
  EXPECT_EQ(crop.value, 1);
  EXPECT_EQ(seen, 0);
  crop.value = 0;
  combo.Update();
  EXPECT_EQ(combo.item_index(), 0);

  TAutoLabeledEnumComboBox editors_combo;
  // The profile is set before the handler and the choice, since it decides which of the two steps,
  // storing or calling on_change, comes first. crop stands at 0 again here, so a seen value of 1
  // proves that storing came first.
  editors_combo.set_profile(report_format_editor_bar_profile);
  editors_combo.bind_to(&crop, nullptr);
  editors_combo.on_change = [&] { seen = crop.value; };
  editors_combo.choose(1);
  EXPECT_EQ(seen, 1);  // the editor's build stores first
  EXPECT_EQ(crop.value, 1);

  TQXAutoRadioGroup radio;
  // No items were set on the group, so it takes them from the enumeration's labels, stopping at
  // the same empty one; the text becomes its caption.
  radio.bind_to(&crop, "Crop");
  EXPECT_EQ(radio.count(), 2);
  EXPECT_EQ(radio.caption(), "Crop");
  radio.click_item(1);
  EXPECT_EQ(crop.value, 1);
}

TEST_F(Bound, ContainerListsRefillAndDeleteSelectedRows) {
  ORVEX::Bidirectional_list items;
  for (const char *label : {"a", "b", "c", "d"}) items.append(new ORVEX::Item_string(label));
  TAutoContainerListBox list;
  // Without multi-select the list could not hold the two highlighted rows that the deletion below
  // is about.
  list.set_multi_select(true);
  list.bind_to(&items, nullptr);
  ASSERT_EQ(list.count(), 4);
  // Rows 1 and 3 are chosen apart on purpose. Once "b" is gone, "d" has moved from 3 to 2, so a
  // deletion running upwards with the old indexes would miss it. "a" and "c" must remain, in the
  // container and in the list.
  list.set_selected(1, true);
  list.set_selected(3, true);
  list.delete_selected();
  EXPECT_EQ(items.count(), 2u);
  EXPECT_EQ(list.item(0), "a");
  EXPECT_EQ(list.item(1), "c");

  TAutoContainerComboBox combo;
  std::string value = "not among them";
  combo.bind_to(&value, &items, nullptr);
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.text(), "not among them");
  // Text set by code does not count as the user's change, so the string stays until update_value
  // carries the shown text over.
  combo.set_text("typed");
  EXPECT_EQ(value, "not among them");
  combo.update_value();
  EXPECT_EQ(value, "typed");
}

TEST_F(Bound, TheNewerContainerListMovesTheFirstHighlightedItemToTheFrontOrTheEnd) {
  // One arrangement of highlighted rows, the direction of the move, and the order expected in
  // "abcd" afterwards.
  struct Case {
    std::vector<int> highlighted;
    bool to_first;
    const char *order;  // the container's labels afterwards
  } cases[] = {
      {{2}, true, "cabd"}, {{2}, false, "abdc"}, {{1, 3}, true, "bacd"}, {{1, 3}, false, "acdb"},
      {{0}, true, "abcd"}, {{3}, false, "abcd"}, {{}, true, "abcd"},     {{}, false, "abcd"},
  };
  // With rows 1 and 3 highlighted only the first, "b", moves: "bacd" to the front, "acdb" to the
  // end, with "d" keeping its place among the others. An item already at its target, or no
  // highlight at all, leaves "abcd".
  for (const Case &c : cases) {
    ORVEX::Bidirectional_list items;
    for (const char *label : {"a", "b", "c", "d"}) items.append(new ORVEX::Item_string(label));
    TQXAutoContainerListBox list;
    list.set_multi_select(true);
    list.bind_to(&items);
    for (const int row : c.highlighted) list.set_selected(row, true);
    if (c.to_first)
      list.move_selected_to_first();
    else
      list.move_selected_to_last();
    // Order is read from the container and shown from the list's rows. Both are compared, since a
    // move that changed the container without refilling the list would pass on the first alone.
    std::string order, shown;
    for (std::uint32_t i = 0; i < items.count(); ++i) {
      std::string label;
      items.get_at(i)->append_to_string(label);
      order += label;
    }
    for (int row = 0; row < list.count(); ++row) shown += list.item(row);
    EXPECT_EQ(order, c.order) << c.to_first << " " << c.highlighted.size();
    EXPECT_EQ(shown, c.order) << "the list shows the new order";
    // A move must neither lose the item nor leave a second copy behind.
    EXPECT_EQ(items.count(), 4u);
  }
  // Without a container the move has nothing to act on and must return quietly.
  TQXAutoContainerListBox unbound;
  unbound.move_selected_to_first();
  EXPECT_EQ(unbound.count(), 0);
}

// A temperature parameter over the caller's float, which must outlive it: edits made through the
// bar land in that variable. It shows one decimal, and 20 is the value that the clear button
// brings back.
ORVEX::Valid_float32 temperature(float &value) {
  return ORVEX::Valid_float32(value, 0x0100, "tmax", 1, 20.0f, -10, 40, -50, 60, nullptr, "Maximum temperature",
                              nullptr);
}

TEST_F(Bound, FloatBarShowsOtherUnitsWithoutChangingTheStoredValue) {
  float celsius = 100;
  auto parameter = temperature(celsius);
  // The final 0 ends the list, which leaves two units to choose from. That is enough for the bar
  // to show the combo box in place of the plain label.
  static const std::uint32_t alternatives[] = {0x0100, 0x8100, 0};
  parameter.set_alt_units_codes(alternatives);
  TAutoFloat32EditBar bar;
  bar.bind_to(&parameter, nullptr);
  EXPECT_EQ(bar.Description_label(), "Maximum temperature");
  EXPECT_TRUE(bar.units_combobox.visible());
  EXPECT_FALSE(bar.units_label.visible());
  EXPECT_FALSE(bar.help_button.visible());
  EXPECT_EQ(bar.edit_field.text(), "100.0");

  bar.units_combobox.choose(1);  // Fahrenheit
  // Choosing units is a matter of display only: 100 * 9 / 5 + 32 = 212 appears in the edit while
  // the variable keeps 100.
  EXPECT_FLOAT_EQ(celsius, 100.0f);
  EXPECT_EQ(bar.edit_field.text(), "212.0");

  // A number typed in the shown units is stored in the stored units.
  bar.edit_field.set_text("32");
  // The bar converts and stores when the field is left, so this step is needed before the variable
  // is checked. 32 in the shown units is 0 in the stored ones; the tolerance allows for float
  // rounding.
  bar.edit_field.simulate_exit();
  EXPECT_NEAR(celsius, 0.0f, 1e-4);

  // Clearing restores the default in the stored units, 20, but keeps the units chosen for display:
  // 20 * 9 / 5 + 32 = 68.
  bar.clear_button_clicked();
  EXPECT_FLOAT_EQ(celsius, 20.0f);
  EXPECT_EQ(bar.edit_field.text(), "68.0");
}

TEST_F(Bound, FloatBarWithOneUnitShowsTheLabelAndTheStatusMark) {
  // 80 lies above both upper limits given in temperature, so the mark cannot be the good one.
  float value = 80;  // beyond the warning range
  auto parameter = temperature(value);
  // A single unit leaves nothing to choose, so the bar shows the label and hides the combo box.
  static const std::uint32_t one[] = {0x0100, 0};
  parameter.set_alt_units_codes(one);
  TAutoFloat32EditBar bar;
  bar.bind_to(&parameter, "help.htm");
  EXPECT_FALSE(bar.units_combobox.visible());
  EXPECT_TRUE(bar.units_label.visible());
  // A given help reference is enough to show the button; whether the page exists matters only when
  // it is clicked.
  EXPECT_TRUE(bar.help_button.visible());
  EXPECT_EQ(bar.status_LED.shown_status(), parameter.get_status());
  EXPECT_NE(bar.status_LED.shown_status(), ORVEX::good_status);
}

TEST_F(Bound, StatusMarksAndGems) {
  TAutoValidStatusLED led;
  // Unbound, the mark reports the status as unavailable instead of good.
  EXPECT_EQ(led.shown_status(), ORVEX::unavailable_status);
  ORVEX::Validation_status status = ORVEX::good_status;
  led.bind_to(&status, nullptr);
  EXPECT_EQ(led.shown_status(), ORVEX::good_status);

  TAutoGem gem;
  gem.set_status(ORVEX::disabled_status);
  EXPECT_EQ(gem.GetGemType(), Saphire);
  gem.set_status(ORVEX::ready_status);
  EXPECT_EQ(gem.GetGemType(), Emerald);
  gem.SetGemType(Topaz);
  // The picture's number is the gem's base plus the setting, so setting 0 lays bare Topaz's base,
  // 4081.
  gem.SetSetting(0);
  EXPECT_EQ(gem.bitmap(), 4081);
}

TEST_F(Bound, ColourRampRunsThroughItsThreeColours) {
  TAutoColorSelectorButton button;
  // 100 columns make two halves of 50, the second starting exactly on the middle colour at column
  // 50.
  const auto columns = button.column_colors(100);
  ASSERT_EQ(columns.size(), 100u);
  EXPECT_EQ(columns[0], forms::clRed);
  EXPECT_EQ(columns[50], forms::clYellow);
  // Red towards yellow: green rises by twice (255 / 100) per column.
  EXPECT_EQ(forms::green_of(columns[49]), 49 * 4);
  // The step is 255 / 100 = 2, doubled to 4. Column 99 is 49 steps past yellow, so red has come
  // down to 255 - 196 = 59 and not to 0: the ramp stops short of its last colour.
  EXPECT_EQ(forms::red_of(columns[99]), 255 - 49 * 4);
  // A single column has no room for a ramp and takes the first colour.
  EXPECT_EQ(button.column_colors(1), std::vector<forms::Color>{forms::clRed});
  forms::Color one = forms::clLime;
  // Binding one colour turns the ramp off: each column gets that same colour.
  button.bind_to(&one, nullptr);
  EXPECT_EQ(button.column_colors(3), std::vector<forms::Color>(3, forms::clLime));
}

TEST_F(Bound, MonthLabelEndsAtTheYearsLastColumn) {
  TAutoMonthLabel label;
  EXPECT_EQ(label.month_ends().back(), 366);
  label.set_leap_year(true);
  EXPECT_EQ(label.month_ends().back(), 365);
}

// ---- Calendar form and date button

TEST_F(Bound, DateButtonShowsItsDateAndEditsItInTheCalendar) {
  TAutoDateButton button;
  button.click();  // unbound: nothing happens, no dialog
  Date date;
  button.bind_to(&date, "Sowing", true, nullptr);
  // A default date has code 0, which stands for no date, and the caption says so.
  EXPECT_EQ(button.caption(), "Date omitted");

  // Changed after binding, so the button still shows the old caption; the calendar reads the
  // variable itself and opens on 7 March.
  date.set_YMD(2005, 3, 7);
  forms::Dialog_script script;
  // Queued before the click, because click does not return until the modal calendar has closed.
  // The cast makes the test fail if another kind of form appears.
  script.expect_form([](forms::Form &form) {
    auto &calendar = dynamic_cast<TAutoCalendar_form &>(form);
    EXPECT_EQ(calendar.caption(), "Sowing");
    // The bracket holds the day of the year: 31 + 28 + 7 = 66.
    EXPECT_EQ(calendar.date_text_output.text(), "2005 March 7(066)");
    // The buttons count from 0, so 3 is April. The day of the month stays 7, which makes it day 31
    // + 28 + 31 + 7 = 97.
    calendar.month_buttons[3]->click();  // April
    calendar.ok_button.click();
  });
  button.click();
  EXPECT_EQ(date.get_month(), 4);
  EXPECT_EQ(date.get_DOM(), 7);
  EXPECT_EQ(button.caption(), "2005 April 7(097)");
}

TEST_F(Bound, DateButtonRaisesItsClickAfterTheCalendarOnlyWhenAsked) {
  for (const bool after : {false, true}) {
    TAutoDateButton button;
    // Day 10 of 2003 is 10 January. February keeps the 10, so the new day is 31 + 10 = 41 and the
    // code 2003041.
    Date date(2003, 10);
    button.bind_to(&date, "Distinguished date", false, nullptr);
    button.set_profile(after ? report_format_editor_bar_profile : package_bar_profile);
    std::int32_t seen = -1;
    button.on_click = [&] { seen = date.code(); };
    forms::Dialog_script script;
    script.expect_form([](forms::Form &form) {
      auto &calendar = dynamic_cast<TAutoCalendar_form &>(form);
      calendar.month_buttons[1]->click();  // February
      calendar.ok_button.click();
    });
    button.click();
    // The handler sees the date the calendar set.
    EXPECT_EQ(seen, after ? 2003041 : -1) << after;
  }
}

TEST_F(Bound, CalendarClampsTheDayCancelRestoresNoDateEmpties) {
  Date date;
  // The 31st is chosen because February has no such day: the date falls back to the 28th, day 31 +
  // 28 = 59.
  date.set_YMD(2001, 1, 31);
  const std::int32_t saved = date.code();
  TAutoCalendar_form form;
  form.bind_to(&date, "Date", false, nullptr);
  EXPECT_FALSE(form.nodate_button.visible());
  form.select_month(2);  // 31 January to February: its last day
  EXPECT_EQ(date.code(), 2001059);
  // A century step changes the year alone; the day of the year stays at 59.
  form.century_updown.click(forms::Up_down_direction::up);
  EXPECT_EQ(date.get_year(), 2101);
  EXPECT_EQ(date.get_DOY(), 59);
  // Typing must not move the date yet, since a half-typed year such as "19" would otherwise be
  // taken as a year of its own.
  form.year_intedit.set_text("1999");
  EXPECT_EQ(date.get_year(), 2101);  // the year edit acts when left
  form.year_intedit.simulate_exit();
  EXPECT_EQ(date.get_year(), 1999);
  forms::Dialog_script script;
  script.expect_form([&](forms::Form &) { form.cancel_button.click(); });
  EXPECT_EQ(form.show_modal(), forms::Modal_result::cancel);
  // The month, century and year were all changed before show_modal, yet Cancel undoes them too:
  // the copy it restores dates from bind_to, not from the opening of the dialog.
  EXPECT_EQ(date.code(), saved);
  // Cancel leaves the date as the calendar found it, whatever was clicked;
  // an empty date stays empty (no today written into it).
  const struct {
    const char *what;
    std::int32_t opened_on;
    bool allow_no_date;
    void (*click)(TAutoCalendar_form &);
  } cancels[] = {
      {"a date, today clicked", 2001031, false, [](TAutoCalendar_form &f) { f.today_button.click(); }},
      {"an empty date", 0, true, [](TAutoCalendar_form &) {}},
      {"an empty date, no date needed", 0, false, [](TAutoCalendar_form &) {}},
      {"an empty date, today clicked", 0, true, [](TAutoCalendar_form &f) { f.today_button.click(); }},
  };
  for (const auto &c : cancels) {
    SCOPED_TRACE(c.what);
    Date opened(c.opened_on);
    TAutoCalendar_form calendar;
    calendar.bind_to(&opened, "Date", c.allow_no_date, nullptr);
    script.expect_form([&](forms::Form &) {
      c.click(calendar);
      calendar.cancel_button.click();
    });
    EXPECT_EQ(calendar.show_modal(), forms::Modal_result::cancel);
    EXPECT_EQ(opened.code(), c.opened_on);
    if (c.opened_on == 0) {
      EXPECT_EQ(opened.text_str(), "Date omitted");
    }
  }

  TAutoCalendar_form empty;
  empty.bind_to(&date, "Date", true, nullptr);
  EXPECT_TRUE(empty.nodate_button.visible());
  // The date holds a real day again after the Cancel above, so code 0 afterwards is the work of
  // this button. It closes the dialog with its own result, no, which callers can tell from ok and
  // cancel.
  script.expect_form([&](forms::Form &) { empty.nodate_button.click(); });
  EXPECT_EQ(empty.show_modal(), forms::Modal_result::no);
  EXPECT_EQ(date.code(), 0);
  EXPECT_EQ(date.text_str(), "Date omitted");
}

TEST_F(Bound, RelativeDatesHideTheYearControls) {
  // The code is year * 1000 + day, so 5 carries no calendar year. The calendar treats this date as
  // relative: the year edit, the digit steppers and the today button have no use and are hidden,
  // and a hint is given instead.
  Date date(5);
  date.format(83, 0x184, '/', false);
  TAutoCalendar_form form;
  form.bind_to(&date, "Relative", false, nullptr);
  EXPECT_FALSE(form.year_intedit.visible());
  EXPECT_FALSE(form.digits_panel.visible());
  EXPECT_FALSE(form.today_button.visible());
  EXPECT_FALSE(form.hint().empty());
}

// ---- Files

class File_bar : public Bound {
protected:
  // The folder carries the process id, so test runs at the same time do not share files. The
  // environment must be set before a program starts, as the child process inherits it; the last
  // argument 1 replaces a value already there.
  void SetUp() override {
    folder = fs::temp_directory_path() / ("plexadane_files_" + std::to_string(::getpid()));
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "soil.sil") << "x";
    record = folder / "arguments.txt";
    setenv("PLEXADANE_RECORD", record.c_str(), 1);
    // No program is associated with any file type: files open with xdg-open.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
      setenv(name, (folder / "desktop").c_str(), 1);
    // program_starter answers a reference to one global function object, so the present one is
    // kept before it is overwritten.
    kept_starter = program_starter();
    program_starter() = [this](const std::vector<std::string> &argv) {
      // Noted before the swap below, so the tests see what the control asked for, "xdg-open"
      // included, and also a start that then fails.
      started.push_back(argv);
      // Viewers go to the stand-in, which records what it was given.
      std::vector<std::string> run = argv;
      if (run[0] == "xdg-open") run[0] = std::string(TESTDATA_DIR) + "/record_arguments";
      // The answer is whether the process could be run; a missing program gives false, which is
      // what the bar's failure message depends on.
      return platform::os::run_process(run).has_value();
    };
  }
  // The starter is put back because the replacement captures this fixture and would outlive it;
  // the folder goes only after that.
  void TearDown() override {
    program_starter() = kept_starter;
    fs::remove_all(folder);
  }
  std::vector<std::string> recorded() const {
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path folder, record;
  Program_starter kept_starter;
  std::vector<std::vector<std::string>> started;
};

TEST_F(File_bar, StatusColoursFollowTheFile) {
  // The file's type brings the mask and a description; bound without a caption, the bar takes
  // "Soil file" from here.
  ORVEX::Smart_file_name file((folder / "soil.sil").string(), {{"*.sil", "Soil file"}});
  TAutoFileEditBar bar;
  bar.bind_to(&file, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(bar.Label(), "Soil file");
  EXPECT_FALSE(bar.help_button.visible());
  EXPECT_EQ(bar.label.color(), file_status_look(ORVEX::good_status).color);
  EXPECT_EQ(bar.filename_edit.text(), file.text());
  bar.cancel_button_clicked();
  EXPECT_EQ(bar.filename_edit.text(), "(Currently not selected)");
  // In the default profile the cleared text is treated like any name, so a status is computed for
  // it and the colour turns to that of an unavailable file.
  EXPECT_EQ(bar.label.color(), forms::rgb(27, 170, 255));
  EXPECT_EQ(bar.label.hint(), "File status unavailable.");
}

TEST_F(File_bar, ATypedNameGoesIntoTheFileNameOnLeavingTheField) {
  ORVEX::Smart_file_name file("old.sil");
  TAutoFileEditBar bar;
  bar.bind_to(&file, "Soil", nullptr, nullptr, nullptr);
  bar.filename_edit.set_text((folder / "soil.sil").string());
  EXPECT_EQ(file.text(), "old.sil");
  // Leaving the field is what carries the typed name into the bound one; until then the old name
  // stands.
  bar.filename_edit.simulate_exit();
  EXPECT_EQ(file.text(), (folder / "soil.sil").string());
}

TEST_F(File_bar, NamesToggleBetweenRelativeAndAbsolute) {
  const fs::path kept = fs::current_path();
  // A relative name is relative to the current folder: seen from "sub" the file is one level up,
  // "../soil.sil". The second click turns it back into the full name.
  fs::current_path(folder / "sub");
  ORVEX::Smart_file_name file((folder / "soil.sil").string());
  TAutoFileEditBar bar;
  bar.bind_to(&file, "Soil", nullptr, nullptr, "help.htm");
  EXPECT_TRUE(bar.help_button.visible());
  bar.relative_button_clicked();
  EXPECT_EQ(file.text(), "../soil.sil");
  EXPECT_EQ(bar.filename_edit.text(), "../soil.sil");
  bar.relative_button_clicked();
  EXPECT_EQ(file.text(), (folder / "soil.sil").string());
  // Working out the names must not leave the process in another folder, which would change the
  // meaning of other relative names.
  EXPECT_EQ(fs::current_path(), folder / "sub");
  // Put back before TearDown, which deletes the folder the process is standing in here.
  fs::current_path(kept);
}

TEST_F(File_bar, ABareChosenNameGoesIntoTheBarsFolder) {
  // The bar remembers the current folder when it is created, so the folder is switched just for
  // that and restored at once. The bare "soil.sil" chosen below can then only be completed from
  // the bar's own memory.
  const fs::path kept = fs::current_path();
  fs::current_path(folder);
  TAutoFileEditBar bar;  // its folder: the current one at creation
  fs::current_path(kept);
  ORVEX::Smart_file_name file("old.sil");
  bar.bind_to(&file, "Soil", nullptr, nullptr, nullptr);
  forms::Dialog_script script;
  script.expect_open({"soil.sil"});
  bar.filename_button_clicked();
  EXPECT_EQ(file.text(), (folder / "soil.sil").string());
  EXPECT_EQ(bar.label.color(), file_status_look(ORVEX::good_status).color);
}

TEST_F(File_bar, EditAndViewStartProgramsWithExactArguments) {
  ORVEX::Smart_file_name file((folder / "soil.sil").string());
  TAutoFileEditBar bar;
  bar.bind_to(&file, "Soil", nullptr, nullptr, nullptr);
  const std::string editor = std::string(TESTDATA_DIR) + "/record_arguments";
  // The options are split like a command line: the quotes make "a b" a single argument and are
  // themselves removed. The file name goes first, before the options.
  bar.set_editor(editor.c_str(), "--line 3 \"a b\"");
  EXPECT_TRUE(bar.edit_button.visible());
  bar.edit_button_clicked();
  EXPECT_EQ(recorded(), (std::vector<std::string>{file.text(), "--line", "3", "a b"}));

  // Without an editor the button disappears, but the edit step still works and opens the file by
  // its association.
  bar.set_editor(nullptr, nullptr);
  EXPECT_FALSE(bar.edit_button.visible());
  bar.edit_button_clicked();  // by association
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", file.text()}));
  EXPECT_EQ(recorded(), (std::vector<std::string>{file.text()}));

  TAutoViewFileButton view;
  // A viewer that is given but does not exist is passed over for the association, so the file is
  // shown anyway; an existing one is started with the file as its only argument.
  const std::string missing_viewer = (folder / "no_viewer").string();
  view.bind_to(file.c_str(), nullptr, nullptr, missing_viewer.c_str());
  view.click();  // a viewer that does not exist: the association
  EXPECT_EQ(started.back(), (std::vector<std::string>{"xdg-open", file.text()}));
  TAutoViewFileButton with_viewer;
  with_viewer.bind_to(file.c_str(), nullptr, nullptr, editor.c_str());
  with_viewer.click();
  EXPECT_EQ(started.back(), (std::vector<std::string>{editor, file.text()}));
}

TEST_F(File_bar, NumberBarHelpOpensWebAddressesOnlyInTheEditorsProfile) {
  const std::string page = (folder / "page.htm").string();
  std::ofstream(page) << "<html></html>";
  struct Case {
    const Bar_profile *profile;
    std::string URL;
    bool opens;
  };
  // An existing page opens under either profile, and its anchor is ignored in the test for
  // existence. A web address opens only under the editor's profile, in lower or upper case. A
  // missing local page opens nowhere.
  const Case cases[] = {
      {&package_bar_profile, page + "#anchor", true},
      {&package_bar_profile, "http://example.org/help.htm", false},
      {&report_format_editor_bar_profile, page, true},
      {&report_format_editor_bar_profile, "http://example.org/help.htm", true},
      {&report_format_editor_bar_profile, "HTTP://EXAMPLE.ORG/HELP.HTM", true},
      {&report_format_editor_bar_profile, (folder / "missing.htm").string(), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.URL);
    started.clear();
    std::int16_t value = 1;
    float number = 1;
    TAutoInt16EditBar int_bar;
    TAutoFloat32EditBar float_bar;
    int_bar.set_profile(*c.profile);
    float_bar.set_profile(*c.profile);
    int_bar.bind_to(&value, c.URL.c_str());
    float_bar.bind_to(&number, 2, c.URL.c_str());
    EXPECT_TRUE(int_bar.help_button.visible());
    int_bar.help_button_click();
    float_bar.help_button_click();
    // Both bars are clicked, so an opening case counts two starts. The starter swapped in by SetUp
    // takes them, and no browser is run.
    EXPECT_EQ(started.size(), c.opens ? 2u : 0u);
  }
  std::int16_t value = 1;
  TAutoInt16EditBar without_help;
  without_help.set_profile(report_format_editor_bar_profile);
  without_help.bind_to(&value, nullptr);
  EXPECT_FALSE(without_help.help_button.visible());
}

TEST_F(File_bar, EditorsProfileClearsToAPlaceholderThatSelectsNoFile) {
  ORVEX::Smart_file_name file((folder / "soil.sil").string());
  TAutoFileEditBar bar;
  bar.set_profile(report_format_editor_bar_profile);
  bar.bind_to(&file, "Soil", nullptr, nullptr, nullptr);
  // Kept to show that clearing leaves the colour alone: a text beginning with "<" counts as no
  // file, so no new status is worked out.
  const forms::Color good = bar.label.color();
  int changes = 0;
  // Attached before the clearing, so the count of 0 covers that step as well as the four calls
  // after it.
  bar.OnChange = [&changes] { ++changes; };
  bar.set_editor((std::string(TESTDATA_DIR) + "/record_arguments").c_str(), "");
  bar.cancel_button_clicked();
  EXPECT_EQ(bar.filename_edit.text(), "<Currently not selected>");
  EXPECT_EQ(bar.label.color(), good);  // no status computed for the placeholder
  bar.edit_button_clicked();
  bar.relative_button_clicked();
  bar.file_name_changed();
  bar.filename_edit.simulate_exit();
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(changes, 0);
  // The placeholder really is stored in the bound name; code that uses the name must know that it
  // stands for no file.
  EXPECT_EQ(file.text(), "<Currently not selected>");
}

TEST_F(File_bar, DroppedFilesLeaveTheLastOneBound) {
  const std::vector<std::string> files{(folder / "a.sil").string(), (folder / "b.sil").string(),
                                       (folder / "c.sil").string()};
  ORVEX::Smart_file_name file("old.sil");
  TAutoFileEditBar bar;
  bar.set_profile(report_format_editor_bar_profile);
  bar.bind_to(&file, "Soil", nullptr, nullptr, nullptr);
  // None of the three files exists: a dropped name is taken as it is. Each in turn becomes the
  // bound name, so the last one stays.
  bar.on_drop_files.raise(files);
  EXPECT_EQ(file.text(), files[2]);
  EXPECT_EQ(bar.filename_edit.text(), files[2]);
  // With no name bound the dropped file still reaches the edit's text, and nothing else.
  TAutoFileEditBar unbound;
  unbound.set_profile(report_format_editor_bar_profile);
  unbound.on_drop_files.raise(files);
  EXPECT_EQ(unbound.filename_edit.text(), files[2]);
}

TEST_F(File_bar, BiomatterProfileReplacesOnlyThePanelsCaptionPlaceholder) {
  ORVEX::Smart_file_name file((folder / "dairy.VD_biomatter").string(),
                              {ORVEX::File_type{"*.VD_biomatter", "Verdano Biomatter"}});
  TAutoFileEditBar designed;
  designed.set_profile(biomatter_editor_bar_profile);
  // set_Label writes the label and the panel alike. This profile looks for the panel's placeholder
  // "caption", so "label" counts as a real design caption and is kept.
  designed.set_Label("label");  // the selector's design caption
  designed.bind_to(&file, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(designed.panel_caption.caption(), "label");
  TAutoFileEditBar placeholder;  // left at "caption"
  placeholder.set_profile(biomatter_editor_bar_profile);
  placeholder.bind_to(&file, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(placeholder.panel_caption.caption(), "Verdano Biomatter");
  TAutoFileEditBar labelled;
  labelled.set_profile(biomatter_editor_bar_profile);
  // A caption given to bind_to wins over both the placeholder and the file type's description.
  labelled.bind_to(&file, "Manure", nullptr, nullptr, nullptr);
  EXPECT_EQ(labelled.panel_caption.caption(), "Manure");
}

TEST_F(File_bar, BiomatterProfileClearsDropsAndBrowsesInTheBarsFolder) {
  ORVEX::Smart_file_name file((folder / "sub" / "dairy.VD_biomatter").string());
  TAutoFileEditBar bar;
  bar.set_profile(biomatter_editor_bar_profile);
  bar.bind_to(&file, nullptr, nullptr, nullptr, nullptr);
  // The folder set here is where the file dialog must open, although the bound name has just been
  // cleared and offers none.
  bar.set_directory((folder / "sub").string());
  bar.cancel_button_clicked();
  EXPECT_EQ(bar.filename_edit.text(), "<Currently not selected>");
  forms::Dialog_script script;
  script.expect(forms::Dialog_request::Kind::open_file, [&](const forms::Dialog_request &request) {
    // The dialog must get an empty name, not the placeholder, which would look like a file to
    // open.
    EXPECT_EQ(request.file->file_name, "");
    EXPECT_EQ(request.file->initial_folder, (folder / "sub").string());
    return forms::Dialog_answer{forms::Modal_result::cancel, {}};
  });
  bar.filename_button_clicked();
  const std::vector<std::string> files{(folder / "a.VD_biomatter").string(), (folder / "b.VD_biomatter").string(),
                                       (folder / "c.VD_biomatter").string()};
  bar.on_drop_files.raise(files);
  EXPECT_EQ(file.text(), files[2]);
  EXPECT_EQ(bar.filename_edit.text(), files[2]);
}

TEST_F(File_bar, BiomatterProfileTellsAnEditorThatCannotStart) {
  ORVEX::Smart_file_name file((folder / "soil.sil").string());
  TAutoFileEditBar bar;
  bar.set_profile(biomatter_editor_bar_profile);
  bar.bind_to(&file, nullptr, nullptr, nullptr, nullptr);
  const std::string missing = (folder / "no_such_editor").string();
  // A full path that was never created: the bar tries to start it, the starter answers false, and
  // this profile then tells the user with both the editor and the file in the message.
  bar.set_editor(missing.c_str(), "");
  forms::Dialog_script script;
  script.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
    EXPECT_NE(request.text.find(missing), std::string::npos) << request.text;
    EXPECT_NE(request.text.find("soil.sil"), std::string::npos) << request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  bar.edit_button_clicked();
  // The failed attempt is listed too, as the starter notes a call before running it; one entry
  // shows that the bar did not try again.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{missing, file.text()}));
}

TEST_F(File_bar, AnEditorNotPartOfThisSuiteIsSaidWhileMissingAndStartedOnceInstalled) {
  ORVEX::Smart_file_name file((folder / "default.vd_output_options").string());
  TAutoFileEditBar bar;
  bar.bind_to(&file, nullptr, nullptr, nullptr, nullptr);
  const std::string ostravine = (folder / "Verdano/Ostravine.exe").string();
  // The name ends in ".exe", but the bar looks for the program without it, as the path in the
  // message shows.
  bar.set_editor(ostravine.c_str(), "");
  forms::Dialog_script script;
  script.expect_message(forms::Modal_result::ok);
  bar.edit_button_clicked();
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].text, "The output manager Ostravine is not part of this suite: it is not installed as " +
                                     (folder / "Verdano/Ostravine").string() + ".");
  // The missing editor is noticed beforehand, so the starter is not called at all, unlike a start
  // that is tried and fails.
  EXPECT_TRUE(started.empty());
  std::filesystem::create_directories(folder / "Verdano");
  // Creating the file without ".exe" is all that changes between the two clicks. The second one
  // starts the editor under the name given to set_editor, ending included, and shows no further
  // message.
  std::ofstream(folder / "Verdano/Ostravine") << "#!/bin/sh\n";
  bar.edit_button_clicked();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{ostravine, file.text()}));
}

TEST_F(Bound, BiomatterNumberBarShowsItsUnitsLabelWhateverTheCode) {
  float nitrogen = 1.6f;
  // The units text is given in words here, so it must be shown unchanged whichever code comes with
  // it, zero included.
  for (std::uint32_t code : {0u, 3u, 0x0014u}) {
    ORVEX::Valid_float32 number(nitrogen, code, "nitrogen", 3, 0.03f, 0, 5, 0, 100, "%",
                                "Nitrogen percent of dry weight biomass", nullptr);
    TAutoFloat32EditBar bar;
    bar.set_profile(biomatter_editor_bar_profile);
    bar.bind_to(&number, nullptr);
    EXPECT_EQ(bar.panel_units.caption(), "%") << code;
    EXPECT_EQ(bar.panel_caption.caption(), "Nitrogen percent of dry weight biomass");
    EXPECT_FALSE(bar.help_button.visible());
  }
}

TEST_F(Bound, EditorsProfileShowsCaptionAndUnitsInPanels) {
  std::int16_t days = 1;
  float metres = 1.5f;
  ORVEX::Valid_int16 steps(days, "steps", 1, 1, 365, 0, 366, "Days", "Output frequency", nullptr);
  ORVEX::Valid_float32 depth(metres, 0, "depth", 2, 0.0f, 0.0f, 10.0f, 0.0f, 10.0f, "m", "Depth", nullptr);
  for (const Bar_profile *profile : {&package_bar_profile, &report_format_editor_bar_profile}) {
    const bool panels = profile == &report_format_editor_bar_profile;
    SCOPED_TRACE(panels ? "editor's profile" : "package");
    TAutoInt16EditBar int_bar;
    int_bar.set_profile(*profile);
    int_bar.bind_to(&steps, nullptr);
    TAutoFloat32EditBar float_bar;
    float_bar.set_profile(*profile);
    float_bar.bind_to(&depth, nullptr);
    EXPECT_EQ(int_bar.Description_label(), "Output frequency");
    EXPECT_EQ(int_bar.panel_caption.caption(), "Output frequency");
    EXPECT_EQ(int_bar.panel_units.caption(), "Days");
    EXPECT_EQ(float_bar.panel_caption.caption(), "Depth");
    EXPECT_EQ(float_bar.Units_label(), "m");
    // Text goes into labels and panels under both profiles, and the profile decides only which of
    // them can be seen. That is why the captions are checked without regard to the profile and the
    // visibility with it.
    EXPECT_EQ(float_bar.panel_units.caption(), "m");
    EXPECT_EQ(float_bar.panel_units.hint(), "m");
    for (forms::Control *panel :
         {&int_bar.panel_caption, &int_bar.panel_units, &float_bar.panel_caption, &float_bar.panel_units})
      EXPECT_EQ(panel->visible(), panels) << panel->name();
    for (forms::Control *label :
         {&int_bar.description_label, &int_bar.units_label, &float_bar.description_label, &float_bar.units_label})
      EXPECT_EQ(label->visible(), !panels) << label->name();
    // Changed after binding, to show that the setter keeps the label and the panel in step and not
    // just bind_to.
    float_bar.set_Units_label("cm");
    EXPECT_EQ(float_bar.units_label.caption(), "cm");
    EXPECT_EQ(float_bar.panel_units.caption(), "cm");
  }
}

TEST_F(File_bar, EditorsProfileShowsTheStatusInTheCaptionPanel) {
  ORVEX::Smart_file_name file((folder / "soil.sil").string());
  TAutoFileEditBar bar;
  bar.set_profile(report_format_editor_bar_profile);
  bar.bind_to(&file, "Soil", nullptr, nullptr, nullptr);
  EXPECT_TRUE(bar.panel_caption.visible());
  EXPECT_FALSE(bar.label.visible());
  EXPECT_EQ(bar.panel_caption.caption(), "Soil");
  EXPECT_EQ(bar.filename_button.caption(), "Select");
  EXPECT_EQ(bar.panel_caption.color(), file_status_look(ORVEX::good_status).color);
  EXPECT_EQ(bar.panel_caption.hint(), "File is good.");
  // The name is changed behind the bar, which learns of it only through Update and then works out
  // the status anew.
  file.set((folder / "gone.sil").string());
  bar.Update();
  EXPECT_EQ(bar.panel_caption.color(), file_status_look(ORVEX::unavailable_status).color);
  // The placeholder: the status shown stays what the bar's status byte holds.
  ORVEX::Validation_status status = ORVEX::warning_status;
  // With a status of the caller's own the bar shows that one: the name still points at the missing
  // file, yet the hint is the warning's.
  bar.bind_to(&file, "Soil", nullptr, &status, nullptr);
  EXPECT_EQ(bar.panel_caption.hint(), file_status_look(ORVEX::warning_status).hint);
  bar.cancel_button_clicked();
  // Cleared, the bar works out no status, but Update still reads the caller's variable, so the new
  // error shows.
  status = ORVEX::error_status;
  bar.Update();
  EXPECT_EQ(bar.panel_caption.hint(), "File error, or contains invalid data.");
}

TEST_F(File_bar, EditorsProfileOffersNoPlaceholderInTheDialog) {
  ORVEX::Smart_file_name file((folder / "soil.sil").string());
  TAutoFileEditBar bar;
  bar.set_profile(report_format_editor_bar_profile);
  bar.bind_to(&file, "Soil", nullptr, nullptr, nullptr);
  bar.cancel_button_clicked();
  forms::Dialog_script script;
  script.expect(forms::Dialog_request::Kind::open_file, [&](const forms::Dialog_request &request) {
    EXPECT_EQ(request.file->file_name, "");
    return forms::Dialog_answer{forms::Modal_result::ok, {(folder / "soil.sil").string()}};
  });
  bar.filename_button_clicked();
  // The chosen file replaces the placeholder, and with a real name bound the status is worked out
  // again.
  EXPECT_EQ(file.text(), (folder / "soil.sil").string());
  EXPECT_EQ(bar.panel_caption.color(), file_status_look(ORVEX::good_status).color);
}

TEST_F(Bound, EditorsIntegerBarShowsABareVariableOnUpdate) {
  for (const Bar_profile *profile : {&package_bar_profile, &report_format_editor_bar_profile}) {
    std::int16_t value = 3;
    TAutoInt16EditBar bar;
    bar.set_profile(*profile);
    bar.bind_to(&value, nullptr);
    // Changed behind the bar. No validated number is bound, so the default profile's Update leaves
    // the edit at "3", while the editor's shows 7.
    value = 7;
    bar.Update();
    EXPECT_EQ(bar.edit_field.text(), profile == &report_format_editor_bar_profile ? "7" : "3");
  }
}

TEST_F(File_bar, EditorsProfileEditsTheTypedNameThenRunsTheChangeStep) {
  std::ofstream(folder / "typed.sil") << "y";
  const std::string editor = std::string(TESTDATA_DIR) + "/record_arguments";
  for (const Bar_profile *profile : {&package_bar_profile, &report_format_editor_bar_profile}) {
    const bool editors = profile == &report_format_editor_bar_profile;
    SCOPED_TRACE(editors ? "editor's profile" : "package");
    started.clear();
    ORVEX::Smart_file_name file((folder / "soil.sil").string());
    TAutoFileEditBar bar;
    bar.set_profile(*profile);
    bar.bind_to(&file, "Soil", nullptr, nullptr, nullptr);
    bar.set_editor(editor.c_str(), "");
    int changes = 0;
    bar.OnChange = [&changes] { ++changes; };
    // The field is not left, so the bound name is still soil.sil when the edit button is clicked.
    // The default profile edits that file; the editor's first takes the typed name and, after the
    // start, raises OnChange once.
    bar.filename_edit.set_text((folder / "typed.sil").string());  // typed, the field not left
    bar.edit_button_clicked();
    ASSERT_EQ(started.size(), 1u);
    const std::string edited = editors ? (folder / "typed.sil").string() : (folder / "soil.sil").string();
    EXPECT_EQ(started[0], (std::vector<std::string>{editor, edited}));
    EXPECT_EQ(file.text(), edited);
    EXPECT_EQ(changes, editors ? 1 : 0);
  }
}

TEST_F(File_bar, ViewButtonRaisesItsClickBeforeOrAfterShowingTheFile) {
  const std::string name = (folder / "soil.sil").string();
  for (const Bar_profile *profile : {&package_bar_profile, &report_format_editor_bar_profile}) {
    const bool after = profile == &report_format_editor_bar_profile;
    started.clear();
    TAutoViewFileButton view;
    view.set_profile(*profile);
    view.bind_to(name.c_str(), nullptr, nullptr, nullptr);
    // 99 is no possible count here, so it would show that on_click was never raised. Otherwise the
    // handler sees 0 starts when it runs before the file is shown and 1 when it runs after.
    std::size_t started_at_click = 99;
    view.on_click = [&] { started_at_click = started.size(); };
    view.click();
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(started_at_click, after ? 1u : 0u);
  }
}

TEST_F(File_bar, ViewButtonGemTellsMissingOldAndCurrentFiles) {
  TAutoGem gem;
  // The file was written in SetUp, so its time lies between these two. It is newer than the first,
  // giving Emerald for current, and older than the second, giving Topaz for old.
  const Date_time_64 long_ago(1990001.5), far_ahead(2990001.5);
  TAutoViewFileButton current, old, missing;
  const std::string name = (folder / "soil.sil").string();
  // All three buttons share one gem, and each binding sets it at once, so it is checked before the
  // next button is bound.
  current.bind_to(name.c_str(), &long_ago, &gem, nullptr);
  EXPECT_EQ(gem.GetGemType(), Emerald);
  old.bind_to(name.c_str(), &far_ahead, &gem, nullptr);
  EXPECT_EQ(gem.GetGemType(), Topaz);
  missing.bind_to((name + ".gone").c_str(), &long_ago, &gem, nullptr);
  EXPECT_EQ(gem.GetGemType(), Ruby);
}

// ---- Newer package

TEST_F(Bound, QxControlsWriteEveryEditAtOnce) {
  std::string text = "a";
  TQXAutoStringEdit string_edit;
  string_edit.bind_to(&text);
  string_edit.set_text("typed");
  EXPECT_EQ(text, "typed");

  double precise = 0;
  TQXAutoFloatEdit float_edit;
  float_edit.bind_to(&precise, 3);
  float_edit.set_text("");
  float_edit.type("12a.3.4");
  EXPECT_DOUBLE_EQ(precise, 12.34);
  float_edit.set_text("");
  // An empty text is taken as typing in progress: it neither stores a zero nor is filled in again
  // by Update, so the user can clear the field and type a new number.
  EXPECT_DOUBLE_EQ(precise, 12.34);  // empty text stores nothing
  float_edit.Update();
  EXPECT_EQ(float_edit.text(), "");
  // The precision of 3 governs only how a bound number is shown; the number typed is stored with
  // all its digits.
  float_edit.set_text("0.123456789012");
  EXPECT_DOUBLE_EQ(precise, 0.123456789012);

  std::uint16_t count = 0;
  TQXAutoIntegerEdit integer_edit;
  // Radix 0 means decimal, the same as 10.
  integer_edit.bind_to(&count, 0);
  integer_edit.set_text("42");
  EXPECT_EQ(count, 42);
  count = 7;
  integer_edit.Update();
  EXPECT_EQ(integer_edit.text(), "7");
}

TEST_F(Bound, ParameterBarShowsCaptionValueUnitsAndStatus) {
  float depth = 5;
  static const ORVEX::Parameter_properties_literal properties{"depth", "d", "Rooting depth", "hint", nullptr, 0, "cm"};
  // 1 to 100 is the good range and 0 to 200 the outer one: 150 passes the first limit only and
  // gives a high warning, 300 passes both and gives a high error.
  static const ORVEX::Parameter_range range{1, 100, 0, 200};
  static const ORVEX::Parameter_format format(10, 1, 10);
  ORVEX::Parameter_number parameter(depth, properties, range, format);
  TQXAutoParameterEditBar bar;
  bar.bind_to(&parameter);
  EXPECT_EQ(bar.caption_label.caption(), "Rooting depth");
  EXPECT_EQ(bar.units_label.caption(), "cm");
  EXPECT_EQ(bar.value_edit.text(), "5.0");
  EXPECT_EQ(bar.status_LED.shown_status(), ORVEX::good_status);
  // Stored on the change itself, with the status mark following at once; no leaving of the field
  // is needed.
  bar.value_edit.set_text("150");
  EXPECT_FLOAT_EQ(depth, 150);
  EXPECT_EQ(bar.status_LED.shown_status(), ORVEX::warning_high_status);
  depth = 300;
  bar.Update();
  EXPECT_EQ(bar.value_edit.text(), "300.0");
  EXPECT_EQ(bar.status_LED.shown_status(), ORVEX::error_high_status);
}

}  // namespace
}  // namespace Plexadane

namespace Plexadane {
namespace {

TEST_F(Bound, FloatBarRefusesUnitsWithoutAConversion) {
  float celsius = 10;
  auto parameter = temperature(celsius);
  // Both units are offered, yet a temperature cannot be turned into a length. The choice is
  // refused: the parameter keeps its shown units, and number and text stay as they were.
  static const std::uint32_t unrelated[] = {0x0100, 0x2003, 0};  // degrees Celsius, kilometres
  parameter.set_alt_units_codes(unrelated);
  TAutoFloat32EditBar bar;
  bar.bind_to(&parameter, nullptr);
  ASSERT_EQ(bar.units_combobox.count(), 2);
  bar.units_combobox.choose(1);
  EXPECT_EQ(parameter.ref_shown_units_code().get(), 0x0100u);
  EXPECT_EQ(bar.edit_field.text(), "10.0");
  EXPECT_FLOAT_EQ(celsius, 10);
}

TEST_F(Bound, TreeViewFindsLevelsAlongTheFlatNodeOrder) {
  TAutoContainerTreeView tree;
  // Nodes are numbered in the order they are added here: Soil 0, Layers 1, Crop 2, Phenology 3.
  const int soil = tree.add_child(-1, "Soil");
  tree.add_child(soil, "Layers");
  const int crop = tree.add_child(-1, "Crop");
  tree.add_child(crop, "Phenology");
  EXPECT_TRUE(tree.focus_level_node({"Crop", "Phenology"}));
  EXPECT_EQ(tree.text(tree.focus_node()), "Phenology");
  // Soil is found at 0, and the search goes on along the flat sequence to Phenology at 3, though
  // that node belongs to Crop. Only the order counts, not the parentage. An empty path finds
  // nothing and answers false.
  EXPECT_TRUE(tree.focus_level_node({"Soil", "Phenology"}));
  EXPECT_EQ(tree.text(tree.focus_node()), "Phenology");
  EXPECT_FALSE(tree.focus_level_node({}));

  ORVEX::Item_string lonely("lonely");
  // Without level texts there is no node to hang the item under, so it is refused.
  EXPECT_FALSE(TAutoContainerTreeView().add_item(lonely, {}));
  ORVEX::Item_string stage("Anthesis");
  EXPECT_TRUE(tree.add_item(stage, {"Crop", "Phenology"}));
  // The new node is number 4, under Phenology at 3, the last level of its path.
  EXPECT_EQ(tree.text(4), "Anthesis");
  EXPECT_EQ(tree.parent_of(4), 3);
  // The node holds the item itself (its Item, a virtual base of the text).
  EXPECT_EQ(tree.data(4), static_cast<ORVEX::Item *>(&stage));
}

TEST_F(Bound, DateTimePickerCountsDaysFrom1899December30) {
  // The code is year * 1000 + day of year, so day 365 of 1899 is 31 December, one day after the
  // picker's zero.
  EXPECT_DOUBLE_EQ(TAutoDateTimePicker::picker_value_of(1899365), 1);  // 1899-12-31
  EXPECT_DOUBLE_EQ(TAutoDateTimePicker::picker_value_of(1900001), 2);
  EXPECT_DOUBLE_EQ(TAutoDateTimePicker::date_time_of(2), 1900001);
  // 29 February is day 31 + 29 = 60, and .5 is noon. 1 January 2000 is day 36526 of the picker, so
  // the shown value is 36526 + 59 + 0.5 = 36585.5, and writing it back gives the same code.
  Date_time_64 noon_leap_day(2000060.5);
  TAutoDateTimePicker picker;
  picker.bind_to_datetime(&noon_leap_day, nullptr);
  EXPECT_DOUBLE_EQ(picker.value(), 36585.5);  // 29 February 2000, 12:00
  picker.update_value();
  EXPECT_DOUBLE_EQ(noon_leap_day.get_datetime64(), 2000060.5);
  Date date(2001001);
  TAutoDateTimePicker date_picker;
  date_picker.bind_to_date(&date, nullptr);
  // Exit writes back and then updates the parent; this picker has none, which must do no harm.
  date_picker.Exit();
  EXPECT_EQ(date.code(), 2001001);
}

TEST_F(File_bar, SimulationDatabaseBarFindsTheDatabaseAndListsItsFiles) {
  const fs::path master = folder / "Simulation" / "Database";
  fs::create_directories(master);
  std::ofstream(master / "clay.sil") << "x";
  std::ofstream(master / "LOAM.SIL") << "x";
  std::ofstream(master / "notes.txt") << "x";
  const std::string master_text = master.string();
  const fs::path kept = fs::current_path();
  // The bar is created in another folder than the one the rest runs in, so its file list must find
  // the database by its full path.
  fs::current_path(folder / "sub");
  TAutoSimDatabaseFileEditBar bar;
  fs::current_path(kept);
  // The file does not exist, but its folder is the master database, and that alone settles the
  // choice.
  ORVEX::Smart_file_name file((master / "missing.sil").string(), {{"*.sil", "Soil file"}});
  bar.bind_to(&file, &master_text, nullptr, nullptr, {}, "Soil");
  EXPECT_EQ(bar.database_radiogroup.item_index(), 1);  // master even though the file is missing

  bar.database_radiogroup_onclick();  // the item shown, clicked again
  EXPECT_TRUE(bar.database_filelistbox.visible());
  // clay.sil and LOAM.SIL both match the mask of the file's type; notes.txt does not.
  ASSERT_EQ(bar.database_filelistbox.count(), 2);  // the mask ignores case
  bar.database_filelistbox.click_item(0);
  // A row set by code is not a click, so the bound name stays on clay.sil.
  bar.database_filelistbox.set_item_index(1);
  EXPECT_EQ(file.text(), (master / "clay.sil").string());
  EXPECT_EQ(bar.file_editbar.filename_edit.text(), file.text());
  EXPECT_EQ(fs::current_path(), kept);

  // No project folder was given, so the note takes the place of the file list. The choice "any
  // folder" hides the list too, under a note of its own.
  bar.database_radiogroup.click_item(2);  // no project database given
  EXPECT_TRUE(bar.no_database_note.visible());
  EXPECT_FALSE(bar.database_filelistbox.visible());
  bar.database_radiogroup.click_item(0);
  EXPECT_TRUE(bar.any_dir_note.visible());
  EXPECT_FALSE(bar.no_database_note.visible());
  EXPECT_FALSE(bar.database_filelistbox.visible());

  // A file of the scenario's folder that exists: Scenario, before any other rule.
  ORVEX::Smart_file_name own((folder / "soil.sil").string(), {{"*.sil", "Soil file"}});
  // Scenario is chosen by the scenario's folder, the fifth argument; the scenario database before
  // it is null here and does not matter.
  bar.bind_to(&own, &master_text, nullptr, nullptr, folder.string(), "Soil");
  EXPECT_EQ(bar.database_index(), 3);
}

}  // namespace
}  // namespace Plexadane

namespace Plexadane {
namespace {

TEST_F(Bound, NumbersKeepTheDecimalPointInAnyLocale) {
  // A null locale only asks for the present setting and changes nothing. It has to be "C" once the
  // application is up: with a decimal comma numbers would be shown as "1,5", and the edits' filter
  // drops the comma, turning that into 15.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  float value = 1.5f;
  TAutoFloat32Edit edit;
  edit.bind_to(&value, 1, nullptr);
  EXPECT_EQ(edit.text(), "1.5");
}

// The package's dates count days by the library's one calendar.
TEST(Package_date, LeapYearsAgreeWithTheDayArithmetic) {
  // Century years are included because the leap rule is decided there: 1900 and 2000 differ in the
  // Gregorian calendar. The loop demands only that leap_year, days_in_year and inc agree with one
  // another.
  for (const std::int16_t year : {1500, 1582, 1600, 1900, 2000, 2023, 2024}) {
    Date date;
    date.set_YD(year, 1);
    EXPECT_EQ(date.leap_year(), date.days_in_year() == 366) << year;
    Date last;
    last.set_YD(year, date.days_in_year());
    // One day past the last must be day 1 of the next year: day 365 of 2023 goes to 2024001. A
    // wrong year length would leave the date inside the old year or skip a day.
    last.inc();
    EXPECT_EQ(last.code(), (year + 1) * 1000 + 1) << year;
  }
  Date text(2005066);
  // Day 66 of 2005 is 31 + 28 + 7, so 7 March; by default month and day are written without
  // leading zeros.
  EXPECT_EQ(text.text_str(), "2005/3/7");
  EXPECT_EQ(Date().text_str(), "Date omitted");
}

}  // namespace
}  // namespace Plexadane

namespace Plexadane {
namespace {

TEST(package_controls, ListsEveryControlWithItsUnit) {
  const auto &list = package_controls();
  EXPECT_EQ(list.size(), 22u);
  // Each unit is named like its class without the leading "T", so an entry that pairs a class with
  // another's unit fails here.
  for (const Control_entry &entry : list) EXPECT_EQ(std::string("T") + entry.unit, entry.class_name);
}

}  // namespace
}  // namespace Plexadane
