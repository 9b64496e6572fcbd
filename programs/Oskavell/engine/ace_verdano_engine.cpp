/*
 * Translates an AgMIP JSON data set into a project folder. The command line's checks come first
 * and in order: the source opens and holds an object, then the target can be written; only then is
 * an engine made, which feeds the stream to a map that fills the project. The engine must be gone
 * before the folder is examined, since the map and the project are released in its destructor.
 * Success needs a complete reading, no reported error and a folder that is not empty.
 */
#include "programs/Oskavell/engine/ace_verdano_engine.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <ostream>

#include "platform/os/file_system.h"

namespace AgMIP {

namespace {

const char *const usage =
    "usage: Oskavell ACE-file [target-folder]\n"
    "  Translates an AgMIP ACE data set (JSON) into a project folder of the model: soil files,\n"
    "  weather databases, management files and one scenario folder per experiment. Without a\n"
    "  target folder the project goes to the ACE file's path without its extension.\n";

}  // namespace

// The map is built on the project, the report and the inputs held here, so these must be
// initialized before it.
ACE_Verdano_Engine::ACE_Verdano_Engine(const std::string &target_folder, Verdano_AgMIP::Report &report,
                                       std::ostream &messages, platform::os::Run_inputs inputs_)
    : report(report),
      inputs(std::move(inputs_)),
      project(std::make_unique<Verdano::Project_directory>(
          ORVEX::OS::Directory_entry_name_concrete(target_folder, ORVEX::OS::entry_type_directory), true)),
      map(std::make_unique<Verdano_AgMIP::Map>(Verdano_AgMIP::Context{*project, report, messages, inputs})) {}

ACE_Verdano_Engine::~ACE_Verdano_Engine() {
  // The reverse of the construction: the map goes first, while the project it was built on still
  // exists.
  map.reset();
  project.reset();
}

bool ACE_Verdano_Engine::run(std::string_view text) {
  map->read(text);
  return completed();
}

bool ACE_Verdano_Engine::run(std::istream &in) {
  map->read_by_windows(in);
  return completed();
}

// A reading that broke off is an error but undoes nothing: what was translated before that line
// stays in the project.
bool ACE_Verdano_Engine::completed() {
  const ORVEX::JSON::Read_outcome &outcome = map->get_read_outcome();
  if (outcome.complete) return true;
  report.error("line " + std::to_string(outcome.line) + ": " + outcome.problem +
               "; the objects completed before it are translated");
  return false;
}

namespace {

// Whether the data set holds a "{", read from the stream's start up to it;
// else reported. The stream is then at its start again.
bool holds_an_object(std::istream &in, Verdano_AgMIP::Report &report) {
  // Pieces of 65536 bytes, so a large data set is never held whole just to find its first brace.
  std::vector<char> piece(std::size_t{1} << 16);
  std::size_t lines = 1;
  for (;;) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    // The last piece is usually short; beyond the bytes just read the buffer still holds older
    // ones, which must not be searched.
    const auto end = piece.begin() + in.gcount();
    if (std::find(piece.begin(), end, '{') != end) break;
    lines += static_cast<std::size_t>(std::count(piece.begin(), end, '\n'));
    // Asked before the test for the end, as a stream gone bad also counts as failed and would be
    // reported as a file without an object.
    if (in.bad()) {
      report.error("cannot be read: " + platform::os::error_text(errno));
      return false;
    }
    if (!in) {
      report.error("line " + std::to_string(static_cast<std::uint32_t>(lines)) +
                   ": no JSON object (no \"{\") in the file; nothing translated");
      return false;
    }
  }
  // Read again from its start.
  in.clear();
  // A file shorter than one piece has already set the end and fail bits, and seekg does nothing on
  // a failed stream, so the bits are cleared first.
  in.seekg(0);
  return true;
}

}  // namespace

std::string default_target_folder(const std::string &ace_file) {
  // The search result npos plus 1 wraps around to 0, the start of a bare file name.
  const std::size_t name_start = ace_file.find_last_of("/\\") + 1;  // 0 without a folder
  const std::size_t dot = ace_file.rfind('.');
  // A dot in a folder's name or at the start of the file name begins no extension: "data.v2/site"
  // and "data.v2/.json" stay whole, while "data.v2/site.json" gives "data.v2/site".
  if (dot == std::string::npos || dot <= name_start) return ace_file;
  return ace_file.substr(0, dot);
}

}  // namespace AgMIP

int Oskavell::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors) {
  if (words.empty() || words[0].empty()) {
    errors << AgMIP::usage;
    return 1;
  }
  // Help is recognized at any position, goes to the normal output and counts as success if it
  // could be written.
  for (const std::string &word : words)
    if (word == "--help" || word == "-h") {
      out << AgMIP::usage;
      return out.flush() ? 0 : 1;
    }
  const std::string &ace_file = words[0];
  const std::string target = words.size() == 2 ? words[1] : AgMIP::default_target_folder(ace_file);
  Verdano_AgMIP::Report report(errors, ace_file);
  const std::string source = platform::os::native_path(ace_file);
  // The data set is checked before anything is written.
  const int type = platform::os::entry_type(source);
  // Read a window at a time, the first one before anything is written.
  std::ifstream in;
  if (!platform::os::open_regular(source, in)) {
    report.error(type == 4 ? "cannot be read: it is a folder" : "cannot be read: " + platform::os::last_failure().text);
    return 1;
  }
  if (!AgMIP::holds_an_object(in, report)) return 1;
  const std::string folder = platform::os::native_path(target);
  // The folder's own fault first: a file in its place, or a folder without write access.
  const int target_type = platform::os::entry_type(folder);
  if (target_type != 0 && target_type != 4) {
    report.error("cannot write the target folder " + target + ": it is not a folder");
    return 1;
  }
  if (!VD::make_folders(folder) || !platform::os::can_access(folder, true)) {
    const std::string cause = platform::os::last_failure().text;
    report.error("cannot write the target folder " + target + ": " +
                 (cause.empty() ? std::string("it cannot be made or takes no files") : cause));
    return 1;
  }
  bool whole = false;
  {
    // The inner block ends the engine's life here, so the folder listed below is in its final
    // state.
    AgMIP::ACE_Verdano_Engine engine(folder, report, out, {source});
    whole = engine.run(in);
  }
  if (in.bad()) {
    report.error("cannot be read: " + platform::os::error_text(errno));
    return 1;
  }
  if (!whole || report.get_errors() != 0) return 1;
  // A data set of nothing the project takes makes no empty project.
  const auto entries = platform::os::list_directory(folder, false);
  if (entries && entries->empty()) {
    report.error("holds no experiment, soil or weather data the project takes; nothing translated");
    // Only a folder that this run made is taken away again; an empty one that existed before
    // stays.
    if (target_type == 0) platform::os::remove_directory(folder);
    return 1;
  }
  return 0;
}
