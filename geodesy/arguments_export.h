#pragma once
// The options record of the gridded export tools: the points (a points
// table, geocoordinates, or a grid cell over an extent), the source and
// target folders (the first and second folder words), the date range (the
// first and later YYYYDDD words) and the points to leave out, listed in a
// file "bad_points" found from the start directory upward.

#include <memory>
#include <string>

#include "geodesy/geocoordinates_arguments.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/seclusion.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/command/arguments.h"

namespace netCDF {

class Arguments_export : public ORVEX::Arguments {
public:
  Arguments_export();
  ~Arguments_export() override;

  // The points options, then the common options.
  bool expect_structure(bool for_write) override;
  // Creates the points discovery, then the base.
  bool get_start() override;
  // The base, the refusal of option words nothing took, the points check,
  // then the bad points.
  bool get_end() override;
  bool get_author(std::string &text) const override;
  // The common words, the points words, then date words and folder words;
  // another word beginning with "-" is kept to be refused by get_end.
  bool take_word(const std::string &word) override;

  const ORVEX::OS::Directory_entry_name &get_source_folder() const { return *source_folder; }
  const ORVEX::OS::Directory_entry_name &get_target_folder() const { return *target_folder; }
  // The points to leave out; none without a "bad_points" file.
  const ORVEX::Seclusion *get_bad_points() const { return bad_points.get(); }

  geodesy::Geocoordinates::Arguments grid;
  ORVEX::Date_clad_32 start_date{0};
  bool start_given = false;
  ORVEX::Date_clad_32 end_date{0};
  bool end_given = false;
  // Every option word was taken (get_end names the others).
  bool options_known = true;

protected:
  // Finds the nearest "bad_points" file from the start directory upward.
  bool load_bad_points();

  const ORVEX::OS::Directory_entry_name *source_folder;  // start_directory or source_owned
  std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> source_owned;
  const ORVEX::OS::Directory_entry_name *target_folder;  // start_directory or target_owned
  std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> target_owned;
  std::unique_ptr<ORVEX::Seclusion> bad_points;
};

}  // namespace netCDF
