/*
 * Turns calibrated VIC records into Soil_con values and writes them back out as parameter lines
 * for grid cells. Calibrated_file holds the whole text and a position in it; next calls
 * read_VIC_soil_record there, judges the layout from the first good record and decides whether
 * reading can go on after a damaged one. write_record lays out new layers with output_thicknesses
 * and fills each from the source layer at its middle depth. Its columns must keep the order of
 * write_header, since nothing but position ties a value to its name.
 */
#include "programs/Yarnovel/engine/vic_soil_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "Verdano/source/soil_texture_hydraulics.h"

namespace VIC {

namespace {

constexpr double standard_thickness_m = 0.1;
constexpr double particle_density = 2650.0;
constexpr double organic_particle_density = 1300.0;

// The format must take two doubles and then an int. A huge double can print over 300 digits with
// %f, so snprintf cuts the text to fit the buffer.
std::string printf_text(const char *format, double a, double b, int c) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

}  // namespace

// One object for the whole process: the reader looks at it for every record, so a change takes
// effect from the next record read.
Reader_settings &reader_settings() {
  static Reader_settings settings;
  return settings;
}

bool read_VIC_soil_record(std::istream &in, Soil_con &r, std::ostream &messages, const char *file_name,
                          uint32_t record_number, std::string *damage) {
  // Clears what an earlier record left. After a failure the record holds only the values read so
  // far.
  r = Soil_con{};
  int32_t run = 0;
  bool ok = true;
  // Only the first failure is reported; ok is false from then on, so the later fields add no
  // messages.
  auto fail = [&](const char *what) {
    if (ok && damage)
      *damage = what;
    else if (ok)
      messages << "error: calibrated VIC record " << record_number << " of " << file_name
               << " is cut short or damaged (" << what << "), dropped" << '\n';
    ok = false;
  };
  // Does nothing once a field has failed, which lets the fields below be read in one plain
  // sequence with ok tested only at a few points.
  auto get = [&](auto &value, const char *what) {
    if (ok && !(in >> value)) fail(what);
  };
  auto layers = [&](Soil_con::Layers &values, const char *what) {
    for (double &value : values) get(value, what);
  };
  // A clean end returns false without a message, unlike an end inside a record. A stream that has
  // already failed also peeks as end of file and leaves here.
  if (in >> std::ws; in.peek() == std::char_traits<char>::eof()) return false;  // the end of the file between records
  get(run, "run");
  get(r.gridcel, "gridcel");
  get(r.lat, "lat");
  get(r.lon, "lon");
  if (!ok) return false;
  // Logged before the remaining fields are read, so a record that turns out damaged further on has
  // still left its cell line.
  messages << "\ncell: " << r.gridcel << ",  lat: " << std::fixed << std::setprecision(4) << r.lat
           << ", long: " << r.lon << '\n';
  messages.unsetf(std::ios::floatfield);
  get(r.b_infilt, "b_infilt");
  get(r.Ds, "Ds");
  get(r.Dsmax, "Dsmax");
  get(r.Ws, "Ws");
  get(r.c, "c");
  layers(r.expt, "expt");
  layers(r.Ksat, "Ksat");
  layers(r.phi_s, "phi_s");
  layers(r.init_moist, "init_moist");
  get(r.elevation, "elev");
  layers(r.depth, "depth");
  // Rounds to whole millimetres: 0.1237 m becomes 123.7, then 124.2, is cut to 124 and gives 0.124
  // m.
  for (double &depth : r.depth) depth = std::trunc(depth * 1000.0 + 0.5) * 0.001;
  get(r.avg_temp, "avg_T");
  get(r.dp, "dp");
  layers(r.bubble, "bubble");
  layers(r.quartz, "quartz");
  layers(r.bulk_density, "bulk_density");
  layers(r.soil_density, "soil_density");
  get(r.off_gmt, "off_gmt");
  layers(r.Wcr_FRACT, "Wcr_FRACT");
  layers(r.Wpwp_FRACT, "Wpwp_FRACT");
  get(r.rough, "rough");
  get(r.snow_rough, "snow_rough");
  get(r.annual_prec, "annual_prec");
  layers(r.resid_moist, "resid_moist");
  get(r.frozen_soil, "fs_active");
  // The setting must agree with the file. If it is on and the column is missing, a stream holding
  // several records gives up the first value of the next record here.
  if (reader_settings().July_Tavg_supplied) get(r.July_Tavg, "July_Tavg");
  if (!ok) return false;

  for (std::size_t layer = 0; layer < calibrated_layers; ++layer) {
    if (r.resid_moist[layer] == -99999.0) r.resid_moist[layer] = 0.0;
    // A particle density of zero gives no porosity instead of a division by zero. Bulk 1590 over
    // 2650 leaves 0.4, and a depth of 1 m then holds at most 400 mm.
    r.porosity[layer] = r.soil_density[layer] != 0.0 ? 1.0 - r.bulk_density[layer] / r.soil_density[layer] : 0.0;
    r.max_moist[layer] = r.depth[layer] * r.porosity[layer] * 1000.0;
    if (reader_settings().initial_moisture_checks) {
      const int index = static_cast<int>(layer);
      // The upper limit is applied before the lower one, so a residual above the maximum wins.
      // Layers are numbered from 0 in these messages.
      if (r.init_moist[layer] > r.max_moist[layer]) {
        messages << printf_text(
            "Initial soil moisture (%f mm) is greater than the maximum moisture (%f mm) for "
            "layer %d.\n\tResetting soil moisture to maximum.\n",
            r.init_moist[layer], r.max_moist[layer], index);
        r.init_moist[layer] = r.max_moist[layer];
      }
      // From a fraction to mm of water: 0.02 in a layer of 1 m is 20 mm.
      const double residual = r.resid_moist[layer] * r.depth[layer] * 1000.0;
      if (residual > r.init_moist[layer]) {
        messages << printf_text(
            "Initial soil moisture (%f mm) is less than calculated residual moisture (%f mm) "
            "for layer %d.\n\tResetting soil moisture to residual moisture.\n",
            r.init_moist[layer], residual, index);
        r.init_moist[layer] = residual;
      }
    }
    r.Wcr[layer] = r.Wcr_FRACT[layer] * r.max_moist[layer];
    r.Wpwp[layer] = r.Wpwp_FRACT[layer] * r.max_moist[layer];
  }
  r.max_infil = (1.0 + r.b_infilt) * (r.max_moist[0] + r.max_moist[1]);
  // Fifteen degrees for an hour: -8 gives -120.
  r.time_zone_lng = static_cast<float>(r.off_gmt * 360.0 / 24.0);
  return true;
}

// ---- Calibrated_file -----------------------------------------------------------

Calibrated_file::Calibrated_file(std::istream &in, std::ostream &messages_, std::string file_name_)
    : text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
      stream(text),
      messages(messages_),
      file_name(std::move(file_name_)) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) at = 3;  // a UTF-8 byte-order mark
}

// Moves at forward and counts the line ends passed, which keeps line the number of the line at
// stands on. The position must not lie before at.
void Calibrated_file::advance_to(std::size_t position) {
  line += static_cast<uint32_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                           text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
  at = position;
}

bool Calibrated_file::next(Soil_con &record) {
  while (!stopped) {
    advance_to(std::min(text.find_first_not_of(" \t\r\n\f\v", at), text.size()));
    if (at == text.size()) return false;
    ++records;
    const std::size_t line_end = std::min(text.find('\n', at), text.size());
    std::string damage;
    std::size_t end = 0;
    bool ok = false;
    // A stream of just this line makes a short record fail at the line's end, where the shared
    // stream would go on and take values from the next line.
    if (one_record_a_line) {
      std::istringstream in(text.substr(at, line_end - at));
      ok = read_VIC_soil_record(in, record, messages, file_name.c_str(), records, &damage);
      end = line_end;
    } else {
      // An earlier read may have left the stream failed, and seekg does nothing then. The second
      // clear is needed too: a last value that touches the end of the text sets eofbit, and tellg
      // would return -1.
      stream.clear();
      stream.seekg(static_cast<std::streamoff>(at));
      ok = read_VIC_soil_record(stream, record, messages, file_name.c_str(), records, &damage);
      stream.clear();
      const std::streamoff reached = stream.tellg();
      end = reached < 0 ? text.size() : static_cast<std::size_t>(reached);
    }
    if (ok) {
      // The first record tells the layout: on one line, every record is read from its own line.
      if (records_read++ == 0) one_record_a_line = end <= line_end;
      advance_to(std::max(end, at));
      return true;
    }
    const uint32_t record_line = line;
    // Without a good record yet the layout is not known: only the last record is dropped then.
    if (one_record_a_line || text.find_first_not_of(" \t\r\n\f\v", end) == std::string::npos) {
      messages << "error: calibrated VIC record " << records << " of " << file_name << " is cut short or damaged ("
               << damage << ") on line " << record_line << ", dropped" << '\n';
      // Stops on the line end itself, which the white space skip at the top of the loop passes. As
      // at stood on a visible character before it, the loop moves forward every time.
      advance_to(line_end);
      continue;
    }
    messages << "error: calibrated VIC record " << records << " of " << file_name << " is damaged (" << damage
             << ") and spans lines from line " << record_line << ": reading stopped" << '\n';
    stopped = true;
  }
  return false;
}

// Three layers give 18 single columns and 15 groups of three, 63 names in all, or 66 with the clay
// group. A column added here needs its value at the same place in write_record.
void write_header(std::ostream &out, uint8_t layers, uint8_t detail_level) {
  auto group = [&](const char *name) {
    for (int layer = 1; layer <= layers; ++layer) out << name << layer << '\t';
  };
  out << "enable\tgridcel\tlat\tlon\tbi\tDs(mm/day)\tDsmax(mm/day)\tWs\tc\t";
  group("expt");
  group("ksat(mm/day)");
  group("phi_s");
  group("initmoist");
  out << "elev\t";
  group("dz");
  out << "T_avg\t"
      << "dampdpth\t";
  group("bubble(cm)");
  group("quartz(frct)");
  group("density_bulk_soil(kg/m^3)");
  group("density_particle_soil(kg/m^3)");
  group("organic(fract)");
  group("density_bulk_organic(kg/m^3)");
  group("density_particle_soil(kg/m^3)");
  out << "offGMT\t";
  group("wcr(fract)");
  group("wpwp(fract)");
  out << "rough\t"
      << "rough_snow\t"
      << "prcp_avg(mm)\t";
  group("residmoist");
  out << "FS\t"
      << "T_jly\t";
  if (detail_level > 1) group("clay(frct)");
  out << '\n';
}

// Layers must not exceed maximum_layers, the size of the array; unused entries stay zero. A depth
// of 1.5 m in three layers gives 0.1, 0.1 and 1.3, the last taking what is left. A single layer
// takes the whole depth, but at least 0.1 m.
std::array<double, maximum_layers> output_thicknesses(double D, uint8_t N) {
  std::array<double, maximum_layers> T{};
  if (N == 0) return T;
  if (N == 1) {
    T[0] = D >= standard_thickness_m ? D : standard_thickness_m;
    return T;
  }
  T[0] = standard_thickness_m;
  // Too shallow for layers of 0.1 m throughout, so those after the first share the rest equally:
  // 0.2 m in three layers gives 0.1, 0.05 and 0.05.
  if (D < N * standard_thickness_m) {
    for (int p = 1; p < N; ++p) T[p] = (D - standard_thickness_m) / (N - 1);
  } else {
    for (int p = 1; p < N - 1; ++p) T[p] = standard_thickness_m;
    T[N - 1] = D - standard_thickness_m - (N - 2) * standard_thickness_m;
  }
  return T;
}

void write_record(std::ostream &out, const Smart_soil_parameters *S, const Soil_con &C, uint32_t cell, uint8_t N,
                  uint8_t detail_level) {
  if (S && !S->texture_hydraulics(1)) S = nullptr;
  // T and v have room for this many layers.
  if (N > maximum_layers) N = maximum_layers;
  double D = 0.3;
  if (S) {
    D = 0.0;
    for (uint8_t layer = 1; layer <= S->number_layers && layer <= 20; ++layer) D += S->thickness[layer];
  }
  const std::array<double, maximum_layers> T = output_thicknesses(D, N);
  struct Values {
    double bulk, quartz, clay, init_moist, Wcr, Wpwp, expt, bubble, Ksat, phi_s, organic, organic_bulk;
  };
  std::array<Values, maximum_layers> v{};
  double above = 0.0;
  for (uint8_t p = 0; p < N; ++p) {
    const double mid = above + T[p] / 2.0;
    above += T[p];
    Values &x = v[p];
    if (S) {
      const uint8_t layers = std::max<uint8_t>(1, std::min<uint8_t>(S->number_layers, 20));
      // The deepest source layer serves when the middle lies below the bottom of the profile,
      // which rounding of the float thicknesses can also cause.
      uint8_t n = layers;
      double bottom = 0.0;
      for (uint8_t layer = 1; layer <= layers; ++layer) {
        bottom += S->thickness[layer];
        if (bottom >= mid) {
          n = layer;
          break;
        }
      }
      const double bulk_g_cm3 = S->get_bulk_density(n);
      // Porosity from the bulk density: 1.3 g/cm3 is 1300 kg/m3 and leaves about 0.509. Dividing a
      // water content by it below gives a fraction of the pore space, with zero porosity caught
      // first.
      const double P = 1.0 - bulk_g_cm3 * 1000.0 / particle_density;
      x.bulk = bulk_g_cm3 * 1000.0;
      x.quartz = S->sand[n] / 100.0;
      x.clay = S->clay[n] / 100.0;
      x.init_moist = S->field_capacity[n] * P * T[p] * 1000.0;
      x.Wcr = P != 0.0 ? 0.8 * S->field_capacity[n] / P : 0.0;
      x.Wpwp = P != 0.0 ? S->perm_wilt_point[n] / P : 0.0;
      std::size_t calibrated = 0;
      double depth = 0.0;
      // Finds the calibrated layer at the same depth. The loop ends one short of the count, so the
      // index stays valid and greater depths use the last layer.
      for (calibrated = 0; calibrated < calibrated_layers - 1; ++calibrated) {
        depth += C.depth[calibrated];
        if (depth >= mid) break;
      }
      // A Campbell b of 4 gives an exponent of 11, and the bubbling pressure follows as 0.32 * 11
      // + 4.3 = 7.82. Only the exponent can come from the calibrated record here.
      x.expt = S->texture_hydraulics(n) ? 2.0 * S->get_Campbell_b(n) + 3.0 : C.expt[calibrated];
      x.bubble = 0.32 * x.expt + 4.3;
      x.Ksat = S->get_sat_hydraul_cond(n) * 1000.0;
      x.phi_s = -999.0;
      // Organic matter (percent) of the source layer as a fraction.
      x.organic = S->organic_matter[n] / 100.0;
      x.organic_bulk = (1.0 - P) * organic_particle_density;
    } else {
      std::size_t n = calibrated_layers - 1;
      double depth = 0.0;
      for (std::size_t layer = 0; layer < calibrated_layers; ++layer) {
        depth += C.depth[layer];
        if (depth >= mid) {
          n = layer;
          break;
        }
      }
      const double P = 1.0 - C.bulk_density[n] / particle_density;
      x.bulk = C.bulk_density[n];
      x.quartz = C.quartz[n];
      // A fixed fraction, since Soil_con has no clay content to copy.
      x.clay = 0.3;
      x.init_moist = C.init_moist[n];
      x.Wcr = C.Wcr_FRACT[n];
      x.Wpwp = C.Wpwp_FRACT[n];
      x.expt = C.expt[n];
      x.bubble = C.bubble[n];
      x.Ksat = C.Ksat[n];
      x.phi_s = C.phi_s[n];
      x.organic = 0.0;
      x.organic_bulk = (1.0 - P) * organic_particle_density;
    }
  }
  // The line is built in a stream of its own, so the fixed notation and precisions do not stay
  // behind on out.
  std::ostringstream line;
  line << std::fixed;
  // Both sides are widened to 64 bits, so a cell number above the int32_t range and a negative
  // gridcel each keep their value.
  line << "1 " << std::setw(6) << (cell != 0 ? static_cast<int64_t>(cell) : int64_t{C.gridcel});
  line << std::setprecision(5) << ' ' << std::setw(8) << C.lat << ' ' << std::setw(8) << C.lon << ' ' << std::setw(5)
       << C.b_infilt;
  line << std::setprecision(6) << ' ' << std::setw(8) << C.Ds << ' ' << std::setw(8) << C.Dsmax << ' ' << std::setw(8)
       << C.Ws << ' ' << std::setw(1) << C.c << ' ';
  line << std::setprecision(4);
  auto group = [&](double Values::*member) {
    for (uint8_t p = 0; p < N; ++p) line << ' ' << v[p].*member;
  };
  auto value = [&](double x) { line << ' ' << x; };
  group(&Values::expt);
  group(&Values::Ksat);
  group(&Values::phi_s);
  group(&Values::init_moist);
  value(C.elevation);
  for (uint8_t p = 0; p < N; ++p) value(T[p]);
  value(C.avg_temp);
  value(C.dp);
  group(&Values::bubble);
  group(&Values::quartz);
  group(&Values::bulk);
  for (uint8_t p = 0; p < N; ++p) value(particle_density);
  group(&Values::organic);
  group(&Values::organic_bulk);
  for (uint8_t p = 0; p < N; ++p) value(organic_particle_density);
  // The calibrated record's offset from GMT, in whole hours.
  line << ' ' << static_cast<int64_t>(std::lround(C.off_gmt));
  group(&Values::Wcr);
  group(&Values::Wpwp);
  value(C.rough);
  value(C.snow_rough);
  value(C.annual_prec);
  for (uint8_t p = 0; p < N; ++p) value(0.0);
  line << ' ' << 0;
  // Written whatever the reader settings are; it is 0 when the calibrated file had no such column.
  value(C.July_Tavg);
  // The condition must match the one in write_header, or names and values differ in number.
  if (detail_level > 1) group(&Values::clay);
  line << '\n';
  out << line.str();
}

}  // namespace VIC
