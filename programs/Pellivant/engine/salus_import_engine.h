#pragma once
// The import engine of the XML weather converter: every "*.wdb.xml" file
// below the working directory, station by station, into one ZEB database
// per station named by its identifier, in the working directory.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "convert/conversion_arguments.h"
#include "convert/conversion_engine_abstract.h"

namespace SALUS {

struct Station;

class Import_engine : public VD::Conversion_engine_abstract {
public:
  // Keeps no reference to the options: they are read through the
  // process-wide arguments.
  Import_engine(const VD::Conversion_arguments &arguments, std::ostream &log, std::ostream &errors);

  std::wstring get_source_extension() const override { return L"wdb.xml"; }
  // Every station of the file; the number of data lines converted.
  std::uint32_t export_source(const std::filesystem::path &source) override;
  std::unique_ptr<ORVEX::Emitter> provide_emitter(const std::filesystem::path &source,
                                                  const ORVEX::Element_selection *selection) override;
  std::unique_ptr<Geolocation> provide_geolocation(const std::filesystem::path &) override { return nullptr; }
  // A station element as it stands on one line ("<Stations StationID=...>").
  std::unique_ptr<Geolocation> parse_geolocation(const std::string &line) override;
  std::unique_ptr<ORVEX::Emitter> provide_emitter_on_stream(std::istream &stream,
                                                            const ORVEX::Element_selection *selection);

  // The geolocation of a station's attributes; none, with the reason, when
  // an attribute is missing or a coordinate is not a number.
  static std::unique_ptr<Geolocation> station_geolocation(const Station &station, std::string &problem);
  // Whether the identifier names a file in the working folder (not empty,
  // no "/", "\", ":", not "." or "..", no control character).
  static bool is_safe_identifier(const std::string &identifier);

  std::uint32_t stations_converted = 0;
  std::uint32_t warnings = 0;
};

}  // namespace SALUS

namespace Pellivant {

// The program: the options from the command-line words (without the
// program's name), the engine's run; the exit code. Help, log and errors
// go to err.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Pellivant
