#pragma once
// The NCDC summary-of-the-day importer: each 402-character record holds one
// element of one station for one month; precipitation, snow fall, snow
// depth and the maximum, minimum and observed air temperatures go to the
// ZEB database of the station.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "convert/zeb_convertor.h"
#include "programs/Gravossin/engine/gravossin_element_record.h"

class Gravossin_format_convertor : public ZEB_convertor {
public:
  Gravossin_format_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors);

  // Imports the records of "target_filename" up to the first line that is
  // not a record; the number of records read, -1 when the file cannot be
  // read or a database written.
  int import() override;
  // Refused with a message (there is no export to this format).
  int export_() override;
  std::uint16_t get_application_version() const override { return 0x0100; }
  std::string get_application_description() const override;

  void store_record(Gravossin_element_record &record);
};

namespace Gravossin {

// The program: the words after its name given to the convertor framework's
// entry (usage, help, the response file's check, the run); its exit status.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Gravossin
