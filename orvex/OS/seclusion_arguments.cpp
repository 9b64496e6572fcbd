#include "orvex/OS/seclusion_arguments.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/file_system.h"

namespace ORVEX {

std::uint32_t Seclusion::load_patterns(const std::string &file_name, bool inclusive) {
  std::ifstream file(platform::os::native_path(file_name), std::ios::binary);
  std::uint32_t added = 0;
  std::string line;
  while (std::getline(file, line)) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    strip_string(line, 2, ' ');
    strip_string(line, 2, '\t');
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    bool include = inclusive;
    if (line.front() == '+' || line.front() == '-') {
      if (line.front() == '-') include = false;
      // The sign and one separating character precede the pattern.
      line.erase(0, std::min<std::size_t>(2, line.size()));
      line.erase(0, line.find_first_not_of(" \t"));
      if (line.empty()) continue;
    }
    add_rule(line, include ? 1 : 0, false);
    ++added;
  }
  return added;
}

int Seclusion::load_file(const char *file_name, bool inclusive) {
  return file_name ? static_cast<int>(load_patterns(file_name, inclusive)) : 0;
}

bool Seclusion::Arguments::take_option(const std::string &key, const std::string &value) {
  if (key == "--exclusions" || key == "--exclude-from") {
    seclusion.load_patterns(value, false);
    return true;
  }
  if (key == "--inclusions" || key == "--include-from" || key == "--seclusions") {
    seclusion.load_patterns(value, true);
    return true;
  }
  if (key == "--exclude") return seclusion.exclude_pattern_cstr(value.c_str());
  if (key == "--include") return seclusion.include_pattern_cstr(value.c_str());
  return false;
}

bool Seclusion::Arguments::load_accessible_seclusion_files() {
  Inclusion pattern_files("*.*clusion", false);
  Bidirectional_list found(false, true);
  std::clog << "info: Searching for accessible seclusion files." << std::endl;
  auto &engine = OS::get_file_system_engine();
  auto working_folder = engine.get_current_working_directory();
  if (working_folder)
    engine.list_entry_names(*working_folder, &found, nullptr, pattern_files, OS::list_walk_up, 255, nullptr);
  // Descending by name: the patterns of a file that sorts earlier come first.
  found.sort(Container::descending);
  std::clog << "info: loading accessible seclusion files." << std::endl;
  auto it = found.iterator();
  for (Item *item = it->first(); item; item = it->next()) {
    const auto *name = dynamic_cast<const OS::Directory_entry_name *>(item);
    if (!name) continue;
    std::clog << name->c_str() << std::endl;
    seclusion.load_patterns(name->c_str(), true);
  }
  return found.count() > 0;
}

bool Seclusion::Arguments::take_word(const std::string &word) {
  if (word.find("-seclusions") == std::string::npos) return false;
  load_accessible_seclusion_files();
  return true;
}

}  // namespace ORVEX
