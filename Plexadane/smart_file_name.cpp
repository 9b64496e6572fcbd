#include "Plexadane/smart_file_name.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/forms/shell.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace ORVEX {

namespace {
bool is_separator(char c) { return c == '/' || c == '\\'; }
std::string slashed(std::string text) {
  for (char &c : text)
    if (c == '\\') c = '/';
  return text;
}
}  // namespace

Smart_file_name::Smart_file_name(std::string text, std::vector<File_type> types_)
    : types(std::move(types_)), text_(std::move(text)) {}

Smart_file_name Smart_file_name::with_extension(const std::string &text, const std::string &extension) {
  Smart_file_name name(text);
  if (!extension.empty()) name.set_ext(extension);
  return name;
}

Smart_file_name::Positions Smart_file_name::parse() const {
  Positions at;
  const std::size_t colon = text_.find(':');
  if (colon != std::string::npos) at.drive = 0;
  const std::size_t first_separator = text_.find_first_of("/\\");
  if (first_separator != std::string::npos) {
    const std::size_t drive_end = text_.rfind(':', first_separator);
    at.path = drive_end == std::string::npos ? 0 : drive_end + 1;
  }
  const std::size_t last = text_.find_last_of("/\\:");
  at.name = last == std::string::npos ? 0 : last + 1;
  // A dot in a folder name, or one that begins the name, is no extension.
  const std::size_t dot = text_.rfind('.');
  at.extension = dot == std::string::npos || dot <= at.name ? text_.size() : dot;
  return at;
}

std::string Smart_file_name::copy_to() const { return copy_path && copy_extension ? text_ : get_name(copy_extension); }

int Smart_file_name::find_substring(const std::string &pattern) const {
  if (pattern.empty()) return text_.empty() ? -1 : 0;
  const std::size_t found = text_.find(pattern);
  return found == std::string::npos ? -1 : int(found);
}

void Smart_file_name::to_lower() {
  std::transform(text_.begin(), text_.end(), text_.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}

void Smart_file_name::set_ext(const std::string &extension) {
  text_.erase(parse().extension);
  if (!extension.empty() && extension.front() != '.') text_ += '.';
  text_ += extension;
}

std::string Smart_file_name::get_ext() const { return text_.substr(parse().extension); }

void Smart_file_name::set_path(const std::string &folder) {
  const std::string name = get_name(true);
  join(folder, name);
}

void Smart_file_name::set_name(const std::string &name) { text_ = text_.substr(0, parse().name) + name; }

void Smart_file_name::compose(const std::string &first, const std::string &folder, const std::string &name,
                              const std::string &extension) {
  text_ = first;
  join(text_, folder);
  join(text_, name);
  if (!extension.empty()) set_ext(extension);
}

bool Smart_file_name::exists() const {
  return !text_.empty() && platform::os::exists(platform::os::native_path(text_));
}

bool Smart_file_name::exists_ignoring_anchor() const {
  const std::size_t anchor = text_.find('#', 1);
  return Smart_file_name(anchor == std::string::npos ? text_ : text_.substr(0, anchor)).exists();
}

bool Smart_file_name::has_drive() const {
  return (text_.size() > 1 && text_[1] == ':') || (!text_.empty() && is_separator(text_[0]));
}

std::string Smart_file_name::get_name(bool with_extension) const {
  const std::size_t start = text_.find_last_of("/\\:");
  std::string name = start == std::string::npos ? text_ : text_.substr(start + 1);
  if (!with_extension) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
  }
  return name;
}

std::string Smart_file_name::get_path(bool without_trailing_separator) const {
  const std::size_t end = text_.find_last_of("/\\:");
  if (end == std::string::npos) return std::string();
  const bool drop = without_trailing_separator && text_[end] != ':' && end > 0;
  return text_.substr(0, drop ? end : end + 1);
}

void Smart_file_name::join(const std::string &folder, const std::string &name) {
  text_ = folder;
  if (!folder.empty() && !is_separator(folder.back())) text_ += '/';
  text_ += name;
}

bool Smart_file_name::qualify() {
  if (has_drive() || text_.empty()) return true;
  std::error_code error;
  const auto base = std::filesystem::current_path(error);
  if (error) return false;
  text_ = (base / slashed(text_)).lexically_normal().string();
  return true;
}

bool Smart_file_name::make_relative(const std::string &folder) {
  Smart_file_name absolute(text_);
  if (!absolute.qualify()) return false;
  Smart_file_name base(folder);
  if (!base.qualify()) return false;
  // A name under another drive stays absolute.
  if (absolute.text_.size() > 1 && absolute.text_[1] == ':' && base.text_.substr(0, 2) != absolute.text_.substr(0, 2)) {
    text_ = absolute.text_;
    return true;
  }
  const auto relative = std::filesystem::path(slashed(absolute.text_))
                            .lexically_normal()
                            .lexically_relative(std::filesystem::path(slashed(base.text_)).lexically_normal());
  text_ = relative.empty() ? absolute.text_ : relative.string();
  return true;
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
  return dot == std::string::npos ? pattern : pattern.substr(dot + 1);
}

std::string Smart_file_name::mask() const { return types.empty() ? "*" : types.front().pattern; }

bool Smart_file_name::invoke_viewer() const {
  const std::size_t anchor = text_.find('#', 1);
  const std::string file = anchor == std::string::npos ? text_ : text_.substr(0, anchor);
  return Plexadane::program_starter()(platform::forms::shell::viewer_command(platform::os::native_path(file)));
}

Smart_directory_name::Smart_directory_name() {
  std::error_code error;
  set(std::filesystem::current_path(error).string());
}

bool Smart_directory_name::exists() const {
  std::error_code error;
  return !text().empty() && std::filesystem::is_directory(platform::os::native_path(text()), error);
}

bool Smart_directory_name::change_to() const {
  std::error_code error;
  std::filesystem::current_path(platform::os::native_path(text()), error);
  return !error;
}

bool Smart_directory_name::explore() const {
  return Plexadane::program_starter()(platform::forms::shell::explore_command(platform::os::native_path(text())));
}

}  // namespace ORVEX

namespace Plexadane {

Program_starter &program_starter() {
  static Program_starter starter = [](const std::vector<std::string> &argv) {
    return platform::os::start_process(argv);
  };
  return starter;
}

}  // namespace Plexadane
