#pragma once
// The ZEB database file: a little-endian record file with 32-bit lengths, its
// record factory, header texts and markers, and value operations on the data
// record it is currently working on.

#include "orvex/container/text_list.h"
#include "orvex/format/binary_record_file.h"
#include "orvex/quality/quality.h"
#include "orvex/units/units_convertor.h"
#include "platform/os/update_lock.h"
#include "zeb/library/binary_data_record.h"
#include "zeb/library/data_record_creation_layout.h"
#include "zeb/library/database_access.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/record_base.h"
#include "zeb/library/time_query.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZEB {

class Database_file : public ORVEX::Binary_record_file_dynamic_indexed, public ORVEX::Units_convertor {
protected:
  Record_base *current_nondata_rec = nullptr;           // not owned
  Binary_data_record_cowl *current_data_rec = nullptr;  // not owned
  Geolocation_record *geolocation_rec = nullptr;        // not owned
  bool allow_float16;
  bool ontological_definitions_known = true;
  // A file opened only for reading is locked shared while initialize reads
  // it: a file a writer is making is read once it is in place. The lock is
  // let go once it is read, so that an idle reader (a window kept open)
  // never holds up a writer; a writer puts its new file in place by a
  // rename, and the reader's records stay those of the file it opened.
  std::optional<platform::os::Update_lock> reading_lock;

public:
  // Opened for reading (the read mode written out), or for writing on a
  // door's access (the file and its mode from the door).
  Database_file(const char *file_name, Read_mode mode, bool allow_float16);
  Database_file(const Write_access &access, bool allow_float16);
  ~Database_file() override = default;

  std::unique_ptr<ORVEX::Binary_record> instanciate_record(std::uint16_t code) override;
  // Whether the record factory makes ontological variable definitions
  // (0x63); without, such records are kept as headers and never loaded, as
  // the phenology generation of the library reads them. Set before
  // initialize.
  void set_ontological_definitions_known(bool known) { ontological_definitions_known = known; }
  std::uint16_t get_free_code(std::uint16_t for_code) const override;
  ORVEX::Binary_record *append_record(std::unique_ptr<ORVEX::Binary_record> record, bool write_immediately) override;
  bool initialize() override;
  bool finish() override;
  // Writes back and frees every data record stamped before the date-time and
  // drops it from the index (it is found again after reopening).
  virtual void release_records_before(double date_time);

  virtual float get_value(std::uint32_t variable_code, const Time_query &query, std::uint32_t &units,
                          ORVEX::Quality &quality);
  virtual float set_value(float value, const Time_query &query, std::uint32_t units, ORVEX::Quality &quality,
                          const Data_record_creation_layout &layout, bool &record_created, bool override_safety);
  // False, storing nothing, when the current record is not the layout's or
  // does not start at first_date_time.
  virtual bool set_vector(const std::vector<float> &values, double first_date_time, std::uint32_t units,
                          ORVEX::Quality &quality, const Data_record_creation_layout &layout, bool &record_created);
  virtual std::uint16_t get_vector(std::vector<float> &values, std::uint16_t record_code, std::uint32_t variable_code,
                                   const Time_query &query, std::uint32_t &units, ORVEX::Quality &quality);
  virtual bool get_measure(VD::Parameter &measure, std::uint32_t variable_code, const Time_query &query);
  virtual bool set_measure(const VD::Parameter &measure, std::uint32_t variable_code, const Time_query &query);
  virtual bool write_general_comment(const char *text);
  virtual bool write_generating_application(std::uint16_t version, const char *text);
  // Writes the generating application unless the file's last one is the
  // same version and text: a rerun of the same program adds none.
  bool note_generating_application(std::uint16_t version, const std::string &text);
  virtual bool write_database_description(const char *text);
  virtual bool write_end_definitions_marker();
  virtual std::uint16_t get_BOF_code() const { return code_BOF; }
  virtual std::uint16_t get_EOF_code() const { return code_EOF; }
  virtual std::uint16_t delete_data_records_in_years(std::int16_t first_year, std::int16_t last_year);
  virtual std::uint16_t delete_data_records_of_variable_in_years(std::int16_t first_year, std::int16_t last_year,
                                                                 std::uint32_t variable_code);

  Record_base *goto_BOF();
  Record_base *goto_next();
  Binary_data_record_cowl *goto_next_data_record();
  bool current_data_record_is_target(std::uint16_t record_code, std::uint32_t variable_code) const;
  Binary_data_record_cowl *get_current_data_record() const { return current_data_rec; }
  bool allows_float16() const { return allow_float16; }

  // Texts of every database description / general comment, appended to the list.
  std::int16_t list_database_descriptions(ORVEX::Text_list &list);
  std::int16_t list_general_comments(ORVEX::Text_list &list);

  // The file's geolocation record in use, or null.
  Geolocation_record *get_geolocation_record();
  Generating_application_record *get_generating_application_record();
  // Takes the candidate (added or deleted); returns the record in use. A
  // candidate the same as the present record is dropped; with
  // elevation_counts a different elevation alone makes it another location
  // (an edit of the elevation), else elevations are not compared, except
  // that a given elevation fills a present one of 0 (none given). A present
  // position that is no place (holds_place) never stays marked present.
  Geolocation_record *take_geolocation_record(std::unique_ptr<Geolocation_record> candidate,
                                              bool elevation_counts = false);

protected:
  // Called before a data record's node leaves the index.
  virtual void forget_index_node(Node *node);
  bool convert_value(float value, std::uint32_t from, float &result, std::uint32_t to) const {
    if (from == to) {
      result = value;
      return true;
    }
    return convert(value, from, result, to);
  }
  // The record's value for the date-time, in the units asked (0, or units it
  // cannot be converted to: the record's, which units then receives).
  float value_in_units(const Binary_data_record_cowl &record, double target, std::uint32_t &units,
                       ORVEX::Quality &quality) const {
    // The record sets the quality of the value it answers.
    return stored_in_units(record.get_value(quality, target), record, units);
  }
  // A value stored in the record units, in the units asked (as value_in_units).
  float stored_in_units(float stored, std::uint32_t record_units, std::uint32_t &units) const {
    // No units asked: the record's given, the value as stored (inline, as
    // the value path answers most values, with one test).
    if (units != 0) [[unlikely]]
      return converted_from_record_units(stored, record_units, units);
    units = record_units;
    return stored;
  }
  // stored_in_units for a value of the record: its units are read on the way
  // that needs them (none where no units are asked and they go unused).
  float stored_in_units(float stored, const Binary_data_record_cowl &record, std::uint32_t &units) const {
    if (units != 0) [[unlikely]]
      return converted_from_record_units(stored, record.get_units_code(), units);
    units = record.get_units_code();
    return stored;
  }
  // stored_in_units for units asked.
  float converted_from_record_units(float stored, std::uint32_t record_units, std::uint32_t &units) const;

private:
  // What both constructors open, the mode one of theirs (the tag keeps
  // their callers' overloads apart from it).
  struct Opening {};
  Database_file(const char *file_name, std::int32_t mode, bool allow_float16, Opening);
  std::uint16_t delete_data_records(std::int16_t first_year, std::int16_t last_year,
                                    const std::uint32_t *variable_code);
  std::int16_t list_texts(std::uint16_t code, ORVEX::Text_list &list);
};

}  // namespace ZEB
