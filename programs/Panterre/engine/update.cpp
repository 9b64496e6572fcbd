#include "programs/Panterre/engine/update.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/os/file_system.h"

namespace Panterre {

const char *const retrieving_text = "Retrieving list of installation files...";
const char *const retrieved_text = "Installation files retrieved.";
const char *const identifying_text = "Identifing files to update and download ...";
const char *const downloading_text = "Downloading files (this may take a few minutes) ...";
const char *const complete_text = "Download complete, you can close this window now.";
const char *const cancelled_run_text = "Installation cancelled: nothing was installed; the installation is unchanged.";

namespace {

// A control file is small; anything longer is not one.
constexpr std::uint64_t control_file_limit = 4 * 1024 * 1024;

void say(const Progress &progress, const std::string &text, bool working) {
  if (progress.label) progress.label(text, working);
}
void list(const Progress &progress, const std::string &line) {
  if (progress.line) progress.line(line);
}

Update_result failed(const Progress &progress, const std::string &error) {
  Update_result result;
  result.error = error;
  say(progress, error, false);
  return result;
}

// The downloads of one step (the control files, or the listed files), each
// reported to the run's transfer callback, which may cancel them.
class Step_fetcher {
public:
  Step_fetcher(const Progress &progress, const platform::http::Download_options &options, std::size_t count,
               std::uint64_t expected)
      : progress(progress), options(options), count(count), expected(expected) {}

  // Fetches the address into `file` through a working file beside it (made
  // anew, so nothing planted at its name is written through), put in place
  // once the body is whole and checked; `target` is where the file goes in
  // the suite, for the progress. None, or why it failed.
  std::optional<std::string> fetch(const std::string &url, const fs::path &file, const fs::path &target,
                                   const platform::http::Expected_body &body) {
    ++number;
    platform::http::Download_options with_progress = options;
    const auto start = std::chrono::steady_clock::now();
    if (progress.transfer)
      with_progress.on_progress = [&](const platform::http::Transfer_progress &file) {
        Transfer_state state;
        state.number = number;
        state.count = count;
        state.url = url;
        state.target = target;
        state.file = file;
        state.step_received = done + file.received;
        state.step_expected = expected;
        state.elapsed_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!progress.transfer(state)) cancelled = true;
        return !cancelled;
      };
    const std::optional<std::string> working = platform::os::make_file_beside(file.string());
    if (!working) return platform::os::last_failure().text;
    auto failure = platform::http::download_file(url, *working, body, with_progress);
    if (failure) {
      platform::os::remove_file(*working);
      return failure;
    }
    if (!platform::os::put_in_place(*working, file.string())) return platform::os::last_failure().text;
    done += body.size_is_limit ? 0 : body.size;
    return std::nullopt;
  }
  bool cancelled = false;

private:
  const Progress &progress;
  const platform::http::Download_options &options;
  const std::size_t count;
  const std::uint64_t expected;
  std::size_t number = 0;
  std::uint64_t done = 0;
};

void transfers_done(const Progress &progress) {
  if (progress.transfers_done) progress.transfers_done();
}

bool same_file(const fs::path &file, const Listed_file &listed) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec)) || ec) return false;
  if (fs::file_size(file, ec) != listed.size || ec) return false;
  return platform::http::file_sha256(file) == listed.sha256;
}

// The release tree's files hard-linked into the staging folder (folders made
// anew, links kept as links).
void link_tree(const fs::path &from, const fs::path &to) {
  fs::create_directories(to);
  for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path target = to / it->path().lexically_relative(from);
    const auto status = it->symlink_status();
    if (fs::is_symlink(status)) {
      fs::copy_symlink(it->path(), target);
    } else if (fs::is_directory(status)) {
      fs::create_directory(target);
    } else if (fs::is_regular_file(status)) {
      fs::create_hard_link(it->path(), target);
    }
  }
}

// A downloaded program (an ELF file or a script) may be run: it gets the
// execute bits the umask allows.
void allow_running_if_program(const fs::path &file) {
  char magic[4] = {};
  {
    std::ifstream in(file, std::ios::binary);
    in.read(magic, sizeof magic);
    if (in.gcount() < 2) return;
  }
  const bool elf = magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
  const bool script = magic[0] == '#' && magic[1] == '!';
  if (!elf && !script) return;
  const auto execute = static_cast<fs::perms>(platform::os::new_program_mode() & 0111);
  std::error_code ignored;
  fs::permissions(file, execute, fs::perm_options::add, ignored);
}

std::string release_name() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return std::string("release-") + text;
}

// Why the suite folder's place cannot take the suite; none when it holds
// nothing, a folder (an installation made without releases) or a link (the
// release installed now). Anything else is the user's and is never replaced.
std::optional<std::string> suite_place_fault(const Layout &layout) {
  std::error_code ec;
  const fs::path suite = layout.suite_folder();
  const auto status = fs::symlink_status(suite, ec);
  if (ec && status.type() != fs::file_type::not_found)
    return "Cannot install into " + suite.string() + ": " + ec.message() + "; nothing was installed.";
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::directory:
    case fs::file_type::symlink:
      return std::nullopt;
    default:
      return "Cannot install into " + suite.string() + ": " +
             platform::os::entry_kind_text(platform::os::entry_type(suite.string())) +
             " stands where the suite folder goes; nothing was installed and it was left as it is.";
  }
}

// Moves the staging folder to a release of its own and points the suite
// folder at it with one rename of a new link.
void switch_to(const Layout &layout) {
  const fs::path releases = layout.releases_folder();
  std::string name = release_name();
  for (int n = 2; fs::exists(fs::symlink_status(releases / name)); ++n) name = release_name() + "-" + std::to_string(n);
  fs::rename(layout.staging_folder(), releases / name);
  const fs::path suite = layout.suite_folder();
  const auto status = fs::symlink_status(suite);
  if (fs::is_directory(status)) {
    // An installation made without releases becomes the previous release.
    fs::rename(suite, releases / (name + "-previous"));
  }
  const fs::path link = layout.base_folder / ("." + layout.suite_name() + ".new-link");
  std::error_code ignored;
  fs::remove(link, ignored);
  fs::create_directory_symlink(fs::path(layout.suite_name() + ".releases") / name, link);
  fs::rename(link, suite);
}

}  // namespace

const std::vector<std::string> &control_file_names() {
  static const std::vector<std::string> names = {
      "update_control_Verdano_complete.inf", "update_control_Verdano_programs.inf",
      "update_control_Verdano_documentation.inf", "update_control_Nimbrel_complete.inf"};
  return names;
}

std::string chosen_control_file(int component, bool programs, bool documentation) {
  if (component == 1) return control_file_names()[3];
  if (component != 0) return {};
  if (programs && documentation) return control_file_names()[0];
  if (programs) return control_file_names()[1];
  if (documentation) return control_file_names()[2];
  return {};
}

fs::path current_release(const Layout &layout) {
  std::error_code ec;
  const fs::path suite = layout.suite_folder();
  if (!fs::is_directory(suite, ec)) return {};
  const fs::path real = fs::canonical(suite, ec);
  return ec ? fs::path() : real;
}

Update_result run_update(const Update_settings &settings, const Progress &progress) {
  const Layout &layout = settings.layout;
  const fs::path staging = layout.staging_folder();
  if (const auto fault = suite_place_fault(layout)) return failed(progress, *fault);
  const fs::path current = current_release(layout);
  // The staging folder goes with the run: renamed to a release when the
  // run switches to it, removed whatever else ends the run.
  struct Staging_removal {
    const fs::path &staging;
    ~Staging_removal() {
      std::error_code ignored;
      fs::remove_all(staging, ignored);
    }
  } staging_removal{staging};
  say(progress, retrieving_text, true);
  try {
    // What an earlier, failed or interrupted run left behind.
    fs::remove_all(staging);
    fs::create_directories(layout.releases_folder());
    if (!current.empty())
      link_tree(current, staging);
    else
      fs::create_directories(staging);
    fs::create_directories(staging / "installation");
  } catch (const fs::filesystem_error &e) {
    return failed(progress, "Cannot prepare " + staging.string() + ": " + e.what());
  }

  const std::string address = settings.server + "/" + layout.suite_name() + "/installation/";
  std::string chosen_failure;
  Step_fetcher control_files(progress, settings.download, control_file_names().size(), 0);
  for (const std::string &name : control_file_names()) {
    const auto failure =
        control_files.fetch(address + name, staging / "installation" / name, layout.installation_folder() / name,
                            {.size = control_file_limit, .size_is_limit = true, .sha256 = {}});
    if (control_files.cancelled) {
      transfers_done(progress);
      return failed(progress, cancelled_run_text);
    }
    std::string why = failure.value_or(std::string());
    // A server of the user's own certificate authority is trusted through one key.
    if (why.find("SSL certificate problem") != std::string::npos)
      why +=
          " (a server whose certificate comes from your own certificate authority is trusted through "
          "ca_file=<its PEM file> in Panterre.conf)";
    if (!why.empty()) {
      list(progress, address + name + " : not retrieved: " + why);
      if (name == settings.control_file)
        chosen_failure = "The control file " + address + name + " could not be retrieved: " + why;
    }
  }
  transfers_done(progress);
  if (!chosen_failure.empty()) return failed(progress, chosen_failure);
  say(progress, retrieved_text, false);

  const fs::path installation = layout.installation_folder();
  if (settings.control_file.empty()) {
    list(progress, installation.string() + "/");
    say(progress, "No file set chosen: nothing was downloaded.", false);
    Update_result result;
    result.ok = true;
    return result;
  }
  list(progress, (installation / settings.control_file).string());
  std::vector<Listed_file> listed;
  try {
    listed = read_control_file((staging / "installation" / settings.control_file).string());
  } catch (const Control_file_error &e) {
    return failed(progress, std::string("The control file is damaged: ") + e.what());
  }

  // Every target is checked before anything is fetched.
  std::vector<fs::path> relatives;
  std::string refused;
  for (const Listed_file &file : listed) {
    std::string why;
    auto relative = relative_target(file, layout.suite_name(), why);
    if (relative && passes_through_link(staging, *relative)) {
      why = "target " + relative->string() + " passes through a link";
      relative.reset();
    }
    if (!relative) {
      const std::string line = settings.control_file + ", section [file:" + std::to_string(file.number) + "] (" +
                               file.localversion + "): refused: " + why;
      list(progress, line);
      if (refused.empty()) refused = line;
      continue;
    }
    relatives.push_back(*relative);
  }
  if (!refused.empty()) return failed(progress, "Nothing was installed. " + refused);

  say(progress, identifying_text, true);
  std::vector<std::size_t> to_fetch;
  Update_result result;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const fs::path local = layout.suite_folder() / relatives[i];
    const fs::path installed = current.empty() ? fs::path() : current / relatives[i];
    std::string state;
    if (installed.empty() || !fs::exists(fs::symlink_status(installed))) {
      state = " : Not previously installed";
      to_fetch.push_back(i);
    } else if (same_file(installed, listed[i])) {
      state = " : Up-to-date";
    } else {
      state = " : Updating";
      to_fetch.push_back(i);
    }
    list(progress, local.string() + state);
    result.local_paths.push_back(local);
  }

  say(progress, downloading_text, true);
  std::size_t failures = 0;
  std::string first_failure;
  std::uint64_t step_bytes = 0;
  for (const std::size_t i : to_fetch) step_bytes += listed[i].size;
  Step_fetcher files(progress, settings.download, to_fetch.size(), step_bytes);
  for (const std::size_t i : to_fetch) {
    const Listed_file &file = listed[i];
    const fs::path target = staging / relatives[i];
    std::optional<std::string> failure;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec)
      failure = "cannot make " + target.parent_path().string() + ": " + ec.message();
    else
      // Put in place by a rename, which replaces the hard link to the
      // installed file, never the file.
      failure = files.fetch(file.url, target, result.local_paths[i],
                            {.size = file.size, .size_is_limit = false, .sha256 = file.sha256});
    if (files.cancelled) {
      transfers_done(progress);
      return failed(progress, cancelled_run_text);
    }
    if (!failure) allow_running_if_program(target);
    if (failure) {
      ++failures;
      const std::string line = result.local_paths[i].string() + " : not downloaded from " + file.url + ": " + *failure;
      list(progress, line);
      if (first_failure.empty()) first_failure = line;
    }
  }
  transfers_done(progress);
  if (failures)
    return failed(progress, std::to_string(failures) + " of " + std::to_string(to_fetch.size()) +
                                " files could not be downloaded; the installation is unchanged. " + first_failure);
  // Checked again: something may have been put there during the downloads.
  if (const auto fault = suite_place_fault(layout)) return failed(progress, *fault);
  try {
    switch_to(layout);
  } catch (const fs::filesystem_error &e) {
    return failed(progress,
                  "Cannot switch " + layout.suite_folder().string() + " to the new release: " + e.code().message());
  }
  result.ok = true;
  result.switched = true;
  say(progress, complete_text, false);
  return result;
}

}  // namespace Panterre
