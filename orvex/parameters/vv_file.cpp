#include "orvex/parameters/vv_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/container/container.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/numbered_rows.h"
#include "orvex/parameters/parameter_document.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "platform/os/update_lock.h"

namespace ORVEX {

namespace {

constexpr int empty_lines_ending_the_file = 20;

// Removes the comment (from the first "#", with the blanks left before it)
// when comments count, and the carriage returns of a line end.
void strip_comment_and_line_end(std::string &line, bool comments) {
  const std::size_t hash = comments ? line.find('#') : std::string::npos;
  if (hash != std::string::npos) {
    line.erase(hash);
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  while (!line.empty() && line.back() == '\r') line.pop_back();
}

// The text with every line ended by CR LF (a line already so ended stays).
std::string with_CR_LF(const std::string &text) {
  std::string with_CR;
  with_CR.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) with_CR += '\r';
    with_CR += text[i];
  }
  return with_CR;
}

// Whether the text's first line ends with CR LF.
bool first_line_ends_with_CR_LF(std::string_view text) {
  const std::size_t line_end = text.find('\n');
  return line_end != std::string_view::npos && line_end > 0 && text[line_end - 1] == '\r';
}

// The text split into its lines, each without its line end (LF or CR LF).
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Where a line of a parameter file stands, for the lines a save keeps: the
// section header or key line it follows ("section\n" after a header,
// "section\nkey" after a key line, "\n" before the first header), and what
// the line itself is.
class Line_places {
public:
  explicit Line_places(bool leading_blanks_skipped) : leading_blanks_skipped(leading_blanks_skipped) {}
  enum class Kind : uint8_t { blank, comment, bare, header, key };
  // Takes the next line; its kind. The place after it is place().
  Kind take(std::string_view line) {
    std::string reader(line);
    strip_comment_and_line_end(reader, true);
    std::string_view text = reader;
    if (leading_blanks_skipped) {
      const std::size_t first = text.find_first_not_of(" \t");
      text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    }
    if (text.empty()) return line.find_first_not_of(" \t") == std::string_view::npos ? Kind::blank : Kind::comment;
    if (text.front() == '[' && text.find(']') != std::string_view::npos) {
      section = text.substr(1, text.find(']') - 1);
      where = section + '\n';
      return Kind::header;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return Kind::bare;
    where = section + '\n';
    where += text.substr(0, equals);
    return Kind::key;
  }
  const std::string &place() const { return where; }

private:
  bool leading_blanks_skipped;
  std::string section;
  std::string where = "\n";
};

// The text a save writes with the lines of the document read that no entry
// holds put back where they stood: comment lines, lines without "=" and the
// blank lines between the lines of a section, each after the header or key
// line it followed there (before the first header: at the top). Lines whose
// place the save no longer writes (a section gone) come at the end.
std::string with_kept_lines(std::string_view written, std::string_view read, bool leading_blanks_skipped) {
  // A byte-order mark of UTF-8 before the first line is no text of it (the
  // reader skips it too): the first header stays a header.
  if (read.starts_with("\xEF\xBB\xBF")) read.remove_prefix(3);
  std::map<std::string, std::vector<std::string_view>> kept;
  std::vector<std::string> places;  // in the order of the document read
  {
    Line_places walk(leading_blanks_skipped);
    std::vector<std::string_view> blanks;
    for (const std::string_view line : lines_of(read)) {
      const std::string place = walk.place();
      const Line_places::Kind kind = walk.take(line);
      if (kind == Line_places::Kind::blank) {
        blanks.push_back(line);
        continue;
      }
      if (kind == Line_places::Kind::header) {
        // The blank lines that end a section are the writer's own.
        blanks.clear();
        continue;
      }
      std::vector<std::string_view> &at = kept[place];
      if (at.empty() && (!blanks.empty() || kind != Line_places::Kind::key)) places.push_back(place);
      at.insert(at.end(), blanks.begin(), blanks.end());
      blanks.clear();
      if (kind != Line_places::Kind::key) at.push_back(line);
    }
  }
  std::erase_if(kept, [](const auto &place) { return place.second.empty(); });
  if (kept.empty()) return std::string(written);
  std::string text;
  text.reserve(written.size() + read.size());
  const auto put = [&](const std::string &place) {
    const auto found = kept.find(place);
    if (found == kept.end()) return;
    for (const std::string_view line : found->second) (text += line) += '\n';
    kept.erase(found);
  };
  put("\n");
  Line_places walk(leading_blanks_skipped);
  for (const std::string_view line : lines_of(written)) {
    (text += line) += '\n';
    if (walk.take(line) != Line_places::Kind::blank) put(walk.place());
  }
  for (const std::string &place : places) put(place);
  return text;
}

// The path of an existing file with links followed; the path itself otherwise.
std::string canonical_path(const std::string &native) { return platform::os::real_path(native).value_or(native); }

// The entry's path with the links of its folders followed, not its own.
std::string name_of_entry(const std::string &native) {
  const std::size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return canonical_path(".") + '/' + native;
  if (slash == 0) return native;
  return canonical_path(native.substr(0, slash)) + native.substr(slash);
}

// Which entry stands at the document's name now, for a later save's check.
// The name as given, made absolute without following any link.
std::string given_name(const std::string &native) {
  if (native.starts_with('/')) return native;
  return platform::os::current_directory().value_or(".") + '/' + native;
}

void remember_name(Data_record::State_as_read &state, const std::string &native) {
  state.name = name_of_entry(native);
  state.name_is_link = platform::os::is_symbolic_link(native);
  state.given = given_name(native);
}

// Whether the name the document was read at is native's and holds another
// entry now: a link in place of the file read, a link that names another
// file than the link read did, a file in place of the link read. Nothing at
// the name is no other entry: a document removed since is made anew. At
// the very name given, a link on the way re-aimed so that the name reaches
// another file is another entry too.
bool other_entry_at_name(const std::string &native, const Data_record::State_as_read &read) {
  if (platform::os::own_entry_type(native) == 0) return false;
  if (!read.given.empty() && read.given == given_name(native) && !read.file.empty() &&
      canonical_path(native) != read.file)
    return true;
  if (read.name.empty() || read.name != name_of_entry(native)) return false;
  const bool link = platform::os::is_symbolic_link(native);
  return link != read.name_is_link || (link && canonical_path(native) != read.file);
}

// A link at the name that was not there, or named another file, when the
// document was read: the file it names is none of the document's.
bool link_not_read_at(const std::string &native, const Data_record::State_as_read &read) {
  return platform::os::is_symbolic_link(native) && other_entry_at_name(native, read);
}

// After the record's rows were read from the file or written to it: each
// row of a numbered family remembers its number there. Each reading and
// writing has a number of its own, so that a row that another record's
// reading numbered is no row of this one's.
void remember_row_numbers(Data_record &record, std::string file) {
  static std::atomic<uint32_t> readings{0};
  uint32_t reading = ++readings;
  if (reading == 0) reading = ++readings;  // 0 stands for none
  for_each_item(record.get_enumerated_sections(), [reading](Item *family) {
    static_cast<VV_enumerated_section *>(family)->remember_row_numbers(reading);
  });
  record.set_rows_numbered_in(std::move(file), reading);
}

// The text of the file the rows were numbered in, with the sections of each
// followed row under the number the row has now and those of a deleted row
// left out; none when no row moved or went.
std::optional<std::string> rows_renumbered(const Data_record &record, std::string text) {
  bool moved = false;
  for_each_item(record.get_enumerated_sections(), [&](Item *item) {
    const auto &family = *static_cast<const VV_enumerated_section *>(item);
    const std::optional<std::vector<int32_t>> numbers = family.row_numbers(record.get_rows_numbered_reading());
    if (!numbers) return;
    // The row at i is numbered i there: a one-based family has no row 0.
    const std::size_t first = family.is_one_based() ? 1 : 0;
    std::vector<int32_t> read_at(first + numbers->size(), -1);
    std::copy(numbers->begin(), numbers->end(), read_at.begin() + static_cast<std::ptrdiff_t>(first));
    if (std::optional<std::string> renumbered = numbered_rows_renumbered(text, family.get_label(), read_at)) {
      text = std::move(*renumbered);
      moved = true;
    }
  });
  if (!moved) return std::nullopt;
  return text;
}

// Restores a variable when the scope ends.
template <typename T>
class Value_restorer {
public:
  Value_restorer(T &variable, T value) : variable(variable), saved(variable) { variable = value; }
  ~Value_restorer() { variable = saved; }
  Value_restorer(const Value_restorer &) = delete;
  Value_restorer &operator=(const Value_restorer &) = delete;

private:
  T &variable;
  T saved;
};
using Flag_restorer = Value_restorer<bool>;

// The bytes from the stream's position to its end; none when it cannot seek.
uint64_t bytes_left(std::istream &stream) {
  const std::istream::pos_type here = stream.tellg();
  if (here == std::istream::pos_type(-1) || !stream.seekg(0, std::ios::end)) return UINT64_MAX;
  const std::istream::pos_type end = stream.tellg();
  stream.seekg(here);
  return end == std::istream::pos_type(-1) || end < here ? UINT64_MAX : static_cast<uint64_t>(end - here);
}

// A device or a pipe could be read without end, and opening a pipe waits
// for a writer: only regular files are parameter files.
bool is_regular_file_or_report(const std::string &native, std::ostream &errors) {
  if (platform::os::entry_type(native) == OS::entry_type_file) return true;
  platform::os::is_regular_file(native);  // for the cause: "Is a directory", "not a regular file: a FIFO"
  errors << "error: " << native << ": " << platform::os::last_failure().text << " (not read as a parameter file).\n";
  return false;
}

// Whether the stream holds a zero byte anywhere; it is rewound either way.
bool holds_NUL_byte(std::istream &stream) {
  char buffer[8192];
  bool found = false;
  while (!found && (stream.read(buffer, sizeof buffer) || stream.gcount() > 0))
    found = std::memchr(buffer, 0, static_cast<std::size_t>(stream.gcount())) != nullptr;
  stream.clear();
  stream.seekg(0);
  return found;
}

}  // namespace

VV_File::VV_File(const char *name, bool keep_structure) : errors(&std::cerr), keep_structure(keep_structure) {
  if (name) file_name = std::make_unique<OS::Directory_entry_name_concrete>(name, OS::entry_type_file);
}

VV_File::~VV_File() = default;

void VV_File::use_phenology_rules() {
  Line_rules rules;
  rules.comments = false;
  rules.lines_before_first_header_stored = false;
  rules.bare_lines_kept = true;
  rules.inherited_names_recorded = false;
  set_line_rules(rules);
  success_once_open = true;
}

void VV_File::use_legacy_tools_rules(bool earlier_build) {
  set_line_rules(legacy_tools_syntax_rules(earlier_build));
  success_once_open = true;
}

void VV_File::set_file_name(const char *name) {
  if (name) file_name = std::make_unique<OS::Directory_entry_name_concrete>(name, OS::entry_type_file);
}

bool VV_File::exists() const { return file_name && OS::file_system_engine->exists(*file_name); }

const char *VV_File::label_string(std::string &buffer) const {
  if (!file_name) return nullptr;
  return file_name->append_components_to_string(buffer, OS::Component::all, L'\\', false);
}

// ---- Reading ---------------------------------------------------------------------

bool VV_File::read(std::istream &stream, Data_record &record, bool no_assign, bool stop_at_second_section) {
  Flag_restorer assignment(reading_without_assignment, no_assign);
  Value_restorer<uint64_t> size(text_size, bytes_left(stream));
  reset_parser();
  uint32_t used = 0;
  int empty_lines = 0;
  int headers = 0;
  std::string line;
  uint32_t line_number = 0;
  while (!line_rules.empty_lines_end_reading || empty_lines < empty_lines_ending_the_file) {
    const std::istream::pos_type position = stream.tellg();
    const Line_read got = read_bounded_line(stream, line);
    if (got == Line_read::end) break;
    ++line_number;
    // A byte-order mark of UTF-8 before the first line is no text of it.
    if (line_number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (got == Line_read::too_long) {
      std::string name;
      // The file by its native name, as the other messages give it.
      if (!files_being_read.empty())
        name = files_being_read.back();
      else if (file_name)
        name = platform::os::native_path(file_name->c_str());
      else
        name = "the parameter text";
      *errors << "error: line " << line_number << " of " << name << " is longer than " << longest_text_line
              << " bytes; reading stopped.\n";
      return false;
    }

    strip_comment_and_line_end(line, line_rules.comments);
    if (line.empty()) {
      ++empty_lines;
      continue;
    }
    empty_lines = 0;
    const int code = parse_line(record, line, no_assign);
    if (code != line_unused) ++used;
    if (stop_at_second_section && (code == line_header_dropped || code == line_header) && ++headers == 2) {
      // The second header stays unread for the next call.
      stream.clear();
      stream.seekg(position);
      return true;
    }
  }
  return used > 0;
}

bool VV_File::read_file(const std::string &native_path, Data_record &record, bool no_assign, bool rows_followed) {
  if (!is_regular_file_or_report(native_path, *errors)) return false;
  std::ifstream stream;
  if (!platform::os::open_regular(native_path, stream)) return false;
  if (refused_as_binary(native_path, stream)) return false;
  return read_file_text(native_path, stream, record, no_assign, rows_followed);
}

bool VV_File::refused_as_binary(const std::string &native_path, std::istream &stream) {
  if (!holds_NUL_byte(stream)) return false;
  content_refused = true;
  *errors << "error: " << native_path << " holds a NUL byte (binary data is not read as a parameter file).\n";
  return true;
}

bool VV_File::read_file_text(const std::string &native_path, std::istream &stream, Data_record &record, bool no_assign,
                             bool rows_followed) {
  files_being_read.push_back(canonical_path(native_path));
  bool used = false;
  if (rows_followed && record.get_rows_numbered_in() == files_being_read.back()) {
    // The file is read once: renumbered where rows moved or went.
    const std::string text(std::istreambuf_iterator<char>(stream), {});
    const std::optional<std::string> renumbered = rows_renumbered(record, text);
    std::istringstream lines(renumbered ? *renumbered : text);
    used = read(lines, record, no_assign, false);
  } else {
    used = read(stream, record, no_assign, false);
  }
  files_being_read.pop_back();
  return used;
}

namespace {

std::string entry_place(const VV_Section &section, const VV_abstract_entry &entry) {
  std::string place = section.get_name();
  place += '\n';
  entry.get_key(place);
  return place;
}

// What a save compares to tell whether anything changed: the declared
// entries' value texts (the lines nothing declares are the file's and are
// kept as they are; the writer's stamp is the save's) and the inherit list.
Data_record::State_as_read document_state(const Data_record &record, std::string file) {
  Data_record::State_as_read state;
  state.file = std::move(file);
  for_each_item(record.get_sections(), [&](Item *section_item) {
    const auto *section = static_cast<const VV_Section *>(section_item);
    if (record.is_read_only_section(section->get_name())) return;
    for_each_item(section->get_entries(), [&](Item *item) {
      const auto *entry = static_cast<const VV_abstract_entry *>(item);
      if (entry->get_type() == VV_type::unexpected) return;
      std::string place = entry_place(*section, *entry);
      if (record.is_writer_stamp(place)) return;
      // An entry the save would not write (a value of none that no line
      // gave) has nothing to compare.
      if (!entry->is_written()) return;
      std::string text;
      entry->append_to_string(text);
      state.values.insert_or_assign(std::move(place), std::move(text));
    });
  });
  for_each_item(record.get_inherit_list(), [&](Item *item) {
    std::string text;
    item->append_to_string(text);
    state.inherit_list.push_back(std::move(text));
  });
  return state;
}

// Whether a save of the record in state now leaves the document read (or
// last saved) as it was.
bool unchanged_since_read(const Data_record::State_as_read &now, const Data_record::State_as_read &read) {
  if (now.file != read.file || now.inherit_list != read.inherit_list) return false;
  // Each value the save would write is compared with what a save right after
  // the reading would have written (for a structure kept from the reading:
  // with the file's own texts), so a value set back to a text from which
  // get_end derived another is a change. The writer's stamp is the save's,
  // never the user's. An entry only the reading declares (a key of older
  // files, written under its newer name) is none the save writes; a deleted
  // row takes its family's count with it.
  const std::map<std::string, std::string> &saved = read.derived.empty() ? read.values : read.derived;
  return std::all_of(now.values.begin(), now.values.end(), [&](const auto &value) {
    const auto found = saved.find(value.first);
    return found != saved.end() && found->second == value.second;
  });
}

}  // namespace

bool VV_File::get(Data_record &record) {
  content_refused = false;
  // Whatever the reading gives, the record is one followed or one a save may
  // write, as this file reads it.
  record.ref_state_as_read().for_use_only = for_use_only;
  if (!exists()) return false;
  const std::string native = platform::os::native_path(file_name->c_str());
  if (!is_regular_file_or_report(native, *errors)) return false;
  // The file as it stands before the reading, for a later save's check that
  // no other program changed it meanwhile; the bytes read are the ones parsed.
  // (Nothing of it for a record only followed.)
  const std::optional<platform::os::File_state> seen = for_use_only ? std::nullopt : platform::os::file_state(native);
  Data_record::State_as_read name_read;
  if (!for_use_only) remember_name(name_read, native);
  std::optional<std::string> bytes = platform::os::read_file(native);
  if (!bytes) return false;
  bool result = false;
  record.ref_inherited_values().clear();
  record.ref_state_as_read() = {};
  record.ref_state_as_read().for_use_only = for_use_only;
  const bool started = record.get_start();
  if (started || success_once_open) {
    std::istringstream text(*bytes);
    // A file whose content is refused was opened but not read: a later save
    // finds no document read there.
    const bool refused = refused_as_binary(native, text);
    const bool used = !refused && read_file_text(native, text, record, false);
    if (used || success_once_open) {
      if (!refused) remember_inherited_values(native, *bytes, record);
      if (for_use_only) {
        result = record.get_end();
        remember_values_after_reading(record);
      } else {
        // The values as the file gives them, before get_end derives the
        // record's own: what a save of the untouched record gives back.
        Data_record::State_as_read as_read = document_state(record, canonical_path(native));
        as_read.name = std::move(name_read.name);
        as_read.name_is_link = name_read.name_is_link;
        as_read.given = std::move(name_read.given);
        // Numbered as the file gave them, before get_end drops or adds rows.
        if (!refused) remember_row_numbers(record, as_read.file);
        result = record.get_end();
        remember_values_after_reading(record);
        if (result && !keep_structure) {
          // And as a save would write what get_end derived from them.
          record.delete_structure();
          record.expect_structure(true);
          declare_for_writing(record);
          as_read.derived = document_state(record, as_read.file).values;
        }
        if (result && seen && platform::os::file_state(native) == seen) {
          as_read.seen = seen;
          as_read.bytes = std::move(*bytes);
        }
        if (result && !refused) record.ref_state_as_read() = std::move(as_read);
      }
    }
  }
  if (success_once_open) result = true;
  if (!keep_structure) record.delete_structure();
  return result;
}

std::vector<std::string> VV_File::inherited_files_seen_from_here(const Data_record &record) const {
  std::vector<std::string> names;
  const OS::Directory_entry_name *folder = file_name ? file_name->get_parent_directory_name() : nullptr;
  const OS::Directory_entry_name_concrete working_directory;
  std::string text;
  for_each_item(record.get_inherit_list(), [&](Item *item) {
    text.clear();
    item->append_to_string(text);
    const OS::Directory_entry_name_concrete name(text.c_str(), OS::entry_type_file);
    const OS::Entry_name_owned resolved =
        OS::file_system_engine->render_qualified_name(name, folder ? *folder : working_directory);
    names.push_back(resolved ? std::string(resolved->c_str()) : text);
  });
  return names;
}

void VV_File::remember_inherited_values(const std::string &native, const std::string &bytes, Data_record &record) {
  auto &values = record.ref_inherited_values();
  values.clear();
  record.ref_inherited_files().clear();
  if (!line_rules.inheritance || !resolve_inheritance || record.get_inherit_list().is_empty()) return;
  record.ref_inherited_files() = inherited_files_seen_from_here(record);
  // The file is read once more on its own, without assignment: the entries
  // its lines reach are its own. The marks of the first reading are kept.
  std::vector<std::pair<VV_entry_item *, bool>> marks;
  for_each_item(record.get_sections(), [&](Item *section) {
    for_each_item(static_cast<VV_Section *>(section)->get_entries(), [&](Item *item) {
      auto *entry = static_cast<VV_entry_item *>(item);
      marks.emplace_back(entry, entry->is_encountered());
      entry->set_encountered(false);
    });
  });
  {
    Flag_restorer inheritance(resolve_inheritance, false);
    std::ostringstream quiet;  // the first reading said what there was to say
    Value_restorer<std::ostream *> messages(errors, &quiet);
    std::istringstream text(bytes);
    read_file_text(native, text, record, true);
  }
  std::string text;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    const auto *section = static_cast<const VV_Section *>(section_item);
    for_each_item(section->get_entries(), [&](Item *item) {
      const auto *entry = static_cast<const VV_abstract_entry *>(item);
      if (entry->is_encountered()) return;
      text.clear();
      entry->append_to_string(text);
      values.emplace(entry_place(*section, *entry), std::pair{text, text});
    });
  });
  for (const auto &[entry, encountered] : marks) entry->set_encountered(encountered);
}

void VV_File::remember_values_after_reading(Data_record &record) {
  auto &values = record.ref_inherited_values();
  if (values.empty()) return;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    const auto *section = static_cast<const VV_Section *>(section_item);
    for_each_item(section->get_entries(), [&](Item *item) {
      const auto *entry = static_cast<const VV_abstract_entry *>(item);
      const auto found = values.find(entry_place(*section, *entry));
      if (found == values.end()) return;
      found->second.second.clear();
      entry->append_to_string(found->second.second);
    });
  });
}

void VV_File::leave_to_inherited_files(Data_record &record) const {
  auto &values = record.ref_inherited_values();
  if (values.empty()) return;
  // The values came from the files inherited when the file was read: with
  // another list they are the file's own.
  if (inherited_files_seen_from_here(record) != record.ref_inherited_files()) {
    values.clear();
    return;
  }
  std::string text;
  // The writing program's stamp goes with the file's own entries only.
  std::vector<VV_abstract_entry *> stamps;
  bool own_entry_written = false;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    const auto *section = static_cast<const VV_Section *>(section_item);
    if (record.is_read_only_section(section->get_name())) return;
    for_each_item(section->get_entries(), [&](Item *item) {
      auto *entry = static_cast<VV_abstract_entry *>(item);
      const std::string place = entry_place(*section, *entry);
      const auto found = values.find(place);
      if (found == values.end()) {
        if (entry->is_written()) own_entry_written = true;
        return;
      }
      if (record.is_writer_stamp(place)) {
        stamps.push_back(entry);
        return;
      }
      text.clear();
      entry->append_to_string(text);
      entry->set_left_to_inherited_file(text == found->second.first || text == found->second.second);
      if (!entry->is_left_to_inherited_file()) own_entry_written = true;
    });
  });
  for (VV_abstract_entry *stamp : stamps) stamp->set_left_to_inherited_file(!own_entry_written);
}

int VV_File::parse_line(Data_record &record, std::string_view line, bool no_assign) {
  const int code = VV_Data_source::parse_line(record, line, no_assign);
  if (code == line_header || code == line_applied) structure_met = true;
  return code;
}

bool VV_File::read_inherited_file(Data_record &record, std::string_view, std::string_view value) {
  if (!file_name) return false;
  const std::string name(value);
  const OS::Directory_entry_name_concrete inherited(name.c_str(), OS::entry_type_file);
  // Relative names are taken relative to the folder of the file that get opened.
  const OS::Directory_entry_name *folder = file_name->get_parent_directory_name();
  const OS::Directory_entry_name_concrete working_directory;
  OS::Entry_name_owned resolved =
      OS::file_system_engine->render_qualified_name(inherited, folder ? *folder : working_directory);
  if (name.empty() || !resolved) {
    last_inherit_failure = {{}, name.empty() ? "names no file" : "cannot be resolved"};
    *errors << "error: name=" << name << "\n unresolved\n not found.\n";
    return false;
  }
  if (report_resolved_names) std::clog << "resolved:" << resolved->c_str() << std::endl;
  const auto refused = [&](const std::string &cause, const char *said) {
    last_inherit_failure = {resolved->c_str(), cause};
    *errors << "error: name=" << name << "\n resolved to=" << resolved->c_str() << "\n " << said << ".\n";
    return false;
  };
  if (!OS::file_system_engine->exists(*resolved)) return refused("does not exist", "not found");
  const std::string native = platform::os::native_path(resolved->c_str());
  if (std::find(files_being_read.begin(), files_being_read.end(), canonical_path(native)) != files_being_read.end())
    return refused("inherits itself", "inherits itself (cycle refused)");
  // Any text reads as a file without entries: one that is no parameter
  // document (prose, a letter) gives the record nothing it names.
  if (const std::optional<std::string> reason = sectionless_document_reason(native))
    return refused(*reason, reason->c_str());
  if (read_file(native, record, reading_without_assignment)) return true;
  last_inherit_failure = {resolved->c_str(), "cannot be read"};
  return false;
}

// ---- Writing -----------------------------------------------------------------------

void VV_File::declare_for_writing(Data_record &record) const {
  record.set_current_section(record.get_primary_section_name());
  for_each_item(record.get_enumerated_sections(),
                [&](Item *item) { static_cast<VV_enumerated_section *>(item)->setup_structure(record, true); });
  for_each_item(record.get_sections(), [&](Item *section) {
    for_each_item(static_cast<VV_Section *>(section)->get_entries(),
                  [&](Item *entry) { apply_date_time_form(static_cast<VV_abstract_entry *>(entry)); });
  });
}

bool VV_File::set(const Document_permit &, Data_record &record, bool append) { return set(record, append); }

bool VV_File::write_record(const Document_permit &, Data_record &record, bool append) {
  return write_record(record, append);
}

bool VV_File::set(Data_record &record, bool append) { return VV_Data_source::set(record, append); }

bool VV_File::write_record(Data_record &record, bool append) {
  if (!file_name) return false;
  const std::string native =
      new_output ? platform::os::output_path(file_name->c_str()) : platform::os::native_path(file_name->c_str());
  if (record.ref_state_as_read().for_use_only) {
    changed_since_read_ = false;
    failure_ = "was read to be followed, not edited";
    failure_cause_at = 0;
    *errors << "error: " << native << " is not saved: it " << failure_ << ".\n";
    record.delete_structure();
    return false;
  }
  declare_for_writing(record);
  const bool other_source = !unexpected_entries_source.empty();
  const std::string source = other_source ? platform::os::native_path(unexpected_entries_source) : native;
  // The document as this save leaves it, compared with the one the record
  // was read from (or last saved as): the values in the record's own texts,
  // before the file's texts of unchanged values are taken back.
  Data_record::State_as_read state = document_state(record, canonical_path(native));
  const bool into_document_read = !append && !other_source && !new_output && platform::os::exists(native) &&
                                  state.file == record.ref_state_as_read().file;
  // A new output keeps nothing of a file a link at its path names, nor of one
  // of its name in other letter case; a document keeps nothing of the file a
  // link put at its name since it was read names.
  const bool replaces_own_file =
      new_output ? !platform::os::is_symbolic_link(native) && platform::os::native_path(native) == native
                 : !link_not_read_at(native, record.ref_state_as_read());
  const bool own_file = other_source || replaces_own_file;
  // One save of the file at a time, from reading what it keeps of the file
  // to renaming the new one in place: a second writer waits, then keeps
  // what the first saved. Where the file cannot be locked (no locks on its
  // file system, no file that can be written there) the save goes on as
  // without locks and write_file decides. A new output in place of a link
  // or of a file in other letter case, or a document in place of a link put
  // at its name, replaces no file it could lock.
  std::optional<platform::os::Update_lock> lock;
  held_by_other = false;
  if (replaces_own_file) {
    lock =
        lock_without_waiting ? platform::os::try_lock_for_update(native) : platform::os::lock_for_update(native, [&] {
          *errors << "Waiting for " << native << ": another program is saving it" << std::endl;
        });
    if (!lock && lock_without_waiting && platform::os::last_error() == EWOULDBLOCK) {
      held_by_other = true;
      record.delete_structure();
      return false;
    }
    if (!lock && platform::os::last_error() == EDEADLK) {
      *errors << "error: " << native << " is not saved: this program is already saving it.\n";
      record.delete_structure();
      return false;
    }
  }
  changed_since_read_ = false;
  failure_.clear();
  failure_cause_at = 0;
  // A save into the document read: another program or window may have
  // changed it since; its change is replaced only when the user says so.
  if (!append && !other_source && !new_output && !replace_changed_file && file_changed_since_read(native, record)) {
    changed_since_read_ = true;
    failure_ = "was changed since it was read (by another program or window)";
    *errors << "error: " << native << " is not saved: it " << failure_ << ".\n";
    record.delete_structure();
    return false;
  }
  if (record.preserve_unexpected_entries() && !append && own_file &&
      (other_source ? platform::os::exists(source) : platform::os::exists(native))) {
    // The old file's lines that nothing declares survive the rewrite;
    // declared entries keep the values being saved. Inherited files are
    // not read here, so their lines are not copied into this file; nor are
    // its inherit lines, which the record's list replaces (a name the user
    // took out stays out).
    Flag_restorer inheritance(resolve_inheritance, false);
    Flag_restorer inherit_lines(line_rules.inherited_names_recorded, false);
    // A row's undeclared keys go with the row, not with its number.
    read_file(source, record, true, true);
  }
  // A save that changes nothing of the document writes nothing: no default
  // the file lacked, no stamp, not its time. This is the rule of the values
  // read, not of bytes: a record not read from the file (a rerun's, a new
  // output's) is left to the byte rule of write_file.
  if (into_document_read && unchanged_since_read(state, record.ref_state_as_read())) {
    record.delete_structure();
    return true;
  }
  if (!append) leave_to_inherited_files(record);
  // The lines no entry holds and the line ends come from the document read
  // (the one a "Save as" started from), or from the file replaced.
  const std::string lines_source = !keep_lines               ? std::string()
                                   : other_source            ? source
                                   : own_file && !new_output ? native
                                                             : std::string();
  std::string written_text;
  const bool written = write_file(native, record, append, lines_source, written_text);
  if (written && !append) {
    // The saved document is the one the next save compares with, by the
    // full name it has now that it exists, and as it stands now.
    state.file = canonical_path(native);
    remember_name(state, native);
    state.seen = platform::os::file_state(native);
    state.bytes = std::move(written_text);
    remember_row_numbers(record, state.file);
    record.ref_state_as_read() = std::move(state);
  }
  if (written) {
    // An entry the save wrote is the file's own from now on.
    for_each_item(record.get_sections(), [&](Item *section_item) {
      const auto *section = static_cast<const VV_Section *>(section_item);
      for_each_item(section->get_entries(), [&](Item *item) {
        const auto *entry = static_cast<const VV_abstract_entry *>(item);
        if (!entry->is_left_to_inherited_file()) record.ref_inherited_values().erase(entry_place(*section, *entry));
      });
    });
  }
  record.delete_structure();
  return written;
}

bool VV_File::before_replace(const std::string &) { return true; }

bool VV_File::file_changed_since_read(const std::string &native, const Data_record &record) const {
  const Data_record::State_as_read &read = record.ref_state_as_read();
  // A link put at the name, or re-aimed, names a file that was never read.
  if (other_entry_at_name(native, read)) return true;
  if (!read.seen || read.file != canonical_path(native)) return false;
  // A document removed since is made anew: nothing of another program's is lost.
  const std::optional<platform::os::File_state> now = platform::os::file_state(native);
  if (!now) return false;
  if (*now != *read.seen) return true;
  const std::optional<std::string> bytes = platform::os::read_file(native);
  return !bytes || *bytes != read.bytes;
}

std::optional<std::string> VV_File::value_refusal(const Data_record &record) const {
  std::optional<std::string> refusal;
  std::string key, value, line;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    const auto *section = static_cast<const VV_Section *>(section_item);
    if (refusal || record.is_read_only_section(section->get_name())) return;
    for_each_item(section->get_entries(), [&](Item *item) {
      const auto *entry = static_cast<const VV_abstract_entry *>(item);
      if (refusal || !entry->is_written() || entry->is_left_to_inherited_file()) return;
      key.clear();
      value.clear();
      entry->get_key(key);
      entry->append_to_string(value);
      // The line as this file's reader takes it: its comment off, the
      // carriage returns that end it taken as its line end.
      const char *why = nullptr;
      line = key + '=' + value;
      strip_comment_and_line_end(line, line_rules.comments);
      if (value.find('\n') != std::string::npos)
        why = "it holds a line end";
      else if (line.size() != key.size() + 1 + value.size())
        why = value.ends_with('\r') ? "it holds a line end"
                                    : "\"#\" starts a comment in this file, and the rest of the line is not read";
      if (why)
        refusal = "the entry " + key + " of [" + section->get_name() + "] (\"" + value +
                  "\") would not read back as written: " + why;
    });
  });
  return refusal;
}

bool VV_File::write_file(const std::string &native, Data_record &record, bool append, const std::string &lines_source,
                         std::string &final_text) {
  const auto failed = [&](std::string what) {
    failure_ = std::move(what);
    failure_cause_at = 0;
    return false;
  };
  // The file could not be written, for the cause given.
  const auto not_written = [&](const std::string &cause) {
    failure_ = std::string(cannot_be_written) + cause;
    failure_cause_at = cannot_be_written.size();
    return false;
  };
  // A link a new output finds, or one put at the document's name since it
  // was read, is replaced: what it names is neither read nor written.
  const bool replacing_link =
      new_output ? platform::os::is_symbolic_link(native) : link_not_read_at(native, record.ref_state_as_read());
  // A new output's name is its own: a file found only in other letter case is not it.
  const bool other_case_only = new_output && platform::os::native_path(native) != native;
  const std::string target = replacing_link || other_case_only ? native : canonical_path(native);
  const bool target_exists = !replacing_link && !other_case_only && platform::os::exists(target);
  // Every value must read back as it is written; otherwise nothing is.
  if (!append)
    if (std::optional<std::string> refusal = value_refusal(record)) {
      *errors << "error: " << native << " is not saved: " << *refusal << ".\n";
      return failed(std::move(*refusal));
    }
  std::string text;
  if (target_exists) {
    // A file that cannot be written (read-only) is not replaced either, nor
    // anything but a regular file (a FIFO would block the probe).
    std::fstream probe;
    if (!platform::os::open_regular(target, probe, std::ios::binary | std::ios::out | std::ios::app))
      return not_written(platform::os::last_failure().text);
    probe.close();
    if (append) {
      std::optional<std::string> content = platform::os::read_file(target);
      if (!content) return failed("cannot be read: " + platform::os::last_failure().text);
      text = std::move(*content);
    }
  }
  {
    std::ostringstream out;
    const Text_list &inherited = record.get_inherit_list();
    if (!inherited.is_empty()) {
      out << "[inherit]\n";
      uint32_t number = record.get_inherit_first_number();
      std::string name;
      for_each_item(inherited, [&](Item *item) {
        name.clear();
        item->append_to_string(name);
        out << std::to_string(number++) << '=' << name << '\n';
      });
    }
    const bool inherits = !record.ref_inherited_values().empty();
    for_each_item(record.get_sections(), [&](Item *item) {
      const auto *section = static_cast<VV_Section *>(item);
      if (record.is_read_only_section(section->get_name())) return;
      // A section whose every entry is left to the inherited files is not written.
      if (!section->get_entries().is_empty() && !find_item(section->get_entries(), [](Item *entry) {
            return !static_cast<const VV_abstract_entry *>(entry)->is_left_to_inherited_file();
          }))
        return;
      // Of a file that inherits, a section with nothing to write leaves no blank line either.
      if (!item->write(out) && inherits) return;
      out << '\n';
    });
    std::string record_text = out.str();
    // The document read keeps its own lines (comments, lines without "=")
    // where the reader takes them as no entry, and its line ends: a file
    // written with CR LF keeps them (the reader takes both).
    const std::optional<std::string> read = append || lines_source.empty() || !platform::os::exists(lines_source)
                                                ? std::nullopt
                                                : platform::os::read_file(lines_source);
    if (read && line_rules.comments && !line_rules.bare_lines_kept && !line_rules.bare_lines_verbatim)
      record_text = with_kept_lines(record_text, *read, line_rules.leading_blanks_skipped);
    if (read && first_line_ends_with_CR_LF(*read)) record_text = with_CR_LF(record_text);
    if (encoding) record_text = encoding(record_text);
    text += record_text;
  }
  // A file that already holds every byte of the save stays as it is (its
  // time, its inode, its links), by the byte rule of every writer that puts
  // a file in place: a rerun changes only what it must. It is applied before
  // the working file is made: such a save leaves the folder untouched too.
  if (target_exists && !append && platform::os::holds_bytes(target, text)) {
    final_text = std::move(text);
    return true;
  }
  // The working file is made anew beside the file, exclusively and without
  // following a link: nothing planted at any name is written through.
  // Working files an interrupted save left go first.
  platform::os::remove_files_beside(target, "saving");
  const std::optional<std::string> working = platform::os::make_file_beside(target, "saving");
  if (!working) return not_written(platform::os::last_failure().text);
  {
    std::ofstream out;
    if (!platform::os::open_for_writing(*working, out)) {
      platform::os::remove_file(*working);
      return not_written(platform::os::last_failure().text);
    }
    out << text;
    out.close();
    if (out.fail()) {
      platform::os::remove_file(*working);
      return failed("cannot be written (the disk may be full)");
    }
  }
  if (!before_replace(*working)) {
    platform::os::remove_file(*working);
    return failed("was not replaced");
  }
  // The saved document keeps the access rights of the one it replaces; a
  // new file gets those of a new file.
  if (!platform::os::put_in_place(*working, target))
    return failed("cannot be replaced: " + platform::os::last_failure().text);
  final_text = std::move(text);
  return true;
}

}  // namespace ORVEX
