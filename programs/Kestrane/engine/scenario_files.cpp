/*
 * Moves scenarios between file, record and text, and lists the files and folders that the scenario
 * commands work on. Reading passes through a check built on the section splitter, so a file
 * without a named section never reaches the record. Rendering goes the other way by saving the
 * record to a scratch file and reading that back. Names that only the model's own record declares
 * are found by a second read of the scenario file and then declared in the record about to be
 * saved.
 */
#include "programs/Kestrane/engine/scenario_files.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "Verdano/source/scenario.h"
#include "Verdano/source/scenario_forms.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace Kestrane {

namespace fs = std::filesystem;

// Each line goes, line end included, into the section opened last, so the texts joined give the
// input back unchanged. "a=1\n[soil]\nb=2" gives a nameless section "a=1\n" and a section "soil"
// with the text "[soil]\nb=2".
std::vector<Section_text> split_sections(std::string_view text) {
  std::vector<Section_text> sections;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // One past the line feed, or the text's end for a last line without one, so the loop always
    // moves forward.
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(at, end - at);
    std::string_view trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.remove_suffix(1);
    // The brackets must be the first and last characters once the line end is off: an indented
    // "[soil]", or one with a blank after it, is an ordinary line.
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      sections.push_back({std::string(trimmed.substr(1, trimmed.size() - 2)), {}});
    } else if (sections.empty()) {
      sections.push_back({});
    }
    sections.back().text.append(line);
    at = end;
  }
  return sections;
}

std::string parameter_file_fault(const std::string &file) {
  std::optional<std::string> text = platform::os::read_file(file);
  if (!text) return "cannot be read: " + platform::os::last_failure().text;
  if (text->find('\0') != std::string::npos) return "is not a parameter file";
  // Lines before the first header and a bare "[]" both give an empty name, so neither makes the
  // text a parameter file.
  for (const Section_text &section : split_sections(*text))
    if (!section.name.empty()) return {};
  return "is not a parameter file";
}

bool read_scenario(const std::string &file, Verdano_scenario &record) {
  if (!parameter_file_fault(file).empty()) return false;
  // Must come before the read: declare_names_only_the_model_declares looks for the undeclared keys
  // among the entries kept this way.
  record.set_preserve_unexpected_entries(true);
  ORVEX::VV_File reader(file.c_str(), true);
  return reader.get(record);
}

namespace {

// The places ("section\nkey") of the file and folder names that the
// model's own scenario record declares and this record does not
// ("weather_database"): a scenario the scenario editor wrote holds them,
// and this record keeps them as undeclared keys.
const std::set<std::string> &names_only_the_model_declares() {
  // Built on the first call and shared by later ones; the set depends only on what the two record
  // types declare, not on any file.
  static const std::set<std::string> places = [] {
    Verdano::Scenario model;
    model.expect_structure(false);
    Verdano_scenario own;
    own.expect_structure(false);
    std::set<std::string> only = ORVEX::file_name_entry_places(model);
    for (const std::string &place : ORVEX::file_name_entry_places(own)) only.erase(place);
    return only;
  }();
  return places;
}

}  // namespace

void declare_names_only_the_model_declares(Verdano_scenario &record, const std::string &file,
                                           const std::string &from_folder, const std::string &to_folder,
                                           std::deque<ORVEX::OS::Directory_entry_name_concrete> &names) {
  // The file is read into a record of its own, where the wanted names turn up as unexpected
  // entries; the caller's record only receives declarations. A file that cannot be read adds none.
  Verdano_scenario read;
  if (!read_scenario(file, read)) return;
  ORVEX::for_each_item(read.get_sections(), [&](ORVEX::Item *section_item) {
    const auto *section = static_cast<const ORVEX::VV_Section *>(section_item);
    ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *item) {
      const auto *entry = static_cast<const ORVEX::VV_abstract_entry *>(item);
      std::string key, text;
      // In the test below set_current_section comes last on purpose: it runs only for a key that
      // will be declared, and selects the section the declaration goes into.
      entry->get_key(key);
      if (entry->get_type() != ORVEX::VV_type::unexpected ||
          !names_only_the_model_declares().contains(section->get_name() + '\n' + key) ||
          !record.set_current_section(section->get_name()))
        return;
      entry->append_to_string(text);
      text = ORVEX::rebased_name(text, from_folder, to_folder, {}, '\\');
      // The entry stays bound to the element added here. A deque keeps references to its elements
      // valid while it grows at the end, which a vector would not, and names has to live until the
      // record is saved.
      record.expect_directory_entry_name(key, names.emplace_back(text, ORVEX::OS::entry_type_file), UINT16_MAX);
    });
  });
}

std::string render_scenario(Verdano_scenario &record, const std::string &working_folder) {
  // The name is fixed, so two renderings must not use the same working folder at once; one after
  // another is fine, since the file is removed after each read.
  const std::string file = (fs::path(working_folder) / "rendered.vdn").string();
  ORVEX::VV_File writer(file.c_str(), true);
  // A window's command: the private folder's file is locked by no other program.
  ORVEX::Document_save door(
      platform::os::Run_inputs::none("a rendering in the program's private working folder, read back and removed"),
      ORVEX::Document_save::Waiting::never);
  if (!door.save(writer, record)) return {};
  std::optional<std::string> text = platform::os::read_file(file);
  platform::os::remove_file(file);
  return text ? *text : std::string();
}

std::vector<std::string> list_files(const std::string &folder, std::string_view extension) {
  std::vector<std::string> files;
  std::optional<std::vector<platform::os::Directory_entry>> entries = platform::os::list_directory(folder, true);
  if (!entries) return files;
  for (const platform::os::Directory_entry &entry : *entries) {
    if (entry.is_directory || entry.name.empty() || entry.name.front() == '.') continue;
    const std::string ext = fs::path(entry.name).extension().string();
    // The size test drops names without an extension or with a bare dot, and the dot is cut off
    // before comparing: "Field.VDN" matches the extension "vdn".
    if (ext.size() < 2 || !ORVEX::ascii::equal_ignoring_case(std::string_view(ext).substr(1), extension)) continue;
    files.push_back((fs::path(folder) / entry.name).string());
  }
  // Directory order is not fixed. The scenario generator numbers its scenarios in the order of
  // these lists, so sorting keeps the numbers the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> list_folders(const std::string &folder) {
  std::vector<std::string> folders;
  std::optional<std::vector<platform::os::Directory_entry>> entries = platform::os::list_directory(folder, false);
  if (!entries) return folders;
  for (const platform::os::Directory_entry &entry : *entries)
    if (entry.is_directory && !entry.is_link && !entry.name.empty() && entry.name.front() != '.')
      folders.push_back((fs::path(folder) / entry.name).string());
  std::sort(folders.begin(), folders.end());
  return folders;
}

std::string scenario_file_of_item(const std::string &folder, const std::string &item) {
  return Verdano::scenario_file_of_entry(fs::path(folder) / item).string();
}

Private_working_folder::Private_working_folder() : path(platform::os::make_private_directory()) {}
// Copying is deleted, so the tree is removed by one owner only. Names of files inside it must not
// be used after this object is gone.
Private_working_folder::~Private_working_folder() {
  if (path) platform::os::remove_tree(*path);
}

// A path that ends in a separator gives an empty name.
std::string file_name_of(const std::string &path) { return fs::path(path).filename().string(); }
// Only the last extension goes: "plot.1.vdn" gives "plot.1".
std::string stem_of(const std::string &path) { return fs::path(path).stem().string(); }

}  // namespace Kestrane
