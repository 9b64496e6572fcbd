#include "convert/convert_response_file.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"

namespace ZEB {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The name of a section header line, or none.
std::optional<std::string_view> header_name(std::string_view line) {
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(1, close - 1);
}

}  // namespace

Convert_response_file::Convert_response_file(const std::string &file_name, Comments comments_)
    : ORVEX::VV_File(file_name.c_str(), true), comments(comments_) {
  // The lines reach the parser without their comments already.
  Line_rules rules;
  rules.comments = false;
  set_line_rules(rules);
  set_resolve_inheritance(false);
}

std::string Convert_response_file::strip_comment(std::string_view line, Comments comments, std::string *removed) {
  std::size_t hash = std::string_view::npos;
  if (comments == Comments::after_blank)
    for (std::size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1))
      if (at == 0 || is_blank(line[at - 1])) {
        hash = at;
        break;
      }
  std::string kept(line.substr(0, hash));
  if (hash != std::string_view::npos) {
    while (!kept.empty() && is_blank(kept.back())) kept.pop_back();
    if (removed) removed->assign(line.substr(kept.size()));
  } else if (removed) {
    removed->clear();
  }
  while (!kept.empty() && kept.back() == '\r') kept.pop_back();
  return kept;
}

bool Convert_response_file::read(Convert_response_data_record &record) {
  commented_lines.clear();
  const ORVEX::OS::Directory_entry_name *name = get_file_name();
  if (!name || !exists()) return false;
  const std::string native = platform::os::native_path(name->c_str());
  // The library's reader reports what is no regular file.
  if (platform::os::entry_type(native) != 8) return ORVEX::VV_File::get(record);
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  std::string text;
  std::string line;
  std::string removed;
  std::string section;
  uint32_t line_number = 0;
  for (ORVEX::Line_read got; (got = ORVEX::read_bounded_line(in, line)) != ORVEX::Line_read::end;) {
    ++line_number;
    if (got == ORVEX::Line_read::too_long) {
      get_errors() << "error: line " << line_number << " of " << name->c_str() << " is longer than "
                   << ORVEX::longest_text_line << " bytes; reading stopped.\n";
      return false;
    }
    const std::string kept = strip_comment(line, comments, &removed);
    if (const std::optional<std::string_view> header = header_name(kept)) {
      section = *header;
    } else if (const std::size_t equals = kept.find('='); equals != std::string::npos && !removed.empty()) {
      std::string as_written = line;
      while (!as_written.empty() && as_written.back() == '\r') as_written.pop_back();
      commented_lines.push_back({section, kept.substr(0, equals), kept.substr(equals + 1), as_written});
    }
    text += kept;
    text += '\n';
  }
  std::istringstream stripped(text);
  const bool read = record.get_start() && ORVEX::VV_File::read(stripped, record, false, false) && record.get_end();
  record.resolve_names_from_folder_of(name->c_str());
  return read;
}

bool Convert_response_file::write(Convert_response_data_record &record) {
  record.restore_names_as_written();
  const bool written = write_record(record, false);
  if (const ORVEX::OS::Directory_entry_name *name = get_file_name()) record.resolve_names_from_folder_of(name->c_str());
  return written;
}

bool Convert_response_file::before_replace(const std::string &temporary_path) {
  if (commented_lines.empty()) return true;
  std::ifstream in(temporary_path, std::ios::binary);
  if (!in) return false;
  std::string text;
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    if (const std::optional<std::string_view> header = header_name(line)) {
      section = *header;
    } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
      const std::string_view key = std::string_view(line).substr(0, equals);
      const std::string_view value = std::string_view(line).substr(equals + 1);
      const auto same = std::find_if(commented_lines.begin(), commented_lines.end(), [&](const Commented_line &c) {
        return c.section == section && c.key == key && c.value == value;
      });
      if (same != commented_lines.end()) line = same->line;
    }
    text += line;
    text += '\n';
  }
  in.close();
  std::ofstream out(temporary_path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return !out.fail();
}

}  // namespace ZEB
