/*
 * Drives the report format editor through its own controls and checks what it does to the lists,
 * the record in memory and the document on disk. The fixture copies a sample document to a
 * temporary folder, bind() joins record, form and host to that copy, and the tests then click
 * buttons, execute actions or simulate keys. List actions work on the active report page, so a
 * page is chosen before they are pressed. Dialogs are answered by a Dialog_script, whose answers
 * must be registered before the step that opens the dialog. Slots of a report and rows of a
 * variable table count from 1, lines of a list box from 0, which explains the index shifts below.
 */
#include "programs/Sorrivane/forms/report_format_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/temporary_folder.h"

namespace Sorrivane {
namespace {

namespace fs = std::filesystem;
using Dialog_request = forms::Dialog_request;

// Reads in binary mode so that comparisons are byte for byte, line ends included. A file that
// cannot be opened gives an empty text, not an error.
std::string slurp(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Shares its name with the form under test. Inside the tests the plain name means this fixture, so
// the form has to be written as Sorrivane::Treport_format_form. GoogleTest builds a new fixture
// for each test, so record, form, host and folder start fresh.
class Treport_format_form : public ::testing::Test {
protected:
  // Must run here and not in SetUp: the host and the editor are members, so they are constructed
  // before SetUp is called, while this runs ahead of the first fixture.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    document = folder.path() / "plots.FMT";
    fs::copy_file(FIXTURE_FMT, document);
    // Kept to prove later that loading, or creating the TDF files, left the document's bytes
    // alone. Tests that rewrite the document after SetUp cannot compare with it.
    original = slurp(document);
  }
  // Separate from SetUp because several tests must change the document first, look at the unbound
  // form, or bind in another way. It returns void because ASSERT_TRUE can only be used in such a
  // function.
  void bind() {
    editor.bind_to(record, host, "/doc");
    ASSERT_TRUE(host.bind_older(editor, record, &record.details_URL, Verdano::Report_formats_parameters::type_label(),
                                document.string(), editor.get_page_control(), true, nullptr, nullptr));
    // Takes the place of really starting a program. The program and its arguments go one after
    // another into one flat list, and true reports a successful start.
    host.start_program = [this](const std::string &program, const std::vector<std::string> &arguments) {
      started.push_back(program);
      for (const std::string &argument : arguments) started.push_back(argument);
      return true;
    };
    host.set_older_explorer_program("/suite/VD_explorer");
  }
  // The codes of a report in slot order.
  static std::vector<uint32_t> codes(const Verdano::Report_options &report) {
    // Slot 0 is not part of the list, so a report with 4 used slots gives slots 1 to 4.
    return {report.codes.begin() + 1, report.codes.begin() + 1 + report.used_count()};
  }
  // Clears the earlier highlights first, since they would otherwise take part in the next action.
  // It leaves the focused line alone, so a test that inserts or pastes sets the item index itself.
  static void highlight(forms::List_box &list, std::initializer_list<int> lines) {
    for (int i = 0; i < list.count(); ++i) list.set_selected(i, false);
    for (int line : lines) list.set_selected(line, true);
  }
  std::vector<uint32_t> table_codes(Report_page &page, std::initializer_list<int> lines) {
    std::vector<uint32_t> result;
    for (int line : lines) result.push_back(page.selector->table[std::size_t(line) + 1].code);
    return result;
  }

  test_support::Temporary_folder folder;
  fs::path document;
  std::string original;
  VD_suite::Older_parameter_file_form host{{"Sorrivane"}};
  Sorrivane::Treport_format_form editor;
  Verdano::Report_formats_parameters record;
  std::vector<std::string> started;
};

TEST_F(Treport_format_form, LoadsTheFileIntoPagesAndWritesNothingUntilSaved) {
  bind();
  EXPECT_EQ(host.edit_description.text(), "Plots A daily output");
  EXPECT_EQ(editor.daily.sel_var_listbox.count(), 4);
  EXPECT_EQ(editor.daily.sel_var_listbox.item(0), "Year -");
  EXPECT_EQ(editor.season.sel_var_listbox.count(), 3);
  EXPECT_EQ(editor.season.avail_var_listbox.count(), 90);
  EXPECT_TRUE(editor.season.avail_var_listbox.checked(0));  // crop name is in the report
  EXPECT_EQ(editor.profile_date_listbox.count(), 1);
  EXPECT_EQ(editor.profile_date_listbox.item(0), "2000/02/01");
  EXPECT_TRUE(editor.at_planting_check.checked());
  // Binding fills the controls from the file, and none of that may count as an edit that gets
  // written back.
  EXPECT_EQ(slurp(document), original);
}

TEST_F(Treport_format_form, TimeStepBarUsesTheEditorsBarProfileAndHelpInTheDocumentationFolder) {
  // Read before bind(), so the profile has to be in place once the form is constructed.
  const Plexadane::Bar_profile &profile = editor.DLY_timestep_edit.profile();
  EXPECT_TRUE(profile.help_opens_web_addresses);
  EXPECT_STREQ(profile.not_selected, "<Currently not selected>");
  bind();
  EXPECT_TRUE(editor.DLY_timestep_edit.panel_caption.visible());
  EXPECT_EQ(editor.DLY_timestep_edit.panel_caption.caption(), "Output frequency");
  EXPECT_EQ(editor.DLY_timestep_edit.panel_units.caption(), "Days");
  EXPECT_FALSE(editor.DLY_timestep_edit.description_label.visible());
  ASSERT_NE(editor.DLY_timestep_edit.edit_field.get_help_URL(), nullptr);
  // The address is the folder given to bind_to, here "/doc", followed by the page and its anchor.
  // It can therefore only be checked after bind().
  EXPECT_EQ(editor.DLY_timestep_edit.edit_field.get_help_URL()->text(), "/doc/format/report.htm#timestep");
  ASSERT_NE(editor.TDF_file_type_combobox.get_help_URL(), nullptr);
  EXPECT_EQ(editor.TDF_file_type_combobox.get_help_URL()->text(), "/doc/format/report.htm#TDF");
}

TEST_F(Treport_format_form, InsertAppendAllAndClear) {
  bind();
  // The buttons go to the selector of the active page; on another page the same clicks would
  // change another report.
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::daily_page);
  Report_page &page = editor.daily;
  // Two highlighted variables inserted before line 2 end up in reverse order.
  highlight(page.sel_var_listbox, {1});
  page.sel_var_listbox.set_item_index(1);
  highlight(page.avail_var_listbox, {10, 12});
  editor.insert_button.click();
  std::vector<uint32_t> expected{
      0x80030001, page.selector->table[13].code, page.selector->table[11].code, 0x80030002, 0x80210004, 0x85000001};
  EXPECT_EQ(codes(record.daily), expected);

  // "All" with three already selected appends the other 94 in table order.
  editor.clear_action.execute();
  EXPECT_EQ(record.daily.count, 0);
  // Three separate clicks put table rows 1, 2 and 3 into slots 1, 2 and 3, so that "All" meets
  // variables it must not add twice.
  for (int line : {0, 1, 2}) {
    highlight(page.avail_var_listbox, {line});
    editor.append_button.click();
  }
  ASSERT_EQ(record.daily.count, 3);
  editor.append_all_button.click();
  // The daily table offers 97 variables: 3 were there and 94 are added. Because the first three
  // were appended in table order, slot and row numbers agree up to 97.
  EXPECT_EQ(record.daily.count, 97);
  EXPECT_EQ(record.daily.codes[4], page.selector->table[4].code);
  EXPECT_EQ(record.daily.codes[97], page.selector->table[97].code);

  // Clear then Append: only the appended variable, also in the written file.
  editor.clear_action.execute();
  highlight(page.avail_var_listbox, {5});
  page.avail_var_listbox.click_check(5);
  EXPECT_EQ(codes(record.daily), table_codes(page, {5}));
  EXPECT_TRUE(page.avail_var_listbox.checked(5));
  // The check mark shows membership but a click does not toggle it: clicking a checked line adds a
  // second copy instead of removing the first. Contrast "All", which skips variables already in
  // the report.
  page.avail_var_listbox.click_check(5);  // already in the list: appended again
  EXPECT_EQ(record.daily.count, 2);
  host.save_and_close();
  // Reads the file into a new record, so the check cannot pass on values still held in memory.
  // Both copies of the duplicate must survive the writing.
  Verdano::Report_formats_parameters back;
  ASSERT_TRUE(ORVEX::VV_File(document.c_str()).get(back));
  EXPECT_EQ(codes(back.daily), table_codes(page, {5, 5}));
}

TEST_F(Treport_format_form, ListsStopAtOneHundredAndSaySo) {
  bind();
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::daily_page);
  Report_page &page = editor.daily;
  editor.clear_action.execute();
  editor.append_all_button.click();  // 97
  // Five more variables on top of 97 is two too many: rows 1, 2 and 3 take slots 98, 99 and 100,
  // and rows 4 and 5 are left out.
  highlight(page.avail_var_listbox, {0, 1, 2, 3, 4});
  forms::Dialog_script script;
  // Must be registered before the click, because the message opens while the click is being
  // handled.
  script.expect_message(forms::Modal_result::ok);
  editor.append_button.click();
  EXPECT_EQ(record.daily.count, 100);
  EXPECT_EQ(record.daily.codes[100], page.selector->table[3].code);
  // One message for the whole action, although two variables did not fit.
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_NE(script.seen[0].text.find("100 variables"), std::string::npos);
}

TEST_F(Treport_format_form, CutPasteAndAppendPasteOrder) {
  bind();
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::daily_page);
  Report_page &page = editor.daily;
  const uint32_t year = 0x80030001, doy = 0x80030002, lai = 0x80210004, rain = 0x85000001;
  // Cut lines 2 and 4 and paste them before line 1: 2, 4 at the top.
  highlight(page.sel_var_listbox, {1, 3});
  EXPECT_FALSE(editor.paste_enabled);
  editor.cut_action.execute();
  EXPECT_TRUE(editor.paste_enabled);
  EXPECT_TRUE(page.clipboard_image.visible());
  EXPECT_EQ(codes(record.daily), (std::vector<uint32_t>{year, lai}));
  page.sel_var_listbox.set_item_index(0);
  editor.paste_action.execute();
  // A paste keeps the order the variables had in the list, Day of year before Precipitation, and
  // puts them ahead of the focused line.
  EXPECT_EQ(codes(record.daily), (std::vector<uint32_t>{doy, rain, year, lai}));

  // Append paste of the two copied variables onto the four: clipboard order.
  highlight(page.sel_var_listbox, {0, 1});
  editor.copy_action.execute();
  editor.append_paste_action.execute();
  // Appending the same clipboard gives the reverse order: copied as doy, rain, the two arrive at
  // the end as rain, doy. Code that makes both kinds of paste agree would break this expectation.
  EXPECT_EQ(codes(record.daily), (std::vector<uint32_t>{doy, rain, year, lai, rain, doy}));

  // Delete from a double-click on a selected line.
  highlight(page.sel_var_listbox, {4, 5});
  editor.delete_button.click();
  EXPECT_EQ(codes(record.daily), (std::vector<uint32_t>{doy, rain, year, lai}));
}

// A daily report as a file gives it, the list operations pressed on it, and
// the codes read back from the written file.
struct List_case {
  const char *name;
  // One entry per slot, with codes in hexadecimal without a prefix. The count need not match the
  // entries: cases below put a 0 inside it or a code behind it.
  const char *daily;  // the [daily] section's lines
  // Receives the form and its daily page, already bound and active; saving is left to the loop
  // that runs the cases.
  std::function<void(Sorrivane::Treport_format_form &, Report_page &)> press;
  std::vector<uint32_t> written;
};

// The first five are offered by the daily table; the last stands for a code that no table lists.
// Such a code gets no line in the selected list but must stay in the report.
constexpr uint32_t year = 0x80030001, doy = 0x80030002, rain = 0x85000001, lai = 0x80210004, irrigation = 0x85510001,
                   unlisted = 0xdeadbeef;

// The line of the available list that offers the code.
int available_line(const Report_page &page, uint32_t code) {
  // Starts at row 1 because row 0 is not offered in the list, and takes one off to turn the row
  // into a line. A code the table lacks gives -1.
  for (std::size_t row = 1; row < page.selector->table.size(); ++row)
    if (page.selector->table[row].code == code) return int(row - 1);
  return -1;
}

// The cases make line and slot numbers disagree, through codes without a line, zeros and codes
// behind the count. An operation that took a line number for a slot number would change the wrong
// code.
TEST_F(Treport_format_form, ListOperationsActOnTheHighlightedVariablesAndKeepEveryCode) {
  // Unlike highlight(), this also moves the focus to the first line given, so it sets the
  // insertion place too. It needs at least one line, because it reads the first element of the
  // list.
  const auto select = [](forms::List_box &list, std::initializer_list<int> lines) {
    for (int i = 0; i < list.count(); ++i) list.set_selected(i, false);
    for (int line : lines) list.set_selected(line, true);
    list.set_item_index(*lines.begin());
  };
  const std::vector<List_case> cases{
      {"unlisted code before, delete",
       "count=4\n1=deadbeef\n2=80030001\n3=80030002\n4=85000001\n",
       [&](Sorrivane::Treport_format_form &form, Report_page &page) {
         select(page.sel_var_listbox, {0});  // Year
         form.delete_action.execute();
       },
       {unlisted, doy, rain}},
      {"unlisted code before, cut and paste",
       "count=4\n1=deadbeef\n2=80030001\n3=80030002\n4=85000001\n",
       [&](Sorrivane::Treport_format_form &form, Report_page &page) {
         select(page.sel_var_listbox, {2});  // Precipitation
         form.cut_action.execute();
         select(page.sel_var_listbox, {0});  // before Year
         form.paste_action.execute();
       },
       {unlisted, rain, year, doy}},
      {"unlisted code between, copy and paste",
       "count=4\n1=80030001\n2=deadbeef\n3=80030002\n4=85000001\n",
       [&](Sorrivane::Treport_format_form &form, Report_page &page) {
         select(page.sel_var_listbox, {2});  // Precipitation
         form.copy_action.execute();
         select(page.sel_var_listbox, {1});  // before Day of year
         form.paste_action.execute();
       },
       {year, unlisted, rain, doy, rain}},
      {"unlisted code between, insert",
       "count=3\n1=80030001\n2=deadbeef\n3=80030002\n",
       [&](Sorrivane::Treport_format_form &form, Report_page &page) {
         select(page.sel_var_listbox, {1});  // before Day of year
         select(page.avail_var_listbox, {available_line(page, lai)});
         form.insert_action.execute();
       },
       {year, unlisted, lai, doy}},
      {"unlisted code after, append and delete",
       "count=3\n1=80030001\n2=80030002\n3=deadbeef\n",
       [&](Sorrivane::Treport_format_form &form, Report_page &page) {
         // The new code has to go to slot 4, behind the unlisted one in slot 3, although the
         // selected list shows just two lines at this point. The deletion then takes slot 2 and
         // moves both codes forward.
         select(page.avail_var_listbox, {available_line(page, rain)});
         form.append_action.execute();
         select(page.sel_var_listbox, {1});  // Day of year
         form.delete_action.execute();
       },
       {year, unlisted, rain}},
      {"a 0 inside the count, delete",
       "count=3\n1=80030001\n2=0\n3=80030002\n4=85000001\n",
       [&](Sorrivane::Treport_format_form &form, Report_page &page) {
         select(page.sel_var_listbox, {1});  // Day of year
         form.delete_action.execute();
       },
       {year, rain}},
      {"a code behind the count, append",
       "count=2\n1=85000001\n2=0\n3=85510001\n",
       [&](Sorrivane::Treport_format_form &form, Report_page &page) {
         // The new code follows Precipitation directly, and the code kept behind the count comes
         // after it. Writing over that code or dropping it would lose part of the user's file.
         select(page.avail_var_listbox, {available_line(page, lai)});
         form.append_action.execute();
       },
       {rain, lai, irrigation}},
  };
  for (const List_case &test : cases) {
    // Truncates the document, so nothing of the previous case remains. It must be written before
    // bind_older, which reads it.
    std::ofstream(document, std::ios::binary | std::ios::trunc) << "[format]\ndescription=lists\n[daily]\n"
                                                                << test.daily;
    // Record, host and form are new for each case; a clipboard, highlight or focus left by one
    // case would otherwise influence the next.
    Verdano::Report_formats_parameters edited;
    VD_suite::Older_parameter_file_form form_host{{"Sorrivane"}};
    Sorrivane::Treport_format_form form;
    form.bind_to(edited, form_host, "/doc");
    ASSERT_TRUE(form_host.bind_older(form, edited, &edited.details_URL,
                                     Verdano::Report_formats_parameters::type_label(), document.string(),
                                     form.get_page_control(), true, nullptr, nullptr));
    form.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::daily_page);
    test.press(form, form.daily);
    form_host.save_and_close();
    Verdano::Report_formats_parameters back;
    ASSERT_TRUE(ORVEX::VV_File(document.c_str()).get(back)) << test.name;
    // Compares what the file holds after saving, so it covers the list operation and the writing
    // together. The case's name tells which one failed.
    EXPECT_EQ(codes(back.daily), test.written) << test.name;
  }
}

TEST_F(Treport_format_form, TheDeleteKeyRemovesTheHighlightedVariablesOrDates) {
  bind();
  host.show();
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::daily_page);
  highlight(editor.daily.sel_var_listbox, {0});
  // Key code 46 is the Delete key. The key acts on the page in view, which is why the same key
  // removes a variable here and a date further down.
  editor.daily.sel_var_listbox.simulate_key(46);
  EXPECT_EQ(codes(record.daily), (std::vector<uint32_t>{doy, lai, rain}));

  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::soil_profile_page);
  ASSERT_EQ(editor.profile_date_listbox.count(), 1);
  highlight(editor.profile_date_listbox, {0});
  editor.profile_date_listbox.simulate_key(46);
  EXPECT_EQ(editor.profile_date_listbox.count(), 0);
  // Dates are numbers made of the year times 1000 plus the day of the year: 2000032 is day 32 of
  // 2000, shown as 2000/02/01.
  EXPECT_FALSE(record.contains(2000032));
  // Repeats the earlier expectation to show that the second key press did not reach the daily list
  // as well.
  EXPECT_EQ(codes(record.daily), (std::vector<uint32_t>{doy, lai, rain}));
}

// Values that are no real dates must still be listed, or the user could not get rid of them. Here
// day 400, day 0, a negative number and one with too many digits stand beside the valid 2001060.
TEST_F(Treport_format_form, DamagedProfileDatesAreDeletedOneByOne) {
  std::ofstream(document, std::ios::binary | std::ios::trunc)
      << "[format]\ndescription=d\n[profile_print]\ncount=5\n1=2000400 (x)\n2=1999000\n3=-5\n4=2001060\n"
         "5=12345678\n6=-5\n";
  bind();
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::soil_profile_page);
  // Six lines although the count says 5: the entry behind the count is listed too.
  ASSERT_EQ(editor.profile_date_listbox.count(), 6);
  highlight(editor.profile_date_listbox, {2, 4});  // -5 and 12345678
  editor.delete_button.click();
  EXPECT_FALSE(record.contains(-5));  // both slots that hold it
  EXPECT_FALSE(record.contains(12345678));
  EXPECT_EQ(editor.profile_date_listbox.count(), 3);
  highlight(editor.profile_date_listbox, {0, 1, 2});
  editor.delete_button.click();
  EXPECT_EQ(editor.profile_date_listbox.count(), 0);
}

// Works without bind(): the hints, the menu and the memo text are in place once the form is
// constructed.
TEST_F(Treport_format_form, ActionsButtonsAndMenuCarryTheirHints) {
  EXPECT_EQ(editor.cut_action.hint(), "Cut all selected variables (used to rearrange the variable order)");
  EXPECT_EQ(editor.clear_dates_action.hint(), "Delete all selected dates");
  EXPECT_EQ(editor.append_paste_action.hint(), "Used to move selected variables to the end of the list");
  EXPECT_EQ(editor.insert_button.hint(),
            "Insert available variables into selected variable list before highlighted variable");
  EXPECT_EQ(editor.append_button.hint(), "Append highlighted available variables to selected variables list");
  EXPECT_EQ(editor.delete_button.hint(), "Delete higlighted selected variables");
  EXPECT_EQ(editor.append_all_button.hint(), "Append all available variables to selected variables.");
  ASSERT_EQ(editor.right_mouse_popup.count(), 6);
  EXPECT_EQ(editor.right_mouse_popup.item_hint(0), "Delete higlighted selected variables");
  EXPECT_EQ(editor.right_mouse_popup.item_hint(1), "Delete all selected variables");
  EXPECT_EQ(editor.right_mouse_popup.item_hint(5), "Used to move selected variables to the end of the list");
  EXPECT_EQ(editor.Memo1.line(0), "");
  EXPECT_EQ(editor.Memo1.line(1),
            "The tabular data format (TDF) will eventually replace the Verdano report format files.");
}

// Each report page has its own selector with its own clipboard, so whether paste is enabled has to
// be worked out again at each page change. Coming back to the season page finds its copy still
// there.
TEST_F(Treport_format_form, ActionsFollowThePage) {
  bind();
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::season_page);
  highlight(editor.season.sel_var_listbox, {0});
  editor.copy_action.execute();
  EXPECT_TRUE(editor.paste_enabled);
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::annual_page);
  EXPECT_TRUE(editor.cut_enabled);
  EXPECT_FALSE(editor.paste_enabled);  // the annual clipboard is empty
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::soil_profile_page);
  // The soil profile page has no list of variables to cut from, so cut goes off together with
  // paste.
  EXPECT_FALSE(editor.cut_enabled);
  EXPECT_FALSE(editor.paste_enabled);
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::season_page);
  EXPECT_TRUE(editor.paste_enabled);
}

TEST_F(Treport_format_form, ProfileDatesAddedAndRemoved) {
  bind();
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::soil_profile_page);
  forms::Dialog_script script;
  // The dialog starts on 1 January 2000; the user sets year 0 and day 32.
  script.expect(Dialog_request::Kind::modal_form, [this](const Dialog_request &request) {
    EXPECT_EQ(editor.dialog_date.code(), 2000001);
    // Day 32 of year 0 is the number 32, meaning 1 February of any year. The handler changes the
    // form's own date, which the dialog edits, and then closes the dialog with OK.
    editor.dialog_date.set_date32(32);
    request.form->set_modal_result(forms::Modal_result::ok);
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  editor.insert_button.click();
  ASSERT_EQ(editor.profile_date_listbox.count(), 2);
  EXPECT_EQ(editor.profile_date_listbox.item(1), "0000/02/01");
  EXPECT_TRUE(record.contains(32));

  highlight(editor.profile_date_listbox, {0, 1});
  editor.delete_button.click();
  EXPECT_EQ(editor.profile_date_listbox.count(), 0);
  EXPECT_FALSE(record.contains(2000032));
  EXPECT_FALSE(record.contains(32));
}

TEST_F(Treport_format_form, CreateTDFWritesTheSetAndStartsTheExplorer) {
  bind();
  editor.reports_pagecontrol.choose_page(Sorrivane::Treport_format_form::TDF_page);
  editor.TDF_file_type_combobox.choose(1);  // text
  EXPECT_EQ(editor.TDF_file_type.get_int32(), ORVEX::Format_file_type_clad::text);
  editor.create_TDF_button.click();
  EXPECT_TRUE(fs::exists(folder.path() / "plots/daily.tdf"));
  EXPECT_TRUE(fs::exists(folder.path() / "plots/season.tdf"));
  EXPECT_FALSE(fs::exists(folder.path() / "plots/annual.tdf"));
  EXPECT_EQ(started, (std::vector<std::string>{"/suite/VD_explorer", (folder.path() / "plots").string()}));
  EXPECT_EQ(slurp(document), original);  // the report format is not saved by it
}

TEST_F(Treport_format_form, OlderHostFormKeepsNewerKeysAndMakesABackup) {
  // Adds a section the record does not know. It has to be in the file before bind(), as loading is
  // when the host meets the unknown key.
  std::ofstream(document, std::ios::app) << "\n[newer]\nkey=kept\n";
  fs::create_directories(folder.path() / "plots");
  std::ofstream(folder.path() / "plots/status.txt") << "Checked in May";
  bind();
  EXPECT_TRUE(host.tabsheet_status.tab_visible());
  EXPECT_FALSE(host.tabsheet_explaination.tab_visible());
  EXPECT_FALSE(host.tabsheet_inherit.tab_visible());
  EXPECT_EQ(host.status_memo.text(), "Checked in May");
  // Must be compared before saving: the backup holds the document as it was when opened, and a
  // save may rewrite the document.
  EXPECT_EQ(slurp(folder.path() / "plots/backup.FMT"), slurp(document));
  host.save_and_close();
  EXPECT_NE(slurp(document).find("[newer]\nkey=kept"), std::string::npos);
}

TEST_F(Treport_format_form, FileNameRequestNamesTheTypeLabel) {
  forms::Dialog_script script;
  script.expect(Dialog_request::Kind::message, [](const Dialog_request &request) {
    EXPECT_EQ(request.caption, "File name required now");
    // A result of 0 from rfind with start position 0 means that the text begins with this
    // sentence; the rest of the message is left open.
    EXPECT_EQ(request.text.rfind("Report formats parameters file type has an associated directory.", 0), 0u);
    return forms::Dialog_answer{forms::Modal_result::cancel, {}};
  });
  editor.bind_to(record, host);
  // Without a file name the host has to ask for one. Cancelling that request makes binding fail,
  // so the result is false and the caller has no document to edit.
  EXPECT_FALSE(host.bind_older(editor, record, &record.details_URL, Verdano::Report_formats_parameters::type_label(),
                               {}, editor.get_page_control(), false, nullptr, nullptr));
}

// Differs from the previous test in where the user cancels. OK to the message leads to the save
// dialog, and cancelling there falls back on the name already held, so binding succeeds. The two
// answers are registered in the order the dialogs appear.
TEST_F(Treport_format_form, FileNameRequestCancelledInTheDialogKeepsTheNameItHeld) {
  const Verdano::FMT_filename noname;
  const std::string start = (folder.path() / noname.text()).string();
  EXPECT_EQ(fs::path(start).filename(), "noname.FMT");
  forms::Dialog_script script;
  script.expect(Dialog_request::Kind::message, [](const Dialog_request &) {
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  script.expect(Dialog_request::Kind::save_file, [&](const Dialog_request &request) {
    EXPECT_EQ(request.file->file_name, start);
    return forms::Dialog_answer{forms::Modal_result::cancel, {}};
  });
  editor.bind_to(record, host);
  ASSERT_TRUE(host.bind_older(editor, record, &record.details_URL, Verdano::Report_formats_parameters::type_label(),
                              start, editor.get_page_control(), false, nullptr, nullptr));
  EXPECT_EQ(host.file_name(), start);
  // Accepting the name must not create the file; it appears only after save_and_close().
  EXPECT_FALSE(fs::exists(start));  // nothing written until saved
  host.save_and_close();
  EXPECT_TRUE(fs::exists(start));
}

// Checks that each page can be drawn and written to a file; the pictures are for people to look at
// and are not compared with anything.
TEST_F(Treport_format_form, RendersTheFormsToScreenshots) {
  // Installed documentation of two subjects, and the web's.
  const fs::path documentation = folder.path() / "bin/Sorrivane";
  fs::create_directories(documentation / "manual");
  std::ofstream(documentation / "manual/index.htm") << "<html></html>";
  std::ofstream(documentation / "help.htm") << "<html></html>";
  host.set_documentation_program(documentation.string());
  // Answers yes without asking the network, so the result does not depend on the machine running
  // the test.
  host.connected_to_internet = [] { return true; };
  host.set_web_documentation("https://docs.example.org", folder.path().string().c_str());
  bind();
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Sorrivane";
  fs::create_directories(shots);
  const char *pages[] = {"season_page.png", "annual_page.png", "daily_page.png", "soil_profile_page.png",
                         "TDF_page.png"};
  // The page number also picks the file name, so the names must stay in the order of the Page
  // enumeration.
  for (int page = 0; page < 5; ++page) {
    editor.reports_pagecontrol.choose_page(page);
    ASSERT_TRUE(host.render_png((shots / pages[page]).string())) << pages[page];
  }
  const char *host_pages[] = {"host_help.png", "host_commands.png", "host_status.png"};
  const int host_indexes[] = {2, 3, 4};
  // This test writes no status.txt, so the tab is made visible by hand before its page is drawn.
  host.tabsheet_status.set_tab_visible(true);
  for (int i = 0; i < 3; ++i) {
    host.page_control_parameters_etc.choose_page(host_indexes[i]);
    ASSERT_TRUE(host.render_png((shots / host_pages[i]).string())) << host_pages[i];
  }
  ORVEX::Smart_file_name chosen((folder.path() / "plots.FMT").string());
  VD_suite::Trecent_file_selector_form selector(chosen);
  selector.Update();
  ASSERT_TRUE(selector.render_png((shots / "recent_file_selector.png").string()));
  Plexadane::TAutoCalendar_form calendar;
  // Uses the editor's own dialog date, still 1 January 2000 because no date dialog has been
  // answered in this test.
  calendar.bind_to(&editor.dialog_date, "Enter date to print soil profile", false, nullptr);
  ASSERT_TRUE(calendar.render_png((shots / "date_dialog.png").string()));
}

}  // namespace
}  // namespace Sorrivane
