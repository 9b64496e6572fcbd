/*
 * Collates the named databases below a start folder into tables and keeps a format description
 * beside them. run fills the arguments and refuses leftover words, then collate has check_inputs
 * look at the descriptions before collate_database_name handles one name after another. An
 * existing description is read and left as it is; otherwise one is made from the data and written
 * after the table. Errors are printed where they occur and remembered in failed, so the remaining
 * databases still run but the result is false.
 */
#include "programs/Mollrane/engine/collate_engine.h"

#include <iostream>
#include <optional>
#include <vector>

#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/command/text_helpers.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "programs/Mollrane/engine/arguments_collator.h"
#include "programs/Mollrane/engine/output_collator.h"

namespace ZEB {

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string> &texts) {
  std::string text;
  for (const std::string &item : texts) text += (text.empty() ? "" : " ") + item;
  return text;
}

}  // namespace

Collate_engine::Collate_engine(Arguments_collator &arguments_, std::ostream &log_, std::ostream &errors_)
    : arguments(arguments_), log(log_), errors(errors_) {}

// A description named on the command line serves all databases; if its path is absolute, joining
// drops the start folder. Otherwise a database file "annual.ZEB" gives "annual.TDF" directly in
// the start folder, as only the file name is kept.
fs::path Collate_engine::format_file_of(const std::string &name) const {
  const fs::path context(arguments.start_directory.c_str());
  if (!arguments.format_file.empty()) return context / arguments.format_file;
  return context / fs::path(Output_collator_abstract::database_file_name(name)).filename().replace_extension("TDF");
}

// Goes through all names before the first is collated, so a description that is refused for the
// last database does not leave the tables of the earlier ones behind.
bool Collate_engine::check_inputs() {
  // A description to be read is a readable regular file: a folder, FIFO or
  // device is refused with its cause before anything is read or written.
  const auto readable = [this](const std::string &file) {
    const std::optional<std::string> cause = format_description_unreadable(file);
    if (cause) errors << "error: cannot read the format description " << file << ": " << *cause << std::endl;
    return !cause;
  };
  // One description for all needs one check. The empty name does no harm: format_file_of returns
  // before it looks at the name.
  if (!arguments.format_file.empty()) return readable(format_file_of("").string());
  const std::string folder = arguments.start_directory.c_str();
  for (const std::string &name : ORVEX::texts_of(arguments.database_names)) {
    const std::string file = format_file_of(name).string();
    if (platform::os::exists(file)) {  // read, not written
      if (!readable(file)) return false;
      continue;
    }
    // Only a description that does not exist yet will be written, so the folder has to take files
    // only in that case.
    if (!platform::os::can_access(folder, true)) {
      errors << "error: cannot write the format description " << file << ": the folder " << folder
             << " does not take files" << std::endl;
      return false;
    }
  }
  return true;
}

bool Collate_engine::collate() {
  const std::vector<std::string> names = ORVEX::texts_of(arguments.database_names);
  if (arguments.is_verbose(2)) {
    log << "collate output:" << joined(names) << std::endl;
    log << "levels=" << joined(ORVEX::texts_of(arguments.level_captions)) << std::endl;
  }
  if (!check_inputs()) return false;
  std::int32_t total = 0;
  for (const std::string &name : names) {
    if (arguments.is_verbose(1)) log << "collating:" << name << std::endl;
    // Adds up the databases collated. A failure sets failed but does not end the loop.
    total += collate_database_name(name);
  }
  // Said only when nothing else went wrong; after another failure "not found" would mislead.
  if (total == 0 && !failed)
    errors << "error: no database named " << joined(names) << " was found below " << arguments.start_directory.c_str()
           << std::endl;
  return total > 0 && !failed;
}

std::int32_t Collate_engine::collate_database_name(const std::string &name) {
  const fs::path format_file = format_file_of(name);
  // Settled once before collating and used to the end: it decides whether the description is read
  // and whether one is written afterwards.
  const bool read_format = platform::os::exists(format_file.string());
  Output_collator_2014 collator(arguments, name, arguments.level_captions, arguments.exclusion,
                                read_format ? format_file.string() : std::string(), log, errors);
  collator.initialize();
  std::vector<std::string> level_values;
  // The walk starts in the start folder with no level values yet.
  const std::int32_t collated = collator.collate(fs::path(arguments.start_directory.c_str()), level_values, true);
  // A database that could not be read fails the run even though the others stay in the table.
  if (collator.get_unread() > 0) failed = true;
  if (!collator.finish_table()) {
    errors << "error: the table of " << name << " is not complete" << std::endl;
    failed = true;
  }
  // Databases read but no value of them in a column: header lines alone are no table.
  if (collated > 0 && collator.get_rows() == 0 && !failed) {
    errors << "error: no value of the databases named " << name << " matches a column of the format description "
           << (read_format ? format_file.string() : std::string("made from the first one's variable definitions"))
           << "; the table holds its header lines only" << std::endl;
    failed = true;
  }
  if (read_format) {
    log << "info: "
        << "Format already exists it will not be overwritten" << std::endl
        << format_file.string() << std::endl;
    return collated;
  }
  // A description without columns would stop a later run from making them.
  KD_tabular_file_format &format = collator.get_format();
  if (format.columns.count() == 0) return collated;
  // The structure is dropped and declared anew for writing, now that the collation has supplied
  // the columns.
  format.delete_structure();
  format.expect_structure(true);
  // A console run: it waits for another program's lock, saying so.
  ORVEX::VV_File format_writer(format_file.string().c_str());
  ORVEX::Document_save door(
      platform::os::Run_inputs::none("the format description is made from the databases' own variable definitions, "
                                     "and written only where no file of its name exists"),
      ORVEX::Document_save::Waiting::with_line);
  format_writer.set_errors(errors);
  // If the door gives no cause of its own, the last failure of the system is reported instead.
  if (!door.write_record(format_writer, format)) {
    errors << "error: cannot write the format description " << format_file.string() << ": "
           << (door.failure().empty() ? platform::os::last_failure().text : door.failure()) << std::endl;
    failed = true;
  }
  // The count is returned even if the description could not be written; failed makes collate
  // return false.
  return collated;
}

}  // namespace ZEB

int Mollrane::run(const std::vector<std::string> &words, std::ostream &, std::ostream &err) {
  ORVEX::Argument_vector argv("Mollrane", words);
  ORVEX::Command_options_data_source source(argv.argc(), argv.argv());
  ZEB::Arguments_collator arguments(err);
  ORVEX::global_arguments = &arguments;
  // Without any words the help is printed and the run still goes on with the default names, unlike
  // the help option below, which ends it.
  if (words.empty()) arguments.write_help(err);
  source.get(arguments);
  // Help asked for is all the run does.
  if (arguments.help) {
    ORVEX::global_arguments = nullptr;
    return 0;
  }
  // A word left over is a scenario folder that is not there, or no word of the program.
  bool words_known = true;
  auto left = arguments.unrecognized_words.iterator();
  for (ORVEX::Item *item = left->first(); item; item = left->next()) {
    std::string word;
    item->append_to_string(word);
    // Something that exists but was not used, such as a second folder (get_end takes only the
    // first), gets a different message from a path that is not there.
    if (platform::os::exists(word))
      err << "error: not a scenario folder, a database name or a description: " << word << std::endl;
    else
      err << "error: the scenario folder " << word << " does not exist" << std::endl;
    words_known = false;
  }
  // A refused run (a response file refused, say) writes nothing: no table, no description.
  if (!words_known || !arguments.filled) {
    ORVEX::global_arguments = nullptr;
    return 1;
  }
  // Log and errors share one stream here, which keeps the progress lines and messages in order.
  ZEB::Collate_engine engine(arguments, err, err);
  return engine.collate() ? 0 : 1;
}
