/*
 * Presents a table's rows through record buffers that the caller allocates and owns. A read moves
 * the table's cursor, fills the buffer from that row and records the row number in a bookmark
 * keyed by the buffer's address. The cursor, the bookmark list and current_record are shared
 * state, so what a post, delete or field write touches depends on the calls before it. A buffer
 * should come back through free_record_buffer before it dies, because its bookmark holds a bare
 * pointer to it.
 */
#include "datasets/data_table_dataset.h"

#include "orvex/dbase/data_table.h"
#include "orvex/parameters/data_record.h"

namespace datasets {

namespace {
constexpr std::uint8_t beginning_of_data_flag = 1;
}

TData_table_dataset::TData_table_dataset() = default;
TData_table_dataset::~TData_table_dataset() = default;

// Both objects must outlive their use here. Bookmarks left from an earlier table are dropped by
// close, not by this call.
void TData_table_dataset::initialize(ORVEX::Data_table *table_, const Data_record_generator *generator_) {
  table = table_;
  generator = generator_;
  init_field_defs();
}

void TData_table_dataset::close() {
  table = nullptr;
  current_record = nullptr;
  bookmarks.delete_all_items();
  fields.clear();
}

// Renders a throwaway record just to learn the layout, so the fields are known even when the table
// has no rows.
void TData_table_dataset::init_field_defs() {
  fields.clear();
  if (!generator) return;
  std::unique_ptr<ORVEX::Data_record> record = generator->render();
  if (record) fields = field_definitions(*record);
}

std::unique_ptr<Record_buffer> TData_table_dataset::alloc_record_buffer() const {
  return generator ? generator->render() : nullptr;
}

void TData_table_dataset::free_record_buffer(std::unique_ptr<Record_buffer> buffer) {
  if (!buffer) return;
  while (Bookmark_item *item = find_bookmark_for(*buffer)) bookmarks.remove(item);
  // The buffer is destroyed on return, so field access has no current record until the next read
  // or goto_bookmark.
  if (current_record == buffer.get()) current_record = nullptr;
}

Get_result TData_table_dataset::get_record(Record_buffer &buffer, Get_mode mode, bool check) {
  error.clear();
  if (!table || table->get_record_count() <= 0) return Get_result::end_of_data;
  bool success = true;
  switch (mode) {
    case Get_mode::current:
      break;
    case Get_mode::next:
      success = table->goto_next(1);
      break;
    case Get_mode::prior: {
      // The index is unsigned: without the test, 0 - 1 would wrap to 4294967295.
      const std::uint32_t row = table->get_current_index_0_based();
      table->goto_index(row > 0 ? row - 1 : 0);
      break;
    }
  }
  // A failed move returns before current_record, the buffer or its bookmark is touched.
  if (!success) {
    if (check) error = "No Records";
    return Get_result::error;
  }
  const std::int32_t row = std::int32_t(table->get_current_index_0_based());
  current_record = &buffer;
  table->get(buffer);
  // Rereading into the same buffer moves its bookmark instead of adding a second one.
  if (Bookmark_item *item = find_bookmark_for(buffer)) {
    item->row_index = item->position = row;
    item->flag = 0;
  } else {
    bookmarks.append(new Bookmark_item(row, 0, &buffer));
  }
  return Get_result::ok;
}

// Matches by address, not by contents, in a linear walk of the list.
Bookmark_item *TData_table_dataset::find_bookmark_for(const Record_buffer &buffer) const {
  const auto items = bookmarks.iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next())
    if (auto *bookmark = dynamic_cast<Bookmark_item *>(item); bookmark && bookmark->buffer == &buffer) return bookmark;
  return nullptr;
}

std::int32_t TData_table_dataset::get_bookmark_data(const Record_buffer &buffer) const {
  const Bookmark_item *item = find_bookmark_for(buffer);
  return item ? item->row_index : -1;
}

void TData_table_dataset::set_bookmark_data(const Record_buffer &buffer, std::int32_t row) {
  if (Bookmark_item *item = find_bookmark_for(buffer)) item->row_index = item->position = row;
}

std::uint8_t TData_table_dataset::get_bookmark_flag(const Record_buffer &buffer) const {
  const Bookmark_item *item = find_bookmark_for(buffer);
  return item ? item->flag : beginning_of_data_flag;
}

void TData_table_dataset::set_bookmark_flag(const Record_buffer &buffer, std::uint8_t flag) {
  if (Bookmark_item *item = find_bookmark_for(buffer)) item->flag = flag;
}

bool TData_table_dataset::goto_bookmark(const Bookmark_item *item) {
  error.clear();
  if (!item) {
    error = "Bookmark not found";
    return false;
  }
  // The sign is tested before the cast, which would turn -1 into a huge row number.
  if (!table || item->position < 0 || !table->goto_index(std::uint32_t(item->position))) {
    error = "Unable to position record index";
    return false;
  }
  current_record = item->buffer;
  return true;
}

bool TData_table_dataset::set_to_record(const Record_buffer &buffer) {
  bool positioned = true;
  const auto items = bookmarks.iterator();
  for (ORVEX::Item *item = items->first(); item; item = items->next())
    if (auto *bookmark = dynamic_cast<Bookmark_item *>(item); bookmark && bookmark->buffer == &buffer)
      positioned = goto_bookmark(bookmark) && positioned;
  return positioned;
}

// Editing overwrites the row under the table's cursor, not the row in the buffer's bookmark, so
// call set_to_record first if the cursor has moved.
bool TData_table_dataset::post(const Record_buffer &buffer, bool editing) {
  if (!table) return false;
  auto &record = const_cast<Record_buffer &>(buffer);
  if (editing) return table->set(record, false);
  return table->append(record) > 0;
}

bool TData_table_dataset::delete_current() { return table && table->delete_record() >= 0; }

int TData_table_dataset::record_count() const { return table ? table->get_record_count() : 0; }

int TData_table_dataset::rec_no() const { return table ? int(table->get_current_index_0_based()) : 0; }

// A row outside the table is ignored without an error, and current_record stays as it is.
void TData_table_dataset::set_rec_no(int row) {
  if (table && row >= 0 && row < table->get_record_count()) table->goto_index(std::uint32_t(row));
}

std::optional<Field_value> TData_table_dataset::get_field_data(const Record_buffer *active,
                                                               const std::string &field) const {
  Record_buffer *record = active && find_bookmark_for(*active) ? const_cast<Record_buffer *>(active) : current_record;
  if (!record) return std::nullopt;
  return record_field_value(*record, field);
}

// Changes only the buffer; the table sees the value when post writes it.
bool TData_table_dataset::set_field_data(const std::string &field, const Field_value &value) {
  return current_record && set_record_field_value(*current_record, field, value);
}

}  // namespace datasets
