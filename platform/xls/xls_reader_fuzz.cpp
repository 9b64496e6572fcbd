// Fuzz target: an .xls file through the compound file and BIFF readers.

#include <cstddef>
#include <cstdint>

#include "platform/xls/biff_reader.h"

namespace {
// Discards what the reader reports, so only the parsing is exercised.
class Ignore : public platform::xls::Cell_sink {
public:
  void sheet_name(const std::string &) override {}
  void sheet_begins(std::uint16_t) override {}
  void number(std::uint16_t, std::uint16_t, double) override {}
  void text(std::uint16_t, std::uint16_t, const std::string &) override {}
  void date_1904(bool) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Format_error is how the readers refuse malformed input, so it ends the run normally; an
  // exception of another type escapes and the fuzzer reports a crash.
  try {
    Ignore sink;
    platform::xls::read_cells(platform::xls::workbook_stream(platform::xls::Bytes(data, data + size)), sink);
  } catch (const platform::xls::Format_error &) {}
  return 0;
}
