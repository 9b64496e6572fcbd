// Fuzz target: a dBase table walked through the plain and the indexed data
// sources.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "orvex/dbase/dynamic_indexed_dbase_data_source.h"
#include "orvex/dbase/generic_data_record.h"
#include "platform/os/testdata/fuzz_support.h"

namespace {

constexpr std::int32_t read_only = 1;

// Forwards, backwards, and by record number.
void walk(ORVEX::Data_source_dBase &table) {
  // The same record object receives every read of the walk, so its content is replaced from one
  // step to the next.
  std::unique_ptr<ORVEX::Generic_data_record> record = table.render_generic_record();
  if (!record) return;
  int steps = 0;
  // The cap of 1000 ends the walk whatever record count the input claims, and the steps counted
  // here also limit the backward walk below.
  for (bool more = table.goto_first(); more && steps < 1000; more = table.get_next(*record)) ++steps;
  table.goto_last();
  table.get(*record);
  while (steps-- > 0 && table.goto_prev()) table.get(*record);
  // Below the first record, the first two, a negative number, one far beyond a small table, and
  // the largest int32.
  for (std::int32_t number : {0, 1, 2, -1, 1000000, 0x7FFFFFFF}) {
    table.goto_record(number);
    table.get(*record);
  }
  table.get_field_type("NAME");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const std::string path = fuzz_support::scratch().write("table.dbf", fuzz_support::text_of(data, size));
  {
    // The inner block destroys the plain source before the indexed ones open the same path.
    ORVEX::Data_source_dBase table(path, read_only);
    walk(table);
  }
  ORVEX::Dynamic_int32_indexed_dBase_data_source by_code(path, "CODE", read_only);
  by_code.find_record(1, true);
  // Builds nothing more: it goes on after the item found for key 1, or from the first item if
  // there was none.
  by_code.find_record(10, false);
  ORVEX::Dynamic_int32_int32_indexed_dBase_data_source by_component(path, "POLY_ID", "CMP", read_only);
  by_component.find_record(10, 1, true);
  ORVEX::Dynamic_string_int32_indexed_dBase_data_source by_name(path, "NAME", "ELEV", read_only);
  by_name.find_record("Pullman", 766, true);
  // The older name rule of the legacy tools' station catalogues.
  ORVEX::Dynamic_string_indexed_dBase_data_source by_station(path, "station id", read_only);
  // Set before the first search, because that search reads the key fields by name.
  by_station.field_names_upper_case = true;
  by_station.find_record("3033880");
  // No selection was made, so get_next takes its plain path from record to record.
  walk(by_station);
  return 0;
}
