// The links of the generated folders to the database files: "[inherit]"
// files and symbolic links, reaching a Database folder outside the target
// through the target's link to it.

#include "programs/generator/engine/scenarios_generator_engine.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

#include "orvex/OS/file_system_engine.h"
#include "programs/generator/engine/scenarios_generator_engine_parts.h"

namespace VD {

namespace fs = std::filesystem;

using namespace generator_engine_parts;

bool Scenarios_generator_engine::parameter_file(const fs::path &file) {
  const auto known = parameter_files.find(file.native());
  if (known != parameter_files.end()) return known->second;
  // A large weather level would keep an answer for every database.
  if (parameter_files.size() >= 4096) parameter_files.clear();
  return parameter_files.emplace(file.native(), is_parameter_file(file)).first->second;
}

bool Scenarios_generator_engine::is_parameter_file(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string line;
  for (int lines = 0; lines < 20 && std::getline(in, line); ++lines)
    if (!line.empty() && line.front() == '[' && line.find(']') != std::string::npos) return true;
  return false;
}

fs::path Scenarios_generator_engine::through_tree_root(const fs::path &source) {
  // A file is linked from many scenario folders: its answer is found once
  // (not kept after a failure, which the next link then names again); the
  // answers of a few thousand files are kept.
  if (const auto known = tree_root_answers.find(source.native()); known != tree_root_answers.end())
    return fs::path(known->second);
  const std::size_t failures = write_failures;
  fs::path answer = find_through_tree_root(source);
  if (tree_root_answers.size() >= 4096) tree_root_answers.clear();
  if (write_failures == failures) tree_root_answers.emplace(source.native(), answer.native());
  return answer;
}

fs::path Scenarios_generator_engine::find_through_tree_root(const fs::path &source) {
  std::error_code error;
  const fs::path file = fs::absolute(source, error).lexically_normal();
  const fs::path root = fs::absolute(arguments.target, error).lexically_normal();
  const auto below = [](const fs::path &path, const fs::path &folder) {
    const fs::path inside = path.lexically_relative(folder);
    return !inside.empty() && *inside.begin() != "..";
  };
  if (below(file, root) || !databases) return source;
  for (const Database_directory &database : databases->get_directories()) {
    const fs::path folder = fs::absolute(database.get_directory(), error).lexically_normal();
    if (!below(file, folder)) continue;
    auto known = root_links.find(folder);
    if (known == root_links.end()) {
      // The first free name of "Database", "Database_2", …; an existing link
      // there (a rerun, or one the user pointed elsewhere) is kept.
      fs::path link;
      for (unsigned n = 1;; ++n) {
        link = root / (n == 1 ? std::string("Database") : "Database_" + std::to_string(n));
        const bool taken =
            std::any_of(root_links.begin(), root_links.end(), [&](const auto &entry) { return entry.second == link; });
        if (taken) continue;
        const fs::file_status status = fs::symlink_status(link, error);
        if (!fs::exists(status) || fs::is_symlink(status)) break;
      }
      if (!fs::is_symlink(fs::symlink_status(link, error))) {
        if (arguments.dry_run) {
          log << "create: " << link.string() << " # disabled for trial" << '\n';
        } else {
          auto *engine = dynamic_cast<ORVEX::OS::File_system_engine_POSIX *>(&ORVEX::OS::get_file_system_engine());
          if (!engine || !engine->create_symbolic_shortcut(folder.string(), link.string(), true)) {
            errors << "error: cannot write the link " << link.string() << std::endl;
            ++write_failures;
            return source;
          }
          note_made(link.native(), false);
        }
      }
      known = root_links.emplace(folder, link).first;
    }
    return known->second / file.lexically_relative(folder);
  }
  return source;
}

bool Scenarios_generator_engine::link_parameter_file(const fs::path &source, const fs::path &destination) {
  if (parameter_file(source)) {
    std::error_code error;
    std::string reference;
    if (arguments.absolute) {
      reference = fs::absolute(source, error).lexically_normal().make_preferred().string();
    } else {
      reference = relative_generic_name(through_tree_root(source), destination.parent_path());
      std::replace(reference.begin(), reference.end(), '/', '\\');
    }
    const Written written = write_new_file(destination.native(), "[inherit]\n1=" + reference + "\n", false);
    if (written != Written::failed) ++links_made;
    return written == Written::made;
  }
  if (path_exists(destination)) {
    ++links_made;
    return false;
  }
  // Other files (weather databases) get a symbolic link under the destination's
  // name, which every program that opens the name follows.
  if (arguments.dry_run) {
    log << "create: " << destination.string() << " # disabled for trial" << '\n';
    return true;
  }
  auto *engine = dynamic_cast<ORVEX::OS::File_system_engine_POSIX *>(&ORVEX::OS::get_file_system_engine());
  if (!engine) return false;
  const fs::path target = arguments.absolute ? source : through_tree_root(source);
  if (!engine->create_symbolic_shortcut(target.string(), destination.string(), arguments.absolute)) {
    errors << "error: cannot write the link " << destination.string() << std::endl;
    ++write_failures;
    return false;
  }
  note_made(destination.native(), false);
  ++links_made;
  return true;
}

}  // namespace VD
