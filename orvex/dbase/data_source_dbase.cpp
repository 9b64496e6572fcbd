/*
 * Reads and writes a dBase table one record at a time, moving text between fixed-width fields and
 * the record entries whose keys name those fields. initialize decodes the header and the
 * descriptors on first need, and navigation, reading and writing rest on its result. Record
 * numbers start at 1, current_record holds 0 when there is none, and record_offset turns a number
 * into a place in the file. get and write_record both pair fields with entries through
 * for_each_matched_entry. Added records raise the count in memory, and write_record_count, called
 * by the destructor at the latest, stores it in the file.
 */
#include "orvex/dbase/data_source_dbase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/local_clock.h"
#include "orvex/dbase/generic_data_record.h"
#include "orvex/format/binary_file_fstream.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"

namespace ORVEX {

namespace {

// As the first byte of a descriptor this value ends the field list; create_header writes it after
// the last descriptor.
constexpr std::uint8_t descriptor_terminator = 0x0D;
constexpr std::uint32_t data_type_string = VV_type::string;
constexpr std::uint32_t data_type_int32 = VV_type::int32;
constexpr std::uint32_t data_type_float32 = VV_type::float32;
constexpr std::uint32_t data_type_date = VV_type::date;
constexpr std::uint32_t data_type_bool = VV_type::boolean;

std::uint16_t get16(const std::uint8_t *p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t get32(const std::uint8_t *p) {
  // The widening comes before the shifts: a byte of 0x80 or more, promoted to a signed int, would
  // be shifted by 24 into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void put16(std::uint8_t *p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
// Lowest byte first, whatever the machine's own order: 300 (0x012C) becomes 2C 01 00 00.
void put32(std::uint8_t *p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rests on the order of the VV_type values: whatever lies between nat16 and float64 counts as a
// number, and write_record aligns it to the right.
bool is_number_type(std::uint32_t type) { return type >= VV_type::nat16 && type <= VV_type::float64; }

bool is_all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), ascii::is_digit);
}

// A date field holds YYYYMMDD; a date entry reads and writes the date number
// YYYYDDD. Texts of another form pass unchanged.
std::string date_number_from_field(std::string_view text) {
  // Exactly eight digits also keep the year at 9999 or below, so the cast to 16 bits further down
  // loses nothing. For example, 20240229 is day 31 + 29 = 60 of its year and becomes 2024060.
  if (text.size() != 8 || !is_all_digits(text)) return std::string(text);
  const int year = std::atoi(std::string(text.substr(0, 4)).c_str());
  const int month = std::atoi(std::string(text.substr(4, 2)).c_str());
  const int day = std::atoi(std::string(text.substr(6, 2)).c_str());
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::string(text);
  Date_clad_32 date(0);
  date.set_YMD(static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day));
  return std::to_string(date.get_date32());
}

std::string field_text_from_date_number(std::string_view text) {
  // The inverse of date_number_from_field: 2024060 becomes 20240229. Seven digits always fit the
  // int that atoi returns.
  if (text.size() != 7 || !is_all_digits(text)) return std::string(text);
  const Date_clad_32 date(std::atoi(std::string(text).c_str()));
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d%02u%02u", static_cast<int>(date.get_year()),
                static_cast<unsigned>(date.get_month()), static_cast<unsigned>(date.get_DOM()));
  return buffer;
}

}  // namespace

// ---- Header -------------------------------------------------------------------

Data_source_dBase::Header::Header() {
  const Local_clock_reading now = read_local_clock();
  // The year takes one byte counted from 1900, so 2024 is stored as 124. The clamp keeps a clock
  // outside 1900 to 2155 from wrapping around.
  year = static_cast<std::uint8_t>(std::clamp(now.year - 1900, 0, 255));
  month = static_cast<std::uint8_t>(now.month);
  day = static_cast<std::uint8_t>(now.day);
}

bool Data_source_dBase::Header::read(const std::array<std::uint8_t, header_size> &b) {
  version = b[0];
  year = b[1];
  month = b[2];
  day = b[3];
  // The count is signed here, so a stored value above 2147483647 turns negative; initialize treats
  // such a count as 0 when it works out where the records end.
  record_count = static_cast<std::int32_t>(get32(&b[4]));
  header_length = get16(&b[8]);
  record_length = get16(&b[10]);
  reserved_12 = get16(&b[12]);
  incomplete_transaction = b[14];
  encryption = b[15];
  std::copy(b.begin() + 16, b.begin() + 28, multi_user.begin());
  mdx = b[28];
  language_driver = b[29];
  reserved_30 = get16(&b[30]);
  // Only the version decides the result; the lengths are checked by initialize, which reads
  // descriptors only when this is true.
  return version != 0;
}

std::array<std::uint8_t, Data_source_dBase::header_size> Data_source_dBase::Header::write() const {
  std::array<std::uint8_t, header_size> b{};
  b[0] = version;
  b[1] = year;
  b[2] = month;
  b[3] = day;
  put32(&b[4], static_cast<std::uint32_t>(record_count));
  put16(&b[8], header_length);
  put16(&b[10], record_length);
  put16(&b[12], reserved_12);
  b[14] = incomplete_transaction;
  b[15] = encryption;
  std::copy(multi_user.begin(), multi_user.end(), b.begin() + 16);
  b[28] = mdx;
  b[29] = language_driver;
  put16(&b[30], reserved_30);
  return b;
}

// ---- Field --------------------------------------------------------------------

Data_source_dBase::Field::Field(std::string_view name_, char type_, std::uint8_t length_, std::uint8_t decimals_)
    : name(variable_to_dBase_field_name(name_)), type(type_), length(length_), decimals(decimals_) {
  // Letters with a fixed width override the length passed in: a 'D' field asked for with 7 gets 8,
  // the width date_number_from_field expects. Other letters, such as 'C' and 'N', keep the given
  // length.
  switch (type) {
    case 'L':
    case '1':
      length = 1;
      break;
    case '2':
    case 'i':
      length = 2;
      break;
    case '4':
    case 'f':
    case 'j':
      length = 4;
      break;
    case 'D':
    case 'd':
      length = 8;
      break;
    case 'M':
      length = 10;
      break;
    default:
      break;
  }
}

void Data_source_dBase::Field::read(const std::array<std::uint8_t, descriptor_size> &b, bool name_ends_at_comma) {
  name.clear();
  // The limit of 11 matters because a name that fills all its bytes has no zero byte after it.
  // With the comma rule, "AREA,X" is read as "AREA".
  for (std::size_t i = 0; i < 11 && b[i] != 0 && !(name_ends_at_comma && b[i] == ','); ++i)
    name += static_cast<char>(b[i]);
  type = static_cast<char>(b[11]);
  data_address = get32(&b[12]);
  length = b[16];
  decimals = b[17];
  reserved_18 = get16(&b[18]);
  work_area = b[20];
  reserved_21 = get16(&b[21]);
  set_fields = b[23];
  std::copy(b.begin() + 24, b.begin() + 31, reserved_24.begin());
  index_field = b[31];
}

std::array<std::uint8_t, Data_source_dBase::descriptor_size> Data_source_dBase::Field::write() const {
  std::array<std::uint8_t, descriptor_size> b{};
  // The name is a public member and may have grown longer, so the copy is limited to 11 bytes,
  // which keeps it off the type letter at byte 11. The array starts zeroed, so a shorter name ends
  // in zero bytes.
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 11), b.begin());
  b[11] = static_cast<std::uint8_t>(type);
  put32(&b[12], data_address);
  b[16] = length;
  b[17] = decimals;
  put16(&b[18], reserved_18);
  b[20] = work_area;
  put16(&b[21], reserved_21);
  b[23] = set_fields;
  std::copy(reserved_24.begin(), reserved_24.end(), b.begin() + 24);
  b[31] = index_field;
  return b;
}

bool Data_source_dBase::Field::is_key_cstr(const char *key) const { return key && name == key; }
bool Data_source_dBase::Field::is_key_string(const std::string &key) const { return name == key; }
// Replaces what the buffer held, while label_string below appends to it. Both return a pointer
// into the caller's buffer, which is good only until that buffer changes.
const char *Data_source_dBase::Field::key_string(std::string &buffer) const {
  buffer = name;
  return buffer.c_str();
}
const char *Data_source_dBase::Field::label_string(std::string &buffer) const {
  buffer += name;
  return buffer.c_str();
}

// ---- Data_source_dBase --------------------------------------------------------

Data_source_dBase::Data_source_dBase(const std::string &file_name, std::int32_t mode, Change_recorder *change_recorder_)
    : Data_table(change_recorder_), file(std::make_unique<Binary_file_fstream>(file_name, false, mode)) {}

Data_source_dBase::~Data_source_dBase() {
  // Runs while the file member still exists, as members are destroyed after this body. Without it,
  // records added since the last write_record_count would be missing from the count in the file.
  if (header_modified) write_record_count();
}

std::string Data_source_dBase::variable_to_dBase_field_name(std::string_view name, bool upper_case) {
  // Cut first, then converted: "station identifier" becomes "station_ide".
  std::string converted(name.substr(0, 11));
  std::replace(converted.begin(), converted.end(), ' ', '_');
  if (upper_case) converted = ascii::to_upper(converted);
  return converted;
}

const Data_source_dBase::Field_item *Data_source_dBase::lookup_field(std::string_view name) const {
  // The names are tried one after the other over the whole table, so a full match in a late field
  // wins over a 10-character match in an early one. The key "temperature_max" is looked up as
  // "temperature", then as "temperatur". Of fields with the same name the first is found. The
  // pointer returned belongs to fields and ends with it.
  const std::string converted = variable_to_dBase_field_name(name, field_names_upper_case);
  for (const std::string &wanted : {converted, converted.substr(0, 10)})
    for (const auto &field : fields)
      if (field_names_match_ignoring_case ? ascii::equal_ignoring_case(field->name, wanted) : field->name == wanted)
        return field.get();
  return nullptr;
}

std::uint32_t Data_source_dBase::record_offset(std::int32_t number) const {
  // Calculated in 64 bits and held at the 32-bit maximum instead of wrapping to a low offset, so
  // goto_record finds such a record beyond the file's end. With a header of 129 bytes and records
  // of 20, record 3 starts at 129 + 2 * 20 = 169. Number 0 gives 129, the start of the records.
  const std::uint64_t offset =
      header.header_length + (number > 0 ? static_cast<std::uint64_t>(number - 1) * header.record_length : 0);
  return offset > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                            : static_cast<std::uint32_t>(offset);
}

bool Data_source_dBase::initialize() {
  if (initialized) return true;
  const std::uint32_t size = file->get_file_length();
  if (size < header_size) return false;  // a new table, or too short for a header
  std::array<std::uint8_t, header_size> header_bytes{};
  if (!file->seek(0) || (file->read_raw(header_bytes.data(), header_size), !file->good())) return false;
  // Header and fields are gathered in locals and reach the members only after the last check, so a
  // failed call leaves the table uninitialized and its old state intact.
  Header read_header;
  std::vector<std::unique_ptr<Field_item>> read_fields;
  const bool version_given = read_header.read(header_bytes);
  // Every record holds at least its deletion flag: a length of 0 would make
  // every record number read the same bytes, up to the count in the header.
  if (read_header.record_length == 0) return false;
  if (version_given) {
    // Takes off the header and the terminator: a header length of 129 gives (129 - 33) / 32 = 3
    // descriptors. The comparison guards the unsigned subtraction against lengths too small to
    // hold a field.
    const std::size_t count = read_header.header_length > header_size + 1
                                  ? (read_header.header_length - header_size - 1) / descriptor_size
                                  : 0;
    std::uint32_t position = 0;
    for (std::size_t i = 1; i <= count; ++i) {
      std::array<std::uint8_t, descriptor_size> bytes{};
      // Counting from 1 puts the first descriptor at byte 32, right behind the header, which has
      // the same size.
      const std::uint32_t offset = static_cast<std::uint32_t>(descriptor_size * i);
      if (offset + descriptor_size > size) return false;  // descriptors cut off
      if (!file->seek(offset) || (file->read_raw(bytes.data(), descriptor_size), !file->good())) return false;
      if (bytes[0] == descriptor_terminator) break;  // fewer fields than the header length allows
      auto field = std::make_unique<Field_item>();
      field->read(bytes, field_names_end_at_comma);
      // Places follow from the lengths of the fields before; the address stored in the descriptor
      // is not used. Lengths 8 and 5 give positions 0 and 8 and need a record length of at least 8
      // + 5 + 1 = 14. The check below, passed for the previous field, keeps the value within 16
      // bits.
      field->position = static_cast<std::uint16_t>(position);
      position += field->length;
      // Every field lies inside the record, after the deletion flag.
      if (position + 1u > read_header.record_length) return false;
      read_fields.push_back(std::move(field));
    }
  }
  // Whether the data holds the records the header counts, no more and no
  // fewer (a cut table, or one whose count was never brought up to date).
  damage_text.clear();
  records_cut = false;
  // Calculated in 64 bits, since count times length can exceed 32. With a header length of 129, a
  // record length of 20 and 10 records the end is 329; a file of 300 bytes then holds (300 - 129)
  // / 20 = 8 whole records.
  const std::uint64_t records_end =
      read_header.header_length +
      static_cast<std::uint64_t>(std::max(read_header.record_count, std::int32_t{0})) * read_header.record_length;
  if (size < records_end) {
    records_cut = true;
    damage_text = "the file ends inside its records: it holds " +
                  std::to_string((size > read_header.header_length ? size - read_header.header_length : 0) /
                                 read_header.record_length) +
                  " whole records of the " + std::to_string(read_header.record_count) + " its header counts";
  } else if (size - records_end >= read_header.record_length) {
    // Room for another record is not enough: the byte after the last counted one must also be a
    // deletion flag, so other trailing bytes are not reported as records. records_cut stays false
    // here, and the table still takes new records.
    char flag = 0;
    if (file->seek(static_cast<std::uint32_t>(records_end)) && (file->read_raw(&flag, 1), file->good()) &&
        (flag == ' ' || flag == '*'))
      damage_text = "it holds more records than the " + std::to_string(read_header.record_count) + " its header counts";
  }
  header = read_header;
  fields = std::move(read_fields);
  // Set before the change recorder is served, because position_record_pointer would otherwise call
  // initialize again.
  initialized = true;
  // With a change recorder, the records already in the table are passed to it once, deleted ones
  // included, each as its field texts, then its position, then the end of the record.
  if (change_recorder && !fields.empty()) {
    std::string buffer(header.record_length, ' ');
    // Only the records the file holds, whatever count the header gives.
    const std::int64_t held = size > header.header_length ? (size - header.header_length) / header.record_length : 0;
    const std::int32_t last = static_cast<std::int32_t>(std::min<std::int64_t>(header.record_count, held));
    for (std::int32_t number = 1; number <= last; ++number) {
      if (!file->seek(record_offset(number)) || (file->read_raw(buffer.data(), buffer.size()), !file->good())) break;
      for (const auto &field : fields)
        change_recorder->record_entry(std::string_view(buffer).substr(1u + field->position, field->length),
                                      std::string_view(field->name).substr(0, 12), {});
      change_recorder->record_position(number);
      change_recorder->end_record();
    }
    position_record_pointer(0);
  }
  return true;
}

// Does no range check, so write_record can reach the place just behind the last record; number 0
// leads to the start of the records.
bool Data_source_dBase::position_record_pointer(std::int32_t number) {
  if (!initialized && !initialize()) return false;
  return file->seek(record_offset(number));
}

bool Data_source_dBase::goto_record(std::int32_t number) {
  if (!initialized && !initialize()) return false;
  // A record the header counts but the file does not hold is no record.
  if (number >= 1 && number <= header.record_count &&
      std::uint64_t{record_offset(number)} + header.record_length <= file->get_file_length()) {
    // The flag must be read to set current_deleted, and that moves the file pointer, hence the
    // second seek back to the record's start.
    current_record = number;
    char flag = ' ';
    if (file->seek(record_offset(number)) && (file->read_raw(&flag, 1), file->good())) {
      current_deleted = flag == '*';
      return file->seek(record_offset(number));
    }
    // The header counts a record that the file does not hold.
  }
  // A failed move leaves no record current, whatever was current before.
  current_record = 0;
  current_deleted = false;
  position_record_pointer(0);
  return false;
}

bool Data_source_dBase::goto_next(std::uint32_t count) {
  // From record 0 the first step leads to record 1, so get_next can start on a freshly opened
  // table. Since a failed move sets current_record back to 0, a loop has to stop at the first
  // false or it begins again at record 1.
  if (!goto_record(current_record + static_cast<std::int32_t>(count))) return false;
  if (show_deleted) return true;
  // count includes deleted records; only after the move are they skipped. With record 2 deleted,
  // one step from record 1 ends at record 3.
  while (current_deleted)
    if (!goto_record(current_record + 1)) return false;
  return true;
}

bool Data_source_dBase::goto_prev(std::uint32_t count) {
  if (!goto_record(current_record - static_cast<std::int32_t>(count))) return false;
  if (show_deleted) return true;
  while (current_deleted)
    if (!goto_record(current_record - 1)) return false;
  return true;
}

bool Data_source_dBase::goto_BOF() { return goto_record(1); }
// get_record_count initializes the table if needed. An empty table asks for record 0 and gets
// false, and a deleted last record is not skipped, whatever show_deleted says.
bool Data_source_dBase::goto_EOF() { return goto_record(get_record_count()); }
bool Data_source_dBase::goto_first() { return goto_BOF(); }
bool Data_source_dBase::goto_last() { return goto_EOF(); }
bool Data_source_dBase::goto_index(std::uint32_t index) { return goto_record(static_cast<std::int32_t>(index + 1)); }
// Without a current record the result wraps to 4294967295.
std::uint32_t Data_source_dBase::get_current_index_0_based() { return static_cast<std::uint32_t>(current_record - 1); }

std::int32_t Data_source_dBase::get_record_count() {
  if (!initialized) initialize();
  // Deleted records are included. When initialize fails, this is the count of the header held in
  // memory, 0 for a new object.
  return header.get_record_count();
}

template <typename Visit>
bool Data_source_dBase::for_each_matched_entry(Data_record &record, Visit &&visit) {
  bool matched = false;
  std::string key;
  auto sections = record.get_sections().iterator();
  for (Item *item = sections->first(); item; item = sections->next()) {
    auto *section = static_cast<VV_Section *>(item);
    auto entries = section->get_entries().iterator();
    for (Item *entry_item = entries->first(); entry_item; entry_item = entries->next()) {
      auto *entry = static_cast<VV_abstract_entry *>(entry_item);
      key.clear();
      entry->get_key(key);
      const Field_item *field = lookup_field(key);
      // Set before the visit, so that the visitor can take the mark back, as get does for blank
      // numbers.
      entry->set_encountered(field != nullptr);
      if (!field) continue;
      visit(*field, *entry);
      // Counts the match even if the visitor left the entry unset, so a record whose matched
      // numbers are all blank still makes get succeed.
      matched = true;
    }
  }
  return matched;
}

bool Data_source_dBase::get(Data_record &record) {
  const bool started = record.get_start();
  // Also initializes the table, which has to happen before the buffer takes its size from the
  // record length.
  if (current_record == 0) goto_record(1);
  std::string buffer(header.record_length, ' ');
  const bool read = current_record != 0 && header.record_length > 0 && position_record_pointer(current_record) &&
                    (file->read_raw(buffer.data(), buffer.size()), file->good());
  bool matched = false;
  if (read) {
    record.set_position(current_record);
    current_deleted = buffer[0] == '*';
    matched = for_each_matched_entry(record, [&](const Field_item &field, VV_abstract_entry &entry) {
      std::string_view text = ascii::trimmed(std::string_view(buffer).substr(1u + field.position, field.length), " ");
      // A blank number is no value (null), not 0: the entry keeps what it
      // holds, and is marked as given no value by the table.
      if ((field.type == 'N' || field.type == 'F') && text.empty()) {
        entry.set_encountered(false);
        return;
      }
      // Converted only when the entry is a date too; an entry of another type receives the field's
      // YYYYMMDD text as it stands.
      if (field.type == 'D' && entry.get_type() == data_type_date) {
        entry.set_str(date_number_from_field(text).c_str());
      } else {
        entry.set_str(std::string(text).c_str());
      }
    });
  }
  const bool ended = record.get_end();
  return started && read && matched && ended;
}

bool Data_source_dBase::get_next(Data_record &record) { return goto_next(1) && get(record); }

bool Data_source_dBase::write_record(Data_record &record, bool) {
  const auto refuse = [this](std::string cause) {
    refusal_text = std::move(cause);
    return false;
  };
  refusal_text.clear();
  // An existing table is written with its own fields.
  if (!initialized) initialize();
  std::int32_t position = record.get_position();
  // Judged against the count in the header: in a table of 10 records, positions 0 and 11 both add
  // record 11, while 10 is overwritten in place.
  const bool adding = position <= 0 || position > header.record_count;
  // A header that counts records the file does not hold takes no more (nor
  // is it rewritten), and nor does one that counts as many as a count holds.
  if (adding && records_cut) return refuse(damage_text);
  if (fields.empty() && !create(record))
    return refuse(!initialized && file->get_file_length() != 0 ? "it is no dBase table"
                                                               : "the record has no field the table could hold");
  if (adding && header.record_count == std::numeric_limits<std::int32_t>::max())
    return refuse("its header counts as many records as a count holds");
  // Set before anything is written; after a failed addition undo has restored the count, and
  // storing it again changes nothing.
  header_modified = true;
  if (adding) {
    position = ++header.record_count;
    record.set_position(position);
  }
  current_record = position;
  current_deleted = false;
  // A record that could not be added is not counted.
  auto undo = [&](std::string cause) {
    // An existing record keeps its position and stays current, as nothing was counted for it.
    if (adding) {
      --header.record_count;
      record.set_position(0);
      current_record = 0;
    }
    return refuse(std::move(cause));
  };
  if (!position_record_pointer(position)) return undo("the record's place in the file cannot be reached");
  // The whole record is built from blanks: its first byte marks it as not deleted, and a field
  // that no entry names is written blank, even when an existing record is overwritten.
  std::string buffer(header.record_length, ' ');
  std::string text;
  const bool matched = for_each_matched_entry(record, [&](const Field_item &field, VV_abstract_entry &entry) {
    text.clear();
    entry.append_to_string(text);
    const std::uint32_t type = entry.get_type();
    if (field.type == 'L' && type == data_type_bool) {
      // dBase logical values are letters whatever text form the entry has.
      text = (!text.empty() && std::string_view("tTyY1").find(text[0]) != std::string_view::npos) ? "t" : "f";
    } else if (field.type == 'D' && type == data_type_date) {
      text = field_text_from_date_number(text);
    }
    const std::size_t n = std::min<std::size_t>(field.length, text.size());
    std::size_t fill = 0;
    if (is_number_type(type)) {
      const auto dot = text.find('.');
      // Only digits after the point may be cut, without rounding. In a field of 5, "1234.567"
      // becomes "1234." and "12345.67" becomes "12345", while "123456" is replaced by five stars.
      if (text.size() > field.length && (dot == std::string::npos ? true : dot > field.length)) {
        // The whole part does not fit: marked as overflow, never cut.
        buffer.replace(1u + field.position, field.length, field.length, '*');
        return;
      }
      // Numbers end at the field's right edge: "42" in a field of 5 is written after three spaces.
      // Other texts start at the left.
      fill = field.length - n;
    }
    // Replaces n characters by n, as the overflow mark does with its own width, so the buffer
    // keeps the exact record length and later fields do not shift.
    buffer.replace(1u + field.position + fill, n, text, 0, n);
  });
  file->write_raw(buffer.data(), buffer.size());
  if (!file->good()) return undo("the record cannot be written");
  return matched || refuse("none of the record's entries names a field of the table");
}

bool Data_source_dBase::create(Data_record &record) {
  // A file that holds something other than a table is never overwritten.
  if (!initialized && !initialize() && file->get_file_length() != 0) return false;
  if (!fields.empty()) return false;
  std::vector<std::unique_ptr<Field_item>> made;
  if (!prepared_fields.empty()) {
    made = std::move(prepared_fields);
    prepared_fields.clear();
    std::uint32_t position = 0;
    for (auto &field : made) {
      // The limit only keeps the cast in range; a table this wide is refused below, before
      // anything is written.
      field->position = static_cast<std::uint16_t>(std::min<std::uint32_t>(position, 0xFFFF));
      position += field->length;
    }
  } else {
    std::uint32_t position = 0;
    std::string key;
    auto sections = record.get_sections().iterator();
    for (Item *item = sections->first(); item; item = sections->next()) {
      const auto *section = static_cast<const VV_Section *>(item);
      auto entries = section->get_entries().iterator();
      for (Item *entry_item = entries->first(); entry_item; entry_item = entries->next()) {
        const auto *entry = static_cast<const VV_abstract_entry *>(entry_item);
        key.clear();
        entry->get_key(key);
        // A field is 1 to 255 bytes wide.
        const auto width = static_cast<std::uint8_t>(std::clamp<std::uint16_t>(entry->get_max_strlen(), 1, 255));
        char letter = 'C';
        std::uint8_t decimals = 0;
        switch (entry->get_type()) {
          case VV_type::nat16:
          case VV_type::nat32:
          case VV_type::int8:
          case VV_type::int16:
          case VV_type::int32:
            letter = 'N';
            break;
          case VV_type::float32:
            letter = 'N';
            // Decimals other than 0 are what tells a float from an integer later: get_field_type
            // and render_generic_record both decide an 'N' field by them.
            decimals = 5;
            break;
          case VV_type::float64:
            letter = 'N';
            decimals = 8;
            break;
          case VV_type::date:
            letter = 'D';
            break;
          case VV_type::boolean:
            letter = 'L';
            break;
          default:
            break;
        }
        auto field = std::make_unique<Field_item>(key, letter, width, decimals);
        // The constructor converts the name without upper case, so it is done here; lookup_field
        // converts keys the same way and would otherwise miss the field.
        if (field_names_upper_case) field->name = ascii::to_upper(field->name);
        field->position = static_cast<std::uint16_t>(std::min<std::uint32_t>(position, 0xFFFF));
        position += field->length;
        made.push_back(std::move(field));
      }
    }
  }
  // The header's lengths are 16-bit.
  std::uint32_t record_length = 1;
  for (const auto &field : made) record_length += field->length;
  // Checked before fields is filled and the header written, as create_header casts both lengths to
  // 16 bits. The descriptors allow 2046 fields at most: 32 * 2046 + 33 = 65505, while one more
  // gives 65537.
  if (made.empty() || record_length > 0xFFFF || descriptor_size * made.size() + header_size + 1 > 0xFFFF) return false;
  fields = std::move(made);
  return create_header();
}

bool Data_source_dBase::write_fields() {
  for (const auto &field : fields) {
    const auto bytes = field->write();
    file->write_raw(bytes.data(), bytes.size());
  }
  return file->good();
}

bool Data_source_dBase::create_header() {
  if (fields.empty()) return false;
  header.header_length = static_cast<std::uint16_t>(descriptor_size * fields.size() + header_size + 1);
  std::uint32_t record_length = 1;
  for (const auto &field : fields) record_length += field->length;
  header.record_length = static_cast<std::uint16_t>(record_length);
  // Header, descriptors and terminator follow one another from byte 0 with no further seek, so
  // their order here is the layout of the file.
  if (!file->seek(0)) return false;
  const auto bytes = header.write();
  file->write_raw(bytes.data(), bytes.size());
  header_modified = true;
  write_fields();
  const char terminator = static_cast<char>(descriptor_terminator);
  file->write_raw(&terminator, 1);
  if (!file->good()) return false;
  // Has to come before position_record_pointer, which would otherwise read the header back through
  // initialize.
  initialized = true;
  current_record = 0;
  return position_record_pointer(0);
}

std::int32_t Data_source_dBase::new_record(std::int32_t count) {
  if (!initialized || count <= 0 || records_cut) return 0;
  // Added in 64 bits, so the test itself cannot overflow near the largest count.
  if (std::int64_t{header.record_count} + count > std::numeric_limits<std::int32_t>::max()) return 0;
  const std::int32_t first = header.record_count + 1;
  // Placed where the records belong, whatever follows the last one.
  if (!file->seek(record_offset(first))) return 0;
  const std::string blank(header.record_length, ' ');
  for (std::int32_t i = 0; i < count; ++i) file->write_raw(blank.data(), blank.size());
  if (!file->good()) return 0;
  // Raised only once all the blanks are written, so a failure leaves the count as it was. Adding 3
  // records to 10 returns 11 and makes 13 the current one.
  header.record_count += count;
  header_modified = true;
  file->seek(record_offset(first));
  current_record = header.record_count;
  current_deleted = false;
  return first;
}

std::int32_t Data_source_dBase::append(Data_record &record) {
  // Does not initialize the table, unlike write_record: before initialize or create has succeeded,
  // nothing is added and the result is 0.
  const std::int32_t number = new_record(1);
  if (number == 0) return 0;
  // With this position write_record finds the number within the count and fills the blank record
  // instead of adding a second one.
  record.set_position(number);
  set(record, false);
  return get_record_count();
}

std::int32_t Data_source_dBase::delete_record() {
  if (current_record < 1 || current_record > header.record_count) return 0;
  const char flag = '*';
  if (!file->seek(record_offset(current_record))) return 0;
  // Only the flag byte changes: the field texts stay in the file and the record still counts. A
  // later write_record at this position clears the mark.
  file->write_raw(&flag, 1);
  if (!file->good()) return 0;
  current_deleted = true;
  deletion_changed = true;
  file->seek(record_offset(current_record));
  return current_record;
}

// Moves the file pointer only; current_record stays, so get still reads the same record.
bool Data_source_dBase::reset() { return file->goto_BOF(); }

bool Data_source_dBase::write_record_count() {
  // Touches only the four count bytes, leaving the rest of the header as it is. The file pointer
  // ends up behind them, which does no harm because get, write_record and the goto methods seek
  // before they read or write.
  if (header_modified && file->seek(4)) {
    std::uint8_t bytes[4];
    put32(bytes, static_cast<std::uint32_t>(header.record_count));
    file->write_raw(bytes, sizeof bytes);
    file->provide_stream().flush();
    // Kept set after a failed write, so that a later call or the destructor tries again.
    if (file->good()) header_modified = false;
  }
  return true;
}

const char *Data_source_dBase::label_string(std::string &buffer) const {
  buffer = file->get_file_name();
  return buffer.c_str();
}

std::uint32_t Data_source_dBase::get_field_type(std::string_view field_name) {
  if (!initialized) initialize();
  const Field_item *field = lookup_field(field_name);
  if (!field) return 0;
  switch (field->type) {
    case 'C':
    case 'M':
      return data_type_string;
    case 'N':
      return field->decimals ? data_type_float32 : data_type_int32;
    case 'D':
      return data_type_date;
    case 'L':
      return data_type_bool;
    default:
      return 0;
  }
}

std::unique_ptr<Generic_data_record> Data_source_dBase::render_generic_record() {
  if (!initialized) initialize();
  auto record = std::make_unique<Generic_data_record>("none");
  for (const auto &field : fields) {
    switch (field->type) {
      case 'C':
      case 'M':
        record->expect_next_string(field->name, field->length);
        break;
      case 'F':
        record->expect_next_float32(field->name);
        break;
      case 'N':
        if (field->decimals)
          record->expect_next_float32(field->name);
        else
          record->expect_next_int32(field->name);
        break;
      case 'D':
        // An integer rather than a date entry, so get stores the field's digits unconverted:
        // 20240229 stays 20240229, which fits 32 bits.
        record->expect_next_int32(field->name);
        break;
      case 'L':
        record->expect_next_bool(field->name, VV_bool_entry::form_true_false);
        break;
      default:
        // A field with any other letter gets no entry, so reading into this record passes over it.
        break;
    }
  }
  record->set_has_structure(true);
  return record;
}

}  // namespace ORVEX
