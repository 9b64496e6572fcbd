#pragma once
// Panterre's settings: the server's address and the certificate authorities
// to trust, from "$XDG_CONFIG_HOME/VD_suite_4/Panterre.conf" (lines
// "server=https://host[/folders]" and "ca_file=/path/ca.pem").

#include <ctime>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "platform/http/download.h"

namespace Panterre {

struct Settings {
  std::filesystem::path program_files_folder;  // $XDG_DATA_HOME (~/.local/share)
  std::filesystem::path home_folder;           // the second installation-folder choice
  std::string server;                          // empty: not set
  platform::http::Download_options download;
  std::filesystem::path file;      // where the settings come from
  std::function<std::tm()> today;  // the local date of backups
};

// A settings file that is there but cannot be read is named on `errors`, and
// the defaults are used.
Settings load_settings(std::ostream &errors);

}  // namespace Panterre
