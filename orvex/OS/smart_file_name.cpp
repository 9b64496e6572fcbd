/*
 * Keeps a file or folder name as one string and works on it as text: the setters build a new text
 * and pass it to set, which refreshes the cached part positions, while readers get drive, path,
 * name and extension afresh from parse. The file and folder classes on top add disk work, such as
 * listing, creating and deleting, through platform::os, after native has converted the name.
 * Openers, editors and printing are started through the replaceable function that program_starter
 * holds. Filtered_file_name adds a list of file types that supplies captions, filters and a
 * default extension.
 */
#include "orvex/OS/smart_file_name.h"

#include <algorithm>
#include <ostream>

#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace legacy::ORVEX {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The composed separator of this platform.
constexpr char separator = '/';

std::string current_folder() { return platform::os::current_directory().value_or(std::string()); }

// The text without its last component (never above the root or a drive).
std::string parent_of(const std::string &folder) {
  // Trailing separators are passed over first, so /a/b/ and /a/b both give /a. A separator at
  // index 0 gives /, and C:/a gives C:/. A text with no separator comes back as it is.
  std::size_t end = folder.size();
  while (end > 1 && is_separator(folder[end - 1])) --end;
  const std::size_t last = folder.find_last_of("/\\", end - 1);
  if (last == std::string::npos) return folder;
  if (last == 0) return folder.substr(0, 1);
  if (last == 2 && folder[1] == ':') return folder.substr(0, 3);
  return folder.substr(0, last);
}

// The components of a text between separators (empty ones dropped).
std::vector<std::string> components_of(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_separator(text[i])) {
      if (i > start) parts.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The file of a name with a fragment: the text before the first '#' that
// stands in the extension's first 20 characters.
std::string without_fragment(const Directory_entry_name &name) {
  // For docs/page.htm#usage the extension is .htm#usage and # stands at 4 in it, so the first 19 -
  // 10 + 4 = 13 characters are kept: docs/page.htm.
  const std::string extension = name.copy_extension_with_dot();
  const std::size_t hash = extension.substr(0, 20).find('#');
  if (hash == std::string::npos) return name.text();
  return name.text().substr(0, name.size() - extension.size() + hash);
}

std::string native(const std::string &text) { return platform::os::native_path(text); }

bool start(const std::vector<std::string> &argv) { return program_starter()(argv); }

}  // namespace

// The returned reference lets a caller swap the function that starts programs, for instance for
// one that records argv; the swap holds for the whole process.
Program_starter &program_starter() {
  static Program_starter starter = [](const std::vector<std::string> &argv) {
    return platform::os::start_process(argv);
  };
  return starter;
}

// ---- Directory_entry_name ----------------------------------------------------------

Directory_entry_name::Positions Directory_entry_name::parse() const {
  // In C:/docs/report.txt the drive is at 0, the path at 2, the name at 8 and the extension at 14.
  // Without a separator, path keeps its initial value, which other methods compare with none.
  // Without an extension, its position is the size of the text, so substr from there is empty
  // instead of throwing.
  Positions at;
  const std::string &t = text();
  if (t.find(':') != npos) at.drive = 0;
  const std::size_t first_separator = t.find_first_of("/\\");
  if (first_separator != npos) {
    const std::size_t drive_end = t.rfind(':', first_separator);
    at.path = drive_end == npos ? 0 : drive_end + 1;
  }
  const std::size_t last = t.find_last_of("/\\:");
  at.name = last == npos ? 0 : last + 1;
  // A dot in a folder name, or one that begins the name, is no extension.
  const std::size_t dot = t.rfind('.');
  at.extension = dot == npos || dot <= at.name ? t.size() : dot;
  return at;
}

void Directory_entry_name::decompose() {
  const Positions at = parse();
  drive_position = at.drive;
  path_position = at.path;
  name_position = at.name;
  extension_position = at.extension;
  decomposed = true;
}

// name_part and folder_part cut at the same place, so put together again they give the full text;
// the folder keeps its drive and its last separator.
std::string Directory_entry_name::name_part() const { return text().substr(parse().name); }
std::string Directory_entry_name::folder_part() const { return text().substr(0, parse().name); }

Directory_entry_name &Directory_entry_name::set_cstr(const char *new_text) {
  return set(std::string(new_text ? new_text : ""));
}

Directory_entry_name &Directory_entry_name::set_wide(const std::wstring &new_text) {
  std::string narrow;
  for (const wchar_t c : new_text) narrow += static_cast<char>(c & 0xFF);
  return set(narrow);
}

Directory_entry_name &Directory_entry_name::set(const std::string &new_text) {
  if (&new_text != this) std::string::operator=(std::string(new_text));
  decompose();
  return *this;
}

Directory_entry_name &Directory_entry_name::set_path(const Directory_entry_name &folder) {
  return set_path(folder.text());
}

Directory_entry_name &Directory_entry_name::set_path(const std::string &folder) {
  join(folder, name_part());
  return *this;
}

// Cuts at the extension and adds the new one, with a dot put in if missing: bak and .bak both turn
// report.txt into report.bak. Null or an empty text removes the extension.
Directory_entry_name &Directory_entry_name::set_extension(const char *extension) {
  std::string kept = text().substr(0, parse().extension);
  while (!kept.empty() && kept.back() == '\\') kept.pop_back();
  const std::string_view added = extension ? extension : "";
  if (!added.empty() && added.front() != '.') kept += '.';
  kept += added;
  return set(kept);
}

// A leading dot in the argument decides the comparison: .txt is held against the extension with
// its dot, txt against it without. An empty argument matches a name that has no extension. Unlike
// in ext_is, case matters unless rules says otherwise.
bool Directory_entry_name::has_extension(const char *extension) const {
  const std::string_view wanted = extension ? extension : "";
  const std::string with_dot = copy_extension_with_dot();
  const std::string own = !wanted.empty() && wanted.front() == '.' ? with_dot
                          : with_dot.empty()                       ? with_dot
                                                                   : with_dot.substr(1);
  if (rules->extension_ignores_case) return ::ORVEX::ascii::to_lower(own) == ::ORVEX::ascii::to_lower(wanted);
  return own == wanted;
}

std::string &Directory_entry_name::get_name_with_extension(std::string &buffer) const {
  buffer.clear();
  return append_name_with_extension(buffer);
}

std::string &Directory_entry_name::append_name_with_extension(std::string &buffer) const {
  return buffer += name_part();
}

std::string &Directory_entry_name::get_name(std::string &buffer) const {
  const Positions at = parse();
  return buffer = text().substr(at.name, at.extension - at.name);
}

bool Directory_entry_name::is_qualified(bool drive_required) const {
  if (drive_required) return size() > 1 && (*this)[1] == ':';
  return has_folder();
}

// With select, the folder holding the entry is opened, not the entry. A bare name has no such
// folder, so the current one is used.
bool Directory_entry_name::invoke_explorer(bool select) {
  std::string target = select ? get_path(true) : text();
  if (target.empty()) target = current_folder();
  return start({"xdg-open", native(target)});
}

bool Directory_entry_name::exists() const { return !empty() && platform::os::exists(native(text())); }

const char *Directory_entry_name::label_string(std::string &buffer) const {
  if (show_qualified)
    buffer = text();
  else if (show_extension)
    get_name_with_extension(buffer);
  else
    get_name(buffer);
  return buffer.c_str();
}

bool Directory_entry_name::set_selected(bool) {
  state ^= 1;
  return is_selected();
}

bool Directory_entry_name::set_checked(bool) {
  state ^= 2;
  return is_checked();
}

bool Directory_entry_name::write(std::ostream &out) const {
  out << text() << '\n';
  return static_cast<bool>(out);
}

// Puts this name, a separator if needed, and added into target. When this name is empty, target's
// own text is the base and added follows it directly.
Directory_entry_name &Directory_entry_name::compose_into(const std::string &added, Directory_entry_name &target,
                                                         bool use_slash) const {
  std::string composed = empty() ? target.text() : text();
  if (!empty() && !is_separator(back())) composed += use_slash ? '/' : separator;
  composed += added;
  return target.set(composed);
}

// Splitting a/b/c at / gives a/ in output and leaves b/c here. Without the character, output takes
// the whole name and this one becomes empty, which can end a loop over the components.
void Directory_entry_name::extract_leading_component(Directory_entry_name &output, char separator_character) {
  const std::size_t found = find(separator_character);
  if (found == npos) {
    output = *this;
    set(std::string());
    return;
  }
  output.set(text().substr(0, found + 1));
  set(text().substr(found + 1));
}

std::string Directory_entry_name::copy_extension_with_dot() const { return text().substr(parse().extension); }

bool Directory_entry_name::has_drive() const {
  return (size() > 1 && (*this)[1] == ':') || (!empty() && is_separator(front()));
}

bool Directory_entry_name::is_root() const {
  const std::string &t = text();
  return (t.size() == 1 && is_separator(t[0])) || (t.size() == 2 && t[1] == ':') ||
         (t.size() == 3 && t[1] == ':' && is_separator(t[2]));
}

// Makes the name absolute by text alone, with no check that it exists. With /home/u current,
// ../x.txt becomes /home/x.txt; a .. further inside the name is kept as it stands. False comes
// back just for a name starting with <, which is left unchanged. An empty name stays empty and
// counts as success, and a leading separator counts as a drive.
bool Directory_entry_name::qualify() {
  if (!empty() && front() == '<') return false;
  if (empty() || has_drive()) return true;
  std::string base = current_folder();
  std::string rest = text();
  // Leading "./" and "../" steps, each "../" one folder up.
  for (;;) {
    if (rest.size() >= 3 && rest[0] == '.' && rest[1] == '.' && is_separator(rest[2])) {
      base = parent_of(base);
      rest.erase(0, 3);
    } else if (rest.size() >= 2 && rest[0] == '.' && is_separator(rest[1])) {
      rest.erase(0, 2);
    } else if (rest == "..") {
      base = parent_of(base);
      rest.clear();
    } else {
      break;
    }
  }
  if (rest.empty()) return set(base), true;
  join(base, rest);
  return true;
}

bool Directory_entry_name::make_relative_to(const Directory_entry_name &base) { return make_relative(base.text()); }

// Both names are made absolute in copies first, so a failure leaves this name unchanged. Against
// base /a/d, the name /a/b/c.txt shares one folder, needs one ../ for d, and becomes ../b/c.txt.
// Against base /a it is b/c.txt, cut out directly.
bool Directory_entry_name::make_relative(const std::string &folder) {
  Directory_entry_name absolute(text());
  if (!absolute.qualify()) return false;
  Directory_entry_name base_name(folder);
  if (!base_name.qualify()) return false;
  const std::string &whole = absolute.text();
  std::string base = base_name.text();
  while (base.size() > 1 && is_separator(base.back())) base.pop_back();
  // Below the folder: the rest after it and one separator.
  if (whole.size() > base.size() && whole.compare(0, base.size(), base) == 0 &&
      (is_separator(whole[base.size()]) || is_separator(base.back()))) {
    set(whole.substr(base.size() + (is_separator(base.back()) ? 0 : 1)));
    return true;
  }
  // Another drive (the letter's case counts): the absolute name.
  const auto drive_of = [](const std::string &t) {
    const std::size_t colon = t.find(':');
    return colon == npos ? std::string() : t.substr(0, colon + 1);
  };
  if (drive_of(whole) != drive_of(base)) return set(whole), true;
  const std::vector<std::string> name_parts = components_of(std::string_view(whole).substr(drive_of(whole).size()));
  const std::vector<std::string> base_parts = components_of(std::string_view(base).substr(drive_of(base).size()));
  std::size_t shared = 0;
  // The + 1 keeps the last component of the name out of the match, so a name equal to its base
  // still ends in a component: /a/b against /a/b gives ../b.
  while (shared < base_parts.size() && shared + 1 < name_parts.size() && name_parts[shared] == base_parts[shared])
    ++shared;
  std::string relative;
  for (std::size_t i = shared; i < base_parts.size(); ++i) relative += "../";
  for (std::size_t i = shared; i < name_parts.size(); ++i) {
    relative += name_parts[i];
    if (i + 1 < name_parts.size()) relative += separator;
  }
  set(relative);
  return true;
}

// The old extension is put back, so new_name is meant to come without one: a/old.txt renamed to
// new gives a/new.txt, where set_name would give a/new.
void Directory_entry_name::rename(const std::string &new_name) {
  set(folder_part() + new_name + copy_extension_with_dot());
}

void Directory_entry_name::get_path(Directory_entry_name &folder, bool strip_separator) const {
  std::string path = folder_part();
  if (strip_separator && path.size() > 1 && is_separator(path.back())) path.pop_back();
  folder.set(path);
}

std::string Directory_entry_name::with_extension_text(const std::string &base_text, const std::string &extension) {
  Directory_entry_name name(base_text);
  if (!extension.empty()) name.set_ext(extension);
  return name.text();
}

// The last dot marks the extension unless it begins the name: archive.tar.gz gives archive.tar,
// and .profile stays whole.
std::string Directory_entry_name::get_name(bool with_extension) const {
  std::string name = name_part();
  if (!with_extension) {
    const std::size_t dot = name.rfind('.');
    if (dot != npos && dot > 0) name.erase(dot);
  }
  return name;
}

// Gives the path without its drive: C:/docs/r.txt yields /docs/. A name with no separator returns
// early, and buffer keeps what it held.
std::string &Directory_entry_name::get_folder_path(std::string &buffer) const {
  const Positions at = parse();
  if (at.path == none) return buffer;
  return buffer = text().substr(at.path, at.name - at.path);
}

void Directory_entry_name::set_drive(const std::string &drive) {
  std::string composed = drive;
  if (!composed.empty() && composed.back() != ':') composed += ':';
  const Positions at = parse();
  if (at.path != none) composed += text().substr(at.path, at.name - at.path);
  composed += name_part();
  set(composed);
}

std::string Directory_entry_name::get_path(bool without_trailing_separator) const {
  const std::size_t end = find_last_of("/\\:");
  if (end == npos) return std::string();
  // A colon is kept because it is part of the drive, and a separator at 0 because it is the root:
  // C:r.txt gives C: and /x gives /.
  const bool drop = without_trailing_separator && (*this)[end] != ':' && end > 0;
  return text().substr(0, drop ? end : end + 1);
}

void Directory_entry_name::set_name(const std::string &name) { set(folder_part() + name); }

// The result is built in a separate string before set, so folder or name may refer to this
// object's own text, as compose relies on. An empty folder adds no separator, while an empty name
// leaves one at the end: a with an empty name gives a/.
void Directory_entry_name::join(const std::string &folder, const std::string &name) {
  std::string joined = folder;
  if (!folder.empty() && !is_separator(folder.back())) joined += separator;
  joined += name;
  set(joined);
}

void Directory_entry_name::compose(const std::string &first, const std::string &folder, const std::string &name,
                                   const std::string &extension) {
  set(first);
  join(text(), folder);
  join(text(), name);
  if (!extension.empty()) set_ext(extension);
}

bool Directory_entry_name::exists_ignoring_anchor() const {
  const std::size_t anchor = find('#', 1);
  return Directory_entry_name(anchor == npos ? text() : text().substr(0, anchor)).exists();
}

// Ignores case whatever rules says, and takes the extension with or without its dot. Null or an
// empty text matches a name that has no extension.
bool Directory_entry_name::ext_is(const char *extension) const {
  std::string wanted = extension ? extension : "";
  if (!wanted.empty() && wanted.front() != '.') wanted.insert(0, ".");
  return ::ORVEX::ascii::equal_ignoring_case(copy_extension_with_dot(), wanted);
}

// Looks for the file near reference by putting leading folders of both names together and taking
// the first candidate that exists. For reference /p/q/r/m.x and own name s/t/f.x the first tries
// are /p/q/s/f.x, /p/q/s/t/f.x and /p/q/r/s/f.x. The name changes on a hit alone; the returned
// text tells the outcome.
std::string Directory_entry_name::set_path_with_respect_to(const Directory_entry_name &reference) {
  if (reference.text() == text()) return "matches";
  // Limits the disk checks: with 30 folders on both sides, i takes 29 values and j takes 30, so at
  // most 870 names are tried.
  constexpr std::size_t most = 30;
  const auto folders_of = [](const Directory_entry_name &name) {
    std::vector<std::string> folders = components_of(name.folder_part());
    if (folders.size() > most) folders.resize(most);
    return folders;
  };
  const std::vector<std::string> reference_folders = folders_of(reference);
  const std::vector<std::string> own_folders = folders_of(*this);
  const std::string root = !reference.empty() && is_separator(reference.front()) ? std::string(1, separator) : "";
  const std::string file = name_part();
  const auto usable = [](const std::string &folder) { return !folder.empty() && folder != ".."; };
  for (std::size_t i = 1; i < reference_folders.size(); ++i) {
    std::string start = root;
    for (std::size_t r = 0; r <= i; ++r)
      if (usable(reference_folders[r])) start += reference_folders[r] + separator;
    for (std::size_t j = 0; j < own_folders.size(); ++j) {
      std::string candidate = start;
      for (std::size_t k = 0; k <= j; ++k)
        if (usable(own_folders[k])) candidate += own_folders[k] + separator;
      candidate += file;
      if (platform::os::exists(native(candidate))) {
        set(candidate);
        return "new path assigned";
      }
    }
  }
  return "file not found";
}

bool Directory_entry_name::recycle() { return !empty() && platform::os::move_to_trash(native(text())); }

std::string Directory_entry_name::copy_to() const {
  // The folder is copied just when both flags are set; with copy_path alone the result is the bare
  // name without its extension.
  return copy_path && copy_extension ? text() : get_name(copy_extension);
}

// ---- File_name and Directory_name ----------------------------------------------------

File_name::File_name(const Directory_entry_name &other, const char *extension) : Directory_entry_name(other) {
  if (extension) set_extension(extension);
}

// A dot is put before extension whatever it holds, so txt is right and .txt would give two dots;
// the constructor above takes either form.
File_name::File_name(const char *path, const char *extension) : Directory_entry_name(std::string(path ? path : "")) {
  if (extension) set_extension((std::string(".") + extension).c_str());
}

Directory_entry_name &File_name::set_extension(const char *extension) {
  if (extension) return Directory_entry_name::set_extension(extension);
  std::string default_extension;
  get_default_extension(default_extension);
  return Directory_entry_name::set_extension(("." + default_extension).c_str());
}

void File_name::compose4(const std::string &a, const std::string &b, const std::string &c, const std::string &d) {
  set(a + b + c + d);
}

Directory_name::Directory_name() : Directory_entry_name(current_folder()) {}

Directory_name::Directory_name(const Directory_entry_name &file, bool drop_extension) : Directory_entry_name(file) {
  if (drop_extension) set_extension("");
}

// A dot in a folder name does not cut it, so v1.2 stays whole, where the base class would give v1.
std::string &Directory_name::get_name(std::string &buffer) const { return buffer = name_part(); }

bool Directory_name::exists() const { return !empty() && platform::os::entry_type(native(text())) == 4; }

// ---- Smart_file_name -----------------------------------------------------------------

Smart_file_name::Smart_file_name(const std::string &text_, std::vector<File_type> types_)
    : File_name(text_), types(std::move(types_)) {}

// Returns 0 once a program was started and 2 otherwise. Null means open, and so does a verb other
// than edit and print.
int Smart_file_name::invoke_verb(const char *verb) {
  const std::string verb_text = verb ? verb : "open";
  if (verb_text == "edit") return invoke_editor() ? 0 : 2;
  if (verb_text == "print") return print() ? 0 : 2;
  const std::string file = without_fragment(*this);
  std::string target = native(file);
  if (file.size() < size()) {
    // A help page with a fragment opens as a file address that keeps it.
    std::string absolute = platform::os::real_path(target).value_or(target);
    // Matters when real_path gave nothing: a file address needs an absolute path, so the current
    // folder goes in front of a relative one.
    if (!absolute.empty() && absolute.front() != '/') absolute = current_folder() + "/" + absolute;
    target = platform::os::file_url(absolute) + text().substr(file.size());
  }
  if (start({"xdg-open", target})) return 0;
  // The file itself (without its fragment) when its address could not be opened.
  if (file.size() < size() && start({"xdg-open", native(file)})) return 0;
  return 2;
}

// VISUAL comes before EDITOR, and an empty value counts as unset. The value may hold options, so
// it is split: ed -w gives ed, -w and then the file as the last argument. With nothing usable the
// file goes to open.
bool Smart_file_name::invoke_editor() {
  std::optional<std::string> editor = platform::os::environment_variable("VISUAL");
  if (!editor || editor->empty()) editor = platform::os::environment_variable("EDITOR");
  if (!editor || editor->empty()) return open();
  std::vector<std::string> argv = platform::os::split_command_line(*editor);
  if (argv.empty()) return open();
  argv.push_back(native(text()));
  return start(argv);
}

bool Smart_file_name::print() { return start({"lp", native(without_fragment(*this))}); }

bool Smart_file_name::open() { return start({"xdg-open", native(text())}); }

// With the rule off, page.htm#usage must exist under that very name; with it on, page.htm is
// enough. The search starts at 1, so a name that begins with # is not cut to nothing.
bool Smart_file_name::exists() const {
  if (!rules->exists_ignores_fragment) return File_name::exists();
  const std::size_t hash = find('#', 1);
  if (hash == npos) return File_name::exists();
  return File_name(text().substr(0, hash)).exists();
}

// A missing entry, or one whose type is not 8, gives the value a new Date_time_64 starts with.
// Seconds drop to an even number, the step of DOS file times: 37 becomes 36. get_file_date_time
// keeps odd seconds and uses other rules, so the two may disagree for one file.
double Smart_file_name::get_date_time() const {
  const std::optional<platform::os::Local_time> stamp = platform::os::modification_time(native(text()));
  if (!stamp || platform::os::entry_type(native(text())) != 8)
    return Date_time_64(vendor_importer_rules).get_datetime64();
  Date_time_64 value(0.0, vendor_importer_rules);
  value.set_YD(static_cast<int16_t>(stamp->year), static_cast<uint16_t>(stamp->day_of_year));
  value.set_HMS(static_cast<uint8_t>(stamp->hour), static_cast<uint8_t>(stamp->minute),
                static_cast<uint8_t>(stamp->second / 2 * 2));
  return value.get_datetime64();
}

// A name with nothing behind it counts as deleted. Links are tested apart from exists so that a
// link whose target is gone is still removed. A real folder is refused, but a link to one is
// removed as a link.
bool Smart_file_name::delete_completely() {
  const std::string path = native(text());
  if (empty() || (!platform::os::is_symbolic_link(path) && !platform::os::exists(path))) return true;
  if (platform::os::entry_type(path) == 4 && !platform::os::is_symbolic_link(path)) return false;
  return platform::os::remove_file(path);
}

double Smart_file_name::get_file_date_time() const {
  const std::optional<platform::os::Local_time> stamp = platform::os::modification_time(native(text()));
  if (!stamp || platform::os::entry_type(native(text())) != 8)
    return Date_time_64(report_format_editor_rules).get_datetime64();
  Date_time_64 value(0.0, report_format_editor_rules);
  value.set_YD(static_cast<int16_t>(stamp->year), static_cast<uint16_t>(stamp->day_of_year));
  value.set_HMS(static_cast<uint8_t>(stamp->hour), static_cast<uint8_t>(stamp->minute),
                static_cast<uint8_t>(stamp->second));
  return value.get_datetime64();
}

std::string Smart_file_name::filter_text() const {
  if (types.empty()) return "All files (*.*)|*.*|";
  std::string filter;
  for (const File_type &type : types) filter += type.description + " (" + type.pattern + ")|" + type.pattern + "|";
  return filter;
}

std::string Smart_file_name::default_extension() const {
  if (types.empty()) return "*";
  const std::string &pattern = types.front().pattern;
  const std::size_t dot = pattern.find('.');
  return dot == npos ? pattern : pattern.substr(dot + 1);
}

std::string Smart_file_name::mask() const { return types.empty() ? "*" : types.front().pattern; }

// ---- Smart_directory_name ------------------------------------------------------------

Smart_directory_name::Smart_directory_name(int special_folder) {
  if (special_folder >= 0) set_special_folder(special_folder);
}

// Changes the folder of the whole process, so later qualify calls on relative names build on it.
bool Smart_directory_name::make_current() const { return platform::os::change_directory(native(text())); }

// Parents are made from the top down: for /a/b/c the calls are /a, /a/b, then the whole. Their
// results are ignored because a parent that is already there is no error; the closing exists
// decides.
bool Smart_directory_name::create() {
  if (exists()) return true;
  const std::string &path = text();
  for (std::size_t i = 1; i < path.size(); ++i)
    if (is_separator(path[i]) && !is_separator(path[i - 1])) platform::os::make_directory(native(path.substr(0, i)));
  if (path == "noname") return true;
  platform::os::make_directory(native(path));
  return exists();
}

// The name is set last, so an unsupported code or an empty folder returns false and leaves it
// unchanged.
bool Smart_directory_name::set_special_folder(int code) {
  std::string folder;
  switch (code) {
    case 0x00:
    case 0x10:
      folder = platform::os::desktop_directory();
      break;
    case 0x02:  // the programs of the start menu
      folder = platform::os::data_home() + "/applications";
      break;
    case 0x05:
      folder = platform::os::environment_variable("XDG_DOCUMENTS_DIR")
                   .value_or(platform::os::home_directory() + "/Documents");
      break;
    case 0x1A:
      folder = platform::os::config_home();
      break;
    case 0x1C:
      folder = platform::os::data_home();
      break;
    case 0x28:
      folder = platform::os::home_directory();
      break;
    default:
      return false;
  }
  if (folder.empty()) return false;
  set(folder);
  return true;
}

// Appends entries of this folder to list in name order, files for kind 8 and folders for kind 4,
// then goes into subfolders when recurse is set. With qualify, entries carry this folder's path;
// otherwise they carry relative_base, which grows by one folder per level: x, then x/y. A folder
// that cannot be read adds nothing.
void Smart_directory_name::list_entries(::ORVEX::Container &list, bool recurse, bool qualify, bool keep_extension,
                                        bool show_qualified_, bool show_extension_, std::uint8_t kind,
                                        const char *extension_filter, const char *relative_base) const {
  std::optional<std::vector<platform::os::Directory_entry>> entries =
      platform::os::list_directory(native(text()), true);
  if (!entries) return;
  std::sort(entries->begin(), entries->end(), [](const auto &a, const auto &b) { return a.name < b.name; });
  const Directory_entry_name base(relative_base ? relative_base : "");
  for (const platform::os::Directory_entry &entry : *entries) {
    if (entry.name.empty() || entry.name.front() == '.') continue;
    Directory_entry_name *added = nullptr;
    if (kind == 8 && !entry.is_directory) {
      auto file = std::make_unique<File_name>(entry.name);
      file->rules = rules;
      if (qualify)
        compose_into(entry.name, *file);
      else if (relative_base)
        file->set_path(base);
      file->show_qualified = show_qualified_;
      file->show_extension = show_extension_;
      // The filter has to see the extension before the next step can take it off. Leaving here
      // frees the entry, which the unique_ptr still owns.
      if (extension_filter && !file->has_extension(extension_filter)) continue;
      if (!keep_extension) file->set_extension("");
      added = file.release();
    } else if (kind == 4 && entry.is_directory) {
      auto folder = std::make_unique<Smart_directory_name>(entry.name);
      folder->rules = rules;
      if (qualify)
        compose_into(entry.name, *folder);
      else if (relative_base)
        folder->set_path(base);
      folder->show_qualified = show_qualified_;
      folder->show_extension = true;
      if (!keep_extension) folder->set_extension("");
      added = folder.release();
    }
    if (added) list.append(added);
  }
  if (!recurse) return;
  for (const platform::os::Directory_entry &entry : *entries) {
    // Links are not entered, so a link back to a parent cannot make the recursion endless.
    if (!entry.is_directory || entry.is_link || entry.name.empty() || entry.name.front() == '.') continue;
    Smart_directory_name subfolder(entry.name);
    compose_into(entry.name, subfolder);
    Directory_entry_name sub_base(entry.name);
    if (relative_base) sub_base.set_path(base);
    subfolder.list_entries(list, recurse, qualify, keep_extension, show_qualified_, show_extension_, kind,
                           extension_filter, sub_base.c_str());
  }
}

void Smart_directory_name::list_contents_by_type(::ORVEX::Container &list, bool qualified, bool folders,
                                                 const char *extension) const {
  list_entries(list, false, qualified, true, qualified, true, folders ? 4 : 8,
               folders || !extension || !*extension ? nullptr : extension, nullptr);
}

// Goes on after a failure so that as much as possible is removed. undeleted collects the files
// that could not be removed, each followed by a comma and a space; a folder that stays is not
// added there but still makes the result false.
bool Smart_directory_name::delete_completely(std::string &undeleted) {
  const std::string folder = native(text());
  if (empty() || (!platform::os::exists(folder) && !platform::os::is_symbolic_link(folder))) return true;
  // A link to a folder goes itself; what it points to stays.
  if (platform::os::is_symbolic_link(folder)) return platform::os::remove_file(folder);
  const std::optional<std::vector<platform::os::Directory_entry>> entries = platform::os::list_directory(folder, false);
  if (!entries) return false;
  bool all = true;
  for (const platform::os::Directory_entry &entry : *entries) {
    if (entry.name.empty() || entry.name.front() == '.') continue;
    Smart_directory_name inner{std::string()};
    compose_into(entry.name, inner);
    if (entry.is_directory && !entry.is_link) {
      if (!inner.delete_completely(undeleted)) all = false;
    } else if (!platform::os::remove_file(native(inner.text()))) {
      undeleted += inner.text() + ", ";
      all = false;
    }
  }
  // remove_directory stands first so that it is tried even when something inside failed.
  return platform::os::remove_directory(folder) && all;
}

// ---- File types ----------------------------------------------------------------------

std::string File_type_description::get_extension() const {
  std::string narrow;
  ::ORVEX::wstring_to_string(extension, narrow);
  return narrow;
}

Filtered_file_name::Filtered_file_name(const char *name, const char *extension, const char *caption, const char *filter)
    : Smart_file_name(std::string(name ? name : "")) {
  std::string used = extension ? extension : "";
  if (!extension) {
    used = copy_extension_with_dot();
    if (!used.empty()) used.erase(0, 1);
  }
  // A file that exists keeps its own extension; for a new one, the given extension is put in
  // place.
  if (!exists()) set_extension(used.c_str());
  // A null name has to end up empty, but with extension txt the line before has just made it .txt.
  if (!name || (*name == '\0' && used.empty())) set(std::string());
  if (caption || filter) {
    const std::string default_filter = "*." + used;
    add_file_type(used.c_str(), caption ? caption : "", filter ? filter : default_filter.c_str());
  }
}

void Filtered_file_name::add_file_type(const char *extension, const char *caption, const char *filter) {
  file_types.append(new File_type_description(extension, caption, filter));
}

std::string &Filtered_file_name::get_filter(std::string &buffer) const {
  buffer.clear();
  std::string label;
  bool first = true;
  const auto it = file_types.iterator();
  for (::ORVEX::Item *item = it->first(); item; item = it->next()) {
    // The bar goes between labels, so none is added after the last one;
    // get_file_type_pattern_for_Windows adds one after each.
    if (!first) buffer += '|';
    first = false;
    label.clear();
    item->label_string(label);
    buffer += label;
  }
  return buffer;
}

// Types are copied as new objects, so neither name depends on the other's list. They go behind the
// types already here, so the first one, which supplies caption, filter and default extension,
// changes just when the list was empty.
Filtered_file_name &Filtered_file_name::copy_from(const Filtered_file_name &other) {
  const auto it = other.file_types.iterator();
  for (::ORVEX::Item *item = it->first(); item; item = it->next()) {
    const auto *type = static_cast<const File_type_description *>(item);
    file_types.append(new File_type_description(*type));
  }
  set(other.text());
  return *this;
}

std::string &Filtered_file_name::get_default_caption(std::string &buffer) const {
  const auto it = file_types.iterator();
  // The cast gives null for an empty list and for an item of another class, so both end in *.
  const auto *first = dynamic_cast<const File_type_description *>(it->first());
  if (!first) return buffer = "*";
  return ::ORVEX::wstring_to_string(first->caption, buffer);
}

std::string Filtered_file_name::get_type_description() const {
  std::string description;
  return get_default_caption(description);
}

std::string File_type_description::label_cstr() const {
  std::string label;
  label_string(label);
  return label + "|";
}

std::string Filtered_file_name::get_file_type_pattern_for_Windows() const {
  std::string pattern;
  const auto it = file_types.iterator();
  for (::ORVEX::Item *item = it->first(); item; item = it->next()) {
    if (const auto *type = dynamic_cast<const File_type_description *>(item)) pattern += type->label_cstr();
  }
  return pattern;
}

std::string Filtered_file_name::get_type_filter() const {
  const auto it = file_types.iterator();
  const auto *first = dynamic_cast<const File_type_description *>(it->first());
  std::string filter = "*";
  if (first) ::ORVEX::wstring_to_string(first->filter, filter);
  return filter;
}

std::string Filtered_file_name::get_filter_text() const {
  std::string filter;
  const auto it = file_types.iterator();
  for (::ORVEX::Item *item = it->first(); item; item = it->next())
    if (const auto *type = dynamic_cast<const File_type_description *>(item)) {
      std::string narrow;
      ::ORVEX::wstring_to_string(type->filter, narrow);
      filter += narrow;
    }
  return filter;
}

// The first type in the list decides, so the order of the add_file_type calls matters.
std::string &Filtered_file_name::get_default_extension(std::string &buffer) const {
  const auto it = file_types.iterator();
  const auto *first = dynamic_cast<const File_type_description *>(it->first());
  return buffer = first ? first->get_extension() : std::string("*");
}

}  // namespace legacy::ORVEX
