#pragma once
// Test helper: the answer format of the web engine's tests and its reader.
// An answer is a "BEGIN" line, data lines "<station> <YYYY-MM-DD> <rain in
// mm>", and an "END" line. Each value goes to the target named after its
// station, keyed "test/rain"; the number of data lines read is the result.

#include <cstdint>
#include <cstdlib>
#include <istream>
#include <optional>
#include <sstream>
#include <string>

#include "VD_suite/data/element_selection.h"
#include "VD_suite/web/import_engine_abstract.h"
#include "orvex/convert/emitter.h"
#include "orvex/units/units_codes.h"

namespace test_support {

class Day_value_emitter : public ORVEX::Emitter_abstract_text {
public:
  static constexpr const char *key = "test/rain";

  Day_value_emitter(std::istream &stream, const ORVEX::Element_selection *selection)
      : Emitter_abstract_text(stream, selection) {}

  // Why a text is no whole answer: without a "BEGIN" line, or cut short
  // before its "END" line; none when whole.
  static std::optional<std::string> text_fault(std::istream &stream) {
    bool begun = false, ended = false;
    for (std::string line; std::getline(stream, line);) {
      begun = begun || line == "BEGIN";
      ended = begun && (ended || line == "END");
    }
    if (!begun) return "holds no data (no BEGIN line)";
    if (!ended) return "is cut short (no END line)";
    return std::nullopt;
  }

  std::uint32_t emit(ORVEX::Receiver &receiver, double, double) override {
    std::uint32_t count = 0;
    bool in_data = false;
    std::string active;
    for (std::string line; std::getline(*stream, line);) {
      if (line == "BEGIN" || line == "END") {
        in_data = line == "BEGIN";
        continue;
      }
      if (!in_data) continue;
      std::istringstream fields(line);
      std::string station, date, value;
      if (!(fields >> station >> date >> value) || date.size() != 10) continue;
      ++count;
      if (station != active) {
        if (!active.empty()) receiver.deactivate_target(active);
        active = receiver.activate_target(station) ? station : "";
      }
      const std::int32_t day = VD::date_of(std::atoi(date.substr(0, 4).c_str()), std::atoi(date.substr(5, 2).c_str()),
                                           std::atoi(date.substr(8, 2).c_str()));
      if (day == 0 || (selection && !selection->wants_key(ORVEX::units_code::day, key))) continue;
      receiver.take_value(static_cast<float>(std::strtod(value.c_str(), nullptr)), ORVEX::units_code::mm,
                          static_cast<double>(day), key, 0);
    }
    if (!active.empty()) receiver.deactivate_target(active);
    return count;
  }
};

}  // namespace test_support
