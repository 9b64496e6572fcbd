#pragma once
// A receiver that writes the values it is given into the cells of workbook
// sheets as a tabular format description lays them out: one row per distinct
// date-time (in order of arrival), one cell per format column that asks for
// the value's element key or variable code, and the row's date in the
// format's time-stamp columns. Each target (station) is a sheet of its name.
#include <cstdint>
#include <string>
#include <vector>

#include "orvex/convert/emitter.h"
#include "orvex/spreadsheet/workbook.h"
#include "orvex/tabular/tabular_format.h"

namespace VD {

class Receiver_TDF : public ORVEX::Receiver {
public:
  // The format and the workbook are not owned and outlive the receiver. An
  // initial sheet name that is not empty makes that sheet current.
  Receiver_TDF(const ORVEX::Tabular_format &format, ORVEX::Workbook &workbook, const std::string &initial_sheet = {},
               std::int16_t row_offset = 0);

  std::int32_t take_value(float value, std::uint32_t units_code, double date_time, const std::string &label,
                          std::uint32_t variable_code) override;
  // Element i of the values goes i columns right of a matching column.
  std::int32_t take_values(const ORVEX::Dynamic_array<float> &values, std::uint32_t units_code, double date_time,
                           const std::string &label, std::uint32_t variable_code) override;
  // The sheet of that name becomes current (made when absent), its column
  // captions written when new; whether there is one.
  bool activate_target(const std::string &name) override;
  const char *get_target_name(std::string &name) const override;
  // Restarts the rows and hands the sheet to the workbook to complete.
  bool deactivate_target(const std::string &name) override;

  // One value into its row; the number of rows (dates) held.
  virtual std::int32_t receive_element(float value, std::uint16_t index, std::uint32_t units_code, double date_time,
                                       const std::string &label, std::uint32_t variable_code);

  // Values whose units could not be converted to a column's (nothing was
  // stored for them).
  std::uint32_t failed_conversions = 0;

private:
  void write_captions(ORVEX::Workbook::Sheet &sheet);

  const ORVEX::Tabular_format &format;
  ORVEX::Workbook &workbook;
  std::int16_t row_offset;
  std::vector<double> dates;
  ORVEX::Workbook::Sheet *current = nullptr;  // the workbook's
  std::vector<std::string> captioned;         // sheets whose captions are written
};

}  // namespace VD
