// What the run writes into the tree: folders and new files, each noted for
// undo, and the run files staged beside their names until the tree is
// complete.

#include "programs/generator/engine/scenarios_generator_engine.h"

#include <fstream>
#include <string>
#include <system_error>

#include "platform/os/file_system.h"
#include "programs/generator/engine/scenarios_generator_engine_parts.h"

namespace VD {

namespace fs = std::filesystem;

using namespace generator_engine_parts;

bool Scenarios_generator_engine::make_folder(const fs::path &folder) {
  if (arguments.dry_run) {
    if (!folder_exists(folder)) log << "create: " << folder.string() << " # disabled for trial" << '\n';
    ++folders_made;
    return true;
  }
  std::string cause;
  if (!create_folder(folder, cause)) {
    errors << "error: cannot create the folder " << folder.string() << ": " << cause << std::endl;
    ++write_failures;
    return false;
  }
  ++folders_made;
  return true;
}

bool Scenarios_generator_engine::create_folder(const fs::path &folder, std::string &cause) {
  std::error_code error;
  if (fs::create_directory(folder, error)) {
    note_made(folder.native(), true);
    return true;
  }
  if (!error) return true;  // a folder, or a link to one, is there
  if (error == std::errc::no_such_file_or_directory && folder.has_relative_path() && folder.has_parent_path()) {
    if (!create_folder(folder.parent_path(), cause)) return false;
    error.clear();
    if (fs::create_directory(folder, error)) {
      note_made(folder.native(), true);
      return true;
    }
    if (!error) return true;
  }
  cause = error == std::errc::file_exists ? "a file of that name is in its place" : error.message();
  return false;
}

void Scenarios_generator_engine::note_made(const std::string &path, bool folder) {
  // What is made in a folder this run made goes with that folder.
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && open_made_folders.contains(path.substr(0, slash))) {
    if (folder) open_made_folders.insert(path);
    return;
  }
  const std::string &target = arguments.target.native();
  const bool relative = path.size() > target.size() + 1 && path.starts_with(target) &&
                        (path[target.size()] == '/' || target.ends_with('/'));
  made.push_back(relative ? std::string_view(path).substr(target.size() + (target.ends_with('/') ? 0 : 1)) : path);
  made_folders.push_back(folder);
  made_relative.push_back(relative);
  if (folder) open_made_folders.insert(path);
}

std::string Scenarios_generator_engine::made_path(std::size_t i) const {
  return made_relative[i] ? joined(arguments.target, made[i]) : std::string(made[i]);
}

void Scenarios_generator_engine::undo() {
  for (std::size_t i = made.size(); i-- > 0;) {
    const std::string entry = made_path(i);
    // A folder this run made holds only what the run made (links are
    // removed, never followed).
    if (made_folders[i])
      platform::os::remove_tree(entry);
    else
      platform::os::remove_file(entry);
  }
  made.clear();
  made_folders.clear();
  made_relative.clear();
  open_made_folders.clear();
  for (const Replacement &replacement : replacements) platform::os::remove_file(replacement.working);
  replacements.clear();
}

Scenarios_generator_engine::Written Scenarios_generator_engine::write_new_file(const std::string &file,
                                                                               const std::string &content,
                                                                               bool program) {
  if (arguments.dry_run) {
    log << "create: " << file << " # disabled for trial" << '\n';
    return Written::made;
  }
  // Made with its final permissions: no entry already at the name is taken.
  if (platform::os::write_new_file(file, content, program)) {
    note_made(file, false);
    return Written::made;
  }
  const std::string cause = platform::os::last_failure().text;
  if (path_exists(file)) return Written::existed;
  errors << "error: cannot write " << file << ": " << cause << std::endl;
  ++write_failures;
  return Written::failed;
}

void Scenarios_generator_engine::write_run_file(const std::string &file, const std::string &content, bool program) {
  if (write_new_file(file, content, program) != Written::existed || arguments.dry_run) return;
  // An entry was there: a regular file of the same bytes stays as it is,
  // with no working file made beside it; a regular file with others, or a
  // link, is replaced once the tree is complete.
  if (platform::os::holds_bytes(file, content)) return;
  write_target_file(file, program, [&](std::ostream &out) { return static_cast<bool>(out << content); });
}

void Scenarios_generator_engine::write_target_file(const std::string &file, bool program,
                                                   const std::function<bool(std::ostream &)> &write) {
  if (arguments.dry_run) {
    log << "create: " << file << " # disabled for trial" << '\n';
    return;
  }
  if (const std::string kind = unusable_output(file); !kind.empty()) {
    errors << "error: cannot write " << file << ": " << kind << " is in its place" << std::endl;
    ++write_failures;
    return;
  }
  const std::optional<std::string> working = platform::os::make_file_beside(file);
  bool staged = working.has_value();
  if (staged) {
    std::ofstream out(*working, std::ios::binary | std::ios::trunc);
    staged = write(out);
    out.close();
    staged = staged && !out.fail();
  }
  if (!staged) {
    errors << "error: cannot write " << file << ": "
           << (working ? "its working file cannot be written" : "no working file can be made beside it") << ": "
           << platform::os::last_failure().text << std::endl;
    if (working) platform::os::remove_file(*working);
    ++write_failures;
    return;
  }
  replacements.push_back({*working, file, program});
}

std::string Scenarios_generator_engine::unusable_output(const std::string &file) {
  std::error_code error;
  switch (fs::symlink_status(file, error).type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
    case fs::file_type::symlink:
      return {};
    case fs::file_type::directory:
    case fs::file_type::fifo:
    case fs::file_type::block:
    case fs::file_type::character:
    case fs::file_type::socket:
      return platform::os::entry_kind_text(platform::os::entry_type(file));
    default:
      return error ? error.message() : "an entry that is no plain file";
  }
}

bool Scenarios_generator_engine::finish_run_files() {
  bool written = write_failures == 0;
  for (const Replacement &replacement : replacements) {
    if (!written) {
      platform::os::remove_file(replacement.working);
      continue;
    }
    // A regular file that holds the bytes already stays as it is (its time,
    // its links, its permissions); a link at the name is replaced.
    const platform::os::Placed placed = platform::os::put_in_place_unless_same(replacement.working, replacement.file);
    if (placed == platform::os::Placed::failed) {
      errors << "error: cannot write " << replacement.file << ": " << platform::os::last_failure().text << std::endl;
      ++write_failures;
      written = false;
    } else if (placed == platform::os::Placed::written && replacement.program) {
      if (!program_mode) program_mode = platform::os::new_program_mode();
      std::error_code ignored;
      fs::permissions(replacement.file, static_cast<fs::perms>(*program_mode & 0111), fs::perm_options::add, ignored);
    }
  }
  replacements.clear();
  return written;
}

}  // namespace VD
