#pragma once
// The soil convertor's dBase table: the library's dBase III table with a key
// indexer fed while the table is first read, and entries matched to fields
// without regard to case (the state survey's columns are capitals, its
// records' keys are not).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "orvex/dbase/data_source_dbase.h"

namespace ORVEX {

// The protocol a dBase table drives while it indexes its records: for each
// field whose name is_key accepts, take; then set_record; then commit.
class Indexer_abstract {
public:
  virtual ~Indexer_abstract() = default;
  virtual bool is_key(std::string_view field_name) const = 0;
  // The field's raw text (its whole width, blanks included).
  virtual void take(std::string_view value, std::string_view field_name) = 0;
  virtual void set_record(int32_t record_number) = 0;
  virtual void commit() = 0;
  virtual uint8_t key_count() const = 0;
  // Index 1 to key_count.
  virtual const char *key_name(uint8_t index) const = 0;
};

namespace dbase_detail {
// Hands the table's record walk to an indexer; a base of the table, made first.
class Indexer_feed : public Data_source_abstract::Change_recorder {
public:
  explicit Indexer_feed(Indexer_abstract *indexer) : indexer(indexer) {}
  void record_position(int32_t position) override;
  void record_entry(std::string_view value, std::string_view key, std::string_view section) override;
  void end_record() override;

private:
  Indexer_abstract *indexer;  // not owned, may be none
};
}  // namespace dbase_detail

class dBase_data_source : private dbase_detail::Indexer_feed, public Data_source_dBase {
public:
  // Opens the table for reading and writing (a missing file is made only
  // when a record is written); errors: where write_record reports numbers
  // too wide for their field; indexer: not owned, may be none.
  dBase_data_source(const std::string &file_name, std::ostream &errors, Indexer_abstract *indexer = nullptr,
                    std::int32_t mode = 1);
  ~dBase_data_source() override;

  // Header, descriptors and, with an indexer, every record indexed (first
  // call only); whether the table's definition could be read and its data
  // holds the records its header counts (see damage()).
  bool read_definition() { return initialize() && damage().empty(); }
  // The current record (record 1 when none is current) into the entries
  // whose keys name fields, matched as capitals with blanks as "_" (11, then
  // 10 characters); whether any entry matched.
  bool read_record(Data_record &record);
  bool read_next(Data_record &record) { return goto_next(1) && read_record(record); }
  std::int32_t record_count() { return get_record_count(); }
  // Writes as the library's table does (a number wider than its field is
  // filled with "*", never cut) and reports each such number on the errors
  // stream with the field and the file.
  bool write_record(Data_record &record, bool append) override;
  std::string file_name() const { return name; }

private:
  const std::string name;
  std::ostream &errors;
  // A record with one entry per field, read before its values are handed on.
  std::unique_ptr<Generic_data_record> fields_record;
};

}  // namespace ORVEX
