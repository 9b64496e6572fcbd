/*
 * Gathers the files visible from one folder into a queue, outermost folder first, and hands them
 * out by extension to parameter records. Construction walks from the context folder up to the stop
 * folder and fills the queue; composing removes the matching files from it, so queue order decides
 * which values prevail and call order decides which files are left. The geocoordinate lookup
 * composes two extensions this way, then falls back to the names in a folder's path. The Scenarios
 * search tests folders directly and uses neither the queue nor the top folder.
 */
#include "Verdano/databases/context_discovery.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "Verdano/databases/databases.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_extension.h"
#include "orvex/geocoordinates/geolocation.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/geolocation_entries.h"
#include "orvex/parameters/vv_file.h"

namespace VD {

namespace fs = std::filesystem;

namespace {

bool is_root(const fs::path &folder) { return folder.parent_path() == folder || folder.parent_path().empty(); }

bool never_accessible(const fs::path &file) {
  const std::string extension = file.extension().string();
  return extension == ".sh" || extension == ".bat" || extension == ".bash" || extension == ".zip";
}

// The regular files of a folder, sorted by name; links are not followed.
std::vector<fs::path> files_of(const fs::path &folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // A missing or unreadable folder sets error and yields an empty list. The increment resets
  // error, so a failed type test on one entry does not end the loop.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    if (!entry->is_symlink(error) && entry->is_regular_file(error)) files.push_back(entry->path());
  // Directory iteration has no defined order; sorting makes the precedence between files of one
  // folder repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// A file named as the extension itself ("VD_geolocation") is one of them too.
bool has_extension(const fs::path &file, const std::string &extension) {
  return ORVEX::OS::has_extension(file.string(), extension, {.whole_name = true, .leading_dot_in_name = true});
}

// A record of one section into which a geolocation declares its entries.
class Geolocation_data_record : public ORVEX::Data_record {
public:
  Geolocation_data_record(const std::string &section, Geolocation &geolocation_)
      : ORVEX::Data_record(section), geolocation(geolocation_) {}
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::Data_record::expect_structure(for_write);
    set_current_section(get_primary_section_name());
    ORVEX::expect_geolocation_entries(*this, geolocation);
    set_has_structure(true);
    return result;
  }

private:
  Geolocation &geolocation;
};

}  // namespace

Context_discovery_common::Context_discovery_common(fs::path context, std::ostream &errors_, std::optional<fs::path> top)
    : errors(errors_), context_directory(std::move(context)), top_directory(std::move(top)) {
  // A virtual call made in a constructor runs this class's version, not a derived override.
  initialize();
}

Context_discovery_common::Context_discovery_common(const Context_discovery_common &parent, fs::path subfolder)
    : verbosity(parent.verbosity),
      errors(parent.errors),
      context_directory(std::move(subfolder)),
      top_directory(parent.top_directory),
      accessible_files(parent.accessible_files) {
  // The parent's queue is copied as it stands now, so files the parent has already composed are
  // absent here too. The subfolder's files go to the back, to be read last and prevail.
  for (fs::path &file : files_of(context_directory))
    if (!never_accessible(file)) accessible_files.push_back(std::move(file));
}

bool Context_discovery_common::initialize() {
  fs::path stop;
  if (top_directory) {
    stop = *top_directory;
  } else if (const char *home = std::getenv("HOME"); home && *home) {
    stop = home;
  }
  std::error_code error;
  const fs::path start = fs::absolute(context_directory, error).lexically_normal();
  stop = stop.empty() ? stop : fs::absolute(stop, error).lexically_normal();
  // The context folder and its ancestors, up to the stop folder or the folder
  // below the root; the outermost first.
  std::vector<fs::path> chain;
  // The stop test follows the push, so the stop folder itself is gathered. With stop /home/u, the
  // context /home/u/a/b gives b, a, u; /data/x never meets that stop and gives x, data, without
  // "/". A trailing separator is dropped first, or "/a/b/" and "/a/b" would both be listed.
  for (fs::path at = start.has_filename() ? start : start.parent_path(); !is_root(at); at = at.parent_path()) {
    chain.push_back(at);
    if (at == stop) break;
  }
  for (auto folder = chain.rbegin(); folder != chain.rend(); ++folder)
    for (fs::path &file : files_of(*folder))
      if (!never_accessible(file)) accessible_files.push_back(std::move(file));
  return true;
}

uint16_t Context_discovery_common::compose_accessible_parameter_files(ORVEX::Data_record &record,
                                                                      const std::string &extension,
                                                                      std::vector<fs::path> *found) {
  if (verbosity > 2) std::clog << "composing accessible parameter files with extension:" << extension << '\n';
  uint16_t count = 0;
  std::deque<fs::path> set_aside;
  // Files of other extensions are set aside in their order, so a later call for another extension
  // still reads the outermost first.
  while (!accessible_files.empty()) {
    fs::path file = std::move(accessible_files.front());
    accessible_files.pop_front();
    if (!has_extension(file, extension)) {
      set_aside.push_back(std::move(file));
      continue;
    }
    if (verbosity > 3) std::clog << file.string() << '\n';
    ORVEX::VV_File parameter_file(file.string().c_str(), true);
    parameter_file.set_errors(errors);
    parameter_file.set_success_once_open(true);
    // A file that fails to read is not counted, yet it still leaves the queue and goes to found.
    if (parameter_file.get(record)) ++count;
    const ORVEX::OS::Directory_entry_name_concrete folder(file.parent_path().string().c_str(),
                                                          ORVEX::OS::entry_type_directory);
    // Done after each file, not after the loop: once the next file is read, the folder a relative
    // name came from is no longer known.
    record.resolve_directory_entries(folder);
    if (found) found->push_back(std::move(file));
  }
  accessible_files = std::move(set_aside);
  return count;
}

bool Context_discovery_common::find_geocoordinate(const fs::path &folder, const std::string &section_name,
                                                  Geolocation &geolocation, std::string &found_text) {
  Geolocation_data_record record(section_name, geolocation);
  std::vector<fs::path> files;
  const uint16_t geocoordinate_files = compose_accessible_parameter_files(record, "VD_geocoordinate", &files);
  compose_accessible_parameter_files(record, "VD_geolocation", &files);
  // Geolocation files alone do not end the search: the entries they gave are kept, but the
  // position is still looked for in the folder path. Both calls above empty the queue of their
  // files, so a second lookup on this object has only the path left.
  if (geocoordinate_files > 0) {
    for (const fs::path &file : files) {
      Geocoordinate point;
      if (point.read_latitude_longitude_text(file.stem().string(), true)) found_text = file.stem().string();
    }
    return true;
  }
  // The folder's own name, then its ancestors' toward the root.
  std::error_code error;
  for (fs::path at = fs::absolute(folder, error).lexically_normal(); !at.empty(); at = at.parent_path()) {
    const std::string component = at.has_filename() ? at.filename().string() : at.string();
    Geocoordinate point;
    if (point.read_latitude_longitude_text(component, true)) {
      // Copied before the point is set, so that the new position does not bring its own elevation
      // along.
      point.elevation = geolocation.elevation;
      geolocation.set_geocoordinate(point);
      found_text = component;
      return true;
    }
    // The parent of "/" is "/" again, so without this the loop would not end.
    if (is_root(at)) break;
  }
  return false;
}

bool Context_discovery_common::set_top_directory(const std::optional<fs::path> &folder) {
  if (folder)
    top_directory = folder;
  else
    errors << "NYI find reset to primary project, or user home or file system root" << std::endl;
  return top_directory.has_value();
}

const fs::path &Context_discovery_common::provide_context_directory() {
  if (context_directory.empty()) {
    std::error_code error;
    context_directory = fs::current_path(error);
  }
  return context_directory;
}

const std::optional<fs::path> &Context_discovery::provide_scenarios_directory() {
  if (!scenarios_directory) {
    std::error_code error;
    // Each folder is tested before the root check, so a "Scenarios" folder directly in the root is
    // found too.
    for (fs::path at = fs::absolute(provide_context_directory(), error).lexically_normal();; at = at.parent_path()) {
      if (folder_exists(at / "Scenarios")) {
        scenarios_directory = at / "Scenarios";
        break;
      }
      if (is_root(at)) break;
    }
  }
  return scenarios_directory;
}

}  // namespace VD
