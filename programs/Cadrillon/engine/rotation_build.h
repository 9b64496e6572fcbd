#pragma once
// What the rotation editor does to a rotation apart from its forms: repeating
// sowings over the years, copying a sowing for editing, and starting the
// crop and management editors on a sowing's files.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Verdano/source/rotation_parameters.h"

namespace VD {
class Suite_Directory;
}

namespace Cadrillon {

// Appends, for each chosen sowing event (the index of its line), a copy
// every `years` years after it while the copy's year is not after
// `end_year`; with none chosen, every event is repeated. The copies follow
// pass by pass (all first repetitions, then all second ones, ...), each with
// the sowing operation's values but no name or description, its date and
// synchronization date the new one as an actual date. Day 366 becomes 365 in
// a year of 365 days. Each copy's ID is the original's (for a sowing without
// an ID, its date) followed by the copy's date, with a count after it when
// another sowing has that ID already. A chosen sowing without a date is not
// repeated; its label goes to `undated` when given. Answers the number of
// copies; with `years` below 1 it adds nothing and answers -1.
int build_rotation(Verdano::Rotation_parameters &rotation, const std::vector<uint32_t> &chosen,
                   std::vector<std::string> *undated = nullptr);

// Sorts the sowings in ascending date order (equal ones keep their order).
// A sowing on an actual date is dated by its synchronization date first, so
// sowings read, added, built or edited compare by the date the user sees.
void sort_sowings(Verdano::Rotation_parameters &rotation);

// A new sowing event holding a copy of the event's timing and operation
// (its own identifier, flags, dates and every operation value the dialog
// does not show kept): the dialog edits it, OK puts its values back with
// commit_sowing_copy.
Verdano::Sowing_event *copy_sowing_event(const Verdano::Sowing_event &event);
// The edited copy's values into the event of the rotation.
void commit_sowing_copy(const Verdano::Sowing_event &copy, Verdano::Sowing_event &event);

// A file name as the editors take it: a relative name resolved against the
// rotation file's folder (an empty folder: the current one).
std::string resolve_against(const std::string &file, const std::string &document_folder);

// Starts one of the suite's editors (the suite's model folder holds them) on
// a file, without waiting; the file is the only argument. False, with the
// reason in `failure`, when the suite is unknown, the program is not
// installed or cannot be started.
struct Editor_launcher {
  const VD::Suite_Directory *suite = nullptr;
  // Starts the program; replaced by tests.
  std::function<bool(const std::vector<std::string> &argv)> start;
  bool start_editor(const std::string &program_name, const std::string &file, std::string &failure) const;
};

}  // namespace Cadrillon
