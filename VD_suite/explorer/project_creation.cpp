#include "VD_suite/explorer/project_creation.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "VD_suite/explorer/vd_explorer_engine.h"
#include "orvex/application/simulation_paths.h"
#include "orvex/application/suite_directory.h"
#include "orvex/parameters/file_name_entries.h"
#include "platform/os/file_system.h"

namespace VD_suite {
namespace {

// For one of the two templates of the master simulation folder, the suite's
// own copy, <suite>/common/projects/<name>, from which scripts/install copies
// them (empty when no suite was found); none for any other folder.
std::optional<std::string> suite_copy_of_template(const std::string &source) {
  for (const char *name : {"skeleton", "example"}) {
    if (source != platform::os::native_path(in_master_simulation_folder(std::string("Projects/") + name))) continue;
    const ORVEX::OS_FS::Suite_directory *suite = ORVEX::OS_FS::suite_directory;
    if (!suite) return std::string();
    return platform::os::native_path(suite->common().c_str()) + "/projects/" + name;
  }
  return std::nullopt;
}

}  // namespace

std::string default_projects_folder() { return in_master_simulation_folder("Projects"); }
std::string skeleton_project_template() { return in_master_simulation_folder("Projects/skeleton"); }
std::string example_project_template() { return in_master_simulation_folder("Projects/example"); }

namespace {

// The first entry below the folder that a project cannot hold (neither a
// folder, a regular file nor a link), with what it is; links are copied as
// links and not followed.
std::optional<std::string> unfit_entry(const std::string &folder) {
  std::vector<std::string> pending{folder};
  while (!pending.empty()) {
    const std::string current = pending.back();
    pending.pop_back();
    const auto entries = platform::os::list_directory(current, false);
    if (!entries) continue;  // the copy names a folder it cannot read
    for (const platform::os::Directory_entry &entry : *entries) {
      const std::string path = current + "/" + entry.name;
      if (entry.is_link) continue;
      if (entry.is_directory) {
        pending.push_back(path);
        continue;
      }
      const int type = platform::os::entry_type(path);
      if (type != 8 && type != 0) return path + " is " + platform::os::entry_kind_text(type);
    }
  }
  return std::nullopt;
}

// A relative link of the template, to be written anew in the project so
// that it reaches the entry it reaches from the template.
struct Relinked {
  std::string link;  // below the template, "/" separated
  std::string text;  // its new text
};

// Where a relative text leads from the folder, taken lexically, without a
// trailing separator.
std::filesystem::path lexically_reached(const std::string &folder, const std::string &text) {
  std::filesystem::path reached = (std::filesystem::path(folder) / text).lexically_normal();
  if (reached.filename().empty() && reached.has_relative_path()) reached = reached.parent_path();
  return reached;
}

// A link's text that ends in "." or ".." (a folder above the link's own),
// written instead to end in that folder's name, one step further up and
// back down ("../.." from t/a/b as "../../../t"): the re-basing does not take
// a name that ends in a dot for the folder itself. Any other text as it is.
std::string ending_in_a_name(const std::string &folder, const std::string &text) {
  const std::filesystem::path last = std::filesystem::path(text).filename();
  if (last != "." && last != "..") return text;
  const std::filesystem::path reached = lexically_reached(folder, text);
  if (reached.filename().empty()) return text;  // the root has no name
  return (std::filesystem::path(text) / ".." / reached.filename()).string();
}

// The relative links below the template (links are not followed) whose
// text must change for the copy in the project folder to reach what the
// template's link reaches: a link's text is a name in its folder, re-based
// as a document's names are (an entry of the template, or the template
// itself, is reached in the project's copy, as the copy takes every entry;
// any other entry by a relative text from the project's folder). A link by
// full name, and one that reaches nothing, stay as they are. Both folders
// are given by their real (canonical) paths.
std::vector<Relinked> relinked_entries(const std::string &source, const std::string &target) {
  ORVEX::Folder_copy copy{source, target, {source}};
  std::vector<std::string> links;  // below the template
  std::vector<std::string> pending{""};
  while (!pending.empty()) {
    const std::string below = pending.back();
    pending.pop_back();
    const auto entries = platform::os::list_directory(below.empty() ? source : source + "/" + below, false);
    if (!entries) continue;
    for (const platform::os::Directory_entry &entry : *entries) {
      const std::string inside = below.empty() ? entry.name : below + "/" + entry.name;
      copy.copied.insert(source + "/" + inside);
      if (entry.is_link)
        links.push_back(inside);
      else if (entry.is_directory)
        pending.push_back(inside);
    }
  }
  std::vector<Relinked> relinked;
  for (const std::string &link : links) {
    std::error_code error;
    const std::string text = std::filesystem::read_symlink(source + "/" + link, error).string();
    if (error || text.empty()) continue;
    const std::string below = std::filesystem::path(link).parent_path().string();
    const std::string from = below.empty() ? source : source + "/" + below;
    const std::string to = below.empty() ? target : target + "/" + below;
    const std::string rebased = ORVEX::rebased_name(ending_in_a_name(from, text), from, to, copy, '/');
    // A text that already reaches the place from the project stays as written.
    if (lexically_reached(to, rebased) != lexically_reached(to, text)) relinked.push_back({link, rebased});
  }
  return relinked;
}

// Writes each link anew in the project folder, the project's own copy that
// nothing else uses yet. False, with the link, when one cannot be.
bool relink(const std::string &target, const std::vector<Relinked> &relinked, std::string &failed) {
  for (const Relinked &entry : relinked) {
    const std::string link = target + "/" + entry.link;
    if (!platform::os::remove_file(link) || !platform::os::make_link(entry.text, link, true)) {
      failed = link;
      return false;
    }
  }
  return true;
}

}  // namespace

std::string project_folder_path(const std::string &projects_folder, const std::string &name) {
  std::string folder = platform::os::native_path(projects_folder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/" + name;
}

std::optional<Creation_message> create_project(const std::string &projects_folder, const std::string &name,
                                               const std::string &template_folder) {
  const std::string unable = "Unable to create project";
  if (name.empty()) return Creation_message{"Project name required", "A name must be entered to create a project."};
  if (!is_plain_name(name))
    return Creation_message{"Project name required",
                            "The project name \"" + name +
                                "\" is not a folder name: enter one name without \"/\" or \"\\\", other than \".\" "
                                "and \"..\"."};
  if (projects_folder.empty()) return Creation_message{unable, "A projects folder must be chosen to create a project."};
  std::string source =
      platform::os::native_path(template_folder.empty() ? skeleton_project_template() : template_folder);
  // A master simulation folder named after the install has no templates yet:
  // the suite's own copy serves (nothing is put into the projects folder).
  if (!platform::os::exists(source) && !platform::os::is_symbolic_link(source))
    if (const std::optional<std::string> copy = suite_copy_of_template(source)) {
      if (copy->empty() || platform::os::entry_type(*copy) != 4)
        return Creation_message{unable, "The project template " + source +
                                            " does not exist, nor does the suite's own copy " +
                                            (copy->empty() ? std::string("(no installed suite was found)") : *copy) +
                                            ": run scripts/install to put the templates in place."};
      source = *copy;
    }
  const int source_type = platform::os::entry_type(source);
  if (source_type == 0) return Creation_message{unable, "The project template " + source + " does not exist."};
  if (source_type != 4)
    return Creation_message{unable, "The project template " + source + " is not a folder: it is " +
                                        platform::os::entry_kind_text(source_type) + "."};
  const std::string target = project_folder_path(projects_folder, name);
  if (platform::os::exists(target) || platform::os::is_symbolic_link(target))
    return Creation_message{unable, "A project with this name already exists in the target directory."};
  // A copy into the template itself would descend into its own output.
  const std::optional<std::string> source_real = platform::os::real_path(source);
  const std::optional<std::string> target_real = platform::os::real_path_ahead(target);
  if (source_real && target_real &&
      (*target_real == *source_real || target_real->rfind(*source_real + "/", 0) == 0 || *source_real == "/"))
    return Creation_message{unable, "The project template " + source + " holds the new project folder " + target +
                                        ": choose another template or projects folder."};
  if (const std::optional<std::string> unfit = unfit_entry(source))
    return Creation_message{
        unable, "The project template " + source + " cannot be copied: " + *unfit + ", which a project cannot hold."};
  // The template's relative links, as they must read in the project: found
  // before anything is made, so that what the copy makes is not taken for an
  // entry the template's link reached.
  const std::string copied_from = source_real.value_or(source);
  const std::vector<Relinked> relinked =
      target_real ? relinked_entries(copied_from, *target_real) : std::vector<Relinked>{};
  const std::string projects = platform::os::native_path(projects_folder);
  if (!projects.empty() && !platform::os::make_directories(projects)) {
    const std::string cause = platform::os::last_failure().text;
    return Creation_message{unable, "The projects folder " + projects + " cannot be made: " + cause + "."};
  }
  if (!platform::os::make_directory(target)) {
    const std::string cause = platform::os::last_failure().text;
    return Creation_message{unable, "The project folder " + target + " cannot be made: " + cause + "."};
  }
  // A template that is a link is copied as the folder it names.
  if (!platform::os::copy_tree(copied_from, target, false)) {
    const std::string cause = platform::os::last_failure().text;
    platform::os::remove_tree(target);
    return Creation_message{unable,
                            "The project template " + source + " cannot be copied to " + target + ": " + cause + "."};
  }
  if (std::string link; !relink(target, relinked, link)) {
    const std::string cause = platform::os::last_failure().text;
    platform::os::remove_tree(target);
    return Creation_message{unable, "The project template " + source + " cannot be copied to " + target +
                                        ": its link " + link + " cannot be written anew: " + cause + "."};
  }
  return std::nullopt;
}

}  // namespace VD_suite
