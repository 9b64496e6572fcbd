#pragma once
// The programs as a user meets them, run case by case: each case has a folder
// of its own with the working folder w/ (the documents), the user's home
// home/ and log/ (standard error and screenshots). A case can damage one of
// the files a program reads, run the program (as the unprivileged user nobody
// on a copy of it, where permissions are the point), and compare every entry
// of w/ and home/ before and after.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace robustness {

namespace fs = std::filesystem;

// The user nobody and its group, whom the permissions of a case bind.
constexpr uid_t nobody = 65534;

// How a file a program reads is given.
enum class Form {
  as_given,
  missing,
  empty,
  folder,
  FIFO,
  device,
  other_kind,  // the bytes of a picture
  cut_in_half,
  flipped,    // every 37th byte flipped
  NUL_byte,   // a NUL byte after the first line
  long_line,  // a line of 10 MB after the first line
  non_ASCII,  // the working folder and the document under a name with blanks and accents
  dot_dot,    // the document through an a/../ path
  read_only,  // its folder may not be written, the program runs as nobody
  home_unwritable,
};

inline const char *name_of(Form form) {
  switch (form) {
    case Form::as_given:
      return "as_given";
    case Form::missing:
      return "missing";
    case Form::empty:
      return "empty";
    case Form::folder:
      return "folder";
    case Form::FIFO:
      return "FIFO";
    case Form::device:
      return "device";
    case Form::other_kind:
      return "other_kind";
    case Form::cut_in_half:
      return "cut_in_half";
    case Form::flipped:
      return "flipped";
    case Form::NUL_byte:
      return "NUL_byte";
    case Form::long_line:
      return "long_line";
    case Form::non_ASCII:
      return "non_ASCII";
    case Form::dot_dot:
      return "dot_dot";
    case Form::read_only:
      return "read_only";
    case Form::home_unwritable:
      return "home_unwritable";
  }
  return "?";
}

// True for the forms that change a file's bytes (none of a folder's).
inline bool changes_bytes(Form form) {
  return form == Form::empty || form == Form::cut_in_half || form == Form::flipped || form == Form::NUL_byte ||
         form == Form::long_line || form == Form::folder;
}

// What the program does with a file, and where it lies.
struct Program {
  std::string name;
  std::string binary;
  bool graphical = false;
  std::string document = {};                         // below w/; empty when it takes none
  std::vector<std::string> before = {}, after = {};  // the words around the document
  std::vector<std::string> beside = {};              // files it reads beside the document: "w/…" or "home/…"
  std::function<void(const fs::path &w, const fs::path &home)> setup = {};
  int status = 0;                 // the exit status of the run as set up
  bool document_required = true;  // false where a missing document is a new one
  bool document_is_folder = false;
  bool takes_a_folder = false;  // a folder in the document's place is a document too
  // What a failed run makes all the same, as the program is defined: the
  // folder of the document's name (without its extension) and these below it.
  std::vector<std::string> made_on_failure = {};
  bool takes_other_words = false;  // words that name no document are passed over, as its command line is defined
  // What it works on lies in the home folder (set up there): in an emptied
  // home it has nothing to work on, and fails saying so.
  bool works_on_home_files = false;
};

struct Outcome {
  int status = -1;  // 124 when it had to be stopped, 128 and more for a signal
  std::string errors;
};

// One case's folders. The root may be entered by nobody; log/ written by it.
class Case {
public:
  test_support::Temporary_folder folder;
  fs::path root = folder.path(), w = root / "w", home = root / "home", log = root / "log";

  Case() {
    fs::permissions(root, fs::perms(0755));
    fs::create_directories(w);
    fs::create_directories(home);
    fs::create_directories(log);
    fs::permissions(log, fs::perms(0777));
  }

  // The program's words: the document (an absolute path) between its words,
  // and a screenshot for a graphical program.
  std::vector<std::string> words(const Program &program, const std::string &document) const {
    std::vector<std::string> words = program.before;
    if (!document.empty()) words.push_back(document);
    words.insert(words.end(), program.after.begin(), program.after.end());
    if (program.graphical) {
      words.push_back("--screenshot");
      words.push_back((log / "s.png").string());
    }
    return words;
  }

  // The program under timeout in w/, offscreen, with home/ as the user's
  // home; as nobody it runs a copy of itself in bin/.
  Outcome run(const std::string &binary, const std::vector<std::string> &words, bool as_nobody = false,
              const fs::path &working_folder = {}) const {
    std::vector<std::string> argv{"timeout", "-k", "5", "30"};
    std::string program = binary;
    if (as_nobody) {
      fs::create_directories(root / "bin");
      program = (root / "bin" / fs::path(binary).filename()).string();
      fs::copy_file(binary, program, fs::copy_options::skip_existing);
      const std::vector<std::string> unprivileged = test_support::as_unprivileged_user();
      argv.insert(argv.end(), unprivileged.begin(), unprivileged.end());
    }
    argv.insert(argv.end(), {"env", "-u", "XDG_CONFIG_HOME", "-u", "XDG_DATA_HOME", "-u", "XDG_CACHE_HOME", "-u",
                             "XDG_STATE_HOME", "HOME=" + home.string(), "QT_QPA_PLATFORM=offscreen", program});
    argv.insert(argv.end(), words.begin(), words.end());
    const std::string errors = (log / "errors.txt").string();
    Outcome outcome;
    outcome.status = test_support::run_program(argv, {false, errors},
                                               (working_folder.empty() ? w : working_folder).string(), "/dev/null")
                         .status;
    outcome.errors = test_support::read_file(errors).value_or("");
    return outcome;
  }

  // Every entry of w/ and home/ (or of the given folders), by its name below
  // the case's folder: kind, mode, bytes.
  std::map<std::string, std::string> snapshot(const std::vector<fs::path> &folders = {}) const {
    std::map<std::string, std::string> entries;
    for (const fs::path &top : folders.empty() ? std::vector<fs::path>{w, home} : folders) {
      std::error_code error;
      for (auto it = fs::recursive_directory_iterator(top, error); !error && it != fs::recursive_directory_iterator();
           it.increment(error)) {
        struct stat st;
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        std::string text = std::to_string(st.st_mode);
        if (S_ISREG(st.st_mode))
          text += ":" + std::to_string(std::hash<std::string>()(test_support::read_file(it->path()).value_or("")));
        if (S_ISLNK(st.st_mode)) text += ":" + fs::read_symlink(it->path()).string();
        entries[fs::relative(it->path(), root).string()] = text;
      }
    }
    return entries;
  }

  // The snapshot after a failed run on the document, less what the program
  // makes all the same.
  std::map<std::string, std::string> after_failure(const Program &program, const fs::path &document,
                                                   const std::map<std::string, std::string> &before) const {
    auto after = snapshot();
    for (const std::string &made : program.made_on_failure) {
      const std::string name =
          fs::relative(fs::path(document).replace_extension() / made, root).lexically_normal().string();
      const std::string entry = name.ends_with('/') ? name.substr(0, name.size() - 1) : name;
      if (!before.contains(entry)) after.erase(entry);
    }
    return after;
  }
};

inline std::string bytes_of(const fs::path &file) { return test_support::read_file(file).value_or(""); }
inline void write_bytes(const fs::path &file, const std::string &bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives the file in the form (its folder made where missing); false with the
// cause when the system does not permit it (a device where mknod is not).
inline bool give(const fs::path &file, Form form, std::string &refused) {
  const std::string bytes = fs::is_regular_file(file) ? bytes_of(file) : std::string();
  const std::size_t first_line =
      std::min(bytes.size(), bytes.find('\n') == std::string::npos ? bytes.size() / 2 : bytes.find('\n') + 1);
  std::error_code error;
  if (form != Form::missing) fs::create_directories(file.parent_path(), error);
  switch (form) {
    case Form::missing:
      fs::remove_all(file, error);
      break;
    case Form::empty:
      write_bytes(file, "");
      break;
    case Form::folder:
      fs::remove_all(file, error);
      fs::create_directories(file);
      break;
    case Form::FIFO:
      fs::remove_all(file, error);
      ::mkfifo(file.c_str(), 0644);
      break;
    case Form::device:
      fs::remove_all(file, error);
      // A device that reads like /dev/null.
      if (::mknod(file.c_str(), S_IFCHR | 0644, ::makedev(1, 3)) != 0) {
        refused = "mknod: " + std::generic_category().message(errno);
        return errno != EPERM;  // only a system that permits no device skips the case
      }
      break;
    case Form::other_kind:
      if (fs::is_directory(file)) fs::remove_all(file, error);
      write_bytes(file,
                  std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89", 33));
      break;
    case Form::cut_in_half:
      write_bytes(file, bytes.substr(0, bytes.size() / 2));
      break;
    case Form::flipped: {
      std::string flipped = bytes;
      for (std::size_t i = 11; i < flipped.size(); i += 37) flipped[i] = static_cast<char>(flipped[i] ^ 0xA5);
      write_bytes(file, flipped);
      break;
    }
    case Form::NUL_byte:
      write_bytes(file, bytes.substr(0, first_line) + std::string(1, '\0') + bytes.substr(first_line));
      break;
    case Form::long_line:
      write_bytes(file, bytes.substr(0, first_line) + std::string(10u << 20, 'x') + "\n" + bytes.substr(first_line));
      break;
    case Form::read_only:
      fs::permissions(file.parent_path(), fs::perms(0555));
      break;
    default:
      break;
  }
  return true;
}

}  // namespace robustness
