#pragma once
// Starting a program of the suite (or any program) on a file, with or
// without waiting for it to end. Programs get an argument vector, never a
// shell; the command line of each start is also kept as the text the suite's
// programs log ("<program>" "<target>" options), in the history.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orvex/container/text_list.h"
#include "orvex/container/unidirectional_list.h"

namespace ORVEX {

class Container;
namespace OS {
class Directory_entry_name;
}

class Invocation {
public:
  // Starts a program without waiting, in the working folder (empty: this
  // process's): whether it started.
  using Starter = std::function<bool(const std::vector<std::string> &argv, const std::string &working_folder)>;
  // Starts a program there and waits for it: its exit status, none when it
  // could not be started (or the wait ended otherwise).
  using Waiter =
      std::function<std::optional<int>(const std::vector<std::string> &argv, const std::string &working_folder)>;

  Invocation();
  ~Invocation();
  Invocation(const Invocation &) = delete;
  Invocation &operator=(const Invocation &) = delete;

  // Starts program on the target (may be null) with the options (split by
  // the Windows quoting rules), waiting for it when wait is set; the window
  // flag has no meaning here. True when the program started (with wait:
  // started and waited for); the line goes into the history either way.
  bool invoke(const OS::Directory_entry_name &program, const OS::Directory_entry_name *target,
              const std::wstring &options, bool wait, bool show);
  bool invoke_on(const OS::Directory_entry_name &program, const OS::Directory_entry_name &target,
                 const std::wstring &options, bool wait, bool show) {
    return invoke(program, &target, options, wait, show);
  }
  bool invoke_with_arguments(const OS::Directory_entry_name &program, const std::wstring &arguments, bool wait,
                             bool show) {
    return invoke(program, nullptr, arguments, wait, show);
  }
  // As invoke_on, the program running in the working folder (its own
  // current folder; this process's stays as it is).
  bool invoke_in(const OS::Directory_entry_name &program, const OS::Directory_entry_name &target,
                 const std::wstring &options, bool wait, const std::string &working_folder);
  // One run per entry name of the list, each waited for when there are
  // several; with batch the command lines only go into the queue. The
  // number of entries with batch, else the number of runs started.
  std::uint32_t invoke_for_each(const OS::Directory_entry_name &program, const Container &entries,
                                const std::wstring &options, bool batch);

  const std::wstring &get_command_line() const { return command_line; }
  void clear_command_line() { command_line.clear(); }
  const Text_list &get_history() const { return history; }
  const Text_list &get_queue() const { return queue; }
  // The program the last start could not start; empty after a start that worked.
  const std::string &get_failed_program() const { return failed_program; }

  // How programs are started: the platform's by default; a graphical
  // program waits through its forms, tests put stand-ins here.
  Starter start;
  Waiter wait_for;

protected:
  std::wstring command_line;
  // The start of invoke and invoke_in.
  bool start_program(const OS::Directory_entry_name &program, const OS::Directory_entry_name *target,
                     const std::wstring &options, bool wait, const std::string &working_folder);
  Text_list history;
  Text_list queue;
  Unidirectional_list entries;
  std::string failed_program;
};

}  // namespace ORVEX
