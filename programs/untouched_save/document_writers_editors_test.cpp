// The editors' Save, Save/Close and Save as in the table over every writer
// of a document: the six editors of the two host forms, each on a small
// document of its kind written by hand (comment lines, a line without "=",
// a key given twice, relative names), each writer run as the user runs it:
// the window's buttons, its dialogs answered. The nine cells are written
// once, over the editor's description, for the three writers.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "VD_suite/forms/parameter_file_form.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/dialogs.h"
#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/untouched_save/document_writers.h"
#include "programs/untouched_save/editor_documents.h"
#include "programs/untouched_save/untouched_save.h"
#include "programs/untouched_save/window_dialogs_test_support.h"
#include "programs/untouched_save/writer_checks_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using document_writers::checked;
using document_writers::not_applicable;
using document_writers::put;
using document_writers::Writer_row;
using forms::Modal_result;
using untouched_save::Dialogs;
using untouched_save::reached_from;
using untouched_save::read;
using untouched_save::slashed;
using untouched_save::with_crlf;

// ---- The editors and their documents

// An editor open on a document, in its host form.
struct Opened {
  std::unique_ptr<untouched_save::Open_document> document;
  VD_suite::Tparameter_file_form *host = nullptr;  // the document's, never null
};
using Open = std::function<Opened(const fs::path &file, const fs::path &folder)>;
template <class Document>
Open open_in() {
  return [](const fs::path &file, const fs::path &folder) {
    auto document = std::make_unique<Document>(file, folder);
    VD_suite::Tparameter_file_form *host = &document->host_form;
    return Opened{std::move(document), host};
  };
}

// One editor of the table and a document of its kind.
struct Editor {
  const char *program;
  Open open;
  std::string document;  // its file name ("rainfed.vdn")
  std::string section;   // its primary section
  // Its lines after the description: relative names among them (the kinds
  // that declare none name a document they inherit from).
  std::string body;
  // The relative names' places as the outside reader keys them
  // ("output/report_format"), and the files they reach from the document's
  // folder ("/" between names) with their bytes.
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> reached;
  // A key the editor declares that the body gives twice, and the later
  // value (its first word, a caption may follow it).
  std::pair<std::string, std::string> twice;
  // "<name>/" beside the document belongs to it and goes along on Save as.
  bool own_folder;
  // Body lines of a document of this kind that names no file yet, each
  // entry holding its placeholder; empty where the kind has none.
  std::string placeholders;
};

// The comment lines and the line without "=" of every document.
const char *const own_lines[] = {"; written by hand", "# a hash comment", "; a semicolon comment",
                                 "bare line without equals"};

// The document: its own lines around a description given twice (the later
// one counts), the body, and a section of the user's own with a key given
// twice.
std::string document_text(const Editor &editor, const std::string &body) {
  return std::string(own_lines[0]) + "\n[" + editor.section + "]\ndescription=First name\n" + own_lines[1] + "\n" +
         own_lines[2] + "\n" + own_lines[3] + "\n\ndescription=Maize\n" + body + "[mine]\nkey=1.50\nkey=2.75\n";
}

fs::path own_folder_of(const fs::path &document) { return document.parent_path() / document.stem(); }

// The document's name with another name before its extension, in folder.
fs::path named(const Editor &editor, const fs::path &folder, const std::string &stem) {
  return folder / (stem + fs::path(editor.document).extension().string());
}

// The document in <base>/p/field, the files its names reach, its own folder
// where its kind has one, and files and a folder beside it that are not its
// own.
fs::path lay_out(const Editor &editor, const fs::path &base, bool crlf = false,
                 const std::optional<std::string> &text = std::nullopt) {
  const fs::path document = base / "p/field" / editor.document;
  const std::string written = text ? *text : document_text(editor, editor.body);
  put(document, crlf ? with_crlf(written) : written);
  for (const auto &[name, bytes] : editor.reached) put(document.parent_path() / name, bytes);
  if (editor.own_folder) {
    put(own_folder_of(document) / "notes.txt", "the document's notes\n");
    put(own_folder_of(document) / "Output/daily.ZEB", "the document's results\n");
  }
  put(document.parent_path() / "sibling.txt", "a file of the folder's own\n");
  put(document.parent_path() / "Other/daily.ZEB", "another document's results\n");
  return document;
}

// ---- The window's dialogs

// Yes to the questions of a Save as over a file or into a folder that holds
// files; any other message fails the cell.
Modal_result yes_to_save_as_questions(const forms::Dialog_request &request) {
  if (request.caption == "File already exists" || request.caption == "Folder holds files") return Modal_result::yes;
  ADD_FAILURE() << "unexpected message: \"" << request.text << "\" caption \"" << request.caption << "\"";
  return Modal_result::cancel;
}

// ---- The writers

enum class Writer { save, save_close, save_as };

// The row's writer run as the user runs it (target: the name a Save as is
// given): whether the document was saved, and for Save/Close the window
// closed.
bool run(Writer writer, const Opened &opened, Dialogs &dialogs, const fs::path &target) {
  switch (writer) {
    case Writer::save:
      return opened.host->save();
    case Writer::save_close:
      opened.host->button_save_close.click();
      return opened.host->modal_result() == Modal_result::ok;
    case Writer::save_as:
      dialogs.save_as = target;
      return opened.host->save_as();
  }
  return false;
}

// The file the writer writes: the document, or the Save as name, in another
// folder beside the document's (one that exists, as the user picks it in the
// dialog).
fs::path written_by(Writer writer, const Editor &editor, const fs::path &document) {
  if (writer != Writer::save_as) return document;
  const fs::path target = named(editor, document.parent_path().parent_path() / "other", "copy");
  fs::create_directories(target.parent_path());
  return target;
}

// ---- What the cells look at

// The values as the outside reader takes the file, keyed "section/key" (the
// lines without "=" left out: it refuses them, ours passes over them).
std::map<std::string, std::string> outside_values(const fs::path &file) {
  std::istringstream lines(read(file));
  std::string line, kept;
  while (std::getline(lines, line)) {
    const std::string bare = line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
    if (bare.empty() || bare.front() == '[' || bare.front() == ';' || bare.front() == '#' ||
        bare.find('=') != std::string::npos)
      kept += line + "\n";
  }
  const test_support::Temporary_folder scratch;
  const std::string copy = scratch.write("document", kept);
  const test_support::Configparser_values values = test_support::read_with_configparser(copy);
  EXPECT_EQ(values.status, 0) << file << ":\n" << read(file);
  return values.values;
}

// The value at the key ("section/key"), "(none)" without one.
std::string value_at(const std::map<std::string, std::string> &values, const std::string &key) {
  const auto found = values.find(key);
  return found == values.end() ? "(none)" : found->second;
}

// The description the outside reader takes from the file.
std::string description_in(const Editor &editor, const fs::path &file) {
  return value_at(outside_values(file), editor.section + "/description");
}

// The path is the folder or lies below it.
bool lies_in(const fs::path &path, const fs::path &folder) {
  const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

// The description the editor shows of the file, opened anew.
std::string description_read(const Editor &editor, const fs::path &file, const fs::path &folder) {
  Dialogs dialogs;
  const Opened opened = editor.open(file, folder);
  return opened.host->edit_description.text();
}

// Every entry below the folder by its relative name: a file's bytes, a
// link's text, a folder.
std::map<std::string, std::string> tree(const fs::path &root) {
  std::map<std::string, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), root).string();
    if (it->is_symlink())
      entries[name] = "link to " + fs::read_symlink(it->path()).string();
    else if (it->is_directory())
      entries[name] = "folder";
    else
      entries[name] = "file: " + read(it->path());
  }
  return entries;
}

// A file as it stands: its bytes, time and identity.
struct File_mark {
  std::string bytes;
  fs::file_time_type time;
  ino_t inode = 0;
  dev_t device = 0;
};
File_mark mark(const fs::path &file) {
  struct stat status {};
  EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
  return {read(file), fs::last_write_time(file), status.st_ino, status.st_dev};
}
void expect_kept(const File_mark &before, const fs::path &file, const std::string &what) {
  const File_mark now = mark(file);
  EXPECT_EQ(now.bytes, before.bytes) << what << ": the bytes of " << file;
  EXPECT_TRUE(now.time == before.time) << what << ": the time of " << file;
  EXPECT_TRUE(now.inode == before.inode && now.device == before.device) << what << ": " << file << " is another file";
}

// The folders of the installation the cells' editors are given: the suite
// (with its model), the programs' folders, their documentation, the model
// the scenario editor runs.
std::vector<fs::path> installation_folders(const fs::path &folder) {
  return {folder / "suite", folder / "program", folder / "programs", folder / "Documentation", folder / "no_model"};
}

// The placeholders of the suite's documents, each with a part that shows it
// in a value.
const std::pair<const char *, const char *> placeholder_texts[] = {{"no_format", "no_format.fmt"},
                                                                   {"no_options", "no_options.vd_output_options"},
                                                                   {"<Required", "<Required (This must be selected)>"}};

// The file names no folder of the installation (by a full name or a
// relative one), and each placeholder in it is the placeholder's text.
void expect_no_installation_path(const fs::path &file, const fs::path &folder) {
  const std::string text = read(file);
  EXPECT_EQ(text.find(folder.string()), std::string::npos) << "a full name of this machine in " << file << ":\n"
                                                           << text;
  for (const auto &[key, value] : outside_values(file)) {
    if (value.empty()) continue;
    for (const fs::path &installed : installation_folders(folder))
      EXPECT_FALSE(lies_in(reached_from(file.parent_path(), value), installed))
          << key << "=" << value << " names the installation's " << installed.filename();
    for (const auto &[part, placeholder] : placeholder_texts)
      if (value.find(part) != std::string::npos) {
        EXPECT_EQ(value, placeholder) << key;
      }
  }
}

// ---- The cells

// A changed save keeps the document's comment lines and its line without
// "=" in their order below their section, its CR LF line ends, and the
// later of a key given twice.
void own_lines_kept(const Editor &editor, Writer writer, const fs::path &folder) {
  const fs::path document = lay_out(editor, folder, true);
  const fs::path target = written_by(writer, editor, document);
  {
    Dialogs dialogs;
    const Opened opened = editor.open(document, folder);
    opened.host->edit_description.set_text("Wheat");
    ASSERT_TRUE(run(writer, opened, dialogs, target));
  }
  const std::string text = read(target);
  std::size_t at = text.find("[" + editor.section + "]\r\n");
  EXPECT_NE(at, std::string::npos) << text;
  EXPECT_NE(text.find(std::string(own_lines[0]) + "\r\n"), std::string::npos) << own_lines[0] << " lost:\n" << text;
  for (const char *line : {own_lines[1], own_lines[2], own_lines[3]}) {
    const std::size_t found = text.find(std::string(line) + "\r\n", at == std::string::npos ? 0 : at);
    EXPECT_NE(found, std::string::npos) << line << " lost or moved:\n" << text;
    if (found != std::string::npos) at = found;
  }
  std::size_t bare_line_ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++bare_line_ends;
  EXPECT_EQ(bare_line_ends, 0u) << "lines ended by LF alone:\n" << text;
  const auto values = outside_values(target);
  EXPECT_EQ(value_at(values, editor.section + "/description"), "Wheat");
  EXPECT_EQ(value_at(values, "mine/key"), "2.75");
  const std::string later = value_at(values, editor.twice.first);
  EXPECT_EQ(later.substr(0, later.find(' ')), editor.twice.second) << editor.twice.first;
  EXPECT_EQ(description_read(editor, target, folder), "Wheat");
}

// Save as into a sibling folder, a subfolder, the parent, a folder inside
// the document's own one, and a folder that holds files named as the
// document's names reach and as its own folder holds: every relative name
// reaches the same bytes from the new place, with the separator it was
// written with; the document's own folder goes along as the new name's own
// folder (never into itself, never over a file there, after a question that
// names a folder that holds files), and nothing else goes along or changes.
void other_folder(const Editor &editor, Writer writer, const fs::path &folder) {
  ASSERT_EQ(writer, Writer::save_as);
  const fs::path document = lay_out(editor, folder);
  const fs::path root = document.parent_path().parent_path();
  const std::string stem = document.stem().string();
  const auto values_before = outside_values(document);
  struct Target {
    const char *where;
    fs::path name;
  };
  const fs::path taken = named(editor, root / "taken", "moved");
  std::vector<Target> targets{{"a sibling folder", named(editor, root / "sibling", "moved")},
                              {"a subfolder", named(editor, root / "field/sub", "moved")},
                              {"the parent", named(editor, root, "moved")},
                              {"a folder holding files of the names", taken}};
  if (editor.own_folder)
    targets.push_back({"a folder inside its own", named(editor, own_folder_of(document) / "deeper", "moved")});
  // The taken folder holds other bytes under the names the document's
  // names reach beside it and in its own folder.
  bool taken_own_folder_holds_files = false;
  for (const auto &[name, bytes] : editor.reached) {
    if (name.find('/') == std::string::npos) put(root / "taken" / name, "MY OWN " + name + "\n");
    if (editor.own_folder && name.starts_with(stem + "/")) {
      put(own_folder_of(taken) / name.substr(stem.size() + 1), "MY OWN " + name + "\n");
      taken_own_folder_holds_files = true;
    }
  }
  for (const Target &target : targets) {
    SCOPED_TRACE(target.where);
    fs::create_directories(target.name.parent_path());
    Dialogs dialogs;
    dialogs.answer = yes_to_save_as_questions;
    std::map<std::string, std::string> before;
    {
      const Opened opened = editor.open(document, folder);
      // (The older host's opening keeps a backup of the document in its own folder.)
      before = tree(root);
      ASSERT_TRUE(run(writer, opened, dialogs, target.name));
    }
    const auto after = tree(root);
    // Nothing of before changed or went.
    for (const auto &[name, entry] : before) {
      EXPECT_TRUE(after.count(name) && after.at(name) == entry) << name << " changed or went";
    }
    // The new document and its own folder's copy, nothing else.
    const bool inside_own = editor.own_folder && lies_in(target.name, own_folder_of(document));
    const fs::path new_own = own_folder_of(target.name);
    for (const auto &[name, entry] : after) {
      if (before.count(name)) continue;
      const fs::path made = root / name;
      EXPECT_TRUE(made == target.name || (editor.own_folder && !inside_own && lies_in(made, new_own)))
          << name << " made beside the document saved";
    }
    if (editor.own_folder && !inside_own)
      for (const auto &[name, entry] : tree(own_folder_of(document))) {
        const std::string copy = fs::relative(new_own / name, root).string();
        EXPECT_TRUE(after.count(copy) && (before.count(copy) || after.at(copy) == entry))
            << name << " of the document's own folder not taken along";
      }
    const auto folder_questions = dialogs.captioned("Folder holds files");
    EXPECT_EQ(folder_questions.size(), taken_own_folder_holds_files && target.name == taken ? 1u : 0u);
    if (!folder_questions.empty()) {
      EXPECT_NE(folder_questions[0].text.find(new_own.string()), std::string::npos) << folder_questions[0].text;
    }
    // Every relative name reaches the same bytes, with its separator.
    const auto values_after = outside_values(target.name);
    for (const std::string &place : editor.names) {
      SCOPED_TRACE(place);
      ASSERT_TRUE(values_before.count(place)) << "the fixture names nothing at " << place;
      ASSERT_TRUE(values_after.count(place)) << "not saved";
      const std::string &was = values_before.at(place), &now = values_after.at(place);
      EXPECT_FALSE(fs::path(slashed(now)).is_absolute()) << now << ": a relative name made full";
      const fs::path reached = reached_from(target.name.parent_path(), now);
      EXPECT_TRUE(fs::is_regular_file(reached)) << now << " reaches nothing";
      if (fs::is_regular_file(reached)) {
        EXPECT_EQ(read(reached), read(reached_from(document.parent_path(), was))) << now << " reaches another file";
      }
      if (was.find('\\') != std::string::npos) {
        EXPECT_EQ(now.find('/'), std::string::npos) << now << ": written with another separator than " << was;
      }
      if (was.find('/') != std::string::npos) {
        EXPECT_EQ(now.find('\\'), std::string::npos) << now << ": written with another separator than " << was;
      }
    }
  }
}

// A save that changes nothing keeps the file's bytes, time and identity, for
// LF and CR LF documents. A Save as answered with the document's own name
// (the name its dialog offers) is such a save: asked first, naming the file.
void unchanged_kept(const Editor &editor, Writer writer, const fs::path &folder) {
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    const fs::path document = lay_out(editor, folder / (crlf ? "crlf" : "lf"), crlf);
    fs::last_write_time(document, fs::last_write_time(document) - std::chrono::hours(1));
    const File_mark before = mark(document);
    Dialogs dialogs;
    dialogs.answer = yes_to_save_as_questions;
    {
      const Opened opened = editor.open(document, folder);
      opened.document->touch_nothing();
      ASSERT_TRUE(run(writer, opened, dialogs, document));
    }
    expect_kept(before, document, "an untouched save");
    const auto asked = dialogs.captioned();
    ASSERT_EQ(asked.size(), writer == Writer::save_as ? 1u : 0u);
    if (!asked.empty()) {
      EXPECT_EQ(asked[0].caption, "File already exists");
      EXPECT_NE(asked[0].text.find(document.string()), std::string::npos) << asked[0].text;
    }
  }
}

// A link, a hard link and a FIFO planted at the fixed working name
// "<file>.saving" and at a working name of the door's pattern: the file
// saved is the document, a regular file, and nothing the plants name is
// written.
void planted_not_followed(const Editor &editor, Writer writer, const fs::path &folder) {
  enum class Plant { link, hard_link, fifo };
  for (const auto &[plant, what] : {std::pair{Plant::link, "a link"}, std::pair{Plant::hard_link, "a hard link"},
                                    std::pair{Plant::fifo, "a FIFO"}}) {
    SCOPED_TRACE(what);
    const fs::path base = folder / what;
    const fs::path document = lay_out(editor, base);
    const fs::path target = written_by(writer, editor, document);
    const fs::path victim = base / "victim.txt";
    put(victim, "MY FILE\n");
    for (const fs::path &working : {fs::path(target.string() + ".saving"),
                                    target.parent_path() / ("." + target.filename().string() + ".savingAAAAAA")}) {
      if (plant == Plant::link) fs::create_symlink(victim, working);
      if (plant == Plant::hard_link) fs::create_hard_link(victim, working);
      if (plant == Plant::fifo) {
        ASSERT_EQ(::mkfifo(working.c_str(), 0600), 0) << working;
      }
    }
    {
      Dialogs dialogs;
      const Opened opened = editor.open(document, folder);
      opened.host->edit_description.set_text("Planted");
      ASSERT_TRUE(run(writer, opened, dialogs, target));
    }
    EXPECT_EQ(read(victim), "MY FILE\n");
    EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular);
    EXPECT_EQ(description_in(editor, target), "Planted");
  }
}

// Another program replaced the file since the window read it, or another
// window of the editor saved it: the save asks, naming the file; Cancel
// keeps the other's file and the window's edit (Save/Close keeps the window
// open); Replace writes the window's document. For Save as: a Save as onto
// the document's own name, and the window's next save of the file a Save as
// wrote, once another program replaced it.
void changed_asked(const Editor &editor, Writer writer, const fs::path &folder) {
  const auto changed_by = [&](bool another_window, const fs::path &file) {
    if (another_window) {
      Dialogs dialogs;
      const Opened other = editor.open(file, folder);
      other.host->edit_description.set_text("From another window");
      EXPECT_TRUE(other.host->save());
    } else {
      put(file.string() + ".new", read(file) + "[another_program]\nnote=its own change\n");
      fs::rename(file.string() + ".new", file);
    }
    return read(file);
  };
  struct Case {
    const char *name;
    bool saved_as_first;  // a Save as, then a save of the file it wrote
    bool another_window;  // else another program
  };
  std::vector<Case> cases{{"the document read, another program", false, false},
                          {"the document read, another window", false, true}};
  if (writer == Writer::save_as) cases.push_back({"the file a Save as wrote, another program", true, false});
  int round = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path document = lay_out(editor, folder / std::to_string(++round));
    Dialogs dialogs;
    const Opened opened = editor.open(document, folder);
    fs::path changed = document;
    Writer again = writer;
    if (c.saved_as_first) {
      changed = written_by(writer, editor, document);
      ASSERT_TRUE(run(writer, opened, dialogs, changed));
      again = Writer::save;
    }
    const std::string other = changed_by(c.another_window, changed);
    opened.host->edit_description.set_text("From this window");
    for (const Modal_result answer : {Modal_result::cancel, Modal_result::yes}) {
      dialogs.seen.clear();
      dialogs.answer = [&](const forms::Dialog_request &request) {
        if (request.caption == "File already exists") return Modal_result::yes;
        EXPECT_EQ(request.caption, "File changed");
        EXPECT_EQ(request.buttons, forms::Message_buttons::replace_cancel);
        EXPECT_NE(request.text.find("The file " + changed.string() + " was changed since it was opened"),
                  std::string::npos)
            << request.text;
        return answer;
      };
      EXPECT_EQ(run(again, opened, dialogs, changed), answer == Modal_result::yes);
      EXPECT_EQ(dialogs.captioned("File changed").size(), 1u);
      if (answer == Modal_result::cancel) {
        EXPECT_EQ(read(changed), other) << "the other program's change replaced";
        EXPECT_EQ(opened.host->edit_description.text(), "From this window");
      }
    }
    EXPECT_EQ(description_in(editor, changed), "From this window");
  }
}

// Values with "#", ";", "=", a leading blank and a non-ASCII letter: each
// reads back as typed when the editor opens the file again, or the save is
// refused naming the entry and nothing is written.
void values_read_back(const Editor &editor, Writer writer, const fs::path &folder) {
  const char *const typed[] = {
      "a #b", "#start", "x ; y", "; first", "k=v", " leading blank", "Ma\xC3\xAFs \xC3\xA0 l'\xC5\x93il"};
  int round = 0;
  for (const char *value : typed) {
    SCOPED_TRACE(std::string("typed \"") + value + "\"");
    const fs::path document = lay_out(editor, folder / std::to_string(++round));
    const fs::path target = written_by(writer, editor, document);
    const std::string before = read(document);
    bool saved = false;
    Dialogs dialogs;
    dialogs.answer = [](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "Unable to save") << request.text;
      return Modal_result::abort;
    };
    {
      const Opened opened = editor.open(document, folder);
      opened.host->edit_description.set_text(value);
      saved = run(writer, opened, dialogs, target);
      if (!saved) {
        EXPECT_EQ(opened.host->edit_description.text(), value) << "the edit lost";
      }
    }
    if (saved) {
      EXPECT_EQ(description_read(editor, target, folder), value) << read(target);
      continue;
    }
    const auto refused = dialogs.captioned("Unable to save");
    ASSERT_EQ(refused.size(), 1u) << "neither saved nor refused";
    EXPECT_NE(refused[0].text.find("description"), std::string::npos) << refused[0].text;
    EXPECT_EQ(read(document), before);
    if (writer == Writer::save_as) {
      EXPECT_FALSE(fs::exists(target));
      EXPECT_FALSE(fs::exists(own_folder_of(target)));
    }
  }
}

// Another program holds the file: the save says "File in use" at once,
// naming the file, with Retry and Cancel; Cancel keeps the file as it was
// (a Save as: makes neither the file nor its own folder) and the window's
// edit; Retry once the other program let go saves.
void held_in_use(const Editor &editor, Writer writer, const fs::path &folder) {
  const fs::path document = lay_out(editor, folder);
  const fs::path target = written_by(writer, editor, document);
  // The lock the door takes: the file's, or for a file not yet made the
  // lock file beside it.
  const fs::path locked =
      fs::exists(target) ? target : target.parent_path() / ("." + target.filename().string() + ".lock");
  const std::string before = read(document);
  Dialogs dialogs;
  const Opened opened = editor.open(document, folder);
  opened.host->edit_description.set_text("Edited while held");
  const int status = test_support::with_holder(
      [&] {
        const int fd = ::open(locked.c_str(), O_RDWR | O_CREAT, 0644);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &let_go) {
        dialogs.answer = [&](const forms::Dialog_request &request) {
          EXPECT_EQ(request.caption, "File in use");
          EXPECT_EQ(request.buttons, forms::Message_buttons::retry_cancel);
          EXPECT_NE(request.text.find("The file " + target.string() + " is in use by another program"),
                    std::string::npos)
              << request.text;
          return Modal_result::cancel;
        };
        EXPECT_FALSE(run(writer, opened, dialogs, target));
        EXPECT_EQ(dialogs.captioned("File in use").size(), 1u);
        EXPECT_EQ(read(document), before);
        EXPECT_EQ(opened.host->edit_description.text(), "Edited while held");
        if (writer == Writer::save_as) {
          EXPECT_FALSE(fs::exists(target));
          EXPECT_FALSE(fs::exists(own_folder_of(target)));
          EXPECT_EQ(fs::path(opened.host->file_name()), document) << "the window left its document";
        }
        dialogs.answer = [&](const forms::Dialog_request &) {
          let_go();
          // Until the other program has let go (its lock taken and given back here).
          const int fd = ::open(locked.c_str(), O_RDWR);
          EXPECT_EQ(::flock(fd, LOCK_EX), 0);
          ::close(fd);
          return Modal_result::retry;
        };
        EXPECT_TRUE(run(writer, opened, dialogs, target));
      });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(description_in(editor, target), "Edited while held");
}

// Save, Save/Close: the file at the document's name is of another kind (the
// user opened the wrong one); the save asks, naming it, and No keeps it byte
// for byte. Save as: onto another document and onto a file the document
// names; each asked, naming it, and No keeps it, makes no folder for it and
// leaves the window on its document. A file where the new name's own folder
// goes is refused, naming it.
void target_taken(const Editor &editor, Writer writer, const fs::path &folder) {
  const std::string another_kind = "[management]\ndescription=Spring plan\n";
  if (writer != Writer::save_as) {
    const fs::path document = folder / "p/field" / editor.document;
    put(document, another_kind);
    Dialogs dialogs;
    dialogs.answer = [](const forms::Dialog_request &request) {
      return request.caption == "Replace the file?" ? Modal_result::no : Modal_result::ok;
    };
    const Opened opened = editor.open(document, folder);
    opened.host->edit_description.set_text("Wheat");
    EXPECT_FALSE(run(writer, opened, dialogs, document));
    const auto asked = dialogs.captioned("Replace the file?");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("The file " + document.string() + " is not a"), std::string::npos) << asked[0].text;
    EXPECT_EQ(read(document), another_kind);
    return;
  }
  const fs::path document = lay_out(editor, folder);
  ASSERT_FALSE(editor.reached.empty());
  for (const fs::path &taken : {named(editor, document.parent_path(), "another"),
                                reached_from(document.parent_path(), editor.reached[0].first)}) {
    SCOPED_TRACE(taken.filename().string());
    if (!fs::exists(taken)) put(taken, another_kind);
    const std::string before = read(taken);
    Dialogs dialogs;
    dialogs.answer = [](const forms::Dialog_request &) { return Modal_result::ok; };
    const Opened opened = editor.open(document, folder);
    EXPECT_FALSE(run(writer, opened, dialogs, taken));
    // A file of another kind and a file the document names are refused by
    // name, not offered for replacing.
    const auto refused = dialogs.captioned();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].caption, "Unable to save");
    EXPECT_NE(refused[0].text.find(taken.string()), std::string::npos) << refused[0].text;
    EXPECT_EQ(read(taken), before);
    EXPECT_FALSE(fs::exists(own_folder_of(taken)));
    EXPECT_EQ(fs::path(opened.host->file_name()), document);
  }
  {
    // A document of the kind that the document does not read: replaced only
    // after a question that names it; No keeps it.
    const fs::path sibling = named(editor, document.parent_path(), "sibling");
    put(sibling, read(document));
    Dialogs dialogs;
    dialogs.answer = [](const forms::Dialog_request &) { return Modal_result::no; };
    const Opened opened = editor.open(document, folder);
    EXPECT_FALSE(run(writer, opened, dialogs, sibling));
    const auto asked = dialogs.captioned("File already exists");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find(sibling.string()), std::string::npos) << asked[0].text;
    EXPECT_EQ(read(sibling), read(document));
    EXPECT_EQ(fs::path(opened.host->file_name()), document);
  }
  if (!editor.own_folder) return;
  // A file where the new name's own folder goes: refused, naming it.
  const fs::path target = named(editor, document.parent_path().parent_path() / "blocked", "moved");
  put(own_folder_of(target), "MY FILE\n");
  Dialogs dialogs;
  dialogs.answer = [](const forms::Dialog_request &) { return Modal_result::ok; };
  const Opened opened = editor.open(document, folder);
  EXPECT_FALSE(run(writer, opened, dialogs, target));
  const auto refused = dialogs.captioned();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].caption, "Unable to save");
  EXPECT_NE(refused[0].text.find(own_folder_of(target).string()), std::string::npos) << refused[0].text;
  EXPECT_EQ(read(own_folder_of(target)), "MY FILE\n");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(fs::path(opened.host->file_name()), document);
}

// With a suite installed: the first save of a new document, a Save as of
// the document (which writes every entry its kind declares), and a changed
// save of a document that holds placeholders name no folder of the
// installation, by a full name or a relative one; each placeholder stays
// its text.
void no_installation_path(const Editor &editor, Writer writer, const fs::path &folder) {
  put(folder / "suite/Verdano/Verdano_5", "#!/bin/sh\n");
  VD::Suite_Directory suite(
      ORVEX::OS::Directory_entry_name_concrete(folder / "suite", ORVEX::OS::entry_type_directory));
  struct Installed {
    ORVEX::OS_FS::Suite_directory *previous = ORVEX::OS_FS::suite_directory;
    ~Installed() { ORVEX::OS_FS::suite_directory = previous; }
  } installed;
  ORVEX::OS_FS::suite_directory = &suite;
  struct Case {
    const char *name;
    std::optional<std::string> text;  // none: a new document
    bool changed;
  };
  std::vector<Case> cases{{"a new document", std::nullopt, false}};
  // A Save as writes every entry the record declares.
  if (writer == Writer::save_as) cases.push_back({"an untouched document", document_text(editor, editor.body), false});
  if (!editor.placeholders.empty())
    cases.push_back({"a document with placeholders", document_text(editor, editor.placeholders), true});
  int round = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path document = c.text ? lay_out(editor, folder / std::to_string(++round), false, c.text)
                                     : folder / std::to_string(++round) / "p/field" / editor.document;
    const fs::path target = written_by(writer, editor, document);
    fs::create_directories(document.parent_path());
    const auto before = c.text ? outside_values(document) : std::map<std::string, std::string>();
    {
      Dialogs dialogs;
      const Opened opened = editor.open(document, folder);
      if (c.changed) opened.host->edit_description.set_text("Wheat");
      ASSERT_TRUE(run(writer, opened, dialogs, target));
    }
    expect_no_installation_path(target, folder);
    // And no placeholder went.
    const auto after = outside_values(target);
    for (const auto &[key, value] : before)
      for (const auto &[part, placeholder] : placeholder_texts)
        if (value == placeholder) {
          EXPECT_EQ(value_at(after, key), value) << key;
        }
  }
}

// ---- The rows

using Check = void (*)(const Editor &, Writer, const fs::path &);

std::vector<Editor> editors() {
  using namespace untouched_save;
  return {
      {"Ambrovel",
       open_in<Ambrovel_document>(),
       "rainfed.vdn",
       "scenario",
       "[parameter_filenames]\nsoil=..\\Soil\\loam.VD_soil\nweather_database=rainfed/Weather/valley.zeb\n"
       "[output]\nreport_format=local.fmt\n[weather_substitution]\nyear_offset=3\nyear_offset=7\n",
       {"parameter_filenames/soil", "parameter_filenames/weather_database", "output/report_format"},
       {{"local.fmt", "[format]\ndescription=Local\n"},
        {"../Soil/loam.VD_soil", "[soil]\ndescription=Loam\n"},
        {"rainfed/Weather/valley.zeb", "the valley's weather\n"}},
       {"weather_substitution/year_offset", "7"},
       true,
       "[parameter_filenames]\nsoil=<Required (This must be selected)>\n"
       "weather_database=<Required (This must be selected)>\n"
       "[output]\nreport_format=no_format.fmt\noptions=no_options.vd_output_options\n"},
      {"Cadrillon",
       open_in<Cadrillon_document>(),
       "maize.rot",
       "rotation",
       "end_year=2011\nend_year=2012\nyears=1\nsowing:count=1\n[sowing:1]\nID=maize "
       "sowing\nevent_synchronization=actual_date\n"
       "event_date=2002110\ncrop=maize.crp\nmanagement=..\\Plans\\maize.mgt\ndate=2002110\n",
       {"sowing:1/crop", "sowing:1/management"},
       {{"maize.crp", "[crop]\ndescription=Maize\n"}, {"../Plans/maize.mgt", "[management]\ndescription=Plan\n"}},
       {"rotation/end_year", "2012"},
       false,
       ""},
      {"Kestrane",
       open_in<Kestrane_document>(),
       "valley.vdp",
       "project",
       "type=Verdano\n[output]\nreport_format=local.FMT\n[recent]\nactive=valley/Scenarios/first.vdn\n"
       "[analysis]\nstatistical=false\nstatistical=true\n",
       {"output/report_format", "recent/active"},
       {{"local.FMT", "[format]\ndescription=Local\n"}, {"valley/Scenarios/first.vdn", "[scenario]\ndescription=A\n"}},
       {"analysis/statistical", "true"},
       true,
       ""},
      {"Sorrivane",
       open_in<Sorrivane_document>(),
       "plots.FMT",
       "format",
       "create_TDF=true\ncreate_TDF=false\n[inherit]\n0=base.FMT\n",
       {"inherit/0"},
       {{"base.FMT", "[format]\ndescription=Base format\n"}},
       {"format/create_TDF", "false"},
       true,
       ""},
      {"Brunnick",
       open_in<Brunnick_document>(),
       "loam.sil",
       "soil",
       "hydrologic_group=C\nhydrologic_group=A\n[inherit]\n0=base.sil\n",
       {"inherit/0"},
       {{"base.sil", "[soil]\ndescription=Base soil\n"}},
       {"soil/hydrologic_group", "A"},
       false,
       ""},
      {"Malquarrie",
       open_in<Malquarrie_document>(),
       "dairy.VD_biomatter",
       "manure",
       "carbon=30.000\ncarbon=42.000\nnitrogen=3.500\n[inherit]\n0=base.VD_biomatter\n",
       {"inherit/0"},
       {{"base.VD_biomatter", "[manure]\ndescription=Base manure\n"}},
       {"manure/carbon", "42.000"},
       false,
       ""},
  };
}

std::vector<Writer_row> editor_rows() {
  std::vector<Writer_row> rows;
  for (const Editor &editor : editors())
    for (const auto &[writer, name] : {std::pair{Writer::save, "Save"}, std::pair{Writer::save_close, "Save Close"},
                                       std::pair{Writer::save_as, "Save as"}}) {
      const auto cell = [&, writer = writer](Check check) {
        return checked([editor, writer, check](const fs::path &folder) { check(editor, writer, folder); });
      };
      rows.push_back(Writer_row{
          editor.program, name, cell(own_lines_kept),
          writer == Writer::save_as
              ? cell(other_folder)
              : not_applicable("this save writes the document back into the file it was read from, in its own "
                               "folder: no name is written from another folder (Save as is the row that does)"),
          cell(unchanged_kept), cell(planted_not_followed), cell(changed_asked), cell(values_read_back),
          cell(held_in_use), cell(target_taken), cell(no_installation_path)});
    }
  return rows;
}

const document_writers::Registration registered{editor_rows()};

}  // namespace
