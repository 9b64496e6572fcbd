#pragma once
// The console convertors' run arguments (the newer form of the convert
// response record): the "convert" keys, given as command-line words or in
// response files like any console tool's options, and the files of the
// conversion, each found by a path discovery: the ZEB database(s) ("ZEB"),
// the foreign file imported from or exported to ("target") and the tabular
// format description ("format"). Each discovery takes its "<name>_filename"
// and "<name>_filenames" keys; "*.ZEB" and "*.TDF" words name a database and
// the description too. A database or description not named is looked for in
// the working folder: the one regular "*.ZEB" or "*.TDF" file there (more
// than one is refused with their names; a folder, FIFO or device is never
// taken). The foreign file is never looked for. The words "import" and
// "export" choose the operation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert_response_data_record.h"
#include "orvex/command/arguments_importer.h"
#include "orvex/command/path_discovery.h"
#include "orvex/geocoordinates/geolocation.h"

namespace ZEB {

class Convertor_arguments : public importer::Arguments, public Convert_response_keys {
public:
  // How the command line names the files of the conversion.
  enum class File_naming : std::uint8_t {
    // Words: "*.ZEB" and "*.TDF" words, the other file words the foreign
    // file (an import's second one its database); "export" wins over
    // "import". The discoveries' keys name what no word named.
    words,
    // Keys: "ZEB_filename", "ZEB_filenames" (a comma-separated list of
    // databases to export), "target_filename" and "format_filename"; a
    // "*.ZEB" or "*.TDF" word sets the first or the last of them, other file
    // words are ignored, and the last operation word wins. An import
    // without a database goes to the one named after the foreign file in
    // the working folder.
    keys,
  };

  explicit Convertor_arguments(File_naming naming = File_naming::words);
  ~Convertor_arguments() override = default;

  std::string get_primary_section_name() const override { return "convert"; }
  // The framework's options, then the convert keys section by section and
  // the options of the three discoveries; ends with "convert" current.
  bool expect_structure(bool for_write) override;
  // The operation words; other words as the framework takes them.
  bool take_argument(const std::string &word) override;
  // The search options given outside a discovery's section ("--maxdepth",
  // "--mindepth", "--recursion") apply to the three searches of the working
  // folder; the others as the generation takes them.
  bool take_assignment(const std::string &key, const std::string &value) override;
  // "*.ZEB" and "*.TDF" names, then the other file names by the naming.
  bool take_file_name(std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> name) override;
  using importer::Arguments::take_file_name;
  // Completes the run: an earliest date-time of 0 becomes 1.0; the
  // operation is kept as given ("import" or "export", an empty one is
  // "export", the words "import" and "export" replace it) and any other is
  // refused; the named files are assigned by the naming and the operation,
  // then what is not named is looked for in the working folder.
  // False (problem names the cause) when the arguments cannot run.
  bool get_end() override;

  bool is_import() const { return operation == "import"; }
  // The ZEB file named first, or none.
  const std::string *primary_ZEB_file() const { return ZEB_files.empty() ? nullptr : &ZEB_files.front(); }
  // The format description file: a "*.TDF" word or the "format" discovery,
  // else the "format" key when it names an existing file; none otherwise.
  std::optional<std::string> format_file() const;

  bool seasonal = false;  // date_times
  bool geolocation_present = false;

  // ---- the files of the conversion -------------------------------------------
  std::vector<std::string> ZEB_files;
  std::optional<std::string> target_file;
  std::string format_file_word;
  const File_naming naming;
  // The reason the arguments cannot run (empty when they can).
  std::string problem;
  // What the search of the working folder left out by its depth limits when
  // it found no database or no description ("; the search's --mindepth
  // leaves out ..."), for the message that says none was found; empty else.
  std::string ZEB_search_note;
  std::string format_search_note;

  // The discoveries (their parameters first: each discovery keeps a reference).
  ORVEX::OS::FS::Path_discovery_parameters ZEB_parameters, target_parameters, format_parameters;
  ORVEX::OS::FS::Path_discovery_cowl ZEB_discovery, target_discovery, format_discovery;

private:
  // The files named by words and keys.
  void take_named_files_words();
  void take_named_files_keys();
  // The database and the description not named, from the working folder.
  void discover_unnamed_files();
  std::vector<std::string> ZEB_words;   // in command-line order
  std::vector<std::string> file_words;  // in command-line order
  std::optional<std::string> operation_word;
};

}  // namespace ZEB
