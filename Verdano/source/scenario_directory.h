#pragma once
// A scenario's folder: its scenario file, the per-file documents, the GIS
// folder and the "Output" folder with the result files the model writes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_logical.h"
#include "orvex/application/parameters_directory.h"

namespace ORVEX {
class Container;
}

namespace Verdano {

class Scenario_directory : public ORVEX::OS_FS::Parameters_directory {
public:
  class Output_directory : public ORVEX::OS::File_system_logical::Directory {
  public:
    enum Result_file : std::uint8_t {
      season_ZEB,
      daily_ZEB,
      annual_ZEB,
      harvest_ZEB,
      totals_txt,
      harvest_htm,
      schedule_txt,
      daily_xls,
      annual_xls,
      season_xls,
      organic_matter_percents_dat,
      daily_N_xls,
      annual_N_xls,
      season_N_xls,
      C_balance_dat,
      detail_txt,
      SCS_runoff_dat,
      crop_N_fate_txt_dat,
      result_file_count
    };

    Output_directory(ORVEX::OS::File_system::Directory &parent, const std::wstring &name);
    ~Output_directory() override;

    // The cached name of a result file in this folder; never null.
    const ORVEX::OS::Directory_entry_name &result_file(Result_file which) const;
    const ORVEX::OS::Directory_entry_name &schedule() const { return result_file(schedule_txt); }
    void reset() override;

  private:
    mutable std::array<std::unique_ptr<ORVEX::OS::Directory_entry_name>, result_file_count> results;
  };

  // The folder itself (not its parent); with create set it is made on disk
  // when missing, parents first.
  Scenario_directory(const ORVEX::OS::Directory_entry_name &folder, bool create);
  ~Scenario_directory() override;

  std::wstring parameters_extension() const override { return L"Verdano_scenario"; }
  // The "Output" folder, made on the first call; not created on disk.
  virtual const Output_directory &output() const;
  virtual Output_directory &output_modifiable() const;
  virtual const ORVEX::OS::Directory_entry_name &GIS() const;
  // Empties the Output folder (a link standing in its place is removed, never
  // followed) and makes it exist again. True when nothing stayed; entries
  // that could not be deleted are added to left_in_place when given.
  virtual bool clear_output(ORVEX::Container *left_in_place = nullptr);
  // Releases nothing: the Output folder and the GIS name live as long as
  // this object.
  void reset() override {}

private:
  mutable std::unique_ptr<Output_directory> output_directory;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> GIS_directory;
};

}  // namespace Verdano
