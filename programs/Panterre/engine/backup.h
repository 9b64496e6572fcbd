#pragma once
// The copy of an installed suite offered before a run: the whole current
// release copied, in process, into a sibling folder named after the day.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace Panterre {

// suite folder + "_" + year + "-" + month + "-" + day, without leading zeros.
std::filesystem::path backup_folder(const std::filesystem::path &suite_folder, const std::tm &local_date);

// The question asked before a backup, and its title.
extern const char *const backup_title;
std::string backup_question(const std::filesystem::path &suite_folder);

// Copies every file, link and folder (empty ones too) of the suite folder's
// release into the backup folder, replacing older copies there. None on
// success, else what failed.
std::optional<std::string> copy_installation(const std::filesystem::path &suite_folder,
                                             const std::filesystem::path &backup);

}  // namespace Panterre
