// The run batch files and scripts: of a folder, of the target (over the
// whole tree) and its scenario list, and the model they start.

#include "programs/generator/engine/scenarios_generator_engine.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/os/file_system.h"
#include "programs/generator/engine/scenarios_generator_engine_parts.h"

namespace VD {

namespace fs = std::filesystem;

using namespace generator_engine_parts;

namespace {

// Whether each of components_of's parts of a name relative to a folder
// ('/' between its parts, as relative_name gives it) is "." or a plain name;
// read from the text, without a path made of it.
bool has_plain_components(std::string_view name) {
  // The bound is <= so that the part after a last '/' is looked at too, and min turns npos into
  // the end of the text. For "a/bc" the parts are [0,1) and [2,4); start is then 5 and the loop
  // ends. Empty parts pass, so "" and "a//b" give true.
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    if (!part.empty() && part != "." && !is_plain_name(part)) return false;
    start = slash + 1;
  }
  return true;
}

// A single quote cannot be escaped between single quotes, so the quoting is closed, an escaped
// quote added and the quoting opened again: it's becomes 'it'\''s'. Other characters, '$' and
// spaces among them, reach the shell as written.
std::string shell_quoted(const std::string &text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

}  // namespace

// Gives the model path that the .sh files name. The path is kept per version even when no file is
// there, so a missing model costs a warning and not the run.
fs::path Scenarios_generator_engine::suite_model(char version) {
  if (const auto known = models.find(version); known != models.end()) return known->second;
  if (model_folder.empty()) {
    const ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(
        ORVEX::OS::Directory_entry_name_concrete(platform::os::started_path(), ORVEX::OS::entry_type_file));
    const VD::Suite_Directory *suite = VD::suite_of(located);
    // Without a suite object the folder is composed from the located suite's path. suite_installed
    // is noted for the hint in the warning below.
    model_folder = suite ? fs::path(suite->Verdano().c_str()) : fs::path(located.suite->c_str()) / "Verdano";
    suite_installed = located.suite->is_valid();
  }
  const std::string name = std::string("Verdano_") + version;
  std::error_code error;
  // The name with ".exe" is tried first, so the scripts start that file when both names exist.
  if (fs::is_regular_file(model_folder / (name + ".exe"), error))
    return models[version] = model_folder / (name + ".exe");
  const fs::path model = model_folder / name;
  const auto installed = [&](const fs::path &file) {
    return fs::is_regular_file(file, error) || fs::is_regular_file(file.string() + ".exe", error);
  };
  const fs::path other = model_folder / (std::string("Verdano_") + (version == '5' ? '4' : '5'));
  // Either version being installed is enough to stay silent: with just Verdano_4 there, asking for
  // version 5 gives no warning. The flag keeps the call for the second version from repeating the
  // message.
  if (!model_missing_reported && !installed(model) && !installed(other)) {
    errors << "warn: the model is not installed in the generator's suite: " << model.string()
           << " does not exist; the run_V" << version << " scripts start it from there"
           << (suite_installed ? "" : " (no suite is installed: scripts/install installs one)") << std::endl;
    model_missing_reported = true;
  }
  return models[version] = model;
}

// Composed at the first call for a version and looked up afterwards. That first call also goes
// through suite_model, which may write its warning.
const Scenarios_generator_engine::Run_texts &Scenarios_generator_engine::run_texts(char version) {
  if (const auto known = run_texts_by_version.find(version); known != run_texts_by_version.end()) return known->second;
  Run_texts texts;
  texts.model = std::string("cmd.exe /c \"C:\\Program Files (x86)\\VD_Suite_") + version + "\\Verdano\\Verdano_" +
                version + ".exe\"";
  // The script first changes to its own folder, because the leaf names added later are relative to
  // it. A failed run sets status to 1 and the runs after it still start; the closing exit line
  // hands the status on.
  texts.script_start = std::string("#!/bin/sh\n# Runs the model (version ") + version +
                       ") of the generator's suite in each scenario folder of this tree; the status is 1 when a run "
                       "failed.\n" +
                       "model=" + shell_quoted(suite_model(version).string()) + "\n" +
                       "cd \"$(dirname -- \"$0\")\" || exit 1\nstatus=0\n";
  texts.leaf_batch = texts.model + "\r\n";
  texts.leaf_script = texts.script_start + "\"$model\" || status=1\n" + "exit \"$status\"\n";
  return run_texts_by_version.emplace(version, std::move(texts)).first->second;
}

// The two files take different lists: the batch file enters the names, which are direct
// subfolders, while the script enters the leaves, the scenario folders at any depth below the
// folder.
void Scenarios_generator_engine::write_run_batch(const fs::path &folder, const std::vector<std::string> &names,
                                                 const std::vector<std::string> &leaves, char version) {
  // The target's own files are written once, with the whole tree's names.
  if (folder == arguments.target) return;
  const Run_texts &texts = run_texts(version);
  const std::string stem = std::string("run_V") + version;
  const std::string batch_file = joined(folder, stem + ".bat"), script_file = joined(folder, stem + ".sh");
  // A scenario folder's files are the same in every one.
  if (names.empty() && leaves.size() == 1 && leaves.front() == ".") {
    write_run_file(batch_file, texts.leaf_batch, false);
    write_run_file(script_file, texts.leaf_script, true);
    return;
  }
  std::string batch;
  std::string script = texts.script_start;
  std::size_t plain = 0;
  for (const std::string &name : names)
    if (is_plain_run_name(name, version)) {
      append_batch_lines(batch, name, texts.model);
      ++plain;
    }
  // With no name kept, the batch file runs the model in the folder itself.
  if (plain == 0) batch = texts.model + "\r\n";
  for (const std::string &name : leaves)
    if (is_plain_run_name(name, version)) append_script_line(script, name);
  script += "exit \"$status\"\n";
  write_run_file(batch_file, batch, false);
  write_run_file(script_file, script, true);
}

// The warning comes with each call, so one bad name is reported again for each list and version it
// is tried in.
bool Scenarios_generator_engine::is_plain_run_name(std::string_view name, char version) const {
  if (has_plain_components(name)) return true;
  errors << "warn: the folder name is no plain name, left out of run_V" << version << ": " << name << std::endl;
  return false;
}

// POPD returns to the starting folder, so the next relative name resolves from the same place.
// "s1/c1" gives PUSHD "s1\c1", the model's line, then POPD.
void Scenarios_generator_engine::append_batch_lines(std::string &batch, std::string_view name,
                                                    const std::string &model) {
  std::string folder(name);
  std::replace(folder.begin(), folder.end(), '/', '\\');
  batch.append("PUSHD \"").append(folder).append("\"\r\n").append(model).append("\r\nPOPD \r\n");
}

// The parentheses run cd in a subshell, so the next line starts from the script's folder again.
// "--" keeps a name that begins with "-" from being read as an option, and a cd that fails sets
// the status as a failed run does.
void Scenarios_generator_engine::append_script_line(std::string &script, std::string_view name) {
  if (name == ".")
    script += "\"$model\" || status=1\n";
  else
    script.append("(cd -- ").append(shell_quoted(std::string(name))).append(" && \"$model\") || status=1\n");
}

// Reads the lists that the generation filled, so it belongs after it. With no generated folder,
// neither the run files nor the scenario list is written.
void Scenarios_generator_engine::write_target_files() {
  if (generated_folders.empty()) return;
  for (const char version : {'5', '4'}) {
    const Run_texts &texts = run_texts(version);
    const std::string stem = std::string("run_V") + version;
    // Written in pieces: a large tree's lists are never held whole.
    write_target_file(joined(arguments.target, stem + ".bat"), false, [&](std::ostream &out) {
      std::size_t plain = 0;
      std::string lines;
      const bool listed = generated_folders.for_each([&](std::string_view folder) {
        if (!is_plain_run_name(folder, version)) return true;
        append_batch_lines(lines, folder, texts.model);
        ++plain;
        // Pieces go out once they pass 65536 bytes; the rest follows after the loop.
        if (lines.size() > (1 << 16)) {
          out << lines;
          lines.clear();
        }
        return true;
      });
      // The count is tested and not lines, which is also empty when the last folder has just
      // caused a flush.
      if (plain == 0) lines = texts.model + "\r\n";
      // False from either the listing or the stream makes write_target_file remove its working
      // file and count a write failure.
      return listed && static_cast<bool>(out << lines);
    });
    write_target_file(joined(arguments.target, stem + ".sh"), true, [&](std::ostream &out) {
      std::string lines = texts.script_start;
      const bool listed = leaf_folders.for_each([&](std::string_view leaf) {
        if (!is_plain_run_name(leaf, version)) return true;
        append_script_line(lines, leaf);
        if (lines.size() > (1 << 16)) {
          out << lines;
          lines.clear();
        }
        return true;
      });
      lines += "exit \"$status\"\n";
      return listed && static_cast<bool>(out << lines);
    });
  }
  // The scenario folders, one a line, in the order the target's run_V5.sh runs them.
  write_target_file(joined(arguments.target, scenario_list_name), false, [&](std::ostream &out) {
    const bool listed = leaf_folders.for_each([&](std::string_view leaf) {
      // Left out without a message here, since the script lists above check the same leaf names
      // and warn.
      if (has_plain_components(leaf)) out << leaf << '\n';
      return true;
    });
    return listed && static_cast<bool>(out);
  });
}

}  // namespace VD
