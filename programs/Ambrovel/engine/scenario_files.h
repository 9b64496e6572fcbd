#pragma once
// The files a scenario names, seen from the scenario's folder: where a name
// leads, the name relative to the folder, and the geolocation file that a
// weather text table needs beside the scenario.

#include <string>

namespace Ambrovel {

// The file a name of the scenario leads to: an absolute name as it stands, a
// relative one from the scenario's folder.
std::string resolve_in(const std::string &scenario_folder, const std::string &name);
// Whether the name leads to an existing file.
bool named_file_exists(const std::string &scenario_folder, const std::string &name);
// The name of an existing file relative to the folder ("../soils/a.sil");
// the name unchanged when it holds a wildcard, names "." or "..", or the file
// does not exist.
std::string relative_name(const std::string &scenario_folder, const std::string &name);
// The name of the file called like the chosen one, in the folder of the
// other file, when such a file exists there; empty otherwise.
std::string relocated_name(const std::string &scenario_folder, const std::string &name, const std::string &chosen);

// "<scenario folder>/<weather name without extension>.VD_geolocation"; made
// with the template lines when missing (an existing one is never touched).
// Empty when it could not be written.
std::string provide_geolocation_file(const std::string &scenario_folder, const std::string &weather_file);

// Whether the extension is "ZEB" in any letter case.
bool is_ZEB_name(const std::string &name);

}  // namespace Ambrovel
