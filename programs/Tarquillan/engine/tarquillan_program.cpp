#include "programs/Tarquillan/engine/tarquillan_program.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "platform/os/file_system.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

namespace Tarquillan {

namespace {

bool has_ZEB_extension(const std::string &name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension == ".ZEB";
}

std::string joined(const std::string &folder, const std::string &name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Makes the folder and its missing parents.
bool make_folders(const std::string &folder) {
  if (folder.empty() || platform::os::entry_type(folder) == 4) return true;
  const std::size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !make_folders(folder.substr(0, slash))) return false;
  return platform::os::make_directory(folder) || platform::os::entry_type(folder) == 4;
}

}  // namespace

int run(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &errors) {
  const bool help = !arguments.empty() && (arguments.front() == "--help" || arguments.front() == "-h");
  if (arguments.empty() || arguments.front().empty() || help) {
    (help ? out : errors) << "Usage: Tarquillan <response file>\n"
                             "Fills the target ZEB database that the interpolation response file names from the "
                             "surrounding station databases."
                          << std::endl;
    return help ? 0 : 1;
  }
  const std::string &response_file = arguments.front();
  if (platform::os::entry_type(response_file) != 8) {
    errors << "Cannot read the response file " << response_file << ": "
           << (platform::os::exists(response_file) ? std::string("it is not a regular file")
                                                   : platform::os::error_text(2))
           << std::endl;
    return 1;
  }
  ZEB_database_interpolate_data_record response;
  if (!response.read(response_file)) {
    errors << "Cannot read the response file " << response_file << ": it holds no parameter lines" << std::endl;
    return 1;
  }
  if (response.target_ZEB_filename.empty()) {
    errors << "The response file " << response_file << " names no target database (target_ZEB_filename)" << std::endl;
    return 1;
  }
  const std::vector<std::uint32_t> codes = selected_variable_codes(response.selected_elements);
  if (!response.source_directory.empty()) out << "Source directory:" << response.source_directory << std::endl;
  std::vector<std::string> sources;
  if (response.source_mode == 0) {
    const auto entries = platform::os::list_directory(response.source_directory, true);
    if (!entries) {
      errors << "Cannot read the source folder " << response.source_directory << ": "
             << platform::os::last_failure().text << std::endl;
      return 1;
    }
    for (const platform::os::Directory_entry &entry : *entries)
      if (!entry.is_directory && has_ZEB_extension(entry.name))
        sources.push_back(joined(response.source_directory, entry.name));
    std::sort(sources.begin(), sources.end());
  } else if (response.source_mode == 1) {
    sources = response.source_ZEB_filenames;
  }
  out << "Source files:" << sources.size() << std::endl;
  const std::string &target = response.target_ZEB_filename;
  const std::size_t slash = target.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !make_folders(target.substr(0, slash))) {
    errors << "Cannot make the folder of the target database " << target << ": " << platform::os::last_failure().text
           << std::endl;
    return 1;
  }
  out << "Target file:" << target << std::endl;
  std::vector<std::string> omitted;
  ZEB_database_interpolator interpolator(response, codes, sources, omitted, out, errors);
  if (!interpolator.has_target_geolocation()) return 1;
  return interpolator.fill() ? 0 : 1;
}

}  // namespace Tarquillan
