#pragma once
// The VIC hydrology model's soil parameter file: the reader of a calibrated
// file's records (the classic three-layer layout), the header line that
// names the columns of the file the generator writes, and the record it
// writes for one grid cell from the cell's composed soil and its calibrated
// record.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <sstream>
#include <string>

class Smart_soil_parameters;

namespace VIC {

inline constexpr uint8_t calibrated_layers = 3;
inline constexpr uint8_t maximum_layers = 20;

// Process-wide settings of the calibrated record reader.
struct Reader_settings {
  bool July_Tavg_supplied = false;  // a July air temperature column after the frozen soil flag
  bool initial_moisture_checks = true;
};
Reader_settings &reader_settings();

// One calibrated record; layers 0 to 2 hold the file's layers 1 to 3.
struct Soil_con {
  using Layers = std::array<double, calibrated_layers>;
  int32_t gridcel = 0;
  float lat = 0, lon = 0, elevation = 0, time_zone_lng = 0;
  double b_infilt = 0, Ds = 0, Dsmax = 0, Ws = 0, c = 0;
  Layers expt{}, Ksat{}, phi_s{}, init_moist{}, depth{}, bubble{}, quartz{}, bulk_density{}, soil_density{};
  Layers Wcr_FRACT{}, Wpwp_FRACT{}, resid_moist{}, porosity{}, max_moist{}, Wcr{}, Wpwp{};
  double avg_temp = 0, dp = 0, off_gmt = 0, rough = 0, snow_rough = 0, annual_prec = 0, July_Tavg = 0;
  double max_infil = 0;
  int32_t frozen_soil = 0;
};

// Reads the next record (values separated by any white space, a record may
// span lines); false, with a message naming the file and record, when the
// file ends inside it or a value is not a number (with damage given, the
// field's name goes there instead of the message). Derived values (porosity,
// maximum moisture ...) are computed and the initial moisture checked; the
// cell line and the moisture resets go to messages.
bool read_VIC_soil_record(std::istream &in, Soil_con &record, std::ostream &messages, const char *file_name = "",
                          uint32_t record_number = 0, std::string *damage = nullptr);

// The records of a calibrated file in turn. When the first good record lies
// on one line, each record is read from a line of its own: a damaged line is
// dropped (record and line named) and reading goes on at the next. In a file
// whose records span lines, or before a good record, a damaged record that is
// not the last stops the reading (named), since where the next record begins
// is not known. A UTF-8 byte-order mark at the start is skipped.
class Calibrated_file {
public:
  Calibrated_file(std::istream &in, std::ostream &messages, std::string file_name);
  // The next good record; false at the end or once reading stopped.
  bool next(Soil_con &record);
  bool stopped = false;
  uint32_t records = 0;       // records met, dropped ones included
  uint32_t records_read = 0;  // good records

private:
  void advance_to(std::size_t position);
  const std::string text;
  std::istringstream stream;
  std::ostream &messages;
  const std::string file_name;
  std::size_t at = 0;
  uint32_t line = 1;  // of at
  bool one_record_a_line = false;
};

// The column names of the written file, tab-separated, and a line end.
void write_header(std::ostream &out, uint8_t layers, uint8_t detail_level);

// The layer thicknesses (m) of the output profile: the first 0.1 m, the rest
// filling the soil's depth.
std::array<double, maximum_layers> output_thicknesses(double profile_depth, uint8_t layers);

// Writes the record of a cell: values from the soil where it gives them,
// else from the calibrated record. A soil whose first layer has no texture
// hydraulics counts as none. cell 0 writes the calibrated gridcel.
void write_record(std::ostream &out, const Smart_soil_parameters *soil, const Soil_con &calibrated, uint32_t cell,
                  uint8_t layers, uint8_t detail_level);

}  // namespace VIC
