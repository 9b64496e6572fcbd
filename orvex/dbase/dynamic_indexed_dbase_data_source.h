#pragma once
// dBase tables searched by key. At the first search the key field or fields
// of every record are read into an index held in memory (key values and
// record number); a search looks the key up there and makes the record found
// current, so that get then reads it. The index is built once and never
// written: records added afterwards are not in it.
//
// Key kinds: one int32 field (a list in record order, searched item by
// item); two int32 fields, and a text field followed by an int32 field (a
// balanced tree searched by key order).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvex/container/bidirectional_list.h"
#include "orvex/container/binary_tree.h"
#include "orvex/container/item.h"
#include "orvex/dbase/data_source_dbase.h"
#include "orvex/parameters/data_record.h"

namespace ORVEX {

// Key records: read the key fields of the current record.
class Index_int32_data_record : public Data_record {
public:
  explicit Index_int32_data_record(std::string key_field_name);
  bool expect_structure(bool for_write) override;

  std::string key_field_name;
  int32_t key_field_value = 0;
};

class Index_int32_int32_data_record : public Data_record {
public:
  Index_int32_int32_data_record(std::string key_field_name, std::string second_key_field_name);
  bool expect_structure(bool for_write) override;

  std::string key_field_name;
  std::string second_key_field_name;
  int32_t key_field_value = 0;
  int32_t second_key_field_value = 0;
};

class Index_string_int32_data_record : public Data_record {
public:
  Index_string_int32_data_record(std::string key_field_name, std::string second_key_field_name);
  bool expect_structure(bool for_write) override;

  std::string key_field_name;
  std::string second_key_field_name;
  std::string key_field_value;
  int32_t second_key_field_value = 0;
};

// The text of one key field of the current record.
class Index_string_data_record : public Data_record {
public:
  explicit Index_string_data_record(std::string key_field_name);
  bool expect_structure(bool for_write) override;

  std::string key_field_name;
  std::string key_field_value;
};

// A plain record on which a scan declares the two fields it compares.
class Hack_datarec : public Data_record {
public:
  Hack_datarec() : Data_record("Hack") {}
};

class Dynamic_indexed_dBase_data_source : public Data_source_dBase {
public:
  // open_mode is the dBase source's; nothing is read yet.
  Dynamic_indexed_dBase_data_source(const std::string &file_name, std::string index_field_name, int32_t open_mode);
  ~Dynamic_indexed_dBase_data_source() override = default;

  // Reads the keys of every record reached from the first one.
  virtual void build_index() = 0;
  // Ends a selection, then goes to record 1.
  bool goto_BOF();

  bool is_index_built() const { return index_built; }

protected:
  // Visits every record from the first one onwards (leaving none current).
  template <typename Visit>
  void for_each_record(Visit &&visit);

  bool index_built = false;
  bool where_mode = false;
  std::string index_field_name;
};

class Dynamic_int32_indexed_dBase_data_source : public Dynamic_indexed_dBase_data_source {
public:
  class Index_item : public Item {
  public:
    Index_item(int32_t key, uint32_t record_number) : rec_key_value(key), rec_num(record_number) {}
    int32_t rec_key_value;
    uint32_t rec_num;
  };

  Dynamic_int32_indexed_dBase_data_source(const std::string &file_name, std::string index_field_name,
                                          int32_t open_mode);

  void build_index() override;
  // The first record in record order whose key is the value, from the first
  // record or from after the last record found; the record found becomes
  // current. Not found: false, the current record stays.
  bool find_record(int32_t key, bool from_first_record);

  // Selections. On the index field: the records whose key is the value,
  // walked by get_next. On another field: the first record whose field has
  // the value becomes current.
  using Data_source::where2_long;
  using Data_source::where_cstr;
  using Data_source::where_long;
  virtual void where_long(const std::string &field_name, int32_t value);
  // On the index field only: the leading decimal integer of the text.
  virtual void where_cstr(const std::string &field_name, const char *value_text);
  // Scans from record 1 for the first record whose two fields have the values.
  virtual void where2_long(const std::string &field_name, int32_t value, const std::string &second_field_name,
                           int32_t second_value);
  // The next record of a selection on the index field, otherwise the next record.
  bool get_next(Data_record &record) override;

protected:
  Bidirectional_list index{false, true};
  int32_t last_where_value = 0;
  const Index_item *last_found = nullptr;  // an item of index
};

class Dynamic_int32_int32_indexed_dBase_data_source : public Dynamic_int32_indexed_dBase_data_source {
public:
  class Index_item : public Item {
  public:
    Index_item(int32_t key, int32_t second_key, uint32_t record_number)
        : rec_key_value(key), second_rec_key_value(second_key), rec_num(record_number) {}
    // By the first key, then the second, ascending.
    int32_t compare(const Item &other) const override;
    int32_t rec_key_value;
    int32_t second_rec_key_value;
    uint32_t rec_num;
  };

  Dynamic_int32_int32_indexed_dBase_data_source(const std::string &file_name, std::string index_field_name,
                                                std::string second_index_field_name, int32_t open_mode);

  void build_index() override;
  using Dynamic_int32_indexed_dBase_data_source::find_record;
  // Makes the record with both key values current; from_first_record has no
  // effect. Not found: false, the current record stays.
  bool find_record(int32_t key, int32_t second_key, bool from_first_record);

protected:
  std::string second_index_field_name;
  Binary_tree tree_index{true, true};
};

class Dynamic_string_int32_indexed_dBase_data_source : public Dynamic_indexed_dBase_data_source {
public:
  class Index_item : public Item {
  public:
    Index_item(std::string key, int32_t second_key, uint32_t record_number)
        : rec_key_value(std::move(key)), second_rec_key_value(second_key), rec_num(record_number) {}
    // By the text (bytes as unsigned, case-sensitive, a prefix first), then
    // the number, ascending.
    int32_t compare(const Item &other) const override;
    std::string rec_key_value;
    int32_t second_rec_key_value;
    uint32_t rec_num;
  };

  Dynamic_string_int32_indexed_dBase_data_source(const std::string &file_name, std::string index_field_name,
                                                 std::string second_index_field_name, int32_t open_mode);

  void build_index() override;
  // Makes the record with both key values current; from_first_record has no
  // effect. Not found: false, the current record stays.
  bool find_record(const std::string &key, int32_t second_key, bool from_first_record);

protected:
  std::string second_index_field_name;
  Binary_tree tree_index{true, true};
};

// One text key field (a balanced tree by key text). A key held by several
// records finds the first of them in record order.
class Dynamic_string_indexed_dBase_data_source : public Dynamic_indexed_dBase_data_source {
public:
  class Index_item : public Item {
  public:
    Index_item(std::string key, uint32_t record_number) : rec_key_value(std::move(key)), rec_num(record_number) {}
    // By the text (bytes as unsigned, case-sensitive, a prefix first).
    int32_t compare(const Item &other) const override;
    std::string rec_key_value;
    uint32_t rec_num;
  };

  Dynamic_string_indexed_dBase_data_source(const std::string &file_name, std::string index_field_name,
                                           int32_t open_mode);

  void build_index() override;
  // The number of the record holding the key (1 or more), which becomes
  // current; 0 when no record holds it (the current record stays).
  uint32_t find_record(const std::string &key);
  // The older library's search, which walks a repeated key: the first record
  // in record order holding the key, from the first record or from after the
  // record this search found last; it becomes current. Not found: false, the
  // current record stays.
  bool find_record(const std::string &key, bool from_first_record);

  // Selections: only the index field can be selected. True when a record has
  // the key; the selected record is then the one get_next reads, once. A
  // selection of another field or of an absent key selects nothing.
  using Data_source::where_cstr;
  using Data_source::where_long;
  virtual bool where_cstr(const std::string &field_name, const char *value_text);
  virtual bool where_long(const std::string &field_name, int32_t value);
  // The selected record (once) after a selection, otherwise the next record.
  bool get_next(Data_record &record) override;
  // Ends a selection, then goes to record 1.
  bool goto_BOF();

  bool is_positioned_by_key() const { return positioned_by_key; }
  bool is_key_found() const { return key_found; }

protected:
  Binary_tree tree_index{true, true};
  // Every record's key and number in record order, for the older search.
  std::vector<std::pair<std::string, uint32_t>> keys_in_record_order;
  std::size_t last_found_in_record_order = 0;  // 0: none yet, else position + 1
  bool positioned_by_key = false;
  bool key_found = false;
  std::string last_where_key;
};

}  // namespace ORVEX
