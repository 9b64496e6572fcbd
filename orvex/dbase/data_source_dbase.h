#pragma once
// dBase III tables (.DBF files) read and written record by record: each
// field of the table corresponds to the record entry whose key has the
// field's name. The file is opened and its header read on first need.
//
// Layout (little-endian): a 32-byte header, one 32-byte descriptor per
// field, the terminator 0x0D, then the records, each a deletion-flag byte
// ("*" deleted, else a space) followed by the fields' texts at their widths.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/container/item.h"
#include "orvex/dbase/data_table.h"

namespace ORVEX {

class Binary_file_fstream;
class Generic_data_record;
class VV_abstract_entry;

class Data_source_dBase : public Data_table {
public:
  static constexpr std::size_t header_size = 32;
  static constexpr std::size_t descriptor_size = 32;

  class Header {
  public:
    // Version 3, today's local date, no records, lengths 0.
    Header();
    virtual ~Header() = default;
    virtual std::int32_t get_record_count() const { return record_count; }

    // Decodes the 32 header bytes; true when the version is not 0.
    bool read(const std::array<std::uint8_t, header_size> &bytes);
    std::array<std::uint8_t, header_size> write() const;

    std::uint8_t version = 3;
    std::uint8_t year = 0;   // years since 1900
    std::uint8_t month = 0;  // 1 to 12
    std::uint8_t day = 0;    // 1 to 31
    std::int32_t record_count = 0;
    std::uint16_t header_length = 0;
    std::uint16_t record_length = 0;
    std::uint16_t reserved_12 = 0;
    std::uint8_t incomplete_transaction = 0;
    std::uint8_t encryption = 0;
    std::array<std::uint8_t, 12> multi_user{};
    std::uint8_t mdx = 0;
    std::uint8_t language_driver = 0;
    std::uint16_t reserved_30 = 0;
  };

  class Field : public Item {
  public:
    Field() = default;
    // A new field: the name converted (variable_to_dBase_field_name), the
    // length forced for the letters that have a fixed one.
    Field(std::string_view name, char type, std::uint8_t length, std::uint8_t decimals);

    // Decodes a descriptor; the name ends at its first zero byte or, when
    // name_ends_at_comma, at its first ",".
    void read(const std::array<std::uint8_t, descriptor_size> &bytes, bool name_ends_at_comma = true);
    std::array<std::uint8_t, descriptor_size> write() const;
    using Item::write;  // the item's text form stays available

    // The key is the name, matched exactly.
    bool is_key_cstr(const char *key) const override;
    bool is_key_string(const std::string &key) const override;
    const char *key_string(std::string &buffer) const override;
    const char *label_string(std::string &buffer) const override;
    const std::string &get_name() const { return name; }

    std::string name;  // at most 11 characters
    char type = 'C';
    std::uint32_t data_address = 0;
    std::uint8_t length = 0;
    std::uint8_t decimals = 0;
    std::uint16_t reserved_18 = 0;
    std::uint8_t work_area = 1;
    std::uint16_t reserved_21 = 0;
    std::uint8_t set_fields = 0;
    std::array<std::uint8_t, 7> reserved_24{};
    std::uint8_t index_field = 0;
  };

  class Field_item : public Field {
  public:
    using Field::Field;
    Field_item(const Field &field, std::uint16_t position) : Field(field), position(position) {}
    // Offset of the field's first byte in the record, after the flag byte.
    std::uint16_t position = 0;
    std::uint8_t modified = 0;
  };

  // mode: the binary open modes (1 input, 2 output, 3 both; a missing file
  // opened for both is created).
  Data_source_dBase(const std::string &file_name, std::int32_t mode, Change_recorder *change_recorder = nullptr);
  ~Data_source_dBase() override;
  Data_source_dBase(const Data_source_dBase &) = delete;
  Data_source_dBase &operator=(const Data_source_dBase &) = delete;

  // Data_source
  // Builds the fields from the record's entries (or takes the prepared
  // fields) and writes the header; false when the table already has fields,
  // the file holds something that is not a table, or there is no field.
  bool create(Data_record &record) override;
  // Reads the current record (record 1 when none is current) into the
  // entries whose keys name fields; true when at least one did.
  bool get(Data_record &record) override;
  bool get_next(Data_record &record) override;
  const char *label_string(std::string &buffer) const override;
  // Writes the record: a record without position (or with one beyond the
  // table) is added at the end, any other is written at its own position.
  bool write_record(Data_record &record, bool append) override;

  // Data_table
  bool goto_first() override;
  bool goto_index(std::uint32_t index_0_based) override;
  bool goto_last() override;
  bool goto_next(std::uint32_t count = 1) override;
  std::uint32_t get_current_index_0_based() override;
  std::int32_t get_record_count() override;
  std::int32_t append(Data_record &record) override;
  // Marks the current record deleted in the file; its number (0 when none
  // is current).
  std::int32_t delete_record() override;
  bool reset() override;

  // The data type code of the field (14 text, 6 int32, 7 float32, 9 date,
  // 12 bool, 0 other or no such field).
  std::uint32_t get_field_type(std::string_view field_name);
  // Reads header and field descriptors; false for an empty file and for a
  // damaged one (short header or descriptors, record length 0, fields
  // outside the record).
  bool initialize();
  // After initialize: why the data does not hold the records the header
  // counts (the file ends inside them, or more records follow); empty when
  // it does. Such a table is still read, up to its data's end; one whose
  // file ends inside its records takes no new record (the next would lie
  // beyond the file's end, however far the count reaches).
  const std::string &damage() const { return damage_text; }
  // Why the last write_record was refused ("it is no dBase table", the
  // damage above, ...); empty after one that was written.
  const std::string &refusal() const { return refusal_text; }
  bool write_record_count();
  bool goto_BOF();
  bool goto_EOF();
  // Positions at record number (1 to the record count); otherwise no record
  // is current and the result is false.
  bool goto_record(std::int32_t number);
  bool goto_prev(std::uint32_t count = 1);
  // A new record with one entry per field (texts, floats, integers, flags),
  // owned by the caller; without entries when the table has no fields.
  std::unique_ptr<Generic_data_record> render_generic_record();

  std::int32_t get_current_record() const { return current_record; }
  bool is_current_record_deleted() const { return current_deleted; }
  bool get_show_deleted() const { return show_deleted; }
  void set_show_deleted(bool show) { show_deleted = show; }
  // Whether initialize ends field names at a comma (the library's rule) or
  // only at a zero byte; set before initialize.
  bool field_names_end_at_comma = true;
  // Whether entries and fields are matched without regard to case.
  bool field_names_match_ignoring_case = false;
  // The older library's name rule (the legacy tools' tables): a variable's
  // field name is in upper case ("station id" is the field STATION_ID), and
  // the fields a table is created with are named so.
  bool field_names_upper_case = false;
  bool is_initialized() const { return initialized; }
  const Header &get_header() const { return header; }
  const std::vector<std::unique_ptr<Field_item>> &get_fields() const { return fields; }
  // Field items that create takes over when the table has no fields yet.
  std::vector<std::unique_ptr<Field_item>> &ref_prepared_fields() { return prepared_fields; }

  // The field whose name is the converted name, else the one whose name is
  // its first 10 characters (without regard to case when
  // field_names_match_ignoring_case); null when none.
  const Field_item *lookup_field(std::string_view name) const;
  // At most 11 characters of the name, spaces replaced by "_" (and letters
  // in upper case with upper_case).
  static std::string variable_to_dBase_field_name(std::string_view name, bool upper_case = false);

private:
  bool position_record_pointer(std::int32_t number);
  bool create_header();
  // Adds count blank records at the end; the number of the first, 0 when
  // the table is not initialized or the write failed.
  std::int32_t new_record(std::int32_t count);
  bool write_fields();
  std::uint32_t record_offset(std::int32_t number) const;
  // The field and entry of every entry of the record whose key names a
  // field; marks every entry encountered or not.
  template <typename Visit>
  bool for_each_matched_entry(Data_record &record, Visit &&visit);

  std::unique_ptr<Binary_file_fstream> file;
  std::int32_t current_record = 0;
  bool current_deleted = false;
  Header header;
  bool show_deleted = true;
  bool header_modified = false;  // records were added: the count is written back
  bool initialized = false;
  bool deletion_changed = false;
  std::vector<std::unique_ptr<Field_item>> prepared_fields;
  std::vector<std::unique_ptr<Field_item>> fields;
  std::string damage_text;
  std::string refusal_text;
  bool records_cut = false;  // the file ends inside the records the header counts
};

}  // namespace ORVEX
