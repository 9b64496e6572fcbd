// Fuzz target: a weather file read station by station, each station's
// geolocation and data lines as the converter takes them.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "programs/Pellivant/engine/salus_emitter.h"
#include "programs/Pellivant/engine/salus_import_engine.h"
#include "programs/Pellivant/engine/salus_station_reader.h"

namespace {

// Takes whatever the emitter hands over and drops it, and agrees to every target, so a run
// exercises the reading and emitting alone and writes no database.
class Null_receiver : public ORVEX::Receiver {
public:
  std::int32_t take_value(float, std::uint32_t, double, const std::string &, std::uint32_t) override { return 0; }
  std::int32_t take_values(const ORVEX::Dynamic_array<float> &, std::uint32_t, double, const std::string &,
                           std::uint32_t) override {
    return -1;
  }
  bool activate_target(const std::string &) override { return true; }
  const char *get_target_name(std::string &name) const override { return name.c_str(); }
  bool deactivate_target(const std::string &) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The input has no closing zero byte, so its size goes along with the pointer.
  SALUS::Station_reader reader(reinterpret_cast<const char *>(data), size, "fuzz.wdb.xml");
  SALUS::Station station;
  Null_receiver receiver;
  std::ostringstream messages;
  // At most 1000 stations are taken from one input, which bounds its running time; a skipped
  // station counts too.
  for (int stations = 0; stations < 1000 && reader.next(station); ++stations) {
    std::string problem;
    // A station whose geolocation is refused ends only its own round: its data lines are not
    // emitted and the next station is read.
    if (!SALUS::Import_engine::station_geolocation(station, problem)) continue;
    std::istringstream lines(station.data);
    SALUS::Emitter emitter(lines, nullptr);
    emitter.set_origin("fuzz.wdb.xml", station.data_line, messages);
    emitter.emit(receiver, 0, 0);
  }
  return 0;
}
