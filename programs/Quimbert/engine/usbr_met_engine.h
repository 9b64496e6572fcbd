#pragma once
// The agency weather importer: for each station, the daily values of the
// agency's data service for one period and set of parameter codes,
// downloaded into a cache file of the day and written through the target's
// tabular format description into a sheet named after the station.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "VD_suite/web/import_engine_abstract.h"

namespace USBR::met {

// The host of the agency's service when neither "-url" nor the environment
// variable QUIMBERT_SERVICE_HOST names another.
extern const char *const default_service_host;

class Import_engine : public VD::Import_engine_abstract {
public:
  // "station" (one code), "stations" (codes separated by ","), "pcodes"
  // (parameter codes separated by ","; the imported codes by default). The
  // service's query is composed from them and the period, values
  // percent-encoded; the plain keys are not passed on as they stand.
  class Arguments : public VD::Import_engine_abstract::Arguments {
  public:
    // A station code that is not plain is said on errors.
    explicit Arguments(std::ostream &errors) : errors(errors) { set_errors(errors); }
    bool expect_structure(bool for_write) override;
    bool get_end() override;

    std::string station;
    std::string pcodes;
    std::string query;

  private:
    std::ostream &errors;  // not owned
  };

  Import_engine(Arguments &arguments, std::ostream &log, std::ostream &errors);

  std::wstring get_source_extension() const override { return L"USBR_met"; }
  std::string get_service_path() const override { return "daily.pl"; }
  std::string get_station() const override { return current_station; }
  // The base composition, then "&station=" and the station.
  std::string compose_URL() const override;
  std::optional<std::string> answer_text_fault(std::istream &stream) const override;
  std::unique_ptr<ORVEX::Emitter> provide_stream_emitter(std::istream &stream,
                                                         const ORVEX::Element_selection *selection) override;
  // Each station of the list, then the "station" code; true when at least
  // one was imported.
  bool process() override;

private:
  std::string current_station;
};

}  // namespace USBR::met

namespace Quimbert {

// The program: the command-line words without the program's name; log and
// errors go to err. The exit status.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Quimbert
