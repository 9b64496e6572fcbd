#pragma once
// Starting a program of the suite, or any program, on a document, without
// waiting for it.

#include <string>

namespace ORVEX::OS {

// Finds "<program_name>.exe" in the suite's program folders (those of the
// fallback installation folder when no suite was found) and starts it with
// the options and the document. False when the program cannot be found or
// started.
bool run_suite_program(const std::wstring &document_path, const std::wstring &program_name,
                       const std::wstring *options);

// Starts the program by the name given (looked up on PATH) with the options
// and the document. False when it cannot be started.
bool run_program(const std::wstring &document_path, const std::wstring &program_name, const std::wstring *options);

}  // namespace ORVEX::OS
