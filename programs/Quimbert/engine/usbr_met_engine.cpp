/*
 * Turns the station codes, parameter codes and period of the command into one web request per
 * station, and hands each answer to an Emitter. The arguments come first: get_end composes the
 * query that the stations share and stores it on the web source. process then sets current_station
 * before each run of the base class's process, and compose_URL and provide_stream_emitter read it
 * from there, so both depend on the station being processed.
 */
#include "programs/Quimbert/engine/usbr_met_engine.h"

#include <fstream>
#include <ostream>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "programs/Quimbert/engine/usbr_met_emitter.h"
#include "programs/Quimbert/engine/usbr_met_parameter_codes.h"

namespace USBR::met {

std::optional<std::string> Import_engine::answer_text_fault(std::istream &stream) const {
  return Emitter::text_fault(stream);
}

const char *const default_service_host = "www.usbr.gov";

namespace {

// "year=Y&month=M&day=D" of a date-time (today when not given).
std::string date_piece(double date_time) {
  const std::int32_t date = date_time > 0 ? ORVEX::Date_time_clad<double>(date_time).get_date32() : VD::today_date();
  const ORVEX::Date_clad_32 day(date);
  return "year=" + std::to_string(day.get_year()) + "&month=" + std::to_string(day.get_month()) +
         "&day=" + std::to_string(day.get_DOM());
}

}  // namespace

bool Import_engine::Arguments::expect_structure(bool for_write) {
  if (!VD::Import_engine_abstract::Arguments::expect_structure(for_write)) return false;
  // The three results are stored before they are combined, because a chain of && would stop at the
  // first failure and skip the later expect_string calls.
  const bool one = expect_string("station", station, 32767) != nullptr;
  const bool list = expect_string("stations", stations, 32767) != nullptr;
  const bool codes = expect_string("pcodes", pcodes, 32767) != nullptr;
  return one && list && codes;
}

bool Import_engine::Arguments::get_end() {
  // The query is made of the parameter codes and the period, which the
  // response file may give: it is read first.
  const bool responses_read = read_named_response_file();
  std::string codes;
  std::size_t start = 0;
  // For "MX,MN" the first comma is at 2, so "MX" is taken and start becomes 3. The next search
  // finds no comma, so the size 5 stands in, "MN" is taken and start becomes 6, which ends the
  // loop.
  while (!pcodes.empty() && start <= pcodes.size()) {
    const std::size_t comma = std::min(pcodes.find(',', start), pcodes.size());
    codes += "&pcode=" + ORVEX::ascii::percent_encode(pcodes.substr(start, comma - start));
    start = comma + 1;
  }
  if (codes.empty())
    for (const Parameter_code *row = parameter_codes; row->code; ++row)
      if (row->ZEB_variable != not_imported) codes += std::string("&pcode=") + row->code;
  query = date_piece(source.start_date_time.get_datetime64()) + "&" +
          date_piece(source.end_date_time.get_datetime64()) + codes;
  // A bad station code is noted here instead of returned at once, so that the base class's get_end
  // still runs; the results are joined in finished.
  bool plain = true;
  if (!station.empty() && !is_plain_code(station)) {
    errors << "error: the station code \"" << station
           << "\" is not plain (letters, digits, \"_\", \"-\" and \".\" only)\n";
    plain = false;
  }
  const bool ended = VD::Import_engine_abstract::Arguments::get_end();
  if (source.web) source.web->query = query;
  finished = ended && plain && responses_read;
  return finished;
}

Import_engine::Import_engine(Arguments &arguments_, std::ostream &log_, std::ostream &errors_)
    : VD::Import_engine_abstract(arguments_, arguments_, log_, errors_) {
  service_base = choose_service_base("QUIMBERT_SERVICE_HOST", default_service_host, "/pn-bin");
  service_base += "/";
}

std::string Import_engine::compose_URL() const {
  std::string url = VD::Import_engine_abstract::compose_URL();
  if (!current_station.empty()) url += "&station=" + ORVEX::ascii::percent_encode(current_station);
  return url;
}

std::unique_ptr<ORVEX::Emitter> Import_engine::provide_stream_emitter(std::istream &stream,
                                                                      const ORVEX::Element_selection *selection) {
  return std::make_unique<Emitter>(stream, current_station, selection);
}

bool Import_engine::process() {
  // The cast holds because the constructor accepts only this class's own Arguments.
  const auto &own = static_cast<const Arguments &>(arguments);
  std::vector<std::string> stations = arguments.station_list;
  if (!own.station.empty()) stations.push_back(own.station);
  std::uint16_t imported = 0;
  // A station that fails does not stop the others; it is just not counted.
  for (const std::string &station : stations) {
    current_station = station;
    if (VD::Import_engine_abstract::process()) ++imported;
  }
  current_station.clear();
  if (stations.empty()) errors << "error: no station given (station=, stations= or -stations=)" << std::endl;
  return imported != 0;
}

}  // namespace USBR::met

int Quimbert::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  return VD::run_importer<USBR::met::Import_engine>("Quimbert", words, out, err);
}
