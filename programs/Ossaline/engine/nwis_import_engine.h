#pragma once
// The stream-gauge importer: the daily values of gauging sites from the
// water-data service's daily-values request, kept as the rdb cache file of
// the day and written through the target's tabular format description, one
// sheet per site.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "VD_suite/web/import_engine_abstract.h"

namespace USGS::NWIS {

// The host of the service when neither "-url" nor the environment variable
// OSSALINE_SERVICE_HOST names another.
extern const char *const default_service_host;

class Import_engine : public VD::Import_engine_abstract {
public:
  // The sites ("-sites", "-stations"), the period, and the service's own
  // keys as key=value words; every run downloads anew; ZEB only when named.
  // Over the importer generation of the arguments.
  class Arguments : public VD::Import_engine_abstract::Importer_arguments {
  public:
    Arguments();
    bool get_end() override;
  };

  Import_engine(Arguments &arguments, std::ostream &log, std::ostream &errors);

  std::wstring get_source_extension() const override { return L"rdb"; }
  std::string get_service_path() const override { return "/dv/"; }
  // The base, "/dv/", "?", then "format=rdb", "sites", the ISO start and
  // end dates (when given) and the further key=value words, each key and
  // value percent-encoded.
  std::string compose_URL() const override;
  std::optional<std::string> answer_text_fault(std::istream &stream) const override;
  std::unique_ptr<ORVEX::Emitter> provide_stream_emitter(std::istream &stream,
                                                         const ORVEX::Element_selection *selection) override;
  std::uint32_t import_file(const std::filesystem::path &file) override;

private:
  std::string origin;  // the file being imported
};

}  // namespace USGS::NWIS

namespace Ossaline {

// The program: the command-line words without the program's name; log and
// errors go to err. The exit status.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Ossaline
