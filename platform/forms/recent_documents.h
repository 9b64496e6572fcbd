#pragma once
// The desktop's list of recently used documents (the freedesktop
// "recently-used.xbel" in $XDG_DATA_HOME, else ~/.local/share), which file
// managers and open dialogs show.

#include <string>
#include <vector>

namespace platform::forms {

// Adds the file (an absolute path) as used now by the application, or marks
// an entry already there as used again; other entries stay as they are. The
// list is replaced only when written whole. False when it cannot be read as
// a list or cannot be written.
bool add_recent_document(const std::string &path, const std::string &application, const std::string &mime_type);

// Where the list lives.
std::string recent_documents_file();

// The local files of the list, the one used last first (by the bookmarks'
// "visited", else "modified" stamps; equal stamps in the list's order); web
// and other addresses are left out. Nothing for a missing or damaged list.
std::vector<std::string> recent_documents();
// The same of a list's text.
std::vector<std::string> recent_documents_in(const std::string &list_text);

}  // namespace platform::forms
