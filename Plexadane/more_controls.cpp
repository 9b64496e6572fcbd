/*
 * Implements a tree view filled from a container, a date and time picker bound to library dates,
 * and a file bar joined to a list of database folders. The tree finds a parent node by matching
 * texts and hangs items below it. The picker converts between year-and-day codes and day counts
 * from 30 December 1899, in both directions. In the database bar the radio group selects the
 * folder, the list shows its files, and picking one rewrites the shared file name and refreshes
 * the bar above.
 */
#include <cmath>
#include <filesystem>

#include "Plexadane/binding_helpers.h"

namespace Plexadane {

// ---- TAutoContainerTreeView

TAutoContainerTreeView::TAutoContainerTreeView() = default;

void TAutoContainerTreeView::bind_to(ORVEX::Container *container, const char *help_URL) {
  container_ = container;
  if (container) {
    auto iterator = container->iterator();
    // No levels are passed, so an item is placed where node_path leads. If that gives no match
    // either, add_item returns false and the item is left out.
    for (ORVEX::Item *item = iterator->first(); item; item = iterator->next()) add_item(*item, {});
  }
  record_help_URL(help_URL);
}

bool TAutoContainerTreeView::focus_level_node(const std::vector<std::string> &levels) {
  // A failed search puts this focus back, so a wrong path does not lose the user's place.
  const int remembered = focus_;
  focus_ = -1;
  bool found = false;
  // Depth is not checked: with nodes A, B, C, the levels A, C match nodes 0 and 2, and the focus
  // goes to 2. The index stays in range because the loop ends once the last level has matched.
  std::size_t matched = 0;
  // The texts are matched in order along the flat node sequence.
  for (int node = 0; node < count() && !found && !levels.empty(); ++node)
    if (text(node) == levels[matched] && ++matched == levels.size()) {
      focus_ = node;
      found = true;
    }
  if (!found) focus_ = remembered;
  if (focus_ >= 0) select(focus_);
  return found;
}

bool TAutoContainerTreeView::add_item(ORVEX::Item &item, const std::vector<std::string> &levels) {
  const std::vector<std::string> path = node_path ? node_path(item) : std::vector<std::string>{};
  // The item's own path is tried first and the caller's levels are the fallback. Whichever matches
  // leaves focus_ on the node that becomes the parent.
  if (!focus_level_node(path) && !focus_level_node(levels)) return false;
  std::string label;
  item.label_string(label);
  last_added_ = add_child(focus_, label, &item);
  return true;
}

bool TAutoContainerTreeView::add_items(ORVEX::Container &container, const std::vector<std::string> &levels) {
  // The parent is looked up once for the whole container. The result is false when it is not
  // found, and also when the container is empty.
  if (!focus_level_node(levels)) return false;
  bool added = false;
  auto iterator = container.iterator();
  for (ORVEX::Item *item = iterator->first(); item; item = iterator->next()) {
    std::string label;
    item->label_string(label);
    last_added_ = add_child(focus_, label, item);
    added = true;
  }
  return added;
}

// ---- TAutoDateTimePicker

double TAutoDateTimePicker::picker_value_of(double date_time) {
  // floor separates the day from the time, and the fraction is carried over unchanged. Noon on 1
  // January 1900, code 1900001.5, lies two days after the zero date and becomes 2.5.
  const double whole = std::floor(date_time);
  Date zero;
  zero.set_YMD(1899, 12, 30);
  const Date date{std::int32_t(whole)};
  return double(zero.days_to(date)) + (date_time - whole);
}

double TAutoDateTimePicker::date_time_of(double picker_value) {
  // The reverse of picker_value_of: 2.5 moves the zero date on by two days and gives 1900001.5.
  // The day has to go through a Date, because codes jump at the end of a year.
  const double whole = std::floor(picker_value);
  Date date;
  date.set_YMD(1899, 12, 30);
  date.inc_day(std::int32_t(whole));
  return double(date.code()) + (picker_value - whole);
}

TAutoDateTimePicker::TAutoDateTimePicker() : forms::Date_time_picker(true) {}

void TAutoDateTimePicker::bind_to_datetime(Date_time_64 *value, const char *help_URL) {
  date_time_ = value;
  // Binding one kind of value clears the other, so Update and update_value deal with a single
  // target.
  date_ = nullptr;
  Update();
  record_help_URL(help_URL);
}

void TAutoDateTimePicker::bind_to_date(Date *date, const char *help_URL) {
  date_ = date;
  date_time_ = nullptr;
  Update();
  record_help_URL(help_URL);
}

void TAutoDateTimePicker::Update() {
  if (date_time_) set_value(picker_value_of(date_time_->get_datetime64()));
  if (date_) set_value(picker_value_of(double(date_->code())));
}

void TAutoDateTimePicker::update_value() {
  if (date_time_) date_time_->set_datetime64(date_time_of(value()));
  // The conversion to an integer drops the time of day, since a plain date has no room for it.
  if (date_) date_->set_date32(std::int32_t(date_time_of(value())));
}

void TAutoDateTimePicker::Exit() {
  // The value is stored before the parent is updated, so the parent reads the new one.
  update_value();
  detail::update_parent(*this);
}

// ---- TAutoSimDatabaseFileEditBar

TAutoSimDatabaseFileEditBar::TAutoSimDatabaseFileEditBar()
    : forms::Frame(Arrangement::vertical),
      lower_panel({}, Arrangement::horizontal),
      no_database_note("The specified database is not currently available"),
      any_dir_note("To select a file from another directory, press the [Selector] button above") {
  arrange(Arrangement::vertical, 0, 2);
  file_editbar.set_name("file_editbar");
  database_radiogroup.set_name("database_radiogroup");
  database_radiogroup.set_caption("Database");
  database_radiogroup.set_items({"Any directory", "Master", "Project", "Scenario"});
  database_filelistbox.set_name("database_filelistbox");
  no_database_note.set_name("no_database_note");
  no_database_note.set_font_color(forms::clRed);
  no_database_note.set_visible(false);
  any_dir_note.set_name("any_dir_note");
  any_dir_note.set_font_color(forms::clRed);
  any_dir_note.set_word_wrap(true);
  any_dir_note.set_visible(false);
  lower_panel.set_bevel(forms::Panel::Bevel::none);
  lower_panel.arrange(Arrangement::horizontal, 0, 2);
  add(file_editbar);
  add(lower_panel, 1);
  lower_panel.add(database_filelistbox, 1);
  lower_panel.add(no_database_note, 1);
  lower_panel.add(any_dir_note, 1);
  lower_panel.add(database_radiogroup);
  database_radiogroup.on_click = [this] { database_radiogroup_onclick(); };
  database_filelistbox.on_change = [this] { database_filelistbox_onchange(); };
  database_filelistbox.on_dbl_click = [this] { database_filelistbox_ondblclick(); };
  std::error_code error;
  // Serves until bind_to receives a scenario folder that is not empty. If the current folder
  // cannot be read, this is an empty string.
  scenario_directory_ = std::filesystem::current_path(error).string();
}

void TAutoSimDatabaseFileEditBar::bind_to(ORVEX::Smart_file_name *file_name, const std::string *master,
                                          const std::string *project, const std::string *scenario,
                                          const std::string &scenario_directory, const char *caption) {
  file_name_ = file_name;
  master_ = master;
  project_ = project;
  scenario_ = scenario;
  if (!scenario_directory.empty()) scenario_directory_ = scenario_directory;
  file_editbar.bind_to(file_name, caption, nullptr, nullptr, nullptr);
  Update();
}

int TAutoSimDatabaseFileEditBar::database_index() const {
  if (!file_name_) return 0;
  const std::string &text = file_name_->text();
  const auto contains = [&](const std::string &part) { return text.find(part) != std::string::npos; };
  // The tests run in order and the first match wins. The scenario folder comes first, so a file
  // inside it counts as scenario even if its path also contains one of the words tested below.
  if (ORVEX::Smart_file_name(scenario_directory_).exists() && contains(scenario_directory_) && file_name_->exists())
    return 3;
  // Both separators name the master database's folder here.
  if (contains("Simulation\\Database") || contains("Simulation/Database")) return 1;
  if ((contains("Projects") || contains("..\\Database") || contains("../Database")) && file_name_->exists()) return 2;
  return 0;
}

void TAutoSimDatabaseFileEditBar::Update() {
  if (!file_name_) return;
  {
    // Keeps the radio group's click handler from running when the index is set by code.
    forms::Event_guard guard(database_radiogroup);
    database_radiogroup.set_item_index(database_index());
  }
  database_filelistbox.set_mask(file_name_->mask());
}

const std::string *TAutoSimDatabaseFileEditBar::selected_database() const {
  // The result is null for "Any directory", and also when the caller bound no folder for the
  // chosen entry; callers have to test for it.
  switch (database_radiogroup.item_index()) {
    case 1:
      return master_;
    case 2:
      return project_;
    case 3:
      return scenario_;
    default:
      return nullptr;
  }
}

void TAutoSimDatabaseFileEditBar::database_radiogroup_onclick() {
  no_database_note.set_visible(false);
  any_dir_note.set_visible(false);
  const int item = database_radiogroup.item_index();
  database_filelistbox.set_visible(item != 0);
  const std::string *folder = selected_database();
  // For "Any directory" the folder is null, so the branch below also turns on the note about the
  // missing database. The last line of the method turns that off again, leaving the one note that
  // applies.
  if (item < 1 || item > 3) any_dir_note.set_visible(true);
  if (folder && ORVEX::Smart_file_name(*folder).exists()) {
    database_filelistbox.set_directory(*folder);
  } else {
    no_database_note.set_visible(true);
    database_filelistbox.set_visible(false);
  }
  if (any_dir_note.visible()) no_database_note.set_visible(false);
}

void TAutoSimDatabaseFileEditBar::database_filelistbox_onchange() {
  const std::string *folder = selected_database();
  const int row = database_filelistbox.item_index();
  // Without a chosen folder or a selected row there is no path to build, so the file name stays as
  // it is.
  if (!file_name_ || !folder || row < 0) return;
  // The picked entry of the database folder; the current folder is never changed.
  file_name_->join(*folder, database_filelistbox.item(row));
  file_editbar.Update();
}

}  // namespace Plexadane
