/*
 * Reads and changes single keys of an INI-shaped file by working on its text as a list of lines.
 * The path-taking functions load the file, split it into lines without their endings and hand
 * these to the in-memory pair, which find sections and keys through the same small parsers. A
 * write changes or adds lines in that list, joins it again and replaces the whole file, holding
 * the update lock from before the read until after the replacement. Lines that are neither a
 * header nor an entry, such as comments and blanks, pass through as text.
 */
#include "orvex/application/profile_strings.h"

#include <cerrno>
#include <iostream>
#include <optional>
#include <string_view>

#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "platform/os/update_lock.h"

namespace ORVEX::OS_FS {
namespace {

// The section named by a header line, none for another line.
std::optional<std::string_view> header_of(std::string_view line) {
  // The mark is taken off before trimming, because the header test below needs '[' as the first
  // character.
  if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a UTF-8 byte-order mark
  line = ORVEX::ascii::trimmed(line);
  // At least two characters are needed, so a lone "[" at the end of a cut file is no header.
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const std::size_t end = line.find(']');
  if (end == std::string_view::npos) return std::nullopt;
  // The name ends at the first ']' and text after it is ignored: in "[ab]" end is 3, so two
  // characters are taken from position 1. The view points into the caller's line and must not
  // outlive it.
  return ORVEX::ascii::trimmed(line.substr(1, end - 1));
}

// The key of a "key=value" line and its value, none for another line.
bool split_entry(std::string_view line, std::string_view &key, std::string_view &value) {
  // Only the first '=' separates, so "key=a=b" gives the key "key" and the value "a=b".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = ORVEX::ascii::trimmed(line.substr(0, equals));
  value = ORVEX::ascii::trimmed(line.substr(equals + 1));
  return true;
}

bool is_section(std::string_view line, const std::string &section) {
  const auto header = header_of(line);
  return header && ORVEX::ascii::equal_ignoring_case(*header, section);
}

// Splits at LF and drops one CR before it, so both kinds of line ending give the same lines. A
// final line end adds no empty line: "a\r\nb\n" and "a\nb" both give "a" and "b".
std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

// The first match in file order wins. Sections of the same name that come later are searched too,
// since each header only switches the search on or off; entries before the first header are never
// matched.
std::optional<std::string> get_profile_string(const std::vector<std::string> &lines, const std::string &section,
                                              const std::string &key) {
  bool inside = false;
  for (const std::string &line : lines) {
    if (header_of(line)) {
      inside = is_section(line, section);
      continue;
    }
    std::string_view entry_key, value;
    if (inside && split_entry(line, entry_key, value) && ORVEX::ascii::equal_ignoring_case(entry_key, key))
      return std::string(value);
  }
  return std::nullopt;
}

void set_profile_string(std::vector<std::string> &lines, const std::string &section, const std::string &key,
                        const std::string &value) {
  std::size_t i = 0;
  while (i < lines.size() && !is_section(lines[i], section)) ++i;
  // No such section: it goes at the end of the file, with its entry directly below.
  if (i == lines.size()) {
    lines.push_back("[" + section + "]");
    if (!key.empty()) lines.push_back(key + "=" + value);
    return;
  }
  if (key.empty()) return;
  std::size_t j = i + 1;
  // The place for a new entry is just after the section's last line that is not blank, so blank
  // lines before the next header stay there. With the header at 1, entries at 2 and 3, a blank at
  // 4 and the next header at 5, the new entry goes in at 4.
  std::size_t end_of_entries = j;
  for (; j < lines.size() && !header_of(lines[j]); ++j) {
    std::string_view entry_key, old_value;
    if (split_entry(lines[j], entry_key, old_value) && ORVEX::ascii::equal_ignoring_case(entry_key, key)) {
      // The whole line is rewritten, so the key takes the caller's spelling and blanks around it
      // go. Only the first match in the first section of that name changes, which is also the one
      // get_profile_string finds.
      lines[j] = key + "=" + value;
      return;
    }
    if (!ORVEX::ascii::trimmed(lines[j]).empty()) end_of_entries = j + 1;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end_of_entries), key + "=" + value);
}

std::optional<std::string> read_profile_string(const std::string &path, const std::string &section,
                                               const std::string &key, std::size_t max_length) {
  const std::optional<std::string> text = platform::os::read_file(platform::os::native_path(path));
  if (!text) return std::nullopt;
  std::optional<std::string> value = get_profile_string(lines_of(*text), section, key);
  // A longer value is cut, not refused.
  if (value && value->size() > max_length) value->resize(max_length);
  return value;
}

bool write_profile_string(const std::string &path, const std::string &section, const std::string &key,
                          const std::string &value) {
  const std::string native = platform::os::native_path(path);
  // One writer of the file at a time, from reading its lines to putting the
  // new file in place: a second writer waits and keeps what the first wrote.
  // Where the file cannot be locked the write goes on as without locks.
  const std::optional<platform::os::Update_lock> lock = platform::os::lock_for_update(
      native, [&] { std::clog << "Waiting for " << native << ": another program is writing it" << std::endl; });
  // EDEADLK says that waiting for the lock would be a deadlock, so the write is given up here
  // instead of going on without the lock.
  if (!lock && platform::os::last_error() == EDEADLK) return false;
  std::vector<std::string> lines;
  if (platform::os::exists(native)) {
    const std::optional<std::string> text = platform::os::read_file(native);
    if (!text) return false;  // a file that cannot be read is never replaced
    lines = lines_of(*text);
  }
  set_profile_string(lines, section, key, value);
  std::string contents;
  // Each line gets CR LF whatever ending it had, the last one included, so a file that used bare
  // LF is converted by its first write.
  for (const std::string &line : lines) contents += line + "\r\n";
  return platform::os::replace_file(native, contents);
}

}  // namespace ORVEX::OS_FS
