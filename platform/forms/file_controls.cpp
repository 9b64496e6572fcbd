/*
 * Builds file controls on Qt widgets: two composite edits that forward their inner edit's events,
 * a list that reads its folder on the spot, two shell views and a page view. In the shell views
 * entries go from a QFileSystemModel, which reads the disk on its own thread, through a
 * Natural_order proxy to the view, so an index passes through in_view or in_model when it crosses
 * the proxy. The root folder's name is a property of the view, written by root_view_at and read by
 * the proxy and keep_rooted. Listings arrive late, so signal handlers re-root the view and hide
 * rows.
 */
#include "platform/forms/file_controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "platform/forms/shell.h"
#include "platform/forms/text.h"
#include "platform/os/process.h"

namespace platform::forms {
namespace {
// Whether a shell view's root is a folder that exists; a view rooted elsewhere
// shows nothing (its model's top level, the file system's root, is hidden).
bool is_folder(const std::string &folder) {
  // With an error code, a folder that cannot be examined counts as no folder instead of throwing.
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(folder, error);
}

// The tree's setRowHidden needs the parent index and the list's takes a row alone, hence the
// compile-time choice.
template <typename View>
void hide_top_level(View &view, bool hidden) {
  // Reaches the top-level rows known at this moment; rows that arrive later are hidden by the
  // rowsInserted handlers of the views.
  for (int row = 0; row < view.model()->rowCount(QModelIndex()); ++row) {
    if constexpr (std::is_same_v<View, QTreeView>)
      view.setRowHidden(row, QModelIndex(), hidden);
    else
      view.setRowHidden(row, hidden);
  }
}
}  // namespace

// The label stands above a row that holds the edit and the button. The inner controls' events are
// raised again as the control's own, so callers need not know the parts.
File_name_edit::File_name_edit(const std::string &label)
    : Container_control(new QWidget), label_(label), row_({}, Arrangement::horizontal), button_("...") {
  arrange(Arrangement::vertical, 0, 2);
  row_.set_bevel(Panel::Bevel::none);
  row_.arrange(Arrangement::horizontal, 0, 2);
  add(label_);
  add(row_);
  row_.add(edit_, 1);
  row_.add(button_);
  edit_.on_change = [this] { raise(on_change); };
  label_.on_click = [this] { raise(on_label_click); };
  // A double click on the name is the control's own.
  edit_.on_dbl_click = [this] { raise(on_dbl_click); };
  button_.on_click = [this] { browse(); };
  edit_.set_accept_files(true);
  edit_.on_drop_files = [this](const std::vector<std::string> &files) { drop_files(files); };
}

// Works on a copy of the dialog options, so the current text serves as the proposed name for this
// one call. Were it stored in dialog, the next call would propose the old name even after the text
// had changed. A cancelled dialog or an empty choice leaves the text alone.
void File_name_edit::browse() {
  File_dialog_options options = dialog;
  if (options.file_name.empty()) options.file_name = text();
  if (auto files = open_file_dialog(options); files && !files->empty()) set_text(files->front());
}

// Goes through set_text for each file, so handlers of on_change see the files one after another;
// an empty list changes nothing.
void File_name_edit::drop_files(const std::vector<std::string> &files) {
  for (const auto &file : files) set_text(file);
}

Folder_edit::Folder_edit() : Container_control(new QWidget, Arrangement::horizontal), button_("...") {
  arrange(Arrangement::horizontal, 0, 2);
  add(edit_, 1);
  add(button_);
  edit_.on_change = [this] { raise(on_change); };
  button_.on_click = [this] { browse(); };
}

// The dialog gets the present text as its folder; without an answer the text stays.
void Folder_edit::browse() {
  if (auto folder = folder_dialog(browse_title, text())) set_text(*folder);
}

// Qt reports a new current row for changes made by code too, which is why refresh holds events
// back while it refills the rows.
File_list::File_list(bool checkable) : checkable_(checkable) {
  QObject::connect(list_, &QListWidget::currentRowChanged, [this] { raise(on_change); });
}

void File_list::set_directory(const std::string &folder) {
  directory_ = folder;
  refresh();
}
// An empty mask is stored as "*.*", so mask() never returns an empty string.
void File_list::set_mask(const std::string &mask) {
  mask_ = mask.empty() ? "*.*" : mask;
  refresh();
}

// Reads the folder anew and replaces all rows. With no directory set, or one that cannot be
// opened, the names stay empty and so does the list.
void File_list::refresh() {
  std::vector<std::string> names;
  std::error_code error;
  if (!directory_.empty())
    for (const auto &entry : std::filesystem::directory_iterator(directory_, error)) {
      // Follows symbolic links: a link to a file is listed, while folders and links to folders are
      // skipped even if their names fit the mask.
      if (!entry.is_regular_file(error)) continue;
      const std::string name = entry.path().filename().string();
      if (matches_any_pattern(name, mask_)) names.push_back(name);
    }
  // Compares plain character codes, unlike the shell views: "10" comes before "9", and "B.zeb"
  // before "a.zeb".
  std::sort(names.begin(), names.end());
  {
    // The guard's block covers both the refilling and the check marks, so a relisting does not
    // look like a user's change. In a checkable list it leaves every row unchecked.
    Event_guard guard(*this);
    set_items(names);
    if (checkable_)
      for (int k = 0; k < count(); ++k) set_checked(k, false);
  }
  // Comes after the rows are filled, because path(k) reads the name from the row and the icon is
  // put on the row's item.
  if (icons_) {
    const QFileIconProvider provider;
    for (int k = 0; k < count(); ++k) list_->item(k)->setIcon(provider.icon(QFileInfo(to_qstring(path(k)))));
  }
}

// Switching icons off needs the relisting as well, since refresh adds icons but has no step that
// removes them.
void File_list::set_show_icons(bool show) {
  icons_ = show;
  refresh();
}

// QListWidget gives a null item for a row out of range, which is answered with false.
bool File_list::item_has_icon(int index) const {
  const QListWidgetItem *row = list_->item(index);
  return row && !row->icon().isNull();
}

// A row out of range gives an empty string; otherwise folder "/data" and item "a.zeb" give
// "/data/a.zeb".
std::string File_list::path(int index) const {
  if (index < 0 || index >= count()) return {};
  return (std::filesystem::path(directory_) / item(index)).string();
}

namespace {
// The model's index of a root folder; one made a moment ago is looked up again
// when the model's cache does not know it yet.
QModelIndex root_index(QFileSystemModel &model, const std::string &folder) {
  const QModelIndex index = model.setRootPath(to_qstring(folder));
  if (index.isValid()) return index;
  // Runs whatever events are pending in the program, so other handlers may run in the middle of
  // set_root. The second lookup can still give an invalid index; keep_rooted then tries again when
  // a listing arrives.
  QCoreApplication::processEvents();
  return model.index(to_qstring(folder));
}

// The view's index of a model index and back (a tree shows the model
// through its sorting proxy).
QModelIndex in_view(const QAbstractItemView &view, const QModelIndex &index) {
  // An entry that the proxy filters out has no index in the view, so the result is invalid and
  // callers have to allow for that.
  if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(view.model())) return proxy->mapFromSource(index);
  return index;
}
// Takes the model and not the view because a delegate is handed just the model its index belongs
// to.
QModelIndex in_model(const QAbstractItemModel *shown, const QModelIndex &index) {
  if (auto *proxy = qobject_cast<const QSortFilterProxyModel *>(shown)) return proxy->mapToSource(index);
  return index;
}
QModelIndex in_model(const QAbstractItemView &view, const QModelIndex &index) { return in_model(view.model(), index); }

// The key under which set_view_root leaves the folder's name for root_again and for the proxy's
// filter; an empty value means that there is no root to restore.
constexpr const char *root_folder_property = "root_folder";
// Set while the view's root names no folder: it then lists nothing, not even
// what the model lists at its top when a listing arrives later.
constexpr const char *no_root_property = "no_root_folder";

// The name is stored first: root_index may run events and in_view may make the proxy filter rows,
// and both can lead to code that reads this property.
void set_view_root(QAbstractItemView &view, QFileSystemModel &model, const std::string &folder) {
  view.setProperty(root_folder_property, to_qstring(folder));
  view.setRootIndex(in_view(view, root_index(model, folder)));
}

// Roots the view at the folder; a folder that does not exist shows nothing.
// Whether the folder exists.
template <typename View>
bool root_view_at(View &view, QFileSystemModel &model, const std::string &folder) {
  const bool exists = is_folder(folder);
  // Set before the view is rooted, because the proxy rejects top-level rows while this is true and
  // may be asked about them during the mapping.
  view.setProperty(no_root_property, !exists);
  if (exists) {
    set_view_root(view, model, folder);
  } else {
    // Clearing the name keeps root_again from bringing back the folder shown before.
    view.setProperty(root_folder_property, QString());
    view.setRootIndex(QModelIndex());
  }
  // The proxy remembers which rows it accepted and does not notice changed properties of the view,
  // so it has to be told to ask again.
  if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(view.model())) proxy->invalidate();
  hide_top_level(view, !exists);
  return exists;
}

// Keeps the view at its root folder: the model drops a folder's entry when a
// listing of its parent made before the folder existed arrives later, which
// would leave the view at the model's top (a lone "/").
void keep_rooted(QAbstractItemView &view, QFileSystemModel &model) {
  // Harmless to run often: it returns at once if no root is wanted or the view still has one, and
  // leaves the view alone while the folder is unknown to the model.
  const auto root_again = [&view, &model] {
    const QString folder = view.property(root_folder_property).toString();
    if (folder.isEmpty() || view.rootIndex().isValid()) return;
    const QModelIndex index = in_view(view, model.index(folder));
    if (index.isValid()) view.setRootIndex(index);
  };
  // The zero timer delays the check until the proxy and the view have dealt with the same signal
  // themselves. With the view as its context, a pending check is dropped when the view is
  // destroyed.
  const auto later = [&view, root_again] { QTimer::singleShot(0, &view, root_again); };
  QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &view, later);
  QObject::connect(&model, &QFileSystemModel::directoryLoaded, &view, later);
}

// The names the view lists at its root now, in its order.
std::vector<std::string> names_listed(const QAbstractItemView &view, QFileSystemModel &model) {
  std::vector<std::string> names;
  const QModelIndex root = in_model(view, view.rootIndex());
  // The model lists a folder on a thread of its own: wait (at most 10 s) for it.
  if (root.isValid() && model.canFetchMore(root)) model.fetchMore(root);
  // A local event loop makes the asynchronous listing look synchronous to the caller; the
  // program's other events go on being handled inside it.
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Folders above or below the root report their listings through the same signal, so the path is
  // compared before the wait ends.
  QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, [&](const QString &path) {
    if (path == model.rootPath()) loop.quit();
  });
  limit.start(10000);
  // Rows that are already there are taken without waiting. Reaching the time limit is no error:
  // the names known by then are returned.
  if (root.isValid() && model.rowCount(root) == 0) loop.exec();
  const QAbstractItemModel &shown = *view.model();
  // With no root folder the root index is invalid and this would walk the top level, but the proxy
  // rejects those rows, so the result is empty.
  for (int row = 0; row < shown.rowCount(view.rootIndex()); ++row)
    names.push_back(from_qstring(shown.index(row, 0, view.rootIndex()).data().toString()));
  return names;
}

// Whether a comes before b in natural order: runs of digits by their number
// ("9" before "10"), other characters without regard to case.
bool natural_less(const QString &a, const QString &b) {
  // Two positions are needed because digit runs of different lengths can be equal in value, as
  // "01" and "1" are.
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      while (i < a.size() && a[i] == u'0') ++i;
      while (j < b.size() && b[j] == u'0') ++j;
      // With leading zeros skipped, the longer run is the larger number, and runs of equal length
      // compare as text, so no number can overflow. "9" against "010" is length 1 against 2, so
      // "9" comes first; "010" against "20" compares "10" with "20". A lone "0" leaves length 0
      // and precedes "9".
      const qsizetype start_a = i, start_b = j;
      while (i < a.size() && a[i].isDigit()) ++i;
      while (j < b.size() && b[j].isDigit()) ++j;
      if (i - start_a != j - start_b) return i - start_a < j - start_b;
      if (const int order = QStringView(a).mid(start_a, i - start_a).compare(QStringView(b).mid(start_b, j - start_b)))
        return order < 0;
      // Equal numbers decide nothing yet; the text after them does.
      continue;
    }
    const QChar x = a[i].toCaseFolded(), y = b[j].toCaseFolded();
    if (x != y) return x < y;
    ++i;
    ++j;
  }
  // One name is used up here, and the one with less left comes first: "a" before "a9".
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  // Names equal so far, such as "a01" and "a1" or "A1" and "a1", are told apart by their plain
  // text, so that two different names never count as equal.
  return a < b;
}

// Folders first, then names in natural order; with an entry filter, only
// the entries of the view's root folder that it accepts.
class Natural_order : public QSortFilterProxyModel {
public:
  // The view is both the parent that deletes the proxy and the holder of the properties the filter
  // reads.
  explicit Natural_order(QAbstractItemView &view) : QSortFilterProxyModel(&view), view_(view) {}
  // Empty means that all entries are accepted. Whoever changes it must call invalidate, or rows
  // already judged keep their old answer.
  std::function<bool(const std::string &)> accepts;

protected:
  bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
    if (!parent.isValid() && view_.property(no_root_property).toBool()) return false;
    if (!accepts) return true;
    const auto *model = static_cast<const QFileSystemModel *>(sourceModel());
    const QString root = view_.property(root_folder_property).toString();
    // Asks the filter about direct children of the root alone. For root "/data/water" the rows
    // "data" and "water" must pass unasked, since rejecting either would take the root itself out
    // of the proxy; entries deeper down pass too.
    if (root.isEmpty() || parent != model->index(root)) return true;
    return accepts(from_qstring(model->filePath(model->index(row, 0, parent))));
  }
  // Both indexes belong to the file system model, not to the proxy. Folders come first because the
  // proxy is sorted in ascending order; a descending sort would put them last.
  bool lessThan(const QModelIndex &left, const QModelIndex &right) const override {
    const auto *model = static_cast<const QFileSystemModel *>(sourceModel());
    const bool left_folder = model->isDir(left), right_folder = model->isDir(right);
    if (left_folder != right_folder) return left_folder;
    return natural_less(model->fileName(left), model->fileName(right));
  }

private:
  const QAbstractItemView &view_;
};

// The model as the view shows it: through a proxy (owned by the view) that
// keeps the entries in natural order.
QAbstractItemModel *sorted_in_natural_order(QAbstractItemView &view, QFileSystemModel &model) {
  auto *sorted = new Natural_order(view);
  sorted->setSourceModel(&model);
  // Entries come in over time, so the proxy has to sort rows again as they are inserted or
  // changed.
  sorted->setDynamicSortFilter(true);
  // Without this call the proxy has no sort column and would keep the model's own order.
  sorted->sort(0, Qt::AscendingOrder);
  return sorted;
}
}  // namespace

Shell_tree_view::Shell_tree_view()
    : Control(new QTreeView), view_(static_cast<QTreeView *>(widget())), model_(new QFileSystemModel) {
  view_->setModel(sorted_in_natural_order(*view_, *model_));
  keep_rooted(*view_, *model_);
  // Leaves the name column alone visible; the model's other columns hold details such as size and
  // date.
  for (int column = 1; column < model_->columnCount(); ++column) view_->hideColumn(column);
  view_->setHeaderHidden(true);
  // The selection model is fetched after setModel, which gives the view a new one; a connection
  // made earlier would watch the wrong object.
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, [this] { raise(on_change); });
  // Handles top-level rows that the model reports after set_root found no folder.
  QObject::connect(model_, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &parent, int, int) {
    if (missing_root_ && !parent.isValid()) hide_top_level(*view_, true);
  });
  start_program = [](const std::vector<std::string> &argv) { return platform::os::start_process(argv); };
  menu_.add_item("Open", [this] { open_selected(); });
  menu_.add_item("Rename", [this] { rename_current(); });
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view_, &QWidget::customContextMenuRequested, [this](const QPoint &at) {
    const QModelIndex index = view_->indexAt(at);
    if (!index.isValid()) return;
    // The menu's commands act on the current entry, so the entry under the pointer is made current
    // before the menu opens. A click beside the entries opens no menu.
    view_->setCurrentIndex(index);
    const QPoint global = view_->viewport()->mapToGlobal(at);
    menu_.popup(global.x(), global.y());
  });
}
// Nothing happens when no entry is current, as the path is then empty. Whether the program started
// is not reported.
void Shell_tree_view::open_selected() {
  const std::string path = selected_path();
  if (!path.empty() && start_program) start_program(shell::open_command(path));
}
// The model starts out read-only, so this has no effect until set_drag_drop(true). The tree's edit
// is carried out by QFileSystemModel itself, unlike the list's.
void Shell_tree_view::rename_current() {
  const QModelIndex index = view_->currentIndex();
  if (index.isValid() && !model_->isReadOnly()) view_->edit(index);
}
// The view lets go of the proxy before the model behind it is deleted. The model was created
// without a parent, so it is deleted here.
Shell_tree_view::~Shell_tree_view() {
  view_->setModel(nullptr);
  delete model_;
}
void Shell_tree_view::set_root(const std::string &folder) { missing_root_ = !root_view_at(*view_, *model_, folder); }
void Shell_tree_view::set_folders_only(bool folders_only) {
  // AllDirs lists folders whatever the name filters say.
  model_->setFilter(folders_only ? QDir::AllDirs | QDir::NoDotAndDotDot : QDir::AllEntries | QDir::NoDotAndDotDot);
}
void Shell_tree_view::expand_all() { view_->expandAll(); }

namespace {
// The model's read-only flag has to change together with the view's settings: a view that accepts
// drops can do nothing with a model that refuses to write.
void allow_drag_drop(QAbstractItemView &view, QFileSystemModel &model, bool allow) {
  model.setReadOnly(!allow);
  view.setDragEnabled(allow);
  view.setAcceptDrops(allow);
  view.setDropIndicatorShown(allow);
  view.setDragDropMode(allow ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}
}  // namespace

void Shell_tree_view::set_drag_drop(bool allow) {
  allow_drag_drop(*view_, *model_, allow);
  // Editing by key follows the same switch, because the tree's model renames only when it is
  // writable.
  view_->setEditTriggers(allow ? QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
}
bool Shell_tree_view::drag_drop() const { return view_->dragEnabled() && !model_->isReadOnly(); }
void Shell_tree_view::set_root_decorated(bool decorated) { view_->setRootIsDecorated(decorated); }
void Shell_tree_view::set_auto_expand_delay(int milliseconds) { view_->setAutoExpandDelay(milliseconds); }
std::string Shell_tree_view::selected_path() const {
  return from_qstring(model_->filePath(in_model(*view_, view_->currentIndex())));
}
void Shell_tree_view::select(const std::string &path) {
  view_->setCurrentIndex(in_view(*view_, model_->index(to_qstring(path))));
}
std::vector<std::string> Shell_tree_view::listed_names() const { return names_listed(*view_, *model_); }

namespace {
// Ends an in-place edit of an entry's name through the view's rename.
class Rename_delegate : public QStyledItemDelegate {
public:
  Rename_delegate(Shell_list_view &view, QFileSystemModel &model, QObject *parent)
      : QStyledItemDelegate(parent), view_(view), model_(model) {}
  // Replaces the usual writing of the text into the model: the name goes to
  // Shell_list_view::rename, which works on the disk. A refused name leaves the entry as it was.
  void setModelData(QWidget *editor, QAbstractItemModel *shown, const QModelIndex &index) const override {
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
      view_.rename(from_qstring(model_.filePath(in_model(shown, index))), from_qstring(edit->text()));
  }

private:
  Shell_list_view &view_;
  QFileSystemModel &model_;
};

// The file system model lets the view's delegate edit names (it renames
// nothing itself).
class Renamable_model : public QFileSystemModel {
public:
  // Makes entries editable even while the model is read-only, so that renaming does not depend on
  // drag and drop being allowed.
  Qt::ItemFlags flags(const QModelIndex &index) const override {
    return QFileSystemModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
  }
  bool setData(const QModelIndex &, const QVariant &, int) override { return false; }
};
}  // namespace

Shell_list_view::Shell_list_view()
    : Control(new QListView), view_(static_cast<QListView *>(widget())), model_(new Renamable_model) {
  start_program = [](const std::vector<std::string> &argv) { return platform::os::start_process(argv); };
  view_->setModel(sorted_in_natural_order(*view_, *model_));
  keep_rooted(*view_, *model_);
  // Entries that do not fit the mask are left out instead of being shown greyed.
  model_->setNameFilterDisables(false);
  // A view does not own its delegate, so the view is also given as the parent that deletes it.
  view_->setItemDelegate(new Rename_delegate(*this, *model_, view_));
  view_->setEditTriggers(QAbstractItemView::EditKeyPressed);
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, [this] { raise(on_change); });
  QObject::connect(model_, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &parent, int, int) {
    if (missing_root_ && !parent.isValid()) hide_top_level(*view_, true);
  });
  QObject::connect(view_, &QAbstractItemView::clicked, [this] { raise(on_click); });
  QObject::connect(view_, &QAbstractItemView::doubleClicked, [this] { raise(on_dbl_click); });
  menu_.add_item("Open", [this] { open_selected(); });
  menu_.add_item("Rename", [this] { rename_current(); });
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view_, &QWidget::customContextMenuRequested, [this](const QPoint &at) {
    const QModelIndex index = view_->indexAt(at);
    if (!index.isValid()) return;
    view_->setCurrentIndex(index);
    const QPoint global = view_->viewport()->mapToGlobal(at);
    menu_.popup(global.x(), global.y());
  });
}

void Shell_list_view::select(const std::string &path) {
  const QModelIndex index = in_view(*view_, model_->index(to_qstring(path)));
  // An entry that is unknown or filtered out leaves the selection as it is. ClearAndSelect drops
  // the other entries when several may be selected.
  if (index.isValid()) view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// Starts one program for each selected entry, not one for them all.
void Shell_list_view::open_selected() {
  for (const std::string &path : selected_paths())
    if (start_program) start_program(shell::open_command(path));
}

void Shell_list_view::rename_current() {
  const QModelIndex index = view_->currentIndex();
  if (index.isValid()) view_->edit(index);
}

bool Shell_list_view::rename(const std::string &path, const std::string &new_name) {
  // These names would lead out of the folder or name the folder itself: "sub/c.xls" would move the
  // entry instead of renaming it.
  if (new_name.empty() || new_name == "." || new_name == ".." || new_name.find('/') != std::string::npos) return false;
  const std::filesystem::path from(path);
  const std::filesystem::path to = from.parent_path() / new_name;
  std::error_code error;
  // The system's rename would replace an existing file without asking, so the name is checked
  // first. The link itself is examined, so a link that points nowhere also counts as taken, and so
  // does the entry's own present name.
  if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return false;
  // Sets the error code afresh, so a "not found" left by the check above does not count as a
  // failure.
  std::filesystem::rename(from, to, error);
  return !error;
}
Shell_list_view::~Shell_list_view() {
  view_->setModel(nullptr);
  delete model_;
}
void Shell_list_view::set_root(const std::string &folder) {
  missing_root_ = !root_view_at(*view_, *model_, folder);
  // The filter asks the file system again (an entry may have become one it accepts).
  if (auto *sorted = static_cast<Natural_order *>(view_->model()); sorted->accepts) sorted->invalidate();
}
// The filter gets full paths and may be asked repeatedly about the same entry, whenever the proxy
// judges its rows. An empty function lifts it.
void Shell_list_view::set_entry_filter(std::function<bool(const std::string &path)> accepts) {
  auto *sorted = static_cast<Natural_order *>(view_->model());
  sorted->accepts = std::move(accepts);
  sorted->invalidate();
}
void Shell_list_view::set_mask(const std::string &mask) {
  QStringList filters;
  // The parser takes a description and patterns separated by a bar, so a placeholder description
  // goes in front of the bare mask.
  for (const auto &entry : parse_vcl_filter("x|" + mask))
    for (const auto &pattern : entry.patterns) filters << QString::fromStdString(pattern);
  model_->setNameFilters(filters);
}
void Shell_list_view::set_folders_only(bool folders_only) {
  // Dirs, unlike the tree's AllDirs, leaves folders subject to the name filters.
  model_->setFilter(folders_only ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::AllEntries | QDir::NoDotAndDotDot);
}
// Selects first, so that a handler of on_click already finds the entry in selected_paths.
void Shell_list_view::click_item(const std::string &path) {
  select(path);
  raise(on_click);
}
void Shell_list_view::double_click_item(const std::string &path) {
  select(path);
  raise(on_dbl_click);
}
// The mode is set before the movement because icon mode brings free movement with it. Static
// movement also turns dragging off in QListView, so set_drag_drop(true) has to follow this call.
void Shell_list_view::set_icon_view(bool icons) {
  view_->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
  // Icons stay where the view places them, so that dropping does not move them.
  if (icons) view_->setMovement(QListView::Static);
}
bool Shell_list_view::icon_view() const { return view_->viewMode() == QListView::IconMode; }
void Shell_list_view::set_drag_drop(bool allow) { allow_drag_drop(*view_, *model_, allow); }
bool Shell_list_view::drag_drop() const { return view_->dragEnabled() && !model_->isReadOnly(); }
std::vector<std::string> Shell_list_view::listed_names() const { return names_listed(*view_, *model_); }
void Shell_list_view::set_multi_select(bool multi) {
  view_->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}
// The paths come in the selection's order, which need not be the order listed; with nothing
// selected the result is empty.
std::vector<std::string> Shell_list_view::selected_paths() const {
  std::vector<std::string> paths;
  for (const QModelIndex &index : view_->selectionModel()->selectedIndexes())
    paths.push_back(from_qstring(model_->filePath(in_model(*view_, index))));
  return paths;
}

Html_view::Html_view() : Control(new QTextBrowser), browser_(static_cast<QTextBrowser *>(widget())) {
  // The browser must not follow links itself, or remote addresses would never reach navigate.
  browser_->setOpenLinks(false);
  QObject::connect(browser_, &QTextBrowser::anchorClicked, [this](const QUrl &url) {
    navigate(from_qstring(url.isLocalFile() ? url.toLocalFile() : url.toString()));
  });
}

// For a web address the result tells whether the opener was started, not whether the page was
// shown. Anything else is taken as a path, and a missing one leaves the page on display unchanged.
bool Html_view::navigate(const std::string &location) {
  if (location.starts_with("http://") || location.starts_with("https://"))
    return platform::os::start_process({"xdg-open", location});
  if (!std::filesystem::exists(location)) return false;
  browser_->setSource(QUrl::fromLocalFile(to_qstring(location)));
  return true;
}
void Html_view::set_html(const std::string &html) { browser_->setHtml(to_qstring(html)); }
std::string Html_view::plain_text() const { return from_qstring(browser_->toPlainText()); }

}  // namespace platform::forms
