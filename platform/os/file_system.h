#pragma once
// File and folder operations of the platform. Paths are narrow byte strings
// handed to the system unchanged, after `native_path`: '\' and '/' both
// separate, a drive "X:" maps to $VD_DRIVE_X ("C:" defaults to the home
// folder), and a path that does not exist as written is resolved component by
// component without regard to (ASCII) letter case. A folder read for such a
// lookup is read once: its names are kept, brought up to date by the
// system's notices of every name made, removed or renamed in it since, so
// that a new name in a folder looked in before costs no listing of it (where
// the system gives no such notices, each lookup reads the folder).

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::os {

std::string native_path(std::string_view path);
// Folder listings read once for a group of lookups made together (a file and
// the lock file beside it, say): native_path through them reads each folder
// at most once, as it stood when first read.
class Folder_listings {
  std::map<std::string, std::vector<std::string>, std::less<>> listed;
  friend std::string native_path(std::string_view path, Folder_listings &listings);
};
std::string native_path(std::string_view path, Folder_listings &listings);
// The name a writer makes or replaces: as native_path, except that the last
// name is kept as written unless a file of exactly that name exists, so that
// a new output never takes a file whose name differs only in letter case
// (the folders on the way are still found without regard to case).
std::string output_path(std::string_view path);
// How many times this process has read a folder's entries to look up or
// clear names (native_path, output_path, remove_files_beside and those
// built on them): for tests that bound the listings an operation costs.
std::uint64_t folder_listings_read();

// Entry type: the file mode's type bits shifted right by 12 (4 directory,
// 8 regular file, 10 symbolic link with lstat); 0 when missing. With size
// given, the entry's size is put there (as file_size tells it).
int entry_type(const std::string &path, std::uint64_t *size = nullptr);
// The type of the entry itself, as lstat tells it: 10 for a symbolic link,
// whatever it names; 0 when missing.
int own_entry_type(const std::string &path);
// What an entry of that type is, for messages: "a folder", "a regular file",
// "a symbolic link", "a FIFO", "a device", "a socket"; "neither a folder nor
// a file" for another type.
std::string entry_kind_text(int type);
bool exists(const std::string &path);
// Whether a writer's output would replace an entry there: an entry of
// exactly the name output_path gives (a link counts, whatever it names; a
// file whose name differs only in letter case does not).
bool output_taken(const std::string &path);
// exists for each path, reading each folder at most once.
std::vector<bool> exist_all(const std::vector<std::string> &paths);
bool is_symbolic_link(const std::string &path);
// Whether this process may read (and, with write, also write) the entry.
bool can_access(const std::string &path, bool write);
std::optional<std::uint64_t> file_size(const std::string &path);

struct Local_time {
  int year = 0;
  int day_of_year = 0;  // 1 .. 366
  int hour = 0;
  int minute = 0;
  int second = 0;
};
std::optional<Local_time> modification_time(const std::string &path);
// Current local time.
Local_time local_now();

// Why an operation failed: the system's error number and a text that says it
// ("Is a directory", "not a regular file: a FIFO").
struct Failure_cause {
  int code = 0;
  std::string text;
};
// The error number of the last failed operation of this thread, and its cause.
// No function of this layer throws: each failure is its result and this cause.
int last_error();
Failure_cause last_failure();
// The system's text for an error number.
std::string error_text(int code);
// "cannot <operation> <path>: <cause>", the cause being last_failure's.
std::string failure_message(std::string_view operation, const std::string &path);

// Why a file cannot be used, found through native_path as its readers and
// writers find it; none when it can. The cause is also last_failure's. Neither
// makes, changes nor waits on a file.
// An input must be a regular file (or a link to one) this process may read:
// "No such file or directory", "Is a directory", "not a regular file: a FIFO",
// "Permission denied".
std::optional<std::string> probe_input(const std::string &path);
// An output is an existing regular file this process may write, or a new
// name in a folder that can take it: "cannot write in the folder F: No such
// file or directory", with F as the path gives it.
std::optional<std::string> probe_output(const std::string &path);

bool make_directory(const std::string &path);
// Makes the folder and every missing folder above it. False with the cause
// of the step that failed ("Permission denied", "a file of that name is in
// its place"), and that step's folder, as the path gives it, in `failed`.
bool make_directories(const std::string &path, std::string *failed = nullptr);
bool make_link(const std::string &target, const std::string &link, bool symbolic);
// Removes one file or link (never what a link points to).
bool remove_file(const std::string &path);
// Removes one empty folder.
bool remove_directory(const std::string &path);
// Removes a file, link or whole folder tree; never follows a link.
bool remove_tree(const std::string &path);
bool rename_entry(const std::string &old_path, const std::string &new_path);
// Gives `destination` the permission bits of `source`.
bool copy_permissions(const std::string &source, const std::string &destination);
// The permission bits of a new file: 0666 less the umask.
unsigned new_file_mode();
// The permission bits of a new program (a file that may be run): 0777 less the umask.
unsigned new_program_mode();
// Whether this process may make entries in the folder.
bool folder_is_writable(const std::string &path);
// Gives the file the permission bits of a new file.
bool set_new_file_permissions(const std::string &path);

bool copy_file(const std::string &source, const std::string &destination, bool fail_if_exists);
// Copies a folder tree to `destination` (made when missing; links are copied
// as links, existing files are replaced unless keep_existing).
bool copy_tree(const std::string &source, const std::string &destination, bool keep_existing = false);
// Moves without a shell: a rename, or a copy and a delete across file
// systems. An existing destination file is replaced.
bool move_entry(const std::string &source, const std::string &destination);

struct Directory_entry {
  std::string name;
  bool is_directory = false;  // a folder, or a link to one unless listed with links unfollowed
  bool is_link = false;
};
// Entries of a folder other than "." and ".."; none when it cannot be read.
std::optional<std::vector<Directory_entry>> list_directory(const std::string &path, bool follow_links);

std::optional<std::string> current_directory();
bool change_directory(const std::string &path);
// Canonical absolute form of an existing path.
std::optional<std::string> real_path(const std::string &path);
// Canonical absolute form of a path whose last components may not exist yet:
// the existing part resolved, the rest appended in normal form.
std::optional<std::string> real_path_ahead(const std::string &path);

// Whole contents of a regular file; none when it cannot be read or is a
// folder, a FIFO, a device or a socket (never waits for a writer).
std::optional<std::string> read_file(const std::string &path);
// Opens an existing file for a reader only when it is a regular file: a
// folder, FIFO, device or socket is refused without waiting on it, and so is a
// file longer than `max_size` bytes. False with the cause (last_failure:
// "Is a directory", "not a regular file: a FIFO", "is larger than N bytes")
// otherwise. The fstream form also opens for writing when `mode` asks.
constexpr std::uint64_t no_size_limit = ~std::uint64_t{0};
bool open_regular(const std::string &path, std::ifstream &stream, std::ios::openmode mode = std::ios::binary,
                  std::uint64_t max_size = no_size_limit);
bool open_regular(const std::string &path, std::fstream &stream, std::ios::openmode mode);
// Opens a file for a writer, made (0666 less the umask) when missing and
// emptied otherwise; a folder, FIFO or device is refused without waiting on
// it. False with the cause otherwise; a folder that cannot take the new file
// (missing, no folder, not writable) is named as the path gives it:
// "cannot write in the folder F: Permission denied".
bool open_for_writing(const std::string &path, std::ofstream &stream, std::ios::openmode mode = std::ios::binary);
// Whether the path names a regular file, or a link to one; false with the
// cause otherwise (a missing file, a folder, a FIFO, a device).
bool is_regular_file(const std::string &path);
// Whether two paths name the same existing file (device and inode).
bool same_file(const std::string &a, const std::string &b);
// Replaces a file's contents; false when it cannot be written or is no
// regular file.
bool write_file(const std::string &path, const std::string &contents);
// Writes the contents to a new regular file at `path` (taken as the system
// names it), made with the permission bits a new file gets under the umask
// (0666 less it; 0777 less it for a program); never an entry already at the
// name, nor through a link. On failure nothing new is left at the name and
// the cause is kept (EEXIST when an entry is there, which stays untouched).
bool write_new_file(const std::string &path, std::string_view contents, bool program);
// A new empty file (mode 0600) at exactly `name`, as the system names it
// (no case folding, no listing of its folder), made exclusively: a file,
// link or FIFO left at the name is removed first (a link is never
// followed); a folder there stays, and the cause is kept.
bool make_file_at(const std::string &name);
// A new empty file (mode 0600) beside `path`, in the same folder, under a
// hidden unique name `.NAME.XXXXXX` (`.NAME.<tag>XXXXXX` with a tag, so
// that only its maker names such files); its name, or none. A NAME too long
// for the folder to take the whole is cut to fit (at a UTF-8 character's
// start) and followed by "~" and eight hexadecimal digits of its hash.
std::optional<std::string> make_file_beside(const std::string &path, std::string_view tag = {});
// Removes the regular files `.NAME.<tag>XXXXXX` beside `path` that
// make_file_beside made with that tag (six characters after the tag, NAME
// cut as make_file_beside cuts it; links, folders and other names are
// left); how many went.
int remove_files_beside(const std::string &path, std::string_view tag);
// Writes the contents to a new file beside `path` and renames it over `path`
// once complete: an old file stays untouched unless the new one is whole. A
// new file gets the permission bits 0666 less the umask, a replaced one keeps
// its own.
bool replace_file(const std::string &path, const std::string &contents);
// Renames a complete working file (made by make_file_beside) over `path`:
// a new file gets the permission bits 0666 less the umask, a replaced one
// keeps its own; a target that exists and is no regular file (a FIFO, a
// device, a folder) is never renamed over but refused. On failure the
// working file is removed and the cause kept.
bool put_in_place(const std::string &working, const std::string &path);
// Whether two regular files hold the same bytes, compared block by block
// (neither is read whole; files of other sizes are not read at all). False
// when either is missing or no regular file (a folder, FIFO or device is
// never waited on), with the cause.
bool same_contents(const std::string &a, const std::string &b);
// A writer's "nothing to write": whether the name is itself a regular file
// (not a link, whatever it names) holding exactly these bytes, compared
// block by block as same_contents compares; a file of another size is not
// read. False when it is missing, a link or no regular file (never waited
// on), with the cause.
bool holds_bytes(const std::string &path, std::string_view bytes);
// What a writer's put in place did: its file went in at the name, or the
// file there was left as it was because it held the same bytes already.
enum class Placed { failed, written, unchanged };
// replace_file, but a name that is itself a regular file holding exactly
// `contents` (holds_bytes) is left as it is: its time, inode and hard links
// stay, and nothing is made beside it. A link at the name is replaced.
Placed replace_file_unless_same(const std::string &path, std::string_view contents);
// put_in_place on the same terms: where the name is itself a regular file
// holding the working file's bytes, the working file is removed instead.
Placed put_in_place_unless_same(const std::string &working, const std::string &path);

// A new folder (mode 0700) under a unique name in the system's temporary
// folder, for working files no other user can see or replace; its name, or none.
std::optional<std::string> make_private_directory();

// Moves an entry to the freedesktop trash ($XDG_DATA_HOME/Trash).
bool move_to_trash(const std::string &path);

std::optional<std::string> environment_variable(const std::string &name);
std::string home_directory();
// $XDG_DATA_HOME or ~/.local/share
std::string data_home();
// $XDG_CONFIG_HOME or ~/.config
std::string config_home();
// $XDG_DESKTOP_DIR or ~/Desktop
std::string desktop_directory();
// The running program's own path (/proc/self/exe).
std::string executable_path();
// The path the running program was started by, symbolic links kept: argv[0]
// made absolute, or the PATH entry where a start by name found it. The own
// path when neither names this program. Found on the first call.
std::string started_path();

// "file://" URL of an absolute path, bytes other than unreserved ones
// percent-encoded; and back (none when it is no local file URL).
std::string file_url(const std::string &absolute_path);
std::optional<std::string> path_of_file_url(std::string_view url);

}  // namespace platform::os
