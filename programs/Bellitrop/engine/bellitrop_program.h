#pragma once
// The phenology adjustment tool as its users meet it: the command line, the
// run and its exit code.

#include <iosfwd>
#include <string>
#include <vector>

namespace Bellitrop {

// Writes the usage text.
void write_usage(std::ostream &log);
// The arguments (without the program name) in working_directory (absolute):
// 0 success, 1 initialization or the final step failed, 2 a day failed.
// The fragment goes to out, everything else to log.
int run(const std::vector<std::string> &words, const std::string &working_directory, std::ostream &out,
        std::ostream &log);
// The date of a variable=date pair: an unsigned decimal number, leading white
// space skipped, up to the first non-digit; 4294967295 at most.
// Whether a stage date is a day of year (1 to 366) or a YYYYDDD date.
bool is_stage_date(const std::string &text);
unsigned long date_of_text(const std::string &text);

}  // namespace Bellitrop
