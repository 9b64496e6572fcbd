#include "orvex/application/program_start.h"

#include <memory>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/application/suite_directory.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace ORVEX::OS {
namespace {

std::string narrow(const std::wstring &text) {
  std::string result;
  for (wchar_t c : text) result += static_cast<char>(c & 0xFF);
  return result;
}

// The program, the options split by the command-line quoting rules, and the
// document as one argument: no name can change the arguments.
bool start(const std::string &program, const std::wstring *options, const Directory_entry_name &document) {
  std::vector<std::string> argv{program};
  if (options && !options->empty()) {
    std::vector<std::string> split = platform::os::split_command_line("\"\" " + narrow(*options));
    argv.insert(argv.end(), split.begin() + 1, split.end());
  }
  argv.push_back(platform::os::native_path(document.c_str()));
  return platform::os::start_process(argv);
}

}  // namespace

bool run_suite_program(const std::wstring &document_path, const std::wstring &program_name,
                       const std::wstring *options) {
  Directory_entry_name_concrete document(document_path);
  // Only the suite's program folders are searched (never folders that hold
  // user data, where a planted program of that name could lie).
  Entry_name_owned found;
  if (OS_FS::suite_directory) {
    found = OS_FS::suite_directory->find_program(program_name);
  } else {
    const OS_FS::Suite_directory fallback(
        Directory_entry_name_concrete(OS_FS::Suite_directory::get_fallback_installation_folder(), entry_type_directory),
        L"", L"", L"");
    found = fallback.find_program(program_name);
  }
  if (!found) return false;
  return start(platform::os::native_path(found->c_str()), options, document);
}

bool run_program(const std::wstring &document_path, const std::wstring &program_name, const std::wstring *options) {
  Directory_entry_name_concrete document(document_path);
  return start(narrow(program_name), options, document);
}

}  // namespace ORVEX::OS
