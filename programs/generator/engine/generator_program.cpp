// The generator's entry: the command line, then the engine.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <system_error>

#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/container/item_string.h"
#include "platform/os/update_lock.h"
#include "programs/generator/engine/scenarios_generator_engine.h"

namespace VD {

namespace fs = std::filesystem;

namespace {

bool has_patterns(const ORVEX::Seclusion &seclusion) { return seclusion.count() > 0; }

// The pattern files "*.*clusion" of the target and its ancestors (outermost
// first), loaded as inclusions.
void load_accessible_exclusion_files(Scenarios_generator_engine::Arguments &arguments) {
  std::vector<fs::path> folders;
  std::error_code error;
  const char *home = std::getenv("HOME");
  for (fs::path at = fs::absolute(arguments.target, error);; at = at.parent_path()) {
    folders.insert(folders.begin(), at);
    if ((home && at == fs::path(home)) || at.parent_path() == at || at.parent_path().empty()) break;
  }
  for (const fs::path &folder : folders) {
    std::vector<fs::path> files;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      const std::string extension = entry->path().extension().string();
      if (entry->is_regular_file(error) && extension.size() > 7 && extension.ends_with("clusion"))
        files.push_back(entry->path());
    }
    error.clear();
    std::sort(files.begin(), files.end());
    for (const fs::path &file : files) {
      if (arguments.verbosity > 1) arguments.log << "info: loading seclusion file " << file.string() << '\n';
      arguments.exclusions.load_patterns(file.string(), true);
    }
  }
}

// One run at a time over a tree: a second run over the same target waits
// for the first, from its first look at the tree to its last run file.
// Where the tree cannot be locked (no locks on its file system, no folder
// beside it that can take the lock file, no folder at the target) the run
// goes on as without locks. A trial writes nothing, a lock file neither.
std::optional<platform::os::Update_lock> lock_tree(const Scenarios_generator_engine::Arguments &arguments,
                                                   std::ostream &err) {
  if (arguments.dry_run) return std::nullopt;
  std::error_code error;
  fs::path tree = fs::weakly_canonical(fs::absolute(arguments.target, error), error);
  if (error) tree = fs::absolute(arguments.target, error).lexically_normal();
  return platform::os::lock_folder_for_update(tree.string(), [&] {
    err << "Waiting for " << arguments.target.string() << ": another run of the generator is writing its tree"
        << std::endl;
  });
}

}  // namespace

}  // namespace VD

int generator::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  using VD::Scenarios_generator_engine;
  Scenarios_generator_engine::Arguments arguments(out, err, err);
  ORVEX::global_arguments = &arguments;
  ORVEX::Argument_vector argv("generator", words);
  ORVEX::Command_options_data_source source(argv.argc(), argv.argv());
  source.get(arguments);
  const auto finish = [&err](int status) {
    ORVEX::global_arguments = nullptr;
    err.flush();
    return status;
  };
  if (arguments.help) {
    arguments.write_help(err);
    return finish(0);
  }
  auto left = arguments.unrecognized_words.iterator();
  for (ORVEX::Item *item = left->first(); item; item = left->next()) {
    std::string word;
    item->append_to_string(word);
    err << "error: option not recognized: " << word << std::endl;
    ++arguments.input_errors;
  }
  if (arguments.input_errors > 0) return finish(1);
  // Every input is read, and the run known to have something to generate,
  // before anything is written.
  const std::optional<platform::os::Update_lock> tree_lock = VD::lock_tree(arguments, err);
  Scenarios_generator_engine engine(arguments);
  if (!VD::has_patterns(arguments.exclusions)) VD::load_accessible_exclusion_files(arguments);
  const bool ready = engine.initialize();
  if (const std::string reason = ready ? engine.nothing_to_generate() : ""; !reason.empty()) {
    err << "error: no scenario folder was generated in " << arguments.target.string() << ": " << reason << std::endl;
    return finish(1);
  }
  if (const std::string reason = ready ? engine.unwritable_run_files() : ""; !reason.empty()) {
    err << "error: " << reason << "; nothing is generated" << std::endl;
    return finish(1);
  }
  if (ready && engine.copy_template() && engine.process()) return finish(0);
  engine.undo();
  if (arguments.Quentrel)
    err << "error: no Quentrel cell folder was generated" << std::endl;
  else if (engine.write_failures == 0)
    err << "error: no scenario folder was generated in " << arguments.target.string() << std::endl;
  return finish(1);
}
