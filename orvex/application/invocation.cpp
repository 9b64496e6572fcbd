#include "orvex/application/invocation.h"

#include <memory>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/container/container.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace ORVEX {
namespace {

std::wstring quoted(const OS::Directory_entry_name &name) { return L"\"" + std::wstring(name.w_str()) + L"\""; }

// The arguments of an options text, split as the rest of a command line.
std::vector<std::string> arguments_of(const std::wstring &options) {
  return platform::os::split_arguments(OS::narrowed(options));
}

}  // namespace

Invocation::Invocation()
    : start([](const std::vector<std::string> &argv, const std::string &folder) {
        return folder.empty() ? platform::os::start_process(argv) : platform::os::start_process_in(argv, folder);
      }),
      wait_for([](const std::vector<std::string> &argv, const std::string &folder) {
        return folder.empty() ? platform::os::run_process(argv) : platform::os::run_process_in(argv, folder);
      }) {}

Invocation::~Invocation() = default;

bool Invocation::invoke(const OS::Directory_entry_name &program, const OS::Directory_entry_name *target,
                        const std::wstring &options, bool wait, bool) {
  return start_program(program, target, options, wait, {});
}

bool Invocation::invoke_in(const OS::Directory_entry_name &program, const OS::Directory_entry_name &target,
                           const std::wstring &options, bool wait, const std::string &working_folder) {
  return start_program(program, &target, options, wait, working_folder);
}

bool Invocation::start_program(const OS::Directory_entry_name &program, const OS::Directory_entry_name *target,
                               const std::wstring &options, bool wait, const std::string &working_folder) {
  command_line = quoted(program) + L" ";
  if (target) command_line += quoted(*target) + L" ";
  command_line += options;

  std::vector<std::string> argv{program.c_str()};
  if (target) argv.push_back(platform::os::native_path(target->c_str()));
  for (std::string &argument : arguments_of(options)) argv.push_back(std::move(argument));
  const bool started =
      wait ? (wait_for && wait_for(argv, working_folder).has_value()) : (start && start(argv, working_folder));
  failed_program = started ? std::string() : std::string(program.c_str());
  history.add_wstring(command_line);
  return started;
}

std::uint32_t Invocation::invoke_for_each(const OS::Directory_entry_name &program, const Container &list,
                                          const std::wstring &options, bool batch) {
  const std::uint32_t count = list.count();
  std::uint32_t runs = 0;
  auto it = list.iterator();
  for (Item *item = it->first(); item; item = it->next()) {
    const auto *entry = dynamic_cast<const OS::Directory_entry_name *>(item);
    if (!entry) continue;
    if (batch) {
      command_line = quoted(program) + L" " + options + L" " + quoted(*entry);
      queue.add_wstring(command_line);
    } else if (invoke_on(program, *entry, options, count > 1, true)) {
      ++runs;
    }
  }
  return batch ? count : runs;
}

}  // namespace ORVEX
