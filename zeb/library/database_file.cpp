/*
 * Reads and writes a database file made of coded records: dated values, texts, a location and
 * markers, on top of an indexed binary record file. After opening, initialize() indexes the file
 * and finish() ends the work on it. In between, the value methods don't search the file: they work
 * on current_data_rec, which goto_next_data_record() or append_record() sets. A caller therefore
 * steps to a record or appends one first, then gets or sets values in it. Code that frees or
 * unloads a record must first clear the pointers kept to it.
 */
#include "zeb/library/database_file.h"

#include "orvex/geocoordinates/given_position.h"
#include "zeb/library/variable_format.h"
#include "zeb/library/zeb_date_time.h"

#include <iostream>
#include <string>

namespace ZEB {

Database_file::Database_file(const char *file_name, Read_mode mode_, bool allow_float16_)
    : Database_file(file_name, mode_.mode(), allow_float16_, Opening{}) {}

Database_file::Database_file(const Write_access &access, bool allow_float16_)
    : Database_file(access.file_name().c_str(), access.mode(), allow_float16_, Opening{}) {}

// Both other constructors end here, once their Read_mode or Write_access has been turned into a
// plain mode number. The Opening tag keeps this overload apart from the one that takes a
// Read_mode.
Database_file::Database_file(const char *file_name, std::int32_t mode_, bool allow_float16_, Opening)
    : ORVEX::Binary_record_file_dynamic_indexed(file_name, true, mode_, false), allow_float16(allow_float16_) {
  // The three codes are set here, before initialize() can index the file.
  BOF_code = code_BOF;
  EOF_code = code_EOF;
  free_code = code_free_space;
}

// Makes the empty record object that fits a code. Fixed codes are matched first, then the data
// codes as a range; a code that is neither gives null, so callers must check for it.
std::unique_ptr<ORVEX::Binary_record> Database_file::instanciate_record(std::uint16_t code) {
  switch (code) {
    case code_BOF:
      return std::make_unique<Marker_BOF_record>();
    case 0x41:
    case 0x42:
    case 0x43:
    case 0x44:
    case 0x45:
    case 0x46:
    case 0x47:
      return std::make_unique<Marker_record>(code);
    case code_general_comment:
      return std::make_unique<General_comment_record>();
    case code_database_description:
      return std::make_unique<Database_description_record>();
    case code_generating_application:
      return std::make_unique<Generating_application_record>();
    case code_period:
      return std::make_unique<Period_record>();
    case code_geolocation:
      return std::make_unique<Geolocation_record>();
    case code_free_space:
      return std::make_unique<Free_space_record>();
    case code_variable_definition_format_0:
      return std::make_unique<Variable_definition_format_0_record>();
    case code_variable_definition_ontological:
      // Unless ontological_definitions_known is set, this code is treated like an unknown one.
      if (!ontological_definitions_known) return nullptr;
      return std::make_unique<Variable_definition_format_ontological_record>();
    case code_units_definition_format_0:
      return std::make_unique<Units_definition_format_0_record>();
    default:
      break;
  }
  // Data records come in two classes: the kind of value held in the code decides between a vector
  // and a series.
  if (!is_data_code(code)) return nullptr;
  if (value_kind_of(code) == kind_vector) return std::make_unique<Vector_data_record>(code);
  return std::make_unique<Binary_data_record_clad>(code);
}

// The argument is ignored: a freed record gets the same code whatever it was before.
std::uint16_t Database_file::get_free_code(std::uint16_t) const { return code_free_space; }

// For a read-only file the lock is held only while the index is built and is let go before
// returning, on failure too.
bool Database_file::initialize() {
  if (is_read_only() && get_file_name() && !reading_lock) {
    const std::string name = get_file_name();
    // A file that cannot be locked is read as before locks (a missing one is refused below).
    reading_lock = platform::os::lock_for_reading(
        name, [&] { std::clog << "Waiting for " << name << ": another program is writing it" << std::endl; });
    // The file read is the very file locked, not opened again by its name:
    // the binary file reads through a duplicate of the lock's descriptor,
    // which keeps no lock once the lock is let go below.
    if (reading_lock && reading_lock->descriptor() >= 0) read_file_open_at(reading_lock->descriptor());
  }
  const bool result = ORVEX::Binary_record_file_dynamic_indexed::initialize();
  // An index that is empty after a good start means a file without records, so it gets its
  // beginning record at once. A file that already has records is left alone.
  if (result && index.empty()) append_record(std::make_unique<Marker_BOF_record>(256), true);
  reading_lock.reset();
  return result;
}

ORVEX::Binary_record *Database_file::append_record(std::unique_ptr<ORVEX::Binary_record> record,
                                                   bool write_immediately) {
  // The plain pointers are taken before the record is moved into the base class, since `record` is
  // null afterwards. An appended data record becomes the current one, which set_vector() relies on
  // right after its own append.
  if (auto *data = as_data_record(record.get()))
    current_data_rec = data;
  else if (auto *other = dynamic_cast<Record_base *>(record.get()))
    current_nondata_rec = other;
  return ORVEX::Binary_record_file_dynamic_indexed::append_record(std::move(record), write_immediately);
}

// Afterwards there is no current data record: get_value() reports an invalid quality until another
// record is stepped to or appended.
bool Database_file::finish() {
  // Finishing unloads every record: nothing may keep pointing at one.
  current_data_rec = nullptr;
  current_nondata_rec = nullptr;
  geolocation_rec = nullptr;
  return ORVEX::Binary_record_file_dynamic_indexed::finish();
}

Record_base *Database_file::goto_BOF() { return dynamic_cast<Record_base *>(read_record(0)); }

Record_base *Database_file::goto_next() { return dynamic_cast<Record_base *>(read_record(1)); }

// Steps over records that hold no data. At the end of the file it returns null but leaves
// current_data_rec on the last data record found, so the end must be told by the return value.
Binary_data_record_cowl *Database_file::goto_next_data_record() {
  while (ORVEX::Binary_record *record = read_record(1)) {
    if (auto *data = as_data_record(record)) {
      current_data_rec = data;
      return data;
    }
  }
  return nullptr;
}

// Compares the record code as well as the variable, so a record of the same variable under another
// code is no target. Without a current record the answer is false.
bool Database_file::current_data_record_is_target(std::uint16_t record_code, std::uint32_t variable_code) const {
  return current_data_rec && current_data_rec->get_code() == record_code &&
         current_data_rec->get_variable_code() == variable_code;
}

// `units` goes both ways: it brings the units wanted and leaves with those of the result. When the
// conversion fails, the stored value comes back unchanged and `units` becomes the record's, so the
// caller must read it again after the call.
float Database_file::converted_from_record_units(float stored, std::uint32_t record_units, std::uint32_t &units) const {
  if (units == record_units) return stored;
  float result = stored;
  if (!convert(stored, record_units, result, units)) {
    units = record_units;
    result = stored;
  }
  return result;
}

float Database_file::get_value(std::uint32_t variable_code, const Time_query &query, std::uint32_t &units,
                               ORVEX::Quality &quality) {
  const double target = query.get_datetime64();
  if (!current_data_rec || current_data_rec->get_variable_code() != variable_code ||
      !current_data_rec->contains_time_step(variable_code, target)) {
    // The 0 returned here is no measurement; only the quality tells it from a stored 0.
    quality.set_code(quality_not_valid);
    return 0.0f;
  }
  return value_in_units(*current_data_rec, target, units, quality);
}

// Sets a value in the current record only and creates none, so the unnamed creation flag is never
// touched. With another record current, or units that do not convert, it stores nothing and
// returns 0.
float Database_file::set_value(float value, const Time_query &query, std::uint32_t units, ORVEX::Quality &quality,
                               const Data_record_creation_layout &layout, bool &, bool override_safety) {
  if (!current_data_record_is_target(layout.get_code(), layout.variable_code)) return 0.0f;
  float converted = 0;
  if (!convert_value(value, units, converted, current_data_rec->get_units_code())) return 0.0f;
  return current_data_rec->set_value(converted, quality, query.get_datetime64(), override_safety);
}

bool Database_file::set_vector(const std::vector<float> &values, double first_date_time, std::uint32_t units,
                               ORVEX::Quality &quality, const Data_record_creation_layout &layout,
                               bool &record_created) {
  // A record is made only when none is current; a current record of another variable is refused
  // below, not replaced. record_created is only ever set to true, so the caller sets it to false
  // beforehand.
  if (!current_data_rec) {
    append_record(make_data_record(layout, first_date_time, allow_float16), false);
    record_created = true;
  }
  // A series that starts inside another record would be shifted onto that
  // record's start: it is refused, not dropped in silence.
  if (!current_data_record_is_target(layout.get_code(), layout.variable_code) ||
      current_data_rec->get_time_stamp() != first_date_time)
    return false;
  // Vectors take every value; series keep the better quality.
  auto *vector = dynamic_cast<Vector_data_record *>(current_data_rec);
  const std::uint32_t record_units = current_data_rec->get_units_code();
  // The last index taken is 65534, so at most 65535 values are stored. Vectors take a 16-bit
  // index: 65536 would wrap to 0 and overwrite the first value. If a value cannot be converted the
  // method returns false, with the values before it already set.
  for (std::size_t i = 0; i < values.size() && i <= 0xFFFE; ++i) {
    float converted = 0;
    if (!convert_value(values[i], units, converted, record_units)) return false;
    if (vector)
      vector->set(static_cast<std::uint16_t>(i), converted, quality);
    else
      current_data_rec->set_at(static_cast<std::int32_t>(i), converted, quality, false);
  }
  return true;
}

std::uint16_t Database_file::get_vector(std::vector<float> &out, std::uint16_t record_code, std::uint32_t variable_code,
                                        const Time_query &query, std::uint32_t &units, ORVEX::Quality &quality) {
  // With no current record the quality, the units and `out` stay as they were; a record that does
  // not match marks the quality invalid instead.
  if (!current_data_rec) return 0;
  // A query for all times skips the time check, so the current record is taken whatever its date.
  // A series record is refused even when code and variable match.
  if (!current_data_record_is_target(record_code, variable_code) ||
      (query.query_mode != Time_query::all &&
       !current_data_rec->contains_time_step(variable_code, query.get_datetime64())) ||
      !dynamic_cast<Vector_data_record *>(current_data_rec)) {
    quality.set_code(quality_not_valid);
    return 0;
  }
  const std::vector<float> &stored = current_data_rec->get_values();
  out.resize(stored.size());
  const std::uint32_t record_units = current_data_rec->get_units_code();
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // Units of 0 ask for the record's own: the first value is copied as stored and `units` then
    // names the record's units for the caller.
    if (units == 0 || !convert_value(stored[i], record_units, out[i], units)) {
      units = record_units;
      out[i] = stored[i];
    }
  }
  return static_cast<std::uint16_t>(stored.size());
}

bool Database_file::get_measure(VD::Parameter &measure, std::uint32_t variable_code, const Time_query &query) {
  const double target = query.get_datetime64();
  if (!current_data_rec || !current_data_rec->contains_time_step(variable_code, target)) {
    measure.ref_quality().set_code(quality_not_valid);
    return false;
  }
  return current_data_rec->get_measure(measure, target);
}

// A refusal shows only in the return value, since the measure is const; get_measure() marks the
// quality as well.
bool Database_file::set_measure(const VD::Parameter &measure, std::uint32_t variable_code, const Time_query &query) {
  const double target = query.get_datetime64();
  if (!current_data_rec || !current_data_rec->contains_time_step(variable_code, target)) return false;
  return current_data_rec->set_measure(measure, target);
}

bool Database_file::write_general_comment(const char *text) {
  append_record(std::make_unique<General_comment_record>(text), true);
  return true;
}

bool Database_file::write_generating_application(std::uint16_t version, const char *text) {
  append_record(std::make_unique<Generating_application_record>(version, text), true);
  return true;
}

// Adds a record only when the last one differs in version or text, so running the same application
// again does not lengthen the file. Only the last counts: after versions 1 and 2, noting version 1
// again appends a third record.
bool Database_file::note_generating_application(std::uint16_t version, const std::string &text) {
  const Generating_application_record *last = nullptr;
  read_record(0);
  for (ORVEX::Binary_record *record = read_record(code_generating_application, 1); record;
       record = read_record(code_generating_application, 1))
    if (const auto *application = dynamic_cast<const Generating_application_record *>(record)) last = application;
  if (last && last->version == version && last->get_text() == text) return true;
  return write_generating_application(version, text.c_str());
}

bool Database_file::write_database_description(const char *text) {
  append_record(std::make_unique<Database_description_record>(text), true);
  return true;
}

bool Database_file::write_end_definitions_marker() {
  append_record(std::make_unique<Marker_record>(code_marker_end_definitions), true);
  return true;
}

// Turns data records into free space and returns how many. A null variable_code means every
// variable.
std::uint16_t Database_file::delete_data_records(std::int16_t first_year, std::int16_t last_year,
                                                 const std::uint32_t *variable_code) {
  std::uint16_t count = 0;
  goto_BOF();
  for (auto &node : index) {
    // The code is checked on the index node first, so that records without data are not fetched.
    if (!is_data_code(node->get_code())) continue;
    auto *data = as_data_record(node->get(*this));
    if (!data || (variable_code && data->get_variable_code() != *variable_code)) continue;
    const std::int16_t first = year_of(data->get_time_stamp());
    const std::int16_t last = year_of(data->get_final_time_series_date());
    // Both ends of the record must lie within the years. For 1990 to 1999, a record from 1995 to
    // 1999 goes, while one from 1998 to 2001 stays whole.
    if (first >= first_year && first <= last_year && last >= first_year && last <= last_year) {
      data->set_code(code_free_space);
      data->set_modified(true);
      // A freed record holds no values any more: it leaves the variable
      // index, so that a value set in its years later goes into a record of
      // its own instead of into the free space.
      forget_index_node(node);
      ++count;
    }
  }
  return count;
}

std::uint16_t Database_file::delete_data_records_in_years(std::int16_t first_year, std::int16_t last_year) {
  return delete_data_records(first_year, last_year, nullptr);
}

std::uint16_t Database_file::delete_data_records_of_variable_in_years(std::int16_t first_year, std::int16_t last_year,
                                                                      std::uint32_t variable_code) {
  return delete_data_records(first_year, last_year, &variable_code);
}

// Must run before a node's record is freed or removed, or current_data_rec would go on pointing at
// it. Only the pointers are compared, so nothing is loaded.
void Database_file::forget_index_node(Node *node) {
  if (current_data_rec && node->record.get() == current_data_rec) current_data_rec = nullptr;
}

void Database_file::release_records_before(double date_time) {
  std::vector<Node *> released;
  for (auto &node : index) {
    if (!is_data_code(node->get_code())) continue;
    auto *data = as_data_record(node->get(*this));
    // Only the start of a record counts: for a date_time of 2021040, a record starting at 2021001
    // is released even if its series runs past that date.
    if (data && data->get_time_stamp() < date_time) released.push_back(node);
  }
  // The nodes were gathered first because remove_node() changes the index that the loop above
  // walks. Each is finished while still in the index, and removed last.
  for (Node *node : released) {
    forget_index_node(node);
    finish_node(*node);
    remove_node(node);
  }
  if (!released.empty())
    if (auto *file = is_read_only() ? nullptr : provide_binary_file()) file->provide_stream().flush();
}

// Adds to the list without emptying it; the count covers only the texts added by this call. Going
// back to the beginning first makes the result independent of earlier reads.
std::int16_t Database_file::list_texts(std::uint16_t code, ORVEX::Text_list &list) {
  std::int16_t count = 0;
  goto_BOF();
  for (ORVEX::Binary_record *record = read_record(code, 0); record; record = read_record(code, 1)) {
    if (auto *text = dynamic_cast<Text_record *>(record)) {
      list.add_string(text->get_text());
      ++count;
    }
  }
  return count;
}

std::int16_t Database_file::list_database_descriptions(ORVEX::Text_list &list) {
  return list_texts(code_database_description, list);
}

std::int16_t Database_file::list_general_comments(ORVEX::Text_list &list) {
  return list_texts(code_general_comment, list);
}

// The record found is kept for later calls, so the search is made once. A file without a location
// is searched again each time, as null is not remembered. finish() and take_geolocation_record()
// clear the pointer when its record goes.
Geolocation_record *Database_file::get_geolocation_record() {
  if (!geolocation_rec) {
    read_record(0);
    geolocation_rec = dynamic_cast<Geolocation_record *>(read_record(code_geolocation, 1));
  }
  return geolocation_rec;
}

// Returns the first such record in the file, whereas note_generating_application() compares with
// the last. Null when there is none.
Generating_application_record *Database_file::get_generating_application_record() {
  read_record(0);
  return dynamic_cast<Generating_application_record *>(read_record(code_generating_application, 1));
}

// Decides whether an offered location replaces the stored one, and takes ownership of it either
// way. The stored record stays, is replaced by the candidate, or is replaced by a mended copy of
// itself. A replaced record is freed and a new one appended, never rewritten where it stands.
Geolocation_record *Database_file::take_geolocation_record(std::unique_ptr<Geolocation_record> candidate,
                                                           bool elevation_counts) {
  if (!candidate) return geolocation_rec;
  if (Geolocation_record *present = get_geolocation_record()) {
    const Geolocation &stored = present->get_geolocation(), &offered = candidate->get_geolocation();
    // A stored elevation of 0 (none given) is filled by a given one.
    const bool height_given = !holds_elevation(stored) && holds_elevation(offered);
    // Elevations are compared when the caller asks for it or when only the candidate has one. With
    // 0 stored and 250 offered at the same coordinates, the two differ even if elevation_counts is
    // false, and precedence then decides.
    const bool same =
        elevation_counts || height_given ? stored.is_same_with_elevation_as(offered) : stored.is_same_as(offered);
    if (same || !candidate->takes_precedence_over(*present)) {
      // The present record stays, mended: a position that is no place never
      // stays marked present, and the candidate's elevation fills a place of
      // the same coordinates that had none.
      Geolocation mended = stored;
      const bool no_place = (stored.presence & Geolocation::geocoordinate_present) && !holds_place(stored);
      // An elevation is filled in only at the same coordinates, and never for a position that is
      // about to lose its presence flag.
      const bool filled = !no_place && height_given && stored.is_same_geocoordinate(offered);
      if (no_place) mended.presence &= ~static_cast<std::uint32_t>(Geolocation::geocoordinate_present);
      if (filled) mended.elevation = offered.elevation;
      // From here a candidate that is not null means a record to be written; it stays null when
      // the present one needs no mending.
      candidate.reset();
      if (no_place || filled) {
        // A record of the database's own class (an older generation reads its own).
        std::unique_ptr<ORVEX::Binary_record> made = instanciate_record(code_geolocation);
        if (auto *record = dynamic_cast<Geolocation_record *>(made.get())) {
          // Ownership passes from `made` to `candidate` only once the cast has succeeded, so the
          // record has one owner and is destroyed once.
          made.release();
          candidate.reset(record);
        } else {
          candidate = std::make_unique<Geolocation_record>();
        }
        candidate->geolocation = mended;
      }
    }
    if (candidate) {
      // The old record becomes free space and is marked modified so that the change reaches the
      // file. The kept pointer is cleared before finished_with(), after which `present` must not
      // be used.
      present->set_code(get_free_code(present->get_code()));
      present->set_modified(true);
      if (geolocation_rec == present) geolocation_rec = nullptr;
      finished_with(present);
    }
  }
  if (candidate) {
    // Written at once, so that the file never lacks the location that
    // replaced the one just freed.
    geolocation_rec = candidate.get();
    // The pointer was taken just before, since the move leaves `candidate` empty; the object
    // itself stays the same under its new owner.
    append_record(std::move(candidate), true);
  }
  return geolocation_rec;
}

}  // namespace ZEB
