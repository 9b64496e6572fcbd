#pragma once
// What the parts of the scenario generator's engine share: the folder
// listings and path names (scenarios_generator_engine_folders.cpp) and the
// index of a weather level's databases. The parts: the run
// (scenarios_generator_engine.cpp), the levels and ultimates
// (scenarios_generator_engine_levels.cpp), the generated tree
// (scenarios_generator_engine_tree.cpp), what the run writes
// (scenarios_generator_engine_writes.cpp), the links to the database files
// (scenarios_generator_engine_links.cpp) and the run files
// (scenarios_generator_engine_run_files.cpp). Included by those files only.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/coordinate_text_format.h"
#include "geodesy/great_circle.h"
#include "orvex/OS/seclusion.h"
#include "programs/generator/engine/scenarios_generator_engine.h"

namespace VD::generator_engine_parts {

// Whether an entry, a link too, is at the path.
bool path_exists(const std::filesystem::path &path);

// Whether the file's extension, less its dot, is the one given, in any
// letter case.
bool extension_is(const std::filesystem::path &file, std::string_view extension);

// Whether a file is a weather database (its extension is ZEB, in any letter
// case), and whether a level's files make it the weather level: one of them
// is a weather database, wherever it sorts among them.
inline bool is_weather_database(const std::filesystem::path &file) { return extension_is(file, "ZEB"); }
template <typename Files>
bool holds_weather_databases(const Files &files) {
  return std::any_of(files.begin(), files.end(),
                     [](const auto &file) { return is_weather_database(std::filesystem::path(file)); });
}

// Path components: each ancestor folder's name and the entry's own name.
std::vector<std::string> components_of(const std::filesystem::path &path);

// Files and subfolders of a folder of the target tree, in name order. Links
// are not followed: the tree's own links to the Database folders and to the
// weather databases are no part of it.
void list_folder(const std::filesystem::path &folder, std::vector<std::filesystem::path> *files,
                 std::vector<std::filesystem::path> *folders);

// The real path of an entry; empty when it cannot be resolved.
std::string real_path_of(const std::filesystem::path &path);

// Files (their paths as texts: a weather level holds many) and subfolders of
// a Database folder, in name order. Links to files and to folders are
// followed (a weather archive shared by links); a real file reached by two
// names is taken once, under the first; a link that cannot be followed (it
// names nothing, or it is a loop) is named on warnings, when given, and
// skipped.
void list_database_folder(const std::filesystem::path &folder, Scenarios_generator_engine::File_list *files,
                          std::vector<std::filesystem::path> *folders, std::ostream *warnings);

// Every folder below a folder that the filter passes, parents before
// children; a generated folder is neither listed nor walked.
void list_folders_recursively(const std::filesystem::path &folder, const ORVEX::Seclusion &filter,
                              const std::filesystem::path &base,
                              const std::function<bool(const std::filesystem::path &)> &generated,
                              std::vector<std::filesystem::path> &found);

// Every file below a folder that the filter passes; a generated folder is
// not walked.
void list_files_recursively(const std::filesystem::path &folder, const ORVEX::Seclusion &filter,
                            const std::filesystem::path &base,
                            const std::function<bool(const std::filesystem::path &)> &generated,
                            std::vector<std::filesystem::path> &found);

// The scenario level a Database subfolder belongs to: its first component
// below the innermost "Database" (Soil for Database/Soil/loam); empty for none.
std::string level_name(const std::filesystem::path &subfolder);

// (folder / name).native(), for a name of one part.
std::string joined(const std::filesystem::path &folder, std::string_view name);

}  // namespace VD::generator_engine_parts

namespace VD {

// The names the weather index uses, as the parts have them.
namespace fs = std::filesystem;
using generator_engine_parts::components_of;

// The weather database of a folder among a weather level's files
// (link_weather). Here rather than beside link_weather: the engine's
// constructor and destructor destroy the indexes it holds.
struct Scenarios_generator_engine::Weather_index {
  // The places of the level's files in its order, sorted by file name (the
  // level's order kept among files of one name): an index of a few bytes a
  // file, which a weather level holds many of. None where the level's order
  // is that already (the files of one folder, in name order).
  std::vector<std::uint32_t> by_name;
  std::uint32_t named(std::size_t k) const { return by_name.empty() ? static_cast<std::uint32_t>(k) : by_name[k]; }
  // The files named by a geocoordinate, by latitude: the place's latitude
  // and longitude alone, all that the distances take.
  struct Point {
    float latitude = 0, longitude = 0;
    std::uint32_t file = 0;
    Geocoordinate place() const {
      Geocoordinate point;
      point.latitude = latitude;
      point.longitude = longitude;
      return point;
    }
  };
  std::vector<Point> by_latitude;

  explicit Weather_index(const Scenarios_generator_engine::File_list &files) {
    by_name.resize(files.size());
    for (std::uint32_t i = 0; i < files.size(); ++i) by_name[i] = i;
    std::stable_sort(by_name.begin(), by_name.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return files.name(a) < files.name(b); });
    bool in_order = true;
    for (std::uint32_t k = 0; in_order && k < by_name.size(); ++k) in_order = by_name[k] == k;
    if (in_order) std::vector<std::uint32_t>().swap(by_name);
    for (std::uint32_t i = 0; i < files.size(); ++i) {
      const fs::path file(files[i]);
      Geocoordinate point;
      geodesy::Coordinate_text_format format;
      if (geodesy::set_from_coordinate_text(point, file.stem().string(), format) && point.is_valid())
        by_latitude.push_back({point.latitude, point.longitude, i});
    }
    std::stable_sort(by_latitude.begin(), by_latitude.end(),
                     [](const Point &a, const Point &b) { return a.latitude < b.latitude; });
    by_latitude.shrink_to_fit();
  }

  struct Choice {
    std::optional<std::string> file;  // none: no file is named either way
    // The distance of a file named by another geocoordinate; none for a file
    // of the expected name.
    std::optional<double> km;
  };
  // The weather database of a folder at the place: of the files named as
  // expected, the one sharing the most path components with the reference
  // (the last of equals); without such a file, the nearest file named by a
  // geocoordinate (the first of the level's order among equals), with its
  // distance.
  Choice choose(const Scenarios_generator_engine::File_list &files, const std::vector<std::string> &reference,
                const std::string &expected, const Geocoordinate &place) const {
    std::optional<std::string> best;
    unsigned best_count = 0;
    // The files of the expected name lie side by side in the order of the names.
    const std::string_view wanted(expected);
    std::size_t first = 0, past = files.size();
    while (first < past) {
      const std::size_t middle = first + (past - first) / 2;
      if (files.name(named(middle)) < wanted)
        first = middle + 1;
      else
        past = middle;
    }
    past = first;
    while (past < files.size() && files.name(named(past)) == wanted) ++past;
    for (std::size_t k = first; k < past; ++k) {
      const std::uint32_t i = named(k);
      unsigned count = 0;
      for (const std::string &component : components_of(fs::path(files[i])))
        count += static_cast<unsigned>(std::count(reference.begin(), reference.end(), component));
      if (!best || count >= best_count) {
        best = files[i];
        best_count = count;
      }
    }
    if (best || !place.is_valid() || by_latitude.empty()) return {best, std::nullopt};
    // Outward from the place's latitude: the distance along the meridian
    // bounds the distance from below, so the walk ends at the first point
    // whose bound exceeds the nearest distance found.
    const auto start = std::lower_bound(by_latitude.begin(), by_latitude.end(), place.latitude,
                                        [](const Point &point, float latitude) { return point.latitude < latitude; });
    double nearest_km = 0;
    std::uint32_t nearest = 0;
    bool found = false;
    const auto consider = [&](const Point &point) {
      const Geocoordinate point_place = point.place();
      Geocoordinate on_meridian = point_place;
      on_meridian.set_longitude_dec_deg(place.longitude);
      if (found && geodesy::haversine_distance_km(place, on_meridian) > nearest_km) return false;
      const double km = geodesy::haversine_distance_km(place, point_place);
      if (!found || km < nearest_km || (km == nearest_km && point.file < nearest)) {
        nearest_km = km;
        nearest = point.file;
        found = true;
      }
      return true;
    };
    for (auto at = start; at != by_latitude.end() && consider(*at); ++at) {}
    for (auto at = start; at != by_latitude.begin() && consider(*(at - 1)); --at) {}
    return {files[nearest], nearest_km};
  }
};

}  // namespace VD
