#pragma once
// The data lines of one station of a SALUS weather file: one day a line,
// "year,doy,Rs,Tmax,Tmin,prec,Tdew,wind", each day's six values handed to a
// receiver dated year × 1000 + day of year.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "orvex/convert/emitter.h"

namespace SALUS {

class Emitter : public ORVEX::Emitter_abstract_text {
public:
  Emitter(const std::string &file_name, const ORVEX::Element_selection *selection);
  // Reads on from the caller's stream (which stays the caller's).
  Emitter(std::istream &stream, const ORVEX::Element_selection *selection);

  // Where the lines come from, for warnings: the file's name and the line
  // number of the first line the stream gives; warnings go to warnings.
  void set_origin(const std::string &file_name, std::uint32_t first_line, std::ostream &warnings);

  // Every data line up to the end of the stream or a line holding
  // "</Weather>"; blank lines are passed over. A line of fewer than eight
  // fields, or without a year and day, stores nothing; a field without a
  // number stores nothing for its element; both are warned about. The
  // period is not consulted. The number of lines passed on.
  std::uint32_t emit(ORVEX::Receiver &receiver, double from_date_time, double to_date_time) override;

  // Warnings given by the last emit.
  std::uint32_t warning_count = 0;

private:
  void warn(std::uint32_t line_number, const std::string &text);
  // A line not blank: its values handed over (warned about as emit says);
  // whether it was passed on.
  bool take_line(std::string_view line, std::uint32_t line_number, ORVEX::Receiver &receiver);
  std::string origin = "(stream)";
  std::uint32_t first_line = 1;
  std::ostream *warnings = nullptr;
};

// One field as a number (blanks around it allowed); false when it holds none.
bool read_number(std::string_view field, double &value);

}  // namespace SALUS
