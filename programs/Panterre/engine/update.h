#pragma once
// One installation run: the control files fetched, the chosen one read, the
// listed files compared with the installed release, the changed ones
// downloaded and checked, and the suite folder switched to the new release
// only when every file is in place. A failed or interrupted run leaves the
// installed release as it was; a run that ends without switching removes its
// staging folder.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/http/download.h"
#include "programs/Panterre/engine/installation.h"

namespace Panterre {

// The four control files, fetched on every run.
const std::vector<std::string> &control_file_names();

// The control file of a component choice (0 the suite, 1 the weather
// generator, 2 not yet available) and its two file sets; empty for none.
std::string chosen_control_file(int component, bool programs, bool documentation);

// A file being fetched and how far it, and the step it belongs to, have come.
struct Transfer_state {
  std::size_t number = 0, count = 0;  // the file's number (from 1) among the step's files
  std::string url;
  fs::path target;  // where the file goes
  platform::http::Transfer_progress file;
  // The step's bytes: those of the files before this one and this one's so
  // far, and the sizes listed for all its files (0 when not known).
  std::uint64_t step_received = 0, step_expected = 0;
  double elapsed_seconds = 0;  // since the file's transfer began
};

// What a run reports while it works.
struct Progress {
  // The status label: a text and whether the step is still working.
  std::function<void(const std::string &text, bool working)> label;
  // One line of the status list.
  std::function<void(const std::string &line)> line;
  // Called while a file is fetched, at least every tenth of a second; false
  // cancels the run, which then installs nothing.
  std::function<bool(const Transfer_state &)> transfer;
  // The fetching of the step's files has ended.
  std::function<void()> transfers_done;
};

struct Update_settings {
  Layout layout;
  // The server's address before "/VD_suite_4/": "https://host[:port][/folders]".
  std::string server;
  std::string control_file;  // one of control_file_names(), or empty
  platform::http::Download_options download;
};

struct Update_result {
  bool ok = false;
  std::string error;  // why the run failed, with the file at fault
  bool switched = false;
  // The local paths (inside the suite folder) of every listed file.
  std::vector<fs::path> local_paths;
};

// The status texts of a run.
extern const char *const retrieving_text;
extern const char *const retrieved_text;
extern const char *const identifying_text;
extern const char *const downloading_text;
extern const char *const complete_text;
extern const char *const cancelled_run_text;

Update_result run_update(const Update_settings &settings, const Progress &progress);

// The release the suite folder names now (its link resolved); empty when no
// suite is installed.
fs::path current_release(const Layout &layout);

}  // namespace Panterre
