#pragma once
// The engine of the file converters: lists the source files below the
// working directory, and for each one decides the target database, checks
// whether it may be written, and exports the source's values through a ZEB
// receiver into it. A derived engine supplies the source format (extension,
// emitter, geolocation). Options come from the process-wide arguments.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/seclusion.h"
#include "orvex/convert/emitter.h"
#include "orvex/geocoordinates/geolocation.h"

namespace VD {

class Conversion_engine_abstract {
public:
  // Progress lines go to log, problems to errors.
  Conversion_engine_abstract(std::ostream &log, std::ostream &errors);
  virtual ~Conversion_engine_abstract() = default;

  virtual bool initialize() { return true; }
  virtual bool finish() { return true; }
  // initialize, process and finish; a failed step skips the later ones.
  virtual bool go();
  virtual bool process() { return export_sources(); }
  // Exports every listed source; false when any counted as failed.
  virtual bool export_sources();
  virtual std::wstring get_source_extension() const = 0;
  // The number of records exported from the source (0: failed).
  virtual std::uint32_t export_source(const std::filesystem::path &source);
  virtual std::unique_ptr<ORVEX::Emitter> provide_emitter(const std::filesystem::path &source,
                                                          const ORVEX::Element_selection *selection) = 0;
  virtual std::unique_ptr<Geolocation> provide_geolocation(const std::filesystem::path &source) = 0;
  virtual std::unique_ptr<Geolocation> parse_geolocation(const std::string &line) = 0;
  // The inclusion of "*." followed by the source extension.
  virtual std::unique_ptr<ORVEX::Inclusion> provide_source_filter() const;

  // Opens the target "<working directory>/<target name>.ZEB", stores the
  // geolocation and lets the emitter emit into it; the emitter's count.
  // When the target cannot be written, or the emitter passes nothing on, or
  // abandon_when_failed reports failure, the database is not kept (an
  // earlier one stays as it was) and the count is 0. A target that is the
  // source read is refused.
  std::uint32_t export_to_target(ORVEX::Emitter &emitter, const std::string &target_name, const Geolocation &location,
                                 const std::filesystem::path &source);

  // The working directory of the arguments (the current one by default).
  std::filesystem::path working_directory() const;
  // The source files of the run, sorted.
  std::vector<std::filesystem::path> list_sources() const;

protected:
  // Verbosity test of the process-wide arguments (none: level 2).
  bool is_verbose(std::uint8_t level) const;
  bool is_forced() const;
  // After emitting: whether the emission failed so that the target must not
  // be kept (a damaged source); base: false.
  virtual bool emission_failed() const { return false; }

  // Set by export_source when the source had errors although it converted
  // records; the source then counts as failed.
  bool source_failed = false;
  // The emitter's count in the last export_to_target (also when the target
  // could not be kept).
  std::uint32_t last_emitted = 0;
  // The last export_to_target could not make or write its target (said).
  bool last_target_failed = false;
  std::ostream &log;
  std::ostream &errors;
  // Where the builds of the web importers differ.
  double period_start = 0;
  std::string no_geolocation_message = "Unspecified geocoordinate (not an error)";
  bool reports_source_count = true;
};

}  // namespace VD
