/*
 * Turns the file names in a scenario into paths and back, and creates a missing geolocation file.
 * Names may use backslashes, which become slashes before any path work. Checking, shortening and
 * relocating a name all resolve it first, so they agree on which file it means.
 */
#include "programs/Ambrovel/engine/scenario_files.h"

#include <filesystem>

#include "orvex/parameters/document_save.h"
#include "platform/os/file_system.h"

namespace Ambrovel {

namespace fs = std::filesystem;

namespace {

std::string slashed(std::string name) {
  for (char &c : name)
    if (c == '\\') c = '/';
  return name;
}

}  // namespace

std::string resolve_in(const std::string &scenario_folder, const std::string &name) {
  const std::string path = slashed(name);
  // An empty name stays empty; joined to the folder it would name the folder itself.
  if (path.empty() || path[0] == '/' || scenario_folder.empty()) return path;
  // Works on the text alone, without following links: "..\soils\a.sil" in "/p/run" gives
  // "/p/soils/a.sil".
  return (fs::path(scenario_folder) / path).lexically_normal().string();
}

bool named_file_exists(const std::string &scenario_folder, const std::string &name) {
  return !name.empty() && platform::os::exists(resolve_in(scenario_folder, name));
}

std::string relative_name(const std::string &scenario_folder, const std::string &name) {
  if (name.find_first_of("*?") != std::string::npos) return name;
  const fs::path path(slashed(name));
  if (path.filename() == "." || path.filename() == "..") return name;
  if (!named_file_exists(scenario_folder, name) || scenario_folder.empty()) return name;
  const fs::path relative =
      fs::path(resolve_in(scenario_folder, name)).lexically_relative(fs::path(scenario_folder).lexically_normal());
  // The result is empty when no relative path can be formed, for instance between an absolute and
  // a relative path.
  return relative.empty() ? name : relative.string();
}

std::string relocated_name(const std::string &scenario_folder, const std::string &name, const std::string &chosen) {
  if (name.empty()) return {};
  const fs::path current(resolve_in(scenario_folder, name));
  // Only the folder of the chosen file matters: "a.dat" with "/d/b.dat" chosen looks for
  // "/d/a.dat".
  const fs::path beside = fs::path(resolve_in(scenario_folder, chosen)).parent_path() / current.filename();
  if (beside == current || !platform::os::exists(beside.string())) return {};
  return beside.string();
}

std::string provide_geolocation_file(const std::string &scenario_folder, const std::string &weather_file) {
  const fs::path weather(slashed(weather_file));
  // stem() drops only the last extension, so "a.b.csv" gives "a.b.VD_geolocation".
  const std::string path = (fs::path(scenario_folder) / weather.stem()).string() + ".VD_geolocation";
  if (platform::os::exists(path)) return path;
  // A new document, through the door: whole or not at all, never through a
  // link planted at its name.
  ORVEX::Document_save door({weather_file}, ORVEX::Document_save::Waiting::never);
  const bool written = door.put_text(path,
                                     "[geolocation]\nlatitude=0.0\nlongitude=0.0\nelevation=840.0  meter\n"
                                     "screening_height=2.0 meter\n");
  return written ? path : std::string();
}

bool is_ZEB_name(const std::string &name) {
  const std::string extension = fs::path(slashed(name)).extension().string();
  if (extension.size() != 4) return false;
  // Setting bit 0x20 turns a capital ASCII letter into its small one: 'Z' (0x5A) becomes 'z'
  // (0x7A). Index 0 is the dot.
  return (extension[1] | 0x20) == 'z' && (extension[2] | 0x20) == 'e' && (extension[3] | 0x20) == 'b';
}

}  // namespace Ambrovel
