/*
 * Puts questions to the user through Qt message boxes and file and folder dialogs, and turns the
 * answers into modal results and plain strings. Each dialog function first looks for an installed
 * hook and, if there is one, returns its answer without building a dialog. File dialogs take a VCL
 * filter, which is parsed into entries and rewritten as Qt name filters. The wildcard matching at
 * the end splits its pattern lists with the same function as that parser.
 */
#include "platform/forms/dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>

#include <memory>
#include <ostream>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/screenshot_file.h"
#include "platform/forms/text.h"
#include "platform/os/ascii.h"

namespace platform::forms {

namespace {

// The one hook of the program, created on first use. An empty function means that no hook is
// installed.
Dialog_hook &installed_hook() {
  static Dialog_hook hook;
  return hook;
}

// Matches the name from n on against the pattern from p on. For "A.B.SOL" and "*.sol" the star
// first takes "A", the dot fits but "B" is not "s", so the star grows to "A.B" and the rest fits.
bool match_from(const std::string &name, std::size_t n, const std::string &pattern, std::size_t p) {
  // Iterative wildcard match with one backtracking point per '*'.
  std::size_t star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || platform::ascii::to_lower(pattern[p]) == platform::ascii::to_lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star takes nothing at first; mark remembers where the name goes on after it.
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      // The latest star takes one more character and the pattern resumes right behind it. Earlier
      // stars need no second try.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so only stars may be left over: "a*" matches "a", but "a?" does not.
  return p == pattern.size();
}

// Splits at semicolons, blanks and commas and drops empty pieces, so "*.a;; *.b" gives two
// patterns. The semicolon added to the input flushes the last one.
std::vector<std::string> split_patterns(const std::string &patterns) {
  std::vector<std::string> list;
  std::string current;
  for (const char c : patterns + ";") {
    if (c == ';' || c == ' ' || c == ',') {
      if (!current.empty()) list.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  return list;
}

// Turns each letter into a set of both its cases and copies the rest: "*.m1" becomes "*.[mM]1".
std::string case_free_pattern(const std::string &pattern) {
  std::string out;
  for (const char c : pattern) {
    if (platform::ascii::is_alpha(c))
      out += std::string("[") + platform::ascii::to_lower(c) + platform::ascii::to_upper(c) + "]";
    else
      out.push_back(c);
  }
  return out;
}

QMessageBox::StandardButtons standard_buttons(Message_buttons buttons) {
  switch (buttons) {
    case Message_buttons::ok_cancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case Message_buttons::abort_retry_ignore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Message_buttons::yes_no_cancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Message_buttons::yes_no:
      return QMessageBox::Yes | QMessageBox::No;
    case Message_buttons::retry_cancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
    case Message_buttons::replace_cancel:
      return QMessageBox::Yes | QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

// The box a message shows ("\n" and "\r" break lines).
std::unique_ptr<QMessageBox> message_box_of(const std::string &text, const std::string &caption,
                                            Message_buttons buttons) {
  QString shown = to_qstring(text);
  // The pairs are replaced first; otherwise "\r\n" would end up as two line breaks.
  shown.replace("\r\n", "\n").replace('\r', '\n');
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, to_qstring(caption), shown, standard_buttons(buttons));
  // The button keeps its Yes role under the new label, so result_of still answers yes for it.
  if (buttons == Message_buttons::replace_cancel) box->button(QMessageBox::Yes)->setText(QStringLiteral("&Replace"));
  return box;
}

// Picks the answer that agrees to the least. The default serves the sets that have a Cancel
// button; the others need a case of their own, down to ok for a lone OK button.
Modal_result unattended_answer(Message_buttons buttons) {
  switch (buttons) {
    case Message_buttons::ok:
      return Modal_result::ok;
    case Message_buttons::abort_retry_ignore:
      return Modal_result::abort;
    case Message_buttons::yes_no:
      return Modal_result::no;
    default:
      return Modal_result::cancel;
  }
}

// Maps the button value that exec() returns; a value not listed counts as cancel.
Modal_result result_of(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return Modal_result::ok;
    case QMessageBox::Cancel:
      return Modal_result::cancel;
    case QMessageBox::Abort:
      return Modal_result::abort;
    case QMessageBox::Retry:
      return Modal_result::retry;
    case QMessageBox::Ignore:
      return Modal_result::ignore;
    case QMessageBox::Yes:
      return Modal_result::yes;
    case QMessageBox::No:
      return Modal_result::no;
    default:
      return Modal_result::cancel;
  }
}

// The answers by which a hook accepts a file or folder dialog; with any other the dialog counts as
// cancelled.
bool confirms(Modal_result result) {
  return result == Modal_result::ok || result == Modal_result::yes || result == Modal_result::all;
}

// Applies the settings that opening and saving share. The callers set the accept mode afterwards.
void prepare(QFileDialog &dialog, const File_dialog_options &options) {
  dialog.setWindowTitle(to_qstring(options.title));
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  const QStringList filters = QString::fromStdString(qt_filter(options.filter)).split(";;", Qt::SkipEmptyParts);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filter_index counts from 1 and is forced into range: with three filters, 0 selects the first
    // and 9 the last. The list must not be empty here, or the upper bound would fall below the
    // lower one.
    const int index = std::clamp(options.filter_index - 1, 0, int(filters.size()) - 1);
    dialog.selectNameFilter(filters.at(index));
  }
  // A pattern that names a dot file (".Verdano_scenario") asks for hidden files.
  for (const Filter_entry &entry : parse_vcl_filter(options.filter))
    for (const std::string &pattern : entry.patterns)
      if (pattern.starts_with('.')) dialog.setFilter(dialog.filter() | QDir::Hidden);
  // "*" stands for no particular extension, so it must not be appended to a typed name.
  if (!options.default_extension.empty() && options.default_extension != "*")
    dialog.setDefaultSuffix(QString::fromStdString(options.default_extension));
  if (!options.initial_folder.empty()) dialog.setDirectory(to_qstring(options.initial_folder));
  if (!options.file_name.empty()) dialog.selectFile(to_qstring(options.file_name));
}

}  // namespace

// The old hook is moved out before the body stores the new one. Nested hooks must end in the
// reverse order of their creation, or a wrong one comes back.
Scoped_dialog_hook::Scoped_dialog_hook(Dialog_hook hook) : previous_(std::move(installed_hook())) {
  installed_hook() = std::move(hook);
}
Scoped_dialog_hook::~Scoped_dialog_hook() { installed_hook() = std::move(previous_); }

bool dialog_hook_installed() { return bool(installed_hook()); }
// Call this only while a hook is installed: calling an empty std::function throws.
Dialog_answer answer_through_hook(const Dialog_request &request) { return installed_hook()(request); }

Modal_result message_box(const std::string &text, const std::string &caption, Message_buttons buttons) {
  // The hook comes before the platform check, so tests also get their own answers when they run
  // offscreen.
  if (dialog_hook_installed()) {
    Dialog_request request;
    request.kind = Dialog_request::Kind::message;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons;
    return answer_through_hook(request).result;
  }
  if (QGuiApplication::platformName() == "offscreen") {
    // Nobody can answer a box that is never shown: the message goes to the
    // program's error stream and the box answers as its close box would.
    program_errors() << (caption.empty() ? std::string() : caption + ": ") << text << std::endl;
    return unattended_answer(buttons);
  }
  std::unique_ptr<QMessageBox> box = message_box_of(text, caption, buttons);
  return result_of(box->exec());
}

bool render_message_png(const Dialog_request &request, const std::string &path) {
  std::unique_ptr<QMessageBox> box = message_box_of(request.text, request.caption, request.buttons);
  // The box settles its size and wraps its text when it is shown.
  box->setAttribute(Qt::WA_DontShowOnScreen);
  // With the attribute set above, show() does the layout without putting a window on the screen.
  box->show();
  // The window manager draws the caption; here a title bar above the box does.
  const QFontMetrics metrics(box->font());
  const int bar = metrics.height() + 10;
  // The image is higher than the box by the title bar: a font 16 pixels high gives a bar of 26, so
  // a box of 300 by 120 needs 300 by 146.
  QImage image(box->width(), box->height() + bar, QImage::Format_ARGB32);
  image.fill(box->palette().color(QPalette::Window));
  QPainter painter(&image);
  painter.fillRect(0, 0, image.width(), bar, box->palette().color(QPalette::Mid));
  painter.setPen(box->palette().color(QPalette::WindowText));
  painter.drawText(QRect(8, 0, image.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, box->windowTitle());
  // Drawn below the bar, whose height is the vertical offset.
  box->render(&painter, QPoint(0, bar));
  // Painting must end before the image is saved.
  painter.end();
  box->hide();
  std::string cause;
  // The callback writes to the file name that save_screenshot hands it, and names the PNG format
  // so that the suffix does not decide it.
  return save_screenshot(
      path, [&image](const std::string &file) { return image.save(to_qstring(file), "PNG"); }, cause);
}

void show_message(const std::string &text) { message_box(text, {}, Message_buttons::ok); }

std::optional<std::vector<std::string>> open_file_dialog(const File_dialog_options &options) {
  if (dialog_hook_installed()) {
    Dialog_request request;
    request.kind = Dialog_request::Kind::open_file;
    request.text = options.title;
    // Points at the caller's options, so a hook may rely on it only during the call.
    request.file = &options;
    Dialog_answer answer = answer_through_hook(request);
    if (!confirms(answer.result)) return std::nullopt;
    // A confirmed answer is passed on even when it lists no files, while the save and folder
    // dialogs take an empty list as cancelled.
    return answer.files;
  }
  QFileDialog dialog;
  prepare(dialog, options);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Multiple selection takes precedence and already requires existing files, so must_exist matters
  // only for a single choice.
  dialog.setFileMode(options.multi_select ? QFileDialog::ExistingFiles
                     : options.must_exist ? QFileDialog::ExistingFile
                                          : QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> files;
  for (const QString &file : dialog.selectedFiles()) files.push_back(from_qstring(file));
  return files;
}

std::optional<std::string> save_file_dialog(const File_dialog_options &options) {
  if (dialog_hook_installed()) {
    Dialog_request request;
    request.kind = Dialog_request::Kind::save_file;
    request.text = options.title;
    request.file = &options;
    Dialog_answer answer = answer_through_hook(request);
    // One name is returned, so there must be a first file; further ones are ignored.
    if (!confirms(answer.result) || answer.files.empty()) return std::nullopt;
    return answer.files.front();
  }
  QFileDialog dialog;
  prepare(dialog, options);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return from_qstring(dialog.selectedFiles().front());
}

// A hook sees only the title, not the initial folder.
std::optional<std::string> folder_dialog(const std::string &title, const std::string &initial_folder) {
  if (dialog_hook_installed()) {
    Dialog_request request;
    request.kind = Dialog_request::Kind::folder;
    request.text = title;
    Dialog_answer answer = answer_through_hook(request);
    if (!confirms(answer.result) || answer.files.empty()) return std::nullopt;
    return answer.files.front();
  }
  const QString folder = QFileDialog::getExistingDirectory(nullptr, to_qstring(title), to_qstring(initial_folder));
  // Qt returns an empty string when the user cancels.
  if (folder.isEmpty()) return std::nullopt;
  return from_qstring(folder);
}

// Cuts the string at each bar and then reads the parts in pairs. "A|*.a|B" gives three parts; the
// first two make an entry and "B" has no partner.
std::vector<Filter_entry> parse_vcl_filter(const std::string &filter) {
  std::vector<std::string> parts;
  std::string current;
  for (const char c : filter) {
    if (c == '|') {
      // Empty parts are kept here, since dropping one would shift every later description and
      // pattern list.
      parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(current);
  std::vector<Filter_entry> entries;
  for (std::size_t k = 0; k + 1 < parts.size(); k += 2) {
    Filter_entry entry{parts[k], split_patterns(parts[k + 1])};
    // An entry whose pattern part holds only separators is skipped, so qt_filter never writes
    // empty parentheses.
    if (!entry.patterns.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

std::string qt_filter(const std::string &filter) {
  std::string out;
  for (const Filter_entry &entry : parse_vcl_filter(filter)) {
    if (!out.empty()) out += ";;";
    // Qt reads the patterns from the last parentheses: a pattern list that
    // ends the description is dropped (the dialog hides the patterns) and
    // other parentheses become brackets.
    std::string description = entry.description;
    const std::size_t open = description.rfind('(');
    // Only a closing group that contains a star is cut: "Maps (*.m)" becomes "Maps", while "Maps
    // (old)" stays and turns into "Maps [old]" below.
    if (open != std::string::npos && description.back() == ')' && description.find('*', open) != std::string::npos) {
      description.erase(open);
      while (!description.empty() && description.back() == ' ') description.pop_back();
    }
    for (char &c : description)
      if (c == '(' || c == ')') c = c == '(' ? '[' : ']';
    out += description + " (";
    for (std::size_t k = 0; k < entry.patterns.size(); ++k) {
      // Qt expects blanks between the patterns of one filter.
      if (k) out.push_back(' ');
      out += case_free_pattern(entry.patterns[k]);
    }
    out += ")";
  }
  return out;
}

// Without the shortcut, "*.*" would demand a dot and miss a name such as "readme".
bool matches_pattern(const std::string &name, const std::string &pattern) {
  // "*.*" matches every name, with or without a dot, as on Windows.
  if (pattern == "*.*" || pattern == "*") return true;
  return match_from(name, 0, pattern, 0);
}

// Stops at the first pattern that fits; an empty list matches no name.
bool matches_any_pattern(const std::string &name, const std::string &patterns) {
  for (const std::string &pattern : split_patterns(patterns))
    if (matches_pattern(name, pattern)) return true;
  return false;
}

}  // namespace platform::forms
