#pragma once
// What is accessible from one folder of a scenario tree: the files of the
// folder and its ancestors up to a top folder, composed into parameter
// records by extension; the "Scenarios" folder above it; the geocoordinate
// that applies to it.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class Geolocation;

namespace ORVEX {
class Data_record;
}

namespace VD {

class Context_discovery_common {
public:
  // Gathers the accessible files of the context folder. Without a top folder
  // the gathering stops at the user's home folder; a context folder outside
  // it gathers up to the folder below the root. errors receives what
  // cannot be read or found (it must outlive the discovery).
  Context_discovery_common(std::filesystem::path context_directory, std::ostream &errors,
                           std::optional<std::filesystem::path> top_directory = std::nullopt);
  // The accessible files of a subfolder of the parent's context folder (one
  // below the parent's stop folder): the parent's, then the subfolder's own,
  // so only the subfolder is listed; the parent's top folder and verbosity.
  Context_discovery_common(const Context_discovery_common &parent, std::filesystem::path subfolder);
  Context_discovery_common(const Context_discovery_common &) = default;
  virtual ~Context_discovery_common() = default;

  // The files of the context folder and its ancestors, the outermost
  // folder's first; "*.sh", "*.bat", "*.bash" and "*.zip" are never
  // accessible. True.
  virtual bool initialize();

  // Reads every accessible file of the extension (without regard to case),
  // or named exactly like it, into the record, the outermost first, so
  // nearer files prevail; relative names the record holds are resolved
  // against each file's folder. A composed file is no longer accessible to
  // this object; it goes to found when given. The number read successfully.
  uint16_t compose_accessible_parameter_files(ORVEX::Data_record &record, const std::string &extension,
                                              std::vector<std::filesystem::path> *found = nullptr);
  // The geolocation from the accessible "VD_geocoordinate" and
  // "VD_geolocation" files; when at least one geocoordinate file was read,
  // found_text is the last composed file name that is a latitude and
  // longitude text. Otherwise the nearest component of the folder's path that
  // is one sets the geolocation's position (its elevation kept) and becomes
  // found_text. False when neither gives a geocoordinate.
  bool find_geocoordinate(const std::filesystem::path &folder, const std::string &section_name,
                          Geolocation &geolocation, std::string &found_text);
  // A folder given becomes the top folder (the files already gathered stay
  // as they are); none keeps the previous one and says so on errors.
  // Whether a top folder is set.
  bool set_top_directory(const std::optional<std::filesystem::path> &folder);
  // The context folder; the current working folder when none was given.
  const std::filesystem::path &provide_context_directory();

  const std::deque<std::filesystem::path> &get_accessible_files() const { return accessible_files; }
  const std::optional<std::filesystem::path> &get_top_directory() const { return top_directory; }

  uint8_t verbosity = 0;  // above 2: composing messages on the log stream

protected:
  std::ostream &errors;  // not owned
  std::filesystem::path context_directory;
  std::optional<std::filesystem::path> top_directory;
  std::deque<std::filesystem::path> accessible_files;
};

class Context_discovery : public Context_discovery_common {
public:
  using Context_discovery_common::Context_discovery_common;

  // The "Scenarios" folder at or above the context folder, kept once found;
  // none is searched for again at the next call.
  const std::optional<std::filesystem::path> &provide_scenarios_directory();

private:
  std::optional<std::filesystem::path> scenarios_directory;
};

}  // namespace VD
