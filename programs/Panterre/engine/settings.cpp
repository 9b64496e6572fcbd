#include "programs/Panterre/engine/settings.h"

#include <cstdlib>
#include <fstream>
#include <ostream>

#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "programs/Panterre/engine/installation.h"

namespace Panterre {

Settings load_settings(std::ostream &errors) {
  Settings settings;
  settings.program_files_folder = program_files_folder();
  settings.home_folder = home_folder();
  const char *config = std::getenv("XDG_CONFIG_HOME");
  const fs::path config_home = config && *config == '/' ? fs::path(config) : home_folder() / ".config";
  settings.file = config_home / "VD_suite_4" / "Panterre.conf";
  // A missing file gives the defaults silently; one that is there but cannot
  // be read (a folder, FIFO or device is not opened) is named.
  std::ifstream in;
  if (platform::os::exists(settings.file.string()) && !platform::os::open_regular(settings.file.string(), in))
    errors << "Panterre: the settings file " << settings.file.string()
           << " cannot be read: " << platform::os::last_failure().text << "; the defaults are used." << std::endl;
  std::string line;
  while (std::getline(in, line)) {
    ORVEX::remove_line_end(line);
    if (line.rfind("server=", 0) == 0) {
      settings.server = line.substr(7);
      while (!settings.server.empty() && settings.server.back() == '/') settings.server.pop_back();
    } else if (line.rfind("ca_file=", 0) == 0) {
      settings.download.ca_file = line.substr(8);
    }
  }
  // Without ca_file the authorities are taken as the curl tool takes them:
  // from CURL_CA_BUNDLE, else from SSL_CERT_FILE.
  for (const char *name : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
    if (!settings.download.ca_file.empty()) break;
    if (const auto value = platform::os::environment_variable(name); value && !value->empty())
      settings.download.ca_file = *value;
  }
  settings.today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
  };
  return settings;
}

}  // namespace Panterre
