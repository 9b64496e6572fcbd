#pragma once
// Path discoveries collect the files (or folders) a console tool works on:
// names given on the command line or in a response file, command-line words
// that match the discovery's patterns, and what a listing from the start
// directory finds. An argument group creates one and registers it with the
// arguments record, which declares its options, offers it the words nothing
// else took and lets it discover at the end of reading.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/seclusion.h"
#include "orvex/OS/seclusion_arguments.h"
#include "orvex/container/item.h"
#include "orvex/container/unidirectional_list.h"

namespace ORVEX {
class Data_record;
}

namespace ORVEX::OS::FS {

class Path_discovery : public Item {
public:
  // Lists the entries; true when the listing counted any.
  virtual bool discover() = 0;
  // Most entries take_word adds (0xFFFFFFFF: no limit); base 0.
  virtual uint32_t get_maximum_count() const { return 0; }
  // Nonzero: given names are tested for existence before the listing; base 0.
  virtual uint32_t get_check_existence() const { return 0; }
  // The first found entry, or none.
  virtual const Directory_entry_name *get_first() const = 0;
  // Declares the discovery's options in the record's current section and in
  // a section named after the discovery.
  virtual bool expect_structure(Data_record &record, bool for_write) = 0;
  // One command-line word; true when the discovery took it.
  virtual bool take_word(const std::string &word) = 0;
  virtual const std::string &get_name() const = 0;
  // Number of found entries.
  virtual uint32_t count() const = 0;
};

// Settings of a discovery, kept outside it.
struct Path_discovery_parameters {
  static constexpr uint8_t kind_files = 128;
  static constexpr uint8_t kind_folders = 8;
  static constexpr uint8_t flag_descend = 0x01;
  static constexpr uint8_t flag_depth_first = 0x02;  // "depth" or "height" in --recursion
  static constexpr uint8_t flag_unused = 0x04;

  uint8_t entry_kinds = 0;
  uint8_t reserved = 0;
  uint8_t flags = 0;
  uint8_t maximum_extent = 255;
  uint8_t minimum_extent = 0;
  uint32_t maximum_count = 0xFFFFFFFF;
  uint32_t check_existence = 0;
  const char *initial_pattern = nullptr;
};

// The discovery over parameters owned elsewhere (which must outlive it).
//
// Two builds of its options: the library's ("<name>s"/"<name>" lists,
// "--recursion", "--maxextent", "--minextent"; matching words are found
// names) and the newer console build ("<name>_filenames"/"<name>_filename",
// "--depth"/"-d", "--recursion", "--maxdepth", "--mindepth"; a matching word
// becomes the one named entry; the recursion words "descendent",
// "ascendent", "subdirectory", "superdirectory" set the directions).
class Path_discovery_cowl : public Path_discovery {
public:
  enum class Profile { library, console };
  Path_discovery_cowl(Path_discovery_parameters &parameters, const std::string &name,
                      Profile profile = Profile::library);
  ~Path_discovery_cowl() override;

  bool expect_structure(Data_record &record, bool for_write) override;
  bool take_word(const std::string &word) override;
  // Forwarded to the pattern options (--exclude, --include-from ...).
  virtual bool take_option(const std::string &key, const std::string &value);
  bool discover() override;
  uint32_t get_maximum_count() const override { return parameters.maximum_count; }
  uint32_t get_check_existence() const override { return parameters.check_existence; }
  const Directory_entry_name *get_first() const override { return first; }
  const std::string &get_name() const override { return name; }
  uint32_t count() const override { return found.count(); }

  Seclusion &ref_patterns() { return patterns; }
  const Unidirectional_list &get_found() const { return found; }
  const std::string &get_listed_names() const { return listed_names; }
  // Console build: the primary entry (the first found, else the named
  // entry), remembered once asked; none when there is neither.
  const Directory_entry_name *get_primary_entry();
  // Console build: the regular files (or links to them) in the folder whose
  // names the patterns take, sorted by name; a folder, FIFO, device or
  // socket is never one. Each as the folder joined with its name (the bare
  // name for the folder "."). Nothing named is looked at. The folders below
  // are searched too when the options ask it ("--recursion=descendent" or
  // "subdirectory", or a "--maxdepth"): down to --maxdepth levels below the
  // folder, the files of the levels from --mindepth on, level by level (each
  // folder's files before its folders' with "--depth"/"-d"); a link to a
  // folder is not followed down. With "--recursion=ascendent" or
  // "superdirectory" the folders above it are searched instead, up to
  // --maxdepth levels (to the root without one), from --mindepth on.
  // left_out, when given, receives the files the patterns take that lie
  // above --mindepth.
  std::vector<std::string> find_regular_files(const std::string &folder,
                                              std::vector<std::string> *left_out = nullptr) const;
  // Console build: takes a search option given outside the discovery's own
  // section ("--maxdepth", "--mindepth", "--recursion", "--depth"/"-d" with
  // their values), as its own entries take them; false for another key. A
  // depth that is no whole number from 0 to 255 is taken and named in
  // search_problem.
  bool take_search_option(const std::string &key, const std::string &value);
  std::string search_problem;

  // Console build: the named entry and the list of named entries.
  std::string filename;
  std::string filenames;
  bool depth_first = false;
  // Direction bits of the console build's recursion words (bit 0 down,
  // bit 1 up, bit 3 depth first).
  static constexpr uint8_t direction_up = 0x02;
  static constexpr uint8_t direction_depth_first = 0x08;

protected:
  bool discover_console();
  // The named entries (checked for existence when the parameters ask), then
  // the listing below the start directory; the number listed.
  uint32_t list_entries();
  Profile profile;
  std::unique_ptr<Directory_entry_name> primary;
  Path_discovery_parameters &parameters;
  std::string name;
  Seclusion patterns;
  Seclusion::Arguments option_group;
  std::string recursion_text;
  // The recursion given outside the discovery's section (take_search_option).
  std::string recursion_given;
  // The depth limit before any option set it.
  uint8_t initial_maximum_extent;
  std::string listed_names;
  Unidirectional_list found;
  const Directory_entry_name *first = nullptr;  // one of found
};

}  // namespace ORVEX::OS::FS
