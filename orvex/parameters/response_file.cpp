/*
 * Keeps a response file as its own lines and, when a record is saved, changes the lines whose
 * values changed, so that comments, unknown lines and line ends survive. A load fills the lines;
 * read_into hands the reader a cleaned copy of them and remembers the record's values as the
 * baseline. write_back compares against that baseline, then locks the file, reads it afresh, edits
 * the lines and replaces the file; write_record takes the baseline from the file itself, or lays
 * out a new file whole. A line that would not read back as written refuses the save.
 */
#include "orvex/parameters/response_file.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>

#include "orvex/container/container.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "platform/os/update_lock.h"

namespace ORVEX {

namespace {

constexpr int empty_lines_ending_the_reading = 20;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The newline keeps "a" with "bc" apart from "ab" with "c", and lets the entries of one section be
// found as a range with a common prefix in the sorted map.
std::string place_of(std::string_view section, std::string_view key) {
  std::string place(section);
  place += '\n';
  place += key;
  return place;
}

// The lines' texts, each with its end.
template <typename Lines>
std::string joined(const Lines &lines) {
  std::string text;
  for (const auto &line : lines) (text += line.text) += line.end;
  return text;
}

bool is_whitespace_only(std::string_view text) { return text.find_first_not_of(" \t\r") == std::string_view::npos; }

// A value as a message shows it: its line ends and NUL bytes spelt out.
std::string shown(std::string_view value) {
  std::string text;
  for (const char c : value) {
    if (c == '\r')
      text += "\\r";
    else if (c == '\n')
      text += "\\n";
    else if (c == '\0')
      text += "\\0";
    else
      text += c;
  }
  return text;
}

// Whether the text holds a "#" at its start or after a blank.
bool holds_hash_after_blank(std::string_view text) {
  for (std::size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1))
    if (at == 0 || is_blank(text[at - 1])) return true;
  return false;
}

}  // namespace

Response_file::Response_file(std::string native_path_, Rules rules_)
    : native_path(std::move(native_path_)), rules(rules_) {}

bool Response_file::load(std::ostream &errors) {
  remembered.clear();
  failure_.clear();
  return read_lines(native_path, errors);
}

// Fills lines and unread_from from the file at path, which need not be native_path. A failure
// leaves lines empty and the cause in failure_. The remembered values are not touched, which
// write_back relies on when it reads the file again before comparing.
bool Response_file::read_lines(const std::string &path, std::ostream &errors) {
  lines.clear();
  unread_from = 0;
  if (!platform::os::is_regular_file(path)) {
    failure_ = "it cannot be read: " + platform::os::last_failure().text;
    errors << "error: cannot read the response file " << path << ": " << platform::os::last_failure().text << '\n';
    return false;
  }
  const std::optional<std::string> content = platform::os::read_file(path);
  if (!content) {
    failure_ = "it cannot be read: " + platform::os::last_failure().text;
    errors << "error: cannot read the response file " << path << ": " << platform::os::last_failure().text << '\n';
    return false;
  }
  // A NUL byte or a line too long refuses the whole file (said once).
  if (const std::size_t nul = content->find('\0'); nul != std::string::npos) {
    const auto line = std::count(content->begin(), content->begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1;
    failure_ = "line " + std::to_string(line) + " of " + path + " holds a NUL byte";
    errors << "error: line " << line << " of " << path << " holds a NUL byte; the response file is not read.\n";
    return false;
  }
  bool too_long = false;
  for_each_text_line(*content, [&](std::string_view text, std::string_view end) {
    if (too_long) return;
    if (text.size() > longest_text_line) {
      errors << "error: line " << lines.size() + 1 << " of " << path << " is longer than " << longest_text_line
             << " bytes; the response file is not read.\n";
      too_long = true;
      return;
    }
    lines.push_back({std::string(text), std::string(end)});
  });
  if (too_long) {
    failure_ = "a line of " + path + " is longer than " + std::to_string(longest_text_line) + " bytes";
    lines.clear();
    return false;
  }
  unread_from = lines.size();
  if (rules.empty_lines_end_reading) {
    int empty = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      empty = is_empty_for_reader(reader_text(i)) ? empty + 1 : 0;
      if (empty == empty_lines_ending_the_reading) {
        unread_from = i + 1;
        break;
      }
    }
    // Only empty lines after them: the reading misses nothing.
    bool rest_empty = true;
    for (std::size_t i = unread_from; i < lines.size() && rest_empty; ++i)
      rest_empty = is_whitespace_only(lines[i].text);
    if (rest_empty) unread_from = lines.size();
  }
  return true;
}

bool Response_file::is_empty_for_reader(std::string_view text) const {
  // Blanks the reader skips before a key leave nothing of such a line.
  if (rules.leading_blanks_skipped) return text.find_first_not_of(" \t") == std::string_view::npos;
  return text.empty();
}

std::string Response_file::reader_text(std::size_t index, std::string *removed) const {
  return reader_text_of(lines[index].text, index == 0, removed);
}

// Splits a line into what the reader sees and the comment with the blanks before it, which goes to
// removed: "a=1 # note" gives "a=1" and " # note". Joined again the two parts are the line, save
// for a byte-order mark on the first one, so a new value can be put between them.
std::string Response_file::reader_text_of(std::string_view text, bool first_line, std::string *removed) const {
  if (first_line && text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  std::size_t hash = std::string_view::npos;
  if (rules.comments == Comments::anywhere) {
    hash = text.find('#');
  } else if (rules.comments == Comments::after_blank) {
    for (std::size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1))
      if (at == 0 || is_blank(text[at - 1])) {
        hash = at;
        break;
      }
  }
  std::size_t kept = hash == std::string_view::npos ? text.size() : hash;
  // Where # counts anywhere, spaces before it go and tabs stay; under the other rule both go.
  if (hash != std::string_view::npos)
    while (kept > 0 && (rules.comments == Comments::anywhere ? text[kept - 1] == ' ' : is_blank(text[kept - 1])))
      --kept;
  if (removed) removed->assign(text.substr(kept));
  return std::string(text.substr(0, kept));
}

std::string Response_file::text_for_reader() const {
  std::string text;
  // One line goes out for one line in, with a plain newline whatever its end was, so line numbers
  // met while reading match those of the file.
  for (std::size_t i = 0; i < unread_from; ++i) (text += reader_text(i)) += '\n';
  return text;
}

std::string Response_file::text_as_read() const { return joined(lines); }

void Response_file::report_where_reading_stopped(std::ostream &stream) const {
  if (const uint32_t line = first_unread_line())
    stream << "warning: " << native_path << ": the reading stopped at line " << line << ", after "
           << empty_lines_ending_the_reading << " empty lines"
           << (rules.leading_blanks_skipped ? " (a line of blanks and tabs alone counts as empty)" : "")
           << "; the lines from there on are not read, and are kept as written." << std::endl;
}

// Collects lines that no declared entry takes: text without = that is no header, and keys the
// record holds as a VV_unexpected_entry. A key the record does not hold at all, or in a section it
// lacks, is passed over. Lines past unread_from are left out.
std::vector<Response_file::Word_line> Response_file::undeclared_lines(const Data_record &record,
                                                                      const std::string &section_before_headers) const {
  std::vector<Word_line> found;
  std::string section = section_before_headers;
  for (std::size_t i = 0; i < unread_from; ++i) {
    const std::string text = reader_text(i);
    std::string_view word = text;
    while (!word.empty() && is_blank(word.front())) word.remove_prefix(1);
    while (!word.empty() && is_blank(word.back())) word.remove_suffix(1);
    if (word.empty()) continue;
    if (word.front() == '[') {
      if (const std::size_t close = word.find(']'); close != std::string_view::npos) {
        section = std::string(word.substr(1, close - 1));
        continue;
      }
    }
    if (const std::size_t equals = text.find('='); equals != std::string::npos) {
      const VV_Section *in = record.find_section(section);
      const VV_abstract_entry *entry = in ? in->find_entry(std::string_view(text).substr(0, equals)) : nullptr;
      if (!in || !entry || !dynamic_cast<const VV_unexpected_entry *>(entry)) continue;
    }
    found.push_back({static_cast<uint32_t>(i + 1), std::string(word)});
  }
  return found;
}

namespace {

// Takes the writer's lock on the file, waiting while another program saves
// it (tried once without_waiting: held then says another program has it);
// false, with the cause on errors and in cause, when this program holds it
// already or another one does. Where the file takes no lock (what is there
// is no regular file, or it cannot be written), the reading and writing that
// follow say why.
bool take_writers_lock(const std::string &path, std::optional<platform::os::Update_lock> &lock, std::ostream &errors,
                       bool without_waiting, bool &held, std::string &cause) {
  held = false;
  lock = without_waiting ? platform::os::try_lock_for_update(path) : platform::os::lock_for_update(path, [&] {
    errors << "Waiting for " << path << ": another program is saving it" << std::endl;
  });
  // The error number has to be read before another call can change it. A lock held elsewhere is
  // reported through held and cause, without a line on errors.
  if (!lock && without_waiting && platform::os::last_error() == EWOULDBLOCK) {
    held = true;
    cause = "another program is reading or saving it";
    return false;
  }
  if (!lock && platform::os::last_error() == EDEADLK) {
    cause = "this program is already saving it";
    errors << "error: " << path << " is not written: " << cause << ".\n";
    return false;
  }
  return true;
}

// Each written entry of the record, by its place, with the value text a
// save writes for it.
template <typename Visit>
void for_each_written_entry(const Data_record &record, Visit visit) {
  // Both strings are reused from entry to entry, and the value handed to visit is a view into
  // line, so a visitor has to copy what it wants to keep.
  std::string key;
  std::string line;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    const auto *section = static_cast<const VV_Section *>(section_item);
    if (record.is_read_only_section(section->get_name())) return;
    for_each_item(section->get_entries(), [&](Item *item) {
      const auto *entry = static_cast<const VV_abstract_entry *>(item);
      if (!entry->is_written()) return;
      key.clear();
      entry->get_key(key);
      // Lines without "=" are the user's own: no run sets them.
      if (key.empty()) return;
      line.clear();
      entry->label_string(line);
      // The label has to begin with the key and an =: for the key depth, "depth=2" yields "2", and
      // an entry labelled otherwise is skipped.
      if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=') return;
      visit(section->get_name(), key, std::string_view(line).substr(key.size() + 1));
    });
  });
}

}  // namespace

void Response_file::remember_values(const Data_record &record) {
  remembered.clear();
  for_each_written_entry(record, [&](const std::string &section, const std::string &key, std::string_view value) {
    remembered.insert_or_assign(place_of(section, key), std::string(value));
  });
}

// An entry is listed when its value differs as text from the baseline, when the baseline lacks it,
// or when its section is in whole_sections, as for a section whose lines were dropped and must be
// written anew. An entry that vanished from the record yields nothing here.
std::vector<Response_file::Change> Response_file::changes(const Data_record &record,
                                                          const std::vector<std::string> &whole_sections) const {
  std::vector<Change> found;
  for_each_written_entry(record, [&](const std::string &section, const std::string &key, std::string_view value) {
    const bool whole = std::find(whole_sections.begin(), whole_sections.end(), section) != whole_sections.end();
    const auto before = remembered.find(place_of(section, key));
    if (!whole && before != remembered.end() && before->second == value) return;
    found.push_back({section, key, std::string(value)});
  });
  return found;
}

// Compares a section's complete set of keys and values, so an entry that is gone counts as well:
// a=1 and b=2 remembered against a=1 now makes the section changed. The order of the entries has
// no influence.
std::vector<std::string> Response_file::sections_changed_since_remembered(const Data_record &record,
                                                                          const std::vector<std::string> &names) const {
  std::map<std::string, std::map<std::string, std::string>> now;
  for_each_written_entry(record, [&](const std::string &section, const std::string &key, std::string_view value) {
    if (std::find(names.begin(), names.end(), section) != names.end())
      now[section].insert_or_assign(key, std::string(value));
  });
  std::vector<std::string> changed;
  for (const std::string &name : names) {
    std::map<std::string, std::string> before;
    const std::string prefix = name + '\n';
    for (auto at = remembered.lower_bound(prefix); at != remembered.end() && at->first.starts_with(prefix); ++at)
      before.emplace(at->first.substr(prefix.size()), at->second);
    // A section without written entries gets an empty map here, so it differs unless nothing was
    // remembered for it either.
    if (before != now[name]) changed.push_back(name);
  }
  return changed;
}

// Reads the line the way the reader would and accepts it if the same key and value come out. The
// tests after that comparison choose the wording of the refusal and cannot turn it into an
// acceptance. With comments after a blank, the value "a #b" would come back as "a" and is refused.
std::optional<std::string> Response_file::refusal_of_line(std::string_view line, bool first_line,
                                                          std::string_view section, std::string_view key,
                                                          std::string_view value) const {
  const auto refused = [&](std::string_view reason) {
    return "the entry " + shown(key) + " of [" + std::string(section) + "] (\"" + shown(value) +
           "\") would not read back as written: " + std::string(reason);
  };
  // These two tests come first because the simulated reading below works on a single line and
  // would not notice them.
  if (line.find('\n') != std::string_view::npos) return refused("it holds a line end");
  if (line.find('\0') != std::string_view::npos) return refused("it holds a NUL byte, which no reader takes");
  // The line as the readers take it: its comment off, the carriage returns
  // at its end taken as its line end, the blanks before its key skipped
  // where the rules say so.
  std::string removed;
  std::string text = reader_text_of(line, first_line, &removed);
  while (!text.empty() && text.back() == '\r') text.pop_back();
  const std::optional<std::string_view> read_key = header_of(text) ? std::nullopt : key_of(text);
  if (read_key && *read_key == key && std::string_view(text).substr(text.find('=') + 1) == value) return std::nullopt;
  if (key.find('=') != std::string_view::npos) return refused("\"=\" in its key ends the key there");
  if (rules.leading_blanks_skipped && !key.empty() && is_blank(key.front()))
    return refused("the reader skips the blanks its key begins with");
  if (header_of(text)) return refused("the line would be read as a section's header");
  const std::string written = std::string(key) + '=' + std::string(value);
  if (rules.comments == Comments::anywhere && written.find('#') != std::string::npos)
    return refused("\"#\" starts a comment in this file");
  if (rules.comments == Comments::after_blank && holds_hash_after_blank(written))
    return refused("\"#\" at the start or after a blank starts a comment in this file");
  if (!value.empty() && value.back() == '\r')
    return refused("a carriage return at its end is read as part of the line end");
  if (!removed.empty() && !value.empty() && is_blank(value.back()))
    return refused("the blanks at its end go with the comment that follows it on its line");
  return refused("the reader takes its line otherwise");
}

// Judges the entry as a line of its own, without a comment and not at the top of the file, where a
// byte-order mark would be stripped.
std::optional<std::string> Response_file::refusal(std::string_view section, std::string_view key,
                                                  std::string_view value) const {
  return refusal_of_line(std::string(key) + '=' + std::string(value), false, section, key, value);
}

std::optional<std::string> Response_file::refusal(const Data_record &record) const {
  std::optional<std::string> first;
  for_each_written_entry(record, [&](const std::string &section, const std::string &key, std::string_view value) {
    if (!first) first = refusal(section, key, value);
  });
  return first;
}

// The key is a view into the caller's text, which has to outlive it. Blanks before the = belong to
// the key, so "a =1" does not match a key "a".
std::optional<std::string_view> Response_file::key_of(std::string_view text) const {
  if (rules.leading_blanks_skipped) {
    const std::size_t first = text.find_first_not_of(" \t");
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return text.substr(0, equals);
}

// What follows the ] is ignored: "[crop] x" names crop, while "[crop" is no header. The result is
// a view into the caller's text.
std::optional<std::string_view> Response_file::header_of(std::string_view text) const {
  if (rules.leading_blanks_skipped) {
    const std::size_t first = text.find_first_not_of(" \t");
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
  }
  if (text.empty() || text.front() != '[') return std::nullopt;
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return text.substr(1, close - 1);
}

// Edits a copy of the lines and returns the text, leaving the object as it is. An existing key
// line gets the new value, a missing key goes to the end of its section, and a missing section is
// added with the key. The first line that would not read back is reported through refused, if
// given; the text is still returned, so refused has to be tested before the text is used.
std::string Response_file::applied(const std::vector<Change> &changes, const std::string &primary_section,
                                   std::optional<std::string> *refused) const {
  std::vector<Line> result = lines;
  std::size_t read_end = unread_from;
  std::string line_end = "\n";
  for (const Line &line : lines)
    if (!line.end.empty()) {
      line_end = line.end;
      break;
    }
  const auto insert = [&](std::size_t at, std::string text) {
    // A last line without an end needs one before another line follows, or the two would run
    // together.
    if (at > 0 && result[at - 1].end.empty()) result[at - 1].end = line_end;
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), line_end});
    ++read_end;
  };
  // Each line written must read back as the key and value written.
  const auto check = [&](std::string_view text, const Change &change, bool first_line = false) {
    if (refused && !*refused) *refused = refusal_of_line(text, first_line, change.section, change.key, change.value);
  };
  const auto check_header = [&](const std::string &section) {
    // A name such as "a]b" would come back as "a", and a # in it may start a comment.
    const std::string text = reader_text_of('[' + section + ']', false);
    const std::optional<std::string_view> header = header_of(text);
    if (refused && !*refused && (!header || *header != section))
      *refused = "the section [" + shown(section) + "] would not read back as written";
  };
  for (const Change &change : changes) {
    // The reader's view of the lines as they stand now: the section of each.
    std::optional<std::size_t> key_line, last_line_of_section;
    std::size_t last_used_line = 0;
    std::optional<std::string> section;
    if (rules.lines_before_first_header_read) section = primary_section;
    // The scan is repeated for each change, because an earlier one may have inserted lines or a
    // section that this change has to find.
    for (std::size_t i = 0; i < read_end; ++i) {
      const std::string text = reader_text_of(result[i].text, i == 0);
      if (!is_whitespace_only(result[i].text)) last_used_line = i + 1;
      if (const std::optional<std::string_view> header = header_of(text)) {
        section = std::string(*header);
        if (*section == change.section) last_line_of_section = i;
        continue;
      }
      if (!section || *section != change.section) continue;
      // Lines that are empty to the reader do not count, so in "[crop]", "a=1", "", "[soil]" a new
      // key goes straight after a=1 and the empty line still separates the sections.
      if (!is_whitespace_only(text)) last_line_of_section = i;
      // Where a key occurs more than once, the last of its lines in the read part is changed.
      if (const std::optional<std::string_view> key = key_of(text); key && *key == change.key) key_line = i;
    }
    if (key_line) {
      std::string removed;
      // The comment has to be taken off before the value is erased, and goes back behind the new
      // one: "depth=2  # cm" set to 3 becomes "depth=3  # cm".
      reader_text_of(result[*key_line].text, *key_line == 0, &removed);
      std::string &text = result[*key_line].text;
      text.erase(text.find('=') + 1);
      text += change.value;
      text += removed;
      check(text, change, *key_line == 0);
    } else if (last_line_of_section) {
      insert(*last_line_of_section + 1, change.key + '=' + change.value);
      check(result[*last_line_of_section + 1].text, change);
    } else {
      // At the end of the file, or before the empty lines that end the reading.
      if (read_end == result.size()) last_used_line = result.size();
      check_header(change.section);
      insert(last_used_line, '[' + change.section + ']');
      insert(last_used_line + 1, change.key + '=' + change.value);
      check(result[last_used_line + 1].text, change);
    }
  }
  return joined(result);
}

// Shows the result of a save without locking, writing or checking for lines that would not read
// back.
std::string Response_file::text_with_changes(const Data_record &record) const {
  return applied(changes(record), record.get_primary_section_name());
}

bool Response_file::read_into(Data_record &record, VV_File &reader) {
  // The door has taken the comments off and cut the lines where the
  // reading stops.
  const VV_Data_source::Line_rules kept = reader.get_line_rules();
  VV_Data_source::Line_rules whole = kept;
  whole.comments = false;
  whole.empty_lines_end_reading = false;
  reader.set_line_rules(whole);
  std::istringstream text(text_for_reader());
  const bool read = record.get_start() && reader.read(text, record, false, false) && record.get_end();
  reader.set_line_rules(kept);
  // The baseline is what the record would now write, not the text read, so a value merely spelt
  // differently in the file is not taken for a change later.
  remember_values(record);
  return read;
}

bool Response_file::read_into(Data_record &record) {
  VV_File reader(native_path.c_str());
  return read_into(record, reader);
}

// Visits key lines in file order, repeated keys included. Lines before the first header belong to
// the primary section or, if the rules do not read them, to none and are skipped. Key and value
// are views into a string that lasts for the one visit.
void Response_file::for_each_key_line(const std::string &primary_section, const Key_line_visit &visit) const {
  std::optional<std::string> section;
  if (rules.lines_before_first_header_read) section = primary_section;
  for (std::size_t i = 0; i < unread_from; ++i) {
    const std::string text = reader_text(i);
    if (const std::optional<std::string_view> header = header_of(text)) {
      section = std::string(*header);
      continue;
    }
    const std::optional<std::string_view> key = key_of(text);
    if (!section || !key || key->empty()) continue;
    visit(*section, *key, std::string_view(text).substr(text.find('=') + 1));
  }
}

// Takes the baseline from the lines instead of a record, so changes then lists whatever differs in
// spelling from the file: 2.0 there against 2 in the record is a change.
void Response_file::remember_values_of_lines(const std::string &primary_section) {
  remembered.clear();
  for_each_key_line(primary_section, [&](const std::string &section, std::string_view key, std::string_view value) {
    remembered.insert_or_assign(place_of(section, key), std::string(value));
  });
}

// Removes a named section's header and its lines up to the next header, at each place it occurs in
// the read part. Lines past unread_from stay whatever they hold.
void Response_file::drop_sections(const std::vector<std::string> &names, const std::string &primary_section) {
  if (names.empty()) return;
  std::vector<Line> kept;
  std::size_t kept_read = 0;
  bool dropping = false;
  if (rules.lines_before_first_header_read)
    dropping = std::find(names.begin(), names.end(), primary_section) != names.end();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i < unread_from) {
      // The header is a view into the text, which must outlive it.
      const std::string text = reader_text(i);
      if (const std::optional<std::string_view> header = header_of(text))
        dropping = std::find(names.begin(), names.end(), *header) != names.end();
      if (dropping) continue;
      ++kept_read;
    }
    kept.push_back(std::move(lines[i]));
  }
  lines = std::move(kept);
  unread_from = kept_read;
}

// Here the order and repetition of entries count, as lists are compared: a=1, b=2 against b=2, a=1
// differ. A named section for which the record writes nothing is listed too, so that its lines go.
std::vector<std::string> Response_file::sections_that_differ(const Data_record &record,
                                                             const std::vector<std::string> &names,
                                                             const std::string &primary_section) const {
  using Values = std::vector<std::pair<std::string, std::string>>;
  const auto named = [&](const std::string &section) {
    return std::find(names.begin(), names.end(), section) != names.end();
  };
  std::map<std::string, Values> in_file, in_record;
  for_each_key_line(primary_section, [&](const std::string &section, std::string_view key, std::string_view value) {
    if (named(section)) in_file[section].emplace_back(std::string(key), std::string(value));
  });
  for_each_written_entry(record, [&](const std::string &name, const std::string &key, std::string_view value) {
    if (named(name)) in_record[name].emplace_back(key, std::string(value));
  });
  std::vector<std::string> differing;
  for (const std::string &name : names) {
    const auto written = in_record.find(name);
    if (written == in_record.end() || in_file[name] != written->second) differing.push_back(name);
  }
  return differing;
}

// Saves the record whether or not the file was read before, since the baseline is taken afresh.
// With lines_source set, the lines of that file are carried over while the result still goes to
// native_path.
bool Response_file::write_record(const Document_permit &permit, Data_record &record, std::ostream &errors,
                                 const std::vector<std::string> &dropped_sections) {
  held_by_other = false;
  failure_.clear();
  const std::string &source = lines_source ? *lines_source : native_path;
  // A new file is laid out as the parameter format writes a record whole.
  if (source.empty() || (!platform::os::exists(source) && !platform::os::is_symbolic_link(source))) {
    if (std::optional<std::string> refused = refusal(record)) {
      errors << "error: the response file " << native_path << " is not written: " << *refused << ".\n";
      failure_ = std::move(*refused);
      return false;
    }
    VV_File file(native_path.c_str(), true);
    file.set_errors(errors);
    file.set_keep_lines(false);
    // The values were checked above by this file's own rules.
    VV_Data_source::Line_rules line_rules = file.get_line_rules();
    line_rules.comments = false;
    file.set_line_rules(line_rules);
    file.set_lock_without_waiting(permit, lock_without_waiting);
    if (!file.write_record(permit, record, false)) {
      held_by_other = file.held_by_another_program();
      failure_ = held_by_other             ? "another program is reading or saving it"
                 : !file.failure().empty() ? std::string(file.failure_cause())
                                           : platform::os::last_failure().text;
      if (!held_by_other)
        errors << "error: the response file " << native_path << " cannot be written: " << failure_ << '\n';
      return false;
    }
    return true;
  }
  std::optional<platform::os::Update_lock> lock;
  // The lock comes before the reading, so that no other writer taking the lock can save between
  // the lines read and the lines written.
  if (!take_writers_lock(native_path, lock, errors, lock_without_waiting, held_by_other, failure_) ||
      !read_lines(source, errors))
    return false;
  const std::string &primary = record.get_primary_section_name();
  // The order matters: sections that differ are dropped first, so the baseline taken next lacks
  // their entries and changes lists them all to be written again.
  drop_sections(sections_that_differ(record, dropped_sections, primary), primary);
  remember_values_of_lines(primary);
  return write_text(changes(record), record, "written", errors);
}

// Saves what changed since the values were last remembered, and returns without taking the lock or
// reading the file if nothing did. The file is then read again while the baseline stays, so
// outside the rewritten sections an entry another program altered is kept unless this record
// changed it too. A section in rewritten_sections is replaced as a whole once something in it
// differs.
bool Response_file::write_back(const Document_permit &, const Data_record &record, std::ostream &errors,
                               const std::vector<std::string> &rewritten_sections) {
  held_by_other = false;
  failure_.clear();
  const std::string &primary = record.get_primary_section_name();
  const std::vector<std::string> rewritten = sections_changed_since_remembered(record, rewritten_sections);
  if (rewritten.empty() && changes(record).empty()) return true;
  // One writer at a time; what another program saved before the lock came
  // is read again and kept.
  std::optional<platform::os::Update_lock> lock;
  if (!take_writers_lock(native_path, lock, errors, lock_without_waiting, held_by_other, failure_) ||
      !read_lines(native_path, errors))
    return false;
  drop_sections(rewritten, primary);
  // Dropped sections have no lines left, so changes has to list all their entries and not just the
  // altered ones.
  return write_text(changes(record, rewritten), record, "written back", errors);
}

// Expects the lines to have been read after the writer's lock was asked for. The baseline is not
// moved on a refusal or a failed write, so the next write_back finds the same changes again.
bool Response_file::write_text(const std::vector<Change> &changed, const Data_record &record, const char *what,
                               std::ostream &errors) {
  std::optional<std::string> refused;
  const std::string text = applied(changed, record.get_primary_section_name(), &refused);
  // Nothing is written unless every line written reads back.
  if (refused) {
    errors << "error: the response file " << native_path << " is not " << what << ": " << *refused << ".\n";
    failure_ = std::move(*refused);
    return false;
  }
  // The file read is the one written: a link at the response file's name
  // stays, and the file it names takes the changes. A file that holds these
  // bytes already stays as it is (its time, its inode, its links).
  const std::string target = platform::os::real_path(native_path).value_or(native_path);
  if (platform::os::replace_file_unless_same(target, text) == platform::os::Placed::failed) {
    failure_ = platform::os::last_failure().text;
    errors << "error: the response file " << native_path << " cannot be " << what << ": " << failure_ << '\n';
    return false;
  }
  // The file holds the record's values now, also where it held them already.
  remember_values(record);
  return true;
}

}  // namespace ORVEX
