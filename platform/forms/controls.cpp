/*
 * Implements the standard controls, each around one Qt widget whose signals are passed on to the
 * control's Event members. Which Qt signal is connected decides whether a change made in code
 * raises an event: some report only the user's actions, others every change, and a few methods
 * raise the event by hand as VCL does. Flags such as setting_ silence signals caused by the
 * control's own changes. Methods such as click_item, choose and simulate_tab_click take the user's
 * path, so handlers run as they would for real input. The page control keeps its list of sheets in
 * the order of the Qt tabs, and its tab bar lays out several rows by itself.
 */
#include "platform/forms/controls.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/forms/comma_text.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/text.h"

namespace platform::forms {

namespace {

Qt::Alignment qt_alignment(Alignment alignment) {
  switch (alignment) {
    case Alignment::right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Painted widget whose painting is the control's on_paint.
class Painted_widget : public QWidget {
public:
  std::function<void(QPainter &)> paint;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    if (paint) paint(painter);
  }
};

// A label that, when elided, asks for no width of its own and shows as much
// of its one line as the width it is given holds, ending in an ellipsis.
class Layer_label : public QLabel {
public:
  // Changed through Label::set_elided, which also refreshes the tool tip and the layout.
  bool elided = false;

  QSize sizeHint() const override { return elided ? QSize(0, QLabel::sizeHint().height()) : QLabel::sizeHint(); }
  QSize minimumSizeHint() const override {
    return elided ? QSize(0, QLabel::minimumSizeHint().height()) : QLabel::minimumSizeHint();
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    if (!elided) return QLabel::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    // Elision works on a single line, so simplified first turns line breaks and runs of blanks
    // into single blanks.
    painter.drawText(area, static_cast<int>(alignment()),
                     fontMetrics().elidedText(text().simplified(), Qt::ElideRight, area.width()));
  }
};

}  // namespace

// ---- Label

Label::Label(const std::string &caption) : Control(new Layer_label), label_(static_cast<QLabel *>(widget())) {
  set_caption(caption);
}
void Label::set_caption(const std::string &caption) {
  // to_qstring notes the encoding in utf8_, and caption() hands it back to from_qstring so that
  // both directions agree.
  label_->setText(to_qstring(caption, &utf8_));
  if (static_cast<Layer_label *>(label_)->elided) label_->setToolTip(label_->text());
}
// The tool tip is the same one that set_hint writes: an elided label shows its whole caption
// there, and switching elision off clears it.
void Label::set_elided(bool elided) {
  static_cast<Layer_label *>(label_)->elided = elided;
  label_->setToolTip(elided ? label_->text() : QString());
  label_->updateGeometry();
  label_->update();
}
std::string Label::caption() const { return from_qstring(label_->text(), utf8_); }
void Label::set_word_wrap(bool wrap) { label_->setWordWrap(wrap); }
void Label::set_alignment(Alignment alignment) { label_->setAlignment(qt_alignment(alignment)); }
void Label::set_transparent(bool transparent) { label_->setAutoFillBackground(!transparent); }
// The click is raised at the press, not the release, and after on_mouse_down.
void Label::mouse_pressed(int x, int y, Shift_state shift) {
  Control::mouse_pressed(x, y, shift);
  raise(on_click);
}

// ---- Edit

Edit::Edit() : Control(new QLineEdit), edit_(static_cast<QLineEdit *>(widget())) {
  // textChanged also follows changes made in code, so set_text raises on_change when the text
  // differs, unless an Event_guard is alive.
  QObject::connect(edit_, &QLineEdit::textChanged, [this] { raise(on_change); });
}
void Edit::set_text(const std::string &text) { edit_->setText(to_qstring(text, &utf8_)); }
std::string Edit::text() const { return from_qstring(edit_->text(), utf8_); }
void Edit::set_read_only(bool read_only) { edit_->setReadOnly(read_only); }
void Edit::set_border(bool border) { edit_->setFrame(border); }
// 32767 is QLineEdit's own default, so a length of 0 or less lifts the limit.
void Edit::set_max_length(int length) { edit_->setMaxLength(length > 0 ? length : 32767); }
void Edit::set_alignment(Alignment alignment) { edit_->setAlignment(qt_alignment(alignment)); }
void Edit::set_empty_text(const std::string &text) { edit_->setPlaceholderText(to_qstring(text)); }
void Edit::select_all() { edit_->selectAll(); }
int Edit::caret() const { return edit_->cursorPosition(); }
void Edit::set_caret(int position) { edit_->setCursorPosition(position); }
// Inserts at the caret and replaces a selection, as typing does, and so raises on_change.
void Edit::type(const std::string &text) { edit_->insert(to_qstring(text)); }

// ---- Memo

Memo::Memo() : Control(new QPlainTextEdit), memo_(static_cast<QPlainTextEdit *>(widget())) {
  QObject::connect(memo_, &QPlainTextEdit::textChanged, [this] { raise(on_change); });
}
void Memo::set_text(const std::string &text) { memo_->setPlainText(to_qstring(text, &utf8_)); }
std::string Memo::text() const { return from_qstring(memo_->toPlainText(), utf8_); }
void Memo::add_line(const std::string &line) { memo_->appendPlainText(to_qstring(line)); }
void Memo::clear() { memo_->clear(); }
// An empty document still has one block, which must count as no line. Blocks are paragraphs, so
// wrapping does not change the count.
int Memo::line_count() const { return memo_->toPlainText().isEmpty() ? 0 : memo_->blockCount(); }
std::string Memo::line(int index) const {
  // An index out of range finds an invalid block, whose text is empty.
  return from_qstring(memo_->document()->findBlockByNumber(index).text(), utf8_);
}
void Memo::set_read_only(bool read_only) { memo_->setReadOnly(read_only); }
void Memo::set_word_wrap(bool wrap) {
  memo_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
void Memo::select_all() { memo_->selectAll(); }
bool Memo::modified() const { return memo_->document()->isModified(); }
void Memo::set_modified(bool modified) { memo_->document()->setModified(modified); }

// ---- Check_box

Check_box::Check_box(const std::string &caption) : Control(new QCheckBox), box_(static_cast<QCheckBox *>(widget())) {
  set_caption(caption);
  // A user's click changes the state first, then raises the click.
  QObject::connect(box_, &QCheckBox::clicked, [this] { raise(on_click); });
}
void Check_box::set_caption(const std::string &caption) { box_->setText(to_qstring(caption)); }
std::string Check_box::caption() const { return from_qstring(box_->text()); }
void Check_box::set_checked(bool checked) { set_state(checked ? Check_state::checked : Check_state::unchecked); }
bool Check_box::checked() const { return box_->checkState() == Qt::Checked; }
// Qt's clicked signal stays silent for changes made in code, so the click is raised here. Setting
// the present state again returns early, which lets a handler set the state without starting an
// endless round.
void Check_box::set_state(Check_state state) {
  const Qt::CheckState qt = state == Check_state::checked  ? Qt::Checked
                            : state == Check_state::grayed ? Qt::PartiallyChecked
                                                           : Qt::Unchecked;
  if (box_->checkState() == qt) return;
  // The box stays tristate afterwards, so the user's clicks pass through the grayed state as well
  // until set_allow_grayed(false).
  if (qt == Qt::PartiallyChecked) box_->setTristate(true);
  box_->setCheckState(qt);
  raise(on_click);
}
Check_state Check_box::state() const {
  switch (box_->checkState()) {
    case Qt::Checked:
      return Check_state::checked;
    case Qt::PartiallyChecked:
      return Check_state::grayed;
    default:
      return Check_state::unchecked;
  }
}
void Check_box::set_allow_grayed(bool allow) { box_->setTristate(allow); }
// Qt's click moves to the next state and emits clicked, so on_click comes as for the user; a
// disabled box ignores it.
void Check_box::click() { box_->click(); }

// ---- Radio_group

Radio_group::Radio_group(const std::string &caption)
    : Control(new QGroupBox), group_(static_cast<QGroupBox *>(widget())), buttons_(new QButtonGroup) {
  buttons_->setExclusive(true);
  new QGridLayout(group_);
  set_caption(caption);
  QObject::connect(buttons_, &QButtonGroup::idClicked, [this](int id) {
    // index_ still holds the former choice here, so a click on the item already chosen raises
    // nothing. idClicked does not come from setChecked, which is why set_item_index raises its own
    // click.
    const bool changed = id != index_;
    index_ = id;
    // VCL raises the group's click when the user picks another item.
    if (changed) raise(on_click);
  });
}
// The button group has no Qt parent and is deleted here; the radio buttons belong to the group box
// and go with it.
Radio_group::~Radio_group() { delete buttons_; }
void Radio_group::set_caption(const std::string &caption) { group_->setTitle(to_qstring(caption)); }
std::string Radio_group::caption() const { return from_qstring(group_->title()); }
void Radio_group::set_items(const std::vector<std::string> &items) {
  items_ = items;
  rebuild();
}
void Radio_group::add_item(const std::string &item) {
  items_.push_back(item);
  rebuild();
}
int Radio_group::count() const { return int(items_.size()); }
std::string Radio_group::item(int index) const {
  auto *button = buttons_->button(index);
  return button ? from_qstring(button->text()) : std::string();
}
void Radio_group::set_item_text(int index, const std::string &text) {
  if (auto *button = buttons_->button(index)) button->setText(to_qstring(text));
}
void Radio_group::set_columns(int columns) {
  columns_ = std::max(1, columns);
  rebuild();
}
// Makes all buttons anew, because one more item or column can move every other item to another
// cell. The choice is kept by index and no click is raised.
void Radio_group::rebuild() {
  // buttons() returns a copy of the list, so removing inside the loop does not disturb it.
  // Deleting a button also takes it out of the grid.
  for (QAbstractButton *button : buttons_->buttons()) {
    buttons_->removeButton(button);
    delete button;
  }
  auto *layout = static_cast<QGridLayout *>(group_->layout());
  // Rounds up, and the items then fill column by column. Five items in two columns need (5 + 2 -
  // 1) / 2 = 3 rows: item 2 goes to row 2 of column 0, item 3 to row 0 of column 1.
  const int rows = (int(items_.size()) + columns_ - 1) / columns_;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto *button = new QRadioButton(to_qstring(items_[i]), group_);
    buttons_->addButton(button, int(i));
    layout->addWidget(button, int(i) % std::max(rows, 1), int(i) / std::max(rows, 1));
  }
  // After the list has become shorter, a choice past its end is dropped.
  if (index_ >= int(items_.size())) index_ = -1;
  if (index_ >= 0) buttons_->button(index_)->setChecked(true);
}
void Radio_group::set_item_index(int index) {
  // An index out of range means no choice. If nothing was chosen before either, the next test
  // returns without a click.
  if (index < -1 || index >= count()) index = -1;
  if (index == index_) return;
  index_ = index;
  if (index < 0) {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while all
    // are cleared.
    buttons_->setExclusive(false);
    for (QAbstractButton *button : buttons_->buttons()) button->setChecked(false);
    buttons_->setExclusive(true);
  } else {
    buttons_->button(index)->setChecked(true);
  }
  raise(on_click);
}
int Radio_group::item_index() const { return index_; }
// Takes the user's path through idClicked, so on_click comes only if the choice changes. An index
// without a button does nothing.
void Radio_group::click_item(int index) {
  if (auto *button = buttons_->button(index)) button->click();
}

// ---- Combo_box

Combo_box::Combo_box(Style style) : Control(new QComboBox), combo_(static_cast<QComboBox *>(widget())) {
  set_style(style);
  // activated comes from the user's choice only, so set_item_index and set_text do not raise
  // on_change; choosing the current row again does.
  QObject::connect(combo_, &QComboBox::activated, [this] { raise(on_change); });
}
void Combo_box::set_style(Style style) {
  combo_->setEditable(style == Style::drop_down);
  if (combo_->lineEdit()) {
    // An editable combo box takes focus and keys in its inner line edit, so the filter has to
    // watch that as well. textEdited reports typing but not text set in code.
    watch(combo_->lineEdit());
    QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, [this] { raise(on_change); });
  }
}
void Combo_box::set_items(const std::vector<std::string> &items) {
  // clear would also wipe what the user has typed, so an editable box gets its text back
  // afterwards.
  const QString kept = combo_->isEditable() ? combo_->currentText() : QString();
  combo_->clear();
  for (const auto &item : items) combo_->addItem(to_qstring(item));
  if (combo_->isEditable()) {
    // Qt makes the first item added to an empty combo box current, while after set_items none is
    // to be chosen. This also empties the edit, so the kept text has to follow it.
    combo_->setCurrentIndex(-1);
    combo_->setEditText(kept);
  } else {
    combo_->setCurrentIndex(-1);
  }
}
void Combo_box::add_item(const std::string &item) {
  const int index = combo_->currentIndex();
  const QString kept = combo_->currentText();
  combo_->addItem(to_qstring(item));
  // Undoes Qt's choice of the first item when the list was empty. Setting the index may rewrite
  // the edit, so the text is restored last.
  combo_->setCurrentIndex(index);
  if (combo_->isEditable()) combo_->setEditText(kept);
}
void Combo_box::clear() {
  combo_->clear();
  if (combo_->isEditable()) combo_->setEditText(QString());
}
int Combo_box::count() const { return combo_->count(); }
std::string Combo_box::item(int index) const { return from_qstring(combo_->itemText(index)); }
void Combo_box::set_comma_text(const std::string &text) { set_items(split_comma_text(text)); }
// An index past the end clears the choice and does not keep the old one.
void Combo_box::set_item_index(int index) { combo_->setCurrentIndex(index < count() ? index : -1); }
int Combo_box::item_index() const { return combo_->currentIndex(); }
void Combo_box::set_text(const std::string &text) {
  const QString qt = to_qstring(text);
  if (combo_->isEditable()) {
    combo_->setEditText(qt);
    // The index follows the text as in VCL: the row that equals it.
    combo_->setCurrentIndex(combo_->findText(qt));
    // Setting the index has overwritten the edit with the row's text, or emptied it where no row
    // matches. With rows "red" and "blue", the text "green" gives index -1 and is put back here.
    combo_->setEditText(qt);
  } else {
    // A box that cannot be edited can show only its rows, so an unknown text leaves nothing
    // chosen.
    combo_->setCurrentIndex(combo_->findText(qt));
  }
}
std::string Combo_box::text() const { return from_qstring(combo_->currentText()); }
// setCurrentIndex alone does not emit activated, so the signal is sent by hand to raise on_change
// as the user's choice would.
void Combo_box::choose(int index) {
  if (index < 0 || index >= count()) return;
  combo_->setCurrentIndex(index);
  emit combo_->activated(index);
}
// Text set in code does not emit textEdited, so on_change is raised once at the end, when text and
// index agree. The text is set twice because setCurrentIndex rewrites the edit in between.
void Combo_box::type_text(const std::string &text) {
  if (!combo_->lineEdit()) return;
  combo_->lineEdit()->setText(to_qstring(text));
  combo_->setCurrentIndex(combo_->findText(to_qstring(text)));
  combo_->lineEdit()->setText(to_qstring(text));
  raise(on_change);
}
void Combo_box::set_minimum_contents_length(int characters) {
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo_->setMinimumContentsLength(characters);
}

// ---- List_box

List_box::List_box() : Control(new QListWidget), list_(static_cast<QListWidget *>(widget())) {
  // itemClicked comes from the mouse, currentRowChanged from any change of the current row, also
  // by keys or in code. A click on another row therefore raises on_change before on_click.
  QObject::connect(list_, &QListWidget::itemClicked, [this] { raise(on_click); });
  QObject::connect(list_, &QListWidget::currentRowChanged, [this] { raise(on_change); });
}
void List_box::set_items(const std::vector<std::string> &items) {
  clear();
  for (const auto &item : items) add_item(item);
}
void List_box::add_item(const std::string &item) { list_->addItem(to_qstring(item)); }
void List_box::clear() { list_->clear(); }
int List_box::count() const { return list_->count(); }
std::string List_box::item(int index) const {
  auto *row = list_->item(index);
  return row ? from_qstring(row->text()) : std::string();
}
void List_box::set_item_index(int index) { list_->setCurrentRow(index < count() ? index : -1); }
int List_box::item_index() const { return list_->currentRow(); }
namespace {

// Keeps a list's column width a share of its width as it is resized.
class Column_sizer : public QObject {
public:
  // Keeps a reference to the list box's column count, so a later set_columns needs no new sizer.
  // The list is the Qt parent and deletes it.
  Column_sizer(QListWidget *list, const int &columns) : QObject(list), list_(list), columns_(columns) {
    list->viewport()->installEventFilter(this);
  }
  void apply() {
    // The viewport leaves out the scroll bar: 300 pixels and 3 columns give cells 100 wide. Both
    // lower bounds of 1 keep the division and the grid size valid.
    const int width = std::max(1, list_->viewport()->width() / std::max(1, columns_));
    list_->setGridSize(QSize(width, list_->fontMetrics().height() + 2));
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Resize) apply();
    // The viewport still has to handle its own resize.
    return false;
  }

private:
  QListWidget *list_;
  const int &columns_;
};

}  // namespace

void List_box::set_columns(int columns) {
  columns_ = std::max(1, columns);
  const bool several = columns_ > 1;
  list_->setFlow(QListView::TopToBottom);
  // With a flow from top to bottom, wrapping starts a new column to the right when the height is
  // used up; Adjust lays the items out again when the list is resized.
  list_->setWrapping(several);
  list_->setResizeMode(several ? QListView::Adjust : QListView::Fixed);
  if (!several) {
    list_->setGridSize(QSize());
    return;
  }
  // Created once, at the first use of several columns; apply then sets the width at once without
  // waiting for a resize.
  if (!column_sizer_) column_sizer_ = new Column_sizer(list_, columns_);
  static_cast<Column_sizer *>(column_sizer_)->apply();
}

void List_box::set_multi_select(bool multi) {
  list_->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}
void List_box::set_selected(int index, bool selected) {
  if (auto *row = list_->item(index)) row->setSelected(selected);
}
bool List_box::selected(int index) const {
  auto *row = list_->item(index);
  return row && row->isSelected();
}
void List_box::set_top_index(int index) {
  if (auto *row = list_->item(index)) list_->scrollToItem(row, QAbstractItemView::PositionAtTop);
}
// setCurrentItem does not emit itemClicked, so it is sent by hand. If the row was not current,
// on_change comes first, as with a real click.
void List_box::click_item(int index) {
  if (auto *row = list_->item(index)) {
    list_->setCurrentItem(row);
    emit list_->itemClicked(row);
  }
}

// ---- Check_list_box

Check_list_box::Check_list_box() {
  QObject::connect(list_, &QListWidget::itemChanged, [this](QListWidgetItem *row) {
    // itemChanged follows any change of an item, its flags and check state included, so setting_
    // marks those made by set_checked and set_item_enabled. Only other changes count as a click on
    // the check.
    if (setting_) return;
    // Recorded before the event, so that a handler can find out which row was clicked.
    clicked_ = list_->row(row);
    raise(on_click_check);
  });
}
// Qt draws a check box only for a row that has a check state, so a row shows one after its first
// call here, even with false.
void Check_list_box::set_checked(int index, bool checked) {
  auto *row = list_->item(index);
  if (!row) return;
  setting_ = true;
  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  setting_ = false;
}
bool Check_list_box::checked(int index) const {
  auto *row = list_->item(index);
  return row && row->checkState() == Qt::Checked;
}
void Check_list_box::set_item_enabled(int index, bool enabled) {
  auto *row = list_->item(index);
  if (!row) return;
  setting_ = true;
  row->setFlags(enabled ? row->flags() | Qt::ItemIsEnabled : row->flags() & ~Qt::ItemIsEnabled);
  setting_ = false;
}
bool Check_list_box::item_enabled(int index) const {
  auto *row = list_->item(index);
  return row && (row->flags() & Qt::ItemIsEnabled);
}
void Check_list_box::click_check(int index) {
  auto *row = list_->item(index);
  if (!row || !(row->flags() & Qt::ItemIsEnabled)) return;
  list_->setCurrentItem(row);
  // setting_ is not set, so the change raises on_click_check by the same way as the user's click.
  // A disabled row has already returned above.
  row->setCheckState(row->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// ---- Buttons

Button::Button(const std::string &caption) : Control(new QPushButton), button_(static_cast<QPushButton *>(widget())) {
  set_caption(caption);
  // In a dialog Qt would otherwise let any focused push button take the Enter key; here only
  // set_default decides.
  button_->setAutoDefault(false);
  // The mouse and calls from code both run through click, so the modal result is set either way.
  QObject::connect(button_, &QPushButton::clicked, [this] { click(); });
}
void Button::set_caption(const std::string &caption) { button_->setText(to_qstring(caption)); }
std::string Button::caption() const { return from_qstring(button_->text()); }
void Button::set_default(bool is_default) { button_->setDefault(is_default); }
// Sets the form's modal result before on_click, so that the handler can still replace it. A button
// outside any form raises only the event, and an Event_guard holds back the event but not the
// result.
void Button::click() {
  if (!enabled()) return;
  if (modal_result_ != Modal_result::none)
    if (Form *form = Form::of(*this)) form->set_modal_result(modal_result_);
  raise(on_click);
}

namespace {
struct Kind_row {
  Bit_button::Kind kind;
  const char *caption;
  Modal_result result;
};
// Help and close carry no modal result; Bit_button::click closes the form itself for close. The
// empty caption of custom is never applied.
constexpr Kind_row kind_rows[] = {{Bit_button::Kind::custom, "", Modal_result::none},
                                  {Bit_button::Kind::ok, "OK", Modal_result::ok},
                                  {Bit_button::Kind::cancel, "Cancel", Modal_result::cancel},
                                  {Bit_button::Kind::help, "&Help", Modal_result::none},
                                  {Bit_button::Kind::yes, "&Yes", Modal_result::yes},
                                  {Bit_button::Kind::no, "&No", Modal_result::no},
                                  {Bit_button::Kind::close, "&Close", Modal_result::none},
                                  {Bit_button::Kind::abort, "Abort", Modal_result::abort},
                                  {Bit_button::Kind::retry, "&Retry", Modal_result::retry},
                                  {Bit_button::Kind::ignore, "&Ignore", Modal_result::ignore},
                                  {Bit_button::Kind::all, "&All", Modal_result::all}};
}  // namespace

Bit_button::Bit_button(Kind kind, const std::string &caption) {
  // Sets the kind's caption first, so that a caption given by the caller replaces it.
  set_kind(kind);
  if (!caption.empty()) set_caption(caption);
}
void Bit_button::set_kind(Kind kind) {
  kind_ = kind;
  for (const auto &row : kind_rows)
    if (row.kind == kind) {
      // A custom button keeps the caption it has, but its modal result goes back to none.
      if (kind != Kind::custom) set_caption(row.caption);
      modal_result_ = row.result;
    }
  if (kind == Kind::ok) button_->setDefault(true);
}
void Bit_button::click() {
  // Tested here as well, because Button::click does not report that it did nothing, and a disabled
  // Close button would otherwise still close the form.
  if (!enabled()) return;
  Button::click();
  // A Close button closes its form after its handler.
  if (kind_ == Kind::close)
    if (Form *form = Form::of(*this)) form->close();
}

Speed_button::Speed_button(const std::string &caption)
    : Control(new QToolButton), button_(static_cast<QToolButton *>(widget())) {
  // A press leaves the focus where it is, so an edit in progress does not end.
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setAutoRaise(true);
  set_caption(caption);
  QObject::connect(button_, &QToolButton::clicked, [this] { raise(on_click); });
}
void Speed_button::set_caption(const std::string &caption) { button_->setText(to_qstring(caption)); }
std::string Speed_button::caption() const { return from_qstring(button_->text()); }
void Speed_button::set_allow_down(bool allow) { button_->setCheckable(allow); }
void Speed_button::set_down(bool down) {
  // Qt ignores setChecked on a button that is not checkable. The change raises no on_click, since
  // only clicked is connected.
  button_->setCheckable(true);
  button_->setChecked(down);
}
bool Speed_button::down() const { return button_->isChecked(); }
void Speed_button::click() {
  if (enabled()) button_->click();
}

// ---- Up_down

Up_down::Up_down() : Control(new QWidget) {
  auto *layout = new QVBoxLayout(widget());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const auto direction : {Up_down_direction::up, Up_down_direction::down}) {
    auto *arrow = new QToolButton(widget());
    arrow->setArrowType(direction == Up_down_direction::up ? Qt::UpArrow : Qt::DownArrow);
    // The arrows take no focus, so a field being edited beside them keeps it.
    arrow->setFocusPolicy(Qt::NoFocus);
    // Expanding lets the two arrows share the full height equally.
    arrow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(arrow);
    QObject::connect(arrow, &QToolButton::clicked, [this, direction] { click(direction); });
  }
}
// minimum must not exceed maximum, as std::clamp requires. A position outside the new range moves
// to its nearer end without an event.
void Up_down::set_range(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  position_ = std::clamp(position_, minimum_, maximum_);
}
void Up_down::set_position(int position) { position_ = std::clamp(position, minimum_, maximum_); }
void Up_down::click(Up_down_direction direction) {
  int next = position_ + (direction == Up_down_direction::up ? 1 : direction == Up_down_direction::down ? -1 : 0);
  // With a range of 0 to 10 and position 10, a click up gives 11, which becomes 0 when wrapping
  // and 10 otherwise. The handler is asked in both cases, even if the position would stay.
  if (next > maximum_) next = wrap_ ? minimum_ : maximum_;
  if (next < minimum_) next = wrap_ ? maximum_ : minimum_;
  bool allow = true;
  raise(on_changing_ex, allow, next, direction);
  // position_ changes only after the handler has agreed, so while it runs the old position can
  // still be read.
  if (allow) position_ = next;
}

// ---- Scroll_bar, Progress_bar

Scroll_bar::Scroll_bar(bool horizontal) : Control(new QScrollBar), bar_(static_cast<QScrollBar *>(widget())) {
  bar_->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
  // Follows set_position and set_range too when they change the value, not only the user's
  // scrolling.
  QObject::connect(bar_, &QScrollBar::valueChanged, [this] { raise(on_change); });
  // Raised before the slider's position moves the value (and on_change).
  QObject::connect(bar_, &QAbstractSlider::actionTriggered, [this](int action) {
    if (action != QAbstractSlider::SliderNoAction) raise(on_scroll, bar_->sliderPosition());
  });
}
// Keeps the order of real scrolling, on_scroll first and then on_change from setValue if the value
// differs. With a range of 0 to 100, a call with 150 tells the handler 100; setValue limits the
// value by itself.
void Scroll_bar::scroll_to(int position) {
  raise(on_scroll, std::clamp(position, bar_->minimum(), bar_->maximum()));
  bar_->setValue(position);
}
void Scroll_bar::set_range(int minimum, int maximum) { bar_->setRange(minimum, maximum); }
void Scroll_bar::set_position(int position) { bar_->setValue(position); }
int Scroll_bar::position() const { return bar_->value(); }
void Scroll_bar::set_page_size(int page) { bar_->setPageStep(page); }

Progress_bar::Progress_bar() : Control(new QProgressBar), bar_(static_cast<QProgressBar *>(widget())) {}
void Progress_bar::set_range(int minimum, int maximum) { bar_->setRange(minimum, maximum); }
void Progress_bar::set_position(int position) { bar_->setValue(position); }
int Progress_bar::position() const { return bar_->value(); }
void Progress_bar::step_it() {
  // With a range of 0 to 100, a step of 10 takes 95 to 105, which goes on from the minimum to 5. A
  // bar that lands exactly on 100 stays there.
  int next = bar_->value() + step_;
  // VCL wraps a stepped bar back to its minimum past the end.
  if (next > bar_->maximum()) next = bar_->minimum() + (next - bar_->maximum());
  bar_->setValue(next);
}

// ---- Canvas, Paint_box

void Canvas::fill_rect(int left, int top, int right, int bottom, Color color) {
  // right and bottom lie outside the area, as in VCL, while a QRect made from two points includes
  // both: 0, 0, 10, 10 fills the pixels 0 to 9 each way.
  painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), to_qcolor(color));
}
void Canvas::set_pen(Color color, int width, bool dotted) {
  painter_.setPen(QPen(to_qcolor(color), width, dotted ? Qt::DotLine : Qt::SolidLine));
}
// Stays in force for all later drawing on this canvas, text and figures included, until it is set
// again.
void Canvas::set_pen_mode(Pen_mode mode) {
  painter_.setCompositionMode(mode == Pen_mode::merge_pen_not ? QPainter::RasterOp_SourceOrNotDestination
                                                              : QPainter::CompositionMode_SourceOver);
}
void Canvas::polyline(const std::vector<std::pair<int, int>> &points) {
  QPolygon polygon;
  for (const auto &[x, y] : points) polygon << QPoint(x, y);
  painter_.drawPolyline(polygon);
}
// Sets the point from which the next line_to starts. line_to moves it on, so that calls in a row
// draw a connected line; the other drawing methods leave it alone.
void Canvas::move_to(int x, int y) {
  x_ = x;
  y_ = y;
}
void Canvas::line_to(int x, int y) {
  painter_.drawLine(x_, y_, x, y);
  move_to(x, y);
}
void Canvas::text_out(int x, int y, const std::string &text, Color color) {
  painter_.save();
  painter_.setPen(to_qcolor(color));
  // VCL gives the top of the text, Qt wants its baseline, so the ascent is added: y 10 with an
  // ascent of 12 draws at 22.
  painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), to_qstring(text));
  painter_.restore();
}
void Canvas::ellipse(int left, int top, int right, int bottom, Color fill, Color outline) {
  // save and restore confine brush, pen and smoothing to this figure, so that lines drawn later
  // still use the pen from set_pen.
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setBrush(to_qcolor(fill));
  painter_.setPen(to_qcolor(outline));
  painter_.drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
  painter_.restore();
}
void Canvas::polygon(const std::vector<std::pair<int, int>> &points, Color fill, Color outline) {
  QPolygon polygon;
  for (const auto &[x, y] : points) polygon << QPoint(x, y);
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setBrush(to_qcolor(fill));
  painter_.setPen(to_qcolor(outline));
  painter_.drawPolygon(polygon);
  painter_.restore();
}
void Canvas::set_pixel(int x, int y, Color color) {
  painter_.save();
  painter_.setPen(to_qcolor(color));
  painter_.drawPoint(x, y);
  painter_.restore();
}

Paint_box::Paint_box() : Control(new Painted_widget) {
  static_cast<Painted_widget *>(widget())->paint = [this](QPainter &painter) {
    Canvas canvas(painter);
    // Raised directly and not through Control::raise, so that the picture is still drawn while an
    // Event_guard lives.
    on_paint.raise(canvas, widget()->width(), widget()->height());
  };
}
void Paint_box::invalidate() { widget()->update(); }
// Runs the same on_paint handler on an image, so the box need not be shown. A width or height of 0
// or less takes that of the widget, and the handler is told the size of the bitmap.
Bitmap Paint_box::paint_bitmap(Color background, int width, int height) {
  Bitmap bitmap(width > 0 ? width : widget()->width(), height > 0 ? height : widget()->height(), background);
  QPainter painter(&bitmap.image());
  Canvas canvas(painter);
  on_paint.raise(canvas, bitmap.width(), bitmap.height());
  // The painter is still open here, but the bitmap holds its image by pointer, so the image stays
  // in place when the bitmap is handed out.
  return bitmap;
}

// A QImage without width or height is null and cannot be painted on, so each side is at least 1.
Bitmap::Bitmap(int width, int height, Color background)
    : image_(std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)) {
  image_->fill(to_qcolor(background));
}
// Defaulted here, where QImage is a complete type, because unique_ptr needs that to delete it.
Bitmap::~Bitmap() = default;
Bitmap::Bitmap(Bitmap &&other) noexcept = default;
Bitmap &Bitmap::operator=(Bitmap &&other) noexcept = default;
int Bitmap::width() const { return image_->width(); }
int Bitmap::height() const { return image_->height(); }
Color Bitmap::pixel(int x, int y) const {
  // A point outside the image gives clNone.
  if (!image_->valid(x, y)) return clNone;
  return from_qcolor(QColor(image_->pixel(x, y)));
}
bool Bitmap::save_png(const std::string &path) const { return image_->save(to_qstring(path), "PNG"); }
void Paint_box::mouse_pressed(int x, int y, Shift_state shift) {
  Control::mouse_pressed(x, y, shift);
  raise(on_click);
}

// ---- Panel, Group_box

Panel::Panel(const std::string &caption, Arrangement arrangement)
    : Container_control(new QFrame, arrangement), frame_(static_cast<QFrame *>(widget())) {
  // Caption and client share one grid cell. The client is created later and so lies on top, and
  // the caption shows through where no control covers it. The margin of 1 leaves room for the
  // bevel.
  auto *stack = new QGridLayout(frame_);
  stack->setContentsMargins(1, 1, 1, 1);
  caption_label_ = new QLabel(frame_);
  caption_label_->setAlignment(Qt::AlignCenter);
  client_ = new QWidget(frame_);
  stack->addWidget(caption_label_, 0, 0);
  stack->addWidget(client_, 0, 0);
  set_bevel(Bevel::raised);
  set_caption(caption);
}
void Panel::set_caption(const std::string &caption) {
  caption_label_->setText(to_qstring(caption));
  // A hidden label takes no room in the layout, so an empty caption leaves the panel to its
  // controls.
  caption_label_->setVisible(!caption.empty());
}
std::string Panel::caption() const { return from_qstring(caption_label_->text()); }
void Panel::simulate_caption_click() {
  // Where the caption's middle is, whatever is shown there takes the click.
  const QPoint middle = caption_label_->geometry().center();
  // childAt gives the innermost visible widget there, or null over the bare frame. If that widget
  // ignores the press, Qt offers it to its parents as with a real one, so it can still reach the
  // panel's on_click.
  QWidget *target = frame_->childAt(middle);
  if (!target) target = frame_;
  const QPointF local = target->mapFrom(frame_, middle);
  const QPointF global = frame_->mapToGlobal(middle);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}
void Panel::set_caption_alignment(Alignment alignment) {
  auto *stack = static_cast<QGridLayout *>(frame_->layout());
  // Both are taken out first, since a widget changes its grid cell only by being added again.
  stack->removeWidget(caption_label_);
  stack->removeWidget(client_);
  // Centred, the caption lies under the controls; at a side, beside them.
  const int caption_column = alignment == Alignment::left ? 0 : alignment == Alignment::right ? 1 : 0;
  const int client_column = alignment == Alignment::left ? 1 : 0;
  stack->addWidget(caption_label_, 0, caption_column);
  stack->addWidget(client_, 0, client_column);
  stack->setColumnStretch(client_column, 1);
  // When centred, both columns are column 0, so this must give 1 again or it would undo the
  // stretch set just before.
  stack->setColumnStretch(caption_column, alignment == Alignment::center ? 1 : 0);
  caption_label_->setAlignment(alignment == Alignment::center ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft);
  caption_label_->setContentsMargins(alignment == Alignment::center ? 0 : 6, 0, alignment == Alignment::center ? 0 : 6,
                                     0);
}
void Panel::set_bevel(Bevel bevel) {
  frame_->setFrameShape(bevel == Bevel::none ? QFrame::NoFrame : QFrame::Panel);
  frame_->setFrameShadow(bevel == Bevel::lowered ? QFrame::Sunken : QFrame::Raised);
}
// The children's layout goes on this inner widget, because the frame's own layout already holds
// caption and client.
QWidget *Panel::client() const { return client_; }
void Panel::mouse_pressed(int x, int y, Shift_state shift) {
  Control::mouse_pressed(x, y, shift);
  raise(on_click);
}

Frame::Frame(Arrangement arrangement) : Container_control(new QWidget, arrangement) {}

Group_box::Group_box(const std::string &caption, Arrangement arrangement)
    : Container_control(new QGroupBox, arrangement), box_(static_cast<QGroupBox *>(widget())) {
  set_caption(caption);
}
void Group_box::set_caption(const std::string &caption) { box_->setTitle(to_qstring(caption)); }
std::string Group_box::caption() const { return from_qstring(box_->title()); }
void Group_box::mouse_pressed(int x, int y, Shift_state shift) {
  Control::mouse_pressed(x, y, shift);
  raise(on_click);
}

// ---- Pages

Tab_sheet::Tab_sheet(const std::string &caption, Arrangement arrangement)
    : Container_control(new QWidget, arrangement), caption_(caption) {}
// Takes its tab out before its own widget goes, so that the sheets and the tabs stay in step.
// owner_ is null if the page control was destroyed first.
Tab_sheet::~Tab_sheet() {
  if (owner_) owner_->remove_page(*this);
}
// The sheet keeps its caption itself, so it can be set before add_page, which reads it for the
// tab.
void Tab_sheet::set_caption(const std::string &caption) {
  caption_ = caption;
  if (owner_) owner_->refresh_tabs();
}
std::string Tab_sheet::caption() const { return caption_; }
void Tab_sheet::set_tab_visible(bool visible) {
  tab_visible_ = visible;
  if (owner_) owner_->refresh_tabs();
}

// A tab bar that can lay its tabs out in as many rows as its width needs
// (VCL MultiLine) instead of one row that scrolls.
class Wrapping_tab_bar : public QTabBar {
public:
  void set_multi_line(bool multi) {
    // Set first, because the size hints that relayout asks for depend on it.
    multi_line_ = multi;
    // A form rendered before it is shown leaves a wrapping row as it lies.
    setProperty("wraps_tabs", multi);
    setUsesScrollButtons(!multi);
    setElideMode(multi ? Qt::ElideNone : Qt::ElideRight);
    relayout();
    update();
  }
  bool multi_line() const { return multi_line_; }
  // The tab at the point, as laid out.
  int index_at(const QPoint &point) const {
    if (!multi_line_) return tabAt(point);
    const std::vector<QRect> rects = layout_rows(width());
    for (std::size_t i = 0; i < rects.size(); ++i)
      if (rects[i].contains(point)) return int(i);
    return -1;
  }
  QRect rect_of(int index) const {
    if (!multi_line_) return tabRect(index);
    const std::vector<QRect> rects = layout_rows(width());
    return index >= 0 && index < int(rects.size()) ? rects[std::size_t(index)] : QRect();
  }
  // A tab's own width and height, whole.
  QSize whole_size(int index) const { return tabSizeHint(index); }
  int row_count() const {
    if (!multi_line_) return count() > 0 ? 1 : 0;
    // Counts at the page control's width, as sizeHint does, and not at the bar's own.
    return rows_for(available_width());
  }
  // As wide as the widest tab (the page control widens the bar to its own
  // width), as high as the rows its page control's width needs.
  QSize sizeHint() const override {
    if (!multi_line_) return QTabBar::sizeHint();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
      if (isTabVisible(i)) widest = std::max(widest, tabSizeHint(i).width());
    // Ten tabs 80 wide in a page control 400 wide fit five to a row, so the hint is 80 wide and
    // two rows high.
    return {widest, rows_for(available_width()) * row_height()};
  }
  QSize minimumSizeHint() const override { return multi_line_ ? sizeHint() : QTabBar::minimumSizeHint(); }

protected:
  void paintEvent(QPaintEvent *event) override {
    if (!multi_line_) return QTabBar::paintEvent(event);
    QPainter painter(this);
    const std::vector<QRect> rects = layout_rows(width());
    // The current tab last, over its neighbours.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < count(); ++i) {
        // The first pass skips the current tab, the second all others. Hidden tabs have an empty
        // rectangle and are skipped in both.
        if (rects[std::size_t(i)].isEmpty() || (i == currentIndex()) != (pass == 1)) continue;
        QStyleOptionTab option;
        initStyleOption(&option, i);
        // Replaces the place in Qt's single row, which initStyleOption has filled in.
        option.rect = rects[std::size_t(i)];
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
      }
  }
  // QTabBar would look for the tab in its own single row, so with several rows the press is
  // resolved here. Tab_press_filter has already asked on_changing by then.
  void mousePressEvent(QMouseEvent *event) override {
    if (!multi_line_) return QTabBar::mousePressEvent(event);
    const int index = index_at(event->position().toPoint());
    if (index >= 0 && event->button() == Qt::LeftButton) setCurrentIndex(index);
    event->accept();
  }
  // Swallowed like the release below, since QTabBar would relate them to its single row.
  void mouseMoveEvent(QMouseEvent *event) override {
    if (!multi_line_) return QTabBar::mouseMoveEvent(event);
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (!multi_line_) return QTabBar::mouseReleaseEvent(event);
    event->accept();
  }

private:
  // The tab widget places the bar and its pages again at once, and its own
  // layout hears of its new size.
  void relayout() {
    updateGeometry();
    if (QWidget *owner = parentWidget()) {
      QEvent request(QEvent::LayoutRequest);
      QApplication::sendEvent(owner, &request);
    }
  }
  // The tab widget asks for the bar's size before it places the bar, so the owner's width decides
  // and not the bar's own.
  int available_width() const {
    const QWidget *owner = parentWidget();
    return std::max(1, owner ? owner->width() : width());
  }
  int row_height() const {
    int height = 0;
    for (int i = 0; i < count(); ++i)
      if (isTabVisible(i)) height = std::max(height, tabSizeHint(i).height());
    return height;
  }
  // Each tab's place, row after row from the top; empty for hidden tabs.
  std::vector<QRect> layout_rows(int width) const {
    // Holds one entry per tab, hidden ones included, so that positions match tab indexes.
    // Painting, hit tests and row counts all start from this function and therefore agree.
    std::vector<QRect> rects(static_cast<std::size_t>(count()));
    const int height = row_height();
    int x = 0, row = 0;
    for (int i = 0; i < count(); ++i) {
      if (!isTabVisible(i)) continue;
      const int tab_width = tabSizeHint(i).width();
      // At a width of 200, tabs of 80, 90 and 70 give a first row up to 170, and the third starts
      // the next row as 240 exceeds 200. The test x > 0 lets a tab wider than the bar have a row
      // of its own without an empty row before it.
      if (x > 0 && x + tab_width > width) {
        x = 0;
        ++row;
      }
      rects[std::size_t(i)] = QRect(x, row * height, tab_width, height);
      x += tab_width;
    }
    return rects;
  }

public:
  int rows_for(int width) const {
    // The bottom of a QRect is its last pixel: with rows 24 high, the second ends at 47, and 47 /
    // 24 + 1 = 2.
    int rows = 0;
    for (const QRect &rect : layout_rows(width))
      if (!rect.isEmpty()) rows = std::max(rows, rect.bottom() / std::max(1, row_height()) + 1);
    return rows;
  }
  bool multi_line_ = false;
};

// The tab widget of a page control, with the wrapping tab bar.
class Page_widget : public QTabWidget {
public:
  // Qt wants its tab bar replaced before any tab is added, hence in the constructor.
  Page_widget() : bar_(new Wrapping_tab_bar) { setTabBar(bar_); }
  Wrapping_tab_bar &bar() const { return *bar_; }

protected:
  bool event(QEvent *event) override {
    // The tab widget acts first; what follows corrects the places it has given to bar and pages.
    const bool handled = QTabWidget::event(event);
    const QEvent::Type type = event->type();
    if (!bar_->multi_line() || placing_ ||
        (type != QEvent::LayoutRequest && type != QEvent::Resize && type != QEvent::Show && type != QEvent::Polish))
      return handled;
    // Placing the bar can send this widget further layout events, and the flag keeps them from
    // starting another round.
    placing_ = true;
    // More or fewer rows at a new width: the bar and pages are placed
    // again, and the layout around hears of the new height (posted).
    const int rows = bar_->rows_for(width());
    // Only a changed row count asks for a new layout, because the request comes back here as an
    // event and would otherwise repeat without end.
    if (rows != rows_) {
      rows_ = rows;
      bar_->updateGeometry();
      updateGeometry();
    }
    // The tab widget places its bar and pages only once shown: a form
    // painted before it is shown (a screenshot) gets them placed here.
    if (!isVisible()) {
      QStyleOptionTabWidgetFrame option;
      initStyleOption(&option);
      bar_->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this));
      // QTabWidget keeps its pages in a QStackedWidget that it offers no access to, so it is
      // looked up among the direct children.
      if (auto *stack = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
        stack->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this));
    }
    // The rows take the whole width.
    const QRect place = bar_->geometry();
    if (place.width() != width() - place.x())
      bar_->setGeometry(place.x(), place.y(), width() - place.x(), place.height());
    placing_ = false;
    return handled;
  }

private:
  Wrapping_tab_bar *bar_;
  bool placing_ = false;
  int rows_ = 0;
};

// Asks the page control's on_changing before a tab press changes the page.
class Tab_press_filter : public QObject {
public:
  // The bar is the Qt parent and deletes the filter.
  Tab_press_filter(Page_control &pages, Wrapping_tab_bar &bar) : QObject(&bar), pages_(pages), bar_(bar) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      const int index = bar_.index_at(static_cast<QMouseEvent *>(event)->position().toPoint());
      // A press on the current tab or beside the tabs changes no page, so nobody is asked.
      // Returning true below hides a refused press from the bar, which keeps the current page.
      if (index >= 0 && index != bar_.currentIndex()) {
        bool allow = true;
        pages_.raise(pages_.on_changing, allow);
        if (!allow) return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  Page_control &pages_;
  Wrapping_tab_bar &bar_;
};

Page_control::Page_control() : Container_control(new Page_widget), tabs_(static_cast<QTabWidget *>(widget())) {
  Wrapping_tab_bar &bar = static_cast<Page_widget *>(tabs_)->bar();
  bar.installEventFilter(new Tab_press_filter(*this, bar));
  QObject::connect(tabs_, &QTabWidget::currentChanged, [this](int index) {
    // Qt also reports changes made in code; setting_ silences those from adding, removing or
    // activating a page. For the others the new page's on_show comes before on_change.
    if (setting_) return;
    if (index >= 0 && index < page_count()) raise(page(index).on_show);
    raise(on_change);
  });
}
// The current tab changes while the base destructor takes the pages away, and the connected
// function would then use a control partly destroyed, so signals are blocked first. Clearing
// owner_ keeps sheets that live longer from calling remove_page.
Page_control::~Page_control() {
  tabs_->blockSignals(true);
  for (Tab_sheet *sheet : sheets_) sheet->owner_ = nullptr;
}
void Page_control::remove_page(Tab_sheet &sheet) {
  const auto found = std::find(sheets_.begin(), sheets_.end(), &sheet);
  if (found == sheets_.end()) return;
  const int index = int(found - sheets_.begin());
  // The position in sheets_ is also the tab index, so both entries go together. removeTab can make
  // another page current, hence the flag around it, and it does not delete the sheet's widget.
  sheets_.erase(found);
  setting_ = true;
  tabs_->removeTab(index);
  setting_ = false;
}
// Only registers the sheet as a child and builds no client layout, because addTab takes the widget
// into the tab widget. The first tab added becomes current at once, which setting_ keeps from
// raising events.
void Page_control::add_page(Tab_sheet &sheet) {
  adopt(sheet);
  sheet.owner_ = this;
  sheets_.push_back(&sheet);
  setting_ = true;
  tabs_->addTab(sheet.widget(), to_qstring(sheet.caption_));
  setting_ = false;
}
void Page_control::refresh_tabs() {
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    tabs_->setTabText(int(i), to_qstring(sheets_[i]->caption_));
    tabs_->setTabVisible(int(i), sheets_[i]->tab_visible_);
  }
}
// Called by reveal_named_control on its way up, so a control on a page with a hidden tab gets the
// tab back and the page becomes active.
void Page_control::show_child(Control &child) {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i] == &child) {
      sheets_[i]->set_tab_visible(true);
      set_active_page_index(int(i));
    }
}

// Raises none of on_changing, on_show and on_change; choose_page is the way that asks and tells as
// for the user.
void Page_control::set_active_page_index(int index) {
  setting_ = true;
  tabs_->setCurrentIndex(index);
  setting_ = false;
}
int Page_control::active_page_index() const { return tabs_->currentIndex(); }
void Page_control::set_tab_position(Tab_position position) {
  tabs_->setTabPosition(position == Tab_position::bottom  ? QTabWidget::South
                        : position == Tab_position::left  ? QTabWidget::West
                        : position == Tab_position::right ? QTabWidget::East
                                                          : QTabWidget::North);
}
void Page_control::set_multi_line(bool multi) { static_cast<Page_widget *>(tabs_)->bar().set_multi_line(multi); }
bool Page_control::multi_line() const { return static_cast<Page_widget *>(tabs_)->bar().multi_line(); }
int Page_control::tab_row_count() const { return static_cast<Page_widget *>(tabs_)->bar().row_count(); }
// A tab scrolled partly out of the bar fails the contains test, and one shortened by elision fails
// the width test.
bool Page_control::tab_shown_whole(int index) const {
  const Wrapping_tab_bar &bar = static_cast<Page_widget *>(tabs_)->bar();
  const QRect place = bar.rect_of(index);
  return !place.isEmpty() && bar.rect().contains(place) && place.width() >= bar.whole_size(index).width();
}
void Page_control::simulate_tab_click(int index) {
  Wrapping_tab_bar &bar = static_cast<Page_widget *>(tabs_)->bar();
  const QRect place = bar.rect_of(index);
  // A tab without a place, such as one at an index out of range, gets no click.
  if (place.isEmpty()) return;
  const QPointF point = place.center();
  // Sends real mouse events, so that Tab_press_filter asks on_changing before the bar acts.
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent mouse(type, point, bar.mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &mouse);
  }
}
void Page_control::choose_page(int index) {
  if (index == active_page_index() || index < 0 || index >= page_count()) return;
  bool allow = true;
  raise(on_changing, allow);
  // Leaves setting_ unset, so the change raises on_show and on_change. The current page and an
  // index out of range have returned before on_changing.
  if (allow) tabs_->setCurrentIndex(index);
}

// ---- Timer, Popup_menu, Action

Timer::Timer() : timer_(new QTimer) {
  // One second, as in VCL, but the timer does not run until set_enabled(true).
  timer_->setInterval(1000);
  QObject::connect(timer_, &QTimer::timeout, [this] { on_timer.raise(); });
}
Timer::~Timer() { delete timer_; }
void Timer::set_interval(int milliseconds) { timer_->setInterval(milliseconds); }
int Timer::interval() const { return timer_->interval(); }
void Timer::set_enabled(bool enabled) {
  // Starting a timer that already runs begins its interval anew.
  if (enabled)
    timer_->start();
  else
    timer_->stop();
}
bool Timer::enabled() const { return timer_->isActive(); }

Popup_menu::Popup_menu() : menu_(new QMenu) {}
// The menu has no Qt parent, so it is deleted here together with its actions.
Popup_menu::~Popup_menu() { delete menu_; }
void Popup_menu::add_item(const std::string &caption, std::function<void()> on_click) {
  QAction *action = menu_->addAction(to_qstring(caption));
  QObject::connect(action, &QAction::triggered, [on_click] {
    if (on_click) on_click();
  });
}
void Popup_menu::add_item(const std::string &caption, std::function<void()> on_click, const std::string &hint) {
  add_item(caption, std::move(on_click));
  // The call above has just appended the item, so it is the last action.
  QAction *item = menu_->actions().back();
  item->setToolTip(to_qstring(hint));
  item->setStatusTip(to_qstring(hint));
  menu_->setToolTipsVisible(true);
}
int Popup_menu::count() const { return int(menu_->actions().size()); }
std::string Popup_menu::item_hint(int index) const {
  if (index < 0 || index >= count()) return {};
  // Read from the status tip, because an action without a tool tip returns its caption as one,
  // while an unset status tip is empty.
  return from_qstring(menu_->actions().at(index)->statusTip());
}
void Popup_menu::click(int index) {
  if (index >= 0 && index < count()) menu_->actions().at(index)->trigger();
}
// Takes screen coordinates and returns at once, before the user has chosen.
void Popup_menu::popup(int x, int y) { menu_->popup(QPoint(x, y)); }

Action::Action(Control &owner, const std::string &caption, int shortcut) : action_(new QAction(owner.widget())) {
  action_->setText(to_qstring(caption));
  action_->setShortcut(key_sequence_of_shortcut(shortcut));
  // The shortcut works only while the focus is in the owner or a widget inside it, so different
  // owners in one window can use the same key. For that the action must also be added to the
  // widget, as below.
  action_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  owner.widget()->addAction(action_);
  QObject::connect(action_, &QAction::triggered, [this] { on_execute.raise(); });
}
void Action::set_enabled(bool enabled) { action_->setEnabled(enabled); }
void Action::set_hint(const std::string &hint) {
  action_->setToolTip(to_qstring(hint));
  action_->setStatusTip(to_qstring(hint));
}
std::string Action::hint() const { return from_qstring(action_->statusTip()); }
// Does nothing while the action is disabled, as with its shortcut.
void Action::execute() { action_->trigger(); }

}  // namespace platform::forms
