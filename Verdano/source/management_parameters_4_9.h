#pragma once
// The management file as the management schedule generator reads and writes
// it (version 4.9.2): the run controller's build without biomatter
// applications, the event lists in this build's order, the operations'
// older entries, the header with the sections "GUI" and "options", and the
// older syntax's text forms. Keys and sections it does not declare are kept
// and written back.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Verdano/source/management_parameters_4_14.h"
#include "orvex/parameters/document_save.h"

namespace version4_9 {

inline constexpr Verdano::Version_number management_version{4, 9, 2};

// The operation kinds of this build (codes 0 to 18): the 4.14 table without
// biomatter application, so every kind from CHEMICAL on is one code lower.
extern const Enum_abstract::Label_description *const operation_kinds;
// The kind of this build of a kind of the newest table: the place of its
// (4.14) label here; -1 for biomatter and for codes beyond the newest table.
int32_t kind_of_newest(int32_t newest_kind);

// Gives an event this build's declarations and its operation this build's
// kind.
void adopt(Common_event &event);

class Management_parameters : public version4_14::Management_parameters {
public:
  Management_parameters();

  // After a reading: the entry moves of older files; every event is one of
  // this build.
  bool get_end() override;
  // Four moves from "auto_NO3_1" to "automatic_nitrogen" for files before
  // 4.9.2.
  std::span<const Verdano::Section_entry_change> get_section_entry_changes() const override;
  // Multiplies the amount of every irrigation and automatic irrigation event;
  // how many events.
  uint32_t scale_irrigation(float factor);
  // Multiplies NO3 and NH4 of the inorganic, organic N and NH3 of the organic
  // fertilization events; how many events.
  uint32_t scale_fertilization(float factor) override;
  // The lists the generator moves between records, by their section names.
  Common_event_list *list(const char *label);

  // A line of a file read that this build does not declare, kept for a save:
  // a key and value, or (bare) a line without "=".
  struct Kept_line {
    std::string section;
    bool bare = false;
    std::string key;
    std::string value;
  };
  std::vector<Kept_line> kept_lines;
  // The texts of the declared entries of a file read, outside the events'
  // sections (each event holds those of its own): a save writes each again
  // while its value is the one the text gives ("1.50" is not rewritten as
  // "1.5000000000").
  std::vector<Kept_line> texts_as_read;

protected:
  void expect_event_lists(bool reading) override;
};

// Reads a file of this build's syntax into the record; false when it does
// not exist, cannot be opened or holds nothing this syntax reads. Each event
// read keeps the texts of its numbers, dates and yes/no entries and the
// lines of its section that it does not declare, also when it moves into
// another record. With keep_unknown the record keeps what it read besides
// its own entries and its events' (sections and keys it does not declare,
// lines without "=") and the texts of its other entries for a save.
bool load(Management_parameters &management, const std::string &path, bool keep_unknown);
// After a reading: the lines of the record's sections that it does not
// declare go to its kept lines, and its declarations are deleted.
void keep_unknown_lines(Management_parameters &management);
// Writes the record, exactly what it holds (the kept lines included, the
// entries only older files have left out), as the file, replaced only by a
// complete new one; false when it could not be written. A value that is
// still the one read is written with the text it was read with. A
// new_output is a generated file: a link at its path is replaced rather than
// written through, and a file of its name in other letter case is left alone.
// Written through the caller's door, which knows the run's inputs and
// whether the save may wait (its failure() tells why not).
bool save(Management_parameters &management, const std::string &path, ORVEX::Document_save &door,
          bool new_output = false);

}  // namespace version4_9
