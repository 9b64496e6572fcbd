#pragma once
// Making a project: a copy of a template project folder under a new name in
// the projects folder.

#include <optional>
#include <string>

namespace VD_suite {

// The default projects folder, Projects of the master simulation folder
// (see master_simulation_folder), and in it the default template (the empty
// project structure) "skeleton" and the example project "example" that the
// suite's install puts there.
std::string default_projects_folder();
std::string skeleton_project_template();
std::string example_project_template();

struct Creation_message {
  std::string caption;
  std::string text;
};

// The full path of <projects folder>/<name>.
std::string project_folder_path(const std::string &projects_folder, const std::string &name);

// Copies the template folder (the skeleton when empty) with all it holds as
// <projects folder>/<name>, making the projects folder when missing.
// Links are copied as links; a relative one is written anew where needed so
// that it reaches from the project what it reaches from the template (an
// entry of the template: the project's copy of it; another entry: that
// entry, by a relative text). A link by full name, and one that reaches
// nothing, stay as they are.
// The master simulation folder's skeleton or example, when it is not there,
// is taken from the suite's own copy (common/projects/<name>).
// Refused, with the message to show, for an empty name or one that is not one
// plain name, no projects folder, a missing template, an existing target and
// a template that is or holds the target, is no folder (said so) or holds an
// entry a project cannot hold (a FIFO, a device or a socket: named with what
// it is); a template that is a link to a folder is that folder. A copy that
// fails is removed again, and its message says which folder and why. None
// when the project was made.
std::optional<Creation_message> create_project(const std::string &projects_folder, const std::string &name,
                                               const std::string &template_folder);

}  // namespace VD_suite
