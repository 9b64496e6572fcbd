#pragma once
// The collation of a run: for each database name one output collator walks
// the scenario tree from the working folder and writes the name's table to
// standard output; the name's format description then goes to
// "<name>.TDF" in the working folder, unless a description was read.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace ZEB {

class Arguments_collator;

class Collate_engine {
public:
  Collate_engine(Arguments_collator &arguments, std::ostream &log, std::ostream &errors);

  // Every name in turn; true when any database was collated and every
  // table and description was written.
  bool collate();
  // The number of databases of that name collated.
  std::int32_t collate_database_name(const std::string &name);

  // The description a name's table is read with or written to: the one
  // named on the command line, else "<name>.TDF" in the working folder.
  std::filesystem::path format_file_of(const std::string &name) const;

private:
  // The named description exists and the working folder takes the
  // descriptions to be written; reported when not.
  bool check_inputs();

  Arguments_collator &arguments;  // not owned
  std::ostream &log;
  std::ostream &errors;
  bool failed = false;
};

}  // namespace ZEB

namespace Mollrane {

// The program: the command-line words (without the program's name), then
// the collation; the exit status. Help, log and errors go to err.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Mollrane
