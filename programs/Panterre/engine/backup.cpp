/*
 * Names, asks about and makes the copy of an installed suite. Failures come back as text instead
 * of being thrown, so the caller can show them and decide whether to go on.
 */
#include "programs/Panterre/engine/backup.h"

#include <system_error>

namespace Panterre {

namespace fs = std::filesystem;

const char *const backup_title = "VD Suite is already installed";

fs::path backup_folder(const fs::path &suite_folder, const std::tm &d) {
  // tm counts years from 1900 and months from 0: tm_year 112, tm_mon 2 and tm_mday 7 give
  // "_2012-3-7".
  return suite_folder.string() + "_" + std::to_string(d.tm_year + 1900) + "-" + std::to_string(d.tm_mon + 1) + "-" +
         std::to_string(d.tm_mday);
}

std::string backup_question(const fs::path &suite_folder) {
  return "There currently exists a VD Suite installation folder:" + suite_folder.string() +
         ".\nCreate a backup of the current installation\n\n ([Yes] is recommended)?";
}

std::optional<std::string> copy_installation(const fs::path &suite_folder, const fs::path &backup) {
  std::error_code ec;
  // Resolved first because copy_symlinks would otherwise copy a suite folder that is itself a link
  // as a link, not its contents.
  const fs::path release = fs::canonical(suite_folder, ec);
  if (ec) return "cannot read " + suite_folder.string() + ": " + ec.message();
  fs::create_directories(backup, ec);
  if (ec) return "cannot make " + backup.string() + ": " + ec.message();
  fs::copy(release, backup,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks, ec);
  if (ec) return "cannot copy " + suite_folder.string() + " to " + backup.string() + ": " + ec.message();
  return std::nullopt;
}

}  // namespace Panterre
