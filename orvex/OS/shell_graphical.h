#pragma once
// The desktop shell: opening folders and documents with the user's programs.
// Here every verb runs the desktop opener (xdg-open) with the path as one
// argument; edit uses $VISUAL or $EDITOR when one is set.

#include "orvex/OS/directory_entry_name.h"

namespace ORVEX::OS {

// Interface of the shell (no data).
class Shell_graphical {
public:
  // Opens the folder (with select, the folder that holds the entry); the
  // window options have no counterpart here. True when the opener started.
  virtual bool explore(const Directory_entry_name &name, bool new_window, bool with_folder_pane, bool as_root,
                       bool select) = 0;
  // code receives a shell code: greater than 32 when a program was started.
  virtual bool edit(const Directory_entry_name &name, int &code) = 0;
  virtual bool view(const Directory_entry_name &name) = 0;
  virtual bool print(const Directory_entry_name &name, int &code) = 0;
  virtual bool open(const Directory_entry_name &name, int &code) = 0;

protected:
  ~Shell_graphical() = default;
};

// Shell codes: a started program, and no program to start.
inline constexpr int shell_code_started = 42;
inline constexpr int shell_code_no_association = 31;

namespace POSIX {

class Shell_graphical : public virtual OS::Shell_graphical {
public:
  bool explore(const Directory_entry_name &name, bool new_window, bool with_folder_pane, bool as_root,
               bool select) override;
  bool edit(const Directory_entry_name &name, int &code) override;
  bool view(const Directory_entry_name &name) override;
  bool print(const Directory_entry_name &name, int &code) override;
  bool open(const Directory_entry_name &name, int &code) override;
  // Opens the document with the program the desktop associates with it; a
  // '#' in the extension starts an anchor, passed on in a file URL.
  virtual bool launch_associated(const Directory_entry_name &name, const char *verb);
  virtual ~Shell_graphical() = default;
};

}  // namespace POSIX

// The program-wide shell, created on first use.
Shell_graphical &get_shell_graphical();

struct Shell_graphical_handle {
  Shell_graphical *operator->() const { return &get_shell_graphical(); }
  Shell_graphical &operator*() const { return get_shell_graphical(); }
  operator Shell_graphical *() const { return &get_shell_graphical(); }
};
inline constexpr Shell_graphical_handle shell_graphical{};

}  // namespace ORVEX::OS
