/*
 * Turns the text of an update control file into a checked list of files. The text is first split
 * into sections of keys, with names in lower case, and the list is then built from "file:1" up to
 * the count given in [files]. The split ignores lines it does not know, while the second pass is
 * strict: the first missing or malformed value throws, so a caller gets the whole list or none of
 * it.
 */
#include "programs/Panterre/engine/control_file.h"

#include <charconv>
#include <map>
#include <optional>

#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace Panterre {
namespace {

using Sections = std::map<std::string, std::map<std::string, std::string>>;

// Blanks go at both ends, a carriage return also at the end.
std::string_view without_blanks(std::string_view text) {
  return ORVEX::ascii::trimmed_end(ORVEX::ascii::trimmed(text), " \t\r");
}

Sections parse(std::string_view text, const std::string &file_name) {
  // The BOM would otherwise stick to the first line, and a leading "[files]" would not be seen as
  // a section.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Sections sections;
  std::map<std::string, std::string> *current = nullptr;
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = without_blanks(text.substr(0, end));
    // A last line without a line break takes the rest of the text; npos + 1 would wrap to 0 and
    // the loop would never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos)
        throw Control_file_error(file_name + ", line " + std::to_string(line_number) + ": section name without \"]\"");
      // Map nodes do not move, so the pointer stays good while other sections are added. A section
      // named twice is continued, not replaced.
      current = &sections[ORVEX::ascii::to_lower(without_blanks(line.substr(1, close - 1)))];
      continue;
    }
    const std::size_t equals = line.find('=');
    // Keys before the first section and lines without "=" are passed over without an error.
    if (!current || equals == std::string_view::npos) continue;
    const std::string key = ORVEX::ascii::to_lower(without_blanks(line.substr(0, equals)));
    // The first occurrence of a key counts, as with the profile-string reader.
    current->emplace(key, std::string(without_blanks(line.substr(equals + 1))));
  }
  return sections;
}

// Digits only, and all of the text: "", "-1", "+1", "12x" and numbers beyond 64 bits are refused.
// On false the value may already have been changed, as "12x" leaves 12.
bool whole_number(std::string_view text, std::uint64_t &value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Takes year/month/day, with or without leading zeros, and fills the file's date only once all
// three parts have passed.
bool read_date(std::string_view text, Listed_file &file) {
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    // The third part runs to the end of the text, so "2012/3/7/1" fails on the slash left in
    // "7/1".
    const std::size_t slash = i < 2 ? text.find('/') : text.size();
    if (slash == std::string_view::npos) return false;
    std::uint64_t value = 0;
    // The upper limit also makes the cast to int below lossless.
    if (!whole_number(text.substr(0, slash), value) || value > 9999) return false;
    parts[i] = static_cast<int>(value);
    text.remove_prefix(i < 2 ? slash + 1 : slash);
  }
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (parts[0] < 1601 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1) return false;
  // The month is checked before it serves as an index here. For 2012/2/30 the last day is 28 + 1 =
  // 29, so the date is refused.
  const int last = days[parts[1] - 1] + (parts[1] == 2 && is_leap(parts[0]) ? 1 : 0);
  if (parts[2] > last) return false;
  file.year = parts[0];
  file.month = parts[1];
  file.day = parts[2];
  return true;
}

}  // namespace

std::vector<Listed_file> read_control_file(std::string_view text, const std::string &file_name) {
  const Sections sections = parse(text, file_name);
  const auto files = sections.find("files");
  if (files == sections.end()) throw Control_file_error(file_name + ": no section [files]");
  const auto count_entry = files->second.find("file:count");
  std::uint64_t count = 0;
  // The limit keeps a damaged count from driving a huge loop and lets the section number fit an
  // int. A count of 0 is valid and gives an empty list.
  if (count_entry == files->second.end() || !whole_number(count_entry->second, count) || count > 100000)
    throw Control_file_error(file_name + ", section [files]: \"file:count\" is not a number of files");
  std::vector<Listed_file> listed;
  // Sections numbered above the count are not looked at; a gap below it is an error.
  for (std::uint64_t n = 1; n <= count; ++n) {
    const std::string name = "file:" + std::to_string(n);
    const std::string where = file_name + ", section [" + name + "]";
    const auto section = sections.find(name);
    if (section == sections.end())
      throw Control_file_error(where + ": missing, though \"file:count\" is " + std::to_string(count));
    const auto &keys = section->second;
    // An empty value counts as missing. The reference returned points into the parsed sections,
    // which outlive the loop.
    auto value = [&](const char *key) -> const std::string & {
      const auto found = keys.find(key);
      if (found == keys.end() || found->second.empty())
        throw Control_file_error(where + ": no \"" + std::string(key) + "\"");
      return found->second;
    };
    Listed_file file;
    file.number = static_cast<int>(n);
    file.targetdir = value("targetdir");
    file.localversion = value("localversion");
    if (!read_date(value("date"), file))
      throw Control_file_error(where + ": \"date\" " + value("date") + " is not a date of the form year/month/day");
    file.url = value("url");
    if (!whole_number(value("size"), file.size))
      throw Control_file_error(where + ": \"size\" " + value("size") + " is not a number of bytes");
    // Lowered here so that later comparisons need not care how the digits were written.
    file.sha256 = ORVEX::ascii::to_lower(value("sha256"));
    bool hex = file.sha256.size() == 64;
    for (char c : file.sha256) hex = hex && ORVEX::ascii::is_hex_digit(c);
    if (!hex) throw Control_file_error(where + ": \"sha256\" is not 64 hexadecimal digits");
    listed.push_back(std::move(file));
  }
  return listed;
}

std::vector<Listed_file> read_control_file(const std::string &path) {
  const std::optional<std::string> text = platform::os::read_file(path);
  // The cause is taken straight after the failed read, before another system call can replace it.
  if (!text) throw Control_file_error(path + ": cannot be read: " + platform::os::last_failure().text);
  return read_control_file(*text, path);
}

}  // namespace Panterre
