#pragma once
// The simulation paths of the legacy import and export tools: below the
// simulation root, the database folder and its subject folders, the station
// catalogues of the weather folder and the default crop (and output)
// folders. The Canadian climate file tool's build has eight database
// folders; the vendor importer's adds "Output".

#include <string>

#include "orvex/OS/smart_file_name.h"
#include "orvex/application/simulation_paths.h"

struct Database_directory_paths {
  // With the "Output" folder (nine folders), else eight.
  explicit Database_directory_paths(bool with_output) : with_output(with_output) {}
  // "Database" below the root, the subject folders inside it.
  void compose(const ORVEX::Smart_directory_name &root);
  int count() const { return with_output ? 9 : 8; }

  bool with_output;
  ORVEX::Smart_directory_name database, crop, output, soil, weather, management, rotation, format, STATSGO;
};

class Legacy_tools_simulation_paths : public Simulation_paths {
public:
  // The root is set (and looked for on the drives) at once; the Projects
  // folder is made when missing.
  Legacy_tools_simulation_paths(bool with_output, const std::string &settings_name,
                                const std::string &root = default_root);

  // The root as Simulation_paths sets it, then every folder below it.
  void set_simulation_root(const std::string &text) override;

  Database_directory_paths database_dir;
  ORVEX::Smart_directory_name database_crop_default_dir;
  ORVEX::Smart_directory_name database_output_default_dir;  // with the Output folder only
};
