#pragma once
// File and folder controls: a file-name edit with a clickable label and an
// open button, a folder edit with a browse button, a list of the files of a
// folder that match a mask (optionally with a check box per file), shell
// tree and list views over the file system, and an HTML view.

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/dialogs.h"

class QTreeView;
class QListView;
class QFileSystemModel;
class QTextBrowser;

namespace platform::forms {

class File_name_edit : public Container_control {
public:
  explicit File_name_edit(const std::string &label = {});
  void set_label(const std::string &caption) { label_.set_caption(caption); }
  std::string label() const { return label_.caption(); }
  // Raises on_change, as a typed change does.
  void set_text(const std::string &text) { edit_.set_text(text); }
  std::string text() const { return edit_.text(); }
  File_dialog_options dialog;  // filter, default extension, initial folder
  // As if the user pressed the open button: a confirmed choice sets the text.
  void browse();
  // Files dropped from the file manager: each in turn (the last one stays).
  void drop_files(const std::vector<std::string> &files);
  Event<> on_change;
  Event<> on_label_click;  // a double click on the name raises on_dbl_click
  Edit &edit() { return edit_; }

private:
  Label label_;
  Panel row_;
  Edit edit_;
  Speed_button button_;
};

class Folder_edit : public Container_control {
public:
  Folder_edit();
  void set_text(const std::string &text) { edit_.set_text(text); }  // raises on_change
  std::string text() const { return edit_.text(); }
  void set_empty_text(const std::string &text) { edit_.set_empty_text(text); }
  std::string browse_title = "Select Directory";
  void browse();
  Event<> on_change;

private:
  Edit edit_;
  Speed_button button_;
};

// The files of a folder that match a mask ("*.ZEB;*.zeb", matched without
// regard to case), sorted by name; items are names with extension. Relisted
// when the folder or mask changes or on refresh().
class File_list : public Check_list_box {
public:
  explicit File_list(bool checkable = false);
  void set_directory(const std::string &folder);
  const std::string &directory() const { return directory_; }
  void set_mask(const std::string &mask);
  const std::string &mask() const { return mask_; }
  void refresh();
  // The full path of a row.
  std::string path(int index) const;
  // Each row shows the file manager's icon of its file (relisted).
  void set_show_icons(bool show);
  bool item_has_icon(int index) const;
  Event<> on_change;  // the selected row changed

private:
  std::string directory_;
  std::string mask_ = "*.*";
  bool checkable_;
  bool icons_ = false;
};

// A tree of folders (and files) below a root.
class Shell_tree_view : public Control {
public:
  Shell_tree_view();
  ~Shell_tree_view() override;
  void set_root(const std::string &folder);
  void set_folders_only(bool folders_only);
  std::string selected_path() const;
  void select(const std::string &path);
  // The names of the entries at the root now, in order: folders first, then
  // by name in natural order ("9" before "10"), without regard to case.
  std::vector<std::string> listed_names() const;
  // Opens every folder below the root (VCL FullExpand).
  void expand_all();
  // Entries may be dragged out and dropped in (moving or copying files into
  // the folder dropped on) and renamed in place (F2).
  void set_drag_drop(bool allow);
  bool drag_drop() const;
  // Whether the root level shows expand marks (VCL ShowRoot).
  void set_root_decorated(bool decorated);
  // The delay before a folder opens under a dragged entry.
  void set_auto_expand_delay(int milliseconds);
  // A folder's context menu (right click), reduced to "Open" and "Rename":
  // open_selected opens it with the desktop's program, rename_current edits
  // its name in place (with drag and drop allowed).
  Popup_menu &context_menu() { return menu_; }
  void open_selected();
  void rename_current();
  // Starts a program from its arguments (tests put a stand-in here).
  std::function<bool(const std::vector<std::string> &)> start_program;
  Event<> on_change;

private:
  QTreeView *view_;
  QFileSystemModel *model_;
  bool missing_root_ = false;  // rooted at no existing folder: nothing shown
  Popup_menu menu_;
};

// The entries of one folder, as a list or as a report (details) view.
class Shell_list_view : public Control {
public:
  Shell_list_view();
  ~Shell_list_view() override;
  // The folder shown; a folder that does not exist shows nothing.
  void set_root(const std::string &folder);
  void set_mask(const std::string &mask);
  void set_multi_select(bool multi);
  // Only folders are listed (the mask then applies to them).
  void set_folders_only(bool folders_only);
  // Only the entries of the folder shown that the filter accepts (by full
  // name) are listed; asked again whenever the root is set.
  void set_entry_filter(std::function<bool(const std::string &path)> accepts);
  // Large icons in rows (VCL icon view) instead of a list.
  void set_icon_view(bool icons);
  bool icon_view() const;
  // Entries may be dragged out and dropped in (moving or copying files into
  // the folder shown).
  void set_drag_drop(bool allow);
  bool drag_drop() const;
  // The names of the entries listed now, in order: folders first, then by
  // name in natural order, as the tree lists them.
  std::vector<std::string> listed_names() const;
  std::vector<std::string> selected_paths() const;
  // Makes the entry the current and only selected one.
  void select(const std::string &path);
  Event<> on_change;
  // An entry clicked (on_dbl_click, of the control, for a double click).
  Event<> on_click;
  // As if the user clicked, or double-clicked, the entry: it becomes the
  // selected one and the events follow.
  void click_item(const std::string &path);
  void double_click_item(const std::string &path);

  // An entry's context menu (right click), reduced to "Open" and "Rename".
  Popup_menu &context_menu() { return menu_; }
  // "Open": each selected entry opened with the desktop's program for it.
  void open_selected();
  // "Rename": the current entry's name edited in place; the edit ends in
  // rename.
  void rename_current();
  // Gives an entry of the folder a new name in the same folder; false, and
  // nothing changed, for an empty name, one with a '/', one that an entry
  // has already, or a failure of the file system.
  bool rename(const std::string &path, const std::string &new_name);
  // Starts a program from its arguments (tests put a stand-in here).
  std::function<bool(const std::vector<std::string> &)> start_program;

private:
  QListView *view_;
  QFileSystemModel *model_;
  bool missing_root_ = false;  // rooted at no existing folder: nothing shown
  Popup_menu menu_;
};

// Shows local HTML pages; remote pages open in the user's browser.
class Html_view : public Control {
public:
  Html_view();
  // A local file is shown; an http(s) URL is handed to the desktop opener.
  bool navigate(const std::string &location);
  void set_html(const std::string &html);
  std::string plain_text() const;

private:
  QTextBrowser *browser_;
};

}  // namespace platform::forms
