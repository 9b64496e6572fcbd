/*
 * Replaces the captions of the widgets below a root through a look-up. One walk first gathers a
 * read and a write function for each caption, and the translation or the inspection then runs over
 * that list in order. The functions hold bare widget pointers, so the list must be used while the
 * widgets live; here it lasts for one call.
 */
#include "platform/forms/caption_translation.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include "platform/forms/text.h"

namespace platform::forms {

namespace {

constexpr std::size_t caption_limit = 4999;

// A caption of a widget: how to read and replace it.
struct Caption_slot {
  std::function<QString()> read;
  std::function<void(const QString &)> write;
};

// A widget's caption comes before its tool tip, and both before anything inside it. The root's own
// caption is not gathered, since only children are looked at. Children that are not widgets, such
// as layouts, are skipped.
void collect(QWidget *widget, std::vector<Caption_slot> &found) {
  for (QObject *object : widget->children()) {
    auto *child = qobject_cast<QWidget *>(object);
    if (!child) continue;
    if (auto *label = qobject_cast<QLabel *>(child)) {
      found.push_back({[label] { return label->text(); }, [label](const QString &t) { label->setText(t); }});
    } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
      found.push_back({[button] { return button->text(); }, [button](const QString &t) { button->setText(t); }});
    } else if (auto *group = qobject_cast<QGroupBox *>(child)) {
      found.push_back({[group] { return group->title(); }, [group](const QString &t) { group->setTitle(t); }});
    } else if (auto *tabs = qobject_cast<QTabWidget *>(child)) {
      for (int i = 0; i < tabs->count(); ++i)
        found.push_back(
            {[tabs, i] { return tabs->tabText(i); }, [tabs, i](const QString &t) { tabs->setTabText(i, t); }});
    } else if (auto *form = qobject_cast<QDialog *>(child)) {
      found.push_back({[form] { return form->windowTitle(); }, [form](const QString &t) { form->setWindowTitle(t); }});
    }
    if (!child->toolTip().isEmpty())
      found.push_back({[child] { return child->toolTip(); }, [child](const QString &t) { child->setToolTip(t); }});
    collect(child, found);
  }
}

std::vector<Caption_slot> slots_of(Control &root) {
  std::vector<Caption_slot> found;
  collect(root.widget(), found);
  return found;
}

// Replaces the captions that have a text, in walk order; at most `limit`.
int translate_captions(Control &root, const Caption_lookup &lookup, int limit) {
  if (!lookup) return 0;
  int replaced = 0;
  for (const Caption_slot &slot : slots_of(root)) {
    std::string caption = from_qstring(slot.read());
    if (caption.empty()) continue;
    // Only the key for the look-up is cut; a translation found replaces the whole caption.
    if (caption.size() > caption_limit) caption.resize(caption_limit);
    const char *translation = lookup(caption);
    if (!translation) continue;
    slot.write(to_qstring(translation));
    // A limit of 1 stops at the first replacement; the rising count never meets -1, so that walk
    // goes on to the end. Captions the look-up leaves alone do not count.
    if (++replaced == limit) break;
  }
  return replaced;
}

}  // namespace

bool translate_first_caption(Control &root, const Caption_lookup &lookup) {
  return translate_captions(root, lookup, 1) == 1;
}

int translate_all_captions(Control &root, const Caption_lookup &lookup) { return translate_captions(root, lookup, -1); }

// Unlike the translation, this keeps empty captions and does not cut long ones.
std::vector<std::string> captions_in_walk_order(Control &root) {
  std::vector<std::string> captions;
  for (const Caption_slot &slot : slots_of(root)) captions.push_back(from_qstring(slot.read()));
  return captions;
}

}  // namespace platform::forms
