/*
 * Reads and writes a rotation: its years and a numbered list of sowings. Rotation_parameters binds
 * the list to the sections [sowing:1], [sowing:2] and so on; each Sowing_event makes its
 * Sowing_operation on demand and declares the event's entries and the operation's together. The
 * row constants hold key, units, limits and captions, and add_parameters binds them to the members
 * of one operation, from where setup_parameters declares them by key. After reading, get_end
 * removes the sowings for which no section was met.
 */
#include "Verdano/source/rotation_parameters.h"

#include <chrono>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_section.h"

namespace {
// The position is the enumerator's value: fixed_date = 0, min_temp_req = 1, days_to_emerge = 2.
// These words stand in the file as the value of "mode"; nullptr ends the list.
const char *const sowing_date_mode_labels[] = {"fixed_date", "min_temp_req", "days_to_emerge", nullptr};

using Verdano::Valid_float32_row;
using Verdano::Valid_int16_row;

// The degree sign is a literal of its own because a hex escape takes in all hex digits that
// follow: "\xB0C" would be read as the single escape B0C, too large for a char.
const Valid_float32_row avg_temp_row{"avg_temp",
                                     0x100,
                                     "\xB0"
                                     "C",
                                     2,
                                     0,
                                     0,
                                     30,
                                     -10,
                                     40,
                                     "5 day mean temperature required for sowing",
                                     ""};
// The two captions form one sentence, the last one first: "Sow only when plant available water in
// layer 2 is greater than". max_PAW_row is split in the same way.
const Valid_float32_row min_PAW_row{
    "min_PAW", 0, "0-1", 2, 0.5f, 0, 1, 0, 1, "in layer 2 is greater than", "Sow only when plant available water"};
const Valid_float32_row max_PAW_row{
    "max_PAW", 0, "0-1", 2, 1.0f, 0, 1, 0, 1, "in layer 1 is less than", "Sow only when plant available water"};
const Valid_int16_row expected_days_to_emerge_row{"expected_days_to_emerge",    "Days", 0, 0, 40, 0, 9999,
                                                  "Typical days for emergence", ""};
const Valid_int16_row delay_after_precip_row{"delay_after_precip",      "Days", 0, 0, 30, 0, 100,
                                             "Number of days to delay", ""};
const Valid_float32_row appreciable_precip_row{
    "appreciable_precip", 0x2043, "mm", 2, 0, 0, 20, 0, 100, "Significant precipitation amount", ""};
const Valid_float32_row seeding_rate_row{
    "seeding_rate", 0x28800002, "seeds/m\xB2", 2, 300, 1, 1000, 0, 1000000, "Seed application rate", ""};
const Valid_float32_row emergence_rate_row{"emergence_rate", 3, "", 2, 100, 5, 100, 0, 100, "Emergence rate", ""};
const Valid_float32_row sowing_depth_row{"sowing_depth", 0x2042, "", 2, 5, 0, 50, 0, 100, "Sowing depth", ""};

// The delay conditions in the order they are declared.
const char *const delay_keys[] = {"delay_after_precip", "expected_days_to_emerge", "avg_temp", "min_PAW", "max_PAW",
                                  "appreciable_precip"};
// Declared for any sowing mode, unlike delay_keys.
const char *const seeding_keys[] = {"seeding_rate", "emergence_rate", "sowing_depth"};

// The system clock counts in UTC, so close to New Year the result can differ from the year on a
// local calendar.
int16_t current_year() {
  const auto today =
      std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  return static_cast<int16_t>(static_cast<int>(today.year()));
}
}  // namespace

Sowing_date_mode_labeled::Sowing_date_mode_labeled(int32_t initial)
    : Labeled_enum_clad(sowing_date_mode_labels, initial) {}

namespace Verdano {

Sowing_operation::Sowing_operation() : Field_operation(Verdano_Op_labeled::SOWING) { add_parameters(); }

// Members are copied one by one, so a new member must be added to this list or a copy silently
// gets its default. mode is rebuilt from its plain value.
Sowing_operation::Sowing_operation(const Sowing_operation &other)
    : Field_operation(other),
      LAND_USE_ID(other.LAND_USE_ID),
      MGT_ID(other.MGT_ID),
      crop(other.crop),
      management(other.management),
      plant_by(other.plant_by),
      mode(other.mode.get()),
      delay_after_precip(other.delay_after_precip),
      expected_days_to_emerge(other.expected_days_to_emerge),
      avg_temp(other.avg_temp),
      min_PAW(other.min_PAW),
      max_PAW(other.max_PAW),
      appreciable_precip(other.appreciable_precip),
      seeding(other.seeding),
      crop_name(other.crop_name) {
  // The numbers have to be bound to this object's members; bindings to those of other would read
  // and write the wrong operation.
  add_parameters();
}

// Run once by each constructor. The order here does not set the order in the file: that comes from
// delay_keys and seeding_keys, whose keys must each have a row added here.
void Sowing_operation::add_parameters() {
  validated.add(avg_temp, avg_temp_row);
  validated.add(min_PAW, min_PAW_row);
  validated.add(max_PAW, max_PAW_row);
  validated.add(expected_days_to_emerge, expected_days_to_emerge_row);
  validated.add(delay_after_precip, delay_after_precip_row);
  validated.add(appreciable_precip, appreciable_precip_row);
  validated.add(seeding.rate, seeding_rate_row);
  validated.add(seeding.emergence_rate, emergence_rate_row);
  validated.add(seeding.sowing_depth, sowing_depth_row);
}

bool Sowing_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Field_operation::setup_parameters(record, for_write);
  record.expect_string("description", description, 1024);  // found: the limit stays 255
  record.expect_int32("LAND_USE_ID", LAND_USE_ID);
  record.expect_int32("MGT_ID", MGT_ID);
  record.expect_directory_entry_name("crop", crop, 128);
  record.expect_directory_entry_name("management", management, 128);
  record.expect_int32("plant_by", plant_by);
  // When reading, the mode is not known yet, so it and the delay conditions are declared whatever
  // the mode is. When writing a fixed date they are left out: an avg_temp of 12 held in memory is
  // then lost, and reading the file back gives the default 0.
  if (!for_write || mode.get() != Sowing_date_mode_labeled::fixed_date) {
    record.expect_enum("mode", mode);
    for (const char *key : delay_keys) validated.declare(record, key);
  }
  for (const char *key : seeding_keys) validated.declare(record, key);
  return true;
}

// Appends to the buffer without clearing it. With an empty crop_name, the crop Crop\wheat.crp and
// the management plan.mgt, the part added after the base text is "Crop:(Crop\wheat.crp)
// Management:(plan.mgt)".
std::string &Sowing_operation::describe(std::string &buffer) const {
  Field_operation::describe(buffer);
  ((buffer += "Crop:") += crop_name) += '(';
  ((buffer += crop.c_str()) += ")") += " Management:";
  return ((buffer += '(') += management.c_str()) += ')';
}

Sowing_event::Sowing_event() {
  keys = &translator_keys;
  synchronization.reads_V3_keys = true;
}

bool Sowing_event::setup_structure(ORVEX::Data_record &record, bool for_write) {
  // Makes the operation before the base class declares the entries; a freshly created event has
  // none yet, and its crop, management and seeding entries would be missing.
  sowing_operation();
  const bool result = Common_event::setup_structure(record, for_write);
  record.expect_date("date", synchronization, 0);
  record.expect_date("date", date, 0);  // found: the event date adds nothing
  return result;
}

// Appends to what the buffer holds. The returned pointer belongs to the buffer and lasts only
// until that is changed. Without a sowing operation the text ends with the blank.
const char *Sowing_event::label_string(std::string &buffer) const {
  append_to_string(buffer);
  buffer += ' ';
  if (sowing) sowing->describe(buffer);
  return buffer.c_str();
}

const wchar_t *Sowing_event::label_wstring(std::wstring &buffer) const {
  std::string narrow;
  label_string(narrow);
  // The step through unsigned char keeps bytes above 0x7F positive: 0xB0 becomes U+00B0, where a
  // signed char would be extended to a large, wrong code. One byte gives one character, which fits
  // Latin-1 text.
  for (const char character : narrow) buffer += static_cast<wchar_t>(static_cast<unsigned char>(character));
  return buffer.c_str();
}

void Sowing_event::set_operation(Common_operation *operation, bool owned) {
  // Null if the operation is of another type or is itself null; the next sowing_operation() call
  // then makes a new one and sets it in its place.
  sowing = dynamic_cast<Sowing_operation *>(operation);
  Common_event::set_operation(operation, owned);
}

Sowing_operation &Sowing_event::sowing_operation() {
  if (!sowing) {
    sowing = new Sowing_operation();
    // Passes ownership to the event; the member sowing is only a typed view of the same object and
    // is never deleted here.
    set_operation(sowing, true);
  }
  return *sowing;
}

Rotation_parameters::Rotation_parameters()
    : Versioned_parameters_data_record("rotation", {4, 17, 4}), end_year(current_year()) {}

// The section must be made current before the two years are declared, since entries go to the
// current section. The structure flag is cleared while entries are added to those of the base
// class and set again once the list is complete.
bool Rotation_parameters::expect_structure(bool for_write) {
  const bool result = Versioned_parameters_data_record::expect_structure(for_write);
  set_has_structure(false);
  set_current_section("rotation");
  expect_int16("end_year", end_year);
  expect_int16("years", years);
  expect_enumerated_section(std::make_unique<sowing_operation_section_VV>("sowing", sowing_events));
  set_has_structure(true);
  return result;
}

bool Rotation_parameters::get_end() {
  const bool result = Versioned_parameters_data_record::get_end();
  // Sections count from 1 and the list from 0. Going from the end keeps the remaining indexes in
  // step with their section numbers: with a count of 5 and sections 1 and 2 present, indexes 4, 3
  // and 2 are deleted and two sowings stay. A section that cannot be found counts as not met, so
  // the structure must still exist at this point.
  for (uint32_t index = sowing_events.count(); index-- > 0;)
    if (const ORVEX::VV_Section *section = find_section("sowing:" + std::to_string(index + 1));
        !section || !section->is_encountered())
      sowing_events.delete_at(index);
  return result;
}

}  // namespace Verdano
