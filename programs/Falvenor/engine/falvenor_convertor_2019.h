#pragma once
// The 2019 build's tabular convertor: the newest one, told what to convert
// by the file-name keys of its arguments, with the format description's
// time step choosing the record layout of imported values and yearly
// export files written only for years that hold data.

#include <cstdint>
#include <iosfwd>

#include "convert/convertor_arguments.h"
#include "convert/tabular/falvenor_convertor.h"

namespace falvenor {

// The record layout that a format description's time step gives imported
// values: the ZEB record code, the time step of the record stamps and the
// increment from one row to the next.
struct Time_step_layout {
  std::uint16_t record_code = 32;
  std::uint32_t stamp_time_step = 0x1A00;  // year
  std::uint32_t years = 0, days = 1, minutes = 0, seconds = 0;
};
// time_step: the number of time-step units of one row; units: a ZEB units code.
Time_step_layout time_step_layout(std::int16_t time_step, std::uint32_t units);

class Convertor_2019 final : public Falvenor_convertor {
public:
  Convertor_2019(ZEB::Convertor_arguments &arguments, std::ostream &errors, std::ostream &log);

  // A format file that does not exist is reported by name; the row layout
  // comes from the description's time step.
  std::uint16_t load_format() override;
  // Dates of this build know no ordering of the day of year alone.
  bool setup_export_columns() override;
  // A cell is missing by its column's own marker ("missing" unless the
  // column says otherwise).
  void setup_import_columns() override;
  // The description's file type chooses the data source: a text table
  // ("unknown", "text"), a workbook ("Excel"); the other types none.
  ORVEX::Tabular_file *open_tabular_file(std::int16_t &year) override;

protected:
  bool reads_workbook(const std::string &target) const override;
  // The lines of a text table are the base's own.
  bool writes_lines_as_given() const override { return true; }

private:
  std::int32_t file_type() const;
};

}  // namespace falvenor
