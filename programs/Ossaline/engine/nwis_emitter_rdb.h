#pragma once
// The reader of the water-data service's daily-values answer: tab-delimited
// rdb tables (comment lines "#", a column header line, a column format line,
// data lines), one block per site. Every numeric value cell is handed to the
// receiver dated by its line, keyed "USGS/NWIS/" and the column name after
// its first "_", with the ZEB units of its parameter code; each site is a
// target of its own ("<agency>_<site>"), begun and ended.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "orvex/convert/emitter.h"

namespace USGS::NWIS {

class Emitter_rdb : public ORVEX::Emitter_abstract_text {
public:
  // The site numbers go to log, the faults of the input to errors.
  Emitter_rdb(std::istream &stream, const ORVEX::Element_selection *selection, std::ostream &log, std::ostream &errors);

  // Every value of the input, whatever the period; the number of data lines
  // read (0 when a header lacks the "site_no" column).
  std::uint32_t emit(ORVEX::Receiver &receiver, double from_date_time, double to_date_time) override;

  // The date of a "YYYY-MM-DD" text (a time after it is not read) as
  // YYYYDDD; 0 when it is none.
  static std::int32_t parse_date(const std::string &text);
  // Why a text is no whole answer of the service: binary, without a column
  // header, or a header without its column format line; none when whole.
  static std::optional<std::string> text_fault(std::istream &stream);

  // Named in the messages (the file read).
  std::string origin;
  std::ostream *log;     // not owned, never null
  std::ostream *errors;  // not owned, never null

  std::uint16_t agency_column = 0;
  std::uint16_t site_column = 1;
};

}  // namespace USGS::NWIS
