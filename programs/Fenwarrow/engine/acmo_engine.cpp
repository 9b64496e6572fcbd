#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "VD_suite/AgMIP/experiment.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "programs/Fenwarrow/engine/export_engine.h"
#include "programs/Fenwarrow/engine/season_records.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"

namespace AgMIP {

namespace fs = std::filesystem;

const char *const Verdano_ACMO_Export_engine::units_line =
    "!,text,text,text,text,text,number,text,code,number,code,number,code,code,text,number,text,text,decimal "
    "degrees,decimal degrees,text,text,text,yyyy-mm-dd,yyyy-mm-dd,kg/ha,kg/ha,yyyy-mm-dd,number,mm,text,number,kg[N]/"
    "ha,kg[P]/ha,kg[K]/ha,kg/ha,#,text,text,text,text,text,text,text,text,text,kg/ha,kg/ha,yyyy-mm-dd,yyyy-mm-dd,yyyy-"
    "mm-dd,m2/m2,mm,mm,kg/ha,kg/ha,mm,mm";
const char *const Verdano_ACMO_Export_engine::header_line =
    "#,SUITE_ID,EXNAME,FIELD_OVERLAY,SEASONAL_STRATEGY,ROTATIONAL_ANALYSIS,RUN#,TRT_NAME,CLIM_ID,CLIM_REP,REG_ID,"
    "STRATUM,RAP_ID,MAN_ID,INSTITUTION,ROTATION,WST_ID,SOIL_ID,FL_LAT,FL_LONG,CRID_text,CUL_ID,CUL_NAME,SDAT,PDATE,"
    "HWAH,CWAH,HDATE,IR#C,IR_TOT,IROP_text,FE_#,FEN_TOT,FEP_TOT,FEK_TOT,OM_TOT,TI_#,TIIMP_text,EID,WID,SID,DOID,DSID,"
    "DRID,CROP_MODEL,MODEL_VER,HWAH_S,CWAH_S,ADAT_S,MDAT_S,HADAT_S,LAIX_S,PRCP_S,ETCP_S,NUCM_S,NLCM_S,EPCP_S,ESCP_S";

namespace {

// The cells of one row, each already in its written form.
class Row {
public:
  // A quoted text: inner quotes doubled.
  void quoted(const std::string &text) {
    std::string cell = "\"";
    for (const char c : text) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
    cells.push_back(cell + "\"");
  }
  // A bare text, quoted only when it holds a comma, a quote or a line end.
  void bare(const std::string &text) {
    if (text.find_first_of(",\"\r\n") != std::string::npos)
      quoted(text);
    else
      cells.push_back(text);
  }
  void integer(unsigned value) { cells.push_back(std::to_string(value)); }
  void real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    cells.push_back(text);
  }
  void real(const std::optional<float> &value) {
    if (value)
      real(static_cast<double>(*value));
    else
      cells.emplace_back();
  }
  // A date as the table's units row gives it: yyyy-mm-dd.
  void date(int32_t date) {
    if (date == 0) {
      cells.emplace_back("Date omitted");
      return;
    }
    int16_t year = 0;
    uint8_t month = 0, day = 0;
    ORVEX::Date_clad_32(date).gregorian(year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    cells.push_back(text);
  }
  // A data row: its first field "*", as the ACMO tools read a simulation's row.
  std::string line() const {
    std::string text = "*";
    for (const std::string &cell : cells) text += "," + cell;
    return text;
  }

private:
  std::vector<std::string> cells;
};

// Whether the file is a regular file of text a parameter file can be (no
// zero byte); the cause otherwise. A FIFO or device is not waited on.
bool is_text_file(const fs::path &path, std::string &cause) {
  std::ifstream in;
  if (!platform::os::open_regular(path.string(), in)) {
    cause = platform::os::last_failure().text;
    return false;
  }
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    if (std::memchr(buffer, 0, static_cast<std::size_t>(in.gcount()))) {
      cause = "it is not a parameter file";
      return false;
    }
  return true;
}

}  // namespace

Verdano_ACMO_Export_engine::Verdano_ACMO_Export_engine(const Arguments &arguments, std::ostream &log)
    : Scenario_export_engine(arguments, log), table(target) {}

uint16_t Verdano_ACMO_Export_engine::process() {
  table << units_line << '\n' << header_line << '\n';
  return Scenario_export_engine::process();
}

std::optional<fs::path> Verdano_ACMO_Export_engine::find_season_database(const fs::path &folder) const {
  return Verdano::season_output_of(folder);
}

bool Verdano_ACMO_Export_engine::export_scenario(const Verdano::Scenario_run &run) {
  const fs::path &scenario_file = run.scenario;
  const std::optional<fs::path> season_path = find_season_database(run.folder);
  if (!season_path) {
    log << "warn: " << scenario_file.string() << ": skipped, the scenario has no season output (Output/season.ZEB)"
        << std::endl;
    return false;
  }
  // The run's names are the system's, but the readers of the scenario and of
  // its results take a backslash for a folder separator: through them a name
  // that holds one would reach another file, or none.
  for (const fs::path &name : {scenario_file, *season_path})
    if (name.string().find('\\') != std::string::npos) {
      log << "warn: " << scenario_file.string() << ": skipped, the name " << name.string()
          << " holds a backslash, which the readers take for a folder separator" << std::endl;
      return false;
    }
  if (std::string cause; !is_text_file(scenario_file, cause)) {
    log << "warn: " << scenario_file.string() << ": skipped, " << cause << std::endl;
    return false;
  }
  if (const std::optional<std::string> fault = ZEB::database_fault(season_path->string())) {
    log << "warn: " << season_path->string() << ": skipped, " << *fault << std::endl;
    return false;
  }
  Map map;
  Experiment_with_version experiment(map);
  ORVEX::VV_File file(scenario_file.string().c_str(), true);
  file.set_line_rules(ORVEX::VV_Data_source::plain_rules());
  file.set_success_once_open(true);
  if (!file.get(experiment)) {
    log << "warn: " << scenario_file.string() << ": skipped, it cannot be read" << std::endl;
    return false;
  }
  ZEB::Database_file_indexed database(season_path->string().c_str(), ORVEX::binary_mode_read, true);
  database.initialize();
  Season_list seasons;
  collect_seasons(database, seasons);
  const Scenario_season_record *season = assign_season_values(database, seasons);
  if (!season) {
    log << "warn: " << (run.below.empty() ? scenario_file : run.folder).string()
        << ": skipped, its last season result lies in no season of " << season_path->string() << std::endl;
    return false;
  }
  const Experiment::ACMO_Metadata &m = experiment.acmo;
  Row row;
  row.bare(experiment.suite_id);
  // A scenario without ACE metadata is named by its own name, so that its
  // row can be told from the others; a run of a generated tree, which shares
  // its scenario with the other runs, by its path below the scenario; a
  // scenario in another's folder, whose own name and metadata its siblings
  // in other scenarios' folders share, by its path below the searched folder.
  if (!run.below.empty())
    row.quoted(run.below.generic_string());
  else if (!run.below_search.empty())
    row.quoted(run.below_search.generic_string());
  else
    row.quoted(experiment.exname.empty() ? scenario_name(scenario_file) : experiment.exname);
  row.quoted(m.field_overlay);
  row.quoted(m.seasonal_strategy);
  row.quoted(m.rotational_analysis);
  row.integer(m.run_number);
  row.quoted(experiment.trt_name);
  row.quoted(experiment.clim_id);
  row.integer(m.clim_rep);
  row.quoted(m.reg_id);
  row.integer(m.stratum);
  row.quoted(m.rap_id);
  row.quoted(m.man_id);
  row.quoted(experiment.institution);
  row.integer(experiment.rotation);
  row.quoted(experiment.wst_id);
  row.quoted(experiment.soil_id);
  row.real(static_cast<double>(experiment.fl_lat));
  row.real(static_cast<double>(experiment.fl_long));
  row.quoted("");
  row.quoted(m.cul_id);
  row.quoted(m.cul_name);
  row.date(experiment.sdat.get_date32());
  row.bare(m.pdate);
  row.real(static_cast<double>(m.hwah));
  row.real(static_cast<double>(m.cwah));
  row.bare(m.hdate);
  row.integer(m.irrigation_count);
  row.real(static_cast<double>(m.ir_tot));
  row.quoted(m.irop_text);
  row.integer(m.fe_count);
  row.real(static_cast<double>(m.fen_tot));
  row.real(static_cast<double>(m.fep_tot));
  row.real(static_cast<double>(m.fek_tot));
  row.real(static_cast<double>(m.om_tot));
  row.integer(m.tillage_count);
  row.quoted(m.tiimp_text);
  row.quoted(m.eid);
  row.quoted(m.wid);
  row.quoted(m.sid);
  row.quoted(m.doid);
  row.quoted(m.dsid);
  row.quoted(m.drid);
  row.quoted("Verdano");
  row.quoted(std::to_string(experiment.version.major) + "." + std::to_string(experiment.version.release) + "." +
             std::to_string(experiment.version.minor));
  row.real(season->hwah);
  row.real(season->cwah);
  row.date(season->adat);
  row.date(season->mdat);
  row.date(season->hadat);
  row.real(season->laix);
  row.real(season->prcp);
  row.real(season->etcp);
  row.real(season->nucm);
  row.real(season->nlcm);
  row.real(season->epcp);
  row.real(season->escp);
  table << row.line() << '\n';
  return true;
}

}  // namespace AgMIP

int Fenwarrow::run(const std::vector<std::string> &words, std::ostream &, std::ostream &log) {
  for (const std::string &word : words)
    if (word == "--help" || word == "-h") {
      log << "usage: Fenwarrow [target.csv] [scenario or source folders]\n"
             "The season results (Output/season.ZEB) of every scenario below the folders (the working folder\n"
             "when none is named) as one AgMIP ACMO table. A scenario is a folder holding .Verdano_scenario,\n"
             "or a file <name>.vdn whose results are in <name>/Output beside it. A folder with Output/season.ZEB\n"
             "and no scenario file below one holding .Verdano_scenario (a generated tree's) is a run of that\n"
             "scenario, its row named by its path below the scenario's folder. A scenario file in another\n"
             "scenario's folder (a run controller's variant) is named by its folder's path below the folder\n"
             "searched.\n";
      return 0;
    }
  const Verdano::Scenario_export_engine::Arguments arguments(words, "csv", log);
  if (!arguments.fault.empty()) {
    log << "error: " << arguments.fault << std::endl;
    return 1;
  }
  AgMIP::Verdano_ACMO_Export_engine engine(arguments, log);
  if (!engine.initialize()) return 1;
  const bool none = engine.get_runs().empty();
  const uint16_t rows = engine.process();
  if (engine.is_write_failed()) return 1;
  if (none) {
    log << "error: no scenario (" << Verdano::scenario_file_name << " or .vdn) found; nothing is written" << std::endl;
    return 1;
  }
  if (rows == 0) {
    log << "error: no scenario was exported" << std::endl;
    return 1;
  }
  return 0;
}
