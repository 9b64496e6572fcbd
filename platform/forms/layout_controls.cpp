/*
 * Wraps a QSplitter and a QLabel as controls of this library. Each constructor hands a new Qt
 * widget to its base class and keeps a typed pointer to the same widget, through which the methods
 * work. Qt holds the state, such as sizes, picture and scaling, so nothing is stored twice.
 */
#include "platform/forms/layout_controls.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QSplitter>

#include "platform/forms/text.h"

namespace platform::forms {

Splitter::Splitter(Orientation orientation)
    : Container_control(new QSplitter(orientation == Orientation::side_by_side ? Qt::Horizontal : Qt::Vertical)),
      splitter_(static_cast<QSplitter *>(widget())) {
  // A pane can then not be dragged down to nothing, only to its minimum size.
  splitter_->setChildrenCollapsible(false);
  QObject::connect(splitter_, &QSplitter::splitterMoved, [this](int, int) { raise(on_moved); });
}

void Splitter::add_pane(Control &control, int stretch) {
  adopt(control);
  splitter_->addWidget(control.widget());
  // The pane just added is the last one, hence count - 1.
  splitter_->setStretchFactor(splitter_->count() - 1, stretch);
}

int Splitter::pane_count() const { return splitter_->count(); }

std::vector<int> Splitter::sizes() const {
  const QList<int> sizes = splitter_->sizes();
  return {sizes.begin(), sizes.end()};
}

void Splitter::set_sizes(const std::vector<int> &sizes) { splitter_->setSizes(QList<int>(sizes.begin(), sizes.end())); }

// A splitter subclass reaches the protected moveSplitter the handles use.
namespace {
// Naming the member through this subclass passes the access check, yet the pointer's type is that
// of a QSplitter member, so it works on a plain QSplitter without a cast.
class Handle_mover : public QSplitter {
public:
  static void move(QSplitter *splitter, int position, int index) {
    (splitter->*(&Handle_mover::moveSplitter))(position, index);
  }
};
}  // namespace

std::vector<int> Splitter::move_handle(int pane, int position) {
  // Handle n lies before pane n, so two panes have only handle 1; other numbers move nothing.
  if (pane >= 1 && pane < splitter_->count()) Handle_mover::move(splitter_, position, pane);
  return sizes();
}

Image::Image() : Control(new QLabel), label_(static_cast<QLabel *>(widget())) { label_->setAlignment(Qt::AlignCenter); }

bool Image::load(const std::string &file_name) {
  QImageReader reader(to_qstring(file_name));
  const QImage image = reader.read();
  if (image.isNull()) {
    // The earlier picture goes too, so a failed load never leaves an old one showing.
    clear();
    return false;
  }
  label_->setPixmap(QPixmap::fromImage(image));
  return true;
}

void Image::clear() { label_->setPixmap(QPixmap()); }
bool Image::empty() const { return label_->pixmap().isNull(); }
int Image::picture_width() const { return empty() ? 0 : label_->pixmap().width(); }
int Image::picture_height() const { return empty() ? 0 : label_->pixmap().height(); }
void Image::set_stretch(bool stretch) { label_->setScaledContents(stretch); }
bool Image::stretch() const { return label_->hasScaledContents(); }

// The click is raised on the press, after the base class has handled it, without waiting for the
// release.
void Image::mouse_pressed(int x, int y, Shift_state shift) {
  Control::mouse_pressed(x, y, shift);
  raise(on_click);
}

}  // namespace platform::forms
