#pragma once
// The standard controls of the forms. Each property says whether setting it
// in code raises an event (as VCL does):
//   Edit::set_text, Memo::set_text/add_line/clear raise on_change;
//   Check_box::set_checked/set_state and Radio_group::set_item_index raise
//   on_click when the value changes;
//   Combo_box::set_item_index/set_text, List_box and Check_list_box setters,
//   Page_control::set_active_page_index raise nothing;
//   Scroll_bar::set_position raises on_change when the position changes;
//   Up_down::set_position raises nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QGroupBox;
class QButtonGroup;
class QComboBox;
class QListWidget;
class QPushButton;
class QToolButton;
class QScrollBar;
class QProgressBar;
class QTabWidget;
class QTimer;
class QPainter;
class QMenu;
class QAction;
class QFrame;
class QImage;

namespace platform::forms {

enum class Alignment { left, right, center };

class Label : public Control {
public:
  explicit Label(const std::string &caption = {});
  void set_caption(const std::string &caption);
  std::string caption() const;
  void set_word_wrap(bool wrap);
  // An elided label asks for no width: it takes what its container gives and
  // shows its caption on one line, cut with "..." where it is longer; the
  // whole caption is its hint.
  void set_elided(bool elided);
  void set_alignment(Alignment alignment);
  void set_transparent(bool transparent);
  Event<> on_click;

protected:
  void mouse_pressed(int x, int y, Shift_state shift) override;

private:
  QLabel *label_;
  bool utf8_ = true;
};

class Edit : public Control {
public:
  Edit();
  // Raises on_change when the text differs.
  void set_text(const std::string &text);
  std::string text() const;
  void set_read_only(bool read_only);
  void set_border(bool border);
  void set_max_length(int length);
  void set_alignment(Alignment alignment);
  void set_empty_text(const std::string &text);  // shown while the edit is empty
  void select_all();
  int caret() const;
  void set_caret(int position);
  // As if the user typed the text at the caret (raises on_change).
  void type(const std::string &text);
  Event<> on_change;

private:
  QLineEdit *edit_;
  bool utf8_ = true;
};

class Memo : public Control {
public:
  Memo();
  void set_text(const std::string &text);  // raises on_change
  std::string text() const;
  void add_line(const std::string &line);  // raises on_change
  void clear();                            // raises on_change
  int line_count() const;
  std::string line(int index) const;
  void set_read_only(bool read_only);
  void set_word_wrap(bool wrap);
  void select_all();
  bool modified() const;
  void set_modified(bool modified);
  Event<> on_change;

private:
  QPlainTextEdit *memo_;
  bool utf8_ = true;
};

enum class Check_state { unchecked, checked, grayed };

class Check_box : public Control {
public:
  explicit Check_box(const std::string &caption = {});
  void set_caption(const std::string &caption);
  std::string caption() const;
  // Raise on_click when the state changes.
  void set_checked(bool checked);
  bool checked() const;
  void set_state(Check_state state);
  Check_state state() const;
  void set_allow_grayed(bool allow);
  // As if the user clicked it.
  void click();
  Event<> on_click;

private:
  QCheckBox *box_;
};

class Radio_group : public Control {
public:
  explicit Radio_group(const std::string &caption = {});
  ~Radio_group() override;
  void set_caption(const std::string &caption);
  std::string caption() const;
  void set_items(const std::vector<std::string> &items);
  void add_item(const std::string &item);
  int count() const;
  std::string item(int index) const;
  void set_item_text(int index, const std::string &text);
  void set_columns(int columns);
  // -1 selects nothing; raises on_click when the index changes.
  void set_item_index(int index);
  int item_index() const;
  // As if the user clicked the item.
  void click_item(int index);
  Event<> on_click;

private:
  void rebuild();
  QGroupBox *group_;
  QButtonGroup *buttons_;
  std::vector<std::string> items_;
  int columns_ = 1;
  int index_ = -1;
};

class Combo_box : public Control {
public:
  enum class Style { drop_down, drop_down_list };
  explicit Combo_box(Style style = Style::drop_down);
  void set_style(Style style);
  void set_items(const std::vector<std::string> &items);
  void add_item(const std::string &item);
  void clear();
  int count() const;
  std::string item(int index) const;
  // Items as VCL comma text: separated by commas, an item with blanks, commas
  // or quotes enclosed in double quotes ("" inside for a quote).
  void set_comma_text(const std::string &text);
  void set_item_index(int index);
  int item_index() const;
  void set_text(const std::string &text);
  std::string text() const;
  // As if the user picked the item (raises on_change).
  void choose(int index);
  // As if the user typed the text into an editable combo (raises on_change).
  void type_text(const std::string &text);
  // As narrow as this many characters, however long its items (the list
  // shows them whole).
  void set_minimum_contents_length(int characters);
  Event<> on_change;

private:
  QComboBox *combo_;
};

class List_box : public Control {
public:
  List_box();
  void set_items(const std::vector<std::string> &items);
  void add_item(const std::string &item);
  void clear();
  int count() const;
  std::string item(int index) const;
  void set_item_index(int index);
  int item_index() const;
  void set_multi_select(bool multi);
  void set_selected(int index, bool selected);
  bool selected(int index) const;
  void set_top_index(int index);
  // As if the user clicked the row (raises on_click).
  void click_item(int index);
  // The items flow from top to bottom into this many columns, each a share
  // of the width (VCL Columns); 1, the start, is one column without wrapping.
  void set_columns(int columns);
  int columns() const { return columns_; }
  Event<> on_click;
  // The current row changed: by a click, the arrow keys or the program
  // (set_item_index, clear).
  Event<> on_change;

protected:
  QListWidget *list_;

private:
  int columns_ = 1;
  QObject *column_sizer_ = nullptr;  // owned by the list
};

class Check_list_box : public List_box {
public:
  Check_list_box();
  void set_checked(int index, bool checked);
  bool checked(int index) const;
  void set_item_enabled(int index, bool enabled);
  bool item_enabled(int index) const;
  // As if the user clicked the row's check box (raises on_click_check).
  void click_check(int index);
  Event<> on_click_check;
  // The row whose check box changed last (-1 before any).
  int clicked_index() const { return clicked_; }

private:
  bool setting_ = false;
  int clicked_ = -1;
};

enum class Modal_result : int {
  none = 0,
  ok = 1,
  cancel = 2,
  abort = 3,
  retry = 4,
  ignore = 5,
  yes = 6,
  no = 7,
  all = 8,
  no_to_all = 9,
  yes_to_all = 10,
  close = 11
};

class Button : public Control {
public:
  explicit Button(const std::string &caption = {});
  void set_caption(const std::string &caption);
  std::string caption() const;
  // Clicking sets the form's modal result (closing a modal form) before
  // on_click runs, as VCL does.
  void set_modal_result(Modal_result result) { modal_result_ = result; }
  Modal_result modal_result() const { return modal_result_; }
  void set_default(bool is_default);
  // As if the user clicked it.
  virtual void click();
  Event<> on_click;

protected:
  QPushButton *button_;
  Modal_result modal_result_ = Modal_result::none;
};

// A button of a kind: its caption, its modal result and (for Close) the
// closing of its form.
class Bit_button : public Button {
public:
  enum class Kind { custom, ok, cancel, help, yes, no, close, abort, retry, ignore, all };
  explicit Bit_button(Kind kind = Kind::custom, const std::string &caption = {});
  void set_kind(Kind kind);
  Kind kind() const { return kind_; }
  void click() override;

private:
  Kind kind_ = Kind::custom;
};

// A flat button that takes no focus, so clicking it does not end an edit.
class Speed_button : public Control {
public:
  explicit Speed_button(const std::string &caption = {});
  void set_caption(const std::string &caption);
  std::string caption() const;
  void set_allow_down(bool allow);
  void set_down(bool down);
  bool down() const;
  void click();
  Event<> on_click;

private:
  QToolButton *button_;
};

enum class Up_down_direction { none = 0, up = 1, down = 2 };

// Two arrow buttons stepping a position within a range.
class Up_down : public Control {
public:
  Up_down();
  void set_range(int minimum, int maximum);
  void set_position(int position);
  int position() const { return position_; }
  void set_wrap(bool wrap) { wrap_ = wrap; }
  // As if the user pressed an arrow: on_changing_ex may refuse the step.
  void click(Up_down_direction direction);
  Event<bool &, int, Up_down_direction> on_changing_ex;

private:
  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
  bool wrap_ = false;
};

class Scroll_bar : public Control {
public:
  explicit Scroll_bar(bool horizontal = true);
  void set_range(int minimum, int maximum);
  void set_position(int position);  // raises on_change when it changes
  int position() const;
  void set_page_size(int page);
  Event<> on_change;
  // The user moves the bar (arrows, page clicks, dragging): the position it
  // moves to, raised before the position changes and on_change follows.
  Event<int> on_scroll;
  // As if the user dragged the bar to the position.
  void scroll_to(int position);

private:
  QScrollBar *bar_;
  bool setting_ = false;
};

class Progress_bar : public Control {
public:
  Progress_bar();
  void set_range(int minimum, int maximum);
  void set_position(int position);
  int position() const;
  void set_step(int step) { step_ = step; }
  void step_it();

private:
  QProgressBar *bar_;
  int step_ = 10;
};

// How a pen combines with what is drawn over: copy draws the pen's colour,
// merge_pen_not the pen's colour OR the inverse of the destination (VCL
// pmMergePenNot), which stays visible on any background.
enum class Pen_mode { copy, merge_pen_not };

// Drawing on a control: VCL canvas operations over a painter.
class Canvas {
public:
  explicit Canvas(QPainter &painter) : painter_(painter) {}
  // Later lines, polylines and pixels combine with the destination so.
  void set_pen_mode(Pen_mode mode);
  // Lines through the points in order, in the pen's colour and style; unlike
  // line_to, the last point is drawn too.
  void polyline(const std::vector<std::pair<int, int>> &points);
  void fill_rect(int left, int top, int right, int bottom, Color color);
  void set_pen(Color color, int width = 1, bool dotted = false);
  void move_to(int x, int y);
  void line_to(int x, int y);
  void text_out(int x, int y, const std::string &text, Color color = clBlack);
  void ellipse(int left, int top, int right, int bottom, Color fill, Color outline);
  void polygon(const std::vector<std::pair<int, int>> &points, Color fill, Color outline);
  void set_pixel(int x, int y, Color color);
  QPainter &painter() { return painter_; }

private:
  QPainter &painter_;
  int x_ = 0;
  int y_ = 0;
};

// An image of plain colours, for reading painted pixels.
class Bitmap {
public:
  Bitmap(int width, int height, Color background);
  ~Bitmap();
  Bitmap(Bitmap &&other) noexcept;
  Bitmap &operator=(Bitmap &&other) noexcept;
  int width() const;
  int height() const;
  // The pixel's colour (clNone outside the image).
  Color pixel(int x, int y) const;
  bool save_png(const std::string &path) const;
  QImage &image() { return *image_; }

private:
  std::unique_ptr<QImage> image_;
};

// A control that paints itself.
class Paint_box : public Control {
public:
  Paint_box();
  // Asks for a repaint (VCL Invalidate).
  void invalidate();
  Event<Canvas &, int, int> on_paint;  // the canvas, width, height
  Event<> on_click;
  // The control's painting at its size (or at the size given) on a
  // background of the colour, as an image: what tests read pixel by pixel.
  Bitmap paint_bitmap(Color background, int width = 0, int height = 0);

protected:
  void mouse_pressed(int x, int y, Shift_state shift) override;
};

class Panel : public Container_control {
public:
  enum class Bevel { none, raised, lowered };
  explicit Panel(const std::string &caption = {}, Arrangement arrangement = Arrangement::vertical);
  void set_caption(const std::string &caption);
  std::string caption() const;
  // Centred (the default) the caption lies under the panel's controls; left
  // or right it stands beside them, always in view.
  void set_caption_alignment(Alignment alignment);
  // A mouse click at the middle of the caption, taken by whatever shows there
  // (tests).
  void simulate_caption_click();
  void set_bevel(Bevel bevel);
  Event<> on_click;

protected:
  void mouse_pressed(int x, int y, Shift_state shift) override;
  QWidget *client() const override;

private:
  QFrame *frame_;
  QLabel *caption_label_;
  QWidget *client_;
};

// A plain container of controls without a look of its own (VCL frame).
class Frame : public Container_control {
public:
  explicit Frame(Arrangement arrangement = Arrangement::vertical);
};

class Group_box : public Container_control {
public:
  explicit Group_box(const std::string &caption = {}, Arrangement arrangement = Arrangement::vertical);
  void set_caption(const std::string &caption);
  std::string caption() const;
  Event<> on_click;

protected:
  void mouse_pressed(int x, int y, Shift_state shift) override;

private:
  QGroupBox *box_;
};

class Page_control;

class Tab_sheet : public Container_control {
public:
  explicit Tab_sheet(const std::string &caption = {}, Arrangement arrangement = Arrangement::vertical);
  // A page destroyed before its page control leaves it without raising its
  // events.
  ~Tab_sheet() override;
  void set_caption(const std::string &caption);
  std::string caption() const;
  void set_tab_visible(bool visible);
  bool tab_visible() const { return tab_visible_; }
  Event<> on_show;

private:
  friend class Page_control;
  Page_control *owner_ = nullptr;
  std::string caption_;
  bool tab_visible_ = true;
};

// Tabbed pages. The user's change of page first asks on_changing, which may
// refuse it; on_change follows a change. Hidden tabs keep their index.
class Page_control : public Container_control {
public:
  enum class Tab_position { top, bottom, left, right };
  Page_control();
  // Pages that outlive the control leave it without raising its events.
  ~Page_control() override;
  void add_page(Tab_sheet &sheet);
  int page_count() const { return int(sheets_.size()); }
  Tab_sheet &page(int index) const { return *sheets_.at(std::size_t(index)); }
  void set_active_page_index(int index);
  int active_page_index() const;
  void set_tab_position(Tab_position position);
  // Tabs in as many rows as the width needs (VCL MultiLine), rather than
  // one row that scrolls; for tabs at the top.
  void set_multi_line(bool multi);
  bool multi_line() const;
  // The rows the tabs take as laid out, and whether a tab shows whole.
  int tab_row_count() const;
  bool tab_shown_whole(int index) const;
  // As if the user clicked the tab of the page.
  void choose_page(int index);
  // A mouse click on the page's tab where it is laid out (tests).
  void simulate_tab_click(int index);
  Event<bool &> on_changing;
  Event<> on_change;

protected:
  void show_child(Control &child) override;

private:
  friend class Tab_sheet;
  void refresh_tabs();
  void remove_page(Tab_sheet &sheet);
  QTabWidget *tabs_;
  std::vector<Tab_sheet *> sheets_;
  bool setting_ = false;
};

// A timer: tests call fire() rather than wait.
class Timer {
public:
  Timer();
  ~Timer();
  Timer(const Timer &) = delete;
  Timer &operator=(const Timer &) = delete;
  void set_interval(int milliseconds);
  int interval() const;
  void set_enabled(bool enabled);
  bool enabled() const;
  void fire() { on_timer.raise(); }
  Event<> on_timer;

private:
  QTimer *timer_;
};

// A context menu.
class Popup_menu {
public:
  Popup_menu();
  ~Popup_menu();
  Popup_menu(const Popup_menu &) = delete;
  Popup_menu &operator=(const Popup_menu &) = delete;
  void add_item(const std::string &caption, std::function<void()> on_click);
  // An item with a hint, shown as its tooltip.
  void add_item(const std::string &caption, std::function<void()> on_click, const std::string &hint);
  int count() const;
  std::string item_hint(int index) const;
  void click(int index);  // as if the user chose the item
  // Shows the menu at screen coordinates.
  void popup(int x, int y);

private:
  QMenu *menu_;
};

// A command with a VCL shortcut code, added to a control whose window it
// serves.
class Action {
public:
  Action(Control &owner, const std::string &caption, int shortcut);
  void set_enabled(bool enabled);
  void set_hint(const std::string &hint);
  std::string hint() const;
  void execute();  // as if triggered
  Event<> on_execute;

private:
  QAction *action_;
};

}  // namespace platform::forms
