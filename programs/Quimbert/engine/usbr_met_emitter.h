#pragma once
// The reader of the reclamation agency's daily text: blocks between
// "BEGIN DATA" and "END DATA", each a header line of comma-separated columns
// ("DATE", then "<station> <code>" columns) and data lines of a MM/DD/YYYY
// date and the values. Every numeric value of an imported code is converted
// to its ZEB units and handed to the receiver, dated and keyed
// "USBR/met/<code>", on the target named after the station.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "orvex/convert/emitter.h"

namespace USBR::met {

class Emitter : public ORVEX::Emitter_abstract_text {
public:
  Emitter(const std::string &file_name, const std::string &station, const ORVEX::Element_selection *selection);
  Emitter(std::istream &stream, const std::string &station, const ORVEX::Element_selection *selection);

  // Every data line, whatever the period; the number of data lines read.
  std::uint32_t emit(ORVEX::Receiver &receiver, double from_date_time, double to_date_time) override;

  // The agency's number test: no letters, no "-" after a digit; blanks after
  // a digit end the number, unless one of those came first.
  static bool is_number(const std::string &field);
  // A MM/DD/YYYY date as YYYYDDD; 0 when it is none.
  static std::int32_t parse_date(const std::string &field);
  // Why a text is no whole answer of the agency: binary, without a data
  // block, or a block without its "END DATA" (cut short); none when whole.
  static std::optional<std::string> text_fault(std::istream &stream);

  // Values whose units could not be converted (not passed on).
  std::uint32_t failed_conversions = 0;

private:
  std::string station;
};

}  // namespace USBR::met
