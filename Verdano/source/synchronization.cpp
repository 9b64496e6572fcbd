/*
 * Holds the rule that dates a schedule event and converts it to a day number, to readable text and
 * to file entries. The mode decides which of the other fields count: the stored date, the offset,
 * the simulation event, a growth stage or the thermal time. Dates are numbers of the form year x
 * 1000 + day of year. For run controller files, use_run_controller_generation() has to come before
 * setup_structure(), so that the stage labels are in place when entries are read;
 * convert_from_V3() comes after it, since it works on the value that was read.
 */
#include "Verdano/source/synchronization.h"

#include <algorithm>
#include <string_view>

#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/date_format.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"

namespace {

// A label's position is its enumerator's value in Synchronization_mode_clad, so both lists must
// change together. The closing null marks the end, here and in the other label lists.
const char *const synchronization_mode_labels[] = {"actual_date",
                                                   "relative_to_simulation_event",
                                                   "relative_to_sow_date",
                                                   "before_planting",
                                                   "after_normal_crop_growth_stage",
                                                   "after_fruit_tree_growth_stage",
                                                   "thermal_time",
                                                   nullptr};
const char *const simulation_event_labels[] = {"begin", "end", nullptr};
// Positions count from "none" at 0, which makes "sowing" 1 and "flowering" 7. The reserved entry
// holds its place so that the later stages keep their numbers.
const char *const normal_crop_event_labels[] = {"none",
                                                "sowing",
                                                "germination",
                                                "emergence",
                                                "restart",
                                                "active_growth",
                                                "end_canopy_growth",
                                                "flowering",
                                                "filling",
                                                "ripening",
                                                "reserved_for_future_use_2",
                                                "maturity",
                                                "harvestable",
                                                "harvest",
                                                "dormant",
                                                "terminated",
                                                nullptr};
// Shares many names with the crop list but not its numbers: "maturity" is 11 in both, while
// "active_growth" is 5 in both and position 4 is "bud_break" here and "restart" there.
const char *const fruit_tree_event_labels[] = {"none",
                                               "planting",
                                               "<reserved>",
                                               "<reserved>",
                                               "bud_break",
                                               "active_growth",
                                               "end_canopy_growth",
                                               "flowering",
                                               "fruit_development",
                                               "veraison",
                                               "rapid_fruit_development",
                                               "maturity",
                                               "harvestable",
                                               "harvest",
                                               "dormant",
                                               "terminated",
                                               nullptr};
// The stage labels of the run controller's generation.
const char *const run_controller_crop_stage_labels[] = {"sowing",
                                                        "emergence",
                                                        "restart",
                                                        "active_growth",
                                                        "flowering",
                                                        "filling",
                                                        "reserved_for_future_use_1",
                                                        "reserved_for_future_use_2",
                                                        "maturity",
                                                        "harvestable",
                                                        "harvest",
                                                        "dormant",
                                                        "terminated",
                                                        nullptr};
// Has no "none" and one reserved entry fewer, so "bud_break" is 2 here and 4 in
// fruit_tree_event_labels. A stage number therefore means something only together with the list in
// use.
const char *const run_controller_fruit_stage_labels[] = {"planting",   "<reserved>",
                                                         "bud_break",  "active_growth",
                                                         "flowering",  "fruit_development",
                                                         "veraison",   "rapid_fruit_development",
                                                         "maturity",   "harvestable",
                                                         "harvest",    "dormant",
                                                         "terminated", nullptr};
const char *const reschedule_mode_labels[] = {"no", "once", "multiple", nullptr};
// Mixes what is now split into modes, events and stages. The numbers do not carry over:
// "actual_date" is 15 here and 0 as a mode, which is why convert_from_V3() matches by label.
const char *const synchronizations_V3_labels[] = {
    "no_sync",         "before_planting",        "after_planting",       "after_bud_break",
    "after_emergence", "after_flowering",        "after_grain_filling",  "after_initial_fruit_growth",
    "after_veraison",  "rapid_fruit_growth",     "after_maturity",       "after_harvest",
    "after_dormancy",  "after_termination",      "thermal_time",         "actual_date",
    "relative_date",   "relative_to_start_date", "relative_to_end_date", nullptr};
const char *const contingency_labels[] = {"none", "postpone", "not_viable", "abort", nullptr};

// Joins prefix and name, as in "end_" and "date" to "end_date", so that two synchronizations can
// sit in one record.
std::string key(const char *prefix, std::string_view name) { return std::string(prefix) + std::string(name); }

}  // namespace

Synchronization_mode_clad::Synchronization_mode_clad(int32_t initial)
    : Labeled_enum_clad(synchronization_mode_labels, initial) {}
Simulation_event_clad::Simulation_event_clad(int32_t initial) : Labeled_enum_clad(simulation_event_labels, initial) {}
Normal_crop_event_sequence_clad::Normal_crop_event_sequence_clad(int32_t initial)
    : Labeled_enum_clad(normal_crop_event_labels, initial) {}
Fruit_tree_event_sequence_clad::Fruit_tree_event_sequence_clad(int32_t initial)
    : Labeled_enum_clad(fruit_tree_event_labels, initial) {}
Reschedule_mode_clad::Reschedule_mode_clad(int32_t initial) : Labeled_enum_clad(reschedule_mode_labels, initial) {}
Synchronizations_V3_clad::Synchronizations_V3_clad(int32_t initial)
    : Labeled_enum_clad(synchronizations_V3_labels, initial) {}
Contingency_clad::Contingency_clad(int32_t initial) : Labeled_enum_clad(contingency_labels, initial) {}

// The mode starts at its default, relative_to_simulation_event, so a new object means "offset days
// from this event" and its stored date 0 is not used.
Synchronization::Synchronization(int32_t simulation_event_, int16_t offset_)
    : ORVEX::Date_clad_32(0), offset(offset_), simulation_event(simulation_event_) {}

Synchronization::~Synchronization() = default;

// Takes over only the day number. Unlike set_actual_date(), it leaves the offset as it was.
Synchronization &Synchronization::operator=(const ORVEX::Date_clad_32 &date) {
  mode.set(Synchronization_mode_clad::actual_date);
  date_number = date.get_date32();
  return *this;
}

// Covers just these two modes; before_planting and the growth stage modes answer false although
// they also depend on another date.
bool Synchronization::is_relative_mode() const {
  return mode.is(Synchronization_mode_clad::relative_to_simulation_event) ||
         mode.is(Synchronization_mode_clad::relative_to_sow_date);
}

void Synchronization::set_actual_date(const ORVEX::Date_const &date) {
  mode.set(Synchronization_mode_clad::actual_date);
  // Clears the offset of an earlier mode, so that it does not come back if the mode is changed
  // again.
  offset = 0;
  date_number = date.get_date32();
}

// Offsets and dates are not compared: 5 and 10 days after flowering count as synchronized, and so
// do two different actual dates.
bool Synchronization::is_synchronized_with(const Synchronization &other) const {
  if (mode.get() != other.mode.get()) return false;
  switch (mode.get()) {
    case Synchronization_mode_clad::relative_to_simulation_event:
      return simulation_event.get() == other.simulation_event.get();
    case Synchronization_mode_clad::after_normal_crop_growth_stage:
      return normal_crop_stage.get() == other.normal_crop_stage.get();
    case Synchronization_mode_clad::after_fruit_tree_growth_stage:
      return fruit_tree_stage.get() == other.fruit_tree_stage.get();
    default:
      return true;
  }
}

// The caller supplies the day on which the event, sowing or stage occurred. An actual date ignores
// it, and thermal time hands it back unchanged, because degree days cannot be turned into days
// here.
int32_t Synchronization::determine_date(int32_t reference_date) const {
  ORVEX::Date_clad_32 working(reference_date);
  switch (mode.get()) {
    case Synchronization_mode_clad::actual_date:
      return date_number;
    case Synchronization_mode_clad::relative_to_simulation_event:
      // Offsets point into the simulation: 5 days from a begin on 2023001 give 2023006, and 5 days
      // from an end on 2023365 give 2023360.
      if (simulation_event.is(Simulation_event_clad::begin))
        working.inc_day(offset);
      else
        working.dec_day(offset);
      break;
    case Synchronization_mode_clad::relative_to_sow_date: {
      // The stored year is a count of years to add. A stored 1032 with sowing in 2023 means day 32
      // of 2024.
      const auto stored_year = static_cast<int16_t>(date_number / 1000);
      const auto target_year = static_cast<int16_t>(stored_year + reference_date / 1000);
      // The remainder of a negative date is negative too: -1100 splits into year -1 and day 100,
      // so a sowing in 2024 leads to 2023.
      int32_t day = std::abs(date_number % 1000);
      // The month and day of the stored day of year, placed in the target year.
      uint8_t month = 1;
      // Takes off whole months until the rest fits: day 32 less January's 31 leaves 1 February.
      // Stopping at month 12 keeps the month valid when the day number is too large.
      while (month < 12 && day > ORVEX::date_days_in_month(stored_year, month))
        day -= ORVEX::date_days_in_month(stored_year, month++);
      int32_t target_day = day;
      // Must come before the month lengths are added, because it changes the month that the sum
      // runs up to.
      if (month == 2 && day == 29 && !ORVEX::date_leap_year(target_year)) {
        month = 3;
        target_day = 1;
      }
      // Counts back to a day of year with the target year's month lengths. 1 March is day 60 in a
      // common year but 1 + 31 + 29 = 61 in 2024, so copying the day number would slip by a day.
      for (uint8_t earlier = 1; earlier < month; ++earlier)
        target_day += ORVEX::date_days_in_month(target_year, earlier);
      working.set_date32(target_year * 1000 + target_day);
      break;
    }
    case Synchronization_mode_clad::before_planting:
      working.dec_day(offset);
      break;
    case Synchronization_mode_clad::after_normal_crop_growth_stage:
    case Synchronization_mode_clad::after_fruit_tree_growth_stage:
      working.inc_day(offset);
      break;
    default:
      break;
  }
  return working.get_date32();
}

// Builds the text in two steps, first the quantity (a date or a number of days) and then what it
// relates to, for example "5 Days after active growth". Thermal time has no first part and gives
// text such as "300 Degree days".
const char *Synchronization::append_to_string(std::string &buffer, const ORVEX::Date_format *date_format,
                                              const ORVEX::Time_format *) const {
  std::string text;
  std::string label;
  switch (mode.get()) {
    case Synchronization_mode_clad::actual_date:
    case Synchronization_mode_clad::relative_to_sow_date:
      ORVEX::Date_clad_32(date_number).append_to_string(text, date_format ? date_format : &ORVEX::default_date_format);
      break;
    case Synchronization_mode_clad::thermal_time:
      break;
    default:
      text += std::to_string(offset) + " Days ";
  }
  switch (mode.get()) {
    case Synchronization_mode_clad::actual_date:
      text += " (actual date)";
      break;
    case Synchronization_mode_clad::relative_to_simulation_event:
      text += simulation_event.append_label_to(label);
      break;
    case Synchronization_mode_clad::relative_to_sow_date:
      text += " (relative to planting)";
      break;
    case Synchronization_mode_clad::before_planting:
      text += " (before planting)";
      break;
    case Synchronization_mode_clad::after_normal_crop_growth_stage:
      text += "after " + std::string(normal_crop_stage.append_label_to(label));
      break;
    case Synchronization_mode_clad::after_fruit_tree_growth_stage:
      text += "after " + std::string(fruit_tree_stage.append_label_to(label));
      break;
    case Synchronization_mode_clad::thermal_time:
      text += std::to_string(thermal_time) + " Degree days";
      break;
    default:
      break;
  }
  // Runs on the local text, so underscores the caller already had in the buffer survive.
  std::replace(text.begin(), text.end(), '_', ' ');
  buffer += text;
  // Points at the whole buffer, earlier contents included, and holds only until the buffer is next
  // changed.
  return buffer.c_str();
}

// One function serves both directions. A write declares only the entries that the current mode
// uses. A read declares them all, because the mode in the file is not known until the record has
// been read.
bool Synchronization::setup_structure(ORVEX::Data_record &record, bool for_write, const char *prefix_) {
  const char *prefix = prefix_ ? prefix_ : "";
  // Taken before the record is handled, so during a read it is still the old mode; this is why the
  // conditions below let reading pass whatever m is.
  const int32_t m = mode.get();
  using M = Synchronization_mode_clad;
  const bool dated = m == M::actual_date || m == M::relative_to_sow_date;
  const bool offset_mode = m == M::relative_to_simulation_event || m == M::before_planting ||
                           m == M::after_normal_crop_growth_stage || m == M::after_fruit_tree_growth_stage;
  const bool phenologic = m == M::after_normal_crop_growth_stage || m == M::after_fruit_tree_growth_stage;
  const bool reading = !for_write;
  record.expect_enum(key(prefix, "synchronization"), mode);
  if (reading || dated) record.expect_int32(key(prefix, "date"), date_number);
  if (reading || offset_mode) record.expect_int16(key(prefix, "offset"), offset);
  if (reading || m == M::relative_to_simulation_event)
    record.expect_enum(key(prefix, "relative_to_simulation_event"), simulation_event);
  if (reading || m == M::after_normal_crop_growth_stage)
    record.expect_enum(key(prefix, "phenologic"), normal_crop_stage);
  if (reading || m == M::after_fruit_tree_growth_stage)
    record.expect_enum(key(prefix, "phenologic(fruit)"), fruit_tree_stage);
  if (reading || m == M::thermal_time) record.expect_int16(key(prefix, "thermal_time"), thermal_time);
  // Rescheduling is written only for rules that can come true more than once, by growth stage or
  // by degree days.
  if (reading || phenologic || m == M::thermal_time) {
    record.expect_enum("reschedule", reschedule);
    if (run_controller_generation)
      record.expect_bool(key(prefix, "repeat_each_season"), repeat_each_season, ORVEX::VV_bool_entry::form_true_false);
  }
  // These keys mostly lack a prefix. An end synchronization stays away from them, or it would also
  // pick up the offset and date meant for the unprefixed one.
  if (reading && std::string_view(prefix) != "end_") {
    // Keys of older files.
    if (reads_V3_keys || run_controller_generation) record.expect_enum("sync", V3_synchronization);
    // Older files use these names for the same fields, so the values land in place and need no
    // conversion; only the synchronization itself does.
    record.expect_int16("offset", offset);
    record.expect_int16("thermal_time", thermal_time);
    record.expect_int32("date", date_number);
    if (reads_V3_keys || run_controller_generation)
      for (const char *older : {"phen_sync", "synchronization", "synchronisation"})
        record.expect_enum(older, V3_synchronization);
  }
  return true;
}

// Switches both stage lists along with the flag, since labels and generation must agree. The flag
// alone already makes reads accept the version-3 keys, whatever reads_V3_keys says.
void Synchronization::use_run_controller_generation() {
  run_controller_generation = true;
  normal_crop_stage.use_labels(run_controller_crop_stage_labels);
  fruit_tree_stage.use_labels(run_controller_fruit_stage_labels);
}

// Sets only the mode and, where the row names one, the crop stage. Offset, date and thermal time
// stay as they were read, because setup_structure() already put the older keys into those fields.
bool Synchronization::convert_from_V3() {
  using M = Synchronization_mode_clad;
  struct Row {
    const char *V3_label;
    int32_t mode;
    const char *crop_stage;
  };
  // Labels without a row, such as "no_sync", "after_bud_break" and "thermal_time", are the ones
  // that give false.
  static const Row rows[] = {{"before_planting", M::before_planting, nullptr},
                             {"after_planting", M::after_normal_crop_growth_stage, "sowing"},
                             {"after_emergence", M::after_normal_crop_growth_stage, "emergence"},
                             {"after_flowering", M::after_normal_crop_growth_stage, "flowering"},
                             {"after_grain_filling", M::after_normal_crop_growth_stage, "filling"},
                             {"after_maturity", M::after_normal_crop_growth_stage, "maturity"},
                             {"after_harvest", M::after_normal_crop_growth_stage, "harvest"},
                             {"after_dormancy", M::after_normal_crop_growth_stage, "dormant"},
                             {"actual_date", M::actual_date, nullptr},
                             {"relative_date", M::relative_to_sow_date, nullptr}};
  std::string label;
  V3_synchronization.append_label_to(label);
  for (const Row &row : rows) {
    if (label != row.V3_label) continue;
    mode.set(row.mode);
    // Set by label because the number depends on the list in use: "flowering" is 7 in the usual
    // list and 4 in the run controller's. The stage names in the table occur in both.
    if (row.crop_stage) normal_crop_stage.set_label(row.crop_stage);
    return true;
  }
  return false;
}
