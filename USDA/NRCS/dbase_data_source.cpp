/*
 * Reads and writes a dBase table through records whose keys need not match the columns' case. A
 * read goes in two steps: the library fills a generic record with one entry per field, then each
 * entry of the caller's record takes the text of the field its key names. While the table is first
 * indexed, the feed passes key fields to the indexer, if there is one. A write is left to the
 * library and then checked for numbers too wide for their field.
 */
#include "USDA/NRCS/dbase_data_source.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "orvex/dbase/generic_data_record.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"

namespace ORVEX {

namespace dbase_detail {

void Indexer_feed::record_position(int32_t position) {
  if (indexer) indexer->set_record(position);
}

void Indexer_feed::record_entry(std::string_view value, std::string_view key, std::string_view) {
  if (indexer && indexer->is_key(key)) indexer->take(value, key);
}

void Indexer_feed::end_record() {
  if (indexer) indexer->commit();
}

}  // namespace dbase_detail

namespace {

// Cuts the key, then turns blanks to underscores and letters to capitals: "map unit name" cut to
// 10 gives MAP_UNIT_N. A shorter key is taken whole.
std::string field_name_of_key(std::string_view key, std::size_t length) {
  std::string name(key.substr(0, length));
  for (char &c : name) c = c == ' ' ? '_' : ascii::to_upper(c);
  return name;
}

// The field's entry in the record of the table's fields, its name compared
// without regard to case.
VV_abstract_entry *find_field(const VV_Section &fields, const std::string &name) {
  return static_cast<VV_abstract_entry *>(find_item(fields.get_entries(), [&](Item *item) {
    std::string key;
    static_cast<VV_abstract_entry *>(item)->get_key(key);
    return ascii::equal_ignoring_case(key, name);
  }));
}

}  // namespace

dBase_data_source::dBase_data_source(const std::string &file_name, std::ostream &errors_, Indexer_abstract *indexer,
                                     std::int32_t mode)
    : dbase_detail::Indexer_feed(indexer),
      Data_source_dBase(file_name, mode, static_cast<dbase_detail::Indexer_feed *>(this)),
      name(file_name),
      errors(errors_) {
  field_names_match_ignoring_case = true;  // the survey's columns are capitals, its records' keys are not
}

dBase_data_source::~dBase_data_source() = default;

bool dBase_data_source::read_record(Data_record &record) {
  if (!initialize()) return false;
  // Made once and reused, and only after initialize, because its entries follow the table's
  // fields.
  if (!fields_record) fields_record = render_generic_record();
  // A blank number leaves its entry as it was: nothing of the previous record stays.
  for (std::string &value : fields_record->strings) value.clear();
  for (float &value : fields_record->floats) value = 0;
  for (std::int32_t &value : fields_record->integers) value = 0;
  for (auto &&value : fields_record->flags) value = false;
  if (!Data_source_dBase::get(*fields_record)) return false;
  // The fields' values by their stored names.
  auto *fields_section = fields_record->get_current_section();
  if (!fields_section) return false;
  const bool started = record.get_start();
  bool matched = false;
  std::string key, text;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    for_each_item(static_cast<VV_Section *>(section_item)->get_entries(), [&](Item *entry_item) {
      auto *entry = static_cast<VV_abstract_entry *>(entry_item);
      key.clear();
      entry->get_key(key);
      VV_abstract_entry *field = nullptr;
      // A dBase III descriptor has 11 bytes for the name, usually 10 characters and a zero, so a
      // long key is tried at 11 first and then at 10.
      for (const std::size_t length : {std::size_t{11}, std::size_t{10}})
        if (!field) field = find_field(*fields_section, field_name_of_key(key, length));
      // An entry without a field is marked as not encountered and keeps the value it had.
      entry->set_encountered(field != nullptr);
      if (!field) return;
      text.clear();
      field->append_to_string(text);
      entry->set_str(text.c_str());
      matched = true;
    });
  });
  record.set_position(get_current_record());
  // Called even when nothing matched, so a started record is also ended.
  const bool ended = record.get_end();
  return started && matched && ended;
}

bool dBase_data_source::write_record(Data_record &record, bool append) {
  const bool written = Data_source_dBase::write_record(record, append);
  std::string key, text;
  for_each_item(record.get_sections(), [&](Item *section_item) {
    for_each_item(static_cast<VV_Section *>(section_item)->get_entries(), [&](Item *entry_item) {
      auto *entry = static_cast<VV_abstract_entry *>(entry_item);
      key.clear();
      entry->get_key(key);
      const Field_item *field = lookup_field(key);
      if (!field || (field->type != 'N' && field->type != 'F')) return;
      text.clear();
      entry->append_to_string(text);
      // The length of the part before the point, or of the whole text without one. For a field of
      // 4, "12.345" has 2 and passes, while "12345" has 5 and is reported.
      const std::size_t whole = std::min(text.find('.'), text.size());
      if (text.size() > field->length && whole > field->length)
        errors << "error: the number " << text << " does not fit the " << int(field->length)
               << " characters of the field " << field->name << " of " << name << "; \"*\" written instead"
               << std::endl;
    });
  });
  return written;
}

}  // namespace ORVEX
