// The generator's entry: the command line, then the engine.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/container/item_string.h"
#include "platform/os/file_system.h"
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
// for the first, from its first look at the tree to its last run file. The
// lock is held on the lock file `.NAME.lock` beside the target; the folders
// missing above the target are made first (one another run has just made
// counts as there), and those this run made go again with a run that fails,
// each only while it is empty. A run that cannot take the lock (the lock file
// cannot be made or locked, or its file system keeps no locks) writes
// nothing: two runs never go on unlocked at once. A trial writes nothing, a
// lock file neither.
class Tree_lock {
public:
  // The lock of the target's tree; none, with the cause in `cause` ("it
  // cannot be locked for writing: ...", "the folder F cannot be made: ...").
  static std::optional<Tree_lock> take(const Scenarios_generator_engine::Arguments &arguments, std::ostream &err,
                                       std::string &cause) {
    std::error_code error;
    fs::path tree = fs::weakly_canonical(fs::absolute(arguments.target, error), error);
    if (error) tree = fs::absolute(arguments.target, error).lexically_normal();
    while (tree.has_relative_path() && tree.filename().empty()) tree = tree.parent_path();
    Tree_lock taken;
    std::optional<platform::os::Update_lock> lock;
    bool told = false;
    // A run that fails takes its folders away while they are empty, so one
    // this run found may go before this run's folder or lock file is in it:
    // the missing folders are then made again. Its lock file's folder found
    // missing is so too where it is there again when looked at: another run
    // may have made it again in between.
    const fs::path above = tree.parent_path();
    for (int turn = 1;; ++turn) {
      const bool last_turn = turn == 100;
      cause.clear();
      if (const int code = taken.make_missing_folders(above, cause); code != 0) {
        if (code == ENOENT && !last_turn) continue;
        break;
      }
      lock = platform::os::lock_folder_for_update(tree.string(), [&] {
        if (!told)
          err << "Waiting for " << arguments.target.string() << ": another run of the generator is writing its tree"
              << std::endl;
        told = true;
      });
      if (lock) break;
      const platform::os::Failure_cause failure = platform::os::last_failure();
      cause = "it cannot be locked for writing: " + failure.text;
      if (failure.code != ENOENT || last_turn) break;
    }
    if (lock && !lock->held()) {
      const fs::path folder(lock->path());
      cause = "it cannot be locked for writing: its lock file " +
              (folder.parent_path() / ("." + folder.filename().string() + ".lock")).string() +
              " cannot be locked: its file system keeps no locks";
    }
    if (!cause.empty()) {
      lock.reset();
      taken.release(false);
      return std::nullopt;
    }
    taken.lock = std::move(*lock);
    return taken;
  }

  // Lets the tree go; the folders made above it go too unless kept (each
  // only while it is empty: another run may have put its tree there).
  void release(bool keep_folders) {
    lock.release();
    if (!keep_folders)
      for (const fs::path &folder : made_folders) platform::os::remove_directory(folder.string());
    made_folders.clear();
  }

private:
  // Makes the folders missing at and above `folder`, outermost first; 0, or
  // the error number with the cause when one cannot be made.
  int make_missing_folders(const fs::path &folder, std::string &cause) {
    std::vector<fs::path> missing;
    for (fs::path at = folder; at.has_relative_path() && platform::os::own_entry_type(at.string()) == 0;
         at = at.parent_path())
      missing.push_back(at);
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
      if (platform::os::make_directory(at->string())) {
        made_folders.insert(made_folders.begin(), *at);
        continue;
      }
      const platform::os::Failure_cause failure = platform::os::last_failure();
      // Another run has just made it: it is there, and that run's.
      const int type = failure.code == EEXIST ? platform::os::entry_type(at->string()) : 0;
      if (failure.code == EEXIST && type == folder_type) continue;
      cause = "the folder " + at->string() + " cannot be made: " + failure.text;
      // Made by another run and taken away again (that run failed) before
      // this one looked: to be made again, unless a link to nothing is in
      // its place.
      if (failure.code == EEXIST && type == 0 && platform::os::own_entry_type(at->string()) != link_type) return ENOENT;
      return failure.code != 0 ? failure.code : EIO;
    }
    return 0;
  }

  static constexpr int folder_type = 4;  // entry_type of a folder
  static constexpr int link_type = 10;   // own_entry_type of a link
  platform::os::Update_lock lock;
  std::vector<fs::path> made_folders;  // innermost first
};

}  // namespace

}  // namespace VD

int generator::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  using VD::Scenarios_generator_engine;
  Scenarios_generator_engine::Arguments arguments(out, err, err);
  ORVEX::global_arguments = &arguments;
  ORVEX::Argument_vector argv("generator", words);
  ORVEX::Command_options_data_source source(argv.argc(), argv.argv());
  source.get(arguments);
  std::optional<VD::Tree_lock> tree_lock;
  const auto finish = [&](int status) {
    if (tree_lock) tree_lock->release(status == 0);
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
  Scenarios_generator_engine engine(arguments);
  if (!engine.check_target()) return finish(1);
  if (!arguments.dry_run) {
    std::string cause;
    tree_lock = VD::Tree_lock::take(arguments, err, cause);
    if (!tree_lock) {
      err << "error: " << arguments.target.string() << ": " << cause << "; nothing is generated" << std::endl;
      return finish(1);
    }
  }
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
