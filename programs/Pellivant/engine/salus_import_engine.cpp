/*
 * Converts each station of an XML weather file into its own ZEB target. run turns the words into
 * options and starts the engine through go. For a source, export_source pulls stations one by one
 * from a Station_reader, turns their attributes into a geolocation, checks the identifier and
 * passes the data text through an Emitter to export_to_target. A station refused by these checks
 * is reported, sets source_failed and is passed over, so the ones after it still convert.
 */
#include "programs/Pellivant/engine/salus_import_engine.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <utility>

#include "orvex/command/argument_vector.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/string/ascii.h"
#include "programs/Pellivant/engine/salus_emitter.h"
#include "programs/Pellivant/engine/salus_station_reader.h"

namespace SALUS {

Import_engine::Import_engine(const VD::Conversion_arguments &, std::ostream &log_, std::ostream &errors_)
    : Conversion_engine_abstract(log_, errors_) {}

std::unique_ptr<ORVEX::Emitter> Import_engine::provide_emitter(const std::filesystem::path &source,
                                                               const ORVEX::Element_selection *selection) {
  return std::make_unique<Emitter>(source.string(), selection);
}

std::unique_ptr<ORVEX::Emitter> Import_engine::provide_emitter_on_stream(std::istream &stream,
                                                                         const ORVEX::Element_selection *selection) {
  return std::make_unique<Emitter>(stream, selection);
}

bool Import_engine::is_safe_identifier(const std::string &identifier) {
  if (identifier.empty() || identifier == "." || identifier == "..") return false;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, compare
  // below 0x20 and be refused as a control character.
  for (const char c : identifier)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::unique_ptr<Geolocation> Import_engine::station_geolocation(const Station &station, std::string &problem) {
  // Checking all six names first means the at() calls below cannot throw. Only presence is tested
  // here; an empty value passes.
  for (const char *name : {"StationID", "Station_Name", "Lat", "Long", "Elev", "Wmht"})
    if (!station.attributes.count(name)) {
      problem = std::string("the station has no attribute \"") + name + "\"";
      return nullptr;
    }
  double coordinates[3] = {0, 0, 0};
  const char *coordinate_names[3] = {"Lat", "Long", "Elev"};
  for (int i = 0; i < 3; ++i)
    if (!read_number(station.attributes.at(coordinate_names[i]), coordinates[i])) {
      problem = std::string("the station's \"") + coordinate_names[i] + "\" \"" +
                station.attributes.at(coordinate_names[i]) + "\" is not a number";
      return nullptr;
    }
  double screening_height = 0;
  // Unlike the coordinates, an unreadable or zero height does not reject the station: "0" gives 2,
  // while "10" stays 10.
  if (!read_number(station.attributes.at("Wmht"), screening_height) || std::fabs(screening_height) <= 1e-7)
    screening_height = 2;
  auto location = std::make_unique<Geolocation>();
  location->set_latitude_dec_deg(static_cast<float>(coordinates[0]));
  location->set_longitude_dec_deg(static_cast<float>(coordinates[1]));
  location->set_elevation_meter(static_cast<float>(coordinates[2]));
  location->presence |= Geolocation::geocoordinate_present;
  location->station_ID = station.attributes.at("StationID");
  // An empty identifier is no failure here, it only leaves the flag unset; export_source refuses
  // it later through is_safe_identifier.
  if (!location->station_ID.empty()) location->presence |= Geolocation::station_ID_present;
  // Only trailing space is cut, so "North  " becomes "North". A name of nothing but spaces ends up
  // empty and its flag stays unset.
  std::string name = station.attributes.at("Station_Name");
  while (!name.empty() && ORVEX::ascii::is_space(name.back())) name.pop_back();
  location->station_name = name;
  if (!name.empty()) location->presence |= Geolocation::station_name_present;
  location->screening_height = static_cast<float>(screening_height);
  location->presence |= Geolocation::screening_height_present;
  return location;
}

std::unique_ptr<Geolocation> Import_engine::parse_geolocation(const std::string &line) {
  if (line.find("Stations") == std::string::npos) return nullptr;
  // The line opens the station element, or holds it whole.
  for (const char *closing : {"</Stations></WDB>", "</WDB>"}) {
    // A line with just the opening tag becomes a complete document with the first ending. The
    // reader does not copy these bytes, so the string is declared before it and outlives it.
    const std::string document = "<WDB>" + line + closing;
    Station_reader reader(document.data(), document.size(), "station line");
    Station station;
    std::string problem;
    // The first station read decides the result; if its attributes are unusable the answer is null
    // and the reason is dropped.
    if (reader.next(station)) return station_geolocation(station, problem);
  }
  return nullptr;
}

std::uint32_t Import_engine::export_source(const std::filesystem::path &source) {
  const std::string file = source.string();
  if (is_verbose(1)) log << "file:" << file << std::endl;
  Station_reader reader(file);
  std::uint32_t total = 0;
  Station station;
  std::uint32_t stations_seen = 0;
  while (reader.next(station)) {
    ++stations_seen;
    std::string problem;
    const std::unique_ptr<Geolocation> location = station_geolocation(station, problem);
    if (!location) {
      errors << "error: " << file << ":" << station.line << ": " << problem << ", the station is skipped" << std::endl;
      source_failed = true;
      continue;
    }
    const std::string &identifier = location->station_ID;
    // Must come before the path is built: an identifier like "a/b" would place the target outside
    // the working folder itself.
    if (!is_safe_identifier(identifier)) {
      errors << "error: " << file << ":" << station.line << ": the station identifier \"" << identifier
             << "\" is not a file name in the working folder, the station is skipped" << std::endl;
      source_failed = true;
      continue;
    }
    log << identifier << std::endl;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link also counts as an existing target.
    // Without --force, a second station with the same identifier is refused too once the first
    // one's target is there.
    if (const std::filesystem::path target = working_directory() / (identifier + ".ZEB");
        !is_forced() && std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
      // A station left unconverted fails the run, as any other.
      errors << "error: target exists (try using --force) option: " << target.string() << std::endl;
      source_failed = true;
      continue;
    }
    // The text can be large, so it is moved, not copied; next assigns a whole new station before
    // data is used again. The stream is declared before the emitter reading from it and so is
    // destroyed after it.
    std::istringstream lines(std::move(station.data));
    const std::unique_ptr<ORVEX::Emitter> emitter = provide_emitter_on_stream(lines, nullptr);
    auto &salus_emitter = dynamic_cast<Emitter &>(*emitter);
    // The stream begins at the station's data text, not at the top of the file, so the emitter is
    // told the file and the line where that text starts.
    salus_emitter.set_origin(file, station.data_line, errors);
    const std::uint32_t count = export_to_target(*emitter, identifier, *location, file);
    warnings += salus_emitter.warning_count;
    // A zero count has two meanings: if lines were emitted or the target failed, the failure was
    // already reported and only the flag is set; otherwise the station had no data.
    if (count) {
      ++stations_converted;
      if (is_verbose(1)) log << count << " items" << std::endl;
    } else if (last_emitted > 0 || last_target_failed) {
      source_failed = true;  // the target could not be made or written (reported)
    } else {
      errors << "error: " << file << ":" << station.line << ": station \"" << identifier
             << "\" has no data line, nothing is written" << std::endl;
    }
    total += count;
  }
  // next returns false both at the end and at an error, so the two are told apart here. If the
  // third station is malformed, the first two are already converted when the error is reported.
  if (reader.failed()) {
    errors << "error: " << file << ":" << reader.get_problem_line() << ": " << reader.get_problem() << std::endl;
    source_failed = true;
  } else if (stations_seen == 0) {
    errors << "error: " << file << ": the file holds no station (element \"Stations\")" << std::endl;
  }
  if (is_verbose(1) && total == 0) log << "(not processed)" << std::endl;
  return total;
}

}  // namespace SALUS

int Pellivant::run(const std::vector<std::string> &words, std::ostream &, std::ostream &err) {
  ORVEX::Argument_vector argv("Pellivant", words);
  ORVEX::Command_options_data_source source(argv.argc(), argv.argv());
  VD::Conversion_arguments arguments;
  // The engine reads its options through this pointer. It refers to a local object, so it is reset
  // before each return.
  ORVEX::global_arguments = &arguments;
  if (words.empty()) arguments.write_help(err);
  bool success = source.get(arguments) && arguments.finished;
  // Help asked for is all the run does.
  if (arguments.help) {
    ORVEX::global_arguments = nullptr;
    return 0;
  }
  if (success) {
    SALUS::Import_engine engine(arguments, err, err);
    success = engine.go();
  }
  err.flush();
  ORVEX::global_arguments = nullptr;
  return success ? 0 : 1;
}
