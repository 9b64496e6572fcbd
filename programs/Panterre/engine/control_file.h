#pragma once
// Update control files: initialization-style text that lists, for one
// component or file set of the suite, every file of a release with its target
// folder, local name, date, address, size and SHA-256.
//
//   [files]
//   file:count=2
//   [file:1]
//   targetdir={PF}\VD_suite_4\Verdano
//   localversion=Ambrovel
//   date=2012/3/7
//   url=https://host/VD_suite_4/Verdano/Ambrovel
//   size=123456
//   sha256=<64 hexadecimal digits>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Panterre {

struct Listed_file {
  int number = 0;  // n of its section "file:n"
  std::string targetdir;
  std::string localversion;
  int year = 0, month = 0, day = 0;
  std::string url;
  std::uint64_t size = 0;
  std::string sha256;  // lower case
};

// A control file that cannot be used: the message names the file and the
// section (and key) at fault.
class Control_file_error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Reads a control file's text; file_name only names it in errors. Sections and
// keys are matched without regard to case; a UTF-8 BOM, CRLF line ends, blank
// lines and ";" comments are allowed.
std::vector<Listed_file> read_control_file(std::string_view text, const std::string &file_name);

// Reads the control file from disk.
std::vector<Listed_file> read_control_file(const std::string &path);

}  // namespace Panterre
