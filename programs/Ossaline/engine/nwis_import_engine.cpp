/*
 * Fits the daily-values service into the general importer. Once the arguments are complete,
 * get_end composes the web query from stations, dates and any further keys meant for the service.
 * The engine then supplies what is particular to this service: its base address, the test for a
 * whole answer, and the rdb emitter that reads it. The name of the file being imported is kept in
 * origin, so that the emitter's messages can mention it.
 */
#include "programs/Ossaline/engine/nwis_import_engine.h"

#include <iostream>
#include <set>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/command/record_walk.h"
#include "orvex/string/ascii.h"
#include "programs/Ossaline/engine/nwis_emitter_rdb.h"

namespace USGS::NWIS {

const char *const default_service_host = "waterservices.usgs.gov";

namespace {

// The keys the program declares without a leading "-": they are not the
// service's.
const std::set<std::string> own_keys = {
    "format",           "startDT",         "startdt",          "endDT",    "enddt",    "target_filename",
    "target_filenames", "format_filename", "format_filenames", "filetype", "interface"};

// Goes through the calendar day, so a time of day is dropped: day 32 of 2020 gives "2020-02-01".
std::string iso_date(double date_time) {
  const ORVEX::Date_clad_32 day(ORVEX::Date_time_clad<double>(date_time).get_date32());
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.get_year(), day.get_month(), day.get_DOM());
  return text;
}

}  // namespace

// Sets the importer's defaults before any word of the command line is read.
Import_engine::Arguments::Arguments() {
  replace = true;
  target.ZEB_output = false;
  source.geocoordinates->declares_point_file_options = false;
  source.geocoordinates->searches_geocoordinates_file = true;
  parameter_file_rules = ORVEX::VV_Data_source::importer_rules();
  response_file_rules = ORVEX::VV_Data_source::importer_rules();
}

// The base class finishes the arguments first, since the query is built from their final values.
// Its result is returned unchanged.
bool Import_engine::Arguments::get_end() {
  const bool ended = VD::Import_engine_abstract::Importer_arguments::get_end();
  // Without a web source there is no query to compose.
  if (!source.web) return ended;
  std::string query = "format=rdb";
  std::string sites;
  // Joins the stations with commas and none in front: two stations "A" and "B" give "A,B". With no
  // station, the sites parameter is left out altogether.
  for (const std::string &site : station_list) sites += (sites.empty() ? "" : ",") + site;
  if (!sites.empty()) query += "&sites=" + ORVEX::ascii::percent_encode(sites, ",");
  // A date that is not above zero counts as not given, and its parameter is left out.
  if (source.start_date_time.get_datetime64() > 0)
    query += "&startDT=" + iso_date(source.start_date_time.get_datetime64());
  if (source.end_date_time.get_datetime64() > 0) query += "&endDT=" + iso_date(source.end_date_time.get_datetime64());
  ORVEX::for_each_section(*this, [&](ORVEX::VV_Section &section) {
    ORVEX::for_each_entry_of(section, [&](ORVEX::VV_abstract_entry &entry) {
      std::string key;
      entry.get_key(key);
      // Skips entries without a key, the program's options with a leading "-", and its own plain
      // keys; format and dates would otherwise appear twice. Everything else goes to the service.
      // Returning true carries the walk on to the next entry.
      if (key.empty() || key.front() == '-' || own_keys.count(key)) return true;
      std::string value;
      entry.append_to_string(value);
      query += '&' + ORVEX::ascii::percent_encode(key) + '=' + ORVEX::ascii::percent_encode(value);
      return true;
    });
    return true;
  });
  // Set last and as a whole, replacing any earlier query.
  source.web->query = query;
  return ended;
}

Import_engine::Import_engine(Arguments &arguments_, std::ostream &log_, std::ostream &errors_)
    : VD::Import_engine_abstract(arguments_, arguments_, log_, errors_) {
  // Slashes at the end are then removed, however many there are. The test for empty comes first
  // because back() needs at least one character.
  service_base = choose_service_base("OSSALINE_SERVICE_HOST", default_service_host, "/nwis");
  while (!service_base.empty() && service_base.back() == '/') service_base.pop_back();
}

std::string Import_engine::compose_URL() const { return VD::Import_engine_abstract::compose_URL(); }

// Reads from the stream it is given, so its position has moved afterwards.
std::optional<std::string> Import_engine::answer_text_fault(std::istream &stream) const {
  return Emitter_rdb::text_fault(stream);
}

std::unique_ptr<ORVEX::Emitter> Import_engine::provide_stream_emitter(std::istream &stream,
                                                                      const ORVEX::Element_selection *selection) {
  // The caller owns the emitter, which goes on using the stream and this engine's log and error
  // streams; all of them must outlive it.
  auto emitter = std::make_unique<Emitter_rdb>(stream, selection, log, errors);
  emitter->origin = origin;
  return emitter;
}

std::uint32_t Import_engine::import_file(const std::filesystem::path &file) {
  // Must come before the base class's import, because an emitter copies origin when it is made.
  origin = file.string();
  return VD::Import_engine_abstract::import_file(file);
}

}  // namespace USGS::NWIS

int Ossaline::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  return VD::run_importer<USGS::NWIS::Import_engine>("Ossaline", words, out, err);
}
