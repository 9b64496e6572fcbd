#pragma once
// The suite's rules of which folders are scenarios, over the explorer's
// current folder.

#include "orvex/application/contextualization.h"
#include "orvex/container/container.h"

namespace VD {

class Contextualization : public ORVEX::Contextualization {
public:
  // With treat_all_as_scenario_folders every folder counts as lying among
  // scenarios (the suite's engine leaves it clear).
  explicit Contextualization(bool treat_all_as_scenario_folders = false);

  // A null folder means the current one.
  // Among scenarios: the flag, or below a "Scenarios" folder and not in an
  // output folder.
  bool is_within_scenarios(const ORVEX::OS::Directory_entry_name *folder) const;
  // Among scenarios and holding at least one sub-folder.
  bool is_scenario_parent(const ORVEX::OS::Directory_entry_name *folder) const;
  // Holding an output folder (and not in one), or no scenario parent.
  bool is_scenario(const ORVEX::OS::Directory_entry_name *folder) const;
  // The folder when it is a scenario, else every scenario at any depth below
  // it (output folders are not entered), appended to out as new names; the
  // count of out afterwards.
  std::uint32_t collect_scenarios(const ORVEX::OS::Directory_entry_name &folder, ORVEX::Container &out,
                                  bool flag) const;

private:
  bool treat_all_as_scenario_folders;
};

}  // namespace VD
