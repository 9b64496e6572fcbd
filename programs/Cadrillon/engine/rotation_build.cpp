/*
 * Repeats, sorts and copies the sowing events of a rotation, and starts the suite's editors on
 * their files. Dates are handled as one number, year * 1000 + day of the year. A repetition run
 * first collects the origins and the IDs in use, and only then appends copies, so a copy is not
 * itself repeated within that run. Copying for editing and putting the edit back share one
 * routine, called in opposite directions. The editor launcher reports every failure as text and
 * leaves that text untouched on success.
 */
#include "programs/Cadrillon/engine/rotation_build.h"

#include <filesystem>
#include <set>

#include "orvex/application/outside_programs.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace Cadrillon {

namespace {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Null when the entry is not a sowing event, so callers test the answer before using it.
Verdano::Sowing_event *sowing_at(Verdano::Rotation_parameters &rotation, uint32_t index) {
  return dynamic_cast<Verdano::Sowing_event *>(rotation.sowing_events.get_at(index));
}

}  // namespace

int build_rotation(Verdano::Rotation_parameters &rotation, const std::vector<uint32_t> &chosen,
                   std::vector<std::string> *undated) {
  if (rotation.years < 1) return -1;
  // Counted before anything is appended. The same number bounds the chosen indexes, so one beyond
  // the list is skipped silently.
  const uint32_t events = rotation.sowing_events.count();
  std::vector<uint32_t> repeated = chosen;
  if (repeated.empty())
    for (uint32_t index = 0; index < events; ++index) repeated.push_back(index);
  struct Origin {
    int year, day;
    const Verdano::Sowing_event *event;
  };
  std::vector<Origin> origins;
  for (const uint32_t index : repeated)
    if (index < events)
      if (const Verdano::Sowing_event *event = sowing_at(rotation, index)) {
        const int32_t date = event->synchronization.get_date32();
        // Without a date there is no year to count from.
        if (date == 0) {
          if (undated) {
            std::string label;
            undated->push_back(event->ID.empty() ? event->label_string(label) : event->ID);
          }
          continue;
        }
        // The date splits into year and day: 2001100 becomes year 2001, day 100.
        origins.push_back({date / 1000, date % 1000, event});
      }
  // Events are found by their ID: a copy's may be no other sowing's.
  std::set<std::string> taken;
  // All sowings count here, also those not chosen, since a copy's ID must differ from theirs too.
  for (uint32_t index = 0; index < events; ++index)
    if (const Verdano::Sowing_event *event = sowing_at(rotation, index)) taken.insert(event->ID);
  int added = 0;
  // One pass per cycle. An origin past the end year is only skipped, because a later one in the
  // list may still fit: with origins 2001 and 2010, 3 years and end year 2012, the first pass adds
  // 2004 and skips 2013, the second adds 2007. The loop ends at the first pass that adds nothing,
  // which must come because `years` is at least 1.
  for (int cycle = 1;; ++cycle) {
    bool any = false;
    for (const Origin &origin : origins) {
      const int year = origin.year + rotation.years * cycle;
      if (year > rotation.end_year) continue;
      // Taken from the origin's day, not the previous copy's, so day 366 returns in leap years:
      // 2000366 every 2 years gives 2002365, then 2004366.
      const int day = origin.day == 366 && !is_leap_year(year) ? 365 : origin.day;
      auto *copy = new Verdano::Sowing_event();
      const auto &source = const_cast<Verdano::Sowing_event *>(origin.event)->sowing_operation();
      auto *operation = new Verdano::Sowing_operation(source);
      // The operation's copy starts without crop termination; a repeated
      // sowing ends its crop as the original does.
      operation->terminate_crop = source.terminate_crop;
      copy->set_operation(operation, true);
      // The copy's ID: the original's (for one without an ID, its date)
      // followed by the copy's date, and a count when another sowing has
      // that one already (two sowings without an ID on one date).
      const int32_t copy_date = year * 1000 + day;
      const std::string base =
          (origin.event->ID.empty() ? std::to_string(origin.year * 1000 + origin.day) : origin.event->ID) + " " +
          std::to_string(copy_date);
      copy->ID = base;
      for (int count = 2; taken.count(copy->ID); ++count) copy->ID = base + " " + std::to_string(count);
      taken.insert(copy->ID);
      copy->synchronization.mode.set(Synchronization_mode_clad::actual_date);
      copy->synchronization.set_date32(copy_date);
      copy->date.set_date32(copy_date);
      rotation.sowing_events.append(copy);
      ++added;
      any = true;
    }
    if (!any) break;
  }
  return added;
}

void sort_sowings(Verdano::Rotation_parameters &rotation) {
  const uint32_t events = rotation.sowing_events.count();
  for (uint32_t index = 0; index < events; ++index)
    if (Verdano::Sowing_event *event = sowing_at(rotation, index))
      if (event->synchronization.mode.get() == Synchronization_mode_clad::actual_date)
        event->date.set_date32(event->synchronization.get_date32());
  rotation.sowing_events.sort(ORVEX::Container::ascending);
}

Verdano::Sowing_event *copy_sowing_event(const Verdano::Sowing_event &event) {
  auto *copy = new Verdano::Sowing_event();
  commit_sowing_copy(event, *copy);
  return copy;
}

// Fields are carried over one by one: a value not listed here is lost from an edit.
void commit_sowing_copy(const Verdano::Sowing_event &from, Verdano::Sowing_event &to) {
  auto &source = const_cast<Verdano::Sowing_event &>(from).sowing_operation();
  // A new operation for the target, so that the two events never share one and editing the copy
  // leaves the original alone.
  auto *operation = new Verdano::Sowing_operation(source);
  // The operation's copy starts without name, description and crop
  // termination; the event's own values are kept.
  operation->name = source.name;
  operation->description = source.description;
  operation->terminate_crop = source.terminate_crop;
  to.set_operation(operation, true);
  to.ID = from.ID;
  to.res_set_ID = from.res_set_ID;
  to.contingency.set(from.contingency.get());
  to.operation_type = from.operation_type;
  to.operation_name = from.operation_name;
  to.operation_filename = from.operation_filename;
  to.checked = from.checked;
  to.enabled = from.enabled;
  to.selected = from.selected;
  to.synchronization = from.synchronization;
  to.date.set_date32(from.date.get_date32());
}

std::string resolve_against(const std::string &file, const std::string &document_folder) {
  std::string native = platform::os::native_path(file);
  const std::filesystem::path path(native);
  if (path.is_absolute() || document_folder.empty()) return native;
  // The ".." parts are folded by text alone, without looking at the disk: "../Crop/wheat.crp"
  // against "/data/project/Rotation" gives "/data/project/Crop/wheat.crp".
  return (std::filesystem::path(platform::os::native_path(document_folder)) / path).lexically_normal().string();
}

bool Editor_launcher::start_editor(const std::string &program_name, const std::string &file,
                                   std::string &failure) const {
  if (!suite) {
    failure = "The suite folder is unknown, so the " + program_name + " editor cannot be found.";
    return false;
  }
  const VD::Verdano_Directory &folder = suite->Verdano();
  // Only the name "Vellamour" selects that program; any other name selects Quorvane.
  const ORVEX::OS::Directory_entry_name &program =
      program_name == "Vellamour" ? folder.Vellamour_executable() : folder.Quorvane_executable();
  const std::optional<std::string> executable =
      platform::os::find_executable(platform::os::native_path(program.c_str()));
  if (!executable) {
    failure = VD::missing_outside_program(program.c_str())
                  .value_or(std::string("The editor ") + program.c_str() + " is not installed.");
    return false;
  }
  // The file is its own element of the argument list, so a name with spaces stays one argument.
  const bool started = start ? start({*executable, file}) : platform::os::start_process({*executable, file});
  if (!started) failure = "The editor " + *executable + " could not be started.";
  return started;
}

}  // namespace Cadrillon
