#include "Plexadane/smart_file_name.h"

#include <filesystem>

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

std::string Smart_file_name::get_path() const {
  const std::size_t end = text_.find_last_of("/\\:");
  return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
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
  return Plexadane::program_starter()({"xdg-open", platform::os::native_path(file)});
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
